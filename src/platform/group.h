#pragma once
// A display group: ordered children, the last drawn on top. Removing a group
// removes its children with it and releases them.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/display-object.h"

namespace engine {

class Group : public DisplayObject {
public:
    static std::shared_ptr<Group> create();
    ~Group() override;

    // Appends the child on top (moving it out of its old group). A removed
    // object, the group itself or one of its ancestors cannot be inserted.
    bool insert(const std::shared_ptr<DisplayObject>& child);
    // Inserts at a position from 0 (bottom); positions past the end append.
    bool insertAt(std::size_t index, const std::shared_ptr<DisplayObject>& child);
    // Removes the child for good (as its removeSelf).
    bool remove(const std::shared_ptr<DisplayObject>& child);
    bool removeAt(std::size_t index);
    // Removes every child for good, top first.
    void removeAll();

    std::size_t numChildren() const { return children_.size(); }
    // The child at a position from 0, or null.
    std::shared_ptr<DisplayObject> child(std::size_t index) const;
    // Position of a direct child, or nothing.
    std::optional<std::size_t> indexOf(const DisplayObject& child) const;
    // The children bottom first. Copy it before changing the group while walking.
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

    void toFront(const DisplayObject& child);
    void toBack(const DisplayObject& child);

    std::optional<Bounds> contentBounds() const override;
    bool hitsPoint(double, double) const override { return false; }
    bool isGroup() const override { return true; }

    // Whether children are clipped to the group's own box (containers).
    virtual bool clipsChildren() const { return false; }

protected:
    Group() = default;
    void onRemoved() override;

private:
    friend class DisplayObject;
    std::shared_ptr<DisplayObject> detach(const DisplayObject& child);

    std::vector<std::shared_ptr<DisplayObject>> children_;
};

// Moves an object to the top / bottom of its group.
void toFront(DisplayObject& object);
void toBack(DisplayObject& object);

}  // namespace engine
