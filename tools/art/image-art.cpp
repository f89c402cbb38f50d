// The screens' single images: menu background, splash, prize wheels and
// their backdrop, the shop board and the tutorial's hand and arrow.

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "art-kit.h"
#include "frame-art.h"
#include "piece-art.h"

using namespace artkit;

namespace frameart {

namespace {
// Paints the single pictures with cairo. singleImages pairs each picture's path and size with a
// painter, and nothing is drawn until that painter runs on a context. The painters pass their
// fixed sizes to the drawing functions; the menu, splash and spin pictures start from one shared
// starry backdrop, and both wheels share one routine that calls back for the icon of each sector.
// Particle pictures are told apart by name, which selects the shape. Angles are radians and y
// grows downwards, so a negative angle lies counter-clockwise on screen.
constexpr double kDegree = kPi / 180;

// Scatters dots from a linear congruential generator. The unsigned arithmetic wraps by definition,
// so a given seed yields the same stars on every run and the picture stays reproducible. The low
// bits of such a generator repeat quickly, which is why the values are taken after a shift.
void starfield(cairo_t* cr, double w, double h, int count, unsigned seed) {
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double x = (seed >> 8) % 10000 / 10000.0 * w;
        seed = seed * 1103515245u + 12345u;
        const double y = (seed >> 8) % 10000 / 10000.0 * h;
        seed = seed * 1103515245u + 12345u;
        // The radius runs from 0.4 to 1.39 units. The opacity below reuses this same seed with a
        // different shift and lands between 0.25 and 0.745, so changing the number of generator
        // steps per star moves all later stars.
        const double r = 0.4 + (seed >> 8) % 100 / 100.0;
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
        setColour(cr, {1, 1, 1}, 0.25 + 0.5 * ((seed >> 4) % 100) / 100.0);
        cairo_fill(cr);
    }
}

void backdrop(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    // The glow sits above the middle, at 0.3 of the height, and fades out around the centre. The
    // outer radius reaches past the corners: at 640 x 400 it is 448, while a corner is about 377
    // from the centre.
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h * 0.3, 10, w / 2, h / 2, w * 0.7);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.22, 0.24, 0.55);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.04, 0.05, 0.14);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context keeps its own reference to its source, so the pattern can be released here.
    cairo_pattern_destroy(p);
    starfield(cr, w, h, 90, 7);
}

