// The feeder row on the virtual clock: its tick, the slow, stop and reverse
// effects, Speed Demon and the Frenzy speed-up, and the swipe fill.
#include "board-rig.h"

namespace {

constexpr engine::Ms kFrame = engine::kFrameMs;

std::string emptyBoard() {
    std::string s;
    for (int r = 0; r < BOARD_ROWS; ++r) s += "............\n";
    return s;
}

std::size_t fed(BoardRig& rig) { return rig.feeder.getNextPiecesList().length(); }

struct FeederRig : BoardRig {
    FeederRig() {
        setBoard(emptyBoard());
        feeder.init();
        feeder.start();
    }
};

TEST(Feeder, TwelveTicksFillItAndTheThirteenthAsksForThePush) {
    FeederRig rig;
    rig.advance(3600 + 2 * kFrame);
    EXPECT_EQ(fed(rig), 12u);
    EXPECT_EQ(rig.controller.count("willPushNewRow"), 0);
    rig.advance(300 - 4 * kFrame);
    EXPECT_EQ(rig.controller.count("willPushNewRow"), 0);
    rig.advance(4 * kFrame);
    EXPECT_EQ(rig.controller.count("willPushNewRow"), 1);
    EXPECT_TRUE(rig.feeder.canFillRow);
}

TEST(Feeder, OlderPiecesSlideRightAndTheNewestGrowsInSlotZero) {
    FeederRig rig;
    rig.advance(5 * 300 + 2 * kFrame);
    rig.feeder.stop();
    const PiecePtr newest = *rig.feeder.getNextPiecesList().getLast();
    EXPECT_LT(newest->sprite->xScale, PIECE_SCALE_X);  // still growing, over 600 ms
    rig.advance(600);
    const auto& pieces = rig.feeder.getNextPiecesList().elements();
    ASSERT_EQ(pieces.size(), 5u);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const PiecePos& slot = rig.utils->getPiecePosOfNewRow(static_cast<int>(4 - i));
        EXPECT_EQ(pieces[i]->sprite->x, slot.x) << i;
        EXPECT_EQ(pieces[i]->sprite->y, slot.y) << i;
    }
    EXPECT_EQ(newest->sprite->xScale, PIECE_SCALE_X);
}

TEST(Feeder, StartingTheTickAgainReplacesTheRunningOne) {
    FeederRig rig;
    rig.feeder.start();
    rig.advance(3000 + 2 * kFrame);
    EXPECT_EQ(fed(rig), 10u);
}

TEST(Feeder, SlowEffectRunsSevenTicksOfOneSecond) {
    struct Case {
        bool speedDemon;
        double speedAfter;
    } cases[] = {{false, FEEDER_NORMAL_SPEED}, {true, FEEDER_DEMON_SPEED}};
    for (const Case& c : cases) {
        FeederRig rig;
        if (c.speedDemon) rig.feeder.enterSpeedDemonMode();
        rig.feeder.slower();
        EXPECT_EQ(rig.feeder.getSpeed(), FEEDER_SLOW_SPEED);
        rig.advance(7000 - 4 * kFrame);
        EXPECT_EQ(fed(rig), 6u);
        EXPECT_EQ(rig.controller.count("finishedSlow"), 0);
        rig.advance(4 * kFrame);
        // The seventh tick ends the effect, restarts the tick and still feeds.
        EXPECT_EQ(fed(rig), 7u);
        EXPECT_EQ(rig.controller.count("finishedSlow"), 1);
        EXPECT_FALSE(rig.feeder.isSlow);
        EXPECT_EQ(rig.feeder.getSpeed(), c.speedAfter);
        rig.advance(c.speedAfter);
        EXPECT_EQ(fed(rig), 8u);
    }
}

TEST(Feeder, StopEffectStandsForSeventeenTicks) {
    FeederRig rig;
    rig.feeder.freeze();
    rig.advance(16 * 300 + 2 * kFrame);
    EXPECT_EQ(fed(rig), 0u);
    EXPECT_EQ(rig.controller.count("finishedStop"), 0);
    rig.advance(300);
    EXPECT_EQ(rig.controller.count("finishedStop"), 1);
    EXPECT_EQ(fed(rig), 0u);
    rig.advance(300);
    EXPECT_EQ(fed(rig), 1u);
}

TEST(Feeder, SwipeFillDuringAStopEndsItAtTheNextTick) {
    FeederRig rig;
    rig.feeder.freeze();
    rig.advance(600 + 2 * kFrame);
    EXPECT_EQ(rig.feeder.fillRow(), 12);
    rig.advance(300);
    EXPECT_EQ(rig.controller.count("finishedStop"), 1);
}

