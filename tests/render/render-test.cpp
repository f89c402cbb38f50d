// The software renderer's drawing of each display type, probed pixel by
// pixel (content 100 x 100 at scale 2 unless a case says otherwise).

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>

#include "platform/cairo-texture.h"
#include "platform/cairo-tints.h"
#include "platform/container.h"
#include "platform/image.h"
#include "platform/line.h"
#include "platform/rect.h"
#include "platform/sprite.h"
#include "render/canvas.h"
#include "render/demo-scene.h"

namespace {

using testing_canvas::Canvas;
using testing_canvas::near;
using testing_canvas::pixelsAre;

// Adds a square centred on (x, y) in the parent's own coordinates: size 10 at (20, 20) covers 15
// to 25 both ways. Callers may go on changing the returned object after it is inserted, since
// nothing is drawn until render().
std::shared_ptr<engine::Rect> square(engine::Group& parent, double x, double y, double size, engine::Color color) {
    auto r = engine::Rect::create(size, size);
    r->x = x;
    r->y = y;
    r->fill = color;
    parent.insert(r);
    return r;
}

TEST(SoftwareRenderer, RectanglesBlendAndFade) {
    Canvas c;
    // Half-transparent red over the black canvas: 0.5 x 255 = 127.5, read back as 128.
    auto half = square(c.stage(), 20, 20, 10, {1, 0, 0, 0.5});
    auto faded = square(c.stage(), 40, 20, 10, {1, 1, 1, 1});
    // The object's alpha multiplies the alpha of its fill, so white comes out at 0.25 x 255, about
    // 64 in each channel.
    faded->alpha = 0.25;
    // Additive light on a grey square: the two add up.
    square(c.stage(), 60, 20, 10, {0.25, 0.25, 0.25, 1});
    // Inserted after the grey square, so it draws on top of it. Red becomes 0.25 + 0.5 = 0.75, or
    // 191, while green and blue gain nothing and stay at 64. Ordinary blending would give 128, 0,
    // 0 instead.
    auto light = square(c.stage(), 60, 20, 10, {0.5, 0, 0, 1});
    light->blend = engine::BlendMode::add;
    // Opaque white, so that any drawing of it would show at once at (80, 20).
    auto hidden = square(c.stage(), 80, 20, 10, {1, 1, 1, 1});
    hidden->visible = false;
    // The ramp covers y 50 to 90, so the probes at 51 and 89 lie about one unit inside its ends.
    // The far colour has mixed in by only some 3% there, which leaves the near one above 240.
    auto ramp = square(c.stage(), 50, 70, 40, {});
    ramp->setFillGradient({{1, 0, 0, 1}, {0, 0, 1, 1}, engine::GradientDirection::down});
    c.render();

    EXPECT_TRUE(pixelsAre(c, {
                                 {20, 20, 128, 0, 0},
                                 {40, 20, 64, 64, 64},
                                 {60, 20, 191, 64, 64},
                                 {80, 20, 0, 0, 0},
                                 {14, 20, 0, 0, 0},  // just outside the first square
                             }));
    // Top of the ramp red, bottom blue.
    EXPECT_GT(c.at(50, 51).r, 240);
    EXPECT_GT(c.at(50, 89).b, 240);
}

TEST(SoftwareRenderer, GradientDirections) {
    struct Case {
        engine::GradientDirection direction;
        double fromX, fromY;  // where the "from" colour shows
    };
    // The square covers 30 to 70 both ways, so each probe sits about one unit inside the edge
    // where the ramp begins. A ramp running the opposite way would show nearly pure blue there and
    // fail both checks.
    const Case cases[] = {{engine::GradientDirection::down, 50, 31},
                          {engine::GradientDirection::up, 50, 69},
                          {engine::GradientDirection::right, 31, 50},
                          {engine::GradientDirection::left, 69, 50}};
    for (const Case& k : cases) {
        // A new canvas for each direction, so that no earlier ramp lies under the one being
        // probed.
        Canvas c;
        auto r = square(c.stage(), 50, 50, 40, {});
        r->setFillGradient({{1, 0, 0, 1}, {0, 0, 1, 1}, k.direction});
        c.render();
        const auto from = c.at(k.fromX, k.fromY);
        // The message carries the direction's number, to tell which case failed.
        EXPECT_GT(from.r, 230) << static_cast<int>(k.direction);
        EXPECT_LT(from.b, 25) << static_cast<int>(k.direction);
    }
}

TEST(SoftwareRenderer, GroupsCarryTheirTransformAndOpacity) {
    Canvas c;
    auto group = engine::Group::create();
    group->x = 50;
    group->y = 50;
    // Degrees, clockwise on a canvas whose y grows downwards: the group's x axis comes to point
    // down.
    group->rotation = 90;
    group->setScale(2, 2);
    group->alpha = 0.5;
    c.stage().insert(group);
    // The opacities of group and child multiply: 0.5 x 0.5 = 0.25, so white shows as 64. The
    // position is in the group's coordinates, before its scale and turn.
    auto child = square(*group, 10, 0, 4, {1, 1, 1, 0.5});
    c.render();

    // (10, 0) scaled twice and turned a quarter clockwise lands at (50, 70),
    // where hit testing puts it too.
    const auto centre = child->localToContent(0, 0);
    // The tolerance is there because the sine and cosine of a quarter turn are not exact in
    // floating point.
    EXPECT_NEAR(centre.x, 50, 1e-9);
    EXPECT_NEAR(centre.y, 70, 1e-9);
    // The child covers 46 to 54 across and 66 to 74 down. (53, 73) would be empty if only its
    // position were scaled, and (70, 50) is where it would land without the turn.
    EXPECT_TRUE(pixelsAre(c, {
                                 {50, 70, 64, 64, 64},
                                 {53, 73, 64, 64, 64},  // scaled to 8 x 8
                                 {70, 50, 0, 0, 0},
                             }));
}

TEST(SoftwareRenderer, ContainersClipTheirChildren) {
    Canvas c;
    // The box covers 40 to 60 across and 45 to 55 down, far less than the green child.
    auto box = engine::Container::create(20, 10);
    box->x = 50;
    box->y = 50;
    c.stage().insert(box);
    square(*box, 0, 0, 60, {0, 1, 0, 1});
    c.render();
    // Two probes just inside opposite corners show that the clip does not cut too much; one left
    // of the box and one below it show that it cuts on both axes.
    EXPECT_TRUE(pixelsAre(c, {
                                 {41, 46, 0, 255, 0},
                                 {59, 54, 0, 255, 0},
                                 {38, 50, 0, 0, 0},
                                 {50, 57, 0, 0, 0},
                             }));
}

TEST(SoftwareRenderer, LinesStrokeBetweenTheirPoints) {
    Canvas c;
    auto line = engine::Line::create(10, 30, 90, 30);
    line->setStrokeColor(1, 1, 0);
    // The stroke lies evenly about the line, one unit to each side, so it covers y 29 to 31. That
    // is why (89, 29.5) is lit and (50, 33) is not; (95, 30) lies past the end point at x 90.
    line->strokeWidth = 2;
    c.stage().insert(line);
    c.render();
    EXPECT_TRUE(pixelsAre(c, {
                                 {50, 30, 255, 255, 0},
                                 {89, 29.5, 255, 255, 0},
                                 {50, 33, 0, 0, 0},
                                 {95, 30, 0, 0, 0},
                             }));
}

TEST(SoftwareRenderer, ImagesComeFromTheFileOfTheContentScale) {
    // The "@2x" file's red frame is orange: scale 2 takes it, scale 1 the plain file.
    struct Case {
        double scale;
        int r, g, b;
    };
    for (const Case& k : {Case{1, 255, 0, 0}, Case{2, 255, 128, 0}}) {
        // The canvas's scale is what selects the file; the image is created in the same way in
        // both cases.
        Canvas c(k.scale);
        auto img = engine::Image::fromSheet(demo::sheet(), "RED");
        img->x = 50;
        img->y = 50;
        c.stage().insert(img);
        c.render();
        EXPECT_TRUE(near(c.at(50, 50), k.r, k.g, k.b)) << "scale " << k.scale;
        // The corner probe lies just inside the image and the next one just outside it. Both hold
        // at either scale, so the larger file must not make the image larger in content units.
        EXPECT_TRUE(near(c.at(57.5, 42.5), k.r, k.g, k.b)) << "scale " << k.scale;
        EXPECT_TRUE(near(c.at(59, 50), 0, 0, 0)) << "scale " << k.scale;
    }
}

TEST(SoftwareRenderer, TrimmedFramesSitInsideTheirUntrimmedBox) {
    Canvas c;
    auto dot = engine::Image::fromSheet(demo::sheet(), "DOT");
    // The width is that of the untrimmed frame, not of the 8 pixels that are left after trimming.
    // The positions below depend on it, so the test stops here if it differs.
    ASSERT_EQ(dot->width(), 16);
    // Anchored at its top-left corner at (20, 20): the 8 x 8 pixels stand at (24..32).
    dot->anchorX = 0;
    dot->anchorY = 0;
    dot->x = 20;
    dot->y = 20;
    c.stage().insert(dot);
    // Resized to 32 x 32: the trim offset and size scale with it.
    auto big = engine::Image::fromSheet(demo::sheet(), "DOT");
    big->anchorX = 0;
    big->anchorY = 0;
    big->x = 50;
    big->y = 50;
    // Twice the size turns the offset of 4 into 8 and the 8 drawn units into 16, so the pixels
    // stand at 58 to 74. With an offset left at 4, (56, 56) would be lit.
    big->setWidth(32);
    big->setHeight(32);
    c.stage().insert(big);
    c.render();
    EXPECT_TRUE(pixelsAre(c, {
                                 {24.5, 24.5, 255, 255, 255},
                                 {31.5, 31.5, 255, 255, 255},
                                 {22, 22, 0, 0, 0},
                                 {33, 28, 0, 0, 0},
                                 {58.5, 58.5, 255, 255, 255},
                                 {73.5, 73.5, 255, 255, 255},
                                 {56, 56, 0, 0, 0},
                                 {75, 75, 0, 0, 0},
                             }));
}

TEST(SoftwareRenderer, FramesPastTheImageEdgeDrawOnlyWhatTheImageHas) {
    Canvas c;
    // The red square lies beneath the image, so that a place where nothing is drawn can be told
    // from one drawn black.
    square(c.stage(), 50, 50, 40, {1, 0, 0, 1});
    // 32 x 16 from x 48 of a 64-wide sheet: its right half lies past the edge.
    auto sheet = engine::ImageSheet::fromFrames("sheet.png", {{48, 0, 32, 16}}, 64, 16);
    // Frames are numbered from 1, so this is the only frame of the sheet.
    auto img = engine::Image::fromSheet(sheet, 1);
    img->anchorX = 0;
    img->anchorY = 0;
    img->x = 30;
    img->y = 30;
    // At its top-left corner (30, 30) the image spans x 30 to 62, but the sheet gives out after 64
    // - 48 = 16 pixels, at x 46. The probe at x 50 would read sheet column 68, where neither black
    // nor a repeated edge may appear.
    c.stage().insert(img);
    c.render();
    EXPECT_TRUE(pixelsAre(c, {
                                 {32, 32, 255, 255, 255},  // the white square at x 48
                                 {42, 32, 0, 0, 0},        // the sheet's black at x 60
                                 {50, 32, 255, 0, 0},      // past the edge: nothing drawn
                             }));
}

TEST(SoftwareRenderer, TintMultipliesAndFades) {
    Canvas c;
    auto tinted = engine::Image::fromSheet(demo::sheet(), "DOT");
    tinted->x = 30;
    tinted->y = 30;
    // The dot is white, so its pixels take the tint itself: 0.5, 1 and 0.25 become 128, 255 and
    // 64. Centred at (30, 30), they cover 26 to 34 inside a box of 22 to 38.
    tinted->setFillColor(0.5, 1, 0.25);
    c.stage().insert(tinted);
    auto faded = engine::Image::fromFile("badge.png", 20, 20);
    faded->x = 70;
    faded->y = 70;
    // A white tint leaves the colours as they are; only its alpha acts, halving each channel over
    // black.
    faded->setFillColor(1, 1, 1, 0.5);
    c.stage().insert(faded);
    c.render();
    EXPECT_TRUE(pixelsAre(c, {
                                 {30, 30, 128, 255, 64},
                                 {26.5, 26.5, 128, 255, 64},
                                 {24.5, 24.5, 0, 0, 0},  // the trimmed-away margin stays empty
                             }));
    // The badge's top-left quarter is yellow, at half opacity.
    EXPECT_TRUE(pixelsAre(c, {
                                 {62, 62, 128, 128, 0},
                                 {78, 62, 128, 0, 128},
                             }));
}

TEST(SoftwareRenderer, SpritesShowTheirCurrentFrame) {
    Canvas c(1);
    // Three frames in 300 ms make 100 ms for each.
    auto sprite = engine::Sprite::create(demo::sheet(), {{.name = "run", .start = 1, .count = 3, .time = 300}});
    sprite->x = 50;
    sprite->y = 50;
    c.stage().insert(sprite);
    // Set before play(), so this first drawing shows a frame chosen by hand, with no time passed.
    sprite->setFrame(2);
    c.render();
    EXPECT_TRUE(near(c.at(50, 50), 0, 255, 0));
    sprite->play();
    // 150 ms is one and a half frames, well away from a change of frame. Counted from the first
    // frame it ends in the second, counted from the second it ends in the third, and the check
    // takes either colour.
    c.engine().advance(150);  // into the third 100 ms frame... or the second
    c.render();
    const auto p = c.at(50, 50);
    EXPECT_TRUE(near(p, 0, 255, 0) || near(p, 0, 0, 255)) << int(p.r) << "," << int(p.g) << "," << int(p.b);
}

TEST(SoftwareRenderer, JpegImagesLoadToo) {
    Canvas c;
    SDL_Surface* teal = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(teal, nullptr);
    SDL_FillRect(teal, nullptr, SDL_MapRGB(teal->format, 0, 128, 128));
    // The file goes into the canvas's own directory, where the image looks for it by name, and
    // must exist before render(). JPEG is lossy even at quality 95, hence the tolerance of 6
    // below.
    ASSERT_EQ(IMG_SaveJPG(teal, (c.dir() / "teal.jpg").c_str(), 95), 0) << IMG_GetError();
    SDL_FreeSurface(teal);
    auto img = engine::Image::fromFile("teal.jpg", 20, 20);
    img->x = 50;
    img->y = 50;
    c.stage().insert(img);
    c.render();
    const auto p = c.at(50, 50);
    EXPECT_NEAR(p.r, 0, 6);
    EXPECT_NEAR(p.g, 128, 6);
    EXPECT_NEAR(p.b, 128, 6);
}

TEST(SoftwareRenderer, MissingImagesDrawNothingAndLogOnce) {
    Canvas c;
    // Capture starts before the images exist, so a line logged on creation would count as much as
    // one logged while drawing.
    c.engine().log().capture(true);
    auto gone = engine::Image::fromFile("no-such-image.png", 40, 40);
    gone->x = 50;
    gone->y = 50;
    c.stage().insert(gone);
    auto unknown = engine::Image::fromSheet(demo::sheet(), "NO_SUCH_FRAME");
    c.stage().insert(unknown);
    // Three renders, so that a message repeated for each frame would give three lines.
    for (int i = 0; i < 3; ++i) c.render();
    EXPECT_TRUE(near(c.at(50, 50), 0, 0, 0));
    // One line in all: the unknown frame name adds none. The count has to stop the test on
    // failure, because the next line reads the first entry.
    ASSERT_EQ(c.engine().log().lines().size(), 1u);
    EXPECT_EQ(c.engine().log().lines()[0], "image not found: no-such-image.png");
}

TEST(SoftwareRenderer, UnreadableImagesLogOnce) {
    Canvas c;
    c.engine().log().capture(true);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // first render tries to read it.
    std::ofstream(c.dir() / "broken.png") << "not a png";
    auto broken = engine::Image::fromFile("broken.png", 40, 40);
    c.stage().insert(broken);
    for (int i = 0; i < 3; ++i) c.render();
    ASSERT_EQ(c.engine().log().lines().size(), 1u);
    // Only a part of the message is compared, so its other words may change freely.
    EXPECT_NE(c.engine().log().lines()[0].find("image cannot be read"), std::string::npos);
}

TEST(SoftwareRenderer, TexturesAreSharedWhileImagesUseThem) {
    Canvas c;
    auto a = engine::Image::fromFile("badge.png", 10, 10);
    auto b = engine::Image::fromFile("badge.png", 30, 30);
    c.stage().insert(a);
    c.stage().insert(b);
    c.render();
    // Two images of different sizes share one texture, since it belongs to the file and not to the
    // drawn size.
    EXPECT_EQ(c.engine().textures().liveCount(), 1u);
    // The image leaves the stage and then loses the test's own pointer; while either of these held
    // it, it would go on using the texture.
    a->removeSelf();
    a.reset();
    c.render();
    EXPECT_EQ(c.engine().textures().liveCount(), 1u);
    b->removeSelf();
    b.reset();
    // No render comes between: the texture goes with its last image, not at the next frame.
    EXPECT_EQ(c.engine().textures().liveCount(), 0u);
}

TEST(DemoScene, ScreenshotShowsImagesTextAndTheTween) {
    auto dir = testing_canvas::tempDir("demo");
    // The images must be on disk before the engine and the scene that load them.
    demo::writeImages(dir);
    engine::Engine e(demo::config(dir));
    engine::SoftwareRenderer renderer(e);
    engine::attachRenderer(e, renderer);
    auto scene = demo::build(e);
    // With the renderer attached, advancing the engine also draws. Once detached, the renderer
    // still holds the last picture, which the screenshot and the pixel checks read.
    e.advance(1000);
    engine::detachRenderer(e);
    const auto file = dir / "demo.png";
    std::string error;
    ASSERT_TRUE(renderer.saveScreenshot(file, &error)) << error;
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
    // Half-way through its tween the mover stands at x 320 (content scale 2).
    EXPECT_NEAR(scene.mover->x, 320, 0.5);
    // pixel() counts device pixels, unlike the canvas's at(): content x 320 at scale 2 is column
    // 640.
    EXPECT_TRUE(near(renderer.pixel(640, 720), 51, 255, 102));
    EXPECT_FALSE(near(renderer.pixel(120, 720), 51, 255, 102));
    // The "@2x" red frame is orange.
    EXPECT_TRUE(near(renderer.pixel(120, 120), 255, 128, 0));
}

}  // namespace

