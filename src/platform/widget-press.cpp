/*
 * Turns a touch into a press: began takes the focus, moved updates the look or hands the touch to
 * an enclosing scroll view, and ended calls released() if the touch is still over the widget. Once
 * pressed_ is cleared, later moves and the release of that touch do nothing.
 */
#include "platform/widget-press.h"

#include "platform/engine.h"
#include "platform/widget-scroll-view.h"

namespace engine {

namespace {

// The nearest scroll view that holds the widget, if any.
ScrollView* enclosingScrollView(const DisplayObject& widget) {
    for (Group* group = widget.parent(); group; group = group->parent()) {
        if (auto* view = dynamic_cast<ScrollView*>(group)) return view;
    }
    return nullptr;
}

}  // namespace

PressWidget::PressWidget(Engine& engine) : touch_(engine.touch()) {
    addTouchListener([this](const TouchEvent& event) { return onTouch(event); });
}

void PressWidget::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Disabling during a press drops it, so the coming release does not act.
    if (!enabled && pressed_) endPress();
}

void PressWidget::endPress() {
    pressed_ = false;
    showPressed(false);
    // Focus that has already passed to another object is left alone.
    if (touch_.focus(touchId_).get() == this) touch_.setFocus(nullptr, touchId_);
}

bool PressWidget::onTouch(const TouchEvent& event) {
    switch (event.phase) {
        case TouchPhase::began:
            if (!enabled_) return false;
            pressed_ = true;
            touchId_ = event.id;
            showPressed(true);
            touch_.setFocus(shared_from_this(), event.id);
            return true;
        case TouchPhase::moved: {
            if (!pressed_) return true;
            auto bounds = contentBounds();
            // Leaving the bounds changes only the look; pressed_ stays set, so sliding back shows
            // the press again.
            showPressed(bounds && bounds->contains(event.x, event.y));
            if (ScrollView* view = enclosingScrollView(*this); view && view->isDrag(event)) {
                endPress();
                view->takeFocus(event);
            }
            return true;
        }
        case TouchPhase::ended: {
            if (!pressed_) return true;
            // The press is ended before released() runs, because that call may remove the widget.
            endPress();
            auto bounds = contentBounds();
            if (enabled_ && bounds && bounds->contains(event.x, event.y)) released();
            return true;
        }
        case TouchPhase::cancelled:
            if (pressed_) endPress();
            return true;
    }
    return true;
}

}  // namespace engine
