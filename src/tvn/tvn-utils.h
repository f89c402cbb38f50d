#pragma once
// TVNUtils: centre-relative placement and touch conversion, and the wrapper
// that plays the button sound before a button's handler. Screens place their
// display groups at the centre so that children use centre-relative
// coordinates.

#include <functional>
#include <memory>
#include <utility>

#include "platform/display-object.h"
#include "platform/touch.h"

class TVNUtils {
public:
    using ButtonHandler = std::function<bool(const engine::TouchEvent&)>;

    TVNUtils(double contentWidth, double contentHeight) : centerX(contentWidth / 2), centerY(contentHeight / 2) {}

    const double centerX;
    const double centerY;

    double centerPosX(double offset = 0) const { return centerX + offset; }
    double centerPosY(double offset = 0) const { return centerY + offset; }
    std::pair<double, double> centerPos(double dx, double dy) const { return {centerPosX(dx), centerPosY(dy)}; }
    // Places the object at the screen centre plus the offsets; null: nothing.
    void setPos(engine::DisplayObject* object, double dx = 0, double dy = 0) const;

    // A screen point in centre-relative coordinates.
    double convertTouchPosX(double x) const { return x - centerX; }
    double convertTouchPosY(double y) const { return y - centerY; }

    // The point lies in the box of that size around the centre; edges count.
    static bool isTouchAtObjectEx(double width, double height, double cx, double cy, double px, double py);
    // The same with the object's own width, height and position; null: false.
    static bool isTouchAtObject(const engine::DisplayObject* object, double px, double py);

    // The sound the wrapper plays (the game audio binds it once it exists).
    void setButtonSound(std::function<void()> play) { *buttonSound_ = std::move(play); }
    // A release handler that plays the button sound (when bound), then
    // answers the handler's result; without a handler it answers false.
    ButtonHandler newButtonCallback(ButtonHandler handler) const;

private:
    std::shared_ptr<std::function<void()>> buttonSound_ = std::make_shared<std::function<void()>>();
};
