// Damage tracking: which pixels a change in the display tree makes the
// renderer draw again, and that drawing only those gives the same frame as
// drawing it whole.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/container.h"
#include "platform/damage-tracker.h"
#include "platform/image.h"
#include "platform/rect.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "render/canvas.h"
#include "render/demo-scene.h"

namespace {

// A content point (scale 2) inside one of the region's rectangles.
bool covers(const engine::DamageRegion& damage, double cx, double cy) {
    const int px = static_cast<int>(cx * 2), py = static_cast<int>(cy * 2);
    for (const auto& r : damage.rects()) {
        if (px >= r.x0 && px < r.x1 && py >= r.y0 && py < r.y1) return true;
    }
    return false;
}

struct Tree {
    std::shared_ptr<engine::Group> root = engine::Group::create();
    std::shared_ptr<engine::Rect> a = rect(20, 20, 10);
    std::shared_ptr<engine::Rect> below = rect(26, 26, 10);  // overlaps a, drawn above it
    std::shared_ptr<engine::Group> group = engine::Group::create();
    std::shared_ptr<engine::Image> image = engine::Image::fromSheet(demo::sheet(), "RED");
    std::shared_ptr<engine::Sprite> sprite =
        engine::Sprite::create(demo::sheet(), {{.name = "cycle", .start = 1, .count = 3, .time = 600}});
    std::shared_ptr<engine::Text> text = engine::Text::create({.text = "Score", .fontSize = 6});
    std::shared_ptr<engine::Container> clip = engine::Container::create(10, 10);
    std::shared_ptr<engine::Rect> far = rect(92, 92, 4);  // never changes

