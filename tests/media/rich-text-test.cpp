/*
 * Checks rich text in three stages: parsing markup into coloured spans, turning spans into Pango
 * markup, and laying out and drawing the result through cairo. The parsing cases sit in one table
 * and compare whole span lists. The layout tests build blocks through dejaVu, so they share one
 * font, size and base colour, and they need DejaVu Sans to be the font that is really used. The
 * drawing tests render into an in-memory image and count pixels by colour or place.
 */
#include "platform/rich-text.h"
#include "platform/render-context.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

const std::string NB = "\xC2\xA0";
// The same colour as GOLD_COLOR, in markup form; the two must change together, since cases parse
// one and expect the other.
const std::string GOLD = "<span style='color:rgb(1, 0.84, 0);'>";
const Color GOLD_COLOR{1, 0.84, 0, 1};

// One row of the table. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores. A span whose second member is {} carries no colour of its
// own.
struct ParseCase {
    const char* name;
    std::string markup;
    std::vector<RichTextSpan> spans;
};

class ParseRichText : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseRichText, GivesTheSpans) { EXPECT_EQ(parseRichText(GetParam().markup), GetParam().spans); }

// Markup the parser doesn't accept stays in the text character by character; it is not dropped. In
// SpacesMergeAcrossTags the run of spaces crosses the tags: "about " already ends in a space, so
// the one before 5 goes, the one after min stays in the gold span, and the two before "to go" go.
// NestedSpans shows that closing the inner span brings the outer colour back. The 400 digits in
// HugeChannelIsPlain exceed what a double can hold, so the number must be refused and not merely
// compared with 1.
INSTANTIATE_TEST_SUITE_P(
    Markup, ParseRichText,
    ::testing::Values(ParseCase{"WhitespaceCollapses", "a  b\t\n\r c", {{"a b c", {}}}},
                      ParseCase{"NbspIsNeverMerged", "x&nbsp;&nbsp; y", {{"x" + NB + NB + " y", {}}}},
                      ParseCase{"LineBreaks", "a<br/>b<br />c<br/><br/>", {{"a\nb\nc\n\n", {}}}},
                      ParseCase{"GoldSpan",
                                "Points scored:&nbsp; " + GOLD + "1,200</span>",
                                {{"Points scored:" + NB + " ", {}}, {"1,200", GOLD_COLOR}}},
                      ParseCase{"SpacesMergeAcrossTags",
                                "about " + GOLD + " 5 min </span>  to go",
                                {{"about ", {}}, {"5 min ", GOLD_COLOR}, {"to go", {}}}},
                      ParseCase{"NestedSpans",
                                "<span style='color:rgb(1,0,0)'>r<span style=\"color:rgb(0, 0, 1);\">b</span>r</span>",
                                {{"r", Color{1, 0, 0, 1}}, {"b", Color{0, 0, 1, 1}}, {"r", Color{1, 0, 0, 1}}}},
                      ParseCase{"OtherTagsArePlain", "<b>bold</b> &amp; <br>", {{"<b>bold</b> &amp; <br>", {}}}},
                      ParseCase{"ChannelAboveOneIsPlain",
                                "<span style='color:rgb(2, 0, 0);'>x</span>",
                                {{"<span style='color:rgb(2, 0, 0);'>x</span>", {}}}},
                      ParseCase{"HugeChannelIsPlain",
                                "<span style='color:rgb(" + std::string(400, '9') + ", 0, 0);'>x</span>",
                                {{"<span style='color:rgb(" + std::string(400, '9') + ", 0, 0);'>x</span>", {}}}},
                      ParseCase{"UnclosedSpanIsPlain", GOLD + "open", {{GOLD + "open", {}}}},
                      ParseCase{
                          "LoneCloserIsPlain", "x</span>" + GOLD + "y</span>", {{"x</span>", {}}, {"y", GOLD_COLOR}}},
                      ParseCase{"MismatchedQuotesArePlain",
                                "<span style='color:rgb(1, 0, 0);\">x</span>",
                                {{"<span style='color:rgb(1, 0, 0);\">x</span>", {}}}}),
    [](const auto& test) { return test.param.name; });

