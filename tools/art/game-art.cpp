// The play screen's art: pieces, board frame and panels, meters, banner bar
// and the three Panic-mode events.

#include <array>
#include <cmath>
#include <string>

#include "art-kit.h"
#include "art/game-sheet.h"
#include "frame-art.h"
#include "piece-art.h"

using namespace artkit;

namespace frameart {

namespace {

const Rgb kPanel = kPanelBody;
const Rgb kRim = kPanelRim;

// Sets up drawText's style for words, with an outline a quarter as bright as the fill. Its width
// is 18 percent of the starting size, 3.6 for 20, and stays that wide when drawText shrinks the
// letters to fit.
TextStyle titleStyle(double size, Rgb fill) {
    TextStyle s;
    s.size = size;
    s.fill = fill;
    s.outline = darker(fill, 0.75);
    s.outlineWidth = size * 0.18;
    s.outlineAlpha = 0.9;
    return s;
}

void board(cairo_t* cr, double w, double h) {
    // The cells: 312 x 286 from (8, 11); the feeder row 312 x 26 from y 302.
    const double gx = (w - 312) / 2, gy = h / 2 - 159;
    panel(cr, 0, 0, w, h, 10, kPanel, kRim);
    cairo_new_path(cr);
    // One unit larger on every side than the 12 x 11 cells of 26 units, so a rim of the dark well
    // frames them.
    roundedRect(cr, gx - 1, gy - 1, 314, 288, 4);
    setColour(cr, hex(0x070A16), 0.92);
    cairo_fill(cr);
    // A faint checker so that the player's eye finds the columns.
    for (int row = 0; row < 11; ++row)
        for (int col = 0; col < 12; ++col)
            if ((row + col) % 2 == 0) {
                cairo_rectangle(cr, gx + col * 26, gy + row * 26, 26, 26);
            }
    setColour(cr, {1, 1, 1}, 0.035);
    cairo_fill(cr);
    // Feeder row.
    roundedRect(cr, gx - 1, gy + 290, 314, 28, 4);
    setColour(cr, hex(0x0C1430), 0.95);
    cairo_fill_preserve(cr);
    strokeColour(cr, hex(0xFFC040), 1.2, 0.8);
    cairo_new_path(cr);
    // Dividers stand only between cells, since the outline above closes both ends, and they stop
    // three units short of it at top and bottom.
    for (int col = 1; col < 12; ++col) {
        cairo_move_to(cr, gx + col * 26, gy + 293);
        cairo_line_to(cr, gx + col * 26, gy + 315);
    }
    setColour(cr, {1, 1, 1}, 0.08);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    // Bolts in the corners of the frame.
    for (const auto& [x, y] : {std::array<double, 2>{5, 5}, std::array<double, 2>{w - 5, 5},
                               std::array<double, 2>{5, h - 5}, std::array<double, 2>{w - 5, h - 5}}) {
        cairo_arc(cr, x, y, 2.2, 0, 2 * kPi);
        fillRadial(cr, x - 0.6, y - 0.6, 2.5, {1, 1, 1}, hex(0x5060A0));
        // fillRadial keeps the circle, so without this the next bolt's arc would be joined to it
        // by a line.
        cairo_new_path(cr);
    }
}

void hudPanel(cairo_t* cr, double w, double h) {
    // Drawn from 176 to 32 units above the panel's centre (cy): the power-up
    // grid covers the rest. The wells sit behind the score label and score
    // (cy - 162, cy - 150), the level and lives counters (cy - 125, cy - 112)
    // and the combo (cy - 46).
    const double cx = w / 2, cy = h / 2;
    panel(cr, 2, cy - 176, w - 4, 144, 10, kPanel, kRim);
    cairo_new_path(cr);
    const art::FrameBox score = art::hudScoreWell();
    roundedRect(cr, cx + score.left, cy + score.top, score.right - score.left, score.bottom - score.top, 6);
    setColour(cr, hex(0x070A16), 0.8);
    cairo_fill(cr);
    roundedRect(cr, 8, cy - 132, w / 2 - 10, 28, 6);
    // Both counters' wells join one path and one fill. With w = 120 they cover x 8 to 58 and 62 to
    // 112, leaving a gap of 4 in the middle.
    roundedRect(cr, w / 2 + 2, cy - 132, w / 2 - 10, 28, 6);
    setColour(cr, hex(0x070A16), 0.6);
    cairo_fill(cr);
    roundedRect(cr, 12, cy - 57, w - 24, 20, 6);
    setColour(cr, hex(0x070A16), 0.6);
    cairo_fill(cr);
}

void gridPanel(cairo_t* cr, double w, double h) {
    // The frame's top 8 units are clear (see the sheet's entry).
    panel(cr, 0, 8, w, h - 8, 10, hex(0x222A4A), hex(0x8A70FF));
    cairo_new_path(cr);
    // Sockets of the 15 power-up buttons: columns at 21, 58, 96 of the frame,
    // rows (top to bottom) at 25, 64, 104, 144, 184 (the key row first).
    const double cols[] = {21, 58, 96};
    const double rows[] = {25, 64, 104, 144, 184};
    for (double y : rows)
        for (double x : cols) {
            // x and y are the socket's centre: the first one, at (21, 25), covers 6 to 36 across
            // and 11 to 39 down, three units under the panel's top.
            roundedRect(cr, x - 15, y - 14, 30, 28, 6);
            setColour(cr, hex(0x070A16), 0.55);
            cairo_fill(cr);
        }
}

void cog(cairo_t* cr, double w, Rgb metal) {
    const double c = w / 2, r = w / 2 - 0.5;
    cairo_new_path(cr);
    const int teeth = 10;
    // Twenty arcs of 18 degrees alternate between the full radius and 0.78 of it. cairo_arc draws
    // a line from the end of one arc to the start of the next, and these lines form the sides of
    // the teeth.
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = i * kPi / teeth, a1 = (i + 1) * kPi / teeth;
        const double rr = (i % 2 == 0) ? r : r * 0.78;
        cairo_arc(cr, c, c, rr, a0, a1);
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    // The hub runs against the direction of the teeth. Under cairo's default winding rule the two
    // cancel out inside it, which leaves a see-through hole.
    cairo_arc_negative(cr, c, c, r * 0.25, 2 * kPi, 0);
    fillRadial(cr, c - r * 0.3, c - r * 0.3, r * 1.5, lighter(metal, 0.5), darker(metal, 0.3));
    strokeColour(cr, darker(metal, 0.6), 0.6);
    cairo_new_path(cr);
}

void timerFrame(cairo_t* cr, double w, double h, bool second) {
    cairo_new_path(cr);
    roundedRect(cr, 1, 1, w - 2, h - 2, w / 2 - 1);
    fillVertical(cr, 0, h, hex(0x3A4466), hex(0x1A2038));
    strokeColour(cr, hex(0xB0C0FF), 1.2);
    cairo_new_path(cr);
    // The clock's face: the 195-unit track with tick marks; the two frames
    // differ in which marks are lit, so the clock seems to tick.
    roundedRect(cr, w / 2 - 4, h / 2 - 98, 8, 196, 4);
    setColour(cr, hex(0x05070F));
    cairo_fill(cr);
    // Thirteen marks split the 195 units into steps of 16.25, counting both ends. The first frame
    // lights the seven even ones, the second the six odd ones.
    for (int i = 0; i <= 12; ++i) {
        const double y = h / 2 - 97.5 + i * 195.0 / 12;
        cairo_rectangle(cr, 2.5, y - 0.5, 3, 1);
        setColour(cr, (i % 2 == (second ? 1 : 0)) ? hex(0xFFE060) : hex(0x6070A0));
        cairo_fill(cr);
    }
}

void progressFrame(cairo_t* cr, double w, double h) {
    cairo_new_path(cr);
    roundedRect(cr, 1, 1, w - 2, h - 2, w / 2 - 1);
    fillVertical(cr, 0, h, hex(0x3A4466), hex(0x1A2038));
    strokeColour(cr, hex(0xB0C0FF), 1.2);
    cairo_new_path(cr);
    roundedRect(cr, w / 2 - 6.5, h / 2 + 1 - 114.5, 13, 229, 5);
    setColour(cr, hex(0x05070F));
    cairo_fill(cr);
}

void progressFill(cairo_t* cr, double w, double h) {
    cairo_new_path(cr);
    roundedRect(cr, 0.5, 0, w - 1, h, 5);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, h, 0, 0);
    const Rgb stops[] = {hex(0x2FBF3A), hex(0xFFD21F), hex(0xFF8A1C), hex(0xE0243A)};
    // Stops run from the bottom up, green to red. Dividing by 3.0 spaces them at 0, 1/3, 2/3 and
    // 1; whole-number division would put the first three at 0.
    for (int i = 0; i < 4; ++i) cairo_pattern_add_color_stop_rgb(p, i / 3.0, stops[i].r, stops[i].g, stops[i].b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_rectangle(cr, 2, 0, 3, h);
    setColour(cr, {1, 1, 1}, 0.35);
    cairo_fill(cr);
}

void cloud(cairo_t* cr, double w, double h, Rgb top, Rgb bottom) {
    cairo_new_path(cr);
    // Each entry holds a centre as shares of w and h and a radius as a share of h, widened by 1.3.
    // In a 100 x 50 frame the first puff sits at (20, 31) with radius 11.7.
    const double circles[][3] = {
        {0.2, 0.62, 0.18}, {0.38, 0.42, 0.26}, {0.6, 0.38, 0.3}, {0.8, 0.58, 0.2}, {0.5, 0.68, 0.22}};
    for (const auto& c : circles) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, w * c[0], h * c[1], h * c[2] * 1.3, 0, 2 * kPi);
    }
    // Counts the overlapping puffs as solid. The even-odd rule would leave holes where two of them
    // meet.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    fillVertical(cr, 0, h, top, bottom);
    cairo_new_path(cr);
}

