/*
 * Builds and paints the shapes, panels, icons and text of the artwork on a cairo context. Path
 * helpers such as roundedRect and starPath only add outlines to the current path; fillVertical,
 * fillRadial and strokeColour then paint that path and keep it, so an edge can follow a fill on
 * the same outline. The path, unlike colours and line widths, is not covered by cairo_save and
 * cairo_restore. Full drawings such as panel and starIcon therefore begin with cairo_new_path and
 * leave the path empty.
 */
#include "art-kit.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace artkit {

// Splits 0xRRGGBB into channels from 0 to 1: 0xFF8000 gives 1, about 0.502 and 0.
Rgb hex(unsigned v) { return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0}; }

// Moves each channel from a towards b by the share t: 0.2 to 0.6 at t = 0.25 gives 0.3. Nothing
// clamps t, so values outside 0 to 1 overshoot the two colours.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Rgb lighter(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
Rgb darker(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }

void setColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is capped at half the shorter side, so the corners cannot overlap: a 30 x 8 box
    // with r 6 gets 4 and becomes a capsule.
    r = std::min({r, w / 2, h / 2});
    // Starts without a current point, so no line runs in from an earlier shape. That lets several
    // rectangles share one path and one fill.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void polygon(cairo_t* cr, const std::vector<Point>& points) {
    cairo_new_sub_path(cr);
    // With no current point after the new sub-path, the first cairo_line_to acts as a move. An
    // empty list adds no outline.
    for (const Point& p : points) cairo_line_to(cr, p.x, p.y);
    cairo_close_path(cr);
}

void regularPolygon(cairo_t* cr, double cx, double cy, double r, int sides, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < sides; ++i) {
        const double a = rotation + 2 * kPi * i / sides;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    // Tips and notches alternate, so five points make ten corners 36 degrees apart. The header's
    // default rotation of minus a quarter turn puts the first tip straight up.
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        const double a = rotation + kPi * i / points;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s) {
    const double h = s / 2;
    cairo_new_sub_path(cr);
    // Starts at the lower tip. The first curve climbs the left side to the notch and the second
    // mirrors it back down: for s = 20 the tip is 9.5 below cy and the notch 4.5 above.
    cairo_move_to(cr, cx, cy + h * 0.95);
    cairo_curve_to(cr, cx - h * 1.25, cy + h * 0.05, cx - h * 1.0, cy - h * 1.05, cx, cy - h * 0.45);
    cairo_curve_to(cr, cx + h * 1.0, cy - h * 1.05, cx + h * 1.25, cy + h * 0.05, cx, cy + h * 0.95);
    cairo_close_path(cr);
}

void boltPath(cairo_t* cr, double cx, double cy, double s) {
    const double u = s / 2;
    polygon(cr, {{cx + 0.15 * u, cy - u},
                 {cx - 0.55 * u, cy + 0.12 * u},
                 {cx - 0.05 * u, cy + 0.12 * u},
                 {cx - 0.2 * u, cy + u},
                 {cx + 0.55 * u, cy - 0.15 * u},
                 {cx + 0.05 * u, cy - 0.15 * u}});
}

void crescentPath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, kPi * 0.32, kPi * 1.68);
    // The outer arc runs round the left side; this one returns the opposite way on a smaller
    // circle shifted right, which cuts out the hollow.
    cairo_arc_negative(cr, cx + r * 0.45, cy - r * 0.1, r * 0.78, kPi * 1.55, kPi * 0.45);
    cairo_close_path(cr);
}

// The gradient is laid between y0 and y1, whatever the height of the path, and the end colours
// continue beyond them. The path is kept, so a caller that starts another shape must clear it
// first.
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void fillRadial(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, alpha);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

void strokeColour(cairo_t* cr, Rgb c, double width, double alpha) {
    setColour(cr, c, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
}

void paintShape(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, Rgb edge, double edgeWidth) {
    fillVertical(cr, y0, y1, top, bottom);
    strokeColour(cr, edge, edgeWidth);
    cairo_new_path(cr);
}

void ball(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer, Rgb edge, double edgeWidth) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    fillRadial(cr, cx - r * 0.22, cy - r * 0.25, r * 1.25, inner, outer);
    strokeColour(cr, edge, edgeWidth);
    cairo_new_path(cr);
}

