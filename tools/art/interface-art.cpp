// Art of the menus, dialogs, hud panels, help board, shop and wheel prizes.

#include <array>
#include <cmath>
#include <string>

#include "art-kit.h"
#include "frame-art.h"
#include "piece-art.h"

using namespace artkit;

namespace frameart {

namespace {

// Turns a sheet key and a frame entry into a painter for that frame. interfaceFrame picks the
// sheet's function, which reads the frame's name, strips state endings such as "_PRESSED" or
// "_ON", and returns a closure around one of the drawing helpers. The closures hold copies of the
// name, size and state, so they can run after the entry is gone. Buttons, hud bars and boards
// share their bodies and differ in colour, text or icon.
const Rgb kBoard = kPanelBody;
const Rgb kRim = kPanelRim;

// The length test must come first: with a longer tail the unsigned subtraction would wrap round
// and substr would throw. A string equal to the tail counts as ending with it.
bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// "CLOSE_BUTTON_PRESSED" becomes "CLOSE_BUTTON", and a name without the ending comes back
// unchanged. The result owns its characters, so it may outlive the view passed in.
std::string stripSuffix(std::string_view s, std::string_view tail) {
    return std::string(endsWith(s, tail) ? s.substr(0, s.size() - tail.size()) : s);
}

// A dialog board: the panel with a lighter band behind the title.
void board(cairo_t* cr, double w, double h, double radius, double band) {
    panel(cr, 0, 0, w, h, radius, kBoard, kRim);
    cairo_new_path(cr);
    // The band sits 6 units inside the panel and takes a corner radius 4 smaller, so radius must
    // be more than 4.
    roundedRect(cr, 6, 6, w - 12, band, radius - 4);
    fillVertical(cr, 6, 6 + band, lighter(kBoard, 0.25), lighter(kBoard, 0.08));
    cairo_new_path(cr);
    // The half unit puts the one-unit line exactly on one pixel row when the picture is not
    // scaled: a band of 30 gives y 36.5, covering 36 to 37.
    cairo_move_to(cr, 14, 6 + band + 0.5);
    cairo_line_to(cr, w - 14, 6 + band + 0.5);
    setColour(cr, kRim, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The outline grows with the text, 2.8 units at size 20, so small and large labels keep the same
// weight. Callers may still change the returned style, as titleArt and packIcon do.
TextStyle label(double size, Rgb fill = {1, 1, 1}) {
    TextStyle s;
    s.size = size;
    s.fill = fill;
    s.outline = {0, 0, 0};
    s.outlineWidth = size * 0.14;
    s.outlineAlpha = 0.55;
    return s;
}

// Only the width is used, so the frame is taken to be square. While pressed, the disc and its
// cross both move down by 0.8 and the colours darken.
void closeButton(cairo_t* cr, double w, bool pressed) {
    cairo_new_path(cr);
    const double c = w / 2;
    cairo_arc(cr, c, c + (pressed ? 0.8 : 0), c - 1.5, 0, 2 * kPi);
    fillVertical(cr, 0, w, pressed ? hex(0xB01828) : hex(0xFF5A5A), pressed ? hex(0x700010) : hex(0xB01020));
    strokeColour(cr, {1, 1, 1}, 1.6);
    cairo_new_path(cr);
    setColour(cr, {1, 1, 1});
    closeCross(cr, c, c + (pressed ? 0.8 : 0), w * 0.36, w * 0.12);
}

void flag(cairo_t* cr, std::string_view country, double w, double h, bool pressed) {
    cairo_save(cr);
    cairo_new_path(cr);
    roundedRect(cr, 1, 1, w - 2, h - 2, 3);
    // All the colours are painted inside this clip, so the bands can run to the frame's edges and
    // still get rounded corners. Since the path is preserved, it has to be dropped next, or the
    // first band would fill the whole rounded shape too.
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    const auto band = [&](double x, double y, double bw, double bh, unsigned colour) {
        cairo_rectangle(cr, x, y, bw, bh);
        setColour(cr, hex(colour));
        cairo_fill(cr);
    };
    const auto smallStar = [&](double x, double y, double r, unsigned colour) {
        starPath(cr, x, y, r, r * 0.4);
        setColour(cr, hex(colour));
        cairo_fill(cr);
    };
    if (country == "AMERICAN") {
        for (int i = 0; i < 7; ++i) band(0, i * h / 7, w, h / 14, 0xC8102E);
        band(0, h / 14, w, 0, 0xFFFFFF);
        for (int i = 0; i < 7; ++i) band(0, i * h / 7 + h / 14, w, h / 14, 0xFFFFFF);
        // The blue corner is painted after the stripes to cover them. Its stars stand at fixed
        // steps of 5 units and do not follow w and h.
        band(0, 0, w * 0.45, h * 0.54, 0x1F3A8A);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) smallStar(3 + c * 5, 3 + r * 5, 1.4, 0xFFFFFF);
    } else if (country == "CHINESE") {
        band(0, 0, w, h, 0xDE2910);
        smallStar(w * 0.2, h * 0.3, 5, 0xFFDE00);
        smallStar(w * 0.38, h * 0.15, 1.6, 0xFFDE00);
        smallStar(w * 0.44, h * 0.33, 1.6, 0xFFDE00);
        smallStar(w * 0.38, h * 0.52, 1.6, 0xFFDE00);
    } else if (country == "ENGLISH") {
        band(0, 0, w, h, 0x1F3A8A);
        // The order builds the cross: wide white diagonals, thin red ones over them, then the
        // upright bars, white 9 wide under red 5, which leaves a white border of 2 on each side.
        cairo_set_line_width(cr, 5);
        setColour(cr, {1, 1, 1});
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, w, h);
        cairo_move_to(cr, w, 0);
        cairo_line_to(cr, 0, h);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1.8);
        setColour(cr, hex(0xC8102E));
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, w, h);
        cairo_move_to(cr, w, 0);
        cairo_line_to(cr, 0, h);
        cairo_stroke(cr);
        band(w / 2 - 4.5, 0, 9, h, 0xFFFFFF);
        band(0, h / 2 - 4.5, w, 9, 0xFFFFFF);
        band(w / 2 - 2.5, 0, 5, h, 0xC8102E);
        band(0, h / 2 - 2.5, w, 5, 0xC8102E);
    } else if (country == "FRENCH" || country == "ITALIAN") {
        const bool fr = country == "FRENCH";
        band(0, 0, w / 3, h, fr ? 0x1F3A8A : 0x009246);
        band(w / 3, 0, w / 3, h, 0xFFFFFF);
        // The last band is a unit wider so that rounding cannot leave a gap at the right edge; the
        // clip cuts off the excess. The German flag does the same at its bottom.
        band(2 * w / 3, 0, w / 3 + 1, h, fr ? 0xE1000F : 0xCE2B37);
    } else if (country == "GERMAN") {
        band(0, 0, w, h / 3, 0x111111);
        band(0, h / 3, w, h / 3, 0xDD0000);
        band(0, 2 * h / 3, w, h / 3 + 1, 0xFFCE00);
    } else if (country == "JAPANESE") {
        band(0, 0, w, h, 0xFFFFFF);
        // The band's fill has emptied the path, so this arc starts a shape of its own.
        cairo_arc(cr, w / 2, h / 2, h * 0.3, 0, 2 * kPi);
        setColour(cr, hex(0xBC002D));
        cairo_fill(cr);
    } else if (country == "SPANISH") {
        band(0, 0, w, h, 0xAA151B);
        band(0, h / 4, w, h / 2, 0xF1BF00);
    } else if (country == "VIETNAMESE") {
        band(0, 0, w, h, 0xDA251D);
        smallStar(w / 2, h / 2 + 0.5, 8, 0xFFFF00);
    }
    // Cloth shading, and a darker look while pressed.
    roundedRect(cr, 1, 1, w - 2, h - 2, 3);
    // The sheen runs corner to corner, from a light top left through nothing in the middle to a
    // dark bottom right. It goes over whichever flag was drawn, and a country matching no branch
    // gets the sheen and border alone.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.25);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.2);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (pressed) {
        cairo_rectangle(cr, 0, 0, w, h);
        setColour(cr, {0, 0, 0}, 0.35);
        cairo_fill(cr);
    }
    // The clip ends before the border is stroked; within it the outer half of the line would be
    // cut away.
    cairo_restore(cr);
    cairo_new_path(cr);
    roundedRect(cr, 1, 1, w - 2, h - 2, 3);
    strokeColour(cr, pressed ? hex(0xFFD040) : Rgb{1, 1, 1}, 1.4);
    cairo_new_path(cr);
}

