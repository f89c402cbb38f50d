/*
 * Finds the pixels that differ between two frames by comparing flat lists of what was drawn.
 * update() has walk() fill next_ with a box and a digest for each drawing object, compares it with
 * seen_ from the frame before, then swaps the two. While both lists name the same objects in step,
 * compare() takes them pairwise; from the first difference on, compareTails() matches them by
 * address. A changed object damages its old and its new box, so the pixels it left are redrawn
 * too.
 */
#include "platform/damage-tracker.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <string_view>
#include <typeinfo>
#include <unordered_map>

#include "platform/group.h"
#include "platform/image.h"
#include "platform/line.h"
#include "platform/rect.h"
#include "platform/text.h"

namespace engine {

namespace {

// A word-at-a-time mix (a multiply and a rotation per word): a digest to
// tell frames apart, not a security measure.
class Digest {
public:
    Digest& add(std::uint64_t v) {
        // Each word is mixed into the result of those before it, so the order of the fields
        // counts.
        value_ = std::rotl((value_ ^ v) * 0x9E3779B97F4A7C15ull, 29);
        return *this;
    }
    // Takes the bit pattern: 0.0 and -0.0 differ, which costs at most a needless redraw.
    Digest& add(double v) { return add(std::bit_cast<std::uint64_t>(v)); }
    Digest& add(bool v) { return add(std::uint64_t{v}); }
    Digest& add(int v) { return add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
    Digest& add(const void* p) { return add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
    Digest& add(std::string_view s) { return add(static_cast<std::uint64_t>(std::hash<std::string_view>{}(s))); }
    Digest& add(const Color& c) { return add(c.r).add(c.g).add(c.b).add(c.a); }
    Digest& add(const Bounds& b) { return add(b.xMin).add(b.yMin).add(b.xMax).add(b.yMax); }
    Digest& add(const Transform& t) { return add(t.a).add(t.b).add(t.c).add(t.d).add(t.tx).add(t.ty); }
    Digest& add(const PixelRect& r) { return add(r.x0).add(r.y0).add(r.x1).add(r.y1); }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xCBF29CE484222325ull;
};

void addRect(Digest& d, const Rect& rect) {
    // The has_value() flag goes in before the optional fields, so a missing stroke and a present
    // one feed different words.
    d.add(rect.fill).add(static_cast<int>(rect.blend)).add(rect.strokeWidth).add(rect.stroke.has_value());
    if (rect.stroke) d.add(*rect.stroke);
    d.add(rect.gradient.has_value());
    if (const auto& g = rect.gradient) {
        d.add(g->from).add(g->to).add(static_cast<int>(g->direction));
        const auto [from, to] = g->unitPoints();
        d.add(from.x).add(from.y).add(to.x).add(to.y);
    }
}

// The sheet counts by its address, not by its pixels.
void addImage(Digest& d, const Image& image) { d.add(image.sheet().get()).add(image.frameNumber()).add(image.tint); }

void addText(Digest& d, const Text& text) {
    d.add(std::string_view(text.text()))
        .add(std::string_view(text.font()))
        .add(text.fontSize())
        .add(text.wrapWidth())
        .add(static_cast<int>(text.align()))
        .add(text.color());
}

// What the object draws, beyond where: its type's own fields.
void addDrawing(Digest& d, const DisplayObject& node) {
    if (const auto* rect = dynamic_cast<const Rect*>(&node)) {
        addRect(d, *rect);
    } else if (const auto* image = dynamic_cast<const Image*>(&node)) {
        addImage(d, *image);
    } else if (const auto* line = dynamic_cast<const Line*>(&node)) {
        d.add(line->stroke).add(line->strokeWidth).add(line->end().x).add(line->end().y);
    } else if (const auto* text = dynamic_cast<const Text*>(&node)) {
        addText(d, *text);
    } else {
        // The string_view is needed: a bare const char* would pick the const void* overload and
        // digest the address. A type that lands here shows a change in its own drawing only
        // through drawRevision().
        d.add(std::string_view(typeid(node).name())).add(node.drawRevision());
    }
}

// The whole pixels a content box touches, with one pixel for antialiasing.
PixelRect pixelBox(const Bounds& b) {
    // Clamped so that the cast to int and later width sums stay in range; 10.2 to 20.5 becomes 9
    // to 22.
    auto lo = [](double v) { return static_cast<int>(std::clamp(std::floor(v) - 1, -1e8, 1e8)); };
    auto hi = [](double v) { return static_cast<int>(std::clamp(std::ceil(v) + 1, -1e8, 1e8)); };
    return {lo(b.xMin), lo(b.yMin), hi(b.xMax), hi(b.yMax)};
}

}  // namespace

void DamageTracker::reset() {
    seen_.clear();
    fresh_ = true;
}

// The digest covers the exact transform, so a move of less than a pixel counts even where the box
// stays the same.
void DamageTracker::compare(const Seen& before, const Seen& now, DamageRegion& damage) {
    // An object alive at the address seen before is that object.
    if (!before.alive.expired() && before.digest == now.digest && before.box == now.box) return;
    damage.add(before.box);
    damage.add(now.box);
}

void DamageTracker::compareTails(std::size_t from, DamageRegion& damage) const {
    std::unordered_map<const DisplayObject*, std::size_t> before, now;
    for (std::size_t i = from; i < seen_.size(); ++i) before.emplace(seen_[i].object, i);
    for (std::size_t i = from; i < next_.size(); ++i) now.emplace(next_[i].object, i);
    // Order among the objects seen both times: one that now follows another
    // object than before was raised or lowered past something.
    auto predecessors = [from](const std::vector<Seen>& walk, const auto& other) {
        std::unordered_map<const DisplayObject*, const DisplayObject*> out;
        const DisplayObject* last = nullptr;
        for (std::size_t i = from; i < walk.size(); ++i) {
            // Skipping objects missing from the other walk keeps a removal from looking like a
            // reorder: when B, C becomes C, an unchanged C has no predecessor in either walk and
            // only B is damaged. When B, C becomes C, B, both predecessors change and both are
            // redrawn.
            if (!other.contains(walk[i].object)) continue;
            out.emplace(walk[i].object, last);
            last = walk[i].object;
        }
        return out;
    };
    // Objects in both walks appear in both maps, so the at() calls below find their keys.
    const auto orderBefore = predecessors(seen_, now);
    const auto orderNow = predecessors(next_, before);
    for (std::size_t i = from; i < next_.size(); ++i) {
        const Seen& seen = next_[i];
        auto old = before.find(seen.object);
        if (old == before.end()) {
            damage.add(seen.box);
        } else if (orderBefore.at(seen.object) != orderNow.at(seen.object)) {
            damage.add(seen_[old->second].box);
            damage.add(seen.box);
        } else {
            compare(seen_[old->second], seen, damage);
        }
    }
    for (std::size_t i = from; i < seen_.size(); ++i) {
        // Objects that were removed, hidden or clipped away are not in next_ and leave only their
        // old box.
        if (!now.contains(seen_[i].object)) damage.add(seen_[i].box);
    }
}

DamageRegion DamageTracker::update(const DisplayObject& root, const Transform& toPixels, PixelRect frame) {
    DamageRegion damage(frame);
    // Boxes kept from another frame were cut to that frame and cannot be compared with the new
    // ones.
    if (frame != frame_) fresh_ = true;
    frame_ = frame;
    // After the swap at the end of each update, next_ still holds the walk before last.
    next_.clear();
    walk(root, toPixels, 1, frame, 0);

    if (fresh_) {
        damage.addAll();
    } else {
        std::size_t i = 0;
        for (const std::size_t n = std::min(seen_.size(), next_.size()); i < n; ++i) {
            if (seen_[i].object != next_[i].object) break;
            compare(seen_[i], next_[i], damage);
        }
        // Entries are left over when the orders part or when one list is longer.
        if (i < seen_.size() || i < next_.size()) compareTails(i, damage);
    }
    std::swap(seen_, next_);
    fresh_ = false;
    return damage;
}

void DamageTracker::walk(const DisplayObject& node, const Transform& parent, double parentAlpha, const PixelRect& clip,
                         std::uint64_t clipDigest) {
    // The painter's rules: hidden, removed, transparent or flattened objects
    // draw nothing, and neither do their children.
    if (!node.visible || node.isRemoved()) return;
    const double alpha = parentAlpha * node.alpha;
    if (alpha <= 0 || node.xScale == 0 || node.yScale == 0) return;
    const Transform transform = node.localTransform().then(parent);

    if (node.isGroup()) {
        const auto& group = static_cast<const Group&>(node);
        PixelRect inner = clip;
        std::uint64_t innerDigest = clipDigest;
        if (group.clipsChildren()) {
            const Bounds box = group.localBox();
            inner = clip.intersection(pixelBox(transformBounds(transform, box)));
            // The clip's exact transform goes in besides its whole-pixel box: a clip that shifts
            // by a fraction of a pixel can change what its children show while their boxes stay
            // the same.
            innerDigest = Digest().add(clipDigest).add(transform).add(box).value();
            if (inner.empty()) return;
        }
        for (const auto& child : group.children()) walk(*child, transform, alpha, inner, innerDigest);
        return;
    }

    const std::optional<Bounds> reach = node.drawBounds();
    if (!reach) return;
    // Cut to the clip, so objects outside it are not listed and their moves out there damage
    // nothing.
    const PixelRect box = pixelBox(transformBounds(transform, *reach)).intersection(clip);
    if (box.empty()) return;
    Digest digest;
    digest.add(transform).add(alpha).add(clipDigest).add(*reach);
    addDrawing(digest, node);
    // The weak_ptr keeps no object alive. An object that no shared_ptr owns gives an expired one,
    // and compare() then damages it every frame.
    next_.push_back({&node, node.weak_from_this(), box, digest.value()});
}

}  // namespace engine