// Places 14 drops by fixed arithmetic, so a phase gives the same picture each time and a new phase
// shifts the whole pattern, wrapping at the edges. w must be at least 13 and h at least 21 for the
// divisors to stay positive.
void rain(cairo_t* cr, double w, double h, int phase, double alpha) {
    cairo_new_path(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 14; ++i) {
        // In a frame 100 wide, drop 3 of phase 1 gets 111 + 17 = 128, which leaves 40 after
        // dividing by 88, so x is 46. The margins keep the drop's lower end, 3 left and 12 down,
        // inside the frame.
        const double x = 6 + (i * 37 + phase * 17) % int(w - 12);
        const double y = 4 + (i * 23 + phase * 11) % int(h - 20);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x - 3, y + 12);
    }
    setColour(cr, hex(0x9AD8FF), alpha);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

void lightningBolt(cairo_t* cr, double w, double h) {
    cairo_new_path(cr);
    polygon(cr, {{w * 0.55, 0},
                 {w * 0.1, h * 0.52},
                 {w * 0.45, h * 0.52},
                 {w * 0.25, h},
                 {w * 0.9, h * 0.4},
                 {w * 0.55, h * 0.4},
                 {w * 0.8, 0}});
    fillVertical(cr, 0, h, hex(0xFFFFD0), hex(0xFFD020));
    strokeColour(cr, hex(0xFFF8A0), 3, 0.35);
    cairo_new_path(cr);
}

