/*
 * Estimates the size of a text from fixed glyph advances, with no font loaded. The text is decoded
 * from UTF-8 into glyphs, and each glyph is added to the last entry of a list of line widths. The
 * widest line gives the width and the number of lines the height, so empty text still measures one
 * line high.
 */
#include "platform/text-measurer.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

namespace {

struct Glyph {
    char32_t code;
    bool wide;
};

// A lead byte gives the sequence length and the top bits; each following byte adds six. E4 B8 AD
// starts as 4, becomes 0x138, then 0x4E2D, which is wide.
std::vector<Glyph> decode(std::string_view s) {
    std::vector<Glyph> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        char32_t code = c;
        std::size_t len = 1;
        if (c >= 0xF0) {
            code = c & 0x07;
            len = 4;
        } else if (c >= 0xE0) {
            code = c & 0x0F;
            len = 3;
        } else if (c >= 0xC0) {
            code = c & 0x1F;
            len = 2;
        }
        // The second bound keeps a sequence cut off at the end of the text from reading past it.
        for (std::size_t k = 1; k < len && i + k < s.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        i += len;
        // CJK, kana, hangul and full-width forms take a whole em.
        const bool wide = (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
                          (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
                          (code >= 0xFF00 && code <= 0xFF60);
        out.push_back({code, wide});
    }
    return out;
}

}  // namespace

TextSize ApproximateTextMeasurer::measure(std::string_view text, const TextStyle& style) const {
    const double em = style.fontSize;
    const double lineHeight = 1.2 * em;
    std::vector<double> lines{0};
    double wordWidth = 0;  // width of the word being built on the current line
    auto advance = [&](const Glyph& g) { return g.wide ? em : 0.55 * em; };
    for (const Glyph& g : decode(text)) {
        if (g.code == '\n') {
            lines.push_back(0);
            wordWidth = 0;
            continue;
        }
        const double w = advance(g);
        // At size 10 and wrap 30, the second b of "aaa bbb" would reach 33, so the line shrinks to
        // 22 and "b" moves down. A glyph wider than the wrap width stays on an empty line.
        if (style.wrapWidth > 0 && lines.back() + w > style.wrapWidth && lines.back() > 0) {
            if (g.wide || g.code == ' ' || wordWidth >= lines.back()) {
                lines.push_back(0);  // break here
                wordWidth = 0;
                if (g.code == ' ') continue;
            } else {
                // Move the unfinished word to a new line.
                lines.back() -= wordWidth;
                lines.push_back(wordWidth);
            }
        }
        lines.back() += w;
        wordWidth = (g.code == ' ' || g.wide) ? 0 : wordWidth + w;
    }
    double width = 0;
    for (double l : lines) width = std::max(width, l);
    if (style.wrapWidth > 0) width = std::max(width, style.wrapWidth);
    return {width, lineHeight * static_cast<double>(lines.size())};
}

}  // namespace engine
