/*
 * Draws board pieces, special icons, locks and menu pieces as vector shapes into a cairo context
 * that the caller owns, with coordinates given as fractions of a size so the same code serves
 * different resolutions. An ordinary piece is built up in layers: shadow, skin body, surface
 * effects, then the mark for its colour. A special piece is a tile with an icon chosen by name,
 * while a menu piece starts from its collision outline. The helpers share the context's current
 * path and source, so the calls that clear or keep the path decide what the next fill or stroke
 * covers.
 */
#include "piece-art.h"

#include <array>
#include <cmath>
#include <string>

#include "art/physics-shape-set.h"

using namespace artkit;

namespace pieceart {

namespace {

// Indexed by value minus one, so value 1 takes the first entry and value 7 the last. The rainbow
// orb and the menu pieces read the same table, so a change here recolours them too.
const Rgb kColours[7] = {hex(0x2349D8), hex(0x2FBF3A), hex(0xE0243A), hex(0xFFD21F),
                         hex(0x36CFF2), hex(0xFF8A1C), hex(0xA646E6)};

// The edge is stroked first and the fill laid over it, which hides the inner half of the stroke.
// An edgeWidth of 7 therefore shows about 3.5 units outside the mark, and the mark itself keeps
// its full size.
void fillMark(cairo_t* cr, int value, double cx, double cy, double s, Rgb fill, Rgb edge, double edgeWidth) {
    cairo_new_path(cr);
    markPath(cr, value, cx, cy, s);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, edge, 0.75);
    cairo_set_line_width(cr, edgeWidth);
    cairo_stroke_preserve(cr);
    setColour(cr, fill);
    cairo_fill(cr);
}

// Body paths of the nine skins, within (0, 0, s, s).
void skinBody(cairo_t* cr, int skin, double s) {
    // The inset leaves a margin round the body for the outline and the shadow. No new path is
    // started here, so callers must clear the path first, or an arc would be joined to a leftover
    // point by a line.
    const double m = s * 0.05;
    switch (skin) {
        case 3:
            cairo_arc(cr, s / 2, s / 2, s / 2 - m, 0, 2 * kPi);
            break;
        case 4:
            // Dividing by cos(pi/8) turns the wanted distance to the flat sides into the distance
            // to the corners. For s = 100 the sides should lie 45 from the centre, so the corners
            // go at about 48.7. The turn of pi/8 sets the sides level and upright.
            regularPolygon(cr, s / 2, s / 2, (s / 2 - m) / std::cos(kPi / 8), 8, kPi / 8);
            break;
        case 7:
            regularPolygon(cr, s / 2, s / 2, s / 2 - m * 0.6, 6, 0);
            break;
        case 2:
        case 9:
            roundedRect(cr, m, m, s - 2 * m, s - 2 * m, s * 0.06);
            break;
        case 6:
            roundedRect(cr, m, m, s - 2 * m, s - 2 * m, s * 0.3);
            break;
        default:
            roundedRect(cr, m, m, s - 2 * m, s - 2 * m, s * 0.2);
            break;
    }
}

// Builds the backing for a special piece. The rim colour counts only in the normal look; a
// collectible tile uses its own gold rim and ignores the argument. Both looks meet again at the
// shared dark fill, so each branch must end with the tile's rounded rectangle as the current path.
void tileBackground(cairo_t* cr, double s, Rgb rim, bool collectible) {
    const double m = s * 0.05;
    cairo_new_path(cr);
    if (collectible) {
        cairo_arc(cr, s / 2, s / 2, s / 2, 0, 2 * kPi);
        fillRadial(cr, s / 2, s / 2, s / 2, hex(0xFFF2A8), hex(0xFFB800));
        cairo_new_path(cr);
        cairo_arc(cr, s / 2, s / 2, s / 2, 0, 2 * kPi);
        // This second pass lays a warm glow over the disc. Its alpha is 0.9 out to radius 0.3 s,
        // because cairo pads a gradient with its end colour, and then fades to nothing at the
        // disc's edge.
        cairo_pattern_t* p = cairo_pattern_create_radial(s / 2, s / 2, s * 0.3, s / 2, s / 2, s / 2);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.85, 0.2, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.7, 0, 0.0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        // The context took its own reference when the pattern became the source, so this gives up
        // only the local one. Without it each collectible tile would leak a pattern.
        cairo_pattern_destroy(p);
        // The inset is doubled here, making the tile 0.8 s wide instead of 0.9 s, so the golden
        // disc stays visible along its sides.
        roundedRect(cr, m * 2, m * 2, s - 4 * m, s - 4 * m, s * 0.22);
    } else {
        roundedRect(cr, m, m, s - 2 * m, s - 2 * m, s * 0.22);
    }
    fillVertical(cr, 0, s, hex(0x3C4664), hex(0x141A2C));
    strokeColour(cr, collectible ? hex(0xFFE066) : rim, s * (collectible ? 0.07 : 0.045));
    cairo_new_path(cr);
    if (collectible) {
        // Each triple holds a centre and a radius as fractions of s. The sparkles come last, so
        // they lie over the rim and the disc.
        for (const auto& [x, y, r] : {std::array<double, 3>{0.12, 0.14, 0.09}, std::array<double, 3>{0.9, 0.2, 0.07},
                                      std::array<double, 3>{0.85, 0.88, 0.08}}) {
            starPath(cr, s * x, s * y, s * r, s * r * 0.3, 4, 0);
            setColour(cr, {1, 1, 1}, 0.95);
            cairo_fill(cr);
        }
    }
}

void keyIcon(cairo_t* cr, double cx, double cy, double s, Rgb metal) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The key is laid out along the x axis with its ring on the left. Turning it by minus 45
    // degrees makes the shaft point up and to the right, since y grows downwards.
    cairo_rotate(cr, -kPi / 4);
    cairo_new_path(cr);
    cairo_arc(cr, -s * 0.22, 0, s * 0.18, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    // The hole runs against the direction of the outer circle, so under the winding rule the two
    // cancel and the ring stays open. The new sub-path before it prevents a line from joining the
    // circles. The shaft starts at -0.08 s, right of the hole's edge at -0.14 s, so it does not
    // reach into the hole.
    cairo_arc_negative(cr, -s * 0.22, 0, s * 0.08, 2 * kPi, 0);
    roundedRect(cr, -s * 0.08, -s * 0.055, s * 0.52, s * 0.11, s * 0.03);
    cairo_rectangle(cr, s * 0.26, 0, s * 0.07, s * 0.16);
    cairo_rectangle(cr, s * 0.36, 0, s * 0.07, s * 0.12);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    fillVertical(cr, -s * 0.2, s * 0.2, lighter(metal, 0.45), darker(metal, 0.2));
    // The floor of 0.4 keeps the outline visible on small icons; it takes over once s is below
    // about 11.4. The other icons use floors for the same reason.
    strokeColour(cr, darker(metal, 0.55), std::max(0.4, s * 0.035));
    cairo_restore(cr);
}

void rocketIcon(cairo_t* cr, double cx, double cy, double s, bool left) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The rocket is drawn with its nose to the right, and a mirrored x axis gives the left
    // version. The shading runs from top to bottom, so mirroring does not change it.
    if (left) cairo_scale(cr, -1, 1);
    cairo_new_path(cr);
    // Flame.
    polygon(cr, {{-s * 0.28, -s * 0.1}, {-s * 0.5, 0}, {-s * 0.28, s * 0.1}});
    fillVertical(cr, -s * 0.1, s * 0.1, hex(0xFFE060), hex(0xFF5010));
    cairo_new_path(cr);
    // Body.
    cairo_move_to(cr, -s * 0.3, -s * 0.13);
    cairo_line_to(cr, s * 0.18, -s * 0.13);
    cairo_curve_to(cr, s * 0.34, -s * 0.13, s * 0.46, -s * 0.04, s * 0.48, 0);
    cairo_curve_to(cr, s * 0.46, s * 0.04, s * 0.34, s * 0.13, s * 0.18, s * 0.13);
    cairo_line_to(cr, -s * 0.3, s * 0.13);
    cairo_close_path(cr);
    fillVertical(cr, -s * 0.13, s * 0.13, hex(0xF4F6FA), hex(0x9AA4B8));
    strokeColour(cr, hex(0x3A4050), std::max(0.4, s * 0.03));
    cairo_new_path(cr);
    // The fins share the body's rear edge at -0.3 s and are filled after the body's outline, so
    // they cover it where they meet.
    polygon(cr, {{-s * 0.3, -s * 0.13}, {-s * 0.16, -s * 0.13}, {-s * 0.3, -s * 0.3}});
    polygon(cr, {{-s * 0.3, s * 0.13}, {-s * 0.16, s * 0.13}, {-s * 0.3, s * 0.3}});
    setColour(cr, hex(0xE0243A));
    cairo_fill(cr);
    cairo_arc(cr, s * 0.14, 0, s * 0.06, 0, 2 * kPi);
    setColour(cr, hex(0x36CFF2));
    cairo_fill(cr);
    cairo_restore(cr);
}