void demonBody(cairo_t* cr, double w, double h) {
    const Rgb red = hex(0xD0202A);
    cairo_new_path(cr);
    // Wings.
    for (int side : {-1, 1}) {
        cairo_move_to(cr, w / 2 + side * 12, h * 0.35);
        cairo_curve_to(cr, w / 2 + side * 38, h * 0.05, w / 2 + side * 40, h * 0.5, w / 2 + side * 38, h * 0.6);
        cairo_line_to(cr, w / 2 + side * 14, h * 0.55);
        cairo_close_path(cr);
    }
    // Both wings are filled before the body, which then covers their inner ends.
    fillVertical(cr, 0, h, hex(0x6A1020), hex(0x300810));
    cairo_new_path(cr);
    // Body and legs.
    cairo_move_to(cr, w / 2 - 16, h * 0.25);
    cairo_curve_to(cr, w / 2 - 22, h * 0.7, w / 2 - 14, h * 0.85, w / 2, h * 0.86);
    cairo_curve_to(cr, w / 2 + 14, h * 0.85, w / 2 + 22, h * 0.7, w / 2 + 16, h * 0.25);
    cairo_close_path(cr);
    fillVertical(cr, 0, h, lighter(red, 0.2), darker(red, 0.35));
    strokeColour(cr, hex(0x400008), 1);
    cairo_new_path(cr);
    // A pointed tail.
    cairo_move_to(cr, w / 2 + 8, h * 0.8);
    cairo_curve_to(cr, w * 0.85, h * 0.95, w * 0.95, h * 0.7, w * 0.9, h * 0.6);
    setColour(cr, darker(red, 0.2));
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    // The head points up and slightly to the right, about 72 degrees from level. arrowHead only
    // adds the outline, and the fill uses the tail's colour, which is still set.
    arrowHead(cr, w * 0.9, h * 0.6, -kPi / 2.5, 6);
    cairo_fill(cr);
    // Speed streaks.
    for (int i = 0; i < 3; ++i) {
        roundedRect(cr, 2, h * (0.45 + i * 0.12), 16 - i * 3, 2.4, 1.2);
    }
    setColour(cr, hex(0xFFC040), 0.9);
    cairo_fill(cr);
}

