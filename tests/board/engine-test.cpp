// The board engine's state machine on the virtual clock: the drop-in, the row
// push and the overflow, and the faults a reset, a lock or a late arrival
// used to cause.
#include "board-rig.h"

namespace {

// Each test builds its own BoardRig, puts the board into a known position from a text picture or a
// level, and steps the virtual clock to either side of an expected moment. It then compares the
// engine state, the cells and the calls the rig's controller counted. Moments are probed a few
// frames early and late, since time moves in whole frames of kFrame. A push runs as fillFeeder,
// willPushNewRow, a 200 ms wait and a 100 ms flight, so most push, reset and lock tests differ in
// what they do during one of those two spans. No state is shared between tests.
constexpr engine::Ms kFrame = engine::kFrameMs;

// Eleven rows of twelve free cells. The literal carries a leading newline and indentation, so pass
// it through BoardRig::normalise before comparing it with rig.text().
const char* const kEmpty = R"(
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
    ............
)";

TEST(DropIn, FourRowsEndAfter1640Ms) {
    BoardRig rig;
    rig.board.fillBoard(true);
    EXPECT_TRUE(rig.board.isStateSetupBoard());
    // Four rows of twelve columns are all on their way at once: 4 x 12 = 48.
    EXPECT_EQ(rig.board.fillingPiecesCount(), 48);
    // Row 10, column 11 starts after 20 ms and falls for 410 ms.
    const PiecePos& first = rig.utils->getPiecePos(10, 11);
    // 20 + 410 = 430 ms: two frames before that the sprite must still be short of its place, and
    // the three frames that follow carry the clock one frame past it.
    rig.advance(430 - 2 * kFrame);
    EXPECT_NE(rig.board.board()[10][11].piece->sprite->y, first.y);
    rig.advance(3 * kFrame);
    EXPECT_EQ(rig.board.board()[10][11].piece->sprite->y, first.y);
    // The last piece, row 7 column 0, starts after 1430 ms and falls 210 ms.
    rig.advance(1640 - rig.now() - 2 * kFrame);
    // 1430 + 210 = 1640 ms. The time already spent on the first piece was subtracted, so the clock
    // now stands two frames before the end of the whole drop-in.
    EXPECT_TRUE(rig.board.isStateSetupBoard());
    EXPECT_EQ(rig.controller.count("boardFilled"), 0);
    rig.advance(3 * kFrame);
    EXPECT_TRUE(rig.board.isStateReady());
    EXPECT_EQ(rig.controller.count("boardFilled"), 1);
    EXPECT_TRUE(rig.piecesAtRest());
    EXPECT_EQ(rig.board.getFilledCellsCount(), 48);
}

