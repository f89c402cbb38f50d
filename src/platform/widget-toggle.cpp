/*
 * Holds both images as children and shows one at a time. build() must run before setState(), which
 * uses both images without a null check.
 */
#include "platform/widget-toggle.h"

#include "platform/image.h"

namespace engine {

void ToggleWidget::build(const std::shared_ptr<const ImageSheet>& sheet, std::string_view offFrame,
                         std::string_view onFrame, bool on) {
    off_ = Image::fromSheet(sheet, offFrame);
    onImage_ = Image::fromSheet(sheet, onFrame);
    insert(off_);
    insert(onImage_);
    setState(on);
}

void ToggleWidget::setState(bool on) {
    on_ = on;
    onImage_->visible = on;
    off_->visible = !on;
}

}  // namespace engine
