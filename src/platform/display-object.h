#pragma once
// Base of every object in the display tree.
//
// Objects are held by std::shared_ptr; a group owns its children. Removing an
// object (removeSelf) takes it and all its children out of the tree for good:
// the memory stays valid while anyone holds a pointer, but the object is never
// drawn, touched or tweened again and calls on it are harmless. Inserting an
// object into another group moves it (that is not a removal).
//
// Coordinates: an object sits at (x, y) in its parent, rotated by `rotation`
// degrees clockwise and scaled by xScale/yScale around that point. Its own
// box of width() x height() is placed so that (anchorX, anchorY) of the box
// (0.5, 0.5 = the centre, the default) lies on that point. Groups have no box
// of their own: their children are placed relative to the group's origin.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/listener-list.h"
#include "platform/render-context.h"

namespace engine {

class Group;
struct TouchEvent;

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

// An axis-aligned box in content coordinates.
struct Bounds {
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
    double width() const { return xMax - xMin; }
    double height() const { return yMax - yMin; }
    bool contains(double px, double py) const { return px >= xMin && px <= xMax && py >= yMin && py <= yMax; }
};

// A 2D affine transform: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Transform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Transform then(const Transform& outer) const;  // outer after this
    std::optional<Transform> inverse() const;
};

// The content-space box around a local box under a transform.
Bounds transformBounds(const Transform& t, const Bounds& local);

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    using TouchListener = std::function<bool(const TouchEvent&)>;

    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    double x = 0;
    double y = 0;
    double xScale = 1;
    double yScale = 1;
    double rotation = 0;  // degrees, clockwise
    double alpha = 1;
    bool visible = true;
    double anchorX = 0.5;
    double anchorY = 0.5;
    // Touch goes to an object even when it is invisible or fully transparent.
    bool isHitTestable = false;

    // Size of the object's own box in local units (before scaling).
    virtual double width() const { return 0; }
    virtual double height() const { return 0; }
    // Resizes where meaningful (rectangles, images, containers); else nothing.
    virtual void setWidth(double) {}
    virtual void setHeight(double) {}

    void setPosition(double px, double py) {
        x = px;
        y = py;
    }
    void setScale(double sx, double sy) {
        xScale = sx;
        yScale = sy;
    }

    // The group that holds the object, or null.
    Group* parent() const { return parent_; }
    std::shared_ptr<Group> parentPtr() const;
    // Takes the object (and its children) out of the tree for good.
    void removeSelf();
    bool isRemoved() const { return removed_; }
    // True while the object is in the tree under `root`.
    bool isDescendantOf(const DisplayObject& root) const;

    // The transform from local units to the parent's units (position,
    // rotation, scale), as a renderer composes it.
    Transform localTransform() const;
    // The transform from local units to the tree's root (content coordinates
    // when the root is the stage).
    Transform localToContentTransform() const;
    Point localToContent(double lx, double ly) const;
    // Nothing when the object is scaled to zero.
    std::optional<Point> contentToLocal(double cx, double cy) const;
    // The object's (for groups: its children's) box in content coordinates;
    // nothing for an empty group.
    virtual std::optional<Bounds> contentBounds() const;
    // The own box in local units: (-anchorX w, -anchorY h) to (..).
    Bounds localBox() const;

    // Touch listeners: true answers "handled" and stops the search.
    ListenerId addTouchListener(TouchListener fn);
    bool removeTouchListener(ListenerId id);
    bool hasTouchListeners() const { return !touchListeners_.empty(); }
    // Calls the listeners in order until one handles the event.
    bool dispatchTouch(const TouchEvent& event);

    // Whether a content point hits the object's own box (not its children).
    virtual bool hitsPoint(double cx, double cy) const;

    // Draws the object (not its children). Renderers override by type; the
    // logic layer does nothing here.
    virtual void draw(RenderContext&) const {}
    // Where the object's own drawing can reach, in local units (its box by
    // default); nothing when it draws nothing.
    virtual std::optional<Bounds> drawBounds() const { return localBox(); }
    // Moves on whenever what draw() shows changes in a way the object's
    // position, size and opacity do not tell (types that draw themselves).
    std::uint64_t drawRevision() const { return drawRevision_; }

    virtual bool isGroup() const { return false; }

protected:
    DisplayObject() = default;
    // Called when the object is removed for good (once).
    virtual void onRemoved() {}
    // What draw() shows has changed (see drawRevision).
    void markDrawChanged() { ++drawRevision_; }

private:
    friend class Group;
    void markRemoved();

    Group* parent_ = nullptr;
    bool removed_ = false;
    std::uint64_t drawRevision_ = 0;
    ListenerList<bool(const TouchEvent&)> touchListeners_;
};

}  // namespace engine