void menuBackground(cairo_t* cr, double w, double h) {
    backdrop(cr, w, h);
    // Corner blocks in the seven colours, each with its mark.
    for (int i = 0; i < 14; ++i) {
        // The first seven blocks zigzag down the left side at x 14 and 44, the other seven down
        // the right at w - 44 and w - 74. Both columns step 48 units, from y 30 to 318.
        const double x = (i < 7) ? 14 + (i % 2) * 30 : w - 44 - (i % 2) * 30;
        const double y = 30 + (i % 7) * 48;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, (i % 3 - 1) * 0.2);
        // The piece is painted into a group first so that the 0.35 opacity applies to the finished
        // block as a whole. Fading its layers one by one would let the lower ones show through the
        // upper.
        cairo_push_group(cr);
        pieceart::drawPiece(cr, i % 9 + 1, i % 7 + 1, 30);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.35);
        cairo_restore(cr);
    }
    // The bowl the menu's pieces pile into: clear glass, so the pieces below
    // the menu show through it. On a screen wider than 3:2 the menu widens
    // the bowl's chain by w / 512, and so does its picture.
    const double cx = w / 2, cy = h / 2;
    // At 640 x 400 the ratio is 1.6, so k is 1.25 and the rim reaches 237.5 units to each side of
    // the centre. The bowl's height does not scale.
    const double k = w / h > 1.5 ? w / 512 : 1;
    cairo_new_path(cr);
    polygon(cr, {{cx - 190 * k, cy - 91}, {cx + 190 * k, cy - 91}, {cx + 160 * k, cy + 100}, {cx - 160 * k, cy + 100}});
    // Clearing erases the backdrop and leaves real transparency, so the image format must keep
    // alpha. The save and restore confine the operator to this one fill, while the path, which is
    // not part of the saved state, remains for the faint tint that follows.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill_preserve(cr);
    cairo_restore(cr);
    setColour(cr, hex(0x9AB8FF), 0.08);
    cairo_fill(cr);
    // The outline is traced again as an open path, down one side and up the other, so that the
    // strokes leave the bowl's mouth without a line across it.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 190 * k, cy - 91);
    cairo_line_to(cr, cx - 160 * k, cy + 100);
    cairo_line_to(cr, cx + 160 * k, cy + 100);
    cairo_line_to(cr, cx + 190 * k, cy - 91);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, hex(0x6F8CFF), 0.9);
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    // A thin white stroke on the same path as the wide blue one makes the edge look like lit
    // glass.
    setColour(cr, {1, 1, 1}, 0.7);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - 176 * k, cy - 70);
    cairo_line_to(cr, cx - 156 * k, cy + 60);
    setColour(cr, {1, 1, 1}, 0.25);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void splash(cairo_t* cr, double w, double h) {
    backdrop(cr, w, h);
    // A pile of blocks along the bottom edge, where the image is anchored.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 20; ++col) {
            // Neighbours in a row differ by 3 modulo 7, and blocks touching across two rows by 1,
            // 2 or 5, so no two touching blocks share a colour. Row 0 starts 1, 4, 7, 3.
            const int value = (col * 3 + row * 5) % 7 + 1;
            cairo_save(cr);
            // Odd rows shift left by half a block, like bricks. Twenty columns of 34 make 680
            // units, so even a shifted row ends at 663, beyond the 640 wide picture.
            cairo_translate(cr, col * 34 - (row % 2) * 17, h - 34 * (row + 1) + 4);
            pieceart::drawPiece(cr, 1, value, 34);
            cairo_restore(cr);
        }
    TextStyle s;
    s.size = 96;
    s.fill = hex(0xFFF4D0);
    s.outline = hex(0x2A1050);
    s.outlineWidth = 10;
    s.outlineAlpha = 1;
    drawText(cr, "PRISMORA", w / 2, h * 0.36, w * 0.85, h * 0.3, s);
    TextStyle t;
    t.size = 22;
    t.fill = hex(0x9AD8FF);
    t.bold = false;
    drawText(cr, "match the colours", w / 2, h * 0.56, w * 0.6, 30, t);
}

