/*
 * Moves object properties over time with a hand-driven clock and checks the values reached and the
 * callbacks made. Each rig frame advances the clock and then lets the tweens catch up with it, so
 * values change only in update, apart from the start values that from() sets at once. Completion
 * and cancel callbacks write to a log. The tests also pause, cancel and remove targets between
 * frames and inside callbacks, since a tween must cope with its object going away.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/easing.h"
#include "platform/group.h"
#include "platform/rect.h"
#include "platform/tweens.h"

using namespace engine;

namespace {

// The clock must stay declared before the tweens that are built on it. The root group gives the
// test objects a parent, so that removeSelf has a tree to take them from.
struct TweenRig {
    Clock clock;
    Tweens tweens{clock};
    std::shared_ptr<Group> root = Group::create();
    std::vector<std::string> log;

    void frame() {
        clock.advanceFrame();
        tweens.update(clock.now());
    }
    void run(double ms) {
        // As the loop compares summed frame times, it allows for a small rounding error; otherwise
        // an extra frame could slip in.
        const double end = clock.now() + ms;
        while (clock.now() < end - 1e-6) frame();
    }
    std::shared_ptr<Rect> rect() {
        auto r = Rect::create(10, 10);
        root->insert(r);
        return r;
    }
    // Both outcomes are logged under the name, so a test can tell a completed tween from a
    // cancelled one, and from one that was dropped without a word. The callbacks hold the rig's
    // address.
    TweenParams noting(std::string name, double time = 100) {
        TweenParams p;
        p.time = time;
        p.x = 100;
        p.onComplete = [this, name] { log.push_back(name + " done"); };
        p.onCancel = [this, name] { log.push_back(name + " cancelled"); };
        return p;
    }
};

}  // namespace

TEST(Easing, CurvesHitTheirEndsAndKnownMidpoints) {
    struct Case {
        Easing easing;
        double at25;
        double at50;
    };
    // The values follow from the formulas: outQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375, and
    // inOutCubic in its first half is 4 * 0.25 * 0.25 * 0.25 = 0.0625.
    const Case cases[] = {
        {Easing::linear, 0.25, 0.5},       {Easing::inQuad, 0.0625, 0.25},     {Easing::outQuad, 0.4375, 0.75},
        {Easing::inOutQuad, 0.125, 0.5},   {Easing::inCubic, 0.015625, 0.125}, {Easing::outCubic, 0.578125, 0.875},
        {Easing::inOutCubic, 0.0625, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.easing));
        EXPECT_DOUBLE_EQ(ease(c.easing, 0), 0);
        EXPECT_DOUBLE_EQ(ease(c.easing, 1), 1);
        EXPECT_NEAR(ease(c.easing, 0.25), c.at25, 1e-12);
        EXPECT_NEAR(ease(c.easing, 0.5), c.at50, 1e-12);
        // Progress outside 0 to 1 is held at the ends, so a late frame cannot carry a value past
        // its target.
        EXPECT_DOUBLE_EQ(ease(c.easing, -1), 0);
        EXPECT_DOUBLE_EQ(ease(c.easing, 2), 1);
    }
}

TEST(Tweens, MoveThePropertiesOverTimeWithEasing) {
    TweenRig r;
    auto obj = r.rect();
    obj->x = 0;
    obj->alpha = 1;
    TweenParams p;
    p.time = 1000;
    p.x = 200;
    p.alpha = 0;
    p.easing = Easing::inQuad;
    r.tweens.to(obj, p);
    r.frame();  // first frame after the start: 1/60 of the way
    // Together with the frame above this makes 500 of 1000 ms. inQuad at one half is 0.25, so x is
    // 50 and alpha has dropped to 0.75.
    r.run(500 - 1000.0 / 60);
    EXPECT_NEAR(obj->x, 200 * 0.25, 1e-6);
    EXPECT_NEAR(obj->alpha, 1 - 0.25, 1e-6);
    r.run(600);
    // The end values are compared without slack: the last update must land on the target itself,
    // not on a rounded step near it.
    EXPECT_DOUBLE_EQ(obj->x, 200);
    EXPECT_DOUBLE_EQ(obj->alpha, 0);
    EXPECT_EQ(r.tweens.size(), 0u);
}

TEST(Tweens, WidthAndHeightOfResizableObjects) {
    TweenRig r;
    auto obj = r.rect();
    TweenParams p;
    p.time = 100;
    p.width = 50;
    p.height = 30;
    r.tweens.to(obj, p);
    r.run(200);
    EXPECT_DOUBLE_EQ(obj->width(), 50);
    EXPECT_DOUBLE_EQ(obj->height(), 30);
}

TEST(Tweens, ZeroTimeCompletesOnTheNextFrame) {
    TweenRig r;
    auto obj = r.rect();
    r.tweens.to(obj, r.noting("zero", 0));
    EXPECT_TRUE(r.log.empty());
    // Even with no time to run, the call that starts the tween leaves the object alone until the
    // next update.
    EXPECT_NE(obj->x, 100);
    r.frame();
    EXPECT_EQ(r.log, (std::vector<std::string>{"zero done"}));
    EXPECT_DOUBLE_EQ(obj->x, 100);

    // Started from a completion in the same frame: still one frame later.
    TweenParams chained = r.noting("outer", 0);
    // Replaces the logging callback from noting(). The inner tween is started while update is
    // still at work and must not be completed in that same pass.
    chained.onComplete = [&] {
        r.log.push_back("outer done");
        r.tweens.to(obj, r.noting("inner", 0));
    };
    r.tweens.to(obj, chained);
    r.frame();
    EXPECT_EQ(r.log.back(), "outer done");
    r.frame();
    EXPECT_EQ(r.log.back(), "inner done");
}

TEST(Tweens, CompleteInTheOrderTheyWereStarted) {
    TweenRig r;
    auto a = r.rect(), b = r.rect(), c = r.rect();
    r.tweens.to(c, r.noting("c", 50));
    r.tweens.to(a, r.noting("a", 45));
    // This one has the earliest end, at 40 ms, but is started last. Frames fall at 33.3 and 50 ms,
    // so the order within the frame comes from the start, unlike timers, which go by due time.
    r.tweens.to(b, r.noting("b", 40));  // all three end in the frame at 50 ms
    r.run(60);
    EXPECT_EQ(r.log, (std::vector<std::string>{"c done", "a done", "b done"}));
}

TEST(Tweens, DelayHoldsTheStartAndStartValuesAreTakenThen) {
    TweenRig r;
    auto obj = r.rect();
    TweenParams p;
    p.time = 100;
    p.delay = 200;
    p.x = 100;
    bool started = false;
    p.onStart = [&] { started = true; };
    r.tweens.to(obj, p);
    r.run(150);
    // From 50 to 100, half way is 75. Had the start value been read when the tween was created, x
    // would be near 50 instead.
    obj->x = 50;  // moved during the delay: the tween starts from here
    EXPECT_FALSE(started);
    r.run(100);  // 250 ms: half way
    EXPECT_TRUE(started);
    EXPECT_NEAR(obj->x, 75, 1.0);
    r.run(100);
    EXPECT_DOUBLE_EQ(obj->x, 100);
}

TEST(Tweens, PauseAllActsOnlyOnTweensRunningAtThatMoment) {
    TweenRig r;
    auto before = r.rect(), after = r.rect();
    r.tweens.to(before, r.noting("before", 100));
    // Half of the 100 ms is used up before the pause, so 50 ms are left after the resume. Two
    // frames make only 33 ms and the third completes it.
    r.run(50);
    r.tweens.pauseAll();
    // Started after pauseAll, so it runs to its end while the earlier tween stands still.
    r.tweens.to(after, r.noting("after", 100));
    r.run(200);
    EXPECT_EQ(r.log, (std::vector<std::string>{"after done"}));
    const double frozen = before->x;
    EXPECT_GT(frozen, 0);
    EXPECT_LT(frozen, 100);
    r.tweens.resumeAll();
    r.frame();
    r.frame();
    EXPECT_EQ(r.log.size(), 1u);  // the paused time does not count
    r.frame();
    EXPECT_EQ(r.log.back(), "before done");
}

TEST(Tweens, CancelAllReachesPausedTweensToo) {
    TweenRig r;
    auto a = r.rect(), b = r.rect();
    r.tweens.to(a, r.noting("a"));
    r.tweens.pauseAll();
    r.tweens.to(b, r.noting("b"));
    r.tweens.cancelAll();
    EXPECT_EQ(r.log, (std::vector<std::string>{"a cancelled", "b cancelled"}));
    EXPECT_EQ(r.tweens.size(), 0u);
    // The paused tween was cancelled too, so resuming must not bring it back; the log stays at two
    // entries.
    r.tweens.resumeAll();
    r.run(200);
    EXPECT_EQ(r.log.size(), 2u);
}

TEST(Tweens, CancelByTagAndByTarget) {
    TweenRig r;
    auto a = r.rect(), b = r.rect();
    TweenParams tagged = r.noting("t1");
    tagged.tag = "storm";
    r.tweens.to(a, tagged);
    tagged = r.noting("t2");
    tagged.tag = "storm";
    r.tweens.to(b, tagged);
    // The second object now has a tagged and an untagged tween. cancelTag takes the tagged ones on
    // both objects, which leaves exactly one for cancelTarget to find.
    r.tweens.to(b, r.noting("plain"));
    EXPECT_EQ(r.tweens.cancelTag("storm"), 2u);
    EXPECT_EQ(r.tweens.cancelTag("storm"), 0u);
    EXPECT_EQ(r.tweens.cancelTarget(*b), 1u);
    EXPECT_EQ(r.log, (std::vector<std::string>{"t1 cancelled", "t2 cancelled", "plain cancelled"}));
}

TEST(Tweens, RemovedTargetGetsNoCallback) {
    TweenRig r;
    auto obj = r.rect();
    auto id = r.tweens.to(obj, r.noting("gone"));
    r.run(30);
    obj->removeSelf();
    // The object is still held here, so its x can be read after removal. It must stay where it
    // was, with neither completion nor cancel reported.
    const double x = obj->x;
    r.run(200);
    EXPECT_TRUE(r.log.empty());
    EXPECT_DOUBLE_EQ(obj->x, x);
    EXPECT_FALSE(r.tweens.isAlive(id));

    // Cancelling the tween of a removed target calls nothing either.
    auto other = r.rect();
    auto id2 = r.tweens.to(other, r.noting("other"));
    other->removeSelf();
    // No update has run since the removal, so the tween still exists and cancel returns true, yet
    // its callback is held back.
    EXPECT_TRUE(r.tweens.cancel(id2));
    EXPECT_TRUE(r.log.empty());

    // A freed target is simply dropped.
    {
        // Never put into the tree, and its only handle here ends with the block before the first
        // update.
        auto temp = Rect::create(1, 1);
        r.tweens.to(temp, r.noting("freed"));
    }
    r.run(200);
    EXPECT_TRUE(r.log.empty());
}

TEST(Tweens, OnCompleteMayRemoveItsTargetAndCancelOthers) {
    TweenRig r;
    auto obj = r.rect();
    auto second = r.rect();
    // Captured by reference, since the second tween is started only after this callback has been
    // written.
    TweenId later;
    TweenParams p = r.noting("first", 50);
    // A shared pointer in the callback would keep the object alive and defeat the check at the
    // end.
    std::weak_ptr<Rect> weak = obj;
    p.onComplete = [&] {
        r.log.push_back("first done");
        weak.lock()->removeSelf();
        r.tweens.cancel(later);
    };
    r.tweens.to(obj, p);
    later = r.tweens.to(second, r.noting("second", 50));
    obj.reset();  // only the tree holds it now; removal inside the callback frees it
    r.run(100);
    // Both tweens end in the same frame. Cancelling from the first completion must still win, so
    // the second reports a cancel and no completion.
    EXPECT_EQ(r.log, (std::vector<std::string>{"first done", "second cancelled"}));
    EXPECT_TRUE(weak.expired());
}

TEST(Tweens, DeadHandlesAndPauseOfOne) {
    TweenRig r;
    auto obj = r.rect();
    auto id = r.tweens.to(obj, r.noting("one", 100));
    EXPECT_TRUE(r.tweens.pause(id));
    EXPECT_FALSE(r.tweens.pause(id));
    r.run(300);
    EXPECT_TRUE(r.log.empty());
    EXPECT_TRUE(r.tweens.resume(id));
    // The paused 300 ms did not count, so the tween needs its full 100 ms now.
    r.run(120);
    EXPECT_EQ(r.log, (std::vector<std::string>{"one done"}));
    EXPECT_FALSE(r.tweens.cancel(id));
    EXPECT_FALSE(r.tweens.resume(id));
    EXPECT_FALSE(r.tweens.isPaused(id));
    // With no object to move, no tween is made and the returned handle tests as false.
    EXPECT_FALSE(r.tweens.to(nullptr, TweenParams{}));
}

TEST(Tweens, FromStartsAtTheGivenValuesAndReturns) {
    TweenRig r;
    auto obj = r.rect();
    obj->xScale = 1;
    TweenParams p;
    p.time = 100;
    p.xScale = 3;
    r.tweens.from(obj, p);
    // from() takes the given value as the start and applies it at once, before a frame has run.
    // The value the object had before, 1, becomes the end.
    EXPECT_DOUBLE_EQ(obj->xScale, 3);
    r.run(200);
    EXPECT_DOUBLE_EQ(obj->xScale, 1);
}