TEST(DropIn, TheLevelGivesTheRowsAndColoursWhichRepeatOnlyAlongARow) {
    // Builds a fresh rig per call, so the text depends on the seed and the level alone and not on
    // draws made by an earlier fill.
    auto fill = [](std::uint64_t seed, int level) {
        BoardRig rig(seed);
        rig.setLevel(GameMode::GAME_MODE_RELAPSE, level);
        rig.board.fillBoard(false);
        return rig.text();
    };
    EXPECT_EQ(fill(7, 20), fill(7, 20));
    EXPECT_NE(fill(7, 20), fill(8, 20));

    // Each board of the level: its rows, its colours, and how often a piece
    // has the colour of its left neighbour and of the last piece of the row
    // below (a row starts afresh).
    struct Case {
        int level;
        int rows;
        int colours;
        double alongMin, alongMax;
    } cases[] = {
        {1, 4, 3, 0.55, 0.8},      // repeats half the time: 1/2 + 1/2 x 1/3
        {20, 4, 5, 0.45, 0.7},     // 44 %: about 0.55
        {60, 5, 7, 0.25, 0.45},    // 30 %: about 0.4
        {200, 8, 7, 0.1, 0.35},    // 10 %: about 0.23
    };
    for (const Case& c : cases) {
        BoardRig rig;
        rig.setLevel(GameMode::GAME_MODE_TUMBRIX, c.level);
        int along = 0, pairs = 0, across = 0, starts = 0;
        for (int board = 0; board < 30; ++board) {
            // Thirty boards come from one rig, whose generator runs on between them, so they are
            // different samples. The reset clears the previous board before the next fill.
            rig.board.resetBoard(false);
            rig.board.fillBoard(false);
            for (int r = 0; r < BOARD_ROWS; ++r) {
                for (int col = 0; col < BOARD_COLS; ++col) {
                    // The value is in the cell as soon as fillBoard returns, so the clock need not
                    // be advanced before reading it.
                    const int v = rig.board.board()[r][col].value;
                    // Rows count from the top: with 5 rows filled of 11, rows 0 to 5 must stay
                    // empty and rows 6 to 10 hold pieces.
                    if (r < BOARD_ROWS - c.rows) {
                        EXPECT_EQ(v, 0) << c.level << ": row " << r;
                        continue;
                    }
                    EXPECT_TRUE(v >= 1 && v <= c.colours) << c.level << ": " << v;
                    if (col > 0) {
                        along += v == rig.board.board()[r][col - 1].value;
                        ++pairs;
                    } else if (r + 1 < BOARD_ROWS) {
                        // The row below comes earlier in the fill, so its column 11 is the piece
                        // before this one. The bottom row has none below it and is left out: four
                        // filled rows give three starts per board, 90 in all.
                        across += v == rig.board.board()[r + 1][BOARD_COLS - 1].value;
                        ++starts;
                    }
                }
            }
        }
        const double alongShare = static_cast<double>(along) / pairs;
        EXPECT_GT(alongShare, c.alongMin) << c.level;
        EXPECT_LT(alongShare, c.alongMax) << c.level;
        // Carried over, the first piece would repeat as often as the others.
        EXPECT_LT(static_cast<double>(across) / starts, 1.0 / c.colours + 0.12) << c.level;
    }
}

TEST(DropIn, TheCoachedBoardKeepsThePlainRows) {
    BoardRig rig;
    // Level 200 fills eight rows in the table of the test above. With the last field set and the
    // tutorial fill, the count must stay at four rows, 48 cells.
    rig.board.setLevelRules(LevelRules{GameMode::GAME_MODE_TUMBRIX, 200, &rig.eng().random(), true});
    rig.board.fillBoardForTutorial(false);
    EXPECT_EQ(rig.board.getFilledCellsCount(), 4 * BOARD_COLS);
}

TEST(DropIn, FullLoadedBoardEndsAfter3950MsAfterItsWait) {
    BoardRig rig;
    BoardData data;
    for (auto& row : data.board)
        for (auto& cell : row) cell.value = 2;
    // An assertion, not an expectation: if the load is refused, the timings below mean nothing.
    ASSERT_TRUE(rig.board.loadGame(&data, true));
    EXPECT_TRUE(rig.board.isStateSetupBoard());
    // The drop-in of a loaded game starts only after LOAD_DROP_IN_DELAY, so its 3950 ms are
    // counted from the end of that delay.
    rig.advance(BoardEngine::LOAD_DROP_IN_DELAY + 3950 - 2 * kFrame);
    EXPECT_TRUE(rig.board.isStateSetupBoard());
    rig.advance(3 * kFrame);
    EXPECT_TRUE(rig.board.isStateReady());
    EXPECT_EQ(rig.board.getFilledCellsCount(), 132);
}

// A full feeder of colours 1..7, 1..5: slot k holds the k-th newest.
void fillFeeder(BoardRig& rig) {
    std::vector<int> colours;
    for (int i = 0; i < 12; ++i) colours.push_back(i % 7 + 1);
    rig.setFeeder(colours);
}

