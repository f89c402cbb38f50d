/*
 * Checks the path from image sheet to picture on screen without loading real images. Sheets built
 * from explicit frames or a grid supply numbered rectangles, images and sprites look their frames
 * up in them, and a texture cache shares loaded textures between sheets. Sprites are driven by
 * calling update() with absolute times in milliseconds, so each expected frame follows from simple
 * arithmetic.
 */
#include <gtest/gtest.h>

#include "platform/group.h"
#include "platform/image-sheet.h"
#include "platform/image.h"
#include "platform/sprite.h"
#include "platform/texture-cache.h"

using namespace engine;

namespace {

// Two frames on a 64 by 32 texture. The trimmed one stores 20 by 10 pixels out of a 32 by 32
// original, at offset 6, 11. Valid numbers are 1 and 2, so the names mapped to 7 and 0 point
// outside the table.
std::shared_ptr<ImageSheet> trimmedSheet() {
    SheetFrame plain{0, 0, 32, 32};
    SheetFrame trimmed{32, 0, 20, 10};
    trimmed.trimmed = true;
    trimmed.sourceX = 6;
    trimmed.sourceY = 11;
    trimmed.sourceWidth = 32;
    trimmed.sourceHeight = 32;
    return ImageSheet::fromFrames("images/game.png", {plain, trimmed}, 64, 32,
                                  {{"PLAIN", 1}, {"TRIMMED", 2}, {"BROKEN", 7}, {"ZERO", 0}});
}

// Stands in for a loaded texture; the cache test looks at identity and lifetime, not at pixels.
class FakeTexture : public Texture {
public:
    int pixelWidth() const override { return 2; }
    int pixelHeight() const override { return 2; }
};

}  // namespace

TEST(ImageSheet, FramesByNumberAndNameNeverOutOfRange) {
    auto sheet = trimmedSheet();
    EXPECT_EQ(sheet->frameCount(), 2u);
    ASSERT_TRUE(sheet->frame(1));
    EXPECT_DOUBLE_EQ(sheet->frame(2)->x, 32);
    // Numbers count from 1, so 0 is as much out of range as 3 or a negative one, and gives a null
    // pointer.
    EXPECT_EQ(sheet->frame(0), nullptr);
    EXPECT_EQ(sheet->frame(3), nullptr);
    EXPECT_EQ(sheet->frame(-1), nullptr);
    EXPECT_EQ(sheet->frameIndex("TRIMMED"), 2);
    EXPECT_FALSE(sheet->frameIndex("MISSING"));
    // Names pointing outside the table are dropped rather than kept to read past it.
    EXPECT_FALSE(sheet->frameIndex("BROKEN"));
    EXPECT_FALSE(sheet->frameIndex("ZERO"));
    EXPECT_EQ(sheet->frame("BROKEN"), nullptr);
}

TEST(ImageSheet, TrimmedFramesStandForTheirUntrimmedSize) {
    auto sheet = trimmedSheet();
    auto img = Image::fromSheet(sheet, "TRIMMED");
    // Layout uses the original 32 by 32, while the frame keeps the stored width of 20, so trimming
    // a picture does not change its place on screen.
    EXPECT_DOUBLE_EQ(img->width(), 32);
    EXPECT_DOUBLE_EQ(img->height(), 32);
    ASSERT_TRUE(img->frame());
    EXPECT_DOUBLE_EQ(img->frame()->sourceX, 6);
    EXPECT_DOUBLE_EQ(img->frame()->width, 20);

    // An unknown name or a null sheet still yields an object, one without a frame, so callers can
    // go on using it.
    auto unknown = Image::fromSheet(sheet, "NOPE");
    EXPECT_EQ(unknown->frame(), nullptr);
    EXPECT_DOUBLE_EQ(unknown->width(), 0);
    auto noSheet = Image::fromSheet(nullptr, 1);
    EXPECT_EQ(noSheet->frame(), nullptr);
}

TEST(ImageSheet, GridOfEqualFramesRowByRow) {
    auto grid = ImageSheet::fromGrid("images/effects/effect-line-fire.png", {64, 64, 0}, 256, 128);
    // 256 / 64 gives four columns and 128 / 64 two rows, so frame 5 opens the second row at x 0, y
    // 64.
    ASSERT_EQ(grid->frameCount(), 8u);
    EXPECT_DOUBLE_EQ(grid->frame(4)->x, 192);
    EXPECT_DOUBLE_EQ(grid->frame(5)->x, 0);
    EXPECT_DOUBLE_EQ(grid->frame(5)->y, 64);
    // The third number caps the count: four 32-pixel frames would fit in 128, but three are kept.
    // A zero there, as above, means as many as fit.
    auto limited = ImageSheet::fromGrid("s.png", {32, 32, 3}, 128, 32);
    EXPECT_EQ(limited->frameCount(), 3u);
    // A zero frame width must give an empty sheet and not a division by zero.
    EXPECT_EQ(ImageSheet::fromGrid("s.png", {0, 32, 0}, 128, 32)->frameCount(), 0u);
}

TEST(Image, FromFileIsAOneFrameSheetAtTheContentSize) {
    auto img = Image::fromFile("images/splash.png", 480, 320);
    EXPECT_DOUBLE_EQ(img->width(), 480);
    EXPECT_EQ(img->sheet()->path(), "images/splash.png");
    img->setFillColor(1, 0.5, 0.5);
    EXPECT_EQ(img->tint, (Color{1, 0.5, 0.5, 1}));
}