    Tree() {
        root->insert(a);
        root->insert(below);
        image->setPosition(60, 20);
        group->insert(image);
        root->insert(group);
        sprite->setPosition(60, 50);
        root->insert(sprite);
        text->setPosition(20, 70);
        root->insert(text);
        clip->setPosition(60, 80);
        clip->insert(rect(0, 0, 30));
        root->insert(clip);
        root->insert(far);
    }
    std::shared_ptr<engine::Rect> rect(double x, double y, double size) {
        auto r = engine::Rect::create(size, size);
        r->setPosition(x, y);
        return r;
    }
    engine::DamageRegion update() { return tracker.update(*root, {2, 0, 0, 2, 0, 0}, {0, 0, 200, 200}); }
    engine::DamageTracker tracker;
};

TEST(DamageTracker, EachChangeDamagesWhereTheObjectWasAndIsAndNothingElse) {
    struct Case {
        const char* name;
        std::function<void(Tree&)> change;
        std::vector<engine::Point> damaged;  // content points that must be drawn again
    };
    const Case cases[] = {
        {"moved", [](Tree& t) { t.a->x = 40; }, {{17, 17}, {42, 20}}},
        {"retinted", [](Tree& t) { t.a->setFillColor(0, 1, 0); }, {{17, 17}}},
        {"faded", [](Tree& t) { t.a->alpha = 0.5; }, {{17, 17}}},
        {"hidden", [](Tree& t) { t.a->visible = false; }, {{17, 17}}},
        {"resized", [](Tree& t) { t.a->setWidth(20); }, {{28, 18}}},
        {"removed", [](Tree& t) { t.a->removeSelf(); }, {{17, 17}}},
        {"added", [](Tree& t) { t.root->insert(t.rect(40, 40, 4)); }, {{40, 40}}},
        {"raised above what covered it", [](Tree& t) { engine::toFront(*t.a); }, {{23, 23}}},
        {"image retinted", [](Tree& t) { t.image->setFillColor(0.5, 0.5, 0.5); }, {{60, 20}}},
        {"its group moved", [](Tree& t) { t.group->y = 10; }, {{60, 20}, {60, 31}}},
        {"sprite frame advanced", [](Tree& t) { t.sprite->setFrame(2); }, {{60, 50}}},
        {"text changed", [](Tree& t) { t.text->setText("Scored"); }, {{20, 70}}},
        {"clip widened", [](Tree& t) { t.clip->setWidth(20); }, {{68, 80}}},
    };
    for (const Case& c : cases) {
        Tree t;
        const auto first = t.update();
        EXPECT_EQ(first.area(), 200 * 200) << c.name << ": the first frame is whole";
        EXPECT_TRUE(t.update().empty()) << c.name << ": nothing changed";
        c.change(t);
        const auto damage = t.update();
        for (const engine::Point& p : c.damaged) {
            EXPECT_TRUE(covers(damage, p.x, p.y)) << c.name << " at (" << p.x << ", " << p.y << ")";
        }
        EXPECT_FALSE(covers(damage, 92, 92)) << c.name << ": the untouched square";
        EXPECT_LT(damage.area(), 200 * 200 / 8) << c.name;
        EXPECT_TRUE(t.update().empty()) << c.name << ": drawn once";
    }
}

TEST(DamageTracker, ResetAndANewFrameSizeDamageEverything) {
    Tree t;
    t.update();
    t.tracker.reset();
    EXPECT_EQ(t.update().area(), 200 * 200);
    const auto bigger = t.tracker.update(*t.root, {3, 0, 0, 3, 0, 0}, {0, 0, 300, 300});
    EXPECT_EQ(bigger.area(), 300 * 300);
}

TEST(DamageRegion, MergesNeighboursAndKeepsInsideTheFrame) {
    engine::DamageRegion region({0, 0, 1000, 1000});
    region.add({-50, -50, 10, 10});
    EXPECT_EQ(region.rects().front(), (engine::PixelRect{0, 0, 10, 10}));
    region.add({12, 0, 20, 10});  // close by: one rectangle
    ASSERT_EQ(region.rects().size(), 1u);
    EXPECT_EQ(region.rects().front(), (engine::PixelRect{0, 0, 20, 10}));
    region.add({900, 900, 950, 950});  // far: a second one
    EXPECT_EQ(region.rects().size(), 2u);
    for (int i = 0; i < 40; ++i) region.add({i * 24, 500, i * 24 + 4, 504 + i % 3 * 200});
    EXPECT_LE(region.rects().size(), engine::DamageRegion::kMaxRects);
    for (const auto& r : region.rects()) {
        for (const auto& o : region.rects()) {
            if (&r != &o) {
                EXPECT_FALSE(r.intersects(o));
            }
        }
    }
}

// Largest channel difference between two frames of the same size.
int largestDifference(const engine::SoftwareRenderer& a, const engine::SoftwareRenderer& b) {
    int worst = 0;
    for (int y = 0; y < a.pixelHeight(); ++y) {
        for (int x = 0; x < a.pixelWidth(); ++x) {
            const auto p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    }
    return worst;
}

// The demo scene at play for three seconds, with changes of every kind on
// the way: a renderer drawing only what changed ends every frame with the
// pixels of a renderer drawing it whole, and a still scene draws nothing.
TEST(SoftwareRenderer, DrawingOnlyTheChangesGivesTheWholeFrame) {
    const auto dir = testing_canvas::tempDir("damage");
    demo::writeImages(dir);
    engine::EngineConfig cfg = demo::config(dir);
    cfg.content.pixelWidth = 640;  // scale 1 keeps the comparison quick
    cfg.content.pixelHeight = 400;
    engine::Engine e(cfg);
    auto scene = demo::build(e);
    engine::SoftwareRenderer changes(e), whole(e);
    changes.renderChanges();

    const auto& kids = scene.root->children();
    auto text = kids[kids.size() - 2];
    auto badge = kids[6];
    auto sprite = std::dynamic_pointer_cast<engine::Sprite>(kids[10]);
    ASSERT_TRUE(sprite);
    const std::function<void()> changesAt[] = {
        [&] { text->visible = false; }, [&] { badge->rotation = 40; }, [&] { engine::toFront(*kids[1]); },
        [&] { text->visible = true; },  [&] { badge->removeSelf(); },  [&] { scene.root->y = 5; },
        [&] { sprite->pause(); },
    };
    int drawn = 0, worst = 0;
    for (int frame = 1; frame <= 180; ++frame) {
        if (frame % 20 == 0 && frame / 20 <= static_cast<int>(std::size(changesAt))) changesAt[frame / 20 - 1]();
        e.step();
        if (!changes.renderChanges().empty()) ++drawn;
        if (frame % 6 == 0) {
            whole.renderFrame();
            worst = std::max(worst, largestDifference(changes, whole));
        }
    }
    EXPECT_LE(worst, 2);
    EXPECT_GT(drawn, 100);  // the mover slid for two seconds
    // The tween is over and the sprite stands: nothing is drawn.
    e.step();
    EXPECT_TRUE(changes.renderChanges().empty());
}

}  // namespace

// A frame damaged over more than the renderer's whole-frame share is drawn
// whole, one damaged less only where it changed; frame after frame, either
// way, the pixels are those of a frame drawn whole.
TEST(SoftwareRenderer, AMostlyDamagedFrameDrawnWholeGivesTheSamePixels) {
    const auto dir = testing_canvas::tempDir("damage-share");
    demo::writeImages(dir);
    engine::EngineConfig cfg = demo::config(dir);
    cfg.content.pixelWidth = 640;
    cfg.content.pixelHeight = 400;
    engine::Engine e(cfg);
    demo::build(e);
    // A field of squares over most of the screen, on top of the scene.
    std::vector<std::shared_ptr<engine::Rect>> field;
    for (int i = 0; i < 40; ++i) {
        auto r = engine::Rect::create(50, 50);
        r->setPosition(40 + i % 8 * 80, 40 + i / 8 * 80);
        r->setFillColor(0.2 + 0.02 * i, 0.5, 0.8, 0.7);
        e.stage().insert(r);
        field.push_back(r);
    }
    engine::SoftwareRenderer fallback(e), partsOnly(e), whole(e);
    partsOnly.setWholeFrameShare(2);
    fallback.renderChanges();
    partsOnly.renderChanges();

    const double pixels = 640.0 * 400.0;
    int mostly = 0, partly = 0;
    for (int frame = 1; frame <= 12; ++frame) {
        if (frame % 3 == 0) {
            for (auto& r : field) r->x += 0.5;  // nearly everything
        } else {
            field[frame % field.size()]->rotation += 10;  // one square
        }
        e.step();
        const double share = static_cast<double>(fallback.renderChanges().area()) / pixels;
        const bool drawnWhole = share > engine::SoftwareRenderer::kWholeFrameShare;
        (drawnWhole ? mostly : partly) += 1;
        partsOnly.renderChanges();
        whole.renderFrame();
        // Drawn whole, every pixel is new; drawn in parts, the edges of the
        // parts may round a little differently.
        EXPECT_LE(largestDifference(fallback, whole), drawnWhole ? 0 : 2) << "frame " << frame;
        EXPECT_LE(largestDifference(partsOnly, whole), 2) << "frame " << frame;
    }
    EXPECT_EQ(mostly, 4);
    EXPECT_EQ(partly, 8);
}