void demonHead(cairo_t* cr, double w, double h) {
    const Rgb red = hex(0xE0303A);
    cairo_new_path(cr);
    for (int side : {-1, 1})
        polygon(cr, {{w / 2 + side * 10, h * 0.3}, {w / 2 + side * 26, 1}, {w / 2 + side * 19, h * 0.42}});
    // The horns are painted before the face, so the face covers them where they overlap.
    fillVertical(cr, 0, h * 0.4, hex(0xFFF0D0), hex(0xC0A080));
    cairo_new_path(cr);
    cairo_arc(cr, w / 2, h * 0.6, h * 0.36, 0, 2 * kPi);
    fillRadial(cr, w / 2 - 5, h * 0.5, h * 0.45, lighter(red, 0.3), darker(red, 0.3));
    strokeColour(cr, hex(0x400008), 1);
    cairo_new_path(cr);
    for (int side : {-1, 1}) {
        // The upper edge rises from 0.55 h near the middle to 0.47 h outside, which gives the eyes
        // their scowl. Both land in one path for the fill below.
        polygon(cr, {{w / 2 + side * 3, h * 0.55}, {w / 2 + side * 13, h * 0.47}, {w / 2 + side * 11, h * 0.6}});
    }
    setColour(cr, hex(0xFFE040));
    cairo_fill(cr);
    cairo_move_to(cr, w / 2 - 9, h * 0.74);
    cairo_curve_to(cr, w / 2 - 4, h * 0.84, w / 2 + 4, h * 0.84, w / 2 + 9, h * 0.74);
    setColour(cr, hex(0x300008));
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
}

void bug(cairo_t* cr, double w, double h) {
    const Rgb green = hex(0x4AD040);
    cairo_new_path(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 3; ++i)
        for (int side : {-1, 1}) {
            // The inner ends start under the body, which is painted later. The legs fan out: the
            // first pair slopes from 0.5 h up to 0.45 h, the second is level at 0.62 h and the
            // third drops from 0.74 h to 0.79 h.
            cairo_move_to(cr, w / 2 + side * 14, h * (0.5 + i * 0.12));
            cairo_line_to(cr, w / 2 + side * 30, h * (0.45 + i * 0.17));
        }
    setColour(cr, hex(0x1A4010));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h * 0.55);
    cairo_scale(cr, 1, 1.15);
    cairo_arc(cr, 0, 0, 22, 0, 2 * kPi);
    // The path keeps the stretched shape, 44 wide and 50.6 high, after the restore. Undoing the
    // scale before the stroke keeps the outline equally thick all round, since a scaled context
    // would stretch the pen as well.
    cairo_restore(cr);
    fillRadial(cr, w / 2 - 6, h * 0.45, 30, lighter(green, 0.4), darker(green, 0.35));
    strokeColour(cr, hex(0x103008), 1.2);
    cairo_new_path(cr);
    for (const auto& [x, y, r] :
         {std::array<double, 3>{-8, -2, 4}, std::array<double, 3>{7, 6, 5}, std::array<double, 3>{-3, 14, 3.5}}) {
        cairo_arc(cr, w / 2 + x, h * 0.55 + y, r, 0, 2 * kPi);
        setColour(cr, hex(0x2A7A20));
        cairo_fill(cr);
    }
    for (int side : {-1, 1}) {
        cairo_arc(cr, w / 2 + side * 8, h * 0.22, 7, 0, 2 * kPi);
        setColour(cr, {1, 1, 1});
        cairo_fill(cr);
        // The pupil sits one unit nearer the middle than the white and slightly lower, so both
        // eyes turn inwards.
        cairo_arc(cr, w / 2 + side * 7, h * 0.23, 3.2, 0, 2 * kPi);
        setColour(cr, hex(0x200010));
        cairo_fill(cr);
        cairo_move_to(cr, w / 2 + side * 5, h * 0.12);
        cairo_line_to(cr, w / 2 + side * 14, 1.5);
        setColour(cr, hex(0x1A4010));
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
}

