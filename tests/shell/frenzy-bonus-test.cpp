#include <algorithm>
#include <string>
#include <vector>

#include "art/sheet-library.h"
#include "levels/effect-generator.h"
#include "levels/item-catalogue.h"
#include "player/local-ads.h"
#include "player/online-services.h"
#include "shell-fixture.h"
#include "shell/frenzy-level-bonus.h"
#include "shell/lucky-spin-handler.h"

namespace {

// The table's sectors at their bounds: each ends on its upper bound.
TEST(FrenzyPrizes, EachSectorEndsOnItsUpperBound) {
    using P = FrenzyPrize;
    const std::vector<std::pair<double, P>> cases = {
        {0, P::twoLives},   {30, P::twoLives}, {31, P::oneStar},    {60, P::oneStar},    {61, P::fiveStars},
        {90, P::fiveStars}, {91, P::oneStar},  {120, P::oneStar},   {121, P::twoStars},  {150, P::twoStars},
        {180, P::oneStar},  {181, P::oneBolt}, {210, P::oneBolt},   {240, P::oneStar},   {241, P::oneLife},
        {270, P::oneLife},  {300, P::oneStar}, {301, P::spinAgain}, {330, P::spinAgain}, {331, P::oneStar},
        {360, P::oneStar},
    };
    for (const auto& [angle, prize] : cases)
        EXPECT_EQ(static_cast<int>(frenzyPrizeForAngle(angle)), static_cast<int>(prize)) << angle;
}

class FrenzyBonus : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        resourceDir = art::builtAssetsRoot();  // the wheel sheet's prize frames
        makeApp();
        startToMenu();
        app->frenzyBonus().startFrenzyPrizeWheel([this] { ++closed; });
        eng->advance(400);
        ASSERT_TRUE(app->wheel().isOpen());
    }
    // The wheel's stop at an angle, as the wheel reports it.
    void stopAt(double angle) {
        app->frenzyBonus().luckySpinStopped(
            angle, [this] { ++again; }, [this] { ++done; });
    }
    void touchPrize(engine::TouchPhase phase) {
        eng->touch().dispatch(phase, eng->content().centerX(), eng->content().centerY());
    }
    bool fireworks() const {
        auto alive = app->effects().aliveEffects();
        return std::find(alive.begin(), alive.end(), "fireworks-1") != alive.end();
    }
    int again = 0, done = 0, closed = 0;
};

// Every kind grants what it shows, once, at the 3000 ms timer when nobody
// touches it; spin again grants nothing and only lets the wheel spin.
TEST_F(FrenzyBonus, WithoutATouchThePrizeIsGrantedOnceAt3000Ms) {
    struct Case {
        double angle;
        long long stars;
        int lives, bolts, again, done;
    };
    const std::vector<Case> cases = {
        {45, 1, 0, 0, 0, 1},  {135, 2, 0, 0, 0, 1}, {75, 5, 0, 0, 0, 1},  {195, 0, 0, 1, 0, 1},
        {255, 0, 1, 0, 0, 1}, {15, 0, 2, 0, 0, 1},  {315, 0, 0, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        again = done = 0;
        const long long stars = app->holdings().getMoney();
        const int lives = app->holdings().getLife();
        const int bolts = app->energy().getEnergy();
        stopAt(c.angle);
        EXPECT_EQ(app->frenzyBonus().rewardState()["items"].size(),
                  static_cast<std::size_t>(c.stars + c.lives + c.bolts));
        eng->advance(2950);
        EXPECT_EQ(app->holdings().getMoney(), stars);
        EXPECT_NE(app->frenzyBonus().prizeGroup(), nullptr);
        eng->advance(100);
        EXPECT_EQ(app->holdings().getMoney() - stars, c.stars);
        EXPECT_EQ(app->holdings().getLife() - lives, c.lives);
        EXPECT_EQ(app->energy().getEnergy() - bolts, c.bolts);
        EXPECT_EQ(again, c.again);
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(app->frenzyBonus().prizeGroup(), nullptr);
        EXPECT_EQ(app->frenzyBonus().rewardState(), nullptr);
    }
}

// A touch grants at once; the rest of that touch and the timer never grant
// again, and the fireworks still to come never show.
TEST_F(FrenzyBonus, ATouchGrantsOnceAndEndsTheFireworks) {
    const long long stars = app->holdings().getMoney();
    stopAt(75);
    eng->advance(100);
    EXPECT_FALSE(fireworks());  // the first is due at 300 ms
    touchPrize(engine::TouchPhase::began);
    touchPrize(engine::TouchPhase::moved);
    touchPrize(engine::TouchPhase::ended);
    EXPECT_EQ(app->holdings().getMoney() - stars, 5);
    EXPECT_FALSE(app->press("prize"));
    for (int i = 0; i < 240; ++i) {
        eng->step();
        ASSERT_FALSE(fireworks()) << "frame " << i;
    }
    EXPECT_EQ(app->holdings().getMoney() - stars, 5);
    EXPECT_EQ(done, 1);
}

// Untouched, the fireworks go off one by one from 300 ms on.
TEST_F(FrenzyBonus, FireworksComeWhileThePrizeShows) {
    stopAt(45);
    eng->advance(250);
    EXPECT_FALSE(fireworks());
    eng->advance(100);
    EXPECT_TRUE(fireworks());
    EXPECT_TRUE(app->press("prize"));
    EXPECT_EQ(done, 1);
}

// The wheel's own stop: a prize other than spin again ends it with
// Continue, which tells the game and shows an interstitial.
TEST_F(FrenzyBonus, ContinueTellsTheGameAndShowsAnAd) {
    app->services().localAds()->takeShown();
    for (int spins = 0; spins < 10 && !app->press("continue"); ++spins) {
        const double x = eng->content().centerX(), y = eng->content().centerY();
        eng->touch().dispatch(engine::TouchPhase::began, x - 100, y);
        eng->step();
        eng->touch().dispatch(engine::TouchPhase::ended, x + 100, y);
        eng->advance(2100);
        ASSERT_NE(app->frenzyBonus().rewardState(), nullptr);
        ASSERT_TRUE(app->press("prize"));
    }
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(app->services().localAds()->takeShown(), std::vector<std::string>{"Default"});
}

}  // namespace
