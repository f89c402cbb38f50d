/*
 * Keeps one position along the axis, which place() turns into the content group's offset. Drags
 * set it directly and record samples; release() derives a speed from those samples and sets
 * gliding_, and onFrame() then moves the position until it settles within bounds. Starting a drag
 * clears gliding_, so the frame listener does not move the content against the finger.
 */
#include "platform/widget-scroll-view.h"

#include "platform/engine.h"
#include "platform/rect.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double VELOCITY_WINDOW_MS = 100;  // the release speed is the last tenth of a second's
constexpr double GLIDE_KEEP_PER_FRAME = 0.95;
constexpr double OVERSHOOT_KEEP_PER_FRAME = 0.5;
constexpr double SPRING_PULL_PER_FRAME = 0.3;
constexpr double STOP_SPEED = 0.01;  // units per ms
constexpr double SETTLED = 0.5;      // units from the bound

}  // namespace

std::shared_ptr<ScrollView> ScrollView::create(Engine& engine, ScrollViewParams params) {
    std::shared_ptr<ScrollView> view(new ScrollView(engine, params));
    // An invisible pane over the whole view, so that the view takes touches
    // where it has no content.
    auto pane = Rect::create(params.width, params.height);
    pane->alpha = 0;
    pane->isHitTestable = true;
    view->insert(pane);
    view->insert(view->content_);
    view->place();

    std::weak_ptr<ScrollView> weak = view;
    // The listener needs its own id to unregister, but the id exists only once addFrameListener()
    // returns, so both share it through this pointer. The weak pointer keeps the listener from
    // holding the view alive.
    auto id = std::make_shared<ListenerId>();
    *id = engine.addFrameListener([weak, id, &engine](const FrameEvent& frame) {
        auto self = weak.lock();
        if (!self || self->isRemoved()) {
            engine.removeFrameListener(*id);
            return;
        }
        self->onFrame(frame.delta);
    });
    return view;
}

ScrollView::ScrollView(Engine& engine, ScrollViewParams params)
    : Container(std::max(0.0, params.width), std::max(0.0, params.height)),
      touch_(engine.touch()),
      params_(params),
      content_(Group::create()) {
    addTouchListener([this](const TouchEvent& event) { return onTouch(event); });
}

void ScrollView::place() {
    bool vertical = params_.axis == ScrollAxis::vertical;
    content_->x = -width() * anchorX + (vertical ? 0 : position_);
    content_->y = -height() * anchorY + (vertical ? position_ : 0);
    // Child 0 is the pane, since create() inserts it before the content. It stays over the view
    // while the content moves.
    if (auto pane = child(0)) pane->setPosition(width() * (0.5 - anchorX), height() * (0.5 - anchorY));
}

double ScrollView::minScrollPosition() const {
    double extent = 0;
    for (const auto& object : content_->children()) {
        auto bounds = object->contentBounds();
        if (!bounds) continue;
        // Converting to the content group's own coordinates takes the current scroll out of the
        // measurement.
        auto corner = content_->contentToLocal(bounds->xMax, bounds->yMax);
        if (corner) extent = std::max(extent, along(corner->x, corner->y));
    }
    double view = params_.axis == ScrollAxis::vertical ? height() : width();
    // A 400 high view with content reaching 1000 gives -600; content reaching only 300 gives 0, so
    // it cannot scroll.
    return std::min(0.0, view - extent);
}

void ScrollView::scrollTo(double position) {
    position_ = std::clamp(position, minScrollPosition(), 0.0);
    velocity_ = 0;
    gliding_ = false;
    place();
}

bool ScrollView::isDrag(const TouchEvent& event) const {
    // Only movement along the axis counts, in either direction: in a vertical view, 30 across and
    // 8 down is no drag.
    return std::abs(along(event.x, event.y) - along(event.xStart, event.yStart)) > SCROLL_DRAG_THRESHOLD;
}

void ScrollView::takeFocus(const TouchEvent& event) {
    touch_.setFocus(shared_from_this(), event.id);
    dragging_ = true;
    gliding_ = false;
    // Measured from where the touch began, so the content at once catches up with the distance
    // moved before the handover.
    dragStartTouch_ = along(event.xStart, event.yStart);
    dragStartPosition_ = position_;
    samples_.clear();
    drag(event);
}

bool ScrollView::onTouch(const TouchEvent& event) {
    switch (event.phase) {
        case TouchPhase::began:
            touch_.setFocus(shared_from_this(), event.id);
            dragging_ = true;
            gliding_ = false;
            velocity_ = 0;
            dragStartTouch_ = along(event.x, event.y);
            dragStartPosition_ = position_;
            samples_.clear();
            samples_.push_back({event.time, position_});
            return true;
        case TouchPhase::moved:
            if (dragging_) drag(event);
            return true;
        case TouchPhase::ended:
        case TouchPhase::cancelled:
            if (dragging_) release(event);
            return true;
    }
    return true;
}

void ScrollView::drag(const TouchEvent& event) {
    double wanted = dragStartPosition_ + along(event.x, event.y) - dragStartTouch_;
    double low = minScrollPosition();
    // Past either end the content follows the finger at half the pace.
    if (wanted > 0) wanted /= 2;
    // With low at -600, a wanted position of -640 becomes -620.
    if (wanted < low) wanted = low + (wanted - low) / 2;
    position_ = wanted;
    samples_.push_back({event.time, position_});
    while (samples_.size() > 2 && samples_.front().time < event.time - VELOCITY_WINDOW_MS) samples_.pop_front();
    place();
}

void ScrollView::release(const TouchEvent& event) {
    dragging_ = false;
    if (touch_.focus(event.id).get() == this) touch_.setFocus(nullptr, event.id);
    velocity_ = 0;
    if (samples_.size() >= 2) {
        const Sample& first = samples_.front();
        const Sample& last = samples_.back();
        // A finger held still for more than the window before release leaves the speed at 0.
        // Otherwise, moving from -100 to -150 in 100 ms gives -0.5 units per ms.
        if (last.time > first.time && event.time - last.time <= VELOCITY_WINDOW_MS) {
            velocity_ = (last.position - first.position) / (last.time - first.time);
        }
    }
    samples_.clear();
    // Set even at zero speed, so that content released past an end still springs back.
    gliding_ = true;
}

void ScrollView::onFrame(double deltaMs) {
    if (!gliding_ || deltaMs <= 0) return;
    const double frames = deltaMs / kFrameMs;
    const double low = minScrollPosition();
    const bool outside = position_ > 0 || position_ < low;
    position_ += velocity_ * deltaMs;
    // Raising the factor to the number of frames elapsed ties the slowdown to time, not to the
    // number of calls. After one frame a speed of 0.5 becomes 0.475 inside the bounds, or 0.25
    // outside.
    velocity_ *= std::pow(outside ? OVERSHOOT_KEEP_PER_FRAME : GLIDE_KEEP_PER_FRAME, frames);
    if (std::abs(velocity_) < STOP_SPEED) velocity_ = 0;
    if (velocity_ == 0) {
        double bound = std::clamp(position_, low, 0.0);
        // The spring acts only once the speed has dropped to 0. Content 20 past an end moves back
        // 6 in one frame, leaving 14.
        position_ += (bound - position_) * (1 - std::pow(1 - SPRING_PULL_PER_FRAME, frames));
        if (std::abs(bound - position_) < SETTLED) {
            position_ = bound;
            gliding_ = false;
        }
    }
    place();
}

}  // namespace engine
