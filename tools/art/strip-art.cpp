// Frames of the strip images: the short effects, the menu globe and the
// Panic-event strips.

#include <array>
#include <cmath>
#include <string>

#include "art-kit.h"
#include "frame-art.h"
#include "piece-art.h"

using namespace artkit;

namespace frameart {

namespace {

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// Over the strip the radius grows from 0.12 to 0.48 of the frame, which just stays inside its
// edge.
void glowRing(cairo_t* cr, double s, double t) {
    // Attention: a golden ring that grows with the frame number.
    const double c = s / 2, r = s * (0.12 + 0.36 * t);
    cairo_new_path(cr);
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    // The gradient begins at half the radius and is clear at both ends, so the filled disc reads
    // as a soft ring that is brightest near its rim.
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, r * 0.5, c, c, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.6, 0.0);
    // The peak alpha falls from 0.825 at t = 0 to 0.375 at t = 1, fading the ring as it spreads.
    cairo_pattern_add_color_stop_rgba(p, 0.8, 1, 0.85, 0.3, 0.75 * (1.1 - t * 0.6));
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.7, 0.1, 0.0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (int i = 0; i < 4; ++i) {
        // Four sparkles sit a quarter turn apart on the ring and drift an eighth of a turn over
        // the strip.
        const double a = i * kPi / 2 + t * kPi / 4;
        starPath(cr, c + r * std::cos(a), c + r * std::sin(a), s * 0.08, s * 0.02, 4, a);
        setColour(cr, {1, 1, 1}, 0.9);
        cairo_fill(cr);
    }
}

void flare(cairo_t* cr, double s, int n) {
    const double c = s / 2;
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, c, c);
    // Each frame turns the rays by 7.5 degrees. They stand 30 degrees apart, so the star looks the
    // same again after 4 frames.
    cairo_rotate(cr, n * 2 * kPi / 16 / 3);
    for (int i = 0; i < 12; ++i) {
        cairo_rotate(cr, 2 * kPi / 12);
        polygon(cr, {{0, 0}, {s * 0.46, -s * 0.04}, {s * 0.46, s * 0.04}});
    }
    // Cairo transforms points as they are added, so the rays keep their rotation while the fill
    // below works in plain frame coordinates.
    cairo_restore(cr);
    // This pulse repeats after 16 frames and the heart's size after 8, so together with the rays
    // the whole motion repeats every 16 frames.
    fillRadial(cr, c, c, s * 0.46, hex(0xFFF8C0), hex(0xFF9020), 0.55 + 0.3 * std::sin(n * kPi / 8));
    cairo_new_path(cr);
    heartIcon(cr, c, c, s * (0.42 + 0.04 * std::sin(n * kPi / 4)));
}

void frost(cairo_t* cr, double s, double t, bool breaking) {
    // Ice forming over a feeder slot, or shattering away from it.
    const double c = s / 2;
    cairo_new_path(cr);
    if (!breaking) {
        // The block grows from the centre to 0.9 of the frame as t goes from 0 to 1, and the
        // spokes below lengthen with it.
        roundedRect(cr, c - s * 0.45 * t, c - s * 0.45 * t, s * 0.9 * t, s * 0.9 * t, s * 0.12);
        // The ice also thickens, from alpha 0.45 to 0.85.
        fillVertical(cr, 0, s, hex(0xE0F8FF), hex(0x70C0F0), 0.45 + 0.4 * t);
        strokeColour(cr, {1, 1, 1}, s * 0.04, 0.9);
        cairo_new_path(cr);
        for (int i = 0; i < 6; ++i) {
            const double a = i * kPi / 3;
            cairo_move_to(cr, c, c);
            cairo_line_to(cr, c + s * 0.4 * t * std::cos(a), c + s * 0.4 * t * std::sin(a));
        }
        setColour(cr, {1, 1, 1}, 0.85);
        cairo_set_line_width(cr, s * 0.04);
        cairo_stroke(cr);
    } else {
        for (int i = 0; i < 6; ++i) {
            const double a = i * kPi / 3 + 0.4;
            // Shards start together at the centre and end 0.3 of the frame away from it, each
            // turning by 2 radians on the way.
            const double d = s * 0.3 * t;
            cairo_save(cr);
            cairo_translate(cr, c + d * std::cos(a), c + d * std::sin(a));
            cairo_rotate(cr, a + t * 2);
            polygon(cr, {{0, -s * 0.14}, {s * 0.12, s * 0.08}, {-s * 0.1, s * 0.1}});
            cairo_restore(cr);
        }
        // The six shards are filled as one path, so the gradient follows their place in the frame,
        // not each shard. Alpha drops from 1 to 0.1.
        fillVertical(cr, 0, s, hex(0xE0F8FF), hex(0x70C0F0), 1 - t * 0.9);
    }
}

