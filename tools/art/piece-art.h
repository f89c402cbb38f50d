#pragma once
// The board's pieces: seven colours in nine skins, each colour with its own
// mark so that pieces are told apart without their hue; the special pieces'
// icons in their normal and collectible looks; lock overlays; the menu's
// falling pieces drawn from their collision outlines.

#include <cairo.h>

#include <string_view>

#include "art-kit.h"

namespace pieceart {

artkit::Rgb colourOf(int value);  // value 1 to 7

// The colour's mark (circle, triangle, diamond, star, plus, square, crescent)
// as a path centred on (cx, cy) within size.
void markPath(cairo_t* cr, int value, double cx, double cy, double size);

void drawPiece(cairo_t* cr, int skin, int value, double size);

// True when the name is a special piece icon this module draws.
bool isSpecialIcon(std::string_view name);
// An icon centred on (cx, cy) within a box of size (no tile behind it).
void drawSpecialIcon(cairo_t* cr, std::string_view name, double cx, double cy, double size);
// The board look: the icon on its tile; collectible adds the golden rim.
void drawSpecialPiece(cairo_t* cr, std::string_view name, bool collectible, double size);

void drawLock(cairo_t* cr, int kind, double size);  // 1 bronze, 2 silver, 3 gold

// A menu piece of the given name on a square frame of size units.
void drawMenuPiece(cairo_t* cr, std::string_view name, double size);

}  // namespace pieceart