TEST(RichTextMarkup, EscapesEveryText) {
    std::string markup = toPangoMarkup({{"<b> & 'x'", {}}, {"<i>", GOLD_COLOR}});
    // Channels are written as 16-bit hex: 0.84 * 65535 is 55049, which is d709. The uncoloured
    // span gets no tag around it, but its text is still escaped.
    EXPECT_EQ(markup, "&lt;b&gt; &amp; &apos;x&apos;<span foreground=\"#ffffd7090000\">&lt;i&gt;</span>");
}

// A width of 0 means no wrapping. The base colour is white, so that gold runs stand out from it.
RichTextParams dejaVu(std::string text, double width = 0) {
    return {.text = std::move(text), .font = "DejaVu Sans", .fontSize = 12, .width = width, .color = {1, 1, 1, 1}};
}

// Strips ordinary spaces only. A trailing no-break space stays, because its last byte is not ' '.
std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

TEST(RichTextLayout, MeasuresWithTheFixedFont) {
    auto hello = RichText::create(dejaVu("Hello"));
    // DejaVu Sans advances: H 0.752, e 0.615, l 0.278, o 0.612 of the em;
    // a line is ascent plus descent, 1.164 em.
    EXPECT_NEAR(hello->width(), 12 * (0.752 + 0.615 + 0.278 * 2 + 0.612), 0.3);
    // 12 * 1.164 is 13.97; the wider tolerance leaves room for rounded font metrics.
    EXPECT_NEAR(hello->height(), 12 * 1.164, 0.5);
    EXPECT_EQ(hello->anchorX, 0);
    EXPECT_EQ(hello->anchorY, 0);
}

TEST(RichTextLayout, WrapsAtSpacesToTheWidth) {
    const std::string text = "Would you like to use an energy bolt for a replay?";
    auto block = RichText::create(dejaVu(text, 100));
    auto lines = block->lines();
    ASSERT_GT(lines.size(), 2u);
    std::string joined;
    for (const auto& line : lines) {
        // The space at a break stays with the line it ends, and may hang past the limit, so it is
        // trimmed before the line is measured alone.
        EXPECT_LE(RichText::create(dejaVu(trimmed(line)))->width(), 100) << line;
        EXPECT_NE(line.back(), 'o') << "no word is cut: " << line;
        joined += line;
    }
    // Joining the lines gives back the input exactly, so wrapping neither drops the spaces at
    // breaks nor adds line feeds.
    EXPECT_EQ(joined, text);
    EXPECT_LE(block->width(), 100);
    EXPECT_NEAR(block->height(), lines.size() * RichText::create(dejaVu("x"))->height(), 0.5);
    EXPECT_EQ(RichText::create(dejaVu(text))->lines().size(), 1u) << "no width: one line";
    // Two breaks in a row leave an empty line between the texts, and the breaks themselves are in
    // none of the lines.
    EXPECT_EQ(RichText::create(dejaVu("Life Lost!<br/><br/>Points"))->lines(),
              (std::vector<std::string>{"Life Lost!", "", "Points"}));
}

TEST(RichTextLayout, NbspKeepsItsWordsOnOneLine) {
    // Wide enough for "aaaa bbbb" but not for "aaaa bbbb cccc".
    double width = RichText::create(dejaVu("aaaa bbbb"))->width() + 1;
    ASSERT_LT(width, RichText::create(dejaVu("aaaa bbbb cccc"))->width());
    // With an ordinary space the break falls before cccc. With the no-break space bbbb and cccc
    // act as one word, so the break moves back to before bbbb.
    auto plain = RichText::create(dejaVu("aaaa bbbb cccc", width))->lines();
    auto joined = RichText::create(dejaVu("aaaa bbbb&nbsp;cccc", width))->lines();
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(trimmed(plain[0]), "aaaa bbbb");
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_EQ(trimmed(joined[0]), "aaaa");
    EXPECT_EQ(joined[1], "bbbb" + NB + "cccc");
}