// The box is a square of h - 8 at the left; w only sets how far the tick reaches.
void checkBox(cairo_t* cr, double w, double h, bool checked) {
    cairo_new_path(cr);
    roundedRect(cr, 4, 4, h - 8, h - 8, 7);
    fillVertical(cr, 0, h, hex(0x2A3460), hex(0x10142A));
    strokeColour(cr, kRim, 2);
    cairo_new_path(cr);
    if (checked) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The tick's tip goes beyond the box to w - 4. It is stroked dark at 9 and then green at
        // 5.5 on the same path, leaving a dark edge of 1.75 on each side.
        cairo_move_to(cr, 12, h * 0.52);
        cairo_line_to(cr, h * 0.42, h * 0.72);
        cairo_line_to(cr, w - 4, 6);
        setColour(cr, hex(0x0A3A0A));
        cairo_set_line_width(cr, 9);
        cairo_stroke_preserve(cr);
        setColour(cr, hex(0x5AF050));
        cairo_set_line_width(cr, 5.5);
        cairo_stroke(cr);
    }
}

// Text size follows the height, and the width allowed for it leaves a quarter of the height free
// at each end for the rounded sides. Pressing moves the text down by one unit, from -0.4 to 0.6.
void wordButton(cairo_t* cr, std::string_view text, double w, double h, Rgb base, bool pressed) {
    buttonBody(cr, 1, 1, w - 2, h - 2, h * 0.4, base, pressed);
    drawText(cr, text, w / 2, h / 2 + (pressed ? 0.6 : -0.4), w - h * 0.5, h * 0.55, label(h * 0.55));
}