void doubleArrow(cairo_t* cr, double cx, double cy, double s, bool vertical) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A quarter turn of the axes makes the vertical arrow from the same shapes. The gradient is
    // set in the turned space as well, so it still runs across the bar rather than along it.
    if (vertical) cairo_rotate(cr, kPi / 2);
    cairo_new_path(cr);
    // A burning line with arrow heads on both ends.
    roundedRect(cr, -s * 0.26, -s * 0.08, s * 0.52, s * 0.16, s * 0.05);
    arrowHead(cr, s * 0.3, 0, 0, s * 0.2);
    arrowHead(cr, -s * 0.3, 0, kPi, s * 0.2);
    // The bar and both heads form one path, and the winding rule lets their overlaps fill as a
    // single shape instead of cutting holes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    fillVertical(cr, -s * 0.2, s * 0.2, hex(0xFFF0A0), hex(0xFF6A00));
    strokeColour(cr, hex(0x7A2000), std::max(0.4, s * 0.035));
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, s * 0.1, 0, 2 * kPi);
    setColour(cr, {1, 1, 1}, 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
}

void snowflake(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_new_path(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 6; ++i) {
        // Cairo does not save the path with the graphics state, so restoring undoes the turn but
        // keeps the lines already added. All six arms, 60 degrees apart, thus end up in one path
        // that can be stroked as a whole.
        cairo_save(cr);
        cairo_rotate(cr, i * kPi / 3);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 0, -s * 0.44);
        cairo_move_to(cr, 0, -s * 0.26);
        cairo_line_to(cr, -s * 0.1, -s * 0.36);
        cairo_move_to(cr, 0, -s * 0.26);
        cairo_line_to(cr, s * 0.1, -s * 0.36);
        cairo_restore(cr);
    }
    setColour(cr, hex(0x1E6FB0));
    cairo_set_line_width(cr, std::max(0.6, s * 0.12));
    // The path is kept for a second, narrower stroke that leaves the first showing as an outline.
    // With s = 100 the widths are 12 and 6, which leaves 3 units of dark blue on each side.
    cairo_stroke_preserve(cr);
    setColour(cr, hex(0xDDF6FF));
    cairo_set_line_width(cr, std::max(0.4, s * 0.06));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void stopSign(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    regularPolygon(cr, cx, cy, s * 0.46, 8, kPi / 8);
    fillVertical(cr, cy - s / 2, cy + s / 2, hex(0xFF5A5A), hex(0xB00018));
    strokeColour(cr, {1, 1, 1}, std::max(0.5, s * 0.06));
    cairo_new_path(cr);
    // A raised hand: palm and four fingers.
    setColour(cr, {1, 1, 1});
    roundedRect(cr, cx - s * 0.16, cy - s * 0.04, s * 0.32, s * 0.24, s * 0.08);
    // The fingers are 0.065 s wide at steps of 0.085 s, leaving gaps of 0.02 s. The last ends at
    // -0.16 + 0.255 + 0.065 = 0.16 s, exactly the palm's right edge. They reach 0.05 s into the
    // palm so that no seam shows.
    for (int i = 0; i < 4; ++i)
        roundedRect(cr, cx - s * 0.16 + i * s * 0.085, cy - s * 0.25, s * 0.065, s * 0.26, s * 0.03);
    cairo_fill(cr);
}

