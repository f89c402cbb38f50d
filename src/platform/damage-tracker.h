#pragma once
// Which pixels of a frame changed since the last one drawn. Each frame the
// tracker walks the display tree as the painter will draw it and keeps, for
// every object that draws, its box in pixels and a digest of all that shows
// it: the whole transform from its parents, its opacity and clip, and what
// it draws (a rectangle's colours, an image's sheet, frame and tint, a
// text's words and style, another type's own draw revision). An object added,
// removed, moved, retinted, re-framed, shown, hidden, re-ordered or with new
// text damages its old and its new box; one that did not change damages
// nothing, so a still frame has nothing to draw.
//
// The tree's fields are plain public values that game code sets freely, so
// the tracker compares what it saw rather than asking every setter to tell.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/damage-region.h"
#include "platform/display-object.h"

namespace engine {

class DamageTracker {
public:
    // Walks `root` drawn through `toPixels` (its parent's units to the
    // frame's pixels) into a frame of `frame`; answers the pixels whose
    // drawing differs from the previous walk. The first walk, and the first
    // after reset(), damages the whole frame.
    DamageRegion update(const DisplayObject& root, const Transform& toPixels, PixelRect frame);
    // Forgets what was seen: the next update damages everything.
    void reset();
    // Objects that drew in the last walk.
    std::size_t trackedCount() const { return seen_.size(); }

private:
    struct Seen {
        const DisplayObject* object = nullptr;
        std::weak_ptr<const DisplayObject> alive;  // tells a new object at a gone one's address
        PixelRect box;
        std::uint64_t digest = 0;
    };

    void walk(const DisplayObject& node, const Transform& parent, double parentAlpha, const PixelRect& clip,
              std::uint64_t clipDigest);
    // Damage of one object seen in both walks.
    static void compare(const Seen& before, const Seen& now, DamageRegion& damage);
    // The walks from `from` on, where their orders part.
    void compareTails(std::size_t from, DamageRegion& damage) const;

    // Both walks in drawing order; most frames they list the same objects
    // in the same order, and are compared side by side without a lookup.
    std::vector<Seen> seen_;
    std::vector<Seen> next_;
    PixelRect frame_;
    bool fresh_ = true;
};

}  // namespace engine
