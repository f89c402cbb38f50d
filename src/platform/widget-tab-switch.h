#pragma once
// A tab switch from a sheet frame (off) and its twin followed by "_ON" (on).
// Switches in the same group form one set: releasing one turns it on and the
// others of its group off, then calls its handler.
#include "platform/widget-toggle.h"

#include <functional>
#include <memory>
#include <string_view>

namespace engine {

class TabSwitch : public ToggleWidget {
public:
    static std::shared_ptr<TabSwitch> create(Engine& engine, std::shared_ptr<const ImageSheet> sheet,
                                             std::string_view frame, bool on, std::function<void()> onRelease);

protected:
    TabSwitch(Engine& engine, std::function<void()> onRelease)
        : ToggleWidget(engine), onRelease_(std::move(onRelease)) {}
    void released() override;

private:
    std::function<void()> onRelease_;
};

}  // namespace engine