void nuclearIcon(cairo_t* cr, double cx, double cy, double s) {
    ball(cr, cx, cy, s * 0.46, hex(0xFFF27A), hex(0xF0B400), hex(0x3A2A00), std::max(0.5, s * 0.05));
    setColour(cr, hex(0x1A1A1A));
    for (int i = 0; i < 3; ++i) {
        // The blades are centred on -90, 30 and 150 degrees, and each spans one radian. The outer
        // arc runs forwards and the inner one back, so closing the path gives a ring segment and
        // leaves a gap around the central dot.
        const double a = -kPi / 2 + i * 2 * kPi / 3;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, s * 0.38, a - 0.5, a + 0.5);
        cairo_arc_negative(cr, cx, cy, s * 0.11, a + 0.5, a - 0.5);
        cairo_close_path(cr);
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, s * 0.07, 0, 2 * kPi);
    cairo_fill(cr);
}

void orbIcon(cairo_t* cr, double cx, double cy, double s, bool rainbow) {
    cairo_new_path(cr);
    if (rainbow) {
        for (int i = 0; i < 7; ++i) {
            cairo_move_to(cr, cx, cy);
            // Wedges start at the top and go clockwise, each covering a seventh of the circle,
            // about 51.4 degrees. Every wedge is filled at once because each needs its own source
            // colour.
            cairo_arc(cr, cx, cy, s * 0.44, -kPi / 2 + i * 2 * kPi / 7, -kPi / 2 + (i + 1) * 2 * kPi / 7);
            cairo_close_path(cr);
            setColour(cr, kColours[i]);
            cairo_fill(cr);
        }
    } else {
        // Light grey so that the board's colour tint shows through.
        cairo_arc(cr, cx, cy, s * 0.44, 0, 2 * kPi);
        fillRadial(cr, cx - s * 0.12, cy - s * 0.12, s * 0.55, {1, 1, 1}, hex(0xB8B8B8));
        cairo_new_path(cr);
    }
    cairo_arc(cr, cx, cy, s * 0.44, 0, 2 * kPi);
    strokeColour(cr, hex(0x202020), std::max(0.5, s * 0.05));
    cairo_new_path(cr);
    // A crushing fist of four swirls.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Each swirl is an arc of 144 degrees whose centre sits 0.12 s from the middle, a quarter turn
    // on from the last. The new sub-path after each arc stops cairo from drawing a line to the
    // start of the next.
    for (int i = 0; i < 4; ++i) {
        const double a = i * kPi / 2;
        cairo_arc(cr, cx + s * 0.12 * std::cos(a), cy + s * 0.12 * std::sin(a), s * 0.16, a, a + kPi * 0.8);
        cairo_new_sub_path(cr);
    }
    setColour(cr, rainbow ? Rgb{1, 1, 1} : hex(0x505050), 0.9);
    cairo_set_line_width(cr, std::max(0.5, s * 0.06));
    cairo_stroke(cr);
    cairo_arc(cr, cx - s * 0.15, cy - s * 0.17, s * 0.08, 0, 2 * kPi);
    setColour(cr, {1, 1, 1}, 0.8);
    cairo_fill(cr);
}

void rewindIcon(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    polygon(cr, {{cx + s * 0.02, cy - s * 0.3}, {cx + s * 0.02, cy + s * 0.3}, {cx - s * 0.4, cy}});
    // This triangle's tip lies at cx while the first one's base lies at cx + 0.02 s, so the two
    // overlap slightly and read as one symbol.
    polygon(cr, {{cx + s * 0.42, cy - s * 0.3}, {cx + s * 0.42, cy + s * 0.3}, {cx, cy}});
    fillVertical(cr, cy - s * 0.3, cy + s * 0.3, hex(0xB8FF9A), hex(0x2A9A20));
    strokeColour(cr, hex(0x0E3A0A), std::max(0.4, s * 0.04));
    cairo_new_path(cr);
}