void fireColumn(cairo_t* cr, double s, int n) {
    cairo_new_path(cr);
    for (int i = 0; i < 5; ++i) {
        // Both frame and tongue number feed the phase, so neighbouring flames flicker out of step.
        const double phase = n * 0.9 + i * 1.7;
        const double x = s * (0.2 + i * 0.15) + std::sin(phase) * s * 0.03;
        // The tips move between 0.08 and 0.20 of the frame height from the top; the factor 1.3
        // keeps height and sideways sway from repeating together.
        const double top = s * (0.08 + 0.12 * (0.5 + 0.5 * std::sin(phase * 1.3)));
        cairo_move_to(cr, x - s * 0.12, s);
        cairo_curve_to(cr, x - s * 0.14, s * 0.6, x - s * 0.02, s * 0.4, x, top);
        cairo_curve_to(cr, x + s * 0.02, s * 0.4, x + s * 0.14, s * 0.6, x + s * 0.12, s);
        cairo_close_path(cr);
    }
    // The tongues are 0.24 wide at the base but only 0.15 apart, so they overlap. Under the
    // even-odd rule the overlaps would become holes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    fillVertical(cr, 0, s, hex(0xFFF6A0), hex(0xFF3A00), 0.95);
    cairo_new_path(cr);
    roundedRect(cr, s * 0.38, s * 0.3, s * 0.24, s * 0.7, s * 0.1);
    setColour(cr, {1, 1, 0.9}, 0.7);
    cairo_fill(cr);
}

void whirl(cairo_t* cr, double s, double t) {
    const double c = s / 2;
    cairo_new_path(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 3; ++i) {
        // The last factor runs from 0.6 to 1.1, so the innermost arc grows from 0.084 to 0.154 of
        // the frame.
        const double r = s * (0.14 + i * 0.1) * (0.6 + t * 0.5);
        // Each arc spans 216 degrees and starts 2 radians after the one inside it, which gives the
        // spiral look. All turn by 6 radians over the strip.
        cairo_arc(cr, c, c, r, t * 6 + i * 2, t * 6 + i * 2 + kPi * 1.2);
        // Without a new sub-path Cairo would draw a straight line from the end of this arc to the
        // start of the next.
        cairo_new_sub_path(cr);
    }
    setColour(cr, hex(0xDFF4FF), 0.9 * (1.1 - t * 0.7));
    cairo_set_line_width(cr, s * 0.06);
    cairo_stroke(cr);
}

void demonSpark(cairo_t* cr, double s, int n) {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, s / 2, s / 2);
    // Frames 1, 2 and 3 lean by -0.7, -0.2 and 0.3 radians. Even frames also get a smaller bolt,
    // 0.7 of the frame against 0.8, which makes it flicker.
    cairo_rotate(cr, (n - 1) * 0.5 - 0.7);
    boltPath(cr, 0, 0, s * (0.7 + 0.1 * (n % 2)));
    cairo_restore(cr);
    fillVertical(cr, 0, s, hex(0xFFFFFF), hex(0xFFD020));
    strokeColour(cr, hex(0xFF6A00), s * 0.04, 0.8);
}

