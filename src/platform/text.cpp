#include "platform/text.h"

namespace engine {

std::shared_ptr<Text> Text::create(TextParams params, std::shared_ptr<const TextMeasurer> measurer) {
    if (!measurer) measurer = std::make_shared<ApproximateTextMeasurer>();
    return std::shared_ptr<Text>(new Text(std::move(params), std::move(measurer)));
}

Text::Text(TextParams params, std::shared_ptr<const TextMeasurer> measurer)
    : params_(std::move(params)), measurer_(std::move(measurer)) {
    measure();
}

void Text::measure() {
    TextStyle style{params_.font, params_.fontSize, params_.width, params_.align};
    size_ = measurer_->measure(params_.text, style);
}

void Text::setText(std::string text) {
    params_.text = std::move(text);
    measure();
}

void Text::setFont(std::string font) {
    params_.font = std::move(font);
    measure();
}

void Text::setFontSize(double size) {
    params_.fontSize = size;
    measure();
}

}  // namespace engine