TEST(RichTextLayout, ColourSpansColourTheirRunOnly) {
    auto block = RichText::create(dejaVu("You have " + GOLD + "12</span> bolts"));
    const std::string& text = block->layoutText();
    // Offsets for colorAt count in this text, where the tags are gone: "12" starts at 9 and
    // "bolts" at 12.
    ASSERT_EQ(text, "You have 12 bolts");
    auto near = [](Color a, Color b) {
        // Compares with a tolerance because a channel may come back rounded: 0.84 stored in 16
        // bits is about 0.839994. Alpha is not compared.
        return std::abs(a.r - b.r) < 1e-3 && std::abs(a.g - b.g) < 1e-3 && std::abs(a.b - b.b) < 1e-3;
    };
    EXPECT_TRUE(near(block->colorAt(text.find("12")), GOLD_COLOR));
    EXPECT_TRUE(near(block->colorAt(text.find("12") + 1), GOLD_COLOR));
    EXPECT_TRUE(near(block->colorAt(0), Color{1, 1, 1, 1}));
    EXPECT_TRUE(near(block->colorAt(text.find("bolts")), Color{1, 1, 1, 1}));
}

TEST(RichTextLayout, DrawsTheSpanInItsColour) {
    RichTextParams params = dejaVu("HH " + GOLD + "MMMM</span>");
    params.fontSize = 24;
    auto block = RichText::create(params);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 40);
    cairo_t* cr = cairo_create(surface);
    RenderContext context;
    context.native = cr;
    block->draw(context);
    // Cairo must finish pending drawing before the pixels are read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    // Where the gold run starts, in pixels.
    const double goldStart = RichText::create(dejaVu("HH "))->width() * 2;
    int gold = 0, white = 0, misplaced = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) {
            const unsigned char* px = data + y * stride + x * 4;  // B G R A, premultiplied
            // Skips the background and the soft glyph edges. Both colours have full red, so in the
            // pixels left px[2] is about as large as alpha and the divisions below never meet
            // zero.
            if (px[3] < 200) continue;
            // Dividing by red cancels the premultiplied alpha, so a partly covered gold pixel
            // still gives about 0.84 for green and 0 for blue.
            double g = px[1] / double(px[2]), b = px[0] / double(px[2]);
            bool isGold = std::abs(g - 0.84) < 0.03 && b < 0.03;
            bool isWhite = g > 0.97 && b > 0.97;
            gold += isGold;
            white += isWhite;
            if ((isGold && x < goldStart) || (isWhite && x > goldStart)) ++misplaced;
        }
    }
    // The pixel data belongs to the surface, so the counting has to be finished before this.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    EXPECT_GT(gold, 50);
    EXPECT_GT(white, 30);
    EXPECT_EQ(misplaced, 0);
}

}  // namespace

// Two H at size 12 take about 18 x 14 pixels, well inside the 60 x 30 corner. Text that started
// from cairo's current point at (120, 40) would land in farAway instead.
TEST(RichTextLayout, DrawsAtItsCornerWhateverWasDrawnBefore) {
    auto block = RichText::create(dejaVu("HH"));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 60);
    cairo_t* cr = cairo_create(surface);
    cairo_move_to(cr, 120, 40);  // a current point left behind by earlier drawing
    RenderContext context;
    context.native = cr;
    block->draw(context);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    int nearCorner = 0, farAway = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            if (data[y * stride + x * 4 + 3] > 0) (x < 60 && y < 30 ? nearCorner : farAway) += 1;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    EXPECT_GT(nearCorner, 20);
    EXPECT_EQ(farAway, 0);
}