void wing(cairo_t* cr, double s, bool up) {
    cairo_new_path(cr);
    for (int i = 0; i < 2; ++i) {
        cairo_save(cr);
        cairo_translate(cr, s * 0.25, s * 0.55);
        // The y axis points down, so negative angles lift the wing: the pair lies at -0.7 and -0.2
        // when up, and at 0.2 and 0.7 when down.
        cairo_rotate(cr, (up ? -0.7 : 0.2) + i * 0.5);
        // The squeeze turns the circle into an ellipse 0.6 long and 0.27 thick that starts at the
        // hinge. It is undone before stroking, so the outline keeps an even width.
        cairo_scale(cr, 1, 0.45);
        cairo_arc(cr, s * 0.3, 0, s * 0.3, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_new_sub_path(cr);
    }
    setColour(cr, hex(0xD8FFE0), 0.6);
    // The path is kept because the outline below uses it again.
    cairo_fill_preserve(cr);
    strokeColour(cr, hex(0x2A7A30), s * 0.025);
}

void globe(cairo_t* cr, double s, int n) {
    const double c = s / 2, r = s * 0.44;
    cairo_new_path(cr);
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    fillRadial(cr, c - r * 0.3, c - r * 0.35, r * 1.5, hex(0x8AD8FF), hex(0x1A50B0));
    // Up to the matching restore, drawing is confined to the disc, so land and grid lines can run
    // past its edge.
    cairo_save(cr);
    cairo_clip(cr);
    // Continents drift across as the globe turns once over the 25 frames.
    const double shift = (n - 1) / 25.0;
    const double blobs[][3] = {{0.1, -0.3, 0.28}, {0.45, 0.2, 0.34}, {0.8, -0.1, 0.24}, {0.3, 0.55, 0.18}};
    for (const auto& b : blobs) {
        // Copies one turn to either side cover the moment a blob crosses the edge. In frame 7 the
        // third blob has u = 0.04, which shows it coming in on the left, while its copy at 1.04
        // has just passed out on the right.
        for (int wrap = -1; wrap <= 1; ++wrap) {
            const double u = std::fmod(b[0] + shift, 1.0) + wrap;
            const double x = c + (u * 2 - 1) * r * 1.2;
            cairo_save(cr);
            cairo_translate(cr, x, c + b[1] * r);
            cairo_scale(cr, 1.2, 0.8);
            cairo_arc(cr, 0, 0, b[2] * r, 0, 2 * kPi);
            cairo_restore(cr);
            setColour(cr, hex(0x3FCF58));
            cairo_fill(cr);
        }
    }
    for (int i = 0; i < 4; ++i) {
        const double u = std::fmod(i / 4.0 + shift, 1.0);
        const double x = (u * 2 - 1) * r;
        cairo_save(cr);
        cairo_translate(cr, c, c);
        // A meridian narrows with its distance from the centre, as a circle on a sphere does. The
        // inner limit guards the root against rounding below zero; the outer one keeps the scale
        // off zero, which Cairo rejects as a matrix it cannot invert.
        cairo_scale(cr, std::max(0.02, std::sqrt(std::max(0.0, 1 - (x / r) * (x / r)))), 1);
        cairo_arc(cr, 0, 0, r, -kPi / 2, kPi / 2);
        cairo_restore(cr);
        cairo_new_sub_path(cr);
    }
    cairo_move_to(cr, c - r, c);
    cairo_line_to(cr, c + r, c);
    setColour(cr, {1, 1, 1}, 0.35);
    cairo_set_line_width(cr, s * 0.015);
    cairo_stroke(cr);
    // Drops the clip, since half of the rim's stroke lies outside the disc and would be cut off.
    cairo_restore(cr);
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    strokeColour(cr, {1, 1, 1}, s * 0.03, 0.9);
    cairo_new_path(cr);
    cairo_arc(cr, c - r * 0.35, c - r * 0.4, r * 0.18, 0, 2 * kPi);
    setColour(cr, {1, 1, 1}, 0.35);
    cairo_fill(cr);
}

void bagOpening(cairo_t* cr, double s, Rgb cloth, double t) {
    const double cx = s / 2, cy = s * 0.58;
    cairo_new_path(cr);
    // Light pouring out of the opening bag.
    if (t > 0.2) {
        for (int i = 0; i < 7; ++i) {
            // Seven rays fan out 0.28 radians apart around straight up, which is -90 degrees here;
            // the ray with i = 3 is the upright one.
            const double a = -kPi / 2 + (i - 3) * 0.28;
            polygon(cr, {{cx, cy - s * 0.22},
                         {cx + s * 0.5 * std::cos(a - 0.08), cy - s * 0.22 + s * 0.5 * std::sin(a - 0.08)},
                         {cx + s * 0.5 * std::cos(a + 0.08), cy - s * 0.22 + s * 0.5 * std::sin(a + 0.08)}});
        }
        setColour(cr, hex(0xFFF2A0), 0.5 * t);
        cairo_fill(cr);
    }
    // Half the width of the mouth, from 0.06 of the frame when shut to 0.22 when open. The bag's
    // outline, the dark opening and the gold band all use it, so they stay joined.
    const double open = s * 0.06 + s * 0.16 * t;
    cairo_move_to(cr, cx - open, cy - s * 0.22);
    cairo_curve_to(cr, cx - s * 0.4, cy - s * 0.05, cx - s * 0.4, cy + s * 0.3, cx, cy + s * 0.3);
    cairo_curve_to(cr, cx + s * 0.4, cy + s * 0.3, cx + s * 0.4, cy - s * 0.05, cx + open, cy - s * 0.22);
    cairo_close_path(cr);
    fillVertical(cr, cy - s * 0.25, cy + s * 0.3, lighter(cloth, 0.3), darker(cloth, 0.35));
    strokeColour(cr, darker(cloth, 0.6), s * 0.015);
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy - s * 0.22);
    // Flattens the circle to an ellipse, so the mouth is seen at a slant.
    cairo_scale(cr, 1, 0.3);
    cairo_arc(cr, 0, 0, open, 0, 2 * kPi);
    cairo_restore(cr);
    setColour(cr, darker(cloth, 0.7));
    cairo_fill(cr);
    // Stars rise out of it.
    for (int i = 0; i < 3; ++i) {
        // At t = 1 the stars have risen 0.25, 0.33 and 0.41 of the frame, from left to right. They
        // are held back at first so that none shows on the closed bag.
        const double rise = t * s * (0.25 + i * 0.08);
        if (t > 0.15) starIcon(cr, cx + (i - 1) * s * 0.14, cy - s * 0.22 - rise, s * 0.14);
    }
    roundedRect(cr, cx - open - s * 0.02, cy - s * 0.25, 2 * open + s * 0.04, s * 0.04, s * 0.02);
    setColour(cr, hex(0xFFD21F));
    cairo_fill(cr);
}

