// Each special piece's effect on a small fixture board: what it destroys,
// the count it reports (the points the controller gives) and when.
#include <gtest/gtest.h>

#include "special/special-rig.h"

namespace {

// Board pictures have 11 rows of 12 cells with row 0 at the top, so (10, 0) is the bottom left
// cell. A dot is an empty cell, which value() reads as 0.
constexpr const char* kEmpty = R"(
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
    ............)";

// Four bottom rows of alternating colours: no group anywhere.
constexpr const char* kStriped = R"(
    ............
    ............
    ............
    ............
    ............
    ............
    ............
    121212121212
    212121212121
    121212121212
    212121212121)";

// Each test gets a fresh rig, so the board, the feeder and the recorded reports start clean.
// Within one test the record runs on across setBoard() calls unless it is cleared by hand.
struct SpecialTest : ::testing::Test {
    SpecialRig rig;
};

// The bomb replaces a striped piece, so the board holds 48 pieces before the tap. The blast takes
// the 3 by 3 block, 9 cells, but the report counts the 8 neighbours and leaves out the bomb
// itself.
TEST_F(SpecialTest, BombClearsTheBlockAroundIt) {
    rig.setBoard(kStriped);
    rig.place(8, 5, BOMB_PIECE_VALUE);
    rig.tap(8, 5);
    ASSERT_EQ(rig.rec.destroyed.size(), 1u);
    EXPECT_EQ(rig.rec.destroyed[0].count, 8);
    EXPECT_TRUE(rig.rec.destroyed[0].longDelay);
    // The report comes within the tap, before the clock has moved.
    EXPECT_EQ(rig.rec.destroyed[0].time, 0);
    EXPECT_EQ(rig.filled(), 48 - 9);
    for (int r = 7; r <= 9; ++r)
        for (int c = 4; c <= 6; ++c) EXPECT_EQ(rig.value(r, c), 0) << r << "," << c;
}

TEST_F(SpecialTest, BombInACornerAndTwoBombsSideBySide) {
    rig.setBoard(kStriped);
    rig.place(10, 0, BOMB_PIECE_VALUE);
    rig.place(10, 1, BOMB_PIECE_VALUE);
    rig.tap(10, 0);
    // The tapped bomb clears (9,0) and (9,1), then sets off its neighbour,
    // which reports first with its own count: (9,2) and (10,2).
    ASSERT_EQ(rig.rec.destroyed.size(), 2u);
    EXPECT_EQ(rig.rec.destroyed[0].count, 2);
    EXPECT_EQ(rig.rec.destroyed[1].count, 2);
    // Both bombs and the four striped pieces of the two reports are gone: 48 - 2 - 4 = 42.
    EXPECT_EQ(rig.filled(), 48 - 6);
}

// A blast sets off a frozen bomb but does not remove it. The two frozen bombs lie in each other's
// reach, so without a rule of one explosion per bomb they would set each other off without end.
TEST_F(SpecialTest, FrozenBombsExplodeOnceAndStay) {
    rig.setBoard(kStriped);
    rig.place(10, 0, BOMB_PIECE_VALUE);
    rig.place(10, 1, BOMB_PIECE_VALUE)->freeze(*rig.layer, false);
    rig.place(10, 2, BOMB_PIECE_VALUE)->freeze(*rig.layer, false);
    rig.tap(10, 0);
    ASSERT_EQ(rig.rec.destroyed.size(), 3u);  // the chain ends: no bomb twice
    EXPECT_EQ(rig.value(10, 1), BOMB_PIECE_VALUE);
    EXPECT_EQ(rig.value(10, 2), BOMB_PIECE_VALUE);
    EXPECT_EQ(rig.value(10, 0), 0);
}

// The tapped bomb reaches columns 4 to 6 and the collectible one would reach columns 5 to 7. The
// piece at (9,7) is in reach of the second bomb alone, so its survival shows that no chain began.
TEST_F(SpecialTest, ACollectibleBombInABlastIsNeitherCollectedNorSetOff) {
    rig.setBoard(kStriped);
    rig.place(10, 5, BOMB_PIECE_VALUE);
    rig.place(10, 6, BOMB_PIECE_VALUE)->collectibleTransform();
    rig.tap(10, 5);
    ASSERT_EQ(rig.rec.destroyed.size(), 1u);
    EXPECT_EQ(rig.rec.destroyed[0].count, 4);  // (9,4..6), (10,4); the bomb is not counted
    EXPECT_EQ(rig.value(10, 6), 0);
    EXPECT_EQ(rig.value(9, 7), 2);
}