TEST(Feeder, FrenzySpeedUpsApplyFromTheNextStart) {
    FeederRig rig;
    rig.setLevel(GameMode::GAME_MODE_60S, 1);
    for (int i = 0; i < 10; ++i) rig.feeder.speedUp();
    EXPECT_NEAR(rig.feeder.getSpeed(), 300 / std::pow(1.02, 10), 1e-9);
    EXPECT_NEAR(rig.feeder.getSpeed(), 246.1, 0.05);
    EXPECT_NEAR(rig.feeder.calcSpeed(), rig.feeder.getSpeed(), 1e-9);
    rig.advance(3000 + 2 * kFrame);
    EXPECT_EQ(fed(rig), 10u);  // the running tick kept 300 ms
    rig.feeder.clear();
    rig.feeder.newRow();
    rig.advance(10 * rig.feeder.getSpeed() + 2 * kFrame);
    EXPECT_EQ(fed(rig), 10u);
    rig.feeder.speedDown(5);
    EXPECT_EQ(rig.feeder.getSpeedIncrement(), 5);
    EXPECT_NEAR(rig.feeder.getSpeed(), 300 / std::pow(1.02, 5), 1e-9);
}

TEST(Feeder, SpeedDemonTicksEverySixtyMs) {
    FeederRig rig;
    rig.setLevel(GameMode::GAME_MODE_RELAPSE, 1001);  // a tick of 299 ms
    rig.feeder.enterSpeedDemonMode();
    rig.advance(600 + 2 * kFrame);
    EXPECT_EQ(fed(rig), 10u);
    rig.feeder.exitSpeedDemonMode();
    EXPECT_DOUBLE_EQ(rig.feeder.getSpeed(), 299);
    rig.advance(600 + 2 * kFrame);
    EXPECT_EQ(fed(rig), 12u);
}

TEST(Feeder, ReverseEatsTheFeederThenTheBottomRows) {
    FeederRig rig;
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
        333333333333
        444444444444
    )");
    rig.feeder.stop();
    rig.setFeeder({1, 2, 1, 2, 1, 2, 1, 5});
    rig.feeder.reverse();
    rig.feeder.start();
    // The first tick eats the newest piece (slot 0).
    const auto before = rig.feeder.getNextPiecesList().elements();
    rig.advance(300 + 2 * kFrame);
    EXPECT_EQ(rig.feeder.getNextPiecesList().elements(), std::vector<PiecePtr>(before.begin(), before.end() - 1));
    rig.advance(7 * 300);
    EXPECT_EQ(fed(rig), 0u);
    // The ninth tick eats nothing: the bottom row falls into the feeder and
    // the row above sinks.
    rig.advance(300 + 100 + 2 * kFrame);
    EXPECT_EQ(fed(rig), 12u);
    EXPECT_FALSE(rig.feeder.isInitialReverse);
    EXPECT_EQ(rig.controller.count("notifyProgress"), 1);
    EXPECT_EQ(rig.board.board()[10][0].value, 3);
    EXPECT_TRUE(rig.board.board()[9][0].isEmpty());
    for (const PiecePtr& p : rig.feeder.getNextPiecesList()) EXPECT_EQ(p->value, 4);
    // Mirrored: the first of the list is eaten next.
    const PiecePtr first = *rig.feeder.getNextPiecesList().objectAtIndex(1);
    rig.advance(300);
    EXPECT_EQ(rig.feeder.getNextPiecesList().indexOf(first), 0u);
    // The clock runs out after 10 s; the reverse ends on the first tick that
    // eats nothing, and feeding goes on.
    rig.advance(10000);
    EXPECT_FALSE(rig.feeder.isReverse);
    EXPECT_TRUE(rig.board.isBoardClean());
    const std::size_t after = fed(rig);
    rig.advance(300);
    EXPECT_EQ(fed(rig), after + 1);
}

TEST(Feeder, ReverseEndsAtOnceWhenTheBottomRowIsEmpty) {
    FeederRig rig;
    rig.feeder.stop();
    rig.setFeeder({1, 2});
    rig.feeder.reverse();
    rig.feeder.start();
    rig.advance(2 * 300 + 2 * kFrame);
    EXPECT_EQ(fed(rig), 0u);
    EXPECT_TRUE(rig.feeder.isReverse);
    rig.advance(300);
    EXPECT_FALSE(rig.feeder.isReverse);
    rig.advance(300);
    EXPECT_EQ(fed(rig), 1u);
}

TEST(Feeder, ClearingDropsThePiecesStillFlyingToIt) {
    FeederRig rig;
    rig.feeder.stop();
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
        .....12.....
    )");
    ASSERT_TRUE(rig.board.dropPieceToFeeder());
    rig.feeder.clear();  // the level ends while they fly
    rig.advance(300);
    EXPECT_EQ(fed(rig), 0u);
    EXPECT_FALSE(rig.board.isDroppingPiecesToFeeder());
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
        .....3......
    )");
    EXPECT_TRUE(rig.board.dropPieceToFeeder());
    rig.advance(200);
    EXPECT_EQ(fed(rig), 1u);
}

