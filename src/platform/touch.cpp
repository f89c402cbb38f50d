/*
 * Routes each touch event to a focused object, to the objects under its point, or to the
 * application-wide listeners. Hit testing first gathers candidates into a list of owning pointers
 * and only then calls listeners, so a listener may change the tree without upsetting the walk.
 * State per touch id holds the start point, last point and focus, and lasts until the touch ends
 * or is cancelled.
 */
#include "platform/touch.h"

#include "platform/group.h"

namespace engine {

namespace {
// An object marked hit testable takes touches even when invisible or fully transparent.
bool takesTouches(const DisplayObject& o) { return o.isHitTestable || (o.visible && o.alpha > 0); }
}  // namespace

// Walks depth first with children in reverse order, so the hits come out top-most first and a
// group follows its own children. Once blocked is set, nothing more is added.
void TouchDispatcher::collect(const std::shared_ptr<DisplayObject>& node, double x, double y,
                              std::vector<std::shared_ptr<DisplayObject>>& hits, bool& blocked) const {
    const auto barrier = barrier_.lock();
    if (node->isRemoved()) return;
    if (!takesTouches(*node)) {
        // An overlay still fading in blocks the scene below all the same.
        if (barrier && node == barrier) blocked = true;
        return;
    }
    if (node->isGroup()) {
        const auto& group = static_cast<const Group&>(*node);
        // A clipping group hides whatever lies outside its box.
        if (!group.clipsChildren() || group.DisplayObject::hitsPoint(x, y)) {
            const auto children = group.children();
            for (auto it = children.rbegin(); it != children.rend() && !blocked; ++it) {
                collect(*it, x, y, hits, blocked);
            }
        }
        if (blocked) return;
        if (node->hasTouchListeners()) {
            // A container is hit inside its box; a plain group where its
            // children's box lies.
            auto bounds = node->contentBounds();
            const bool hit =
                group.clipsChildren() ? group.DisplayObject::hitsPoint(x, y) : bounds && bounds->contains(x, y);
            if (hit) hits.push_back(node);
        }
    } else if (node->hasTouchListeners() && node->hitsPoint(x, y)) {
        hits.push_back(node);
    }
    // Set after the barrier and its children were collected, so they can still receive the touch.
    // The point need not lie on the barrier.
    if (barrier && node == barrier) blocked = true;
}

void TouchDispatcher::setFocus(const std::shared_ptr<DisplayObject>& object, int id) {
    if (!object) {
        auto it = active_.find(id);
        if (it != active_.end()) it->second.focus.reset();
        return;
    }
    active_[id].focus = object;
}

std::shared_ptr<DisplayObject> TouchDispatcher::focus(int id) const {
    auto it = active_.find(id);
    if (it == active_.end()) return nullptr;
    auto f = it->second.focus.lock();
    // A removed object loses the touch even while something still holds it; dispatch() then falls
    // back to hit testing.
    return f && !f->isRemoved() ? f : nullptr;
}

bool TouchDispatcher::dispatch(TouchPhase phase, double x, double y, int id) {
    // A new "began" replaces leftover state, focus included. A touch first seen in another phase
    // starts at its current point.
    if (phase == TouchPhase::began || !active_.count(id)) {
        active_[id] = Active{x, y, x, y, {}};
    }
    active_[id].x = x;
    active_[id].y = y;
    TouchEvent event;
    event.phase = phase;
    event.x = x;
    event.y = y;
    event.xStart = active_[id].xStart;
    event.yStart = active_[id].yStart;
    event.id = id;
    event.time = clock_.now();

    bool handled = false;
    if (auto focused = focus(id)) {
        event.target = focused;
        focused->dispatchTouch(event);
        // With a focus the touch counts as handled, whatever the listener answers.
        handled = true;
    } else {
        std::vector<std::shared_ptr<DisplayObject>> hits;
        bool blocked = false;
        if (auto root = root_.lock()) collect(root, x, y, hits, blocked);
        for (const auto& hit : hits) {
            if (hit->isRemoved()) continue;  // removed by an earlier listener
            event.target = hit;
            if (hit->dispatchTouch(event)) {
                handled = true;
                break;
            }
            // A listener that took the focus owns the touch from now on.
            if (focus(id)) {
                handled = true;
                break;
            }
        }
        if (!handled) {
            if (blocked) {
                handled = true;  // a modal overlay swallows it
            } else {
                event.target = nullptr;
                handled = runtime_.dispatchUntilHandled(event);
            }
        }
    }
    if (phase == TouchPhase::ended || phase == TouchPhase::cancelled) active_.erase(id);
    return handled;
}

void TouchDispatcher::cancelAll() {
    // Works on a copy because dispatch() erases the entry of each cancelled touch. The lookup
    // below skips touches that a listener ended meanwhile.
    const auto active = active_;
    for (const auto& [id, touch] : active) {
        if (active_.count(id)) dispatch(TouchPhase::cancelled, touch.x, touch.y, id);
    }
}

}  // namespace engine