TEST_F(SpecialTest, NuclearBombClearsTheBoardAfterHalfASecondLockedPiecesCount) {
    rig.setBoard(kStriped);
    rig.place(6, 0, NUCLEAR_BOMB_PIECE_VALUE);
    // The three flags of lock() are bronze, silver and gold, in that order, so this piece has a
    // plain bronze lock.
    rig.board.board()[10][11].piece->lock(*rig.layer, true, false, false);
    rig.tap(6, 0);
    EXPECT_TRUE(rig.board.isNuclearBombExploding());
    EXPECT_TRUE(rig.board.isBoardLocked());
    EXPECT_EQ(rig.value(6, 0), 0);
    // One frame before the deadline nothing may be reported yet, which pins the delay to 500 ms
    // from both sides.
    rig.at(500 - kFrame);
    EXPECT_TRUE(rig.rec.destroyed.empty());
    rig.at(500);
    ASSERT_EQ(rig.rec.destroyed.size(), 1u);
    // The locked piece is counted although it stays on the board, so the count is the full 48
    // striped pieces; the bomb itself adds nothing.
    EXPECT_EQ(rig.rec.destroyed[0].count, 48);
    EXPECT_EQ(rig.filled(), 1);  // the locked piece lost its lock and stays
    EXPECT_FALSE(rig.board.board()[10][11].isLocked());
    EXPECT_FALSE(rig.board.isNuclearBombExploding());
    EXPECT_FALSE(rig.board.isBoardLocked());
}

// The stripes hold 24 ones and 24 twos. The frozen 1 counts as a hit but stays, so the report says
// 24 while only 23 ones leave the board.
TEST_F(SpecialTest, ColourCrusherTakesItsColourAndCountsFrozenOnes) {
    rig.setBoard(kStriped);
    rig.board.board()[10][1].piece->freeze(*rig.layer, false);  // a 1
    auto crusher = rig.place(6, 0, COLOR_DESTROY_PIECE_VALUE);
    crusher->colorValue = 1;
    rig.tap(6, 0);
    ASSERT_EQ(rig.rec.destroyed.size(), 1u);
    EXPECT_EQ(rig.rec.destroyed[0].count, 24);
    EXPECT_EQ(rig.filled(), 25);  // 24 twos and the frozen one
    EXPECT_EQ(rig.value(10, 1), 1);
}

// The crusher is used up and still reports, with a count of 0. Colour 0 matters most here: it is
// also the value of an empty cell, and empty cells must not be taken for matches.
TEST_F(SpecialTest, ACrusherWithoutAColourOfTheBoardDestroysNothing) {
    for (int colour : {0, 8, -3, 500}) {
        rig.setBoard(kStriped);
        // Clearing the record makes the size check below hold for each colour by itself.
        rig.rec.destroyed.clear();
        rig.place(6, 0, COLOR_DESTROY_PIECE_VALUE)->colorValue = colour;
        rig.tap(6, 0);
        ASSERT_EQ(rig.rec.destroyed.size(), 1u) << colour;
        EXPECT_EQ(rig.rec.destroyed[0].count, 0) << colour;
        EXPECT_EQ(rig.filled(), 48) << colour;
    }
}

// The reported count and the pieces left are separate expectations, since the report is fixed by
// the length of the line and not by how many pieces stood in it.
struct LineCase {
    int value;
    int row, col;
    int reported;
    int filledAfter;
};

