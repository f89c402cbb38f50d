// Turned images drawn by hand give Cairo's pixels: the same bilinear
// samples over the same background, nothing from beyond the frame, nothing
// outside the clip; and where they cannot stand in for Cairo they draw
// nothing and say so.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numbers>
#include <random>
#include <string>

#include "platform/cairo-texture.h"
#include "platform/cairo-turned-image.h"
#include "platform/color.h"
#include "platform/damage-region.h"

namespace {

using engine::PixelRect;

// Side of the square targets. The 40 x 30 frame reaches at most about 31 pixels from its centre at
// scale 1.25, so near the middle it stays inside at any angle.
constexpr int kSide = 120;
// The frame inside its sheet; the sheet around it is opaque magenta, which
// must never show.
const PixelRect kFrame{10, 8, 50, 38};

// Draws the source sheet. The caller owns the returned surface and must destroy it.
cairo_surface_t* sheet() {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 48);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 0, 1);
    cairo_paint(cr);
    // The frame: clear, then a gradient square, a translucent disc and a
    // transparent margin of a pixel or two.
    cairo_rectangle(cr, kFrame.x0, kFrame.y0, kFrame.width(), kFrame.height());
    // CLEAR erases the magenta within the rectangle, colour and alpha alike. The operator stays
    // set on the context, so OVER has to return before the gradient is drawn.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_pattern_t* g = cairo_pattern_create_linear(kFrame.x0, 0, kFrame.x1, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.9, 0.2, 0.1);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.1, 0.4, 0.9);
    cairo_set_source(cr, g);
    // The square covers x 11 to 48 and y 10 to 36, inside a frame of 10 to 50 and 8 to 38. That
    // leaves one clear pixel on the left and two on each other side.
    cairo_rectangle(cr, kFrame.x0 + 1, kFrame.y0 + 2, kFrame.width() - 3, kFrame.height() - 4);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_set_source_rgba(cr, 1, 1, 0.2, 0.5);
    cairo_arc(cr, kFrame.x0 + 28, kFrame.y0 + 14, 9, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_destroy(cr);
    // Finishes pending drawing, so that code reading the pixel memory directly sees the whole
    // picture.
    cairo_surface_flush(s);
    return s;
}

// A background of seeded noise, so that a wrong blend shows.
cairo_surface_t* background(cairo_format_t format) {
    cairo_surface_t* s = cairo_image_surface_create(format, kSide, kSide);
    cairo_surface_flush(s);
    // The fixed seed makes repeated calls return identical noise. The comparisons rely on this:
    // the two targets and the untouched surface are made separately but must start out equal.
    std::mt19937 random(11);
    unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Alpha is always full, so any random colour is a valid premultiplied pixel.
            const std::uint32_t p = 0xFF000000u | (random() & 0xFFFFFFu);
            std::memcpy(data + y * cairo_image_surface_get_stride(s) + x * 4, &p, 4);
        }
    }
    // Cairo must be told that its memory was written directly, or it may go on using what it knew
    // before.
    cairo_surface_mark_dirty(s);
    return s;
}

// One placement of the frame: its turn, its uniform scale, the target point of its centre and its
// opacity.
struct Turn {
    double degrees;
    double scale;
    double x, y;
    double opacity;
    bool clipped;  // to a whole-pixel rectangle across the image
};

// The frame's pixels to the device: centred at (x, y), turned and scaled.
void place(cairo_t* cr, const Turn& t) {
    // Cairo applies the last of these calls to a point first: the frame's centre (20, 15) goes to
    // the origin, is scaled and turned there, and then moves to (x, y). In another order the frame
    // would swing about its corner.
    cairo_translate(cr, t.x, t.y);
    cairo_rotate(cr, t.degrees * std::numbers::pi / 180);
    cairo_scale(cr, t.scale, t.scale);
    cairo_translate(cr, -kFrame.width() / 2.0, -kFrame.height() / 2.0);
}

void clipFor(cairo_t* cr, const Turn& t) {
    // The clip covers x 40 to 75 and y 30 to 100, and compare() repeats these numbers. It must be
    // set before place(), while user units are still whole device pixels; without a clip the
    // rectangle is the whole target.
    cairo_rectangle(cr, t.clipped ? 40 : 0, t.clipped ? 30 : 0, t.clipped ? 35 : kSide, t.clipped ? 70 : kSide);
    cairo_clip(cr);
}

