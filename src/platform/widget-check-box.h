#pragma once
// A check box from the sheet frames "CHECKED" and "UNCHECKED": a release over
// it flips the state, then tells the handler the new one.
#include "platform/widget-toggle.h"

#include <functional>
#include <memory>

namespace engine {

class CheckBox : public ToggleWidget {
public:
    static std::shared_ptr<CheckBox> create(Engine& engine, std::shared_ptr<const ImageSheet> sheet, bool on,
                                            std::function<void(bool on)> onRelease);

protected:
    CheckBox(Engine& engine, std::function<void(bool)> onRelease)
        : ToggleWidget(engine), onRelease_(std::move(onRelease)) {}
    void released() override;

private:
    std::function<void(bool)> onRelease_;
};

}  // namespace engine