class LineDestroyers : public SpecialTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineDestroyers, StrikeTheirLineAfterHalfASecondAndReportTheFixedCount) {
    const LineCase c = GetParam();
    rig.setBoard(kStriped);
    rig.place(c.row, c.col, c.value);
    rig.tap(c.row, c.col);
    EXPECT_TRUE(rig.board.isBoardLocked());
    // CROSS_DESTROY_PIECE_VALUE strikes a row and nothing else, whatever its name suggests. The
    // cell looked at next is therefore the right neighbour for a row and the one above for a
    // column; the cases keep both on the board.
    const bool horizontal = c.value == CROSS_DESTROY_PIECE_VALUE;
    EXPECT_TRUE(rig.board.board()[horizontal ? c.row : c.row - 1][horizontal ? c.col + 1 : c.col].markEffect);
    rig.at(500 - kFrame);
    EXPECT_TRUE(rig.rec.destroyed.empty());
    rig.at(500);
    ASSERT_EQ(rig.rec.destroyed.size(), 1u);
    EXPECT_EQ(rig.rec.destroyed[0].count, c.reported);
    EXPECT_EQ(rig.filled(), c.filledAfter);
    EXPECT_FALSE(rig.board.isBoardLocked());
    // No mark may outlive the strike, because a line destroyer on a marked cell refuses to fire.
    for (const auto& row : rig.board.board())
        for (const auto& cell : row) EXPECT_FALSE(cell.markEffect);
}

// The report is the line's length without the destroyer: 12 - 1 = 11 for a row, 11 - 1 = 10 for a
// column. On the board, row 10 loses 12 pieces (48 - 12 = 36). Column 4 loses its 4 striped pieces
// whether the destroyer replaced one of them or stood above them, which leaves 44 both times.
INSTANTIATE_TEST_SUITE_P(Lines, LineDestroyers,
                         ::testing::Values(LineCase{CROSS_DESTROY_PIECE_VALUE, 10, 4, 11, 36},
                                           // A nearly empty line still reports 11.
                                           LineCase{CROSS_DESTROY_PIECE_VALUE, 2, 4, 11, 48},
                                           LineCase{VERTICAL_DESTROY_PIECE_VALUE, 10, 4, 10, 44},
                                           LineCase{VERTICAL_DESTROY_PIECE_VALUE, 6, 4, 10, 44}));

// The second line is tapped at 200 ms, while the first holds the board locked, and still fires, so
// it strikes at 700 ms. The lock has to last until the final strike, not the first one.
TEST_F(SpecialTest, TwoLinesOfOneDirectionEachStrikeTheirOwnAndReportOnce) {
    rig.setBoard(kStriped);
    rig.place(10, 0, CROSS_DESTROY_PIECE_VALUE);
    rig.place(8, 0, CROSS_DESTROY_PIECE_VALUE);
    rig.tap(10, 0);
    rig.at(200);
    rig.tap(8, 0);
    rig.at(500);
    ASSERT_EQ(rig.rec.destroyed.size(), 1u);
    EXPECT_EQ(rig.rec.destroyed[0].count, 11);
    EXPECT_TRUE(rig.board.isBoardLocked());  // the second still runs
    rig.at(700);
    ASSERT_EQ(rig.rec.destroyed.size(), 2u);
    EXPECT_EQ(rig.rec.destroyed[1].count, 11);
    EXPECT_FALSE(rig.board.isBoardLocked());
    // The number of cells waiting for a horizontal strike must come back to zero once both lines
    // are done.
    EXPECT_EQ(rig.board.cellsToStrike(true), 0);
}

// The first line marks all of row 10, including the vertical destroyer at (10,5). That piece then
// ignores its own tap and is removed as an ordinary victim, so there is one report and column 5 is
// not struck.
TEST_F(SpecialTest, ALineDestroyerOnAMarkedCellDoesNothing) {
    rig.setBoard(kStriped);
    rig.place(10, 0, CROSS_DESTROY_PIECE_VALUE);
    rig.place(10, 5, VERTICAL_DESTROY_PIECE_VALUE);
    rig.tap(10, 0);
    rig.tap(10, 5);  // marked by the first line
    EXPECT_EQ(rig.value(10, 5), VERTICAL_DESTROY_PIECE_VALUE);
    rig.at(500);
    ASSERT_EQ(rig.rec.destroyed.size(), 1u);  // struck without firing
    EXPECT_EQ(rig.value(10, 5), 0);
}

