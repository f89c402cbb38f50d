// A test scene of the media pieces drawn by the software renderer: rich text,
// buttons (one held down), a check box, a scrolled scroll view, bodies fallen
// into a bowl and a particle emitter. The frame is compared with the
// screenshot kept beside this file; PRISMORA_UPDATE_FIXTURES=1 rewrites it.
#include "platform/emitter.h"
#include "platform/engine.h"
#include "platform/line.h"
#include "platform/physics.h"
#include "platform/rect.h"
#include "platform/render-software.h"
#include "platform/renderer.h"
#include "platform/rich-text.h"
#include "platform/widget-button.h"
#include "platform/widget-check-box.h"
#include "platform/widget-scroll-view.h"
#include "platform/widget-text-button.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Built from the source directory given at compile time, so the test finds the picture from any
// working directory.
const fs::path REFERENCE = fs::path(PRISMORA_SOURCE_DIR) / "tests/media/fixtures/media-scene.png";

// The path lies 2 pixels inside the frame and the 3 pixel line is centred on it, so the edge
// covers 0.5 to 3.5 pixels from the border and never bleeds into the neighbouring frame of the
// sheet. The alpha of both colours is ignored.
void fillFrame(cairo_t* cr, double x, double w, double h, Color fill, Color edge) {
    cairo_rectangle(cr, x + 2, 2, w - 4, h - 4);
    cairo_set_source_rgba(cr, fill.r, fill.g, fill.b, 1);
    // Keeps the path, which the stroke below uses again.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, edge.r, edge.g, edge.b, 1);
    cairo_stroke(cr);
}

// "widgets.png": PLAY and PLAY_PRESSED (100 x 40), CHECKED and UNCHECKED (40 x 40); "dot.png".
std::shared_ptr<ImageSheet> writeArt(const fs::path& dir) {
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 280, 40);
    cairo_t* cr = cairo_create(sheet);
    fillFrame(cr, 0, 100, 40, {0.1, 0.7, 0.2, 1}, {1, 1, 1, 1});
    fillFrame(cr, 100, 100, 40, {0.05, 0.3, 0.1, 1}, {1, 1, 0, 1});
    fillFrame(cr, 200, 40, 40, {0.9, 0.9, 0.9, 1}, {0, 0.6, 0, 1});
    // The tick is stroked in the green that fillFrame() left as the current source, so it has to
    // come before the next frame is painted.
    cairo_move_to(cr, 210, 20);
    cairo_line_to(cr, 218, 30);
    cairo_line_to(cr, 232, 10);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    fillFrame(cr, 240, 40, 40, {0.9, 0.9, 0.9, 1}, {0.5, 0.5, 0.5, 1});
    cairo_destroy(cr);
    cairo_surface_write_to_png(sheet, (dir / "widgets.png").c_str());
    cairo_surface_destroy(sheet);

    cairo_surface_t* dot = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
    cr = cairo_create(dot);
    // Radius 7 in a 16 pixel image leaves a clear pixel on each side for the smoothed edge.
    cairo_arc(cr, 8, 8, 7, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(dot, (dir / "dot.png").c_str());
    cairo_surface_destroy(dot);

    // The names refer to frames counted from 1, in the order of the rectangles: PLAY is 1, at x 0,
    // and UNCHECKED is 4, at x 240.
    return ImageSheet::fromFrames("widgets.png",
                                  {{0, 0, 100, 40}, {100, 0, 100, 40}, {200, 0, 40, 40}, {240, 0, 40, 40}}, 280, 40,
                                  {{"PLAY", 1}, {"PLAY_PRESSED", 2}, {"CHECKED", 3}, {"UNCHECKED", 4}});
}

// Shared handles into the finished scene, so the test can read the scroll position and the resting
// places of the pieces after build() has returned.
struct Scene {
    std::shared_ptr<RichText> text;
    std::shared_ptr<Button> play, held;
    std::shared_ptr<ScrollView> list;
    std::vector<std::shared_ptr<Rect>> pieces;
    std::shared_ptr<ParticleEmitter> sparks;
};