TEST(Push, WaitsThenMovesEveryRowUpAndSlotKLandsInColumnK) {
    BoardRig rig;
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
        5...........
        66.........4
    )");
    fillFeeder(rig);
    // A copy, because the push empties the feeder and the pieces must still be recognised on the
    // board afterwards.
    const std::vector<PiecePtr> feederPieces = rig.feeder.getNextPiecesList().elements();
    rig.board.willPushNewRow();
    EXPECT_TRUE(rig.board.isStatePrePushNewRow());
    EXPECT_EQ(rig.controller.count("willPushNewRow"), 1);
    // The wait lasts 200 ms: one frame earlier nothing has begun, one frame later the rows are
    // flying.
    rig.advance(200 - kFrame);
    EXPECT_TRUE(rig.board.isStatePrePushNewRow());
    rig.advance(2 * kFrame);
    EXPECT_TRUE(rig.board.isStatePushingNewRow());
    // Four pieces from the board and twelve from the feeder fly together.
    EXPECT_EQ(rig.board.pushingPiecesCount(), 16);
    rig.advance(100);
    EXPECT_TRUE(rig.board.isStateReady());
    EXPECT_EQ(rig.controller.count("rowPushed"), 1);
    EXPECT_EQ(rig.feeder.getNextPiecesList().length(), 0u);
    for (int col = 0; col < BOARD_COLS; ++col) {
        // The newest piece (last in the list) sits in slot 0.
        EXPECT_EQ(rig.board.board()[10][col].piece, feederPieces[11 - col]) << col;
    }
    // Board pieces keep their column and rise by one row: the 5 goes from row 9 to row 8, the 6
    // and the 4 from row 10 to row 9.
    EXPECT_EQ(rig.board.board()[8][0].value, 5);
    EXPECT_EQ(rig.board.board()[9][1].value, 6);
    EXPECT_EQ(rig.board.board()[9][11].value, 4);
    EXPECT_TRUE(rig.piecesAtRest());
}

TEST(Push, ARowZeroPieceEndsTheGameAndNothingMoves) {
    BoardRig rig;
    std::string board = kEmpty;
    rig.setBoard(R"(
        .......1....
        .......1....
        .......1....
        .......1....
        .......1....
        .......1....
        .......1....
        .......1....
        .......1....
        .......1....
        .......1....
    )");
    const std::string before = rig.text();
    fillFeeder(rig);
    rig.board.willPushNewRow();
    // Longer than the 200 ms wait and the 100 ms flight together, so a push that was merely late
    // would show up too.
    rig.advance(400);
    EXPECT_EQ(rig.controller.count("prepareGameOver"), 1);
    EXPECT_EQ(rig.controller.count("isPushingNewRow"), 0);
    EXPECT_EQ(rig.text(), before);
    // The feeder keeps its twelve pieces, as the push is given up before any of them is taken.
    EXPECT_EQ(rig.feeder.getNextPiecesList().length(), 12u);
}

TEST(Push, GravityAndDropsFromAboveKeepTheWaitReArmed) {
    BoardRig rig;
    rig.setBoard(kEmpty);
    fillFeeder(rig);
    rig.board.dropNewPieces(12);  // falls for 50 ms, then row by row
    rig.board.willPushNewRow();
    EXPECT_TRUE(rig.board.isDroppingFromTop());
    rig.advance(1000);
    // The pieces landed on row 10 and were pushed up with the feeder row.
    EXPECT_FALSE(rig.board.isDroppingFromTop());
    EXPECT_EQ(rig.controller.count("rowPushed"), 1);
    // Twelve dropped pieces make one full row, so both it and the feeder row must have a piece in
    // each column.
    for (int c = 0; c < BOARD_COLS; ++c) {
        EXPECT_FALSE(rig.board.board()[9][c].isEmpty()) << c;
        EXPECT_FALSE(rig.board.board()[10][c].isEmpty()) << c;
    }
}