void glossRect(cairo_t* cr, double x, double y, double w, double h, double r, double strength) {
    cairo_save(cr);
    // Drops the caller's path, so an outline that is still needed has to be painted before this
    // call.
    cairo_new_path(cr);
    roundedRect(cr, x + w * 0.08, y + h * 0.06, w * 0.84, h * 0.42, std::max(0.5, r * 0.8));
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h * 0.5);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, strength);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.02);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void panel(cairo_t* cr, double x, double y, double w, double h, double r, Rgb body, Rgb rim) {
    cairo_save(cr);
    cairo_new_path(cr);
    // Drop shadow.
    roundedRect(cr, x + 1, y + 2, w - 2, h - 2, r);
    setColour(cr, {0, 0, 0}, 0.35);
    cairo_fill(cr);
    // The body ends two units above the box's bottom and its rim adds one, which leaves one unit
    // of shadow showing. For h = 100 the rim ends at y + 99 and the shadow at y + 100.
    roundedRect(cr, x + 1, y + 1, w - 2, h - 3, r);
    fillVertical(cr, y, y + h, lighter(body, 0.18), darker(body, 0.25));
    strokeColour(cr, rim, 2.0);
    cairo_new_path(cr);
    roundedRect(cr, x + 3.5, y + 3.5, w - 7, h - 9, std::max(1.0, r - 2.5));
    strokeColour(cr, lighter(rim, 0.5), 0.7, 0.35);
    cairo_new_path(cr);
    cairo_restore(cr);
}

void buttonBody(cairo_t* cr, double x, double y, double w, double h, double r, Rgb base, bool pressed) {
    cairo_save(cr);
    cairo_new_path(cr);
    const Rgb c = pressed ? darker(base, 0.22) : base;
    // This is how much of the dark base shows under the face. For h = 30 the base ends at 29.5;
    // the raised face spans 0.5 to 27.5 and the pressed one 1.9 to 28.9.
    const double lift = pressed ? 0.6 : 2.0;
    roundedRect(cr, x + 0.5, y + 1.2, w - 1, h - 1.7, r);
    setColour(cr, darker(base, 0.55));
    cairo_fill(cr);
    roundedRect(cr, x + 0.5, y + 0.5 + (2.0 - lift), w - 1, h - 1 - 2.0, r);
    fillVertical(cr, y, y + h, lighter(c, 0.28), darker(c, 0.12));
    strokeColour(cr, darker(base, 0.45), 0.8);
    cairo_new_path(cr);
    if (!pressed) glossRect(cr, x + 0.5, y + 0.5, w - 1, h - 2.5, r, 0.4);
    cairo_restore(cr);
}

void starIcon(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_new_path(cr);
    // A star with its tip up reaches 0.5 s above its centre but only about 0.4 s below, so it is
    // lowered a little to look centred.
    starPath(cr, cx, cy + s * 0.04, s * 0.5, s * 0.22);
    paintShape(cr, cy - s / 2, cy + s / 2, hex(0xFFF3A0), hex(0xF0A010), hex(0x9A5A00), std::max(0.5, s * 0.05));
    starPath(cr, cx - s * 0.06, cy - s * 0.04, s * 0.2, s * 0.09);
    setColour(cr, {1, 1, 1}, 0.55);
    cairo_fill(cr);
    cairo_restore(cr);
}

void heartIcon(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_new_path(cr);
    heartPath(cr, cx, cy, s);
    paintShape(cr, cy - s / 2, cy + s / 2, hex(0xFF7A8C), hex(0xC8102E), hex(0x6E0A18), std::max(0.5, s * 0.05));
    cairo_arc(cr, cx - s * 0.2, cy - s * 0.18, s * 0.1, 0, 2 * kPi);
    setColour(cr, {1, 1, 1}, 0.6);
    cairo_fill(cr);
    cairo_restore(cr);
}

void boltIcon(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_new_path(cr);
    boltPath(cr, cx, cy, s);
    paintShape(cr, cy - s / 2, cy + s / 2, hex(0xFFF58A), hex(0xFFB000), hex(0x8A4B00), std::max(0.5, s * 0.05));
    cairo_restore(cr);
}

