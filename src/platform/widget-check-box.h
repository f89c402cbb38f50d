#pragma once
// A check box from the sheet frames "CHECKED" and "UNCHECKED": a release over
// it flips the state, then tells the handler the new one.
#include "platform/image-sheet.h"
#include "platform/widget-press.h"

#include <functional>
#include <memory>

namespace engine {

class Image;

class CheckBox : public PressWidget {
public:
    static std::shared_ptr<CheckBox> create(Engine& engine, std::shared_ptr<const ImageSheet> sheet, bool on,
                                            std::function<void(bool on)> onRelease);

    bool isOn() const { return on_; }
    // Sets the state without calling the handler.
    void setState(bool on);

protected:
    CheckBox(Engine& engine, std::function<void(bool)> onRelease)
        : PressWidget(engine), onRelease_(std::move(onRelease)) {}
    void released() override;

private:
    std::function<void(bool)> onRelease_;
    std::shared_ptr<Image> checked_;
    std::shared_ptr<Image> unchecked_;
    bool on_ = false;
};

}  // namespace engine
