#pragma once
// Drawing helpers shared by every piece of art: colours, shapes, gloss,
// icons and text. All sizes are content units; the caller scales the context.

#include <cairo.h>

#include <string>
#include <string_view>
#include <vector>

namespace artkit {

inline constexpr double kPi = 3.14159265358979323846;

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb hex(unsigned value);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t);  // towards white
Rgb darker(Rgb c, double t);   // towards black

void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);

// The panels' body and rim, shared by every screen.
inline constexpr Rgb kPanelBody = {0x1E / 255.0, 0x27 / 255.0, 0x46 / 255.0};
inline constexpr Rgb kPanelRim = {0x6F / 255.0, 0x8C / 255.0, 0xFF / 255.0};

struct Point {
    double x = 0, y = 0;
};

// Paths (they only build the path).
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void polygon(cairo_t* cr, const std::vector<Point>& points);
void regularPolygon(cairo_t* cr, double cx, double cy, double r, int sides, double rotation);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5,
              double rotation = -1.5707963267948966);
void heartPath(cairo_t* cr, double cx, double cy, double size);
void boltPath(cairo_t* cr, double cx, double cy, double size);
void crescentPath(cairo_t* cr, double cx, double cy, double r);

// Fills the current path with a top-to-bottom gradient from light to dark.
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0);
void fillRadial(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer, double alpha = 1.0);
void strokeColour(cairo_t* cr, Rgb c, double width, double alpha = 1.0);

// Fills the current path top to bottom and strokes its edge; clears the path.
void paintShape(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, Rgb edge, double edgeWidth);
// A shaded sphere of radius r with its edge.
void ball(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer, Rgb edge, double edgeWidth);

// A glossy highlight over the upper part of a rounded rectangle.
void glossRect(cairo_t* cr, double x, double y, double w, double h, double r, double strength = 0.45);

// A panel: dark glassy body, bright rim, subtle inner shadow.
void panel(cairo_t* cr, double x, double y, double w, double h, double r, Rgb body, Rgb rim);

// A push button body; pressed buttons are darker and sit lower.
void buttonBody(cairo_t* cr, double x, double y, double w, double h, double r, Rgb base, bool pressed);

// Icons drawn centred on (cx, cy) within a box of the given size.
void starIcon(cairo_t* cr, double cx, double cy, double size);
void heartIcon(cairo_t* cr, double cx, double cy, double size);
void boltIcon(cairo_t* cr, double cx, double cy, double size);
void clockIcon(cairo_t* cr, double cx, double cy, double size, Rgb face);
void bombIcon(cairo_t* cr, double cx, double cy, double size);
void coinIcon(cairo_t* cr, double cx, double cy, double size);
// A wrapped gift box filling a square of size s; the lid rises by lidLift x s
// and tilts by lidTilt radians about its right end.
void giftBox(cairo_t* cr, double s, Rgb box, Rgb ribbon, double lidLift = 0, double lidTilt = 0);
void closeCross(cairo_t* cr, double cx, double cy, double size, double width);
void arrowHead(cairo_t* cr, double x, double y, double angle, double size);

// Text with Pango. family is a fontconfig family ("Comfortaa", "DejaVu Sans",
// "Droid Sans Fallback", "DejaVu Sans Mono"); the text is shrunk until it fits
// maxWidth x maxHeight and centred on (cx, cy). Returns the size used.
struct TextStyle {
    std::string family = "Comfortaa";
    bool bold = true;
    double size = 14;
    Rgb fill = {1, 1, 1};
    Rgb outline = {0, 0, 0};
    double outlineWidth = 0;  // 0: no outline
    double outlineAlpha = 0.6;
    bool shadow = true;
};
double drawText(cairo_t* cr, std::string_view text, double cx, double cy, double maxWidth, double maxHeight,
                const TextStyle& style);

}  // namespace artkit