void clockIcon(cairo_t* cr, double cx, double cy, double s, Rgb face) {
    cairo_save(cr);
    cairo_new_path(cr);
    const double r = s * 0.45;
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    fillRadial(cr, cx - r * 0.3, cy - r * 0.3, r * 1.4, lighter(face, 0.6), face);
    strokeColour(cr, darker(face, 0.6), std::max(0.5, s * 0.07));
    cairo_new_path(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - r * 0.65);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * 0.45, cy + r * 0.1);
    setColour(cr, darker(face, 0.7));
    cairo_set_line_width(cr, std::max(0.5, s * 0.08));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void bombIcon(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_new_path(cr);
    const double r = s * 0.36;
    const double by = cy + s * 0.08;
    cairo_arc(cr, cx, by, r, 0, 2 * kPi);
    fillRadial(cr, cx - r * 0.35, by - r * 0.4, r * 1.3, hex(0x6A6F80), hex(0x15161C));
    strokeColour(cr, hex(0x000000), std::max(0.4, s * 0.03), 0.8);
    cairo_new_path(cr);
    roundedRect(cr, cx + r * 0.35, by - r * 1.15, r * 0.5, r * 0.4, r * 0.08);
    setColour(cr, hex(0x50535E));
    cairo_fill(cr);
    cairo_move_to(cr, cx + r * 0.6, by - r * 1.1);
    cairo_curve_to(cr, cx + r * 0.7, by - r * 1.6, cx + r * 1.1, by - r * 1.4, cx + r * 1.15, by - r * 1.7);
    setColour(cr, hex(0xC8A060));
    cairo_set_line_width(cr, std::max(0.4, s * 0.05));
    cairo_stroke(cr);
    // The spark's centre is the point where the fuse curve ends, so the two must move together.
    starPath(cr, cx + r * 1.15, by - r * 1.7, s * 0.13, s * 0.05, 6, 0);
    setColour(cr, hex(0xFFD23A));
    cairo_fill(cr);
    cairo_arc(cr, cx - r * 0.35, by - r * 0.35, r * 0.22, 0, 2 * kPi);
    setColour(cr, {1, 1, 1}, 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
}

void coinIcon(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, s * 0.48, 0, 2 * kPi);
    fillRadial(cr, cx - s * 0.15, cy - s * 0.15, s * 0.6, hex(0xFFF2A0), hex(0xE39A12));
    strokeColour(cr, hex(0x8A5200), std::max(0.4, s * 0.06));
    cairo_new_path(cr);
    starPath(cr, cx, cy + s * 0.02, s * 0.3, s * 0.13);
    setColour(cr, hex(0xFFFBE0));
    cairo_fill(cr);
    cairo_restore(cr);
}

// Sets no colour of its own: the cross is stroked with the source the caller has set. The round
// ends reach width / 2 past the corners.
void closeCross(cairo_t* cr, double cx, double cy, double s, double width) {
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx - s / 2, cy - s / 2);
    cairo_line_to(cr, cx + s / 2, cy + s / 2);
    cairo_move_to(cr, cx + s / 2, cy - s / 2);
    cairo_line_to(cr, cx - s / 2, cy + s / 2);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void arrowHead(cairo_t* cr, double x, double y, double angle, double s) {
    // Only adds the outline; the caller fills it. The tip lies s ahead of (x, y) and the back
    // corners 0.6 s away at 2.3 radians to either side, so (x, y) is inside the head.
    polygon(cr, {{x + s * std::cos(angle), y + s * std::sin(angle)},
                 {x + s * 0.6 * std::cos(angle + 2.3), y + s * 0.6 * std::sin(angle + 2.3)},
                 {x + s * 0.6 * std::cos(angle - 2.3), y + s * 0.6 * std::sin(angle - 2.3)}});
}

