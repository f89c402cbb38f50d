// Frames scaled once to their drawn size: a copy only for a size asked for
// again in a later frame, the very pixels of drawing the frame scaled, gone
// when not drawn for a while.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "platform/cairo-scaled-frames.h"

namespace {

using engine::PixelRect;
using engine::ScaledFrames;

// A 68 x 68 frame at (4, 4) of a sheet: a gradient disc with a soft edge,
// the sheet around it opaque magenta.
cairo_surface_t* sheet() {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 80, 80);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 0, 1);
    cairo_paint(cr);
    cairo_rectangle(cr, 4, 4, 68, 68);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_pattern_t* g = cairo_pattern_create_radial(38, 38, 4, 38, 38, 34);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.9, 0.8, 0.1, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.1, 0.3, 0.9, 0.4);
    cairo_set_source(cr, g);
    cairo_arc(cr, 38, 38, 33, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

const PixelRect kFrame{4, 4, 72, 72};

cairo_surface_t* grey() {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.3, 0.35, 0.4);
    cairo_paint(cr);
    cairo_destroy(cr);
    return s;
}

// The frame drawn scaled at whole pixels (x, y), as the painter draws an
// image without a copy.
void drawDirect(cairo_surface_t* target, cairo_surface_t* source, double scale, int x, int y) {
    cairo_t* cr = cairo_create(target);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_surface_t* pixels = cairo_surface_create_for_rectangle(source, kFrame.x0, kFrame.y0, 68, 68);
    cairo_set_source_surface(cr, pixels, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, 68, 68);
    cairo_fill(cr);
    cairo_surface_destroy(pixels);
    cairo_destroy(cr);
    cairo_surface_flush(target);
}

void drawCopy(cairo_surface_t* target, cairo_surface_t* copy, int x, int y) {
    cairo_t* cr = cairo_create(target);
    cairo_set_source_surface(cr, copy, x, y);
    cairo_rectangle(cr, x, y, cairo_image_surface_get_width(copy), cairo_image_surface_get_height(copy));
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target);
}

int largestDifference(cairo_surface_t* a, cairo_surface_t* b) {
    int largest = 0;
    const int stride = cairo_image_surface_get_stride(a);
    for (int y = 0; y < cairo_image_surface_get_height(a); ++y) {
        for (int x = 0; x < cairo_image_surface_get_width(a); ++x) {
            std::uint32_t p, q;
            std::memcpy(&p, cairo_image_surface_get_data(a) + y * stride + x * 4, 4);
            std::memcpy(&q, cairo_image_surface_get_data(b) + y * stride + x * 4, 4);
            for (int shift = 0; shift < 32; shift += 8)
                largest = std::max(largest, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
        }
    }
    return largest;
}

TEST(ScaledFrames, ACopyGivesThePixelsOfDrawingTheFrameScaled) {
    cairo_surface_t* source = sheet();
    for (const double scale : {0.75, 0.8, 0.5, 1.3}) {
        ScaledFrames frames;
        EXPECT_EQ(frames.get(source, kFrame, scale, scale), nullptr) << "the first frame draws it itself";
        frames.endFrame();
        cairo_surface_t* copy = frames.get(source, kFrame, scale, scale);
        ASSERT_NE(copy, nullptr) << scale;
        EXPECT_EQ(cairo_image_surface_get_width(copy), static_cast<int>(std::ceil(68 * scale - 1e-6))) << scale;
        cairo_surface_t* direct = grey();
        cairo_surface_t* fromCopy = grey();
        drawDirect(direct, source, scale, 7, 9);
        drawCopy(fromCopy, copy, 7, 9);
        EXPECT_LE(largestDifference(direct, fromCopy), 2) << "at " << scale;
        cairo_surface_destroy(direct);
        cairo_surface_destroy(fromCopy);
    }
    cairo_surface_destroy(source);
}

TEST(ScaledFrames, ASizeThatChangesEveryFrameIsNeverCopiedAndAnUnusedOneGoes) {
    cairo_surface_t* source = sheet();
    ScaledFrames frames;
    // A zoom: a new size each frame.
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(frames.get(source, kFrame, 0.3 + i * 0.01, 0.3 + i * 0.01), nullptr);
        frames.endFrame();
    }
    EXPECT_EQ(frames.copies(), 0u);
    // Asked twice in one frame (two damaged rectangles) is still one frame.
    EXPECT_EQ(frames.get(source, kFrame, 0.75, 0.75), nullptr);
    EXPECT_EQ(frames.get(source, kFrame, 0.75, 0.75), nullptr);
    frames.endFrame();
    cairo_surface_t* copy = frames.get(source, kFrame, 0.75, 0.75);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(frames.get(source, kFrame, 0.75, 0.75), copy) << "kept";
    EXPECT_EQ(frames.bytes(), static_cast<std::size_t>(cairo_image_surface_get_stride(copy)) * 51);
    // The source may go: the copy holds it until the copy goes.
    cairo_surface_destroy(source);
    for (long long i = 0; i <= ScaledFrames::kIdleFrames + 60; ++i) frames.endFrame();
    EXPECT_EQ(frames.copies(), 0u);
    EXPECT_EQ(frames.bytes(), 0u);
}

}  // namespace
