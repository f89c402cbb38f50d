/*
 * Flips the state before calling the handler, so a box that was on passes false; the handler runs
 * from a local copy that outlives the box if need be.
 */
#include "platform/widget-check-box.h"

namespace engine {

std::shared_ptr<CheckBox> CheckBox::create(Engine& engine, std::shared_ptr<const ImageSheet> sheet, bool on,
                                           std::function<void(bool)> onRelease) {
    std::shared_ptr<CheckBox> box(new CheckBox(engine, std::move(onRelease)));
    box->build(sheet, "UNCHECKED", "CHECKED", on);
    return box;
}

void CheckBox::released() {
    setState(!isOn());
    if (onRelease_) {
        auto handler = onRelease_;  // the handler may remove this box
        handler(isOn());
    }
}

}  // namespace engine
