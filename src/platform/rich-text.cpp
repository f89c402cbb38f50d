/*
 * Turns the small rich text markup into coloured runs, lays them out with Pango and draws them
 * with Cairo. The markup is cut into tokens, the tokens become runs of one colour with their white
 * space merged, and the runs are written out as escaped Pango markup. The constructor takes text
 * through all these steps once and keeps the layout, its plain text and its size, which later
 * calls only read. The block's own colour stays out of the layout and is applied at draw time,
 * while span colours live in it as attributes.
 */
#include "platform/rich-text.h"

#include "platform/text-pango.h"

#include <cairo.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>

namespace engine {

namespace {

// U+00A0 as its two UTF-8 bytes; isSpace matches neither of them, so this space escapes the
// merging in parseRichText.
constexpr std::string_view NBSP = "\xC2\xA0";

struct Token {
    enum class Kind { text, open, close, lineBreak };
    Kind kind = Kind::text;
    std::string text;  // for tags: the source, shown as is when unmatched
    Color color;
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Matches a colour opener at the very start of rest and sets length to the bytes it takes. Length
// is left alone when nothing matches, and the caller then treats the tag as text. The back
// reference makes the closing quote the same as the opening one.
std::optional<Color> spanColor(std::string_view rest, std::size_t& length) {
    static const std::regex opener(
        R"(^<span\s+style\s*=\s*(['"])\s*color\s*:\s*rgb\(\s*([0-9]*\.?[0-9]+)\s*,\s*([0-9]*\.?[0-9]+)\s*,)"
        R"(\s*([0-9]*\.?[0-9]+)\s*\)\s*;?\s*\1\s*>)");
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_search(rest.begin(), rest.end(), match, opener, std::regex_constants::match_continuous)) {
        return std::nullopt;
    }
    double channel[3];
    for (int i = 0; i < 3; ++i) {
        // Groups 2 to 4 are the numbers, as group 1 is the quote. The pattern admits no sign, so
        // only the upper limit needs a check: rgb(255, 0, 0) is refused and shown as text.
        channel[i] = std::strtod(match[i + 2].str().c_str(), nullptr);  // never throws
        if (channel[i] > 1) return std::nullopt;
    }
    length = static_cast<std::size_t>(match.length(0));
    return Color{channel[0], channel[1], channel[2], 1};
}

// Goes through the markup from left to right, taking a known tag or entity whole and anything else
// one byte at a time. An unknown tag such as <b> thus comes out as its three characters.
// Neighbouring literal bytes gather in one text token.
std::vector<Token> tokenize(std::string_view markup) {
    std::vector<Token> tokens;
    auto literal = [&](std::string_view text) {
        if (tokens.empty() || tokens.back().kind != Token::Kind::text) tokens.push_back({});
        tokens.back().text += text;
    };
    std::size_t i = 0;
    while (i < markup.size()) {
        std::string_view rest = markup.substr(i);
        std::size_t length = 0;
        if (rest.starts_with("<br/>") || rest.starts_with("<br />")) {
            length = rest.starts_with("<br/>") ? 5 : 6;
            tokens.push_back({Token::Kind::lineBreak, std::string(rest.substr(0, length)), {}});
        } else if (rest.starts_with("</span>")) {
            length = 7;
            tokens.push_back({Token::Kind::close, "</span>", {}});
        } else if (auto color = rest.starts_with("<span") ? spanColor(rest, length) : std::nullopt) {
            tokens.push_back({Token::Kind::open, std::string(rest.substr(0, length)), *color});
        } else if (rest.starts_with("&nbsp;")) {
            length = 6;
            literal(NBSP);
        } else {
            length = 1;
            literal(rest.substr(0, 1));
        }
        i += length;
    }
    // Spans must pair up; a lone opener or closer is only text.
    std::vector<std::size_t> open;
    // A closer pairs with the nearest opener still open. With two openers and one closer, the
    // closer takes the second opener and the first, left in the list, becomes text. After this
    // pass each closer left has an opener before it, which parseRichText relies on.
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        if (tokens[t].kind == Token::Kind::open) open.push_back(t);
        if (tokens[t].kind == Token::Kind::close) {
            if (open.empty()) {
                tokens[t].kind = Token::Kind::text;
            } else {
                open.pop_back();
            }
        }
    }
    for (std::size_t t : open) tokens[t].kind = Token::Kind::text;
    return tokens;
}

