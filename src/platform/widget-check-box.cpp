#include "platform/widget-check-box.h"

#include "platform/image.h"

namespace engine {

std::shared_ptr<CheckBox> CheckBox::create(Engine& engine, std::shared_ptr<const ImageSheet> sheet, bool on,
                                           std::function<void(bool)> onRelease) {
    std::shared_ptr<CheckBox> box(new CheckBox(engine, std::move(onRelease)));
    box->unchecked_ = Image::fromSheet(sheet, "UNCHECKED");
    box->checked_ = Image::fromSheet(sheet, "CHECKED");
    box->insert(box->unchecked_);
    box->insert(box->checked_);
    box->setState(on);
    return box;
}

void CheckBox::setState(bool on) {
    on_ = on;
    checked_->visible = on;
    unchecked_->visible = !on;
}

void CheckBox::released() {
    setState(!on_);
    if (onRelease_) {
        auto handler = onRelease_;
        handler(on_);
    }
}

}  // namespace engine