TEST(Feeder, LockedBoardHoldsTheTickEvenAfterResumeAll) {
    FeederRig rig;
    rig.board.lockBoard(true);  // the controller pauses the tick
    rig.tvntimer.pauseAll();    // the pause dialog opens...
    rig.tvntimer.resumeAll();   // ...and closes
    rig.advance(1500);
    EXPECT_EQ(fed(rig), 0u);
    rig.board.lockBoard(false);
    rig.advance(300 + 2 * kFrame);
    EXPECT_EQ(fed(rig), 1u);
}

TEST(Feeder, NewPiecesGetLocksOrFrostNeverBoth) {
    struct Case {
        int lockChance;
        int frozenChance;
        bool locked;
        bool frozen;
    } cases[] = {{0, 0, false, false}, {100, 0, true, false}, {0, 100, false, true}, {100, 100, true, false}};
    for (const Case& c : cases) {
        FeederRig rig;
        rig.feeder.stop();
        rig.controller.lockChance = {c.lockChance, true, false, true};
        rig.controller.frozenChance = c.frozenChance;
        rig.feeder.fillRow();
        for (const PiecePtr& p : rig.feeder.getNextPiecesList()) {
            EXPECT_EQ(p->isLocked(), c.locked);
            EXPECT_EQ(p->isBronzeLocked() && p->isGoldLocked() && !p->isSilverLocked(), c.locked);
            EXPECT_EQ(p->isFrozen(), c.frozen);
        }
    }
}

TEST(Feeder, PanicDropsFromTheTopFromLevelFourButNotDuringTheVirus) {
    struct Case {
        int level;
        bool virus;
        bool drops;
    } cases[] = {{3, false, false}, {4, false, true}, {40, false, true}, {40, true, false}};
    for (const Case& c : cases) {
        FeederRig rig;
        rig.setLevel(GameMode::GAME_MODE_RELAPSE, c.level);
        rig.controller.virus = c.virus;
        rig.controller.dropFromTopChance = 100;
        rig.advance(300 + 2 * kFrame);
        EXPECT_EQ(fed(rig), c.drops ? 0u : 1u) << c.level;
        EXPECT_EQ(rig.board.isDroppingFromTop(), c.drops) << c.level;
        rig.advance(1000);
        EXPECT_EQ(rig.board.getFilledCellsCount() > 0, c.drops) << c.level;
    }
}

TEST(Feeder, OnlyANewestColourInPlayBiasesTheNextColour) {
    struct Case {
        const char* name;
        int newest;
        bool biases;
    } cases[] = {
        {"a colour in play repeats", 2, true},
        {"a special piece gives no bias", BOMB_PIECE_VALUE, false},
        {"a colour no longer in play gives no bias", 6, false},
    };
    for (const Case& c : cases) {
        FeederRig rig;
        rig.feeder.stop();
        rig.controller.maxPieces = 3;
        rig.controller.sameColourChance = 101;  // the bias always holds where it applies
        rig.setFeeder({c.newest});
        EXPECT_EQ(rig.feeder.fillRow(), 11) << c.name;
        const std::vector<PiecePtr> pieces = rig.feeder.getNextPiecesList().elements();
        const int first = pieces[1]->value;
        if (c.biases) {
            EXPECT_EQ(first, c.newest) << c.name;
        }
        EXPECT_GE(first, 1) << c.name;
        EXPECT_LE(first, 3) << c.name;
        for (std::size_t i = 2; i < pieces.size(); ++i) EXPECT_EQ(pieces[i]->value, first) << c.name << " " << i;
    }
}

TEST(Feeder, AChanceIsDrawnBeforeTheDrawItIsComparedWith) {
    // The controller's chances come from the game's generator too, so the
    // order of the two draws decides each outcome.
    FeederRig frost;
    frost.feeder.stop();
    frost.controller.drawFrozenChance = true;
    frost.feeder.fillRow();
    std::vector<bool> frozen;
    for (const PiecePtr& p : frost.feeder.getNextPiecesList()) frozen.push_back(p->isFrozen());
    EXPECT_EQ(frozen, frost.controller.chanceWins);
    EXPECT_NE(std::count(frozen.begin(), frozen.end(), true), 0);
    EXPECT_NE(std::count(frozen.begin(), frozen.end(), false), 0);

    FeederRig drops;
    drops.setLevel(GameMode::GAME_MODE_RELAPSE, 10);
    drops.controller.drawDropChance = true;
    std::vector<bool> dropped;
    drops.advance(2 * kFrame);
    for (int tick = 0; tick < 10; ++tick) {
        const std::size_t before = fed(drops);
        drops.advance(300);
        dropped.push_back(fed(drops) == before);  // a drop from the top feeds nothing
    }
    EXPECT_EQ(dropped, drops.controller.chanceWins);
    EXPECT_NE(std::count(dropped.begin(), dropped.end(), true), 0);
    EXPECT_NE(std::count(dropped.begin(), dropped.end(), false), 0);
}