TEST(Push, TheWaitReArmsEvery200MsUntilNothingMoves) {
    BoardRig rig;
    rig.setBoard(R"(
        ............
        ............
        ............
        ............
        ...3........
        ............
        ............
        ............
        ............
        ............
        ............
    )");
    fillFeeder(rig);
    // A gravity pass that does not end by itself: its one fall is held midway.
    rig.board.dropPieces();
    // Only the tweens stop. Timers run on, so the push wait keeps expiring while the piece hangs
    // in the air.
    rig.eng().tweens().pauseAll();
    ASSERT_TRUE(rig.board.isDroppingPieces());
    rig.board.willPushNewRow();   // not settled: waits for the end of drops
    rig.board.pushNewRow(false);  // asked anyway: waits 200 ms at a time
    // Holds the timer id of each wait. An id that differs from the one before proves that the
    // expired wait was replaced by a new one.
    std::vector<engine::TimerId> waits{rig.board.pushTimer()};
    for (int i = 0; i < 3; ++i) {
        rig.advance(200);
        ASSERT_TRUE(rig.board.isStatePrePushNewRow());
        ASSERT_TRUE(rig.board.isDroppingPieces());
        waits.push_back(rig.board.pushTimer());
        EXPECT_FALSE(waits[i] == waits[i + 1]) << i;
    }
    // The fall goes on and lands; the push follows one wait after it.
    rig.eng().tweens().resumeAll();
    // Goes frame by frame to stop right at the landing, from which the last wait is measured. The
    // limit of 20 frames keeps a fall that does not end from hanging the test.
    for (int i = 0; i < 20 && rig.board.isDroppingPieces(); ++i) rig.advance(kFrame);
    ASSERT_FALSE(rig.board.isDroppingPieces());
    EXPECT_EQ(rig.board.board()[10][3].value, 3);
    rig.advance(200 - 2 * kFrame);
    EXPECT_TRUE(rig.board.isStatePrePushNewRow());
    rig.advance(3 * kFrame);
    EXPECT_TRUE(rig.board.isStatePushingNewRow());
}

TEST(Push, CancellingAWaitingPushCallsItOff) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas capture nothing and get the board
        // as their argument.
        void (*meanwhile)(BoardEngine&);  // after the wait was armed
        int stateAfter;
    } cases[] = {
        {"waiting to push: ready again", [](BoardEngine&) {}, BoardEngine::ENGINE_STATE_READY},
        {"the level is won meanwhile: the state stays", [](BoardEngine& b) { b.prepareLevelUp(); },
         BoardEngine::ENGINE_STATE_PRE_LEVEL_UP},
    };
    for (const Case& c : cases) {
        BoardRig rig;
        rig.setBoard(kEmpty);
        fillFeeder(rig);
        rig.board.willPushNewRow();
        ASSERT_TRUE(rig.board.pushTimer()) << c.name;
        c.meanwhile(rig.board);
        rig.board.cancelPushNewRow();
        EXPECT_FALSE(rig.board.pushTimer()) << c.name;
        // Cancelling returns the board to ready only if it is still waiting to push; a state
        // entered meanwhile must not be overwritten.
        EXPECT_EQ(rig.board.state(), c.stateAfter) << c.name;
        // Five times the wait, so a timer that outlived the cancelling would have fired by now.
        rig.advance(1000);
        EXPECT_EQ(rig.board.state(), c.stateAfter) << c.name;
        EXPECT_EQ(rig.controller.count("isPushingNewRow"), 0) << c.name;
        EXPECT_EQ(rig.feeder.getNextPiecesList().length(), 12u) << c.name;
    }
    // With nothing waiting it changes nothing.
    BoardRig rig;
    rig.setBoard(kEmpty);
    rig.board.cancelPushNewRow();
    EXPECT_TRUE(rig.board.isStateReady());
}

// Faults that used to leave later games hanging.