void bugMouth(cairo_t* cr, double w, double h) {
    cairo_new_path(cr);
    cairo_move_to(cr, 1, 1);
    // The control points lie on the bottom edge, but the curve itself only gets down to a quarter
    // of 1 plus three quarters of h: 15.25 for h = 20.
    cairo_curve_to(cr, w * 0.25, h, w * 0.75, h, w - 1, 1);
    cairo_close_path(cr);
    setColour(cr, hex(0x500010));
    cairo_fill_preserve(cr);
    strokeColour(cr, hex(0x200008), 1);
    cairo_new_path(cr);
    for (double x : {0.3, 0.55}) polygon(cr, {{w * x, 1}, {w * (x + 0.12), 1}, {w * (x + 0.06), h * 0.5}});
    setColour(cr, {1, 1, 1});
    cairo_fill(cr);
}

void notificationBar(cairo_t* cr, double w, double h) {
    cairo_new_path(cr);
    roundedRect(cr, 1, 1, w - 2, h - 2, h / 2 - 1);
    fillVertical(cr, 0, h, hex(0x3A4A8A), hex(0x141A3A), 0.95);
    // The outline this keeps on the path is dropped by glossRect, which clears the path before
    // drawing.
    strokeColour(cr, hex(0xFFD060), 1.6);
    // No socket for an icon: most banners have none, and their text starts
    // at the bar's left end.
    glossRect(cr, 1, 1, w - 2, h - 2, h / 2, 0.25);
}

}  // namespace