// The report comes after 9 x 15 = 135 ms, one step after the ninth hit at 120 ms. The blower is
// not in the count of 9 but does leave the board, hence 48 - 10.
TEST_F(SpecialTest, BlowersStrikeThreeRowsToOneSide15MsApart) {
    rig.setBoard(kStriped);
    rig.place(8, 3, LEFT_BLOWING_PIECE_VALUE);
    rig.tap(8, 3);
    // Columns 2, 1, 0 of rows 7 to 9: nine cells, the first at once.
    EXPECT_EQ(rig.value(7, 2), 0);
    EXPECT_EQ(rig.value(8, 2), 2);
    rig.at(135 - kFrame);
    EXPECT_TRUE(rig.rec.destroyed.empty());
    rig.at(135);
    ASSERT_EQ(rig.rec.destroyed.size(), 1u);
    EXPECT_EQ(rig.rec.destroyed[0].count, 9);
    EXPECT_EQ(rig.filled(), 48 - 10);
    // Row 10 lies below the three rows that are struck, so its piece is untouched.
    EXPECT_EQ(rig.value(10, 0), 2);
}

// Two columns, 10 and 11, remain to the right, and row 11 does not exist, so 2 columns by 2 rows
// give 4. At 15 ms a cell the strike is over well within the 100 ms allowed here.
TEST_F(SpecialTest, ARightBlowerOnTheBottomRowStrikesOnlyRowsOnTheBoard) {
    rig.setBoard(kStriped);
    rig.place(10, 9, RIGHT_BLOWING_PIECE_VALUE);
    rig.tap(10, 9);
    rig.at(rig.now() + 100);
    ASSERT_EQ(rig.rec.destroyed.size(), 1u);
    EXPECT_EQ(rig.rec.destroyed[0].count, 4);
}

// A key takes at most one lock off a piece. The bronze key cannot touch a piece whose outer lock
// is silver or gold, while the gold key also opens a lone silver lock.
TEST_F(SpecialTest, KeysOpenTheirLockLevelOnEveryLockedPiece) {
    rig.setBoard(kStriped);
    auto triple = rig.board.board()[10][0].piece;
    triple->lock(*rig.layer, true, true, true);
    rig.board.board()[10][1].piece->lock(*rig.layer, true, false, false);
    rig.board.board()[10][2].piece->lock(*rig.layer, false, true, false);
    rig.place(6, 0, BRONZE_KEY_PIECE_VALUE);
    rig.tap(6, 0);
    ASSERT_EQ(rig.rec.destroyed.size(), 1u);
    EXPECT_EQ(rig.rec.destroyed[0].count, 1);  // only the plain bronze lock
    EXPECT_FALSE(rig.board.board()[10][1].isLocked());
    rig.place(6, 0, GOLD_KEY_PIECE_VALUE);
    rig.tap(6, 0);
    EXPECT_EQ(rig.rec.destroyed[1].count, 2);  // gold off the triple, silver off (10,2)
    EXPECT_FALSE(triple->isGoldLocked());
    // The gold key removed the gold lock and stopped there: the silver one beneath stays for a
    // further key.
    EXPECT_TRUE(triple->isSilverLocked());
    rig.setBoard(kStriped);
    rig.place(6, 0, SILVER_KEY_PIECE_VALUE);
    rig.tap(6, 0);
    // The index is 2 because the record was not cleared. A key that opens nothing is still used up
    // and still reports.
    EXPECT_EQ(rig.rec.destroyed[2].count, 0);  // nothing locked: no points
}

// The bounds low and high are inclusive. They differ for the rewards that may vary, such as the
// bag's 2 to 5 stars, and are equal for the fixed ones.
struct RewardCase {
    int value;
    const char* kind;
    int low, high;
};

class RewardPieces : public SpecialTest, public ::testing::WithParamInterface<RewardCase> {};