TEST(Reset, ClearsLocksFlagsMarksAndPendingTimers) {
    BoardRig rig;
    rig.setBoard(kEmpty);
    fillFeeder(rig);
    // Locked twice, so that one release is not enough and the engine has to keep count of the
    // holders.
    rig.board.lockBoard(true);
    rig.board.lockBoard(true);
    rig.board.beginNuclearBomb();
    rig.board.beginLevelBonus();
    rig.board.beginDefragment();
    rig.board.dropPieces();  // finds the empty columns; the lock keeps them from closing up
    ASSERT_TRUE(rig.board.shouldMovePiecesToCenterColumn());
    auto mark = engine::Group::create();
    rig.effects->insert(mark);
    // The mark is now held by the cell and shown in the effects layer. The reset has to let go of
    // both, which is checked separately below.
    rig.board.cells()[3][3].markEffect = mark;
    bool effectTimerRan = false;
    rig.board.startEngineTimer(300, [&] { effectTimerRan = true; });
    rig.board.endLevelBonus();
    rig.board.willPushNewRow();  // locked: the push waits for the lock
    rig.board.lockBoard(false);
    rig.board.lockBoard(false);  // the push wait is armed now
    ASSERT_TRUE(rig.board.pushTimer());
    // The bonus was ended before the push was requested. It is begun again, and the board locked
    // again, so that the reset meets these flags set together with an armed push wait.
    rig.board.beginLevelBonus();
    rig.board.lockBoard(true);

    rig.board.resetBoard(false);
    EXPECT_TRUE(rig.board.isStateInit());
    EXPECT_FALSE(rig.board.isBoardLocked());
    EXPECT_FALSE(rig.board.isNuclearBombExploding() || rig.board.isGivingBonus() || rig.board.isDefragmenting() ||
                 rig.board.shouldMovePiecesToCenterColumn());
    EXPECT_FALSE(rig.board.board()[3][3].markEffect);
    EXPECT_TRUE(mark->isRemoved());
    EXPECT_EQ(rig.feeder.getNextPiecesList().length(), 0u);

    rig.board.fillBoard(false);
    // Long enough for both leftovers of the old game to come due: the 300 ms effect timer and the
    // 200 ms push wait.
    rig.advance(1000);
    EXPECT_FALSE(effectTimerRan);
    EXPECT_EQ(rig.controller.count("isPushingNewRow"), 0);  // the old wait never fires
    EXPECT_TRUE(rig.board.isBoardReady(true));              // taps are taken again
}

TEST(Reset, MovesStartedBeforeItAreRefusedOnArrival) {
    BoardRig rig;
    rig.setBoard(R"(
        ............
        ............
        ............
        ............
        ............
        ............
        7777777.....
        ............
        ............
        ............
        ............
    )");
    rig.board.dropPieces();  // gravity under way
    rig.board.resetBoard(false);
    rig.setBoard(kEmpty);  // the next game starts from an empty board
    rig.advance(300);
    // A fall from the old game that was still accepted would write a 7 into a cell here.
    EXPECT_EQ(rig.text(), BoardRig::normalise(kEmpty));
    EXPECT_TRUE(rig.board.isStateReady());
}

TEST(Reset, APushUnderWayDoesNotLandInTheNextGame) {
    BoardRig rig;
    rig.setBoard(kEmpty);
    fillFeeder(rig);
    rig.board.willPushNewRow();
    // Two frames past the wait the clock is inside the 100 ms flight, so the reset comes with
    // pieces in the air.
    rig.advance(200 + 2 * kFrame);
    ASSERT_TRUE(rig.board.isStatePushingNewRow());
    rig.board.resetBoard(false);
    rig.board.fillBoard(false);
    // Taken before the old flight would end; a late landing would change this text or count a
    // rowPushed.
    const std::string fresh = rig.text();
    rig.advance(300);
    EXPECT_EQ(rig.text(), fresh);
    EXPECT_EQ(rig.controller.count("rowPushed"), 0);
    EXPECT_TRUE(rig.board.isStateReady());
}

