#pragma once
// Owning handles of Cairo surfaces and the common render and write steps.

#include <cairo.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace raster {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Draws in content units; the context is already scaled to the resolution.
using Painter = std::function<void(cairo_t*)>;

Surface blank(int width, int height);
// Renders a painter onto a transparent image of width x height content units
// at the given scale (1, 2 or 4).
Surface render(const Painter& paint, int width, int height, int scale);

// Copies a rectangle of src (pixels) to dst at (dx, dy) pixels.
void blit(cairo_surface_t* dst, cairo_surface_t* src, int sx, int sy, int w, int h, int dx, int dy);

// Alpha bounding box in pixels; false when the image is fully transparent.
bool opaqueBounds(cairo_surface_t* s, int& x0, int& y0, int& x1, int& y1);

// Writes PNG (or JPEG for ".jpg" paths, on a white-free opaque image),
// creating the folders. Throws std::runtime_error on failure.
void write(cairo_surface_t* s, const std::filesystem::path& path);

}  // namespace raster