void shuffleIcon(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const Rgb c = hex(0xC68CFF);
    for (int i = 0; i < 2; ++i) {
        // The sign mirrors the curve about cy: the first falls from upper left to lower right, the
        // second rises. Both go into one path, so at the crossing they merge and neither shows a
        // dark edge over the other.
        const double d = i == 0 ? 1 : -1;
        cairo_move_to(cr, cx - s * 0.38, cy - d * s * 0.2);
        cairo_curve_to(cr, cx - s * 0.05, cy - d * s * 0.2, cx + s * 0.02, cy + d * s * 0.2, cx + s * 0.28,
                       cy + d * s * 0.2);
    }
    setColour(cr, hex(0x2A0E4A));
    cairo_set_line_width(cr, std::max(0.6, s * 0.16));
    cairo_stroke_preserve(cr);
    setColour(cr, c);
    cairo_set_line_width(cr, std::max(0.4, s * 0.09));
    cairo_stroke(cr);
    // The heads are added only after the second stroke has emptied the path; otherwise the thick
    // line strokes would run round them as well. They then get their own fill and a thinner
    // outline.
    for (int i = 0; i < 2; ++i) {
        const double d = i == 0 ? 1 : -1;
        arrowHead(cr, cx + s * 0.44, cy + d * s * 0.2, 0, s * 0.2);
    }
    setColour(cr, c);
    cairo_fill_preserve(cr);
    strokeColour(cr, hex(0x2A0E4A), std::max(0.4, s * 0.03));
    cairo_restore(cr);
}

void lightningBall(cairo_t* cr, double cx, double cy, double s) {
    ball(cr, cx, cy, s * 0.44, hex(0x9AD8FF), hex(0x1A2A9A), hex(0x0A0A40), std::max(0.5, s * 0.05));
    boltIcon(cr, cx, cy, s * 0.7);
}

void numberBadge(cairo_t* cr, std::string_view text, double cx, double cy, double s, Rgb fill) {
    TextStyle style;
    style.family = "DejaVu Sans";
    style.size = s;
    style.fill = fill;
    style.outline = {0, 0, 0};
    style.outlineWidth = std::max(0.6, s * 0.2);
    style.outlineAlpha = 0.9;
    style.shadow = false;
    // The text box is 1.6 times as wide as it is high because labels range from a single digit to
    // three characters such as "+15".
    drawText(cr, text, cx, cy, s * 1.6, s, style);
}

void bagIcon(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.14, cy - s * 0.22);
    cairo_curve_to(cr, cx - s * 0.5, cy - s * 0.05, cx - s * 0.48, cy + s * 0.42, cx, cy + s * 0.42);
    cairo_curve_to(cr, cx + s * 0.48, cy + s * 0.42, cx + s * 0.5, cy - s * 0.05, cx + s * 0.14, cy - s * 0.22);
    cairo_close_path(cr);
    fillVertical(cr, cy - s * 0.3, cy + s * 0.42, hex(0xD9A066), hex(0x8A5224));
    strokeColour(cr, hex(0x4A2A10), std::max(0.4, s * 0.04));
    cairo_new_path(cr);
    polygon(cr, {{cx - s * 0.2, cy - s * 0.42},
                 {cx + s * 0.2, cy - s * 0.42},
                 {cx + s * 0.12, cy - s * 0.22},
                 {cx - s * 0.12, cy - s * 0.22}});
    setColour(cr, hex(0xB07A40));
    cairo_fill(cr);
    // The red tie covers the joint between neck and body at cy - 0.22 s, since it spans from -0.27
    // s to -0.2 s. It has to be drawn after both.
    roundedRect(cr, cx - s * 0.18, cy - s * 0.27, s * 0.36, s * 0.07, s * 0.03);
    setColour(cr, hex(0xE0243A));
    cairo_fill(cr);
    starIcon(cr, cx, cy + s * 0.12, s * 0.42);
}

void chestIcon(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    roundedRect(cr, cx - s * 0.42, cy - s * 0.05, s * 0.84, s * 0.42, s * 0.05);
    fillVertical(cr, cy, cy + s * 0.4, hex(0xB0703A), hex(0x6A3A18));
    strokeColour(cr, hex(0x3A1E08), std::max(0.4, s * 0.04));
    cairo_new_path(cr);
    // Open lid with treasure.
    cairo_move_to(cr, cx - s * 0.42, cy - s * 0.05);
    cairo_curve_to(cr, cx - s * 0.42, cy - s * 0.42, cx + s * 0.42, cy - s * 0.42, cx + s * 0.42, cy - s * 0.05);
    cairo_close_path(cr);
    fillVertical(cr, cy - s * 0.35, cy, hex(0xC88A4A), hex(0x7A4420));
    strokeColour(cr, hex(0x3A1E08), std::max(0.4, s * 0.04));
    cairo_new_path(cr);
    // The coins come after the box and the lid, so they lie over the seam between them at cy -
    // 0.05 s. The metal band and the clasp follow and stay in front of the coins.
    for (double dx : {-0.2, 0.05, 0.25}) coinIcon(cr, cx + s * dx, cy - s * 0.1, s * 0.26);
    cairo_rectangle(cr, cx - s * 0.42, cy + s * 0.08, s * 0.84, s * 0.06);
    setColour(cr, hex(0xF0C040));
    cairo_fill(cr);
    roundedRect(cr, cx - s * 0.07, cy + s * 0.02, s * 0.14, s * 0.16, s * 0.03);
    setColour(cr, hex(0xFFE070));
    cairo_fill(cr);
}

void timeIcon(cairo_t* cr, std::string_view label, double cx, double cy, double s) {
    clockIcon(cr, cx, cy, s * 0.95, hex(0x8FE3FF));
    numberBadge(cr, label, cx, cy + s * 0.18, s * 0.42, hex(0xFFF27A));
}

