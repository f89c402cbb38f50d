#pragma once
// What every pressable widget shares: a touch that begins on the widget
// presses it and keeps the touch; the widget acts when the touch is released
// over it, and a release elsewhere cancels. Inside a scroll view, a touch that
// moves far enough along the scroll becomes a drag of the view and the widget
// does not act. Invisible widgets take no touches; disabled ones let them
// through.
#include "platform/group.h"

namespace engine {

class Engine;
class TouchDispatcher;
struct TouchEvent;

class PressWidget : public Group {
public:
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isPressed() const { return pressed_; }

protected:
    explicit PressWidget(Engine& engine);
    // Shows the pressed look (true) or the resting one.
    virtual void showPressed(bool) {}
    // The touch was released over the widget. The widget may be removed by
    // what this calls; nothing may touch it afterwards.
    virtual void released() = 0;

private:
    bool onTouch(const TouchEvent& event);
    void endPress();

    TouchDispatcher& touch_;
    bool enabled_ = true;
    bool pressed_ = false;
    int touchId_ = 0;
};

}  // namespace engine
