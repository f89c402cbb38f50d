#pragma once
// A block of rich text laid out by Pango: the small markup the game's texts
// use, wrapped to a width, left-aligned, with its origin at the top-left
// corner (anchor 0, 0).
//
// Markup:
//   <br/>                                         ends a line
//   <span style='color:rgb(r, g, b);'>...</span>  draws the run in that colour
//                                                 (channels from 0 to 1; spans nest)
//   &nbsp;                                        a space that never breaks and
//                                                 is never merged
// Line breaks, tabs and runs of spaces in the source are one space. Anything
// else, an unknown tag, entity or a malformed or unmatched span included, is
// shown as the plain text it is.
#include "platform/color.h"
#include "platform/display-object.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

typedef struct _PangoLayout PangoLayout;

namespace engine {

// A run of text in one colour (none: the block's colour); "\n" ends a line,
// U+00A0 is a non-breaking space.
struct RichTextSpan {
    std::string text;
    std::optional<Color> color;
    bool operator==(const RichTextSpan&) const = default;
};

std::vector<RichTextSpan> parseRichText(std::string_view markup);
// The spans as Pango markup, every text escaped.
std::string toPangoMarkup(const std::vector<RichTextSpan>& spans);

struct RichTextParams {
    std::string text;                  // the markup
    std::string font = "DejaVu Sans";  // a font file or family name, as for Text
    double fontSize = 12;              // content units
    double width = 0;                  // wrap width; 0 = no wrapping
    Color color = {1, 1, 1, 1};        // text outside colour spans
};

class RichText : public DisplayObject {
public:
    static std::shared_ptr<RichText> create(RichTextParams params);
    ~RichText() override;

    double width() const override { return width_; }
    double height() const override { return height_; }

    const RichTextParams& params() const { return params_; }
    // The laid-out lines, in order, without their line ends.
    std::vector<std::string> lines() const;
    // The colour of the character that starts at this byte of the laid-out
    // text (the concatenated lines, with "\n" between paragraphs).
    Color colorAt(std::size_t byteIndex) const;
    const std::string& layoutText() const { return text_; }

    void draw(RenderContext& context) const override;
    // The block with a margin of a font size for overhanging glyphs.
    std::optional<Bounds> drawBounds() const override;

private:
    explicit RichText(RichTextParams params);

    struct LayoutFree {
        void operator()(PangoLayout* layout) const;
    };

    RichTextParams params_;
    std::unique_ptr<PangoLayout, LayoutFree> layout_;
    std::string text_;
    double width_ = 0;
    double height_ = 0;
};

}  // namespace engine
