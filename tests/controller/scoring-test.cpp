#include <gtest/gtest.h>

#include "game-support/game-world.h"

namespace {

std::optional<CellIndex> findCell(BoardEngine& board, int value) {
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c)
            if (board.board()[r][c].value == value) return CellIndex{r, c};
    return std::nullopt;
}

struct ScoringTest : ::testing::Test {
    GameWorld w;
    void SetUp() override {
        w.game.startNewGame(GameMode::GAME_MODE_TUMBRIX);
        ASSERT_TRUE(w.settle());
        w.c.feeder().stop();
    }
    void tapColour(int value) {
        const auto cell = findCell(w.board, value);
        ASSERT_TRUE(cell);
        w.tapCell(cell->row, cell->col);
        ASSERT_TRUE(w.settle());
    }
    long long score() const { return w.game.levels.scoreManager.getScore(); }
    int combo() const { return w.game.levels.comboTracker.getComboCount(); }
};

TEST_F(ScoringTest, GroupsScoreWithTheRisingComboAndAnEmptiedBoardPaysOnce) {
    w.setBoard({"..........33", "111.2222.333"});
    tapColour(1);
    EXPECT_EQ(score(), 30);
    tapColour(2);
    EXPECT_EQ(score(), 110);
    tapColour(3);
    EXPECT_EQ(score(), 260);
    EXPECT_EQ(w.game.levels.pointsManager.levelPoints(), 260);
    EXPECT_EQ(w.view.calls.all("showPointEarnedEffect").size(), 3u);

    // The board is empty: 3 x 1000 once the effect has played.
    EXPECT_EQ(w.view.calls.count("showCleanUpEffect"), 1);
    w.advance(1400);
    EXPECT_EQ(score(), 260);
    w.advance(200);
    EXPECT_EQ(score(), 3260);
    EXPECT_EQ(w.view.calls.last("showCleanupScore"), "showCleanupScore 3000");
    w.advance(3000);
    EXPECT_EQ(w.view.calls.count("showCleanUpEffect"), 1);
    EXPECT_EQ(score(), 3260);
}

TEST_F(ScoringTest, ReportsOnACleanBoardPayOnlyOnceUntilItHoldsAPieceAgain) {
    w.setBoard({"111"});
    tapColour(1);
    // Chained effects report on the same empty board.
    w.c.piecesDestroyed(0, std::nullopt, false, true, false);
    w.c.piecesDestroyed(0, std::nullopt, false, false, true);
    w.advance(1600);
    w.c.piecesDestroyed(0, std::nullopt, false, true, false);
    w.advance(1600);
    EXPECT_EQ(w.view.calls.count("showCleanUpEffect"), 1);
    EXPECT_EQ(score(), 30 + 1000);

    // A new emptying pays again.
    w.setBoard({"2222"});
    tapColour(2);
    w.advance(1600);
    EXPECT_EQ(w.view.calls.count("showCleanUpEffect"), 2);
    EXPECT_EQ(score(), 1030 + 80 + 2000);
}

TEST_F(ScoringTest, MissesCostComboStepsAndTapsOutsideTheBoxCostNothing) {
    w.setBoard({"111.........", "222.333.444.", "555.666.777."});
    // Three groups make a combo of 3.
    tapColour(5);
    tapColour(6);
    tapColour(7);
    ASSERT_EQ(combo(), 3);
    w.press(1, 1);  // the screen's corner: outside the board's box
    EXPECT_EQ(combo(), 3);
    const auto empty = findCell(w.board, 0);
    ASSERT_TRUE(empty);
    w.tapCell(empty->row, empty->col);  // an empty cell in the box: a miss
    EXPECT_EQ(combo(), 2);
    EXPECT_EQ(w.view.calls.last("showComboMessage").value().rfind("showComboMessage 2", 0), 0u);
    w.setBoard({"12"});
    w.tapCell(10, 0);  // a single piece: a second miss in a row ends a combo of 2
    EXPECT_EQ(combo(), 0);
    EXPECT_EQ(score(), 30 + 60 + 90);
}

TEST_F(ScoringTest, ComboStopsAtThirty) {
    for (int i = 0; i < 32; ++i) {
        w.setBoard({"111.2"});  // the single piece keeps the board from emptying
        tapColour(1);
    }
    EXPECT_EQ(combo(), MAX_COMBO_COUNT);
    // Groups of 3 at combos 1 to 30, then two more at 30.
    EXPECT_EQ(score(), 30LL * (30 * 31 / 2) + 2 * 30 * 30);
    EXPECT_EQ(w.view.calls.count("showCleanUpEffect"), 0);
}

}  // namespace
