#pragma once
// Touch dispatch over the display tree.
//
// A touch goes to the visible objects with touch listeners under its point,
// top-most first, until one handles it (answers true); objects without a
// listener are transparent. Unhandled touches go to the application-wide
// listeners. An object may take focus for a touch: the rest of that touch goes
// to it alone. A modal barrier (an open modal overlay) takes every touch that
// reaches it: nothing below it and no application-wide listener sees it.
// In a window, the mouse is the touch.

#include <cstdint>
#include <map>
#include <memory>

#include "platform/clock.h"
#include "platform/display-object.h"
#include "platform/listener-list.h"

namespace engine {

enum class TouchPhase { began, moved, ended, cancelled };

struct TouchEvent {
    TouchPhase phase = TouchPhase::began;
    double x = 0;  // current point, content coordinates
    double y = 0;
    double xStart = 0;  // where the touch began
    double yStart = 0;
    int id = 0;  // which touch (finger)
    Ms time = 0;
    // The object the event is delivered to; null for application-wide listeners.
    std::shared_ptr<DisplayObject> target{};
};

class TouchDispatcher {
public:
    using Listener = std::function<bool(const TouchEvent&)>;

    explicit TouchDispatcher(const Clock& clock) : clock_(clock) {}

    // The tree hit testing walks (the engine's root).
    void setRoot(std::shared_ptr<DisplayObject> root) { root_ = std::move(root); }
    // Objects drawn below the barrier get no touch while it is set; a null
    // barrier clears it.
    void setModalBarrier(std::shared_ptr<DisplayObject> barrier) { barrier_ = barrier; }
    bool hasModalBarrier() const { return !barrier_.expired(); }

    ListenerId addAppListener(Listener fn) { return runtime_.add(std::move(fn)); }
    bool removeAppListener(ListenerId id) { return runtime_.remove(id); }

    // The rest of touch `id` goes to `object` (null releases the focus).
    void setFocus(const std::shared_ptr<DisplayObject>& object, int id = 0);
    std::shared_ptr<DisplayObject> focus(int id = 0) const;

    // Delivers one touch event in content coordinates; true when handled.
    bool dispatch(TouchPhase phase, double x, double y, int id = 0);
    // Cancels every touch in progress: each gets a "cancelled" at its last
    // point, delivered as any other phase (to its focus, else by hit test).
    void cancelAll();

private:
    struct Active {
        double xStart = 0;
        double yStart = 0;
        double x = 0;  // the last point
        double y = 0;
        std::weak_ptr<DisplayObject> focus{};
    };
    void collect(const std::shared_ptr<DisplayObject>& node, double x, double y,
                 std::vector<std::shared_ptr<DisplayObject>>& hits, bool& blocked) const;

    const Clock& clock_;
    std::weak_ptr<DisplayObject> root_;
    std::weak_ptr<DisplayObject> barrier_;
    ListenerList<bool(const TouchEvent&)> runtime_;
    std::map<int, Active> active_;
};

}  // namespace engine
