#pragma once
// Measuring text without a renderer. The Pango measurer lives with the
// renderer; headless runs use the approximate one.

#include <string_view>

namespace engine {

enum class TextAlign { left, center, right };

struct TextStyle {
    std::string_view font;  // font file or family name
    double fontSize = 16;
    double wrapWidth = 0;  // 0: one line
    TextAlign align = TextAlign::left;
};

struct TextSize {
    double width = 0;
    double height = 0;
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual TextSize measure(std::string_view text, const TextStyle& style) const = 0;
};

// A fixed-advance estimate: each code point 0.55 em wide (1 em for CJK),
// lines of 1.2 em; wrapping at spaces (or anywhere in CJK) to the wrap width.
class ApproximateTextMeasurer : public TextMeasurer {
public:
    TextSize measure(std::string_view text, const TextStyle& style) const override;
};

}  // namespace engine
