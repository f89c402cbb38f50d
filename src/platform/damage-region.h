#pragma once
// The pixels a frame has to draw again: a few whole-pixel rectangles, each
// kept inside the frame. Rectangles that overlap or lie close together are
// merged, so a frame never walks more than a handful of clips.

#include <cstddef>
#include <vector>

namespace engine {

// Pixels [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool intersects(const PixelRect& o) const;
    PixelRect intersection(const PixelRect& o) const;
    // The box around both (an empty one counts as nothing).
    PixelRect hull(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

class DamageRegion {
public:
    // Rectangles beyond this many are merged with their nearest neighbour.
    static constexpr std::size_t kMaxRects = 12;

    explicit DamageRegion(PixelRect frame = {}) : frame_(frame) {}

    // Adds a rectangle, cut to the frame.
    void add(PixelRect rect);
    // The whole frame.
    void addAll() { add(frame_); }
    void clear() { rects_.clear(); }

    bool empty() const { return rects_.empty(); }
    const std::vector<PixelRect>& rects() const { return rects_; }
    const PixelRect& frame() const { return frame_; }
    long long area() const;
    // Whether a rectangle meets any of the region's.
    bool intersects(const PixelRect& rect) const;

private:
    void mergeNearest();

    PixelRect frame_;
    std::vector<PixelRect> rects_;
};

}  // namespace engine