// The icon draws in the frame's own coordinates; the small shift added here makes it sink with the
// button, and the restore keeps its changes to the drawing state from leaking out.
void iconButton(cairo_t* cr, double w, double h, Rgb base, bool pressed, const raster::Painter& icon) {
    buttonBody(cr, 1, 1, w - 2, h - 2, h * 0.35, base, pressed);
    cairo_save(cr);
    cairo_translate(cr, 0, pressed ? 0.6 : -0.4);
    icon(cr);
    cairo_restore(cr);
}

void infoGlyph(cairo_t* cr, double cx, double cy, double s) { drawText(cr, "i", cx, cy, s, s, label(s)); }

// Small round menu button with its symbol.
void roundMenuButton(cairo_t* cr, std::string_view name, double w, double h) {
    // The colour is chosen by name here and the symbol by name further down. Any name not listed
    // gets the light blue and the speech bubble; freeStuffIcon relies on this for
    // "TWITTER_BUTTON". The symbols other than the gear and the info sign have fixed sizes in
    // units, so they do not grow with the frame.
    const double c = w / 2, r = std::min(w, h) / 2 - 1;
    const Rgb base = name == "OPTIONS_TEXT"          ? hex(0x5A7AFF)
                     : name == "CREDITS_TEXT"        ? hex(0x36B8E0)
                     : name == "MORE_GAMES_TEXT"     ? hex(0xA646E6)
                     : name == "LEADER_BOARD_BUTTON" ? hex(0xFF8A1C)
                     : name == "ACHIEVEMENT_BUTTON"  ? hex(0xE0B020)
                     : name == "FACEBOOK_BUTTON"     ? hex(0x3B5BA8)
                                                     : hex(0x2AA8E8);
    cairo_new_path(cr);
    cairo_arc(cr, c, h / 2, r, 0, 2 * kPi);
    fillVertical(cr, 0, h, lighter(base, 0.3), darker(base, 0.25));
    strokeColour(cr, {1, 1, 1}, 1.4);
    cairo_new_path(cr);
    const double cy = h / 2;
    setColour(cr, {1, 1, 1});
    if (name == "OPTIONS_TEXT") {  // a gear
        // The teeth are collected turned by 45 degrees each and filled together with the disc.
        // With r = 15 a tooth spans 5.3 to 9.3 units from the centre and the disc reaches 6.3, so
        // they overlap and leave no gap. The hole is then painted in the button's base colour.
        for (int i = 0; i < 8; ++i) {
            cairo_save(cr);
            cairo_translate(cr, c, cy);
            cairo_rotate(cr, i * kPi / 4);
            cairo_rectangle(cr, -1.6, -r * 0.62, 3.2, 4);
            cairo_restore(cr);
        }
        cairo_arc(cr, c, cy, r * 0.42, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_arc(cr, c, cy, r * 0.17, 0, 2 * kPi);
        setColour(cr, base);
        cairo_fill(cr);
    } else if (name == "CREDITS_TEXT") {
        infoGlyph(cr, c, cy, r * 1.2);
    } else if (name == "MORE_GAMES_TEXT") {  // four tiles
        // i % 2 gives the column and i / 2 the row, and a step of 7 for tiles of 6 leaves a gap of
        // one.
        for (int i = 0; i < 4; ++i) roundedRect(cr, c - 6.5 + (i % 2) * 7, cy - 6.5 + (i / 2) * 7, 6, 6, 1.5);
        cairo_fill(cr);
    } else if (name == "LEADER_BOARD_BUTTON") {  // a podium
        // The three blocks differ in height but all end at cy + 6, their common floor.
        cairo_rectangle(cr, c - 8, cy - 1, 5, 7);
        cairo_rectangle(cr, c - 2.5, cy - 6, 5, 12);
        cairo_rectangle(cr, c + 3, cy + 1, 5, 5);
        cairo_fill(cr);
    } else if (name == "ACHIEVEMENT_BUTTON") {  // a cup
        cairo_move_to(cr, c - 6, cy - 7);
        cairo_line_to(cr, c + 6, cy - 7);
        cairo_curve_to(cr, c + 6, cy + 1, c + 2, cy + 2, c + 1.2, cy + 2);
        cairo_line_to(cr, c + 1.2, cy + 5);
        cairo_line_to(cr, c + 4.5, cy + 7);
        cairo_line_to(cr, c - 4.5, cy + 7);
        cairo_line_to(cr, c - 1.2, cy + 5);
        cairo_line_to(cr, c - 1.2, cy + 2);
        cairo_curve_to(cr, c - 2, cy + 2, c - 6, cy + 1, c - 6, cy - 7);
        cairo_fill(cr);
    } else if (name == "FACEBOOK_BUTTON") {  // a thumb up
        roundedRect(cr, c - 8, cy - 1, 4, 8, 1);
        cairo_move_to(cr, c - 3, cy - 1);
        cairo_line_to(cr, c, cy - 8);
        cairo_curve_to(cr, c + 2.5, cy - 8, c + 2.5, cy - 4, c + 1.5, cy - 2);
        cairo_line_to(cr, c + 7, cy - 2);
        cairo_curve_to(cr, c + 9, cy - 1, c + 8, cy + 7, c + 6, cy + 7);
        cairo_line_to(cr, c - 3, cy + 7);
        cairo_close_path(cr);
        cairo_fill(cr);
    } else {  // a speech bubble
        cairo_save(cr);
        cairo_translate(cr, c, cy - 1);
        // The stretch applies while the circle is added, making it 7.8 by 6 in radius. The tail is
        // added after the restore, so it keeps its proportions, and one fill joins both.
        cairo_scale(cr, 1.3, 1);
        cairo_arc(cr, 0, 0, 6, 0, 2 * kPi);
        cairo_restore(cr);
        polygon(cr, {{c - 5, cy + 2}, {c - 7, cy + 8}, {c, cy + 4}});
        cairo_fill(cr);
    }
}

void titleArt(cairo_t* cr, double w, double h) {
    // The game's name: each letter in one of the block colours, with the
    // colour's mark beside the word. The menu puts the frame's centre 40
    // units below the screen's top, so its top 4.5 units lie above the
    // screen: the name is drawn in the frame's lower part, clear of the edge.
    const double clear = 10;
    // Shrinks the drawing by (h - 10) / h, so its lower edge stays at h and 10 units come free at
    // the top. The sideways move is half of the width lost, which keeps the word centred. The
    // transform is not undone here, so anything drawn later by the same painter would be moved
    // too.
    cairo_translate(cr, w * clear / h / 2, clear);
    cairo_scale(cr, (h - clear) / h, (h - clear) / h);
    const char* letters[] = {"P", "R", "I", "S", "M", "O", "R", "A"};
    // Eight equal slots between margins of 10 units. Letter i is centred in its slot and shifted 3
    // units up or down in turn.
    const double slot = (w - 20) / 8.0;
    for (int i = 0; i < 8; ++i) {
        // There are seven colours for eight letters, so the last one repeats the first colour.
        const Rgb c = pieceart::colourOf(i % 7 + 1);
        TextStyle s = label(h * 0.95, lighter(c, 0.15));
        s.outline = darker(c, 0.7);
        s.outlineWidth = h * 0.1;
        s.outlineAlpha = 1;
        const double cx = 10 + slot * (i + 0.5);
        drawText(cr, letters[i], cx, h / 2 + (i % 2 ? 3 : -3), slot * 1.05, h * 0.9, s);
        cairo_new_path(cr);
        // The mark stands near the upper right of its letter and uses the same colour number, so
        // mark and colour belong together.
        pieceart::markPath(cr, i % 7 + 1, cx + slot * 0.34, h * 0.2, h * 0.16);
        setColour(cr, {1, 1, 1}, 0.9);
        cairo_fill(cr);
    }
}

// Where a hud bar carries its badge: the counters of the right-hand corner
// have it at their left end, those of the left-hand corner at their right
// end (their numbers sit off-centre away from it); the countdown's bar has
// none, so its time has the whole bar.
enum class Badge { left, right, none };

// Draws the bar, then the round badge over its end, then the icon. The callback draws in frame
// coordinates, so its caller must place the icon on the badge's centre: h / 2 from the left for a
// left badge, w - h / 2 for a right one.
void hudBar(cairo_t* cr, double w, double h, const raster::Painter& icon, Badge badge = Badge::left) {
    cairo_new_path(cr);
    // The bar stops at about the badge's centre, so its rounded end is hidden beneath it. For a
    // frame of 100 x 30 the bar runs from 15 to 99 with a left badge, from 1 to 84 with a right
    // one, and from 1 to 99 with none.
    const double inset = badge == Badge::none ? 0 : h * 0.5;
    roundedRect(cr, badge == Badge::left ? inset : 1, 2, w - inset - 2 + (badge == Badge::left ? 1 : 0), h - 4,
                (h - 4) / 2);
    fillVertical(cr, 0, h, hex(0x2A3460), hex(0x0E1228), 0.92);
    strokeColour(cr, kRim, 1.2);
    // Without a badge the icon callback is not called at all.
    if (badge == Badge::none) return;
    cairo_new_path(cr);
    const double cx = badge == Badge::left ? h / 2 : w - h / 2;
    cairo_arc(cr, cx, h / 2, h / 2 - 0.5, 0, 2 * kPi);
    fillVertical(cr, 0, h, hex(0x4A5AA0), hex(0x1A2250));
    strokeColour(cr, hex(0xB0C0FF), 1);
    cairo_new_path(cr);
    icon(cr);
}

void needle(cairo_t* cr, double w, double h) {
    // Points left, at the wheel's rim, from its mount on the right.
    cairo_new_path(cr);
    polygon(cr, {{2, h / 2}, {w - 26, 4}, {w - 20, h / 2}, {w - 26, h - 4}});
    fillVertical(cr, 0, h, hex(0xFFF0A0), hex(0xD08A10));
    strokeColour(cr, hex(0x5A3A00), 1.4);
    cairo_new_path(cr);
    // The mount covers w - 31 to w - 3 and so hides the blunt end of the pointer, which must be
    // drawn first.
    cairo_arc(cr, w - 17, h / 2, 14, 0, 2 * kPi);
    fillRadial(cr, w - 20, h / 2 - 4, 16, hex(0xFFFFFF), hex(0xB02030));
    strokeColour(cr, hex(0x500010), 1.4);
}

void prize(cairo_t* cr, std::string_view name, double s) {
    cairo_new_path(cr);
    if (name == "ENERGY") {
        // A tall bolt filling the box from x 22 to 106 and y 0 to 126.
        cairo_save(cr);
        // The bolt touches the box on all four sides, so half of its 4 unit outline would fall
        // outside; the clip cuts that off. These numbers are fixed and ignore s.
        cairo_rectangle(cr, 22, 0, 84, 126);
        cairo_clip(cr);
        polygon(cr, {{70, 0}, {22, 70}, {58, 70}, {40, 126}, {106, 50}, {70, 50}, {96, 0}});
        fillVertical(cr, 0, 126, hex(0xFFF58A), hex(0xFFA000));
        strokeColour(cr, hex(0x8A4B00), 4);
        cairo_restore(cr);
        return;
    }
    // Spreads n stars evenly on a circle, starting at the top; one star stays in the centre. Two
    // would stand one above the other, so they are turned by a quarter to sit side by side. Size
    // and distance depend on n: five stars are 0.36 of the frame at 0.26 from its centre.
    const auto stars = [&](int n) {
        const double size = n == 1 ? s * 0.7 : n == 2 ? s * 0.5 : s * 0.36;
        for (int i = 0; i < n; ++i) {
            const double a = -kPi / 2 + i * 2 * kPi / n;
            const double d = n == 1 ? 0 : n == 2 ? s * 0.2 : s * 0.26;
            starIcon(cr, s / 2 + d * std::cos(a + (n == 2 ? kPi / 2 : 0)),
                     s / 2 + d * std::sin(a + (n == 2 ? kPi / 2 : 0)), size);
        }
    };
    const auto hearts = [&](int n) {
        if (n == 1) {
            heartIcon(cr, s / 2, s / 2, s * 0.72);
        } else {
            // The second heart is lower and drawn later, so it overlaps the first.
            heartIcon(cr, s * 0.36, s * 0.44, s * 0.5);
            heartIcon(cr, s * 0.64, s * 0.56, s * 0.5);
        }
    };
    // The names are matched exactly, and one that fits no branch leaves the frame empty.
    if (name == "_1_STAR")
        stars(1);
    else if (name == "_2_STARS")
        stars(2);
    else if (name == "_5_STARS")
        stars(5);
    else if (name == "_1_LIFE")
        hearts(1);
    else if (name == "_2_LIVES")
        hearts(2);
    else if (name == "RESTART") {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The open ring is stroked twice on one path, dark and then lighter and narrower, which
        // leaves a dark border of 0.03 of the frame on each side.
        cairo_arc(cr, s / 2, s / 2, s * 0.32, -kPi * 0.35, kPi * 1.3);
        setColour(cr, hex(0x0A3A5A));
        cairo_set_line_width(cr, s * 0.16);
        cairo_stroke_preserve(cr);
        setColour(cr, hex(0x5AD0FF));
        cairo_set_line_width(cr, s * 0.1);
        cairo_stroke(cr);
        // The arrow head sits where the ring starts, at -63 degrees, and is turned a quarter
        // further to follow the circle there.
        const double a = -kPi * 0.35;
        arrowHead(cr, s / 2 + s * 0.32 * std::cos(a), s / 2 + s * 0.32 * std::sin(a), a + kPi / 2, s * 0.2);
        setColour(cr, hex(0x5AD0FF));
        cairo_fill_preserve(cr);
        strokeColour(cr, hex(0x0A3A5A), s * 0.02);
    }
}

void packIcon(cairo_t* cr, std::string_view name, double s) {
    // "_<n>_ENERGYS" and "_<n>_HEARTS": a pile of the item and its count.
    const std::string number = std::string(name.substr(1, name.find('_', 1) - 1));
    const bool energy = endsWith(name, "ENERGYS");
    // Counts of "5" and "3" show two items; other single digits and anything longer show three,
    // since the sum is capped. For "10" it is 1 + 2 + 1, cut to 3.
    const int pile = std::min(3, 1 + static_cast<int>(number.size()) + (number == "5" || number == "3" ? 0 : 1));
    for (int i = 0; i < pile; ++i) {
        // Centres the pile whatever its size: two items stand at 0.4 and 0.6 of the width, three
        // at 0.3, 0.5 and 0.7. Odd ones sit slightly higher.
        const double x = s * (0.5 + (i - (pile - 1) / 2.0) * 0.2);
        const double y = s * (0.42 - (i % 2) * 0.05);
        if (energy)
            boltIcon(cr, x, y, s * 0.5);
        else
            heartIcon(cr, x, y, s * 0.45);
    }
    TextStyle t = label(s * 0.3, energy ? hex(0xFFF27A) : hex(0xFFB0C0));
    t.outline = {0, 0, 0};
    t.outlineWidth = s * 0.06;
    t.outlineAlpha = 0.9;
    drawText(cr, "x" + number, s / 2, s * 0.8, s * 0.8, s * 0.3, t);
}

void freeStuffIcon(cairo_t* cr, std::string_view name, double s) {
    cairo_new_path(cr);
    cairo_arc(cr, s / 2, s / 2, s * 0.44, 0, 2 * kPi);
    const Rgb base = name == "FRENZY_SHOP_MODE" ? hex(0xFF8A1C)
                     : name == "RATING_SHOP"    ? hex(0xE0B020)
                     : name == "TWITTER_SHOP"   ? hex(0x2AA8E8)
                                                : hex(0x3B5BA8);
    fillVertical(cr, 0, s, lighter(base, 0.3), darker(base, 0.3));
    strokeColour(cr, {1, 1, 1}, s * 0.04);
    cairo_new_path(cr);
    if (name == "FRENZY_SHOP_MODE") {
        clockIcon(cr, s / 2, s / 2, s * 0.6, hex(0xFFF0D0));
        boltIcon(cr, s * 0.68, s * 0.64, s * 0.36);
    } else if (name == "RATING_SHOP") {
        for (int i = 0; i < 3; ++i) starIcon(cr, s * (0.3 + i * 0.2), s * (i == 1 ? 0.42 : 0.52), s * 0.26);
    } else {
        cairo_save(cr);
        cairo_translate(cr, s / 2, s / 2);
        // Reuses the menu's round button at 33 x 32 units and scales it to the frame, centred by
        // moving back half that size. Its radius of 15 becomes about 0.45 of the frame, enough to
        // cover the disc of 0.44 already drawn.
        cairo_scale(cr, s / 33.0, s / 33.0);
        cairo_translate(cr, -16.5, -16);
        roundMenuButton(cr, name == "TWITTER_SHOP" ? "TWITTER_BUTTON" : "FACEBOOK_BUTTON", 33, 32);
        cairo_restore(cr);
        // A small heart or star tells apart two frames that otherwise share the same button.
        if (name == "LIKE_FACEBOOK") heartIcon(cr, s * 0.74, s * 0.3, s * 0.26);
        if (name == "FACEBOOK_SHOP") starIcon(cr, s * 0.74, s * 0.3, s * 0.26);
    }
}

// The size, name and state are worked out now and copied into the returned painter. Buttons are
// matched by the name without "_PRESSED", so both states share a branch and differ in the flag.
// Frames with a single state are matched by their full name.
raster::Painter dialogFrame(const art::FrameEntry& f) {
    const std::string n = f.name;
    const double w = f.width, h = f.height;
    const bool pressed = endsWith(n, "_PRESSED");
    const std::string base = stripSuffix(n, "_PRESSED");
    if (n == "DIALOG_BOARD") return [=](cairo_t* cr) { board(cr, w, h, 16, 30); };
    if (base == "CLOSE_BUTTON") return [=](cairo_t* cr) { closeButton(cr, w, pressed); };
    if (n == "CHECKED" || n == "UNCHECKED") {
        const bool on = n == "CHECKED";
        return [=](cairo_t* cr) { checkBox(cr, w, h, on); };
    }
    if (base == "TUMBRIX_BUTTON" || base == "PANIC_BUTTON" || base == "FRENZY_BUTTON") {
        // The first letter is enough here because the test above lets through just three names,
        // each with a different one. The pointer refers to a string literal, so the painter may
        // keep it.
        const char* text = base[0] == 'T' ? "TUMBRIX" : base[0] == 'P' ? "PANIC" : "FRENZY";
        const Rgb colour = base[0] == 'T' ? hex(0x2F8FE0) : base[0] == 'P' ? hex(0xE0243A) : hex(0xFF8A1C);
        return [=](cairo_t* cr) { wordButton(cr, text, w, h, colour, pressed); };
    }
    if (base == "INFORMATION_BUTTON")
        return [=](cairo_t* cr) {
            cairo_new_path(cr);
            cairo_arc(cr, w / 2, h / 2 + (pressed ? 0.8 : 0), w / 2 - 2, 0, 2 * kPi);
            fillVertical(cr, 0, h, pressed ? hex(0x1A70B0) : hex(0x5AC8FF), hex(0x1050A0));
            strokeColour(cr, {1, 1, 1}, 2);
            infoGlyph(cr, w / 2, h / 2 + (pressed ? 0.8 : 0), w * 0.55);
        };
    // The three boxes differ in colour alone, and giftBox gets just the width, so the frame is
    // taken to be square.
    if (base == "GIFT_BOX" || base == "GIFT_BOX_GREEN" || base == "GIFT_BOX_BLUE") {
        const Rgb box = base == "GIFT_BOX" ? hex(0xE0243A) : base == "GIFT_BOX_GREEN" ? hex(0x2FBF3A) : hex(0x2F6FE0);
        const Rgb ribbon = base == "GIFT_BOX"         ? hex(0xFFD21F)
                           : base == "GIFT_BOX_GREEN" ? hex(0xFFF0F0)
                                                      : hex(0xFFD21F);
        return [=](cairo_t* cr) { giftBox(cr, w, box, ribbon); };
    }
    if (n == "rate-app" || n == "like-game" || n == "like-taliven" || n == "follow-taliven" || n == "share-facebook") {
        const char* text = n == "rate-app"         ? "Rate Prismora"
                           : n == "like-game"      ? "Like Prismora"
                           : n == "like-taliven"   ? "Like Taliven"
                           : n == "follow-taliven" ? "Follow Taliven"
                                                   : "Share with friends";
        const Rgb colour = n == "rate-app" ? hex(0xE0A010) : n == "follow-taliven" ? hex(0x2AA8E8) : hex(0x3B5BA8);
        return [=](cairo_t* cr) { wordButton(cr, text, w, h, colour, false); };
    }
    if (n == "STAR-RANK") return [=](cairo_t* cr) { starIcon(cr, w / 2, h / 2, w * 0.92); };
    if (n == "STAR-RANK-BG")
        return [=](cairo_t* cr) {
            cairo_new_path(cr);
            starPath(cr, w / 2, h / 2 + w * 0.04, w * 0.46, w * 0.2);
            setColour(cr, {0, 0, 0}, 0.45);
            cairo_fill_preserve(cr);
            strokeColour(cr, hex(0x6070A0), 1.5);
        };
    if (base == "AMERICAN" || base == "CHINESE" || base == "ENGLISH" || base == "FRENCH" || base == "GERMAN" ||
        base == "ITALIAN" || base == "JAPANESE" || base == "SPANISH" || base == "VIETNAMESE")
        return [=](cairo_t* cr) { flag(cr, base, w, h, pressed); };
    // An unknown name gets a painter that draws nothing but can still be called.
    return [](cairo_t*) {};
}

// Each bar passes hudBar a badge side together with an icon placed to match it; change the two
// together, or the icon will miss its badge. The inner painters copy w and h as well, so nothing
// refers back to the entry.
raster::Painter commonFrame(const art::FrameEntry& f) {
    const std::string n = f.name;
    const double w = f.width, h = f.height;
    const bool pressed = endsWith(n, "_PRESSED");
    if (n == "ENERGY_MENU")
        return [=](cairo_t* cr) {
            hudBar(
                cr, w, h, [=](cairo_t* c) { boltIcon(c, w - h / 2, h / 2, h * 0.8); }, Badge::right);
        };
    if (n == "STAR_RANK_MENU")
        return [=](cairo_t* cr) { hudBar(cr, w, h, [=](cairo_t* c) { starIcon(c, h / 2, h / 2, h * 0.8); }); };
    if (n == "TIME_ENERGY")
        return [=](cairo_t* cr) {
            hudBar(
                cr, w, h, [](cairo_t*) {}, Badge::none);
        };
    if (n == "POWERUPS_BAR")
        return [=](cairo_t* cr) {
            hudBar(
                cr, w, h, [=](cairo_t* c) { bombIcon(c, w - h / 2, h / 2, h * 0.85); }, Badge::right);
        };
    if (n == "LIVES_BAR")
        return [=](cairo_t* cr) { hudBar(cr, w, h, [=](cairo_t* c) { heartIcon(c, h / 2, h / 2, h * 0.8); }); };
    if (stripSuffix(n, "_PRESSED") == "PLAY_SCREEN_MENU_BUTTON")
        return [=](cairo_t* cr) {
            iconButton(cr, w, h, hex(0x4A5AC0), pressed, [=](cairo_t* c) {
                roundedRect(c, w / 2 - 5, h / 2 - 5.5, 3.5, 11, 1);
                roundedRect(c, w / 2 + 1.5, h / 2 - 5.5, 3.5, 11, 1);
                setColour(c, {1, 1, 1});
                cairo_fill(c);
            });
        };
    // The shop button: a cart.
    return [=](cairo_t* cr) {
        // This is the fallback for the sheet, so any name not matched above gets the cart.
        iconButton(cr, w, h, hex(0x2FA040), pressed, [=](cairo_t* c) {
            const double cx = w / 2, cy = h / 2;
            cairo_move_to(c, cx - 9, cy - 6);
            cairo_line_to(c, cx - 6, cy - 6);
            cairo_line_to(c, cx - 3, cy + 3);
            cairo_line_to(c, cx + 7, cy + 3);
            cairo_line_to(c, cx + 9, cy - 3);
            cairo_line_to(c, cx - 5, cy - 3);
            setColour(c, {1, 1, 1});
            cairo_set_line_width(c, 1.8);
            cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
            // Stroking the basket clears the path, so the fill below covers the wheels and not the
            // basket.
            cairo_stroke(c);
            cairo_arc(c, cx - 2, cy + 6.5, 1.8, 0, 2 * kPi);
            cairo_arc(c, cx + 6, cy + 6.5, 1.8, 0, 2 * kPi);
            cairo_fill(c);
        });
    };
}

raster::Painter shopTabsFrame(const art::FrameEntry& f) {
    const std::string n = f.name;
    const double w = f.width, h = f.height;
    if (stripSuffix(n, "_PRESSED") == "CLOSE_BUTTON") {
        const bool pressed = endsWith(n, "_PRESSED");
        return [=](cairo_t* cr) { closeButton(cr, w, pressed); };
    }
    if (n == "SHOP_BAR_PEICE_1" || n == "SHOP_BAR_PEICE_2")
        return [=](cairo_t* cr) {
            cairo_new_path(cr);
            // The shape is taller than the frame: it ends at h + 9, so the lower edge and its
            // rounded corners fall outside. Only the top is rounded, and the sides run straight
            // off the bottom.
            roundedRect(cr, 1, 1, w - 2, h + 8, 8);
            fillVertical(cr, 0, h, hex(0x4A5AC0), hex(0x2A3470));
            strokeColour(cr, hex(0xFFD060), 1.5);
        };
    // A name ending in "_ON" is the selected tab, with brighter colours and a gold rim. The base
    // name then selects the icon, and a base that is neither of the two tested gets the heart.
    const bool on = endsWith(n, "_ON");
    const std::string base = stripSuffix(n, "_ON");
    return [=](cairo_t* cr) {
        cairo_new_path(cr);
        roundedRect(cr, 2, 2, w - 4, h - 4, 9);
        fillVertical(cr, 0, h, on ? hex(0x7A8AFF) : hex(0x3A4470), on ? hex(0x3A48B0) : hex(0x1A2040));
        strokeColour(cr, on ? hex(0xFFD060) : hex(0x6070A0), 1.6);
        cairo_new_path(cr);
        if (base == "POWERUPS_SHOP_BAR")
            bombIcon(cr, w / 2, h / 2, h * 0.7);
        else if (base == "ENERGY_SHOP_BAR")
            boltIcon(cr, w / 2, h / 2, h * 0.7);
        else
            heartIcon(cr, w / 2, h / 2, h * 0.66);
        // The shade of an unselected tab is laid on after the icon so that it dims the icon too.
        if (!on) {
            roundedRect(cr, 2, 2, w - 4, h - 4, 9);
            setColour(cr, {0, 0, 0}, 0.3);
            cairo_fill(cr);
        }
    };
}

// The tests run from the exact name to the general: the coin, the special pieces, then packs by
// their ending. What remains goes to freeStuffIcon. All of them draw from the width, so these
// frames are taken to be square.
raster::Painter shopFrame(const art::FrameEntry& f) {
    const std::string n = f.name;
    const double w = f.width;
    if (n == "STAR") return [=](cairo_t* cr) { coinIcon(cr, w / 2, w / 2, w); };
    if (pieceart::isSpecialIcon(n))
        return [=](cairo_t* cr) {
            cairo_new_path(cr);
            roundedRect(cr, w * 0.06, w * 0.06, w * 0.88, w * 0.88, w * 0.2);
            fillVertical(cr, 0, w, hex(0x3C4664), hex(0x141A2C));
            strokeColour(cr, hex(0x8EA0D0), w * 0.03);
            cairo_new_path(cr);
            pieceart::drawSpecialIcon(cr, n, w / 2, w / 2, w * 0.7);
        };
    if (endsWith(n, "_ENERGYS") || endsWith(n, "_HEARTS")) return [=](cairo_t* cr) { packIcon(cr, n, w); };
    return [=](cairo_t* cr) { freeStuffIcon(cr, n, w); };
}

raster::Painter menuFrame(const art::FrameEntry& f) {
    const std::string n = f.name;
    const double w = f.width, h = f.height;
    if (n == "name-game") return [=](cairo_t* cr) { titleArt(cr, w, h); };
    // The menu's trimmed frames keep a unit clear at the bottom and right:
    // their larger art's source sizes fall a unit short of the exact multiple.
    if (n == "STORE_TEXT") return [=](cairo_t* cr) { wordButton(cr, "STORE", w - 1, h - 1, hex(0x2FA040), false); };
    if (n == "CHANGE-LANGUAGE-BACKGROUND")
        return [=](cairo_t* cr) {
            cairo_new_path(cr);
            cairo_arc(cr, w / 2, h / 2, w / 2 - 2.5, 0, 2 * kPi);
            fillRadial(cr, w / 2, h / 2, w / 2, hex(0x6F8CFF), hex(0x1E2746), 0.9);
            strokeColour(cr, {1, 1, 1}, 1.5, 0.8);
        };
    // rfind with position 0 can match only at the start, so this tests for the prefix "GEM". The
    // colours are listed by full name, and any name left over becomes a round button.
    if (n.rfind("GEM", 0) == 0 || n == "DEEP_BLUE" || n == "GREEN" || n == "LIGHT_BLUE" || n == "ORANGE" ||
        n == "PINK" || n == "RED" || n == "YELLOW")
        return [=](cairo_t* cr) { pieceart::drawMenuPiece(cr, n, w); };
    return [=](cairo_t* cr) { roundMenuButton(cr, n, w, h - 1); };
}

}  // namespace

// The name and size are copied for the painters made here; the other sheets pass the entry on to
// their own function.
raster::Painter interfaceFrame(std::string_view sheetKey, const art::FrameEntry& f) {
    const double w = f.width, h = f.height;
    const std::string n = f.name;
    if (sheetKey == "dialog") return dialogFrame(f);
    if (sheetKey == "common") return commonFrame(f);
    if (sheetKey == "help") {
        if (n == "HELP_BOARD") return [=](cairo_t* cr) { board(cr, w, h, 18, 34); };
        const bool pressed = endsWith(n, "_PRESSED");
        // On the help sheet everything except the board is treated as the close button.
        return [=](cairo_t* cr) { closeButton(cr, w, pressed); };
    }
    if (sheetKey == "wheel") {
        if (n == "Needle") return [=](cairo_t* cr) { needle(cr, w, h); };
        return [=](cairo_t* cr) { prize(cr, n, w); };
    }
    if (sheetKey == "menu") return menuFrame(f);
    if (sheetKey == "shop-tabs") return shopTabsFrame(f);
    if (sheetKey == "shop") return shopFrame(f);
    // An unknown sheet key gives a painter that leaves the frame blank.
    return [](cairo_t*) {};
}

}  // namespace frameart