// Draws a gold disc, the coloured sectors over it, then the hub and the rim dots. The colour table
// has twelve entries, so sectors must lie between 1 and 12. The icon callback runs once per sector
// with its origin in the middle of the sector and its up direction pointing away from the hub; it
// gets the sector index and a size.
void sectorWheel(cairo_t* cr, double s, int sectors, const std::array<Rgb, 12>& colours,
                 const std::function<void(cairo_t*, int, double)>& icon) {
    // The sectors stop 3 units inside the gold disc, which is what leaves the rim visible: 124
    // against 127 for a wheel of 256.
    const double c = s / 2, r = s / 2 - 4;
    cairo_new_path(cr);
    cairo_arc(cr, c, c, s / 2 - 1, 0, 2 * kPi);
    fillVertical(cr, 0, s, hex(0xFFE070), hex(0xB07010));
    cairo_new_path(cr);
    const double step = 360.0 / sectors;
    for (int k = 0; k < sectors; ++k) {
        // The wheel reports the angle under the needle (3 o'clock) counted
        // counter-clockwise on screen: sector k runs from k x step to (k+1) x step.
        const double a0 = -(k + 1) * step * kDegree, a1 = -k * step * kDegree;
        // Starting at the centre makes the arc join it with a straight edge, giving a wedge. The
        // arc runs towards growing angles, so a0 must be the smaller: with 12 sectors, sector 0
        // runs from -30 to 0 degrees, just above the needle's line.
        cairo_move_to(cr, c, c);
        cairo_arc(cr, c, c, r, a0, a1);
        cairo_close_path(cr);
        fillRadial(cr, c, c, r, lighter(colours[k], 0.35), colours[k]);
        strokeColour(cr, hex(0xFFF0C0), 1.2);
        cairo_new_path(cr);
        const double mid = (a0 + a1) / 2;
        cairo_save(cr);
        cairo_translate(cr, c + r * 0.68 * std::cos(mid), c + r * 0.68 * std::sin(mid));
        cairo_rotate(cr, mid + kPi / 2);
        // On the 256 wheel with 12 sectors the icon is about 37 units, and a sector is about 44
        // wide at that distance from the centre. Four sectors leave room for 62.
        icon(cr, k, r * (sectors == 12 ? 0.3 : 0.5));
        cairo_restore(cr);
    }
    // The hub comes after the sectors to cover the point where their tips meet.
    cairo_arc(cr, c, c, s * 0.09, 0, 2 * kPi);
    fillRadial(cr, c - 3, c - 3, s * 0.12, hex(0xFFFFFF), hex(0xB08020));
    strokeColour(cr, hex(0x6A4000), 1.5);
    cairo_new_path(cr);
    for (int i = 0; i < sectors; ++i) {
        // One dot marks each border between sectors, at radius s / 2 - 2.5, the middle of the gold
        // rim.
        const double a = -i * step * kDegree;
        cairo_arc(cr, c + (s / 2 - 2.5) * std::cos(a), c + (s / 2 - 2.5) * std::sin(a), 1.8, 0, 2 * kPi);
        setColour(cr, {1, 1, 1});
        cairo_fill(cr);
    }
}

// Writes the count at x 0 because the callback's origin is already the icon's centre. A positive y
// moves it towards the hub.
void countLabel(cairo_t* cr, const char* text, double y, double size) {
    TextStyle t;
    t.family = "DejaVu Sans";
    t.size = size;
    t.outlineWidth = size * 0.2;
    t.outlineAlpha = 0.9;
    t.shadow = false;
    drawText(cr, text, 0, y, size * 2, size, t);
}

void prizeWheel(cairo_t* cr, double s) {
    // Prizes by sector, from the needle counter-clockwise: two lives, star,
    // five stars, star, two stars, star, energy, star, a life, star, spin
    // again, star.
    enum Prize { Star1, Stars2, Stars5, Life1, Lives2, Energy, Again };
    // The index is the sector number used by sectorWheel, so reordering this table moves the
    // pictures round the wheel.
    const Prize prizes[12] = {Lives2, Star1, Stars5, Star1, Stars2, Star1, Energy, Star1, Life1, Star1, Again, Star1};
    std::array<Rgb, 12> colours{};
    // The single stars fill the odd sectors and alternate between blue for 1, 5 and 9 and violet
    // for 3, 7 and 11. The even sectors end up with the fixed colours set below.
    for (int k = 0; k < 12; ++k)
        colours[k] = prizes[k] == Star1 ? (k % 4 == 1 ? hex(0x2349D8) : hex(0x6A2AC0)) : pieceart::colourOf(k % 7 + 1);
    colours[0] = hex(0xE0243A);
    colours[2] = hex(0xFF8A1C);
    colours[4] = hex(0x2FBF3A);
    colours[6] = hex(0x1AA8C8);
    colours[8] = hex(0xD02090);
    colours[10] = hex(0x20A060);
    // Capturing by reference is enough because sectorWheel calls the function before it returns.
    sectorWheel(cr, s, 12, colours, [&](cairo_t* c, int k, double size) {
        switch (prizes[k]) {
            case Star1:
                starIcon(c, 0, 0, size);
                break;
            case Stars2:
                starIcon(c, 0, 0, size);
                countLabel(c, "x2", size * 0.85, size * 0.5);
                break;
            case Stars5:
                starIcon(c, 0, 0, size);
                countLabel(c, "x5", size * 0.85, size * 0.5);
                break;
            case Life1:
                heartIcon(c, 0, 0, size);
                break;
            case Lives2:
                heartIcon(c, 0, 0, size);
                countLabel(c, "x2", size * 0.85, size * 0.5);
                break;
            case Energy:
                boltIcon(c, 0, 0, size * 1.1);
                break;
            case Again:
                cairo_new_path(c);
                // The ring leaves a gap of 72 degrees centred at the top. The arrow head sits on
                // its right end, at -54 degrees, turned to 36, the tangent of the circle there.
                cairo_arc(c, 0, 0, size * 0.38, -kPi * 0.3, kPi * 1.3);
                setColour(c, {1, 1, 1});
                cairo_set_line_width(c, size * 0.16);
                cairo_stroke(c);
                arrowHead(c, size * 0.38 * std::cos(-kPi * 0.3), size * 0.38 * std::sin(-kPi * 0.3), kPi * 0.2,
                          size * 0.3);
                cairo_fill(c);
                break;
        }
    });
}