// The way Cairo draws a turned image: the frame's pixels over the box around it.
void drawWithCairo(cairo_surface_t* target, cairo_surface_t* image, const Turn& t) {
    cairo_t* cr = cairo_create(target);
    clipFor(cr, t);
    place(cr, t);
    // A surface of the frame alone, so that sampling at its border meets transparency instead of
    // the magenta next to it.
    cairo_surface_t* pixels =
        cairo_surface_create_for_rectangle(image, kFrame.x0, kFrame.y0, kFrame.width(), kFrame.height());
    cairo_set_source_surface(cr, pixels, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_NONE);
    // The source keeps the placement it was given when it was set, so the matrix can be reset
    // without moving the image. The rectangle after it is then in device pixels.
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, 0, 0, kSide, kSide);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, t.opacity);
    cairo_surface_destroy(pixels);
    cairo_destroy(cr);
    cairo_surface_flush(target);
}

// Draws with the same clip and placement as the Cairo version and returns whether paintTurnedImage
// took the job. On false the target has to be left as it was.
bool drawByHand(cairo_surface_t* target, cairo_surface_t* image, const Turn& t,
                cairo_operator_t op = CAIRO_OPERATOR_OVER) {
    cairo_t* cr = cairo_create(target);
    clipFor(cr, t);
    place(cr, t);
    cairo_set_operator(cr, op);
    const bool drawn = engine::paintTurnedImage(cr, image, kFrame, t.opacity);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    return drawn;
}

struct Difference {
    int largest = 0;
    int outsideClip = 0;  // pixels changed where the clip forbids
};

// Compares a with b channel by channel, and b with the untouched background outside the clip. The
// three surfaces must share format and size, because one stride serves them all.
Difference compare(cairo_surface_t* a, cairo_surface_t* b, cairo_surface_t* untouched, const Turn& t) {
    Difference d;
    const int stride = cairo_image_surface_get_stride(a);
    // RGB24 leaves the top byte of a pixel undefined, so only the three colour bytes are compared
    // there.
    const bool rgb = cairo_image_surface_get_format(a) == CAIRO_FORMAT_RGB24;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            std::uint32_t p, q, o;
            std::memcpy(&p, cairo_image_surface_get_data(a) + y * stride + x * 4, 4);
            std::memcpy(&q, cairo_image_surface_get_data(b) + y * stride + x * 4, 4);
            std::memcpy(&o, cairo_image_surface_get_data(untouched) + y * stride + x * 4, 4);
            for (int shift = 0; shift < (rgb ? 24 : 32); shift += 8) {
                const int pa = static_cast<int>((p >> shift) & 0xFF), qa = static_cast<int>((q >> shift) & 0xFF);
                d.largest = std::max(d.largest, std::abs(pa - qa));
            }
            // Pixel x covers x to x + 1, so the clip from 40 to 75 holds the columns 40 to 74.
            const bool inClip = !t.clipped || (x >= 40 && x < 75 && y >= 30 && y < 100);
            if (!inClip && (q & 0xFFFFFF) != (o & 0xFFFFFF)) ++d.outsideClip;
        }
    }
    return d;
}

// Draws a turn by Cairo and by hand over the same background and expects the
// same pixels within 2/255 and nothing outside the clip.
void expectCairosPixels(cairo_format_t format, const Turn& t, const std::string& name,
                        const std::function<void(cairo_surface_t*)>& drawByCairo,
                        const std::function<void(cairo_surface_t*)>& drawByOurs) {
    cairo_surface_t* byCairo = background(format);
    cairo_surface_t* byHand = background(format);
    cairo_surface_t* untouched = background(format);
    // Each way of drawing gets its own copy of the noise, since blending depends on what lies
    // beneath.
    drawByCairo(byCairo);
    drawByOurs(byHand);
    const Difference d = compare(byCairo, byHand, untouched, t);
    EXPECT_LE(d.largest, 2) << name;
    EXPECT_EQ(d.outsideClip, 0) << name;
    cairo_surface_destroy(byCairo);
    cairo_surface_destroy(byHand);
    cairo_surface_destroy(untouched);
}