TEST(TextureCache, SharedWhileAnySheetHoldsIt) {
    TextureCache cache;
    int loads = 0;
    cache.setLoader([&](const std::string&) {
        ++loads;
        return std::make_shared<FakeTexture>();
    });
    auto a = ImageSheet::singleImage("x.png", 1, 1);
    auto b = ImageSheet::singleImage("x.png", 1, 1);
    auto ta = a->texture(cache, "x@2x.png");
    auto tb = b->texture(cache, "x@2x.png");
    EXPECT_EQ(ta, tb);
    EXPECT_EQ(loads, 1);
    // With the local pointers gone, the sheets are the remaining owners.
    ta.reset();
    tb.reset();
    EXPECT_EQ(cache.liveCount(), 1u);  // the sheets hold it
    // The cache does not keep a texture alive by itself: once both sheets are gone the live count
    // is 0, and the next request has to load again, making two loads.
    a.reset();
    b.reset();
    EXPECT_EQ(cache.liveCount(), 0u);
    auto c = ImageSheet::singleImage("x.png", 1, 1);
    c->texture(cache, "x@2x.png");
    EXPECT_EQ(loads, 2);
    // A cache without a loader answers with null.
    TextureCache none;
    EXPECT_EQ(none.get("y.png"), nullptr);
}

TEST(Sprite, RunsFrameListsAndEndsFiniteSequences) {
    auto strip = ImageSheet::fromGrid("strip.png", {32, 32, 0}, 128, 32);
    auto sprite = Sprite::create(strip, {{.name = "normal", .start = 1, .count = 4, .time = 400, .loopCount = 1},
                                         {.name = "random", .frames = {3, 1, 4, 2}, .time = 400, .loopCount = 2},
                                         {.name = "loop", .start = 2, .count = 2, .time = 100, .loopCount = 0}});
    std::vector<SpritePhase> phases;
    sprite->addSpriteListener([&](const SpriteEvent& e) { phases.push_back(e.phase); });
    EXPECT_EQ(sprite->sequence(), "normal");
    EXPECT_EQ(sprite->frameNumber(), 1);
    sprite->play();
    // The first update after play() fixes the start time; later ones are measured from it. Four
    // frames in 400 ms last 100 ms each, so 150 falls in the second and 399 in the fourth.
    sprite->update(0);  // start
    sprite->update(150);
    EXPECT_EQ(sprite->frame(), 2);
    sprite->update(399);
    EXPECT_EQ(sprite->frame(), 4);
    EXPECT_TRUE(sprite->isPlaying());
    sprite->update(400);
    EXPECT_FALSE(sprite->isPlaying());
    EXPECT_EQ(sprite->frame(), 4);  // stops on its last frame
    EXPECT_EQ(phases.front(), SpritePhase::began);
    EXPECT_EQ(phases.back(), SpritePhase::ended);

    ASSERT_TRUE(sprite->setSequence("random"));
    EXPECT_EQ(sprite->frameNumber(), 3);  // the list's first frame
    phases.clear();
    sprite->play();
    // Starts the count at 1000. At 1100 the second position is due, which the list {3, 1, 4, 2}
    // maps to sheet frame 1.
    sprite->update(1000);
    sprite->update(1100);
    EXPECT_EQ(sprite->frameNumber(), 1);
    // 400 ms after the start the first of two passes is over, which is reported as a loop; at 1800
    // the second is over and the sequence ends.
    sprite->update(1400);
    EXPECT_EQ(phases.back(), SpritePhase::loop);
    sprite->update(1800);
    EXPECT_EQ(phases.back(), SpritePhase::ended);
    EXPECT_EQ(sprite->frameNumber(), 2);

    EXPECT_FALSE(sprite->setSequence("missing"));
    EXPECT_EQ(sprite->sequence(), "random");
    ASSERT_TRUE(sprite->setSequence("loop"));
    sprite->play();
    sprite->update(0);
    sprite->update(10000);  // endless: never ends
    EXPECT_TRUE(sprite->isPlaying());
    // Choosing a frame by hand stops playback. Position 2 of a range starting at 2 is sheet frame
    // 3.
    sprite->setFrame(2);
    EXPECT_FALSE(sprite->isPlaying());
    EXPECT_EQ(sprite->frameNumber(), 3);
}

TEST(Sprite, ListenerMayRemoveTheSprite) {
    auto strip = ImageSheet::fromGrid("strip.png", {32, 32, 0}, 64, 32);
    auto holder = Group::create();
    std::weak_ptr<Sprite> weak;
    {
        auto s = Sprite::create(strip, {{.name = "once", .start = 1, .count = 2, .time = 100, .loopCount = 1}});
        weak = s;
        holder->insert(s);
        s->addSpriteListener([&](const SpriteEvent& e) {
            if (e.phase == SpritePhase::ended) e.target->removeSelf();
        });
        s->play();
    }
    // The holder is the sprite's lasting owner. The pointer from lock() keeps it alive until the
    // statement ends, so its listener can remove it in the middle of the second update.
    weak.lock()->update(0);
    weak.lock()->update(200);
    EXPECT_TRUE(weak.expired());
}