void bagWheel(cairo_t* cr, double s) {
    // Quarters from the needle counter-clockwise: yellow, brown, blue and red
    // bags (welcome packs 2, 4, 3 and 1).
    const Rgb bags[4] = {hex(0xF0C020), hex(0x9A6030), hex(0x2F6FE0), hex(0xE0243A)};
    // sectorWheel takes a table of twelve, of which the four quarters use the first four entries.
    std::array<Rgb, 12> colours{};
    const Rgb backs[4] = {hex(0x6A2AC0), hex(0x2349D8), hex(0x6A2AC0), hex(0x2349D8)};
    for (int k = 0; k < 4; ++k) colours[k] = backs[k];
    sectorWheel(cr, s, 4, colours, [&](cairo_t* c, int k, double size) {
        const Rgb cloth = bags[k];
        cairo_new_path(c);
        cairo_move_to(c, -size * 0.18, -size * 0.3);
        cairo_curve_to(c, -size * 0.6, -size * 0.05, -size * 0.55, size * 0.5, 0, size * 0.5);
        cairo_curve_to(c, size * 0.55, size * 0.5, size * 0.6, -size * 0.05, size * 0.18, -size * 0.3);
        cairo_close_path(c);
        fillVertical(c, -size * 0.3, size * 0.5, lighter(cloth, 0.3), darker(cloth, 0.35));
        strokeColour(c, darker(cloth, 0.6), 1.2);
        cairo_new_path(c);
        // The gathered top narrows from 0.48 to 0.28 of the size and ends at the height where the
        // bag's body begins.
        polygon(c, {{-size * 0.24, -size * 0.5},
                    {size * 0.24, -size * 0.5},
                    {size * 0.14, -size * 0.3},
                    {-size * 0.14, -size * 0.3}});
        setColour(c, lighter(cloth, 0.2));
        cairo_fill(c);
        starIcon(c, 0, size * 0.14, size * 0.4);
    });
}

void spinBackdrop(cairo_t* cr, double w, double h) {
    backdrop(cr, w, h);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    for (int i = 0; i < 24; ++i) {
        // The turns add up, 15 degrees per ray. A ray is about 7 degrees wide, so the gaps are
        // slightly wider than the rays.
        cairo_rotate(cr, 2 * kPi / 24);
        polygon(cr, {{0, 0}, {w, -w * 0.06}, {w, w * 0.06}});
    }
    // Undoing the rotation leaves the collected rays in place. They are filled together in one go,
    // so the opacity does not build up where they crowd at the centre.
    cairo_restore(cr);
    setColour(cr, hex(0xFFE080), 0.07);
    cairo_fill(cr);
}