TEST(Feeder, SpecialPiecesComeFromWhatIsAvailable) {
    FeederRig rig;
    rig.feeder.stop();
    rig.controller.specialChance = 101;  // every piece special; only bombs are available
    rig.feeder.fillRow();
    for (const PiecePtr& p : rig.feeder.getNextPiecesList()) {
        EXPECT_EQ(p->value, BOMB_PIECE_VALUE);
        EXPECT_FALSE(p->isLocked() || p->isFrozen());
    }
}

TEST(Feeder, AGivenSpecialPieceIsRefusedWhenFull) {
    FeederRig rig;
    rig.feeder.stop();
    EXPECT_TRUE(rig.feeder.createNextPiece(BOMB_PIECE_VALUE, true, false));
    EXPECT_EQ((*rig.feeder.getNextPiecesList().getLast())->value, BOMB_PIECE_VALUE);
    rig.feeder.fillRow();
    EXPECT_FALSE(rig.feeder.createNextPiece(BOMB_PIECE_VALUE, true, false));
    EXPECT_EQ(fed(rig), 12u);
}

TEST(Swipe, FillsTheFreeSlotsOncePerRow) {
    FeederRig rig;
    rig.advance(5 * 300 + 2 * kFrame);
    ASSERT_EQ(fed(rig), 5u);
    EXPECT_EQ(rig.feeder.fillRow(), 7);
    EXPECT_EQ(fed(rig), 12u);
    for (std::size_t i = 1; i <= 12; ++i) {
        const PiecePtr p = *rig.feeder.getNextPiecesList().objectAtIndex(i);
        const PiecePos& slot = rig.utils->getPiecePosOfNewRow(static_cast<int>(12 - i));
        EXPECT_EQ(p->sprite->x, slot.x);
        EXPECT_EQ(p->sprite->xScale, PIECE_SCALE_X);
    }
    EXPECT_FALSE(rig.feeder.fillRow());  // once per row
    rig.advance(300 + 2 * kFrame);       // the full feeder asks for the push
    EXPECT_EQ(rig.controller.count("willPushNewRow"), 1);
    EXPECT_TRUE(rig.feeder.canFillRow);
}

TEST(Swipe, RefusedWhileLockedOrReversing) {
    FeederRig rig;
    rig.board.lockBoard(true);
    EXPECT_FALSE(rig.feeder.fillRow());
    rig.board.lockBoard(false);
    rig.feeder.reverse();
    EXPECT_FALSE(rig.feeder.fillRow());
    EXPECT_EQ(fed(rig), 0u);
    EXPECT_TRUE(rig.feeder.canFillRow);  // a refusal does not use up the row's fill
}

TEST(Swipe, ResumesOnlyATickItPausedItself) {
    FeederRig rig;
    rig.feeder.pause();  // the mode's help is open
    EXPECT_EQ(rig.feeder.fillRow(), 12);
    rig.advance(1000);
    EXPECT_EQ(rig.controller.count("willPushNewRow"), 0);
    rig.feeder.resume();
    rig.advance(300 + 2 * kFrame);
    EXPECT_EQ(rig.controller.count("willPushNewRow"), 1);
}

TEST(Swipe, ThirtyAlongOneAxisAtMostTenAlongTheOther) {
    BoardRig rig;
    const double y = NEW_ROW_Y;
    const double x = rig.utils->getPiecePosOfNewRow(5).x;
    struct Case {
        double x0, y0, x, y;
        bool swipe;
    } cases[] = {
        {x, y, x + 35, y - 8, true},                                       // right with a little drift
        {x, y - 12, x + 35, y, false},                                     // too much drift
        {x, y - 40, x + 9, y, true},                                       // downwards onto the feeder
        {x, y, x - 30, y, true},                                           // left, exactly 30
        {x, y, x + 29, y, false},      {x, y, x + 20, y + 20 - 8, false},  // diagonal
        {x, y, x, y, false},                                               // not moved
        {x, y, x + 40, y + 20, false},                                     // ends below the feeder's box
    };
    for (const Case& c : cases)
        EXPECT_EQ(rig.utils->isFeederSwipe(c.x0, c.y0, c.x, c.y), c.swipe) << c.x - c.x0 << "," << c.y - c.y0;
}

}  // namespace
