#pragma once
// A button that is only its label: a line of text that acts on release over it.
#include "platform/text.h"
#include "platform/widget-press.h"

#include <functional>
#include <memory>

namespace engine {

class TextButton : public PressWidget {
public:
    // The label's size is measured with the engine's text measurer.
    static std::shared_ptr<TextButton> create(Engine& engine, TextParams label, std::function<void()> onRelease);

    const Text& label() const { return *label_; }

protected:
    TextButton(Engine& engine, std::function<void()> onRelease)
        : PressWidget(engine), onRelease_(std::move(onRelease)) {}
    void released() override;

private:
    std::function<void()> onRelease_;
    std::shared_ptr<Text> label_;
};

}  // namespace engine
