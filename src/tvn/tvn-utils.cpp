/*
 * Places objects relative to the screen centre, tests points against centred boxes, and wraps
 * button handlers so that the button sound comes first.
 */
#include "tvn/tvn-utils.h"

void TVNUtils::setPos(engine::DisplayObject* object, double dx, double dy) const {
    if (!object) return;
    object->setPosition(centerPosX(dx), centerPosY(dy));
}

bool TVNUtils::isTouchAtObjectEx(double width, double height, double cx, double cy, double px, double py) {
    return px >= cx - width / 2 && px <= cx + width / 2 && py >= cy - height / 2 && py <= cy + height / 2;
}

bool TVNUtils::isTouchAtObject(const engine::DisplayObject* object, double px, double py) {
    if (!object) return false;
    return isTouchAtObjectEx(object->width(), object->height(), object->x, object->y, px, py);
}

TVNUtils::ButtonHandler TVNUtils::newButtonCallback(ButtonHandler handler) const {
    // Captures the shared holder, not the sound in it, so a button made before setButtonSound()
    // still plays whatever is bound later.
    return [sound = buttonSound_, handler = std::move(handler)](const engine::TouchEvent& e) {
        if (*sound) (*sound)();
        return handler ? handler(e) : false;
    };
}
