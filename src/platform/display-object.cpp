#include "platform/display-object.h"

#include <cmath>
#include <numbers>

#include "platform/group.h"
#include "platform/touch.h"

namespace engine {

// Places display objects in content coordinates, tests points against them and ends their life in
// the tree. An object's position, rotation and scale become one Transform; chaining these outward
// along parent_ gives its place in content, and the inverse carries a content point back to be
// tested against localBox(). Removal runs from removeSelf() to markRemoved(), which sets the
// removed_ flag that adding listeners and dispatching touches check first. Removal, dispatch and
// parentPtr() use shared_from_this(), so objects must be owned by a std::shared_ptr.
Transform Transform::then(const Transform& o) const {
    // o ∘ this
    return {o.a * a + o.c * b, o.b * a + o.d * b,          o.a * c + o.c * d,
            o.b * c + o.d * d, o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty};
}

std::optional<Transform> Transform::inverse() const {
    const double det = a * d - b * c;
    // A determinant near zero means the object is flattened, as with xScale 0: many local points
    // share one content point and no inverse exists.
    if (std::abs(det) < 1e-12) return std::nullopt;
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return Transform{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

DisplayObject::~DisplayObject() = default;

std::shared_ptr<Group> DisplayObject::parentPtr() const {
    if (!parent_) return nullptr;
    return std::static_pointer_cast<Group>(parent_->shared_from_this());
}

void DisplayObject::removeSelf() {
    if (removed_) return;
    // Keep ourselves alive until the removal is complete, even when the
    // parent held the last reference.
    auto self = shared_from_this();
    if (parent_) parent_->detach(*this);
    markRemoved();
}

void DisplayObject::markRemoved() {
    if (removed_) return;
    // Set before onRemoved() runs, so that a removeSelf() reached from there returns at once.
    removed_ = true;
    touchListeners_.clear();
    onRemoved();
}

bool DisplayObject::isDescendantOf(const DisplayObject& root) const {
    for (const DisplayObject* p = this; p; p = p->parent_) {
        // The walk starts at this object, so an object counts as its own descendant unless it has
        // been removed.
        if (p == &root) return !removed_;
    }
    return false;
}

Transform DisplayObject::localTransform() const {
    const double rad = rotation * std::numbers::pi / 180.0;
    const double cs = std::cos(rad), sn = std::sin(rad);
    return {cs * xScale, sn * xScale, -sn * yScale, cs * yScale, x, y};
}

Transform DisplayObject::localToContentTransform() const {
    Transform t;
    // The order matters: the object's own transform applies first, then its parent's, out to the
    // root.
    for (const DisplayObject* o = this; o; o = o->parent_) t = t.then(o->localTransform());
    return t;
}

Point DisplayObject::localToContent(double lx, double ly) const { return localToContentTransform().apply({lx, ly}); }

std::optional<Point> DisplayObject::contentToLocal(double cx, double cy) const {
    auto inv = localToContentTransform().inverse();
    if (!inv) return std::nullopt;
    return inv->apply({cx, cy});
}

Bounds DisplayObject::localBox() const {
    const double w = width(), h = height();
    // With w = 100 and anchorX = 0.5 the box runs from -50 to 50; with anchorX = 0 it runs from 0
    // to 100.
    return {-anchorX * w, -anchorY * h, (1 - anchorX) * w, (1 - anchorY) * h};
}

Bounds transformBounds(const Transform& t, const Bounds& b) {
    // Rotation can make any corner the outermost one, so all four are needed.
    const Point corners[] = {t.apply({b.xMin, b.yMin}), t.apply({b.xMax, b.yMin}), t.apply({b.xMin, b.yMax}),
                             t.apply({b.xMax, b.yMax})};
    Bounds out{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Point& p : corners) {
        out.xMin = std::min(out.xMin, p.x);
        out.yMin = std::min(out.yMin, p.y);
        out.xMax = std::max(out.xMax, p.x);
        out.yMax = std::max(out.yMax, p.y);
    }
    return out;
}

std::optional<Bounds> DisplayObject::contentBounds() const {
    return transformBounds(localToContentTransform(), localBox());
}

ListenerId DisplayObject::addTouchListener(TouchListener fn) {
    if (removed_ || !fn) return {};
    return touchListeners_.add(std::move(fn));
}

bool DisplayObject::removeTouchListener(ListenerId id) { return touchListeners_.remove(id); }

bool DisplayObject::dispatchTouch(const TouchEvent& event) {
    if (removed_) return false;
    auto self = shared_from_this();  // a handler may remove its own object
    return touchListeners_.dispatchUntilHandled(event);
}

bool DisplayObject::hitsPoint(double cx, double cy) const {
    auto local = contentToLocal(cx, cy);
    return local && localBox().contains(local->x, local->y);
}

}  // namespace engine
