#pragma once
// A pressable widget with two looks, on and off (check boxes, tab switches).
#include "platform/image-sheet.h"
#include "platform/widget-press.h"

#include <memory>
#include <string_view>

namespace engine {

class Image;

class ToggleWidget : public PressWidget {
public:
    bool isOn() const { return on_; }
    // Sets the state without calling any handler.
    void setState(bool on);

protected:
    using PressWidget::PressWidget;
    // Builds the two looks from sheet frames and shows the given state.
    void build(const std::shared_ptr<const ImageSheet>& sheet, std::string_view offFrame, std::string_view onFrame,
               bool on);

private:
    std::shared_ptr<Image> off_;
    std::shared_ptr<Image> onImage_;
    bool on_ = false;
};

}  // namespace engine
