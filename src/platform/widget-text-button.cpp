/*
 * Wraps a measured text label as a pressable widget; it does not override showPressed(), so a
 * press leaves the label's look unchanged.
 */
#include "platform/widget-text-button.h"

#include "platform/engine.h"

namespace engine {

std::shared_ptr<TextButton> TextButton::create(Engine& engine, TextParams label, std::function<void()> onRelease) {
    std::shared_ptr<TextButton> button(new TextButton(engine, std::move(onRelease)));
    button->label_ = Text::create(std::move(label), engine.textMeasurer());
    button->insert(button->label_);
    return button;
}

void TextButton::released() {
    if (onRelease_) {
        // The copy survives if the handler destroys this button.
        auto handler = onRelease_;
        handler();
    }
}

}  // namespace engine