// A reward piece also reports a destruction with a count of 0, so it leaves the board without
// earning points for destroyed pieces.
TEST_P(RewardPieces, GiveTheirRewardThenReportNothingDestroyed) {
    const RewardCase c = GetParam();
    rig.setBoard(kStriped);
    rig.place(6, 0, c.value);
    rig.tap(6, 0);
    ASSERT_EQ(rig.rec.rewards.size(), 1u);
    EXPECT_EQ(rig.rec.rewards[0].first, c.kind);
    EXPECT_GE(rig.rec.rewards[0].second, c.low);
    EXPECT_LE(rig.rec.rewards[0].second, c.high);
    ASSERT_EQ(rig.rec.destroyed.size(), 1u);
    EXPECT_EQ(rig.rec.destroyed[0].count, 0);
    EXPECT_EQ(rig.value(6, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Rewards, RewardPieces,
                         ::testing::Values(RewardCase{ONE_LIVE_PIECE_VALUE, "life", 1, 1},
                                           RewardCase{TWO_LIVES_PIECE_VALUE, "life", 2, 2},
                                           RewardCase{STAR_PIECE_VALUE, "stars", 1, 1},
                                           RewardCase{BAG_OF_STARS_PIECE_VALUE, "stars", 2, 5},
                                           RewardCase{CHEST_OF_STARS_PIECE_VALUE, "stars", 6, 10},
                                           RewardCase{EXTRA_TIME_PIECE_VALUE, "time", 5, 5},
                                           RewardCase{EXTRA_TIME_2_PIECE_VALUE, "time", 15, 15},
                                           RewardCase{EXTRA_TIME_3_PIECE_VALUE, "time", 30, 30},
                                           RewardCase{RESET_TIME_PIECE_VALUE, "time", -1, -1}));

// The feeder is never started in this test, so each tap is refused: the piece stays where it is
// and nothing is reported. The next round then places its own piece over it.
TEST_F(SpecialTest, FeederPiecesActOnlyWhileTheFeederRuns) {
    rig.setBoard(kStriped);
    for (int v : {SLOW_FEEDER_PIECE_VALUE, STOP_FEEDER_PIECE_VALUE, REVERSE_FEEDER_PIECE_VALUE}) {
        rig.place(6, 0, v);
        rig.tap(6, 0);
        EXPECT_EQ(rig.value(6, 0), v);
    }
    EXPECT_TRUE(rig.rec.destroyed.empty());
}

// The pieces are used one after another on the same feeder, so stopping must work on a slowed
// feeder and reversing on a stopped one. Each reports once.
TEST_F(SpecialTest, SlowerStopperAndReverserChangeTheRunningFeeder) {
    rig.setBoard(kStriped);
    rig.feeder.start();
    rig.place(6, 0, SLOW_FEEDER_PIECE_VALUE);
    rig.tap(6, 0);
    EXPECT_TRUE(rig.feeder.isSlow);
    EXPECT_DOUBLE_EQ(rig.feeder.getSpeed(), FEEDER_SLOW_SPEED);
    rig.place(6, 0, STOP_FEEDER_PIECE_VALUE);
    rig.tap(6, 0);
    EXPECT_TRUE(rig.feeder.isFrozen);
    EXPECT_EQ(rig.specials.stopAnimationCount(), 12u);
    // The stop animations are not tied to the tap: they remain until this call ends the effect.
    rig.specials.finishedStopFeederEffect();
    EXPECT_EQ(rig.specials.stopAnimationCount(), 0u);
    rig.place(6, 0, REVERSE_FEEDER_PIECE_VALUE);
    rig.tap(6, 0);
    EXPECT_TRUE(rig.feeder.isReverse);
    EXPECT_EQ(rig.rec.destroyed.size(), 3u);
    // The reverser's report carries no board position, so code that reads pos must allow for its
    // absence.
    EXPECT_FALSE(rig.rec.destroyed[2].pos.has_value());
}

// The feeder is running here, so the refusal cannot come from the rule about a stopped feeder. The
// storm is played by the recorder's flag together with a locked board.
TEST_F(SpecialTest, SlowAndStopAreRefusedDuringABlockStorm) {
    rig.setBoard(kStriped);
    rig.feeder.start();
    rig.rec.blockStorm = true;
    rig.board.lockBoard(true);
    for (int v : {SLOW_FEEDER_PIECE_VALUE, STOP_FEEDER_PIECE_VALUE}) {
        rig.place(6, 0, v);
        rig.tap(6, 0);
        EXPECT_EQ(rig.value(6, 0), v);
    }
}

// Effects and sound reach the test through two interfaces but write to one list, which makes their
// order comparable.
struct RecordingEffects : SpecialPieceEffects {
    std::vector<std::string> calls;
    void collectItem(int id, double, double) override { calls.push_back("collect " + std::to_string(id)); }
    void shakeScreen() override { calls.push_back("shake"); }
};

// Keeps the nuclear bomb's sound in the effects' record, to show its order.
struct NukeSound : GameSound {
    // This is a reference to the list inside RecordingEffects, so that object must live longer
    // than this one.
    std::vector<std::string>& calls;
    explicit NukeSound(std::vector<std::string>& c) : calls(c) {}
    void play(SoundEffect effect) override {
        if (effect == SoundEffect::SFX_NUKE_EXPLODE) calls.push_back("nuke-sound");
    }
};

TEST_F(SpecialTest, ACollectedPieceGoesToTheGridAndTheNuclearBombShakesTheScreen) {
    auto fx = std::make_shared<RecordingEffects>();
    rig.specials.setEffects(fx);
    NukeSound sound(fx->calls);
    rig.board.setSound(&sound);
    rig.setBoard(kStriped);
    // The feeder is not running, yet the tap works: a collectible is collected without its feeder
    // effect and without the check that goes with it.
    rig.place(6, 0, SLOW_FEEDER_PIECE_VALUE)->collectibleTransform();
    rig.tap(6, 0);
    rig.place(6, 1, NUCLEAR_BOMB_PIECE_VALUE);
    rig.tap(6, 1);
    // The clock is not moved in this test, so the sound and the shake both belong to the tap and
    // not to the explosion half a second later.
    EXPECT_EQ(fx->calls, (std::vector<std::string>{"collect 105", "nuke-sound", "shake"}));
}

// The frozen bomb keeps its place and reports nothing. The collectible nuclear bomb leaves the
// board without exploding, so the one report at the end, with a count of 0, is its own.
TEST_F(SpecialTest, AFrozenSpecialPieceDoesNothingAndACollectibleIsCollected) {
    rig.setBoard(kStriped);
    rig.place(6, 0, BOMB_PIECE_VALUE)->freeze(*rig.layer, false);
    rig.tap(6, 0);
    EXPECT_EQ(rig.value(6, 0), BOMB_PIECE_VALUE);
    EXPECT_TRUE(rig.rec.destroyed.empty());
    rig.place(6, 1, NUCLEAR_BOMB_PIECE_VALUE)->collectibleTransform();
    rig.tap(6, 1);
    EXPECT_EQ(rig.value(6, 1), 0);
    EXPECT_FALSE(rig.board.isNuclearBombExploding());
    ASSERT_EQ(rig.rec.destroyed.size(), 1u);
    EXPECT_EQ(rig.rec.destroyed[0].count, 0);
}

// Colours are grouped in the order in which a scan from the top row down, left to right, first
// meets them, not by number. The 3 in row 9 is met first, then the 1 and the 2 in row 10, which
// gives 3, 1, 1, 2, 2.
TEST_F(SpecialTest, RearrangerSortsTheBoardIntoASerpentineAtOnce) {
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
        3...........
        12.21.......)");
    rig.place(8, 0, BOARD_DEFRAGMENTER_PIECE_VALUE);
    rig.tap(8, 0);
    EXPECT_TRUE(rig.board.isDefragmenting());
    EXPECT_TRUE(rig.board.isBoardLocked());
    rig.at(100 + kFrame);
    EXPECT_FALSE(rig.board.isDefragmenting());
    EXPECT_FALSE(rig.board.isBoardLocked());
    // Scan order: the 3 first, then the 1s and the 2s, along row 10 from the left.
    EXPECT_EQ(rig.text().substr(13 * 9, 12), "............");
    // Each row of text() takes 13 characters, 12 cells and a line break, so row 10 starts at 130.
    EXPECT_EQ(rig.text().substr(13 * 10, 12), "31122.......");
    EXPECT_TRUE(rig.piecesAtRest());
    EXPECT_TRUE(rig.rec.destroyed.empty());  // no points
}

// With no other piece there is no move to wait for, so the effect must finish inside the tap;
// otherwise the board would stay locked.
TEST_F(SpecialTest, RearrangerAloneEndsAtOnce) {
    rig.setBoard(kEmpty);
    rig.place(10, 0, BOARD_DEFRAGMENTER_PIECE_VALUE);
    rig.tap(10, 0);
    EXPECT_FALSE(rig.board.isDefragmenting());
    EXPECT_FALSE(rig.board.isBoardLocked());
}

// The pieces at (10,3) and (10,5) are to move to the left end of row 10. One of the cells they are
// bound for is filled after the tap, so a target has to be checked again on arrival and not just
// when the move is planned.
TEST_F(SpecialTest, RearrangerNeverPlacesAPieceOnAnOccupiedCell) {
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
        ...1.2......)");
    rig.place(10, 11, BOARD_DEFRAGMENTER_PIECE_VALUE);
    rig.tap(10, 11);
    // While the two pieces are on their way, a piece lands in a target.
    auto intruder = rig.place(10, 0, 4);
    rig.at(1000);                // gravity and column closing settle the board
    EXPECT_EQ(rig.filled(), 3);  // nothing lost, nothing stacked on one cell
    EXPECT_FALSE(intruder->isRemoved());
    EXPECT_TRUE(rig.piecesAtRest());
    EXPECT_TRUE(rig.board.isBoardReady(true));
}