// Pango's colour form with four hex digits a channel; alpha is dropped. For example 0.5 * 65535 =
// 32767.5 rounds to 32768, written 8000. The result takes 13 characters and a terminator, within
// the buffer.
std::string hex16(const Color& c) {
    auto channel = [](double v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); };
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%04x%04x%04x", channel(c.r), channel(c.g), channel(c.b));
    return buffer;
}

}  // namespace

std::vector<RichTextSpan> parseRichText(std::string_view markup) {
    std::vector<RichTextSpan> spans;
    std::vector<Color> colors;
    // Carried across tokens, so spaces on both sides of a span tag still merge into one.
    bool afterSpace = false;
    auto append = [&](std::string_view text) {
        std::optional<Color> color;
        if (!colors.empty()) color = colors.back();
        // A new run starts only where the colour changes, so text on either side of an empty span
        // stays in one run.
        if (spans.empty() || spans.back().color != color) spans.push_back({"", color});
        spans.back().text += text;
    };
    for (const Token& token : tokenize(markup)) {
        switch (token.kind) {
            case Token::Kind::open:
                colors.push_back(token.color);
                break;
            case Token::Kind::close:
                // The stack cannot be empty here, because tokenize has turned unpaired closers
                // into text.
                colors.pop_back();
                break;
            case Token::Kind::lineBreak:
                append("\n");
                // A line break is no space: one space before it and one after it both survive, so
                // "a  <br/> b" becomes "a \n b".
                afterSpace = false;
                break;
            case Token::Kind::text:
                for (char c : token.text) {
                    if (isSpace(c)) {
                        if (!afterSpace) append(" ");
                        afterSpace = true;
                    } else {
                        append(std::string_view(&c, 1));
                        afterSpace = false;
                    }
                }
                break;
        }
    }
    return spans;
}

std::string toPangoMarkup(const std::vector<RichTextSpan>& spans) {
    std::string out;
    for (const RichTextSpan& span : spans) {
        // The escaped copy belongs to this function and is freed once appended. Escaping keeps a
        // literal "<" or "&" from being read as Pango markup.
        gchar* escaped = g_markup_escape_text(span.text.data(), static_cast<gssize>(span.text.size()));
        if (span.color) {
            out += "<span foreground=\"" + hex16(*span.color) + "\">" + escaped + "</span>";
        } else {
            out += escaped;
        }
        g_free(escaped);
    }
    return out;
}

void RichText::LayoutFree::operator()(PangoLayout* layout) const { g_object_unref(layout); }

// The constructor is private, which rules out std::make_shared.
std::shared_ptr<RichText> RichText::create(RichTextParams params) {
    return std::shared_ptr<RichText>(new RichText(std::move(params)));
}

RichText::RichText(RichTextParams params) : params_(std::move(params)) {
    anchorX = 0;
    anchorY = 0;
    // A context of its own with unhinted metrics: the layout is the same at
    // every screen scale and in headless runs.
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    layout_.reset(pango_layout_new(context));
    // The layout holds its own reference to the context, so this one can go.
    g_object_unref(context);

    // Font names map to installed families the same way as for plain text.
    FontChoice choice = fontChoiceFor(params_.font);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, choice.families.c_str());
    if (choice.bold) pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
    // An absolute size is in device units, not points, so no screen resolution enters into it.
    // Pango counts in units of 1/PANGO_SCALE.
    pango_font_description_set_absolute_size(font, params_.fontSize * PANGO_SCALE);
    pango_layout_set_font_description(layout_.get(), font);
    pango_font_description_free(font);

    pango_layout_set_alignment(layout_.get(), PANGO_ALIGN_LEFT);
    // Without a width set, Pango does not wrap, and only line breaks end lines. With word
    // wrapping, a single word wider than the block sticks out.
    if (params_.width > 0) {
        pango_layout_set_width(layout_.get(), static_cast<int>(params_.width * PANGO_SCALE));
        pango_layout_set_wrap(layout_.get(), PANGO_WRAP_WORD);
    }
    std::string markup = toPangoMarkup(parseRichText(params_.text));
    pango_layout_set_markup(layout_.get(), markup.c_str(), static_cast<int>(markup.size()));
    // The text as Pango sees it, with tags and escapes gone. Line starts and attribute ranges are
    // byte offsets into this string, not into params_.text.
    text_ = pango_layout_get_text(layout_.get());

    PangoRectangle logical;
    // The logical extents count spaces and empty lines, which the ink extents would leave out.
    pango_layout_get_extents(layout_.get(), nullptr, &logical);
    width_ = static_cast<double>(logical.width) / PANGO_SCALE;
    height_ = static_cast<double>(logical.height) / PANGO_SCALE;
}

