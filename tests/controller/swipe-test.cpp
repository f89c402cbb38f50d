/*
 * Checks which finger movements fill the feeder, by comparing its length and the score before and
 * after a simulated move. The parameterised Swipe suite varies the geometry, giving each case a
 * new game. SwipeRefusal keeps one good swipe and varies the game's state instead, so a refusal
 * there cannot be blamed on the movement.
 */
#include <gtest/gtest.h>

#include "game-support/game-world.h"

namespace {

// One movement and its expected outcome. The name becomes part of the test's name, so it must be
// unique and hold only letters and digits.
struct SwipeCase {
    const char* name;
    double x0, y0, x1, y1;  // centre-relative
    bool fills;
};

class Swipe : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(Swipe, FillsTheFeederOnlyAlongOneAxisInsideItsBox) {
    const SwipeCase& c = GetParam();
    GameWorld w;
    w.game.startNewGame(GameMode::GAME_MODE_TUMBRIX);
    ASSERT_TRUE(w.settle());
    const int before = static_cast<int>(w.c.feeder().getNextPiecesList().length());
    // A feeder already full would look the same after an accepted and a refused swipe.
    ASSERT_LT(before, 12);
    const double cx = w.engine.content().centerX(), cy = w.engine.content().centerY();
    w.move(c.x0 + cx, c.y0 + cy, c.x1 + cx, c.y1 + cy);
    const int after = static_cast<int>(w.c.feeder().getNextPiecesList().length());
    if (c.fills) {
        EXPECT_EQ(after, 12);
        // Each piece added pays 50: with 4 in the feeder beforehand, 8 are added for 400.
        EXPECT_EQ(w.game.levels.scoreManager.getScore(), 50LL * (12 - before));
        EXPECT_EQ(w.view.calls.last("showFeederBonusScore"), line("showFeederBonusScore", 50 * (12 - before)));
    } else {
        EXPECT_EQ(after, before);
        EXPECT_EQ(w.game.levels.scoreManager.getScore(), 0);
    }
}

// The cases close in on the limits. A travel of 30 fills and 29 does not; a sideways drift of 9
// passes and 12 fails. The diagonal moves 25 and 35, too much on both axes. The move at height 100
// is long and straight but stays above the box, while one from 105 down to 145 counts.
INSTANTIATE_TEST_SUITE_P(Geometry, Swipe,
                         ::testing::Values(SwipeCase{"right35drift8", 0, 145, 35, 153, true},
                                           SwipeCase{"right35drift12", 0, 140, 35, 152, false},
                                           SwipeCase{"down40drift9", 0, 105, 9, 145, true},
                                           SwipeCase{"left30", 40, 145, 10, 145, true},
                                           SwipeCase{"right29", 0, 145, 29, 145, false},
                                           SwipeCase{"diagonal", 0, 110, 25, 145, false},
                                           SwipeCase{"endsAboveTheFeeder", 0, 100, 40, 100, false},
                                           SwipeCase{"notMoved", 20, 145, 20, 145, false}),
                         [](const auto& test) { return std::string(test.param.name); });

struct SwipeRefusal : ::testing::Test {
    GameWorld w;
    double cx = 0, cy = 0;
    void SetUp() override {
        w.game.startNewGame(GameMode::GAME_MODE_TUMBRIX);
        ASSERT_TRUE(w.settle());
        cx = w.engine.content().centerX();
        cy = w.engine.content().centerY();
    }
    // Travels 40 to the right without drift at height 145, well within the limits the geometry
    // cases establish.
    void swipe() { w.move(cx, cy + 145, cx + 40, cy + 145); }
    long long score() const { return w.game.levels.scoreManager.getScore(); }
};

TEST_F(SwipeRefusal, OncePerRow) {
    swipe();
    const long long first = score();
    // Without a paid first swipe, the equal scores below would prove nothing.
    ASSERT_GT(first, 0);
    swipe();
    EXPECT_EQ(score(), first);
}

TEST_F(SwipeRefusal, NotOnALockedBoard) {
    w.board.lockBoard(true);
    swipe();
    // Asking for the row directly must fail as well, so the lock is respected beyond the touch
    // handling.
    w.c.forcePushNewRow();
    EXPECT_EQ(score(), 0);
}

TEST_F(SwipeRefusal, NotDuringTheLevelUpCountdown) {
    w.c.prepareDelayForLevelUp();
    swipe();
    w.c.forcePushNewRow();
    EXPECT_EQ(score(), 0);
    // The feeder stays empty through the countdown, so neither the swipe nor the direct push
    // slipped pieces in unpaid.
    EXPECT_EQ(w.c.feeder().getNextPiecesList().length(), 0u);
}

}  // namespace