TEST(Reset, DeletingAPieceStopsItsMoveAndItsPendingStart) {
    BoardRig rig;
    // Counts arrivals reported to it. A deleted piece must report none, whether it was moving or
    // had yet to start.
    struct Counter : PieceMotionCallback {
        int reports = 0;
        void pieceDropped(const PiecePtr&) override { ++reports; }
    } counter;
    const PiecePos& at = rig.utils->getPiecePos(0, 0);
    PiecePtr waiting = rig.utils->createPiece(1, &at, rig.layer.get());
    PiecePtr moving = rig.utils->createPiece(2, &at, rig.layer.get());
    // The last argument delays the start. After 50 ms this piece is still waiting for its 200 ms,
    // while the other is halfway through a 100 ms fall.
    waiting->dropToIndex({5, 0}, counter, 100, 200);
    moving->dropToIndex({5, 0}, counter, 100, 0);
    rig.advance(50);
    const double y = moving->sprite->y;
    // Kept apart from the piece so that its position can be checked after the piece is deleted.
    auto sprite = moving->sprite;
    TumbrixUtils::deletePiece(waiting);
    TumbrixUtils::deletePiece(moving);
    TumbrixUtils::deletePiece(moving);  // twice is harmless
    // Both moves would be over by 200 + 100 = 300 ms. The unchanged y below shows that the tween
    // stopped where it was.
    rig.advance(500);
    EXPECT_EQ(counter.reports, 0);
    EXPECT_EQ(sprite->y, y);
    EXPECT_TRUE(sprite->isRemoved());
    EXPECT_EQ(rig.tvntimer.registeredCount(), 0u);
}

TEST(Lock, HeldByEveryHolderUntilTheLastReleases) {
    BoardRig rig;
    rig.setBoard(kEmpty);
    rig.board.lockBoard(true);   // a line destroyer
    rig.board.lockBoard(true);   // the helping lightning
    rig.board.lockBoard(false);  // the line destroyer ends
    EXPECT_TRUE(rig.board.isBoardLocked());
    EXPECT_FALSE(rig.board.isBoardReady(false));
    rig.board.lockBoard(false);
    EXPECT_FALSE(rig.board.isBoardLocked());
    rig.board.lockBoard(false);  // nothing held: no effect
    EXPECT_EQ(rig.board.lockHolders(), 0);
    // The controller hears of the first lock and the last release only; the nested lock, the inner
    // release and the surplus one are not passed on.
    EXPECT_EQ(rig.controller.calls, (std::vector<std::string>{"lock", "unlock"}));
}

TEST(Lock, AWaitingPushGoesOnWhenTheLockIsReleased) {
    BoardRig rig;
    rig.setBoard(kEmpty);
    fillFeeder(rig);
    rig.board.lockBoard(true);
    rig.board.willPushNewRow();
    // Five times the normal wait goes by, yet the request is kept while the lock is held.
    rig.advance(1000);
    EXPECT_TRUE(rig.board.isStatePrePushNewRow());
    rig.board.lockBoard(false);
    // A full wait starts at the release, so the time is 200 ms of waiting, 100 ms of flight and
    // two frames to spare.
    rig.advance(200 + 100 + 2 * kFrame);
    EXPECT_EQ(rig.controller.count("rowPushed"), 1);
    EXPECT_TRUE(rig.board.isStateReady());
}

TEST(Lock, ReleasedWhileWaitingForGameOverLetsItProceed) {
    BoardRig rig;
    rig.setBoard(kEmpty);
    rig.board.lockBoard(true);  // an effect still runs
    rig.board.prepareGameOver();
    // The board is empty and settled after this, so the lock is the one thing holding back
    // readyForGameOver.
    rig.board.dropPieces();
    EXPECT_EQ(rig.controller.count("readyForGameOver"), 0);
    rig.board.lockBoard(false);
    // The clock is not advanced in between: the release itself has to carry the game over forward.
    EXPECT_EQ(rig.controller.count("readyForGameOver"), 1);
}

