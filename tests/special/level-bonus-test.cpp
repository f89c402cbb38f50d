// The level bonus (every empty cell filled with a bonus piece that explodes
// for points) and the clearing of the board: their order and timing, and the
// points the controller gives for them.
#include <gtest/gtest.h>

#include "special/special-rig.h"
#include "special/special-world.h"

namespace {

// Rows 6 to 10 full (60 pieces) without a group: 72 empty cells above.
constexpr const char* kFiveRows = R"(
    ............
    ............
    ............
    ............
    ............
    ............
    123412341234
    341234123412
    123412341234
    341234123412
    123412341234)";

constexpr const char* kFull = R"(
    123412341234
    341234123412
    123412341234
    341234123412
    123412341234
    341234123412
    123412341234
    341234123412
    123412341234
    341234123412
    123412341234)";

int bonusPieces(const SpecialRig& rig) {
    int n = 0;
    for (const auto& row : rig.board.board())
        for (const auto& cell : row) n += cell.piece && cell.value == 0;
    return n;
}

TEST(LevelBonus, FillsThenExplodesEveryEmptyCellOnItsTimetable) {
    SpecialRig rig;
    rig.setBoard(kFiveRows);
    rig.board.waitForLevelUp();
    rig.levelBonus.readyForLevelUp();
    EXPECT_TRUE(rig.board.isGivingBonus());
    rig.at(2160 - kFrame);
    EXPECT_LT(bonusPieces(rig), 72);
    rig.at(2160);
    EXPECT_EQ(bonusPieces(rig), 72);
    EXPECT_EQ(rig.filled(), 60);  // bonus cells keep the value 0
    rig.at(2660 - kFrame);
    EXPECT_EQ(rig.rec.bonusPrepared, -1);
    rig.at(2660);
    EXPECT_NEAR(rig.rec.bonusPrepared, 2660, kFrame);
    rig.at(9300);
    ASSERT_EQ(rig.rec.bonus.size(), 72u);
    EXPECT_EQ(rig.rec.bonus.front().second, (CellIndex{0, 0}));
    EXPECT_EQ(rig.rec.bonus.back().second, (CellIndex{5, 11}));
    // Steps of a step land up to a frame late each.
    EXPECT_NEAR(rig.rec.bonus.back().first, 6261, 2 * kFrame);
    // The classic mode ends 3000 ms after the last explosion.
    EXPECT_NEAR(rig.rec.bonusDone, 9261, 2 * kFrame);
    EXPECT_GE(rig.rec.bonusDone, 9261);
    EXPECT_FALSE(rig.board.isGivingBonus());
    EXPECT_EQ(bonusPieces(rig), 0);
    EXPECT_EQ(rig.filled(), 60);
}

struct EndCase {
    bool classic;
    engine::Ms end;
};

class FullBoardBonus : public ::testing::TestWithParam<EndCase> {};

TEST_P(FullBoardBonus, AFullBoardExplodesNothingAndEndsOnTime) {
    SpecialRig rig;
    rig.setBoard(kFull);
    const bool classic = GetParam().classic;
    rig.levelBonus.setClassicModeTest([classic] { return classic; });
    rig.board.waitForLevelUp();
    rig.levelBonus.readyForLevelUp();
    rig.at(GetParam().end + 100);
    EXPECT_NEAR(rig.rec.bonusPrepared, 500, kFrame);
    EXPECT_TRUE(rig.rec.bonus.empty());
    EXPECT_NEAR(rig.rec.bonusDone, GetParam().end, 2 * kFrame);
}

INSTANTIATE_TEST_SUITE_P(Modes, FullBoardBonus, ::testing::Values(EndCase{true, 3501}, EndCase{false, 1501}));

TEST(LevelBonus, ABombUnderABonusPieceGoesOffForRowTimesFifty) {
    SpecialRig rig;
    rig.setBoard(kFull);
    rig.board.cells()[0][3].reset();  // one empty cell, row 0 column 3
    rig.place(1, 3, BOMB_PIECE_VALUE);
    rig.board.cells()[2][5].reset();
    rig.place(3, 5, NUCLEAR_BOMB_PIECE_VALUE);
    rig.place(5, 7, BOMB_PIECE_VALUE);  // a piece above it: no bonus piece explodes there
    rig.board.waitForLevelUp();
    rig.levelBonus.readyForLevelUp();
    rig.at(5000);
    // The bonus pieces of (0,3) and (2,5) set off the bomb and the nuclear
    // bomb right below them; the bomb under an ordinary piece stays.
    ASSERT_EQ(rig.rec.bonus.size(), 2u);
    ASSERT_EQ(rig.rec.bombBonus.size(), 2u);
    EXPECT_EQ(rig.rec.bombBonus[0].second, (CellIndex{1, 3}));
    EXPECT_EQ(rig.rec.bombBonus[1].second, (CellIndex{3, 5}));
    EXPECT_EQ(rig.value(1, 3), 0);
    EXPECT_EQ(rig.value(3, 5), 0);
    EXPECT_EQ(rig.value(5, 7), BOMB_PIECE_VALUE);
}

TEST(LevelBonus, TheControllerScoresBonusPiecesByRow) {
    SpecialWorld w;
    w.openGameScreen(GameMode::GAME_MODE_TUMBRIX);
    w.c.newGame();
    ASSERT_TRUE(w.settled());
    w.setBoard({"123412341234", "341234123412", "123412341234", "341234123412", "123412341234"});
    const long long before = w.game.levels.scoreManager.getScore();
    w.board.waitForLevelUp();
    w.extras().levelBonus().readyForLevelUp();
    w.advance(9300);
    // Rows 0 to 3 give 1 point a cell (48), rows 4 and 5 give 3 (72).
    EXPECT_EQ(w.game.levels.scoreManager.getScore() - before, 48 + 72);
    EXPECT_EQ(w.c.bonusScore(), 120);
}

TEST(BoardClearing, EveryPieceFallsOutThenTheNextLevelStarts) {
    SpecialRig rig;
    rig.setBoard(kFiveRows);
    rig.levelBonus.clearBoard(true);
    EXPECT_EQ(rig.board.clearBoardPiecesCount(), 60);
    EXPECT_EQ(rig.filled(), 60);  // the cells keep their pieces until they arrive
    rig.at(500);
    EXPECT_EQ(rig.rec.levelUp, -1);
    rig.at(3000);
    EXPECT_GT(rig.rec.levelUp, 0);
    EXPECT_EQ(rig.rec.cleared, 1);
    EXPECT_EQ(rig.filled(), 0);
    EXPECT_EQ(rig.board.clearBoardPiecesCount(), 0);
}

TEST(BoardClearing, TheLastPieceOfARowArrivesAfterItsDelayAndFall) {
    SpecialRig rig;
    rig.setBoard(R"(
        ............
        ............
        ............
        ............
        ............
        ............
        ............
        ............
        ............
        ............
        123412341234)");
    rig.levelBonus.clearBoard(true);
    // Column c starts after 20 (12 - c) ms and falls 300 + 20c (even) or
    // 300 + 10c (odd) ms: the even columns all arrive at 540 ms.
    rig.at(540 - kFrame);
    EXPECT_EQ(rig.rec.levelUp, -1);
    rig.at(540 + 3 * kFrame);
    EXPECT_GT(rig.rec.levelUp, 0);
}

TEST(BoardClearing, AnEmptyBoardIsClearedAtOnce) {
    SpecialRig rig;
    rig.levelBonus.clearBoard(true);
    EXPECT_EQ(rig.rec.levelUp, 0);
    EXPECT_EQ(rig.rec.cleared, 1);
}

}  // namespace