TEST(TurnedImage, GivesCairosPixelsAtEveryAngleScaleOffsetAndOpacity) {
    cairo_surface_t* image = sheet();
    // Whole and fractional centres, scales on both sides of 1, turns past a half circle and a
    // negative one; the last two rows are clipped.
    const Turn turns[] = {
        {7, 1, 60, 60, 1, false},      {33, 1, 60.3, 59.7, 1, false},      {45, 1.25, 61.5, 58.25, 1, false},
        {90.5, 0.8, 60, 60, 1, false}, {181, 1, 59.9, 60.1, 0.6, false},   {300, 1.1, 60.5, 60.5, 0.35, false},
        {20, 1, 60, 60, 1, true},      {-140, 0.9, 57.2, 63.8, 0.8, true},
    };
    for (const cairo_format_t format : {CAIRO_FORMAT_ARGB32, CAIRO_FORMAT_RGB24}) {
        for (const Turn& t : turns) {
            const std::string name = "at " + std::to_string(t.degrees) + " degrees, scale " + std::to_string(t.scale) +
                                     ", opacity " + std::to_string(t.opacity) +
                                     (format == CAIRO_FORMAT_RGB24 ? ", opaque target" : "");
            // An ASSERT inside a lambda leaves only that lambda. After a refusal the comparison
            // still runs, and reports the missing image as well.
            expectCairosPixels(
                format, t, name, [&](cairo_surface_t* target) { drawWithCairo(target, image, t); },
                [&](cairo_surface_t* target) { ASSERT_TRUE(drawByHand(target, image, t)) << name; });
        }
    }
    cairo_surface_destroy(image);
}

TEST(TurnedImage, LeavesToCairoWhatItCannotDrawTheSame) {
    cairo_surface_t* image = sheet();
    const Turn plain{30, 1, 60, 60, 1, false};
    struct Case {
        const char* name;
        Turn turn;
        cairo_operator_t op;
        bool fractionalClip;
    };
    // Each case changes one thing about a turn that would otherwise be drawn, so a refusal can be
    // traced to its cause.
    const Case cases[] = {
        {"an additive blend", plain, CAIRO_OPERATOR_ADD, false},
        {"shrunk to half: a wider filter", {30, 0.5, 60, 60, 1, false}, CAIRO_OPERATOR_OVER, false},
        {"a clip between pixels", plain, CAIRO_OPERATOR_OVER, true},
    };
    for (const Case& c : cases) {
        cairo_surface_t* target = background(CAIRO_FORMAT_ARGB32);
        cairo_surface_t* untouched = background(CAIRO_FORMAT_ARGB32);
        cairo_t* cr = cairo_create(target);
        if (c.fractionalClip) {
            // Edges at 10.5 and 90.5 cover half a pixel each, which calls for partial coverage
            // that a whole-pixel clip does not have.
            cairo_rectangle(cr, 10.5, 10.5, 80, 80);
            cairo_clip(cr);
        }
        place(cr, c.turn);
        cairo_set_operator(cr, c.op);
        EXPECT_FALSE(engine::paintTurnedImage(cr, image, kFrame, 1)) << c.name;
        cairo_destroy(cr);
        // The background stands in for the second picture, so a largest difference of 0 means that
        // not one channel of the target changed.
        EXPECT_EQ(compare(target, untouched, untouched, c.turn).largest, 0) << c.name << ": nothing drawn";
        cairo_surface_destroy(target);
        cairo_surface_destroy(untouched);
    }
    cairo_surface_destroy(image);
}

// A colour through the frame's coverage (a particle's tinted spark) gives
// what cairo_mask gives with a solid source, over and added, at every turn.
TEST(TurnedImage, ColourThroughCoverageGivesCairosMask) {
    cairo_surface_t* image = sheet();
    // Unlike the images above, coverage is also tried without a turn, both at whole pixels and
    // shrunk at a fractional offset.
    const Turn turns[] = {
        {0, 1, 60, 60, 1, false},        {0, 0.8, 60.4, 59.3, 1, false}, {33, 1, 60.3, 59.7, 1, false},
        {90.5, 1.2, 60, 60, 1, false},   {-140, 0.9, 57.2, 63.8, 1, true},
    };
    // One opaque colour and one translucent, to show that the colour's own alpha multiplies the
    // coverage.
    const engine::Color colours[] = {{1, 0.85, 0.3, 1}, {0.2, 0.6, 1, 0.45}};
    for (const cairo_operator_t op : {CAIRO_OPERATOR_OVER, CAIRO_OPERATOR_ADD}) {
        for (const cairo_format_t format : {CAIRO_FORMAT_ARGB32, CAIRO_FORMAT_RGB24}) {
            for (const Turn& t : turns) {
                for (const engine::Color& c : colours) {
                    const std::string name = std::string(op == CAIRO_OPERATOR_ADD ? "added" : "over") + " at " +
                                             std::to_string(t.degrees) + " degrees, scale " +
                                             std::to_string(t.scale) + ", alpha " + std::to_string(c.a) +
                                             (format == CAIRO_FORMAT_RGB24 ? ", opaque target" : "");
                    // The shared setup of both ways: only the paint step differs, so a difference
                    // in pixels can come from nothing else.
                    auto drawn = [&](cairo_surface_t* target, const std::function<void(cairo_t*)>& paint) {
                        cairo_t* cr = cairo_create(target);
                        clipFor(cr, t);
                        place(cr, t);
                        cairo_set_operator(cr, op);
                        paint(cr);
                        cairo_destroy(cr);
                        cairo_surface_flush(target);
                    };
                    expectCairosPixels(
                        format, t, name,
                        [&](cairo_surface_t* target) {
                            drawn(target, [&](cairo_t* cr) {
                                cairo_surface_t* frame = cairo_surface_create_for_rectangle(
                                    image, kFrame.x0, kFrame.y0, kFrame.width(), kFrame.height());
                                cairo_pattern_t* coverage = cairo_pattern_create_for_surface(frame);
                                // The filter is named so that Cairo samples the mask in the same
                                // bilinear way as the hand-written code.
                                cairo_pattern_set_filter(coverage, CAIRO_FILTER_BILINEAR);
                                cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
                                // The mask uses only the alpha of the frame; the colours of its
                                // pixels play no part. Outside the frame the pattern is
                                // transparent, so the magenta adds no coverage.
                                cairo_mask(cr, coverage);
                                cairo_pattern_destroy(coverage);
                                cairo_surface_destroy(frame);
                            });
                        },
                        [&](cairo_surface_t* target) {
                            drawn(target, [&](cairo_t* cr) {
                                EXPECT_TRUE(engine::paintCoverage(cr, image, kFrame, c)) << name;
                            });
                        });
                }
            }
        }
    }
    cairo_surface_destroy(image);
}