// The pair 11 is too small to be a group, so its first piece is a candidate, as is the lone 2. The
// run 333 is a group and gives none.
TEST_F(SpecialTest, LightningBallTakesLonePiecesAndTheFirstOfSmallGroups) {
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
        11.2.333....)");
    rig.place(9, 0, LIGHTING_BALL_PIECE_VALUE);
    const auto candidates = rig.specials.getNoGroupPieces();
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0], (CellIndex{10, 0}));
    EXPECT_EQ(candidates[1], (CellIndex{10, 3}));
    rig.tap(9, 0);
    EXPECT_TRUE(rig.board.isBoardLocked());
    // The extra frame is carried along by the later steps, which count from the current time, so
    // each check falls just after its deadline.
    rig.at(rig.now() + 250 + kFrame);
    EXPECT_EQ(rig.value(9, 0), 0);
    rig.at(rig.now() + 500);  // 750 ms: the hits
    EXPECT_EQ(rig.value(10, 3), 0);
    EXPECT_TRUE(rig.rec.destroyed.empty());
    rig.at(rig.now() + 250);  // 1000 ms: the report and the unlock
    ASSERT_EQ(rig.rec.destroyed.size(), 1u);
    EXPECT_EQ(rig.rec.destroyed[0].count, 2);
    EXPECT_FALSE(rig.board.isBoardLocked());
}