void shopBoard(cairo_t* cr, double w, double h) {
    panel(cr, 0, 0, w, h, 18, hex(0x1E2746), hex(0x6F8CFF));
    cairo_new_path(cr);
    // The dark inset keeps 12 units clear at the sides and bottom and 48 at the top.
    roundedRect(cr, 12, 48, w - 24, h - 60, 10);
    setColour(cr, hex(0x070A16), 0.55);
    cairo_fill(cr);
}

void arrow(cairo_t* cr, double w, double h) {
    // Points up; the tutorial turns it towards what it shows.
    cairo_new_path(cr);
    polygon(cr, {{w / 2, 1},
                 {w - 1, h * 0.45},
                 {w * 0.68, h * 0.45},
                 {w * 0.68, h - 1},
                 {w * 0.32, h - 1},
                 {w * 0.32, h * 0.45},
                 {1, h * 0.45}});
    fillVertical(cr, 0, h, hex(0xFFF27A), hex(0xFF8A1C));
    strokeColour(cr, hex(0x6A2A00), 1.5);
}

void hand(cairo_t* cr, double h) {
    // A pointing hand whose finger tip is near the top-left corner.
    cairo_new_path(cr);
    // Only the shading follows h; the shape itself is in fixed units. The finger, palm and two
    // folded fingers are added in a frame tilted about 26 degrees counter-clockwise, and the path
    // keeps that tilt after the restore.
    cairo_save(cr);
    cairo_translate(cr, 8, 8);
    cairo_rotate(cr, -0.45);
    roundedRect(cr, -4, -4, 9, 26, 4.5);
    roundedRect(cr, -6, 16, 26, 24, 8);
    roundedRect(cr, 5, 12, 8, 14, 4);
    roundedRect(cr, 12, 14, 8, 13, 4);
    cairo_restore(cr);
    // With the winding rule the overlapping rectangles fill as one shape; the even-odd rule would
    // punch holes where two of them cross. The stroke still follows each outline, which draws the
    // lines between the fingers.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    fillVertical(cr, 0, h, hex(0xFFE6CC), hex(0xE8B08A));
    strokeColour(cr, hex(0x7A4A2A), 1.3);
}