// A texture's halvings: each texel the mean of the two by two below it (an
// odd edge taken with itself), down to one texel, made once and kept.
TEST(TurnedImage, TextureHalvingsAverageTheirTexels) {
    // Odd in both directions, so that the last column and the last row each lack a partner.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 5, 3);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // The largest value is 40 x 4 + 20 x 2 = 200, which fits a byte. With the colours
            // equal to alpha, the pixel is valid in premultiplied form.
            const std::uint32_t a = static_cast<std::uint32_t>(40 * x + 20 * y);  // premultiplied grey
            const std::uint32_t p = (a << 24) | (a << 16) | (a << 8) | a;
            std::memcpy(data + y * stride + x * 4, &p, 4);
        }
    }
    cairo_surface_mark_dirty(s);
    const engine::CairoTexture texture(s);
    auto alphaAt = [](cairo_surface_t* level, int x, int y) {
        std::uint32_t p;
        std::memcpy(&p, cairo_image_surface_get_data(level) + y * cairo_image_surface_get_stride(level) + x * 4, 4);
        return static_cast<int>(p >> 24);
    };
    // Level 0 is the texture's own surface, not a copy.
    EXPECT_EQ(texture.reduced(0), texture.surface());
    cairo_surface_t* half = texture.reduced(1);
    // Halves are rounded up: 5 x 3 becomes 3 x 2. The test stops here on another size, because the
    // probes below would read outside the level.
    ASSERT_EQ(cairo_image_surface_get_width(half), 3);
    ASSERT_EQ(cairo_image_surface_get_height(half), 2);
    // Adding 2 before dividing by 4 rounds to nearest: (120 + 2) / 4 = 30.
    EXPECT_EQ(alphaAt(half, 0, 0), (0 + 40 + 20 + 60 + 2) / 4);
    // Column 4 holds 160 and 180 in the top two rows; each counts twice, so the mean is 170.
    EXPECT_EQ(alphaAt(half, 2, 0), (160 + 160 + 180 + 180 + 2) / 4) << "the odd last column with itself";
    EXPECT_EQ(alphaAt(half, 1, 1), (120 + 160 + 120 + 160 + 2) / 4) << "the odd last row with itself";
    // From 3 x 2 to 2 x 1, again rounded up; the next level is a single texel.
    cairo_surface_t* smallest = texture.reduced(2);
    EXPECT_EQ(cairo_image_surface_get_width(smallest), 2);
    EXPECT_EQ(cairo_image_surface_get_height(smallest), 1);
    EXPECT_EQ(cairo_image_surface_get_width(texture.reduced(3)), 1);
    // A level past the last gives the last one, so a caller may ask for any reduction without
    // knowing how many there are.
    EXPECT_EQ(texture.reduced(9), texture.reduced(3)) << "one texel a side is the last level";
    // Making the smaller levels must not replace the surfaces already handed out.
    EXPECT_EQ(texture.reduced(1), half) << "kept";
}

}  // namespace
