#pragma once
// An image button from a sheet frame. Where the sheet also has the frame of
// the same name followed by "_PRESSED", that one shows while the button is
// held down. The handler runs on release over the button (the caller wraps
// it with the button sound where the game wants one).
#include "platform/image-sheet.h"
#include "platform/widget-press.h"

#include <functional>
#include <memory>
#include <string_view>

namespace engine {

class Image;

class Button : public PressWidget {
public:
    static std::shared_ptr<Button> create(Engine& engine, std::shared_ptr<const ImageSheet> sheet,
                                          std::string_view frame, std::function<void()> onRelease);

    bool hasPressedFrame() const { return pressedImage_ != nullptr; }
    // Tints both frames (a disabled look, for instance).
    void setFillColor(double r, double g, double b, double a = 1);

protected:
    Button(Engine& engine, std::function<void()> onRelease) : PressWidget(engine), onRelease_(std::move(onRelease)) {}
    void showPressed(bool pressed) override;
    void released() override;

private:
    std::function<void()> onRelease_;
    std::shared_ptr<Image> image_;
    std::shared_ptr<Image> pressedImage_;
};

}  // namespace engine