// Both runs of three are groups, so there is no candidate. The ball then falls back to a whole
// group, the 111, and reports 3; the 222 stays.
TEST_F(SpecialTest, LightningBallOnABoardOfGroupsTakesTheFirstGroup) {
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
        111222......)");
    rig.place(9, 0, LIGHTING_BALL_PIECE_VALUE);
    EXPECT_TRUE(rig.specials.getNoGroupPieces().empty());
    rig.tap(9, 0);
    rig.at(rig.now() + 1000 + kFrame);
    ASSERT_EQ(rig.rec.destroyed.size(), 1u);
    EXPECT_EQ(rig.rec.destroyed[0].count, 3);
    EXPECT_EQ(rig.filled(), 3);
}

// The board is not locked when there is no target, but the ball still reports a count of 0 after
// its 250 ms. The board must become ready afterwards, or the game would wait on it.
TEST_F(SpecialTest, ALightningBallWithNothingToStrikeStillLetsTheBoardSettle) {
    rig.setBoard(kEmpty);
    rig.place(9, 0, LIGHTING_BALL_PIECE_VALUE);
    rig.place(10, 0, BOMB_PIECE_VALUE);  // a special piece: no candidate, no group
    rig.tap(9, 0);
    EXPECT_FALSE(rig.board.isBoardLocked());
    rig.at(rig.now() + 250 + kFrame);
    ASSERT_EQ(rig.rec.destroyed.size(), 1u);
    EXPECT_EQ(rig.rec.destroyed[0].count, 0);
    rig.at(rig.now() + 300);
    EXPECT_TRUE(rig.board.isBoardReady(true));
}