// The same colour as in the style spans of the text, which lets the test find the score by its
// pixels.
const Color GOLD{1, 0.84, 0, 1};
// Rows alternate by i % 2, so row 1 is red and row 2 blue; the checks after scrolling rely on
// this.
const Color ROWS[] = {{0.8, 0.2, 0.2, 1}, {0.2, 0.4, 0.9, 1}};

Scene build(Engine& engine, PhysicsWorld& world, const std::shared_ptr<ImageSheet>& sheet) {
    Scene s;
    auto layer = Group::create();
    engine.stage().insert(layer);
    // Goes into the layer first so that the rest is drawn over it. Placed by its centre, it covers
    // the whole 640 x 400 frame.
    auto backdrop = Rect::create(640, 400);
    backdrop->setPosition(320, 200);
    backdrop->setFillGradient({{0.1, 0.1, 0.25, 1}, {0.02, 0.02, 0.08, 1}, GradientDirection::down});
    layer->insert(backdrop);

    // The text mixes entities, coloured spans, line breaks, a blank line and a run of spaces, and
    // its last sentence has to wrap at 260 units.
    s.text = RichText::create({.text = "Points scored:&nbsp; <span style='color:rgb(1, 0.84, 0);'>12,345</span>"
                                       "<br/>Remaining Lives:&nbsp; <span style='color:rgb(1, 0.84, 0);'>2</span>"
                                       "<br/><br/>Would you like   to use an energy bolt for a replay?",
                               .font = "DejaVuSans.ttf",
                               .fontSize = 16,
                               .width = 260});
    s.text->setPosition(20, 20);
    layer->insert(s.text);

    s.play = Button::create(engine, sheet, "PLAY", [] {});
    s.play->setPosition(80, 170);
    layer->insert(s.play);
    s.held = Button::create(engine, sheet, "PLAY", [] {});
    s.held->setPosition(200, 170);
    layer->insert(s.held);
    auto box = CheckBox::create(engine, sheet, true, [](bool) {});
    box->setPosition(290, 170);
    layer->insert(box);

    // Centred on (520, 110), the view covers x 420 to 620 and y 30 to 190. Ten rows 40 units apart
    // need 400 units, so there is plenty to scroll.
    s.list = ScrollView::create(engine, {.width = 200, .height = 160});
    s.list->setPosition(520, 110);
    layer->insert(s.list);
    for (int i = 0; i < 10; ++i) {
        auto row = Rect::create(180, 36);
        // Positions inside the list are relative to its content: row i is centred at 20 + 40i and
        // 36 high, which leaves a gap of 4 between rows.
        row->setPosition(100, 20 + 40 * i);
        row->fill = ROWS[i % 2];
        s.list->insertContent(row);
        auto label = TextButton::create(
            engine, {.text = "Row " + std::to_string(i + 1), .font = "DejaVuSans.ttf", .fontSize = 14}, [] {});
        label->setPosition(100, 20 + 40 * i);
        s.list->insertContent(label);
    }

    // The world has to run before bodies are added, as it refuses them while stopped.
    world.start();
    world.setGravity(0, 50);
    // An invisible object that carries the bowl's body. It stays at the origin, so the chain's
    // points are also scene coordinates.
    auto bed = Rect::create(1, 1);
    bed->alpha = 0;
    layer->insert(bed);
    auto bowl = PhysicsFixture::chain({{60, 260}, {90, 390}, {330, 390}, {360, 260}}, false);
    bowl.friction = 100;
    world.addBody(bed, BodyType::Static, {bowl});
    // The chain itself is not drawn, so three lines trace the same four points; change both lists
    // together.
    const Point rim[] = {{60, 260}, {90, 390}, {330, 390}, {360, 260}};
    for (int i = 0; i < 3; ++i) {
        auto edge = Line::create(rim[i].x, rim[i].y, rim[i + 1].x, rim[i + 1].y);
        edge->setStrokeColor(0.8, 0.8, 0.9);
        edge->strokeWidth = 3;
        layer->insert(edge);
    }
    for (int i = 0; i < 14; ++i) {
        auto piece = Rect::create(22, 22);
        // The x values run from 110 to 309, within the rim of the bowl at 60 to 360. The pieces
        // start 30 units above one another and are 22 high, so no two overlap before they fall.
        piece->setPosition(110 + (i * 53) % 200, 120 - 30 * i);
        piece->fill = {0.3 + 0.05 * i, 0.9 - 0.05 * i, 0.4, 1};
        layer->insert(piece);
        // The corners are relative to the piece's centre and match the drawn 22 x 22 square, so
        // what is seen is what collides.
        auto shape = PhysicsFixture::polygon({{-11, -11}, {11, -11}, {11, 11}, {-11, 11}});
        shape.bounce = 0.1;
        world.addBody(piece, BodyType::Dynamic, {shape});
        s.pieces.push_back(piece);
    }

    EmitterParams sparks;
    // 120 particles over 1.2 s make 100 sparks a second, sent upwards within 30 degrees of
    // vertical and slowed by a pull downwards.
    sparks.maxParticles = 120;
    sparks.particleLifespan = 1.2;
    sparks.speed = 90;
    sparks.speedVariance = 30;
    sparks.angle = 90;
    sparks.angleVariance = 30;
    sparks.gravityy = -60;
    sparks.startParticleSize = 14;
    sparks.finishParticleSize = 4;
    sparks.startColorRed = 1, sparks.startColorGreen = 0.6, sparks.startColorAlpha = 1;
    sparks.finishColorRed = 1, sparks.finishColorGreen = 0.1, sparks.finishColorAlpha = 0.2;
    // This pair selects additive blending, so overlapping sparks add up to brighter spots.
    sparks.blendFuncSource = 770;
    sparks.blendFuncDestination = 1;
    sparks.textureFileName = "dot.png";
    // A fixed salt, together with the fixed seed of the engine, gives the same sparks in each run,
    // which the picture comparison needs.
    s.sparks = ParticleEmitter::create(engine, sparks, engine.privateRandom(5));
    s.sparks->setPosition(520, 340);
    layer->insert(s.sparks);
    return s;
}

