#include "levels/background-manager.h"
#include "levels/shine-effect-manager.h"

#include "platform/engine.h"
#include "platform/group.h"
#include "platform/rect.h"
#include "tvn/timer.h"

#include <gtest/gtest.h>

namespace {

class Background : public ::testing::Test {
protected:
    Background() {
        engine.stage().insert(layer);
        manager.init(layer);
    }
    engine::Engine engine;
    engine::Random random{5};
    std::shared_ptr<engine::Group> layer = engine::Group::create();
    BackgroundManager manager{engine.tweens(), random, 640, 400};
};

TEST_F(Background, ALoadFadesTheNewGradientInAndTheOldOneOut) {
    manager.loadBackground();
    auto first = manager.current();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->alpha, 0.5);
    EXPECT_EQ(first->blend, engine::BlendMode::add);
    EXPECT_EQ(first->width(), 640);
    ASSERT_TRUE(first->gradient && first->gradient->start && first->gradient->end);
    EXPECT_EQ(first->gradient->start->x, 1 - first->gradient->end->x);  // opposite corners
    EXPECT_NE(std::find(PIECE_COLORS.begin(), PIECE_COLORS.end(), first->gradient->from), PIECE_COLORS.end());
    EXPECT_NE(std::find(BRIGHT_COLORS.begin(), BRIGHT_COLORS.end(), first->gradient->to), BRIGHT_COLORS.end());
    engine.advance(3100);
    EXPECT_EQ(first->alpha, 1);
    manager.loadBackground();
    engine.advance(2600);
    EXPECT_TRUE(first->isRemoved());
    EXPECT_EQ(layer->numChildren(), 1u);
}

TEST_F(Background, ASecondLoadWithinTheFadeStillRemovesTheRectangleItReplaces) {
    manager.loadBackground();
    auto first = manager.current();
    engine.advance(1000);
    manager.loadBackground();
    auto second = manager.current();
    engine.advance(1000);
    manager.loadBackground();
    engine.advance(2600);
    EXPECT_TRUE(first->isRemoved());
    EXPECT_TRUE(second->isRemoved());
    EXPECT_EQ(layer->numChildren(), 1u);
}

TEST(Shine, OneLoopASparkleEveryThreeSecondsNoneOnASmallDevice) {
    engine::Engine engine;
    TVNTimer timers(engine.timers());
    int sparkles = 0, small = 0;
    ShineEffectManager shine(timers, false, [&] { ++sparkles; });
    ShineEffectManager smallShine(timers, true, [&] { ++small; });
    shine.start();
    smallShine.start();
    engine.advance(1500);
    shine.start();  // replaces the loop: at most one runs
    engine.advance(6000);
    EXPECT_EQ(sparkles, 2);
    EXPECT_EQ(small, 0);
    EXPECT_TRUE(smallShine.running());
    timers.pauseAll();
    engine.advance(9000);
    EXPECT_EQ(sparkles, 2);
    timers.resumeAll();
    shine.stop();
    engine.advance(9000);
    EXPECT_EQ(sparkles, 2);
}

}  // namespace
