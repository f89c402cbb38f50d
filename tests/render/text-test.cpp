// Text through Pango: the game's font names, real sizes, CJK fallback.

#include <gtest/gtest.h>

#include <memory>

#include <cairo.h>

#include "platform/text-pango.h"
#include "platform/text.h"
#include "render/canvas.h"

namespace {

using testing_canvas::Canvas;

TEST(FontChoice, MapsTheGameFontsToInstalledFamilies) {
    struct Case {
        const char* font;
        const char* families;
        bool bold;
    };
    // A file name and a face name may lead to the same families. Names that are not known pass
    // through in front of the fallbacks, and an empty name leaves the fallbacks alone. The
    // fallbacks are added even when the family is already in the list, as the Droid row shows.
    const Case cases[] = {
        {"arial-rounded.ttf", "Comfortaa, DejaVu Sans, Droid Sans Fallback", true},
        {"Arial Rounded MT Bold", "Comfortaa, DejaVu Sans, Droid Sans Fallback", true},
        {"VeraMono.ttf", "DejaVu Sans Mono, DejaVu Sans, Droid Sans Fallback", false},
        {"Bitstream Vera Sans Mono Bold", "DejaVu Sans Mono, DejaVu Sans, Droid Sans Fallback", true},
        {"DroidSansFallback.ttf", "Droid Sans Fallback, DejaVu Sans, Droid Sans Fallback", false},
        {"Some Family", "Some Family, DejaVu Sans, Droid Sans Fallback", false},
        {"", "DejaVu Sans, Droid Sans Fallback", false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(engine::fontChoiceFor(k.font), (engine::FontChoice{k.families, k.bold})) << k.font;
    }
}

TEST(PangoTextMeasurer, MeasuresRealGlyphs) {
    engine::PangoTextMeasurer m;
    const engine::TextStyle mono{"VeraMono.ttf", 20};
    const engine::TextStyle rounded{"arial-rounded.ttf", 20};
    // A monospaced face: as wide for "iii" as for "WWW"; a proportional one not.
    EXPECT_NEAR(m.measure("iii", mono).width, m.measure("WWW", mono).width, 0.01);
    // The factor 0.7 asks for a clear difference, more than rounding of glyph widths could cause.
    EXPECT_LT(m.measure("iii", rounded).width, m.measure("WWW", rounded).width * 0.7);
    // Twice the size, about twice the width.
    const double w20 = m.measure("Level Up", rounded).width;
    const double w40 = m.measure("Level Up", {"arial-rounded.ttf", 40}).width;
    // Only about twice, because glyph widths need not grow exactly with the size.
    EXPECT_NEAR(w40 / w20, 2, 0.1);
    EXPECT_EQ(m.measure("", rounded).width, 0);

    // Wrapped: as wide as the wrap width, and several lines high.
    const engine::TextStyle wrapped{"arial-rounded.ttf", 12, 80, engine::TextAlign::center};
    // A single word that fits the wrap width gives the height of one line in this same style, the
    // measure for the longer text.
    const auto one = m.measure("Keep", wrapped);
    const auto many = m.measure("Continue the previous game or start a new game?", wrapped);
    // The full wrap width is reported, not that of the longest line, so the comparison can be
    // exact.
    EXPECT_EQ(many.width, 80);
    // More than 2.5 line heights means at least three lines.
    EXPECT_GT(many.height, 2.5 * one.height);
    // A line break starts a new line.
    EXPECT_NEAR(m.measure("a\nb", mono).height, 2 * m.measure("a", mono).height, 0.5);
}

TEST(PangoTextMeasurer, ChineseAndJapaneseFallBackToTheCjkFont) {
    engine::PangoTextMeasurer m;
    // Whatever Latin face is asked for, the ideographs come out full width.
    for (const char* font : {"arial-rounded.ttf", "VeraMono.ttf", "DroidSansFallback.ttf"}) {
        // Four characters, each as wide as the font size: 4 x 20 = 80.
        const auto size = m.measure("消除方块", {font, 20});
        EXPECT_NEAR(size.width, 80, 4) << font;
        const auto kana = m.measure("ブロック", {font, 20});
        EXPECT_NEAR(kana.width, 80, 8) << font;
    }
}

// Lit pixels of a text drawn on black, within its box and not outside.
void expectDrawnInsideItsBox(const std::string& words, const std::string& font) {
    Canvas c(2);
    // The measurer must be in place before the text is created, because the text takes it from the
    // engine. Its box then comes from Pango, like the drawing.
    c.engine().setTextMeasurer(std::make_shared<engine::PangoTextMeasurer>());
    auto text = engine::Text::create({.text = words, .font = font, .fontSize = 16, .color = {1, 1, 1, 1}},
                                     c.engine().textMeasurer());
    text->x = 50;
    text->y = 50;
    c.stage().insert(text);
    c.render();
    const auto box = *text->contentBounds();
    int inside = 0, outside = 0;
    // At scale 2 a step of half a unit is one device pixel, so the loops visit each of the 200 x
    // 200 pixels once.
    for (double y = 0; y < 100; y += 0.5) {
        for (double x = 0; x < 100; x += 0.5) {
            // The threshold ignores faint smoothed edges, so these count neither as ink nor as
            // spill outside the box.
            const bool lit = c.at(x, y).r > 128;
            const bool in = box.contains(x, y);
            inside += lit && in;
            outside += lit && !in;
        }
    }
    // Without a minimum inside, a text that was not drawn at all would pass the check for spill.
    EXPECT_GT(inside, 40) << words;
    EXPECT_EQ(outside, 0) << words;
}

TEST(TextDrawing, LatinAndCjkDrawInsideTheirMeasuredBox) {
    expectDrawnInsideItsBox("Bonus Points!", "arial-rounded.ttf");
    expectDrawnInsideItsBox("升级了", "DroidSansFallback.ttf");
    expectDrawnInsideItsBox("レベル", "arial-rounded.ttf");
}

}  // namespace

namespace {

// Counts bright pixels over the whole canvas. The half-unit steps match a canvas of scale 2; at
// another scale they would skip pixels or count some twice.
int litPixels(const Canvas& c) {
    int lit = 0;
    for (double y = 0; y < 100; y += 0.5) {
        for (double x = 0; x < 100; x += 0.5) lit += c.at(x, y).r > 128;
    }
    return lit;
}

TEST(TextDrawing, ChangedTextsAreLaidOutAgain) {
    Canvas c(2);
    auto text = engine::Text::create({.text = "1", .font = "VeraMono.ttf", .fontSize = 16, .color = {1, 1, 1, 1}},
                                     std::make_shared<engine::PangoTextMeasurer>());
    text->x = 50;
    text->y = 50;
    c.stage().insert(text);
    c.render();
    const int one = litPixels(c);
    c.render();
    EXPECT_EQ(litPixels(c), one);  // the kept layout draws the same
    text->setText("1111");
    c.render();
    // Four equal digits should light about four times the pixels; asking for more than three
    // leaves room for smoothing.
    EXPECT_GT(litPixels(c), 3 * one);
    text->setFontSize(32);
    c.render();
    // Twice the font size doubles both width and height, so the four digits light about 4 x 4 = 16
    // times the pixels of the first one. Either a stale layout or a stale size would stay well
    // below 12.
    EXPECT_GT(litPixels(c), 12 * one);
}

TEST(PangoTextPainter, KeepsOneLayoutPerLiveText) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
    cairo_t* cr = cairo_create(surface);
    engine::PangoTextPainter painter;
    auto measurer = std::make_shared<engine::PangoTextMeasurer>();
    auto a = engine::Text::create({.text = "a", .font = "VeraMono.ttf"}, measurer);
    auto b = engine::Text::create({.text = "b", .font = "VeraMono.ttf"}, measurer);
    painter.draw(cr, *a, 1);
    // Drawing the same text again must reuse its layout: three draws of two texts leave two
    // entries.
    painter.draw(cr, *a, 1);
    painter.draw(cr, *b, 1);
    EXPECT_EQ(painter.size(), 2u);
    // The painter must not keep the text alive itself, or prune() would find nothing to drop.
    b.reset();
    painter.prune();
    EXPECT_EQ(painter.size(), 1u);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

}  // namespace
