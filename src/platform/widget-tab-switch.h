#pragma once
// A tab switch from a sheet frame (off) and its twin followed by "_ON" (on).
// Switches in the same group form one set: releasing one turns it on and the
// others of its group off, then calls its handler.
#include "platform/image-sheet.h"
#include "platform/widget-press.h"

#include <functional>
#include <memory>
#include <string_view>

namespace engine {

class Image;

class TabSwitch : public PressWidget {
public:
    static std::shared_ptr<TabSwitch> create(Engine& engine, std::shared_ptr<const ImageSheet> sheet,
                                             std::string_view frame, bool on, std::function<void()> onRelease);

    bool isOn() const { return on_; }
    // Sets the state without calling the handler or touching the others.
    void setState(bool on);

protected:
    TabSwitch(Engine& engine, std::function<void()> onRelease)
        : PressWidget(engine), onRelease_(std::move(onRelease)) {}
    void released() override;

private:
    std::function<void()> onRelease_;
    std::shared_ptr<Image> off_;
    std::shared_ptr<Image> onImage_;
    bool on_ = false;
};

}  // namespace engine
