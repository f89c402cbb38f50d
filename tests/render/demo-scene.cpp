/*
 * Builds the fixture shared by the render tests: image files, an engine configuration, a sprite
 * sheet and a display tree. The images are drawn by the software renderer itself, each through a
 * short-lived engine. Callers write the images into a directory, construct an engine from the
 * configuration for that same directory, then build the scene on it. The sheet's frame table must
 * match the squares painted into the sheet files, since nothing else ties the two together.
 */
#include "render/demo-scene.h"

#include <initializer_list>

#include "platform/container.h"
#include "platform/image-sheet.h"
#include "platform/image.h"
#include "platform/line.h"
#include "platform/render-software.h"
#include "platform/sprite.h"
#include "platform/text-pango.h"
#include "platform/text.h"

namespace demo {

namespace {

void addSquare(engine::Group& g, double x, double y, double size, engine::Color c) {
    // With both anchors at 0, x and y name the top left corner, so squares tile from exact pixel
    // edges.
    auto r = engine::Rect::create(size, size);
    r->anchorX = 0;
    r->anchorY = 0;
    r->x = x;
    r->y = y;
    r->fill = c;
    g.insert(r);
}

struct Square {
    double x, y, size;
    engine::Color color;
};

// Draws squares on a w x h content area at a scale, with the software
// renderer itself, into a PNG.
void writePng(const std::filesystem::path& file, int w, int h, int scale, std::initializer_list<Square> squares) {
    // Squares are given in content units, so one list serves each scale: 64 x 16 at scale 2 gives
    // a 128 x 32 pixel file.
    engine::EngineConfig cfg;
    cfg.content.width = w;
    cfg.content.height = h;
    cfg.content.pixelWidth = w * scale;
    cfg.content.pixelHeight = h * scale;
    cfg.documentsDir = file.parent_path();
    engine::Engine e(cfg);
    for (const Square& q : squares) addSquare(e.stage(), q.x, q.y, q.size, q.color);
    engine::SoftwareRenderer r(e);
    r.renderFrame();
    r.saveScreenshot(file, nullptr);
}

void writeSheet(const std::filesystem::path& file, int scale, engine::Color first) {
    // The white square fills 8 x 8 units at (48, 0), the rectangle that sheet() names as its
    // trimmed frame.
    writePng(file, 64, 16, scale,
             {{0, 0, 16, first}, {16, 0, 16, {0, 1, 0, 1}}, {32, 0, 16, {0, 0, 1, 1}}, {48, 0, 8, {1, 1, 1, 1}}});
}

}  // namespace

void writeImages(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    writeSheet(dir / "sheet.png", 1, {1, 0, 0, 1});
    writeSheet(dir / "sheet@2x.png", 2, {1, 0.5, 0, 1});
    const engine::Color yellow{1, 1, 0, 1}, magenta{1, 0, 1, 1};
    writePng(dir / "badge.png", 2, 2, 1,
             {{0, 0, 1, yellow}, {1, 0, 1, magenta}, {0, 1, 1, magenta}, {1, 1, 1, yellow}});
}

engine::EngineConfig config(const std::filesystem::path& dir) {
    engine::EngineConfig cfg;
    // A fixed seed keeps engines made from this configuration repeatable.
    cfg.seed = 7;
    cfg.resourceDir = dir;
    cfg.documentsDir = dir / "docs";
    cfg.cachesDir = dir / "cache";
    return cfg;
}

std::shared_ptr<engine::ImageSheet> sheet() {
    std::vector<engine::SheetFrame> frames(4);
    // Frames start at x 0, 16 and 32. The names below count from 1, so "RED" is frames[0].
    for (int i = 0; i < 3; ++i) frames[i] = {16.0 * i, 0, 16, 16};
    // The white square, trimmed: its 8 x 8 pixels stand at (4, 4) of a 16 x 16 frame.
    frames[3] = {48, 0, 8, 8, true, 4, 4, 16, 16};
    return engine::ImageSheet::fromFrames("sheet.png", frames, 64, 16,
                                          {{"RED", 1}, {"GREEN", 2}, {"BLUE", 3}, {"DOT", 4}});
}

// Insertion order is both the drawing order and an index other tests rely on: child 1 is the first
// sheet image, 6 the badge, 10 the sprite, and the last but one is the final text. Adding or
// moving an insert shifts these.
DemoScene build(engine::Engine& e) {
    DemoScene scene;
    // Must come before the texts, which are created with e.textMeasurer().
    e.setTextMeasurer(std::make_shared<engine::PangoTextMeasurer>());
    scene.root = engine::Group::create();
    e.stage().insert(scene.root);

    auto backdrop = engine::Rect::create(640, 400);
    // Placed by its centre: half of 640 x 400 makes it cover the whole content area.
    backdrop->x = 320;
    backdrop->y = 200;
    backdrop->setFillGradient({{0.1, 0.1, 0.3, 1}, {0.3, 0.1, 0.2, 1}});
    scene.root->insert(backdrop);

    auto sh = sheet();
    const char* names[] = {"RED", "GREEN", "BLUE", "DOT"};
    for (int i = 0; i < 4; ++i) {
        auto img = engine::Image::fromSheet(sh, names[i]);
        // Centres fall at 60, 110, 160 and 210. Doubled 16-unit frames are 32 wide, which leaves
        // gaps of 18.
        img->x = 60 + 50.0 * i;
        img->y = 60;
        img->setScale(2, 2);
        scene.root->insert(img);
    }
    auto tinted = engine::Image::fromSheet(sh, "DOT");
    tinted->x = 290;
    tinted->y = 60;
    tinted->setScale(2, 2);
    tinted->setFillColor(0.2, 0.8, 1);
    scene.root->insert(tinted);

    // Two file pixels stretch over 40 units, so each checker cell is 20 units wide before the
    // rotation.
    auto badge = engine::Image::fromFile("badge.png", 40, 40);
    badge->x = 360;
    badge->y = 60;
    badge->rotation = 15;
    scene.root->insert(badge);

    // A container clips a large square to its box.
    auto clip = engine::Container::create(60, 30);
    clip->x = 450;
    clip->y = 60;
    auto big = engine::Rect::create(100, 100);
    big->setFillColor(1, 0.6, 0.1);
    clip->insert(big);
    scene.root->insert(clip);

    auto glow = engine::Rect::create(80, 40);
    glow->x = 560;
    glow->y = 60;
    glow->setFillColor(0.4, 0.2, 0.2);
    // Adds its colour to the backdrop beneath, so it depends on being inserted after it.
    glow->blend = engine::BlendMode::add;
    scene.root->insert(glow);

    auto line = engine::Line::create(20, 110, 620, 110);
    line->setStrokeColor(1, 1, 1, 0.8);
    line->strokeWidth = 2;
    scene.root->insert(line);

    auto sprite = engine::Sprite::create(sh, {{.name = "cycle", .start = 1, .count = 3, .time = 600}});
    sprite->x = 600;
    sprite->y = 160;
    sprite->setScale(2, 2);
    sprite->play();
    scene.root->insert(sprite);

    // Each text is centred on x 320 and takes its own y. The lambda holds scene and e by reference
    // and is used within this function alone.
    auto addText = [&](engine::TextParams params, double y) {
        auto text = engine::Text::create(std::move(params), e.textMeasurer());
        text->x = 320;
        text->y = y;
        scene.root->insert(text);
    };
    addText({.text = "Prismora: tap three alike!", .font = "arial-rounded.ttf", .fontSize = 28, .color = {1, 1, 1, 1}},
            170);
    addText({.text = "消除方块 ブロックを消す",
             .font = "DroidSansFallback.ttf",
             .fontSize = 26,
             .color = {1, 0.85, 0.2, 1}},
            220);
    // The width of 300 is what makes this text wrap; the two above set none.
    addText({.text = "A wrapped, centred paragraph in the mono face of the score board.",
             .font = "VeraMono.ttf",
             .fontSize = 14,
             .width = 300,
             .align = engine::TextAlign::center,
             .color = {0.6, 0.8, 1, 1}},
            280);

    scene.mover = engine::Rect::create(30, 30);
    scene.mover->x = 40;
    scene.mover->y = 360;
    scene.mover->setFillColor(0.2, 1, 0.4);
    scene.root->insert(scene.mover);
    engine::TweenParams p;
    p.time = 2000;
    // x is the one target set, so the mover slides along y 360.
    p.x = 600;
    e.tweens().to(scene.mover, p);
    return scene;
}

}  // namespace demo