void lockBreaking(cairo_t* cr, double s, int kind, double t) {
    cairo_save(cr);
    cairo_new_path(cr);
    // The lock splits in two halves that fall apart and fade.
    for (int side : {-1, 1}) {
        cairo_save(cr);
        // The clip is set before the shift and turn, so it stays a fixed half of the frame while
        // that side's copy of the lock moves behind it.
        cairo_rectangle(cr, side < 0 ? 0 : s / 2, 0, s / 2, s);
        cairo_clip(cr);
        // The sideways move is even but the fall grows with the square of t: 0.05 of the frame at
        // half time, 0.2 at the end.
        cairo_translate(cr, s / 2 + side * s * 0.25 * t, s / 2 + s * 0.2 * t * t);
        cairo_rotate(cr, side * t * 0.8);
        // Moves the origin back after the rotation, so the lock turns about its centre and not its
        // corner.
        cairo_translate(cr, -s / 2, -s / 2);
        // Drawing into a group first lets the finished lock fade as one picture. Fading its parts
        // singly would let the lower layers show through.
        cairo_push_group(cr);
        pieceart::drawLock(cr, kind, s);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 1 - t * 0.85);
        cairo_restore(cr);
    }
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * kPi / 5 + 0.3;
        starPath(cr, s / 2 + s * 0.4 * t * std::cos(a), s / 2 + s * 0.4 * t * std::sin(a), s * 0.06 * (1 - t * 0.5),
                 s * 0.02, 4, a);
    }
    setColour(cr, {1, 1, 0.8}, 1 - t * 0.7);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