TEST(Overflow, APushedPieceMeetingAFullTopRowEndsThePush) {
    BoardRig rig;
    rig.setBoard(R"(
        ............
        ...2........
        ...2........
        ...2........
        ...2........
        ...2........
        ...2........
        ...2........
        ...2........
        ...2........
        ...2........
    )");
    fillFeeder(rig);
    rig.board.willPushNewRow();
    rig.advance(200 + 2 * kFrame);
    // Row 0 was empty when the wait ended, so the push was allowed to start, unlike with a column
    // that already reaches the top.
    ASSERT_TRUE(rig.board.isStatePushingNewRow());
    // A piece dropped from above lands in row 0 while the push flies.
    const PiecePos& at = rig.utils->getPiecePos(0, 3);
    // The piece rising from row 1 of column 3 is bound for this cell, and will find it taken when
    // it arrives.
    rig.board.cells()[0][3].take(rig.utils->createPiece(5, &at, rig.layer.get()));
    rig.advance(100 + 2 * kFrame);
    EXPECT_EQ(rig.controller.count("prepareGameOver"), 1);
    EXPECT_EQ(rig.controller.count("rowPushed"), 0);
    EXPECT_FALSE(rig.board.isStatePushingNewRow());
    EXPECT_EQ(rig.board.pushingPiecesCount(), 0);
    // The piece that was there first keeps the cell; the arriving one does not replace it.
    EXPECT_EQ(rig.board.board()[0][3].value, 5);
    // The game-over flow went on once the board settled.
    EXPECT_EQ(rig.controller.count("readyForGameOver"), 1);
}

TEST(HitTest, NothingOffTheBoardAndNoMirroredCell) {
    BoardRig rig;
    const BoardLayout& l = rig.utils->layout();
    const double left = l.BOARD_TOUCH_AREA_LIMIT_MIN_X;
    const double top = l.BOARD_TOUCH_AREA_LIMIT_MIN_Y;
    // Cells are 26 units wide and high, and CellIndex is row, then column: an offset of 26 across
    // and 52 down is row 2, column 1. The board ends at 12 x 26 = 312 and 11 x 26 = 286, both
    // already outside. Negative offsets need care: -10 / 26 cut towards zero is 0, and 30 / 26
    // without its sign is 1, both valid-looking indexes.
    struct Case {
        double x, y;
        std::optional<CellIndex> cell;
    } cases[] = {
        {left, top, CellIndex{0, 0}},           {left + 25.9, top + 25.9, CellIndex{0, 0}},
        {left + 26, top + 52, CellIndex{2, 1}}, {left + 311.9, top + 285.9, CellIndex{10, 11}},
        {left + 312, top, std::nullopt},      // right edge: column 12
        {left, top + 286, std::nullopt},      // bottom edge: row 11
        {left - 10, top + 10, std::nullopt},  // left of the board, not column 0 mirrored
        {left + 10, top - 30, std::nullopt},  // above the board, not row 1 mirrored
    };
    for (const Case& c : cases) {
        const auto got = rig.utils->getPieceIndex(c.x, c.y);
        EXPECT_EQ(got.has_value(), c.cell.has_value()) << c.x << "," << c.y;
        // The values are compared only when both exist, as reading an empty optional is undefined.
        if (got && c.cell) {
            EXPECT_EQ(*got, *c.cell) << c.x << "," << c.y;
        }
    }
    const PiecePos& p = rig.utils->getPiecePos(4, 7);
    // The position computed for a cell must map back to the same cell.
    EXPECT_EQ(rig.utils->getPieceIndex(p.x, p.y), (CellIndex{4, 7}));
}

TEST(Lightning, DrawsFiveFramesWithItsOwnRandomNumbers) {
    BoardRig rig;
    // A copy of the game's generator from before the bolt exists. If the bolt drew from the game's
    // generator, the two would give different sequences at the end, and a seed would no longer
    // replay the same game.
    engine::Random untouched = rig.eng().random();
    auto bolt = rig.utils->createLightning(0, -100, 0, 100, rig.effects.get());
    std::vector<std::size_t> lines;
    // Two steps more than the five drawn frames, to see that the lines are gone and stay gone.
    for (int i = 0; i < 7; ++i) {
        rig.eng().step();
        lines.push_back(bolt->numChildren());
    }
    EXPECT_EQ(lines, (std::vector<std::size_t>{8, 8, 8, 8, 8, 0, 0}));
    EXPECT_EQ(rig.eng().random().random(1, 1000000), untouched.random(1, 1000000));
}

}  // namespace