// Picks the drawing by the frame's name and returns a painter that does the work when called. The
// lambdas capture by copy, so a painter does not depend on the entry afterwards. The tests run in
// order and the first match wins. The name must not be empty, because name.back() needs a last
// character.
raster::Painter gameFrame(const art::FrameEntry& frame) {
    const std::string name = frame.name;
    const double w = frame.width, h = frame.height;
    // Coloured pieces "_<skin>_<COLOUR>".
    if (name.size() > 3 && name[0] == '_' && name[2] == '_') {
        // The name splits into one digit at position 1 and the colour from position 3 on: "_2_" at
        // the front gives skin 2.
        const int skin = name[1] - '0';
        int value = 0;
        // Looks the colour up by name among the numbers 1 to 7; value stays 0 if none matches.
        for (int v = 1; v <= 7; ++v)
            if (name.substr(3) == std::string(art::pieceColourName(v))) value = v;
        return [=](cairo_t* cr) { pieceart::drawPiece(cr, skin, value, w); };
    }
    if (name == "BONUS") return [=](cairo_t* cr) { pieceart::drawSpecialPiece(cr, name, false, w); };
    // A name that is itself a special icon is taken whole here, before the next test reads a final
    // 2 as a mark.
    if (pieceart::isSpecialIcon(name)) return [=](cairo_t* cr) { pieceart::drawSpecialPiece(cr, name, false, w); };
    if (name.back() == '2' && pieceart::isSpecialIcon(name.substr(0, name.size() - 1))) {
        const std::string base = name.substr(0, name.size() - 1);
        return [=](cairo_t* cr) { pieceart::drawSpecialPiece(cr, base, true, w); };
    }
    if (name == "BRONZE_BLOCKER" || name == "SILVER_BLOCKER" || name == "GOLD_BLOCKER") {
        const int kind = name[0] == 'G' ? 3 : name[0] == 'S' ? 2 : 1;
        return [=](cairo_t* cr) { pieceart::drawLock(cr, kind, w); };
    }
    if (name == "BOARD") return [=](cairo_t* cr) { board(cr, w, h); };
    if (name == "hud") return [=](cairo_t* cr) { hudPanel(cr, w, h); };
    if (name == "power-up-grid") return [=](cairo_t* cr) { gridPanel(cr, w, h); };
    if (name == "TUMBRIX_MODE" || name == "PANIC_MODE" || name == "FRENZY_MODE") {
        const char* text = name[0] == 'T' ? "TUMBRIX" : name[0] == 'P' ? "PANIC" : "FRENZY";
        const Rgb c = name[0] == 'T' ? hex(0x7FD8FF) : name[0] == 'P' ? hex(0xFF6A5A) : hex(0xFFD040);
        // The frame's height is the starting size, and drawText shrinks the word until its ink
        // fits inside a margin of one unit on each side.
        return [=](cairo_t* cr) { drawText(cr, text, w / 2, h / 2, w - 2, h - 2, titleStyle(h, c)); };
    }
    if (name == "SCORE_BOARD_SCORE_TEXT" || name == "SCORE_BOARD_LEVEL_TEXT") {
        const char* text = name == "SCORE_BOARD_SCORE_TEXT" ? "SCORE" : "LEVEL";
        return [=](cairo_t* cr) { drawText(cr, text, w / 2, h / 2, w - 2, h - 1, titleStyle(h, hex(0xFFCC80))); };
    }
    if (name == "SCORE_BOARD_HEART") return [=](cairo_t* cr) { heartIcon(cr, w / 2, h / 2, w * 0.95); };
    if (name == "SCORE_BOARD_ENERGY") return [=](cairo_t* cr) { boltIcon(cr, w / 2, h / 2, w * 0.95); };
    if (name == "SCORE_BOARD_STAR_ICON") return [=](cairo_t* cr) { starIcon(cr, w / 2, h / 2, w * 0.95); };
    if (name == "TIMER_FRAME_1" || name == "TIMER_FRAME_2") {
        const bool second = name.back() == '2';
        return [=](cairo_t* cr) { timerFrame(cr, w, h, second); };
    }
    if (name == "COG_TIMER_2") return [=](cairo_t* cr) { cog(cr, w, hex(0xD8B040)); };
    if (name == "COG") return [=](cairo_t* cr) { cog(cr, w, hex(0xA8B4C8)); };
    if (name == "POINT_TIME")
        return [=](cairo_t* cr) {
            cairo_new_path(cr);
            polygon(cr, {{0.5, h / 2}, {6, 0.5}, {w - 0.5, 0.5}, {w - 0.5, h - 0.5}, {6, h - 0.5}});
            fillVertical(cr, 0, h, hex(0xFFF6C0), hex(0xE0B040));
            strokeColour(cr, hex(0x6A4A00), 0.8);
        };
    if (name == "PROCESS_BAR_part-1") return [=](cairo_t* cr) { progressFrame(cr, w, h); };
    if (name == "TIME_PROGRESS_POINT") return [=](cairo_t* cr) { progressFill(cr, w, h); };
    if (name == "PROCESS_BAR_part-2")
        return [=](cairo_t* cr) {
            cairo_new_path(cr);
            cairo_arc(cr, w / 2, h / 2, w / 2 - 1, 0, 2 * kPi);
            fillVertical(cr, 0, h, hex(0x4A5A9A), hex(0x1A2048));
            strokeColour(cr, hex(0xB0C0FF), 1.2);
            // starIcon clears the path first, so the disc's outline that strokeColour kept is not
            // painted again.
            starIcon(cr, w / 2, h / 2, w * 0.65);
        };
    if (name == "NOTIFICATION_BAR") return [=](cairo_t* cr) { notificationBar(cr, w, h); };
    if (name == "CLOUD") return [=](cairo_t* cr) { cloud(cr, w, h, hex(0x8A90A8), hex(0x3A3F52)); };
    if (name == "LIGHTNING") return [=](cairo_t* cr) { lightningBolt(cr, w, h); };
    if (name == "RAIN_FRAME_1" || name == "RAIN_FRAME_2") {
        // The digit serves as the phase, so the second frame moves each drop 17 right and 11 down
        // before wrapping.
        const int phase = name.back() - '0';
        return [=](cairo_t* cr) { rain(cr, w, h, phase, 0.85); };
    }
    if (name == "RAIN_2") return [=](cairo_t* cr) { rain(cr, w, h, 5, 0.55); };
    if (name == "BLOCK_STORM_TEXT" || name == "SPEED_DEMON_TEXT") {
        const bool storm = name[0] == 'B';
        return [=](cairo_t* cr) {
            drawText(cr, storm ? "BLOCK STORM" : "SPEED DEMON", w / 2, h / 2, w - 4, h - 2,
                     titleStyle(h * 0.9, storm ? hex(0x9AD8FF) : hex(0xFF5040)));
        };
    }
    if (name == "DEMON_BODY") return [=](cairo_t* cr) { demonBody(cr, w, h); };
    if (name == "DEMON_HEAD") return [=](cairo_t* cr) { demonHead(cr, w, h); };
    if (name == "BUG") return [=](cairo_t* cr) { bug(cr, w, h); };
    if (name == "BUG_MOUTH") return [=](cairo_t* cr) { bugMouth(cr, w, h); };
    // An unknown name is no error: its painter draws nothing and leaves the canvas as it was.
    return [](cairo_t*) {};
}

}  // namespace frameart
