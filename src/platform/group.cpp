/*
 * Keeps the tree of display objects consistent: a group owns its children through shared pointers,
 * while each child points back with a plain parent_. Both sides have to change together, so moves
 * between or within groups go through detach, which unlinks a child without marking it removed.
 * Removal for good goes through the child's removeSelf instead, and onRemoved passes it down to
 * the group's own children.
 */
#include "platform/group.h"

#include <algorithm>

namespace engine {

std::shared_ptr<Group> Group::create() { return std::shared_ptr<Group>(new Group()); }

Group::~Group() {
    // Children held elsewhere can outlive the group, and their parent_ would dangle.
    for (auto& c : children_) c->parent_ = nullptr;
}

bool Group::insertAt(std::size_t index, const std::shared_ptr<DisplayObject>& child) {
    if (!child || child->isRemoved() || isRemoved()) return false;
    for (const DisplayObject* p = this; p; p = p->parent_) {
        if (p == child.get()) return false;  // would make a cycle
    }
    // The argument may refer to an element of the old group's own vector, which detach erases;
    // this copy keeps the object alive.
    auto keep = child;
    if (child->parent_) child->parent_->detach(*child);
    // Clamped only after the detach, which may have shortened this very list. Moving a within [a,
    // b, c] to index 3 leaves [b, c], so the index drops to 2 and the result is [b, c, a].
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    keep->parent_ = this;
    return true;
}

bool Group::insert(const std::shared_ptr<DisplayObject>& child) {
    // Re-inserting a child of this group moves it to the top.
    return insertAt(children_.size(), child);
}

std::shared_ptr<DisplayObject> Group::detach(const DisplayObject& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    auto held = *it;
    children_.erase(it);
    held->parent_ = nullptr;
    return held;
}

bool Group::remove(const std::shared_ptr<DisplayObject>& child) {
    if (!child || child->parent_ != this) return false;
    child->removeSelf();
    return true;
}

bool Group::removeAt(std::size_t index) {
    if (index >= children_.size()) return false;
    auto child = children_[index];
    child->removeSelf();
    return true;
}

void Group::removeAll() {
    // Nothing else here shortens the list, so the loop ends only because removeSelf takes the
    // child out of it.
    while (!children_.empty()) {
        auto child = children_.back();
        child->removeSelf();
    }
}

void Group::onRemoved() {
    // Children go with their group, top first.
    // Children go with their group, top first, and are released so that a
    // removed group someone still holds does not keep its whole tree alive.
    auto kids = std::move(children_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before the
    // children are marked.
    children_.clear();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        (*it)->parent_ = nullptr;
        (*it)->markRemoved();
    }
}

std::shared_ptr<DisplayObject> Group::child(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

std::optional<std::size_t> Group::indexOf(const DisplayObject& child) const {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == &child) return i;
    }
    return std::nullopt;
}

// Does nothing for an object that is not a direct child. With [a, b, c], bringing a forward gives
// [b, c, a].
void Group::toFront(const DisplayObject& child) {
    if (auto held = detach(child)) {
        children_.push_back(held);
        held->parent_ = this;
    }
}

void Group::toBack(const DisplayObject& child) {
    if (auto held = detach(child)) {
        children_.insert(children_.begin(), held);
        held->parent_ = this;
    }
}

// The union of the children's boxes: x ranges 0 to 10 and 5 to 20 give 0 to 20. Children without
// bounds are skipped, and if none has any the result is nothing.
std::optional<Bounds> Group::contentBounds() const {
    std::optional<Bounds> out;
    for (const auto& c : children_) {
        auto b = c->contentBounds();
        if (!b) continue;
        if (!out) {
            out = b;
        } else {
            out->xMin = std::min(out->xMin, b->xMin);
            out->yMin = std::min(out->yMin, b->yMin);
            out->xMax = std::max(out->xMax, b->xMax);
            out->yMax = std::max(out->yMax, b->yMax);
        }
    }
    return out;
}

void toFront(DisplayObject& object) {
    if (auto* p = object.parent()) p->toFront(object);
}

void toBack(DisplayObject& object) {
    if (auto* p = object.parent()) p->toBack(object);
}

}  // namespace engine