void giftBox(cairo_t* cr, double s, Rgb box, Rgb ribbon, double lidLift, double lidTilt) {
    cairo_new_path(cr);
    const double x = s * 0.16, w = s * 0.68, top = s * 0.42, bottom = s * 0.9;
    roundedRect(cr, x, top, w, bottom - top, s * 0.03);
    fillVertical(cr, top, bottom, lighter(box, 0.2), darker(box, 0.3));
    strokeColour(cr, darker(box, 0.6), s * 0.012);
    cairo_new_path(cr);
    cairo_rectangle(cr, s * 0.45, top, s * 0.1, bottom - top);
    fillVertical(cr, top, bottom, lighter(ribbon, 0.3), darker(ribbon, 0.2));
    cairo_new_path(cr);
    glossRect(cr, x, top, w, bottom - top, s * 0.03, 0.25);
    // The lid with its bow, lifted and tilted as the box opens.
    cairo_save(cr);
    // Moves the origin to the hinge at the lid's right end, turns, then moves back, so the drawing
    // below keeps its untilted coordinates. The lift is applied before the turn and thus follows
    // the tilted lid's own upward direction. A positive tilt raises the left end.
    cairo_translate(cr, x + w, top);
    cairo_rotate(cr, lidTilt);
    cairo_translate(cr, -(x + w), -top - lidLift * s);
    roundedRect(cr, x - s * 0.04, top - s * 0.12, w + s * 0.08, s * 0.14, s * 0.03);
    fillVertical(cr, top - s * 0.12, top, lighter(box, 0.35), darker(box, 0.1));
    strokeColour(cr, darker(box, 0.6), s * 0.012);
    cairo_new_path(cr);
    cairo_rectangle(cr, s * 0.45, top - s * 0.12, s * 0.1, s * 0.12);
    fillVertical(cr, top - s * 0.12, top, lighter(ribbon, 0.3), darker(ribbon, 0.2));
    cairo_new_path(cr);
    for (int side : {-1, 1}) {
        cairo_move_to(cr, s * 0.5, top - s * 0.12);
        cairo_curve_to(cr, s * (0.5 + side * 0.1), s * 0.08, s * (0.5 + side * 0.3), s * 0.14, s * 0.5, top - s * 0.12);
    }
    fillVertical(cr, s * 0.1, top, lighter(ribbon, 0.3), ribbon);
    strokeColour(cr, darker(ribbon, 0.5), s * 0.01);
    cairo_new_path(cr);
    cairo_restore(cr);
}

double drawText(cairo_t* cr, std::string_view text, double cx, double cy, double maxWidth, double maxHeight,
                const TextStyle& style) {
    cairo_save(cr);
    cairo_new_path(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    // Unhinted metrics so that the text lays out the same at every scale.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    cairo_font_options_destroy(options);
    // The layout caches what it derives from its context, so it must be told that the font options
    // changed.
    pango_layout_context_changed(layout);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));

    double size = style.size;
    PangoRectangle ink{}, logical{};
    // Lays the text out again at 94 percent of the size until its ink fits: 20, 18.8, about 17.7.
    // Below 4 it stops even if the text is still too big; a size of 14 gets there after 21 steps.
    // The outline and shadow are not measured and can reach past the box.
    for (int attempt = 0; attempt < 40; ++attempt) {
        PangoFontDescription* font = pango_font_description_new();
        pango_font_description_set_family(font, style.family.c_str());
        pango_font_description_set_weight(font, style.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);
        pango_layout_get_extents(layout, &ink, &logical);
        const double w = ink.width / double(PANGO_SCALE);
        const double h = ink.height / double(PANGO_SCALE);
        if ((w <= maxWidth && h <= maxHeight) || size < 4) break;
        size *= 0.94;
    }
    // Centres the drawn glyphs, not the line box with its ascent and descent. With ink starting 2
    // units in and 40 wide, cx = 100 gives x = 78, and the ink spans 80 to 120.
    const double x = cx - (ink.x + ink.width / 2.0) / PANGO_SCALE;
    const double y = cy - (ink.y + ink.height / 2.0) / PANGO_SCALE;
    if (style.shadow) {
        cairo_move_to(cr, x + size * 0.05, y + size * 0.08);
        pango_cairo_layout_path(cr, layout);
        setColour(cr, {0, 0, 0}, 0.35);
        cairo_fill(cr);
    }
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, layout);
    // Stroked before the fill, which then covers the inner half: an outline of 3 shows 1.5 around
    // each letter. strokeColour keeps the path for that fill.
    if (style.outlineWidth > 0) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        strokeColour(cr, style.outline, style.outlineWidth, style.outlineAlpha);
    }
    setColour(cr, style.fill);
    cairo_fill(cr);
    g_object_unref(layout);
    cairo_restore(cr);
    return size;
}

}  // namespace artkit
