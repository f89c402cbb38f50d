/*
 * Caches frames already scaled to their drawn size. The first get() for a key only notes it and
 * answers null, so the caller draws the frame itself; a request in a later frame makes the copy,
 * which the cache keeps owning. endFrame() advances the frame count both decisions rest on, and
 * drops idle entries every 60 frames.
 */
#include "platform/cairo-scaled-frames.h"

#include <cmath>

#include <cairo.h>

namespace engine {

ScaledFrames::~ScaledFrames() {
    while (!frames_.empty()) drop(frames_.begin());
}

void ScaledFrames::drop(std::map<Key, Entry>::iterator it) {
    // An entry still without a copy holds no bytes and no reference on its source, so it is just
    // erased.
    if (it->second.copy) {
        bytes_ -= static_cast<std::size_t>(cairo_image_surface_get_stride(it->second.copy)) *
                  static_cast<std::size_t>(cairo_image_surface_get_height(it->second.copy));
        cairo_surface_destroy(it->second.copy);
        cairo_surface_destroy(std::get<0>(it->first));
    }
    frames_.erase(it);
}

std::size_t ScaledFrames::copies() const {
    std::size_t n = 0;
    for (const auto& [key, entry] : frames_) n += entry.copy != nullptr;
    return n;
}

cairo_surface_t* ScaledFrames::get(cairo_surface_t* source, const PixelRect& within, double sx, double sy) {
    // Written as !(s > 0) so that a NaN scale is refused along with zero and negative ones.
    if (!source || within.empty() || !(sx > 0) || !(sy > 0)) return nullptr;
    // Scales are keyed in thousandths, so 0.5 and 0.5004 both give 500 and share one copy.
    const Key key{source,
                  within.x0,
                  within.y0,
                  within.x1,
                  within.y1,
                  std::lround(sx * 1000),
                  std::lround(sy * 1000)};
    auto [it, fresh] = frames_.try_emplace(key, Entry{nullptr, frame_, frame_});
    Entry& entry = it->second;
    entry.lastFrame = frame_;
    // A second request within the same frame does not count as steady.
    if (entry.copy) return entry.copy;
    // Asked for in an earlier frame too: a steady size, worth its copy.
    if (fresh || entry.firstFrame == frame_) return nullptr;

    // The small margin absorbs floating-point excess: 50 pixels at 1.1 come to just over 55 and
    // would otherwise round up to 56.
    const int width = static_cast<int>(std::ceil(within.width() * sx - 1e-6));
    const int height = static_cast<int>(std::ceil(within.height() * sy - 1e-6));
    const std::size_t size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    // Past the byte limit the entry stays without a copy, and later requests try again once drops
    // have made room.
    if (width <= 0 || height <= 0 || bytes_ + size > kByteLimit) return nullptr;
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(copy);
        return nullptr;
    }
    cairo_surface_t* pixels =
        cairo_surface_create_for_rectangle(source, within.x0, within.y0, within.width(), within.height());
    cairo_t* cr = cairo_create(copy);
    cairo_scale(cr, sx, sy);
    cairo_set_source_surface(cr, pixels, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, within.width(), within.height());
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(pixels);
    cairo_surface_flush(copy);

    entry.copy = copy;
    // The copy is keyed by the source's address: held, the source cannot
    // go and another surface come at that address.
    cairo_surface_reference(source);
    bytes_ += static_cast<std::size_t>(cairo_image_surface_get_stride(copy)) * static_cast<std::size_t>(height);
    return copy;
}

void ScaledFrames::endFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = frames_.begin(); it != frames_.end();) {
        // Taken before drop(), which erases the entry and invalidates its iterator.
        auto next = std::next(it);
        if (frame_ - it->second.lastFrame > kIdleFrames) drop(it);
        it = next;
    }
}

}  // namespace engine