void refreshIcon(cairo_t* cr, double cx, double cy, double s) {
    clockIcon(cr, cx, cy, s * 0.8, hex(0xB8FFB0));
    cairo_new_path(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The arc covers 270 degrees, from the upper right round the bottom to the upper left, leaving
    // a gap at the top. The clock is drawn at 0.8 s to leave room for this ring.
    cairo_arc(cr, cx, cy, s * 0.44, -kPi * 0.2, kPi * 1.3);
    setColour(cr, hex(0x1A7A1A));
    cairo_set_line_width(cr, std::max(0.5, s * 0.08));
    cairo_stroke(cr);
    arrowHead(cr, cx + s * 0.44 * std::cos(-kPi * 0.2), cy + s * 0.44 * std::sin(-kPi * 0.2), kPi * 0.35, s * 0.2);
    cairo_fill(cr);
}

void iceCrystal(cairo_t* cr, double s) {
    // The level-bonus piece and the frozen overlay: a block of ice, frosted
    // thick at its rim and clear in the middle, so a frozen piece's colour
    // and mark still show through it.
    cairo_new_path(cr);
    roundedRect(cr, s * 0.04, s * 0.04, s * 0.92, s * 0.92, s * 0.16);
    // The gradient reaches its full frost at 0.62 s, beyond the block itself, so the corners are
    // whiter than the sides. At the middle of a side, 0.46 s out, alpha is about 0.43; at a
    // rounded corner, about 0.58 s out, it is near 0.8.
    cairo_pattern_t* p = cairo_pattern_create_radial(s / 2, s / 2, s * 0.2, s / 2, s / 2, s * 0.62);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.75, 0.92, 1, 0.1);
    cairo_pattern_add_color_stop_rgba(p, 0.45, 0.7, 0.9, 1, 0.22);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.9, 0.98, 1, 0.9);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    strokeColour(cr, {1, 1, 1}, s * 0.05, 0.95);
    // Glints across two corners, off the mark.
    cairo_new_path(cr);
    cairo_move_to(cr, s * 0.1, s * 0.3);
    cairo_line_to(cr, s * 0.3, s * 0.1);
    cairo_move_to(cr, s * 0.7, s * 0.9);
    cairo_line_to(cr, s * 0.9, s * 0.7);
    setColour(cr, {1, 1, 1}, 0.75);
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
    starPath(cr, s * 0.8, s * 0.2, s * 0.12, s * 0.03, 4, 0);
    setColour(cr, {1, 1, 1});
    cairo_fill(cr);
}

}  // namespace

// Values above 7 wrap round, so 8 gives the first colour again. The value must be at least 1,
// because zero would lead to index -1.
Rgb colourOf(int value) { return kColours[(value - 1) % 7]; }

// Adds the mark to the current path without clearing or painting it, so the caller decides on fill
// and stroke. The reach differs by shape but the areas stay close: with r as half the size, the
// circle covers about 1.9 r squared, the square a little under 2 and the diamond 1.6.
void markPath(cairo_t* cr, int value, double cx, double cy, double s) {
    const double r = s / 2;
    switch (value) {
        case 1:  // deep blue: circle
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, r * 0.78, 0, 2 * kPi);
            break;
        case 2:  // green: triangle
            polygon(cr, {{cx, cy - r * 0.95}, {cx + r * 0.95, cy + r * 0.72}, {cx - r * 0.95, cy + r * 0.72}});
            break;
        case 3:  // red: diamond
            polygon(cr, {{cx, cy - r}, {cx + r * 0.8, cy}, {cx, cy + r}, {cx - r * 0.8, cy}});
            break;
        case 4:  // yellow: star
            starPath(cr, cx, cy + r * 0.08, r * 1.02, r * 0.44);
            break;
        case 5:  // light blue: plus
            polygon(cr, {{cx - r * 0.3, cy - r * 0.9},
                         {cx + r * 0.3, cy - r * 0.9},
                         {cx + r * 0.3, cy - r * 0.3},
                         {cx + r * 0.9, cy - r * 0.3},
                         {cx + r * 0.9, cy + r * 0.3},
                         {cx + r * 0.3, cy + r * 0.3},
                         {cx + r * 0.3, cy + r * 0.9},
                         {cx - r * 0.3, cy + r * 0.9},
                         {cx - r * 0.3, cy + r * 0.3},
                         {cx - r * 0.9, cy + r * 0.3},
                         {cx - r * 0.9, cy - r * 0.3},
                         {cx - r * 0.3, cy - r * 0.3}});
            break;
        case 6:  // orange: square
            roundedRect(cr, cx - r * 0.7, cy - r * 0.7, r * 1.4, r * 1.4, r * 0.12);
            break;
        // Besides 7, this takes any value without a case of its own, so a mark is always produced.
        default:  // violet: crescent
            crescentPath(cr, cx - r * 0.1, cy, r * 0.9);
            break;
    }
}