namespace {

TEST(TintedFrames, OneCopyPerFrameAndColourWhileTheTextureLives) {
    const auto dir = testing_canvas::tempDir("tints");
    demo::writeImages(dir);
    auto texture = engine::CairoTexture::load((dir / "sheet.png").string());
    ASSERT_TRUE(texture);
    engine::TintedFrames tints;
    // The first request makes the copy; the same frame and colour must later give back this very
    // surface.
    cairo_surface_t* a = tints.get(texture, 0, 0, 16, 16, {1, 0, 0, 1});
    EXPECT_EQ(tints.get(texture, 0, 0, 16, 16, {1, 0, 0, 0.3}), a);  // alpha is not part of it
    EXPECT_NE(tints.get(texture, 0, 0, 16, 16, {0, 1, 0, 1}), a);
    EXPECT_NE(tints.get(texture, 16, 0, 32, 16, {1, 0, 0, 1}), a);
    // Red and green of the first frame and red of the second make three; the request with another
    // alpha added none.
    EXPECT_EQ(tints.size(), 3u);
    auto other = engine::CairoTexture::load((dir / "badge.png").string());
    ASSERT_TRUE(other);
    // Past the limit the cache starts again rather than grow.
    for (int i = 0; i < static_cast<int>(engine::TintedFrames::kLimit) + 10; ++i) {
        // The colour spells out i in two digits of base 256, so no two requests share one: i = 300
        // gives red 44/255 and green 1/255.
        tints.get(other, 0, 0, 2, 2, {(i % 256) / 255.0, (i / 256) / 255.0, 0, 1});
    }
    EXPECT_LE(tints.size(), engine::TintedFrames::kLimit);
}

}  // namespace
