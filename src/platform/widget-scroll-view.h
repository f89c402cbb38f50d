#pragma once
// A scroll view: a clipped window of width x height onto a content group that
// scrolls along one axis (vertical unless asked otherwise), without a
// background. Content is placed from the view's top-left corner. Dragging
// moves the content; released, it glides on and slows down, and content
// pulled past either end springs back. A pressable widget inside hands its
// touch over to the view when the touch turns into a drag.
#include "platform/container.h"
#include "platform/listener-list.h"

#include <deque>
#include <memory>

namespace engine {

class Engine;
class TouchDispatcher;
struct TouchEvent;

enum class ScrollAxis { vertical, horizontal };

struct ScrollViewParams {
    double width = 0;
    double height = 0;
    ScrollAxis axis = ScrollAxis::vertical;
};

// How far (content units along the scroll axis) a touch moves before it is
// a drag rather than a tap.
inline constexpr double SCROLL_DRAG_THRESHOLD = 10;

class ScrollView : public Container {
public:
    static std::shared_ptr<ScrollView> create(Engine& engine, ScrollViewParams params);

    Group& content() { return *content_; }
    bool insertContent(const std::shared_ptr<DisplayObject>& object) { return content_->insert(object); }

    // How far the content is moved along the axis: 0 at the start, negative
    // when scrolled on.
    double scrollPosition() const { return position_; }
    // The lowest scroll position (content longer than the view ends flush).
    double minScrollPosition() const;
    // Moves at once, within bounds, and stops any glide.
    void scrollTo(double position);
    bool isDragging() const { return dragging_; }
    bool isGliding() const { return gliding_; }

    // Whether this touch has moved far enough along the axis to be a drag.
    bool isDrag(const TouchEvent& event) const;
    // Takes over a touch that began on a widget inside and drags from there.
    void takeFocus(const TouchEvent& event);

private:
    ScrollView(Engine& engine, ScrollViewParams params);
    bool onTouch(const TouchEvent& event);
    void onFrame(double deltaMs);
    void drag(const TouchEvent& event);
    void release(const TouchEvent& event);
    void place();
    double along(double across, double down) const { return params_.axis == ScrollAxis::vertical ? down : across; }

    struct Sample {
        double time;
        double position;
    };

    TouchDispatcher& touch_;
    ScrollViewParams params_;
    std::shared_ptr<Group> content_;
    double position_ = 0;
    double velocity_ = 0;  // units per ms
    bool dragging_ = false;
    bool gliding_ = false;
    double dragStartTouch_ = 0;
    double dragStartPosition_ = 0;
    std::deque<Sample> samples_;
};

}  // namespace engine
