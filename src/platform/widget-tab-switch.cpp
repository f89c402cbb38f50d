/*
 * On release, turns off the other switches directly under the same parent, turns itself on, then
 * calls its handler.
 */
#include "platform/widget-tab-switch.h"

#include <string>

namespace engine {

std::shared_ptr<TabSwitch> TabSwitch::create(Engine& engine, std::shared_ptr<const ImageSheet> sheet,
                                             std::string_view frame, bool on, std::function<void()> onRelease) {
    std::shared_ptr<TabSwitch> tab(new TabSwitch(engine, std::move(onRelease)));
    tab->build(sheet, frame, std::string(frame) + "_ON", on);
    return tab;
}

void TabSwitch::released() {
    if (Group* group = parent()) {
        for (const auto& sibling : group->children()) {
            // setState() calls no handler, so the switches turned off are not notified. Releasing
            // a switch that is already on still calls its own handler.
            if (auto* other = dynamic_cast<TabSwitch*>(sibling.get()); other && other != this) other->setState(false);
        }
    }
    setState(true);
    if (onRelease_) {
        auto handler = onRelease_;  // the handler may remove this switch
        handler();
    }
}

}  // namespace engine
