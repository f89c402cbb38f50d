#include "platform/widget-tab-switch.h"

#include "platform/image.h"

#include <string>

namespace engine {

std::shared_ptr<TabSwitch> TabSwitch::create(Engine& engine, std::shared_ptr<const ImageSheet> sheet,
                                             std::string_view frame, bool on, std::function<void()> onRelease) {
    std::shared_ptr<TabSwitch> tab(new TabSwitch(engine, std::move(onRelease)));
    tab->off_ = Image::fromSheet(sheet, frame);
    tab->onImage_ = Image::fromSheet(sheet, std::string(frame) + "_ON");
    tab->insert(tab->off_);
    tab->insert(tab->onImage_);
    tab->setState(on);
    return tab;
}

void TabSwitch::setState(bool on) {
    on_ = on;
    onImage_->visible = on;
    off_->visible = !on;
}

void TabSwitch::released() {
    if (Group* group = parent()) {
        for (const auto& sibling : group->children()) {
            if (auto* other = dynamic_cast<TabSwitch*>(sibling.get()); other && other != this) other->setState(false);
        }
    }
    setState(true);
    if (onRelease_) {
        auto handler = onRelease_;
        handler();
    }
}

}  // namespace engine