// A piece is dropped on a column whose top piece touches one of its own colour. The frozen bomb in
// column 5 is special and draws none.
TEST_F(SpecialTest, VirusFreezesSpecialsAndDropsWhereColoursMeet) {
    rig.setBoard(R"(
        ............
        ............
        ............
        ............
        ............
        ............
        ............
        ............
        1...........
        1.3.........
        2334........)");
    rig.place(9, 5, BOMB_PIECE_VALUE);
    rig.feeder.createNextPiece(BOMB_PIECE_VALUE, false, true);
    rig.specials.virusInfected();
    EXPECT_TRUE(rig.board.board()[9][5].isFrozen());
    // The virus also reaches pieces still waiting in the feeder, not just those on the board.
    EXPECT_TRUE((*rig.feeder.getNextPiecesList().getLast())->isFrozen());
    // Column 0 (1 over 1), column 1 (3 beside 3) and column 2 (3 over 3)
    // get a piece; column 3's 4 matches nothing.
    EXPECT_EQ(rig.board.droppingPiecesFromTopCount(), 3);
    rig.at(1000);
    EXPECT_EQ(rig.board.droppingPiecesFromTopCount(), 0);
    EXPECT_FALSE(rig.board.isDroppingFromTop());
    // The picture holds 7 pieces and the bomb makes 8; the 3 dropped ones land directly on the old
    // tops, at (7,0), (9,1) and (8,2).
    EXPECT_EQ(rig.filled(), 8 + 3);
    EXPECT_EQ(rig.value(7, 0) > 0 && rig.value(9, 1) > 0 && rig.value(8, 2) > 0, true);
}

TEST_F(SpecialTest, AResetClearsEveryEffectLeftMidway) {
    rig.setBoard(kStriped);
    rig.feeder.start();
    rig.place(6, 0, NUCLEAR_BOMB_PIECE_VALUE);
    rig.place(6, 1, CROSS_DESTROY_PIECE_VALUE);
    // Row 5 keeps the stopper out of row 6, which the line destroyer at (6,1) marks when it is
    // tapped.
    rig.place(5, 2, STOP_FEEDER_PIECE_VALUE);
    rig.tap(6, 1);
    rig.tap(5, 2);
    rig.tap(6, 0);
    ASSERT_TRUE(rig.board.isBoardLocked());
    rig.board.resetBoard(false);
    EXPECT_FALSE(rig.board.isBoardLocked());
    EXPECT_FALSE(rig.board.isNuclearBombExploding());
    EXPECT_EQ(rig.board.cellsToStrike(true), 0);
    EXPECT_EQ(rig.specials.pendingLineStrikes(), 0);
    EXPECT_EQ(rig.specials.stopAnimationCount(), 0u);
    for (const auto& row : rig.board.board())
        for (const auto& cell : row) EXPECT_FALSE(cell.markEffect);
    // Reports made before the reset stay in the record, so the check below compares against this
    // number and not against zero.
    const auto reports = rig.rec.destroyed.size();
    rig.setBoard(kStriped);
    // Two seconds is far beyond the 500 ms of a line strike or a nuclear bomb, so a timer that
    // survived the reset would show by now, on a board full of pieces to hit.
    rig.at(rig.now() + 2000);
    EXPECT_EQ(rig.rec.destroyed.size(), reports);  // no stale strike
    EXPECT_EQ(rig.filled(), 48);
}

}  // namespace

namespace {

// This is the other way out of a running effect: resetBoard() is not called here, so fillBoard()
// must itself drop the lock, the marks' strike count and the pending strikes.
TEST(SpecialReset, AFillClearsWhatAnEffectLeftMidway) {
    SpecialRig rig;
    rig.setBoard(R"(
        ............
        ............
        ............
        ............
        ............
        ............
        ............
        121212121212
        212121212121
        121212121212
        212121212121)");
    rig.place(6, 0, NUCLEAR_BOMB_PIECE_VALUE);
    rig.place(6, 1, CROSS_DESTROY_PIECE_VALUE);
    rig.tap(6, 1);
    rig.tap(6, 0);
    // The cells are emptied directly, which leaves the board's lock and counters as the effects
    // set them.
    for (auto& row : rig.board.cells())
        for (auto& cell : row) cell.reset();
    rig.board.fillBoard(false);  // the next level's board
    EXPECT_FALSE(rig.board.isBoardLocked());
    EXPECT_FALSE(rig.board.isNuclearBombExploding());
    EXPECT_EQ(rig.board.cellsToStrike(true), 0);
    EXPECT_EQ(rig.specials.pendingLineStrikes(), 0);
    // The filled board is not a fixed picture, so its own piece count is taken as the reference.
    const int filled = rig.filled();
    const auto reports = rig.rec.destroyed.size();
    rig.at(rig.now() + 1000);
    EXPECT_EQ(rig.rec.destroyed.size(), reports);  // no stale strike on the new board
    EXPECT_EQ(rig.filled(), filled);
}

}  // namespace
