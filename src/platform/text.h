#pragma once
// A text object: font, size, colour, one line or wrapped to a width, aligned
// left, centre or right. Its size comes from the text measurer it was made
// with (the renderer's Pango measurer, or an approximation headless).

#include <memory>
#include <string>

#include "platform/color.h"
#include "platform/display-object.h"
#include "platform/text-measurer.h"

namespace engine {

struct TextParams {
    std::string text{};
    std::string font{};
    double fontSize = 16;
    double width = 0;  // wrap width; 0 = one line
    TextAlign align = TextAlign::left;
    Color color{};
};

class Text : public DisplayObject {
public:
    static std::shared_ptr<Text> create(TextParams params, std::shared_ptr<const TextMeasurer> measurer = nullptr);

    const std::string& text() const { return params_.text; }
    void setText(std::string text);
    const std::string& font() const { return params_.font; }
    void setFont(std::string font);
    double fontSize() const { return params_.fontSize; }
    void setFontSize(double size);
    double wrapWidth() const { return params_.width; }
    TextAlign align() const { return params_.align; }
    const Color& color() const { return params_.color; }
    void setFillColor(double r, double g, double b, double a = 1) { params_.color = {r, g, b, a}; }

    double width() const override { return size_.width; }
    double height() const override { return size_.height; }
    // Glyphs may reach past the measured box (overhangs, accents, a measurer
    // that only approximates the painter): the box with a margin.
    std::optional<Bounds> drawBounds() const override;

private:
    Text(TextParams params, std::shared_ptr<const TextMeasurer> measurer);
    void measure();

    TextParams params_;
    std::shared_ptr<const TextMeasurer> measurer_;
    TextSize size_;
};

}  // namespace engine
