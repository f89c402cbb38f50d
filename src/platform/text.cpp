/*
 * Keeps a text object's measured size in step with its content. The constructor and the setters
 * for text, font and size end in a new measurement, and width() and height() only return the
 * stored result.
 */
#include "platform/text.h"

namespace engine {

std::shared_ptr<Text> Text::create(TextParams params, std::shared_ptr<const TextMeasurer> measurer) {
    if (!measurer) measurer = std::make_shared<ApproximateTextMeasurer>();
    // The constructor is private, so make_shared cannot reach it.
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

std::optional<Bounds> Text::drawBounds() const {
    if (params_.text.empty()) return std::nullopt;
    const Bounds box = localBox();
    // The margin grows with font size and box: a 100 by 20 box at size 16 gains 66 on the left and
    // right and 13 above and below.
    const double mx = params_.fontSize + box.width() / 2;
    const double my = params_.fontSize / 2 + box.height() / 4;
    return Bounds{box.xMin - mx, box.yMin - my, box.xMax + mx, box.yMax + my};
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
