/*
 * Multiplies a rectangle of a texture by a colour and keeps the result, keyed by texture address,
 * rectangle and tint in 8-bit steps. A hit counts only while the entry's weak pointer still leads
 * to the same texture. Otherwise the stale copy is destroyed and made anew.
 */
#include "platform/cairo-tints.h"

#include <cmath>

#include <cairo.h>

#include "platform/cairo-texture.h"
#include "platform/color.h"

namespace engine {

namespace {

int channel(double c) { return static_cast<int>(std::lround(std::clamp(c, 0.0, 1.0) * 255)); }

}  // namespace

TintedFrames::~TintedFrames() { clear(); }

void TintedFrames::clear() {
    for (auto& [key, entry] : frames_) cairo_surface_destroy(entry.surface);
    frames_.clear();
}

cairo_surface_t* TintedFrames::get(const std::shared_ptr<CairoTexture>& texture, int x0, int y0, int x1, int y1,
                                   const Color& tint) {
    const Key key{texture.get(), x0, y0, x1, y1, channel(tint.r), channel(tint.g), channel(tint.b)};
    auto it = frames_.find(key);
    if (it != frames_.end()) {
        if (it->second.texture.lock() == texture) return it->second.surface;
        cairo_surface_destroy(it->second.surface);
        frames_.erase(it);
    }
    // Runs before the new copy is made, so surfaces returned by earlier calls may be released
    // here, but not the one returned below.
    if (frames_.size() >= kLimit) clear();

    cairo_surface_t* pixels = cairo_surface_create_for_rectangle(texture->surface(), x0, y0, x1 - x0, y1 - y0);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_surface(cr, pixels, 0, 0);
    cairo_paint(cr);
    // The tint multiplied in where the frame has pixels; transparent ones stay so.
    cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
    // Takes the key's rounded channels, so tints sharing a key get the same colour.
    cairo_set_source_rgb(cr, std::get<5>(key) / 255.0, std::get<6>(key) / 255.0, std::get<7>(key) / 255.0);
    cairo_mask_surface(cr, pixels, 0, 0);
    cairo_destroy(cr);
    cairo_surface_destroy(pixels);
    frames_.emplace(key, Entry{texture, out});
    return out;
}

}  // namespace engine