// Draws into the square from (0, 0) to (s, s); the caller moves the origin to place the piece. A
// skin without its own case gets the jelly look, but only the skins listed at the gloss step get
// the extra shine.
void drawPiece(cairo_t* cr, int skin, int value, double s) {
    const Rgb c = colourOf(value);
    const Rgb dark = darker(c, 0.45);
    cairo_save(cr);
    cairo_new_path(cr);
    // Shadow under the body.
    cairo_save(cr);
    // The shift applies only while the shadow's path is built. The usual body ends at 0.95 s, so
    // its shadow ends at 0.98 s and stays within the cell.
    cairo_translate(cr, 0, s * 0.03);
    skinBody(cr, skin, s);
    setColour(cr, {0, 0, 0}, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
    skinBody(cr, skin, s);
    switch (skin) {
        case 2: {  // bevelled block
            fillVertical(cr, 0, s, c, darker(c, 0.15));
            cairo_new_path(cr);
            const double m = s * 0.05, b = s * 0.14;
            // Two L-shaped bands, light at the top left and dark at the bottom right, meet along
            // the diagonals at the other two corners. For s = 100 they run from 5 to 19 on the lit
            // sides, leaving a flat face from 19 to 81.
            polygon(cr, {{m, m}, {s - m, m}, {s - m - b, m + b}, {m + b, m + b}, {m + b, s - m - b}, {m, s - m}});
            setColour(cr, {1, 1, 1}, 0.4);
            cairo_fill(cr);
            polygon(cr, {{s - m, s - m},
                         {m, s - m},
                         {m + b, s - m - b},
                         {s - m - b, s - m - b},
                         {s - m - b, m + b},
                         {s - m, m}});
            setColour(cr, {0, 0, 0}, 0.3);
            cairo_fill(cr);
            break;
        }
        case 3:  // orb
            fillRadial(cr, s * 0.38, s * 0.32, s * 0.7, lighter(c, 0.55), darker(c, 0.3));
            strokeColour(cr, dark, s * 0.03);
            break;
        case 4: {  // faceted gem
            fillVertical(cr, 0, s, lighter(c, 0.2), darker(c, 0.3));
            strokeColour(cr, dark, s * 0.03);
            cairo_new_path(cr);
            // The same corner correction as for the body puts the inner facet's sides 0.28 s from
            // the centre, parallel to the outer ones at 0.45 s.
            regularPolygon(cr, s / 2, s / 2, s * 0.28 / std::cos(kPi / 8), 8, kPi / 8);
            setColour(cr, lighter(c, 0.25), 0.7);
            cairo_fill(cr);
            break;
        }
        case 5: {  // candy stripes
            fillVertical(cr, 0, s, lighter(c, 0.15), darker(c, 0.15));
            cairo_save(cr);
            // Clipping to the body stops the slanted stripes from spilling over its rounded
            // corners. It also uses up the path, so the body is built again after the restore,
            // where the outline can be stroked at full width without the clip.
            cairo_clip(cr);
            for (int i = -2; i < 6; ++i) {
                polygon(cr, {{i * s * 0.25, 0},
                             {i * s * 0.25 + s * 0.1, 0},
                             {i * s * 0.25 + s * 0.1 + s, s},
                             {i * s * 0.25 + s, s}});
            }
            setColour(cr, {1, 1, 1}, 0.22);
            cairo_fill(cr);
            cairo_restore(cr);
            cairo_new_path(cr);
            skinBody(cr, skin, s);
            strokeColour(cr, dark, s * 0.03);
            break;
        }
        case 6: {  // pillow with stitching
            fillRadial(cr, s * 0.45, s * 0.4, s * 0.75, lighter(c, 0.35), darker(c, 0.2));
            strokeColour(cr, dark, s * 0.03);
            cairo_new_path(cr);
            roundedRect(cr, s * 0.14, s * 0.14, s * 0.72, s * 0.72, s * 0.22);
            const double dash[] = {s * 0.05, s * 0.04};
            cairo_set_dash(cr, dash, 2, 0);
            setColour(cr, {1, 1, 1}, 0.5);
            cairo_set_line_width(cr, s * 0.025);
            cairo_stroke(cr);
            // The dash pattern would otherwise last until the final restore and break up the edge
            // of the mark.
            cairo_set_dash(cr, nullptr, 0, 0);
            break;
        }
        case 7:  // hexagon tile
            fillVertical(cr, 0, s, lighter(c, 0.25), darker(c, 0.2));
            strokeColour(cr, lighter(c, 0.6), s * 0.04);
            break;
        case 8:  // neon on dark glass
            fillVertical(cr, 0, s, hex(0x1C2033), hex(0x0A0C16));
            // The wide, half-transparent stroke makes the glow and the narrow bright one the tube.
            // Both follow the same path, so the glow shows evenly on either side.
            strokeColour(cr, c, s * 0.09, 0.45);
            strokeColour(cr, lighter(c, 0.3), s * 0.04);
            break;
        case 9: {  // metal frame with a coloured inset
            fillVertical(cr, 0, s, hex(0xE8ECF2), hex(0x7C8596));
            strokeColour(cr, hex(0x40464F), s * 0.03);
            cairo_new_path(cr);
            roundedRect(cr, s * 0.15, s * 0.15, s * 0.7, s * 0.7, s * 0.08);
            fillVertical(cr, s * 0.15, s * 0.85, lighter(c, 0.2), darker(c, 0.2));
            strokeColour(cr, darker(c, 0.5), s * 0.02);
            // The rivets sit at 0.1 s, halfway across the metal band between the body's edge at
            // 0.05 s and the inset at 0.15 s.
            for (const auto& [x, y] : {std::array<double, 2>{0.1, 0.1}, std::array<double, 2>{0.9, 0.1},
                                       std::array<double, 2>{0.1, 0.9}, std::array<double, 2>{0.9, 0.9}}) {
                cairo_new_path(cr);
                cairo_arc(cr, s * x, s * y, s * 0.025, 0, 2 * kPi);
                setColour(cr, hex(0x505660));
                cairo_fill(cr);
            }
            break;
        }
        default:  // glossy jelly
            fillVertical(cr, 0, s, lighter(c, 0.3), darker(c, 0.15));
            strokeColour(cr, dark, s * 0.03);
            break;
    }
    cairo_new_path(cr);
    if (skin == 1 || skin == 2 || skin == 5 || skin == 7)
        glossRect(cr, s * 0.05, s * 0.05, s * 0.9, s * 0.9, s * 0.2, skin == 2 ? 0.2 : 0.4);
    // The colour's mark.
    const double markSize = s * 0.44;
    // The neon mark is tinted to match its glowing rim. The other skins use white with a dark
    // edge, which stands out against light colours such as yellow as well as dark ones.
    if (skin == 8)
        fillMark(cr, value, s / 2, s / 2, markSize, lighter(c, 0.35), c, s * 0.08);
    else
        fillMark(cr, value, s / 2, s / 2, markSize, {1, 1, 1}, darker(c, 0.6), s * 0.07);
    cairo_restore(cr);
}

// The match is exact and case-sensitive. Each name listed has a branch in drawSpecialIcon, so a
// new icon must be added in both places. "BONUS" is absent because drawSpecialPiece draws it
// without an icon.
bool isSpecialIcon(std::string_view n) {
    static const char* const names[] = {"BOMB",
                                        "NUCLEAR_BOMB",
                                        "SLOW_DOWN",
                                        "STOP",
                                        "COLOR_MIX",
                                        "COLOR_MIX_ICON",
                                        "X_EXPLOSION",
                                        "Y_EXPLOSION",
                                        "LEFT_BLOWING",
                                        "RIGHT_BLOWING",
                                        "BRONZE_KEY",
                                        "SILVER_KEY",
                                        "GOLD_KEY",
                                        "BACK_WARD",
                                        "BACKWARD",
                                        "RE_ARRANGE",
                                        "LIGHTNING_BOMB",
                                        "HEART_1",
                                        "HEART_2",
                                        "STAR",
                                        "BAG",
                                        "CHEST",
                                        "MORE_5_SECONDS",
                                        "MORE_15_SECONDS",
                                        "MORE_30_SECONDS",
                                        "REFRESH_TIMER"};
    for (const char* name : names)
        if (n == name) return true;
    return false;
}

// An unknown name draws nothing and reports no error; isSpecialIcon can be asked beforehand. The
// save and restore keep line caps, widths and colours set by the icons from reaching the caller's
// later drawing.
void drawSpecialIcon(cairo_t* cr, std::string_view n, double cx, double cy, double s) {
    cairo_save(cr);
    if (n == "BOMB")
        bombIcon(cr, cx, cy, s);
    else if (n == "NUCLEAR_BOMB")
        nuclearIcon(cr, cx, cy, s * 0.95);
    else if (n == "SLOW_DOWN")
        snowflake(cr, cx, cy, s * 0.95);
    else if (n == "STOP")
        stopSign(cr, cx, cy, s * 0.95);
    else if (n == "COLOR_MIX")
        orbIcon(cr, cx, cy, s * 0.95, false);
    else if (n == "COLOR_MIX_ICON")
        orbIcon(cr, cx, cy, s * 0.95, true);
    else if (n == "X_EXPLOSION")
        doubleArrow(cr, cx, cy, s, false);
    else if (n == "Y_EXPLOSION")
        doubleArrow(cr, cx, cy, s, true);
    else if (n == "LEFT_BLOWING" || n == "RIGHT_BLOWING")
        rocketIcon(cr, cx, cy, s * 0.95, n == "LEFT_BLOWING");
    else if (n == "BRONZE_KEY")
        keyIcon(cr, cx, cy, s, hex(0xC07A3A));
    else if (n == "SILVER_KEY")
        keyIcon(cr, cx, cy, s, hex(0xC8D0DC));
    else if (n == "GOLD_KEY")
        keyIcon(cr, cx, cy, s, hex(0xFFC820));
    else if (n == "BACK_WARD" || n == "BACKWARD")
        rewindIcon(cr, cx, cy, s);
    else if (n == "RE_ARRANGE")
        shuffleIcon(cr, cx, cy, s);
    else if (n == "LIGHTNING_BOMB")
        lightningBall(cr, cx, cy, s * 0.95);
    else if (n == "HEART_1" || n == "HEART_2") {
        heartIcon(cr, cx, cy, s * 0.9);
        numberBadge(cr, n == "HEART_1" ? "1" : "2", cx, cy - s * 0.02, s * 0.42, {1, 1, 1});
    } else if (n == "STAR")
        starIcon(cr, cx, cy, s * 0.95);
    else if (n == "BAG")
        bagIcon(cr, cx, cy, s);
    else if (n == "CHEST")
        chestIcon(cr, cx, cy, s);
    else if (n == "MORE_5_SECONDS")
        timeIcon(cr, "+5", cx, cy, s);
    else if (n == "MORE_15_SECONDS")
        timeIcon(cr, "+15", cx, cy, s);
    else if (n == "MORE_30_SECONDS")
        timeIcon(cr, "+30", cx, cy, s);
    else if (n == "REFRESH_TIMER")
        refreshIcon(cr, cx, cy, s);
    cairo_restore(cr);
}

void drawSpecialPiece(cairo_t* cr, std::string_view name, bool collectible, double s) {
    // The ice block brings its own shape, so it gets neither tile nor icon, and the collectible
    // flag has no effect on it.
    if (name == "BONUS") {
        iceCrystal(cr, s);
        return;
    }
    // Collectible stars, lives, bags, chests and time pieces have one look, on a light tile.
    const bool plainCollectible = name == "STAR" || name == "BAG" || name == "CHEST" || name == "HEART_1" ||
                                  name == "HEART_2" || name.substr(0, 5) == "MORE_" || name == "REFRESH_TIMER";
    tileBackground(cr, s, plainCollectible ? hex(0xFFD870) : hex(0x8EA0D0), collectible);
    // The icon shrinks along with the tile: 0.66 on a tile of 0.8 and 0.74 on one of 0.9 both fill
    // about 82 percent of its width.
    drawSpecialIcon(cr, name, s / 2, s / 2, s * (collectible ? 0.66 : 0.74));
}

void drawLock(cairo_t* cr, int kind, double s) {
    // Any kind other than 2 or 3 falls back to bronze. No background is painted, so the piece
    // underneath shows between the bars.
    const Rgb metal = kind == 3 ? hex(0xFFC820) : kind == 2 ? hex(0xC8D0DC) : hex(0xC07A3A);
    cairo_save(cr);
    cairo_new_path(cr);
    // Bars across the cell.
    for (double y : {0.3, 0.7}) {
        roundedRect(cr, s * 0.02, s * y - s * 0.05, s * 0.96, s * 0.1, s * 0.04);
    }
    fillVertical(cr, 0, s, lighter(metal, 0.3), darker(metal, 0.35));
    strokeColour(cr, darker(metal, 0.6), s * 0.03);
    cairo_new_path(cr);
    // Padlock in the middle.
    cairo_arc(cr, s / 2, s * 0.42, s * 0.15, kPi, 2 * kPi);
    setColour(cr, darker(metal, 0.5));
    cairo_set_line_width(cr, s * 0.09);
    cairo_stroke(cr);
    roundedRect(cr, s * 0.28, s * 0.42, s * 0.44, s * 0.36, s * 0.06);
    fillVertical(cr, s * 0.42, s * 0.78, lighter(metal, 0.4), darker(metal, 0.2));
    strokeColour(cr, darker(metal, 0.6), s * 0.03);
    cairo_new_path(cr);
    cairo_arc(cr, s / 2, s * 0.56, s * 0.05, 0, 2 * kPi);
    cairo_rectangle(cr, s * 0.485, s * 0.56, s * 0.03, s * 0.12);
    setColour(cr, darker(metal, 0.75));
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawMenuPiece(cairo_t* cr, std::string_view name, double s) {
    // The shape set is built on the first call and kept for later ones, so repeated draws do not
    // load it again.
    static const art::PhysicsShapeSet shapes = art::physicsData(1.0);
    const auto& fixtures = shapes.get(name);
    // A name without an outline draws nothing. Where there are several fixtures, only the first is
    // used.
    if (fixtures.empty()) return;
    const std::vector<double>& v = fixtures.front().shape;
    // Outlines are in pixels of the four-times art of a 32-unit frame.
    const double k = s / 128.0;
    std::vector<Point> points;
    // The list holds x and y in turn, as offsets from the frame's centre. For s = 64 the scale is
    // 0.5, so an offset of 40 lands at 32 + 20 = 52. Testing i + 1 skips an odd value at the end.
    for (std::size_t i = 0; i + 1 < v.size(); i += 2) points.push_back({s / 2 + v[i] * k, s / 2 + v[i + 1] * k});

    struct Look {
        const char* name;
        Rgb colour;
        int mark;  // 0: a gem's facets instead of a mark
    };
    static const Look looks[] = {
        {"DEEP_BLUE", kColours[0], 1}, {"GREEN", kColours[1], 2},      {"RED", kColours[2], 3},
        {"YELLOW", kColours[3], 4},    {"LIGHT_BLUE", kColours[4], 5}, {"ORANGE", kColours[5], 6},
        {"PINK", hex(0xF060B8), 7},    {"GEM1", hex(0x40E0D0), 0},     {"GEM2", hex(0xFF4070), 0},
        {"GEM3", hex(0x7CFF50), 0},    {"GEM4", hex(0x5080FF), 0},     {"GEM5", hex(0xFFB030), 0},
        {"GEM6", hex(0xC050FF), 0},    {"GEM7", hex(0xF0F0FF), 0},     {"GEM8", hex(0xFF7030), 0},
        {"GEM9", hex(0x30D080), 0}};
    // A piece that has an outline but no row in the table is drawn as the deep blue one.
    Look look = looks[0];
    for (const Look& l : looks)
        if (name == l.name) look = l;

    cairo_save(cr);
    cairo_new_path(cr);
    polygon(cr, points);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fillVertical(cr, s * 0.1, s * 0.9, lighter(look.colour, 0.35), darker(look.colour, 0.25));
    strokeColour(cr, darker(look.colour, 0.55), s * 0.03);
    cairo_new_path(cr);
    // The centre is the plain average of the corners, not the middle of the frame, so the mark or
    // facets follow an outline that sits off centre.
    double cx = 0, cy = 0;
    for (const Point& p : points) {
        cx += p.x / points.size();
        cy += p.y / points.size();
    }
    if (look.mark == 0) {
        // Facets: lines from an inner table to each corner, alternate faces lit.
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point& a = points[i];
            // The modulo closes the fan: with eight corners, the last face joins corner 7 to
            // corner 0. Each face is filled separately because light and dark faces need different
            // sources.
            const Point& b = points[(i + 1) % points.size()];
            polygon(cr, {{cx, cy}, a, b});
            setColour(cr, i % 2 ? Rgb{1, 1, 1} : Rgb{0, 0, 0}, i % 2 ? 0.25 : 0.12);
            cairo_fill(cr);
        }
        cairo_arc(cr, cx - s * 0.06, cy - s * 0.08, s * 0.05, 0, 2 * kPi);
        setColour(cr, {1, 1, 1}, 0.85);
        cairo_fill(cr);
    } else {
        // The mark is smaller than the 0.44 s used on board pieces, to fit inside outlines that do
        // not fill their frame.
        fillMark(cr, look.mark, cx, cy, s * 0.3, {1, 1, 1}, darker(look.colour, 0.6), s * 0.05);
    }
    cairo_restore(cr);
}

}  // namespace pieceart
