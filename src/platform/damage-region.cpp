/*
 * Collects the changed pixels as a short list of rectangles. add() cuts each one to the frame and
 * merges it with its neighbours, and mergeNearest() brings the list back within kMaxRects by
 * calling add() again. The stored rectangles are never empty and never overlap, so area() counts
 * no pixel twice.
 */
#include "platform/damage-region.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// Merging two rectangles that waste no more than this many pixels beyond
// their own is cheaper than drawing them apart (a clip, a walk of the tree).
constexpr long long kMergeSlack = 48 * 48;

}  // namespace

bool PixelRect::intersects(const PixelRect& o) const { return !intersection(o).empty(); }

PixelRect PixelRect::intersection(const PixelRect& o) const {
    // Rectangles that do not meet give inverted or zero-width corners, which empty() reports and
    // area() counts as 0.
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

PixelRect PixelRect::hull(const PixelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

void DamageRegion::add(PixelRect rect) {
    rect = rect.intersection(frame_);
    if (rect.empty()) return;
    // Swallow every rectangle it meets or lies close to, until none is left.
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < rects_.size(); ++i) {
            const PixelRect both = rects_[i].hull(rect);
            // Two 10 x 10 boxes 20 pixels apart in a row have a hull of 400 pixels, within 200 +
            // 2304, so they merge.
            if (rects_[i].intersects(rect) || both.area() <= rects_[i].area() + rect.area() + kMergeSlack) {
                rect = both;
                rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                // The grown rectangle may now meet ones already passed, so the search starts over;
                // each merge removes one, so it ends.
                break;
            }
        }
    }
    rects_.push_back(rect);
    if (rects_.size() > kMaxRects) mergeNearest();
}

void DamageRegion::mergeNearest() {
    std::size_t bestA = 0, bestB = 1;
    long long bestGrowth = std::numeric_limits<long long>::max();
    for (std::size_t a = 0; a < rects_.size(); ++a) {
        for (std::size_t b = a + 1; b < rects_.size(); ++b) {
            const long long growth = rects_[a].hull(rects_[b]).area() - rects_[a].area() - rects_[b].area();
            if (growth < bestGrowth) {
                bestGrowth = growth;
                bestA = a;
                bestB = b;
            }
        }
    }
    const PixelRect both = rects_[bestA].hull(rects_[bestB]);
    // bestB is the higher index and goes first, or erasing bestA would shift it.
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestB));
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(bestA));
    // Two are gone and at most one comes back, so the list is within kMaxRects and the calls nest
    // no further.
    add(both);
}

long long DamageRegion::area() const {
    long long total = 0;
    for (const PixelRect& r : rects_) total += r.area();
    return total;
}

bool DamageRegion::intersects(const PixelRect& rect) const {
    return std::any_of(rects_.begin(), rects_.end(), [&](const PixelRect& r) { return r.intersects(rect); });
}

}  // namespace engine
