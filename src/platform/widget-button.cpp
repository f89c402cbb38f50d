/*
 * Builds a button from one or two sheet images and swaps them as the press state from PressWidget
 * changes. The second image stays null when the sheet has no pressed frame, so the code that uses
 * it checks first.
 */
#include "platform/widget-button.h"

#include "platform/image.h"

#include <string>

namespace engine {

std::shared_ptr<Button> Button::create(Engine& engine, std::shared_ptr<const ImageSheet> sheet, std::string_view frame,
                                       std::function<void()> onRelease) {
    std::shared_ptr<Button> button(new Button(engine, std::move(onRelease)));
    button->image_ = Image::fromSheet(sheet, frame);
    button->insert(button->image_);
    // For a frame "PLAY" this looks up "PLAY_PRESSED".
    std::string pressed = std::string(frame) + "_PRESSED";
    if (sheet && sheet->frameIndex(pressed)) {
        button->pressedImage_ = Image::fromSheet(sheet, pressed);
        button->pressedImage_->visible = false;
        button->insert(button->pressedImage_);
    }
    return button;
}

void Button::setFillColor(double r, double g, double b, double a) {
    image_->setFillColor(r, g, b, a);
    if (pressedImage_) pressedImage_->setFillColor(r, g, b, a);
}

void Button::showPressed(bool pressed) {
    if (!pressedImage_) return;
    image_->visible = !pressed;
    pressedImage_->visible = pressed;
}

void Button::released() {
    if (onRelease_) {
        // Calling the local copy keeps the callable alive even if the button, and onRelease_ with
        // it, is destroyed during the call.
        auto handler = onRelease_;  // the handler may remove this button
        handler();
    }
}

}  // namespace engine