// Particle textures: white or light so that the emitters' colours tint them.
void particle(cairo_t* cr, std::string_view name, double s) {
    const double c = s / 2;
    cairo_new_path(cr);
    // The opacity drops to half at 0.4 of the radius and to zero at the edge, so no rim shows. The
    // arc is added to the current path, so that path must be empty when this is called.
    const auto glow = [&](double r, double alpha) {
        cairo_arc(cr, c, c, r, 0, 2 * kPi);
        cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0, c, c, r);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
        cairo_pattern_add_color_stop_rgba(p, 0.4, 1, 1, 1, alpha * 0.5);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    };
    const auto sparkle = [&](int points) {
        glow(s * 0.3, 0.6);
        starPath(cr, c, c, s * 0.48, s * 0.06, points, -kPi / 2);
        setColour(cr, {1, 1, 1});
        cairo_fill(cr);
    };
    // At 32 units the wider ring is 4.48 thick and reaches about 15 from the centre, just inside
    // the picture.
    const auto ring = [&](double width) {
        cairo_arc(cr, c, c, s * 0.4, 0, 2 * kPi);
        setColour(cr, {1, 1, 1}, 0.85);
        cairo_set_line_width(cr, s * width);
        cairo_stroke(cr);
        glow(s * 0.5, 0.25);
    };
    if (name == "star-destroy" || name == "clear-star") {
        starPath(cr, c, c + s * 0.03, s * 0.46, s * 0.2);
        fillRadial(cr, c, c, s * 0.5, {1, 1, 1}, hex(0xFFE070));
    } else if (name == "slow-feeder") {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Each line passes through the centre, so three of them at 0, 60 and 120 degrees make six
        // arms.
        for (int i = 0; i < 3; ++i) {
            const double a = i * kPi / 3;
            cairo_move_to(cr, c - s * 0.4 * std::cos(a), c - s * 0.4 * std::sin(a));
            cairo_line_to(cr, c + s * 0.4 * std::cos(a), c + s * 0.4 * std::sin(a));
        }
        setColour(cr, {1, 1, 1});
        cairo_set_line_width(cr, s * 0.08);
        cairo_stroke(cr);
    } else if (name == "bomb-wave" || name == "nuke-wave") {
        ring(name == "bomb-wave" ? 0.08 : 0.14);
    } else if (name == "bomb-piece" || name == "bonus-piece-destroy-2") {
        polygon(cr, {{c - s * 0.3, c - s * 0.2},
                     {c + s * 0.25, c - s * 0.32},
                     {c + s * 0.32, c + s * 0.22},
                     {c - s * 0.18, c + s * 0.3}});
        fillVertical(cr, 0, s, {1, 1, 1}, hex(0xB0B8C8));
    } else if (name == "nuke-flame") {
        cairo_move_to(cr, c, s * 0.05);
        cairo_curve_to(cr, c + s * 0.45, s * 0.45, c + s * 0.35, s * 0.95, c, s * 0.95);
        cairo_curve_to(cr, c - s * 0.35, s * 0.95, c - s * 0.45, s * 0.45, c, s * 0.05);
        fillRadial(cr, c, s * 0.65, s * 0.5, {1, 1, 1}, hex(0xFFD080), 0.9);
    } else if (name == "piece-destroy-spark" || name == "bonus-piece-destroy-spark" || name == "clear-spark" ||
               name == "fireworks-2") {
        sparkle(4);
    } else if (name == "piece-sparking") {
        sparkle(8);
    } else {  // soft round glows: flashes, bonus bursts, fireworks
        // Names without a shape of their own end here, such as "fireworks-1" and
        // "piece-destroy-flash".
        glow(s * 0.5, 1.0);
    }
}

}  // namespace

// Each size appears twice, in the entry and inside its painter; change both together or the
// drawing no longer fits its picture.
std::vector<SingleImage> singleImages() {
    std::vector<SingleImage> images = {
        // Drawn for the desktop's 16:10 content area; the menu crops it to other shapes.
        {"images/menu/menu-bg.png", 640, 400, [](cairo_t* cr) { menuBackground(cr, 640, 400); }},
        {"images/splash/game-splash.jpg", 640, 400, [](cairo_t* cr) { splash(cr, 640, 400); }},
        {"images/lucky-spin/bg.png", 512, 385, [](cairo_t* cr) { spinBackdrop(cr, 512, 385); }},
        {"images/lucky-spin/wheel.png", 256, 256, [](cairo_t* cr) { prizeWheel(cr, 256); }},
        {"images/lucky-spin/wheel2.png", 256, 256, [](cairo_t* cr) { bagWheel(cr, 256); }},
        {"images/shop/shop-board.png", 423, 285, [](cairo_t* cr) { shopBoard(cr, 423, 285); }},
        {"images/tutorial/arrow.png", 30, 40, [](cairo_t* cr) { arrow(cr, 30, 40); }},
        {"images/tutorial/hand-1.png", 36, 48, [](cairo_t* cr) { hand(cr, 48); }},
    };
    for (const char* name :
         {"piece-destroy-flash", "piece-destroy-spark", "star-destroy", "bonus-piece-destroy-1",
          "bonus-piece-destroy-2", "bonus-piece-destroy-spark", "slow-feeder", "fireworks-1", "fireworks-2",
          "piece-sparking", "bomb-wave", "bomb-piece", "nuke-wave", "nuke-flame", "clear-spark", "clear-star"}) {
        // The painter keeps its own copy of the name, as it runs after this loop variable is gone.
        const std::string n = name;
        images.push_back({"images/effects/particles/" + n + ".png", 32, 32, [n](cairo_t* cr) { particle(cr, n, 32); }});
    }
    return images;
}

}  // namespace frameart
