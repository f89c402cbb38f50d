/*
 * Drives the engine by simulated time, through step() and advance(), and checks what one frame
 * does: the order of its stages, the clock's arithmetic, and how listeners and timers may change
 * the structures being walked. Callbacks write into local variables captured by reference, which
 * the assertions read once the stepping is over. Further tests cover seeded random sequences and
 * sprites played by the display tree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/image-sheet.h"
#include "platform/rect.h"
#include "platform/sprite.h"

using namespace engine;

TEST(Engine, FrameRunsItsStagesInTheFixedOrder) {
    Engine e;
    std::vector<std::string> log;
    e.step();  // so that tweens made now advance from the next frame
    e.timers().start(1, 1, [&](const TimerEvent&) { log.push_back("timer"); });
    auto target = Rect::create(1, 1);
    e.stage().insert(target);
    TweenParams p;
    // A tween of no length completes in the first frame that advances it, so its callback falls
    // within the single step under test.
    p.time = 0;
    p.onComplete = [&] { log.push_back("tween"); };
    e.tweens().to(target, p);
    auto strip = ImageSheet::fromGrid("s.png", {1, 1, 0}, 2, 1);
    // The sequence is endless, so the one "sprite" entry comes from its start and not from an end.
    auto sprite = Sprite::create(strip, {{.name = "a", .start = 1, .count = 2, .time = 10, .loopCount = 0}});
    sprite->addSpriteListener([&](const SpriteEvent&) { log.push_back("sprite"); });
    e.stage().insert(sprite);
    sprite->play();
    e.addFrameListener([&](const FrameEvent& f) {
        log.push_back("frame");
        EXPECT_DOUBLE_EQ(f.time, e.now());
        EXPECT_NEAR(f.delta, kFrameMs, 1e-9);
    });
    e.setPhysicsStep([&](Ms dt) {
        log.push_back("physics");
        EXPECT_NEAR(dt, kFrameMs, 1e-9);
    });
    e.setRenderHook([&] { log.push_back("render"); });
    e.step();
    EXPECT_EQ(log, (std::vector<std::string>{"timer", "tween", "sprite", "frame", "physics", "render"}));
}

TEST(Engine, ClockStepsExactFramesWithoutDrift) {
    Engine e;
    e.advance(300);
    EXPECT_EQ(e.clock().frame(), 18);
    EXPECT_DOUBLE_EQ(e.now(), 300);
    // 3600 frames make 60000 ms. EXPECT_DOUBLE_EQ tolerates only a few units in the last place, so
    // error building up from a rounded frame length could show here.
    for (int i = 0; i < 60 * 60; ++i) e.step();
    EXPECT_DOUBLE_EQ(e.now(), 300 + 60000);
    e.advance(1);  // a part of a frame still runs a whole one
    EXPECT_EQ(e.clock().frame(), 18 + 3600 + 1);
}

TEST(Engine, RealTimeClockFollowsButNeverRunsBackwards) {
    Clock c;
    c.advanceFrameTo(40);
    EXPECT_DOUBLE_EQ(c.now(), 40);
    // The requested time, 30, lies behind the clock's 40; the clock still has to move forward.
    c.advanceFrameTo(30);
    EXPECT_GT(c.now(), 40);
    const Ms before = c.now();
    c.advanceFrame();
    EXPECT_NEAR(c.now() - before, kFrameMs, 1e-9);
}

TEST(Engine, FrameListenersMayRemoveThemselvesAndOthers) {
    Engine e;
    int a = 0, b = 0, c = 0;
    // Both ids are declared ahead of the lambdas and captured by reference, because the first
    // listener reads idB, which is assigned only after that listener is registered.
    ListenerId idA, idB;
    idA = e.addFrameListener([&](const FrameEvent&) {
        ++a;
        e.removeFrameListener(idA);
        e.removeFrameListener(idB);  // later in the same dispatch: not called
    });
    idB = e.addFrameListener([&](const FrameEvent&) { ++b; });
    e.addFrameListener([&](const FrameEvent&) {
        ++c;
        e.addFrameListener([&](const FrameEvent&) { ++c; });  // from the next frame
    });
    e.step();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 1);
    // In the first step c rises to 1 and one listener is added. Now the old and the added listener
    // both run, giving 3, and another addition waits for the next frame.
    e.step();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(c, 3);
    EXPECT_FALSE(e.removeFrameListener(idA));
}

TEST(Engine, TimerCallbackRemovingObjectsThatTweensAndSpritesStillReference) {
    Engine e;
    auto group = Group::create();
    e.stage().insert(group);
    auto strip = ImageSheet::fromGrid("s.png", {1, 1, 0}, 2, 1);
    std::weak_ptr<Sprite> sprite;
    std::weak_ptr<Rect> rect;
    bool tweenCalled = false;
    {
        auto s = Sprite::create(strip, {{.name = "a", .start = 1, .count = 2, .time = 50, .loopCount = 0}});
        s->play();
        group->insert(s);
        sprite = s;
        auto r = Rect::create(1, 1);
        group->insert(r);
        rect = r;
        TweenParams p;
        p.time = 1000;
        p.x = 10;
        // Either callback sets the same flag, so the test also fails if losing the target is
        // reported as a cancel.
        p.onComplete = [&] { tweenCalled = true; };
        p.onCancel = [&] { tweenCalled = true; };
        e.tweens().to(r, p);
    }
    // Fires about 900 ms before the tween would end. The test still holds the group itself, so
    // sprite and rect can expire only if removal lets go of the children and the running tween
    // does not keep its target alive.
    e.timers().start(100, 1, [&](const TimerEvent&) { group->removeSelf(); });
    e.advance(2000);
    EXPECT_TRUE(sprite.expired());
    EXPECT_TRUE(rect.expired());
    EXPECT_FALSE(tweenCalled);
    EXPECT_EQ(e.tweens().size(), 0u);
}

TEST(Engine, SharedAndPrivateRandomAreSeededAndIndependent) {
    EngineConfig cfg;
    cfg.seed = 7;
    Engine a(cfg), b(cfg);
    std::vector<int> fromA, fromB;
    Random priv = b.privateRandom(1);
    // Equal seeds must give equal sequences, although b makes an extra private draw in each round.
    for (int i = 0; i < 20; ++i) {
        fromA.push_back(a.random().random(100));
        priv.random();  // drawing privately leaves the shared sequence alone
        fromB.push_back(b.random().random(100));
    }
    EXPECT_EQ(fromA, fromB);
    Random p1 = a.privateRandom(1), p2 = a.privateRandom(2);
    EXPECT_NE(p1.random(), p2.random());
}

TEST(Engine, SpritesInTheTreeRunTheirSequencesOnTheClock) {
    Engine e;
    auto strip = ImageSheet::fromGrid("images/effects/attention-effect.png", {64, 64, 0}, 256, 128);
    auto sprite = Sprite::create(
        strip, {{.name = "noLoop", .frames = {7, 6, 5, 4, 3, 2, 3, 4, 5, 6}, .time = 500, .loopCount = 1}});
    e.stage().insert(sprite);
    std::vector<int> shown;
    Ms endedAt = -1;
    sprite->addSpriteListener([&](const SpriteEvent& ev) {
        if (ev.phase == SpritePhase::ended) endedAt = e.now();
    });
    // Positions count from 1, so starting at 0 makes the first one register. Ten positions in 500
    // ms last 50 ms each, about three engine frames, so none is skipped.
    int lastStep = 0;  // position within the sequence last seen
    e.addFrameListener([&](const FrameEvent&) {
        if (sprite->frame() != lastStep) shown.push_back(sprite->frameNumber());
        lastStep = sprite->frame();
    });
    sprite->play();
    const Ms start = e.now();
    // The extra 200 ms show that the finished sprite rests on its last position: an eleventh entry
    // would break the comparison.
    e.advance(700);
    EXPECT_EQ(shown, (std::vector<int>{7, 6, 5, 4, 3, 2, 3, 4, 5, 6}));
    EXPECT_NEAR(endedAt - start, 500 + kFrameMs, kFrameMs + 1e-6);  // a whole pass, to within a frame
    EXPECT_EQ(sprite->frameNumber(), 6);

    // A sprite outside the tree does not advance.
    auto loose = Sprite::create(strip, {{.name = "all", .start = 1, .count = 8, .time = 80}});
    // 500 ms is more than six passes of an 80 ms sequence, yet the position stays at 1.
    loose->play();
    e.advance(500);
    EXPECT_EQ(loose->frame(), 1);
}