// Share of pixels that differ by more than a little in any channel.
double differingShare(cairo_surface_t* a, cairo_surface_t* b) {
    int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    // Pictures of different size count as wholly different, and the loops below never read past
    // the smaller one.
    if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) return 1;
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    int sa = cairo_image_surface_get_stride(a), sb = cairo_image_surface_get_stride(b);
    long differing = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w * 4; x += 4) {
            for (int c = 0; c < 4; ++c) {
                // The bytes become int before the subtraction, so a negative difference is not
                // lost. The limit of 48 out of 255 lets small changes in edge smoothing pass.
                if (std::abs(pa[y * sa + x + c] - pb[y * sb + x + c]) > 48) {
                    ++differing;
                    // One channel is enough; leaving the loop counts the pixel once.
                    break;
                }
            }
        }
    }
    return static_cast<double>(differing) / (w * h);
}

// Colour channels run from 0 to 1 and pixel bytes from 0 to 255, so 0.7 is compared as 178.5.
// Alpha is not compared.
bool near(Rgba p, Color c, int tolerance = 40) {
    return std::abs(p.r - c.r * 255) <= tolerance && std::abs(p.g - c.g * 255) <= tolerance &&
           std::abs(p.b - c.b * 255) <= tolerance;
}

TEST(MediaScene, RendersRichTextWidgetsScrollingBodiesAndSparks) {
    fs::path dir = fs::temp_directory_path() / ("prismora-media-scene-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto sheet = writeArt(dir);
    EngineConfig config;
    config.seed = 11;
    config.resourceDir = dir;
    // Documents and caches also go below the temporary directory, which is removed at the end.
    config.documentsDir = dir / "docs";
    config.cachesDir = dir / "cache";
    // Content and pixel sizes are equal, so one unit is one pixel and scene positions can be
    // passed straight to renderer.pixel().
    config.content.width = 640;
    config.content.height = 400;
    config.content.pixelWidth = 640;
    config.content.pixelHeight = 400;
    Engine engine(config);
    PhysicsWorld world(engine.log());
    world.attach(engine);
    SoftwareRenderer renderer(engine);
    Scene scene = build(engine, world, sheet);

    // Hold the second button down, drag the list up by 60 and let time run.
    engine.touch().dispatch(TouchPhase::began, 200, 170, 1);
    engine.touch().dispatch(TouchPhase::began, 520, 150, 2);
    for (int i = 1; i <= 6; ++i) {
        for (int f = 0; f < 5; ++f) engine.step();
        // Six moves of 10 units carry the finger from y 150 to 90, with 5 frames between them like
        // a real drag.
        engine.touch().dispatch(TouchPhase::moved, 520, 150 - 10 * i, 2);
    }
    // The finger rests before it lifts. The check below wants exactly -60, so the list must not
    // coast on after the release.
    engine.advance(200);
    engine.touch().dispatch(TouchPhase::ended, 520, 90, 2);
    // Gives the pieces time to fall and settle and the emitter time to reach its full stream,
    // since a spark lives 1.2 s.
    engine.advance(2500);
    renderer.renderFrame();

    // The gold score, the two button looks, the scrolled list, the pile, the sparks.
    auto gold = [&] {
        int n = 0;
        for (int x = 20; x < 280; ++x)
            for (int y = 20; y < 40; ++y) n += near(renderer.pixel(x, y), GOLD, 30);
        return n;
    };
    EXPECT_GT(gold(), 40);
    EXPECT_TRUE(near(renderer.pixel(80, 170), {0.1, 0.7, 0.2, 1}));
    EXPECT_TRUE(near(renderer.pixel(200, 170), {0.05, 0.3, 0.1, 1})) << "held down: the pressed frame";
    EXPECT_DOUBLE_EQ(scene.list->scrollPosition(), -60);
    // The view's top edge is at y 30: row 2 (blue) now starts there, 60 units up.
    EXPECT_TRUE(near(renderer.pixel(440, 38), ROWS[1]));
    EXPECT_TRUE(near(renderer.pixel(440, 78), ROWS[0]));
    // Row 2 would reach up to y 12 here if it were not clipped, so the backdrop has to show.
    EXPECT_TRUE(near(renderer.pixel(440, 20), {0.1, 0.1, 0.25, 1}, 30)) << "clipped above the view";
    for (const auto& piece : scene.pieces) {
        EXPECT_GT(piece->y, 200) << "every piece fell into the bowl";
        EXPECT_LT(piece->y, 390);
    }
    int lit = 0;
    for (int x = 470; x < 570; ++x)
        for (int y = 240; y < 345; ++y) lit += renderer.pixel(x, y).r > 200 && renderer.pixel(x, y).b < 100;
    EXPECT_GT(lit, 100) << "the sparks rise from the emitter";

    const fs::path shot = dir / "media-scene.png";
    std::string error;
    ASSERT_TRUE(renderer.saveScreenshot(shot, &error)) << error;
    // The new picture is copied before the comparison, so an updating run compares the frame with
    // itself. Any value other than 1 leaves the reference alone.
    if (const char* update = std::getenv("PRISMORA_UPDATE_FIXTURES"); update && std::string(update) == "1") {
        fs::copy_file(shot, REFERENCE, fs::copy_options::overwrite_existing);
    }
    ASSERT_TRUE(fs::exists(REFERENCE)) << "no reference screenshot; run with PRISMORA_UPDATE_FIXTURES=1";
    // The fresh frame is read back from its file too, so both pictures have gone through the same
    // PNG conversion.
    cairo_surface_t* now = cairo_image_surface_create_from_png(shot.c_str());
    cairo_surface_t* kept = cairo_image_surface_create_from_png(REFERENCE.c_str());
    // One per cent of 640 x 400 is 2560 pixels.
    EXPECT_LT(differingShare(now, kept), 0.01) << "the scene no longer looks like " << REFERENCE;
    cairo_surface_destroy(now);
    cairo_surface_destroy(kept);
    fs::remove_all(dir);
}

}  // namespace
