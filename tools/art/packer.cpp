/*
 * Places rectangles in one fixed area, largest first, tracking the empty space as a list of free
 * rectangles that may overlap one another. For each item, pack picks the free rectangle with the
 * tightest fit and uses its top left corner; splitFree then cuts that spot out of the whole list
 * before the next item is tried. Items are never rotated or moved afterwards, and one that fits
 * nowhere makes the whole attempt return nullopt.
 */
#include "packer.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace packer {

namespace {

struct Rect {
    int x, y, w, h;
};

bool contains(const Rect& a, const Rect& b) {
    return b.x >= a.x && b.y >= a.y && b.x + b.w <= a.x + a.w && b.y + b.h <= a.y + a.h;
}

void splitFree(std::vector<Rect>& freeRects, const Rect& used) {
    std::vector<Rect> next;
    for (const Rect& f : freeRects) {
        if (used.x >= f.x + f.w || used.x + used.w <= f.x || used.y >= f.y + f.h || used.y + used.h <= f.y) {
            next.push_back(f);
            continue;
        }
        // Up to four strips remain, each keeping the full length of its side, so they overlap at
        // the corners. Using 10 x 10 at the corner of 100 x 50 leaves 90 x 50 and 100 x 40.
        if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
        if (used.x + used.w < f.x + f.w) next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
        if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
        if (used.y + used.h < f.y + f.h) next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
    }
    // Drop free rectangles held inside another.
    std::vector<Rect> pruned;
    for (std::size_t i = 0; i < next.size(); ++i) {
        bool inside = false;
        // Two equal rectangles contain each other; the index test keeps the first, where dropping
        // both would lose free space.
        for (std::size_t j = 0; j < next.size() && !inside; ++j)
            if (i != j && contains(next[j], next[i]) && !(contains(next[i], next[j]) && j > i)) inside = true;
        if (!inside) pruned.push_back(next[i]);
    }
    freeRects = std::move(pruned);
}

}  // namespace

std::optional<std::vector<Placement>> pack(const std::vector<Size>& sizes, int areaWidth, int areaHeight, int padding) {
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Longest side first, then area; the stable sort keeps equal items in input order, so the
    // layout is repeatable.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int ma = std::max(sizes[a].width, sizes[a].height);
        const int mb = std::max(sizes[b].width, sizes[b].height);
        if (ma != mb) return ma > mb;
        return sizes[a].width * sizes[a].height > sizes[b].width * sizes[b].height;
    });
    // Each rectangle reserves its padding on the right and below; the area
    // grows by the padding so that the last row and column need none.
    std::vector<Rect> freeRects = {{0, 0, areaWidth + padding, areaHeight + padding}};
    std::vector<Placement> placements(sizes.size());
    for (std::size_t index : order) {
        const int w = sizes[index].width + padding;
        const int h = sizes[index].height + padding;
        int bestShort = INT_MAX, bestLong = INT_MAX;
        std::optional<Rect> best;
        for (const Rect& f : freeRects) {
            if (f.w < w || f.h < h) continue;
            // The smaller leftover decides, then the larger, then the topmost and leftmost
            // position.
            const int shortSide = std::min(f.w - w, f.h - h);
            const int longSide = std::max(f.w - w, f.h - h);
            if (shortSide < bestShort || (shortSide == bestShort && longSide < bestLong) ||
                (shortSide == bestShort && longSide == bestLong && best &&
                 (f.y < best->y || (f.y == best->y && f.x < best->x)))) {
                best = Rect{f.x, f.y, w, h};
                bestShort = shortSide;
                bestLong = longSide;
            }
        }
        if (!best) return std::nullopt;
        // Stored under the original index, so placements line up with sizes despite the sorting.
        placements[index] = {best->x, best->y};
        splitFree(freeRects, *best);
    }
    return placements;
}

}  // namespace packer