void paintStripFrame(cairo_t* cr, const art::StripEntry& strip, int n) {
    // The image path alone selects the effect, and the first match wins. Longer names must
    // therefore be tested before names they contain: \"stop-effect-end\" comes before
    // \"stop-effect\". A path that matches nothing leaves the frame empty.
    const std::string& path = strip.imagePath;
    const double s = strip.frameWidth;
    // Runs from 0 on the first frame to 1 on the last: frame 3 of 5 gives 0.5. A strip of one
    // frame shows the end state, which also avoids dividing by zero.
    const double t = strip.frameCount > 1 ? (n - 1) / double(strip.frameCount - 1) : 1;
    if (contains(path, "attention-effect"))
        glowRing(cr, s, t);
    else if (contains(path, "live-piece-animation"))
        flare(cr, s, n);
    else if (contains(path, "stop-effect-end"))
        frost(cr, s, t, true);
    else if (contains(path, "stop-effect"))
        frost(cr, s, t, false);
    else if (contains(path, "effect-line-fire"))
        fireColumn(cr, s, n);
    else if (contains(path, "blowing-piece"))
        whirl(cr, s, t);
    else if (contains(path, "speed-demon-lightning"))
        demonSpark(cr, s, n);
    else if (contains(path, "virus-wings"))
        wing(cr, s, n == 1);
    else if (contains(path, "globe"))
        globe(cr, s, n);
    else if (contains(path, "gift-bag-")) {
        // The colour word is looked for in the whole path, in this order; a bag without one gets
        // brown cloth.
        const Rgb cloth = contains(path, "red")      ? hex(0xE0243A)
                          : contains(path, "yellow") ? hex(0xF0C020)
                          : contains(path, "blue")   ? hex(0x2F6FE0)
                                                     : hex(0x9A6030);
        bagOpening(cr, s, cloth, t);
    } else if (contains(path, "gift-box")) {
        const Rgb box = contains(path, "green")  ? hex(0x2FBF3A)
                        : contains(path, "blue") ? hex(0x2F6FE0)
                                                 : hex(0xE0243A);
        const Rgb ribbon = contains(path, "green") ? hex(0xFFF0F0) : hex(0xFFD21F);
        // The glow waits until the box has begun to open, then widens and brightens with t. It is
        // painted first so that the box stands in front of it.
        if (t > 0.3) {
            cairo_new_path(cr);
            cairo_arc(cr, s / 2, s * 0.4, s * 0.45 * t, 0, 2 * kPi);
            fillRadial(cr, s / 2, s * 0.4, s * 0.45 * t, hex(0xFFF8C0), hex(0xFFC040), 0.0 + 0.6 * t);
            cairo_new_path(cr);
        }
        // Both motion values are 0 on the first frame, which therefore shows the box at rest.
        giftBox(cr, s, box, ribbon, 0.3 * t, -0.6 * t);
    } else if (contains(path, "destroy-lock-")) {
        // A path naming neither gold nor silver gets kind 1.
        const int kind = contains(path, "gold") ? 3 : contains(path, "silver") ? 2 : 1;
        lockBreaking(cr, s, kind, t);
    }
}

}  // namespace frameart