RichText::~RichText() = default;

std::vector<std::string> RichText::lines() const {
    std::vector<std::string> out;
    // The list and its lines belong to the layout and must not be freed here.
    for (GSList* l = pango_layout_get_lines_readonly(layout_.get()); l; l = l->next) {
        auto* line = static_cast<PangoLayoutLine*>(l->data);
        std::string text =
            text_.substr(static_cast<std::size_t>(line->start_index), static_cast<std::size_t>(line->length));
        while (!text.empty() && text.back() == '\n') text.pop_back();
        out.push_back(text);
    }
    return out;
}

// Looks for the foreground attribute whose byte range holds the index and falls back to the
// block's colour. Channels return from 16 bits, so 0.5 reads back as 32768 / 65535, slightly more
// than 0.5; compare with a tolerance. Alpha is the block's, since spans carry none.
Color RichText::colorAt(std::size_t byteIndex) const {
    Color color = params_.color;
    PangoAttrList* attrs = pango_layout_get_attributes(layout_.get());
    if (!attrs) return color;
    PangoAttrIterator* it = pango_attr_list_get_iterator(attrs);
    do {
        int start = 0, end = 0;
        pango_attr_iterator_range(it, &start, &end);
        if (byteIndex >= static_cast<std::size_t>(start) && byteIndex < static_cast<std::size_t>(end)) {
            if (auto* fg = reinterpret_cast<PangoAttrColor*>(pango_attr_iterator_get(it, PANGO_ATTR_FOREGROUND))) {
                color = {fg->color.red / 65535.0, fg->color.green / 65535.0, fg->color.blue / 65535.0, color.a};
            }
            break;
        }
    } while (pango_attr_iterator_next(it));
    pango_attr_iterator_destroy(it);
    return color;
}

// Empty text has no bounds, in step with draw, which then draws nothing. At font size 12, a box
// from 0 to 100 becomes -12 to 112.
std::optional<Bounds> RichText::drawBounds() const {
    if (text_.empty()) return std::nullopt;
    const Bounds box = localBox();
    const double m = params_.fontSize;
    return Bounds{box.xMin - m, box.yMin - m, box.xMax + m, box.yMax + m};
}

void RichText::draw(RenderContext& context) const {
    auto* cr = static_cast<cairo_t*>(context.native);
    if (!cr || text_.empty()) return;
    Bounds box = localBox();
    cairo_save(cr);
    cairo_translate(cr, box.xMin, box.yMin);
    // Colour spans are opaque in Pango, so the block fades as one group.
    double opacity = params_.color.a * context.alpha;
    if (opacity < 1) cairo_push_group(cr);
    cairo_set_source_rgb(cr, params_.color.r, params_.color.g, params_.color.b);
    // Pango draws at the current point, which whatever was drawn before may
    // have left anywhere: start from the block's own corner.
    cairo_move_to(cr, 0, 0);
    pango_cairo_show_layout(cr, layout_.get());
    if (opacity < 1) {
        // The finished group becomes the source and is painted once at the block's opacity; the
        // restore below then drops that source and the translation.
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, opacity);
    }
    cairo_restore(cr);
}

}  // namespace engine
