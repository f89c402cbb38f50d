// The feeder row on the virtual clock: its tick, the slow, stop and reverse
// effects, Speed Demon and the Frenzy speed-up, and the swipe fill.
#include <set>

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
    rig.setLevel(GameMode::GAME_MODE_RELAPSE, 3);  // a tick of 299.998 ms, and no drops from the top yet
    rig.feeder.enterSpeedDemonMode();
    rig.advance(600 + 2 * kFrame);
    EXPECT_EQ(fed(rig), 10u);
    rig.feeder.exitSpeedDemonMode();
    EXPECT_DOUBLE_EQ(rig.feeder.getSpeed(), 299.998);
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

// A new feeder piece as it came (a cleared feeder lets its pieces go).
struct FedPiece {
    int value;
    bool locked, bronze, silver, gold, frozen;
};

// The pieces of as many swipe fills, one after another.
std::vector<FedPiece> fillRows(BoardRig& rig, int rows) {
    std::vector<FedPiece> pieces;
    for (int row = 0; row < rows; ++row) {
        rig.feeder.clear();
        rig.feeder.canFillRow = true;
        rig.feeder.fillRow();
        for (const PiecePtr& p : rig.feeder.getNextPiecesList())
            pieces.push_back({p->value, p->isLocked(), p->isBronzeLocked(), p->isSilverLocked(), p->isGoldLocked(),
                              p->isFrozen()});
    }
    return pieces;
}

TEST(Feeder, PanicsLevelsBringLocksAndFrostNeverBoth) {
    struct Case {
        GameMode mode;
        int level;
        bool locks, frost, silver, gold;
    } cases[] = {
        {GameMode::GAME_MODE_TUMBRIX, 50, false, false, false, false},
        {GameMode::GAME_MODE_60S, 50, false, false, false, false},
        {GameMode::GAME_MODE_RELAPSE, 5, false, false, false, false},
        {GameMode::GAME_MODE_RELAPSE, 8, false, true, false, false},
        {GameMode::GAME_MODE_RELAPSE, 15, true, true, false, false},
        {GameMode::GAME_MODE_RELAPSE, 30, true, true, true, false},
        {GameMode::GAME_MODE_RELAPSE, 60, true, true, true, true},
    };
    for (const Case& c : cases) {
        FeederRig rig;
        rig.feeder.stop();
        rig.setLevel(c.mode, c.level);
        bool locked = false, frozen = false, silver = false, gold = false;
        for (const FedPiece& p : fillRows(rig, 40)) {
            EXPECT_FALSE(p.locked && p.frozen) << c.level;
            EXPECT_TRUE(!p.locked || p.bronze) << c.level;
            locked |= p.locked;
            frozen |= p.frozen;
            silver |= p.silver;
            gold |= p.gold;
        }
        EXPECT_EQ(locked, c.locks) << c.level;
        EXPECT_EQ(frozen, c.frost) << c.level;
        EXPECT_EQ(silver, c.silver) << c.level;
        EXPECT_EQ(gold, c.gold) << c.level;
    }
}

// The ticks of a feeder kept from filling: true for each that dropped a piece
// from the top instead of feeding.
std::vector<bool> dropTicks(BoardRig& rig, int ticks) {
    std::vector<bool> dropped;
    rig.advance(2 * kFrame);
    for (int tick = 0; tick < ticks; ++tick) {
        rig.feeder.clear();
        rig.advance(300);
        dropped.push_back(fed(rig) == 0);
    }
    return dropped;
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
        const std::vector<bool> dropped = dropTicks(rig, 80);
        EXPECT_EQ(std::count(dropped.begin(), dropped.end(), true) > 0, c.drops) << c.level;
        rig.advance(1000);
        EXPECT_EQ(rig.board.getFilledCellsCount() > 0, c.drops) << c.level;
    }
}

TEST(Feeder, OnlyANewestColourInPlayBiasesTheNextColour) {
    // Level 1: three colours, and the feeder repeats the newest one when a
    // draw comes under 50; else any colour comes (one in three the same).
    struct Case {
        const char* name;
        int newest;
        double repeatsMin, repeatsMax;
    } cases[] = {
        {"a colour in play repeats", 2, 0.55, 0.8},
        {"a special piece gives no bias", BOMB_PIECE_VALUE, 0, 0.1},
        {"a colour no longer in play gives no bias", 6, 0, 0.1},
    };
    for (const Case& c : cases) {
        FeederRig rig;
        rig.feeder.stop();
        int repeats = 0, colours = 0;
        const int trials = 300;
        for (int i = 0; i < trials; ++i) {
            rig.setFeeder({c.newest});
            ASSERT_TRUE(rig.feeder.createNextPiece(std::nullopt, false, true));
            const int value = (*rig.feeder.getNextPiecesList().getLast())->value;
            repeats += value == c.newest;
            colours += value >= 1 && value <= 3;
        }
        EXPECT_GE(static_cast<double>(repeats) / trials, c.repeatsMin) << c.name;
        EXPECT_LT(static_cast<double>(repeats) / trials, c.repeatsMax) << c.name;
        EXPECT_GT(colours, trials * 9 / 10) << c.name;  // the rest: the level's special pieces
    }
}

TEST(Feeder, AChanceIsDrawnBeforeTheDrawItIsComparedWith) {
    // The level's chances come from the game's generator too, so the order of
    // the draws decides each outcome: a seed replays a game only while it
    // stays. Each outcome is foretold from a copy of the generator.
    FeederRig drops;
    drops.setLevel(GameMode::GAME_MODE_RELAPSE, 200);  // a drop chance from 5 to 40
    std::vector<bool> foretold, dropped;
    drops.advance(2 * kFrame);
    for (int tick = 0; tick < 20; ++tick) {
        drops.feeder.clear();
        engine::Random next = drops.eng().random();
        const int chance = next.random(5, 40);
        foretold.push_back(chance >= next.random(1, 100));
        drops.advance(300);
        dropped.push_back(fed(drops) == 0);
    }
    EXPECT_EQ(dropped, foretold);
    EXPECT_NE(std::count(dropped.begin(), dropped.end(), true), 0);
    EXPECT_NE(std::count(dropped.begin(), dropped.end(), false), 0);

    // A first colour piece of Panic level 8: the special draw, the feeding
    // same-colour chance (49 or 50), the colour (no previous one to repeat),
    // the lock draw (no lock below level 11), then the frost chance (3 or 4)
    // before the draw it meets.
    FeederRig frost;
    frost.feeder.stop();
    frost.setLevel(GameMode::GAME_MODE_RELAPSE, 8);
    std::vector<bool> frozenForetold, frozen;
    for (int piece = 0; piece < 400; ++piece) {
        frost.feeder.clear();
        engine::Random next = frost.eng().random();
        if (next.random(1, 100) < 2) {  // a special piece: the rest differs
            frost.eng().random() = next;
            continue;
        }
        next.random(49, 50);
        const int colour = next.random(1, 4);
        next.random(1, 100);
        const int chance = next.random(3, 4);
        frozenForetold.push_back(chance >= next.random(1, 100));
        ASSERT_TRUE(frost.feeder.createNextPiece(std::nullopt, false, false));
        const PiecePtr p = *frost.feeder.getNextPiecesList().getLast();
        EXPECT_EQ(p->value, colour) << piece;
        frozen.push_back(p->isFrozen());
    }
    EXPECT_EQ(frozen, frozenForetold);
    EXPECT_NE(std::count(frozen.begin(), frozen.end(), true), 0);
}

TEST(Feeder, SpecialPiecesComeFromWhatTheLevelAllows) {
    const std::set<int> early{BOMB_PIECE_VALUE, SLOW_FEEDER_PIECE_VALUE, COLOR_DESTROY_PIECE_VALUE};
    const std::set<int> lives{ONE_LIVE_PIECE_VALUE, TWO_LIVES_PIECE_VALUE};
    const std::set<int> all{BOMB_PIECE_VALUE,          SLOW_FEEDER_PIECE_VALUE,   STOP_FEEDER_PIECE_VALUE,
                            COLOR_DESTROY_PIECE_VALUE, CROSS_DESTROY_PIECE_VALUE, NUCLEAR_BOMB_PIECE_VALUE};
    std::set<int> frenzy = all;
    frenzy.insert({EXTRA_TIME_PIECE_VALUE, EXTRA_TIME_2_PIECE_VALUE, EXTRA_TIME_3_PIECE_VALUE, RESET_TIME_PIECE_VALUE});
    struct Case {
        GameMode mode;
        int level;
        bool lifeFlag;
        std::set<int> kinds;  // the kinds that may come; each of them does
        bool lifePiece;       // one life piece comes, and then no more
    } cases[] = {
        {GameMode::GAME_MODE_TUMBRIX, 1, false, {BOMB_PIECE_VALUE}, false},
        {GameMode::GAME_MODE_TUMBRIX, 5, false, early, false},
        {GameMode::GAME_MODE_TUMBRIX, 6, true, early, true},
        {GameMode::GAME_MODE_RELAPSE, 30, false, all, false},
        {GameMode::GAME_MODE_60S, 1, true, frenzy, false},
    };
    for (const Case& c : cases) {
        FeederRig rig;
        rig.feeder.stop();
        rig.setLevel(c.mode, c.level);
        rig.controller.lifeFlag = c.lifeFlag;
        std::set<int> seen;
        int lifePieces = 0;
        for (const FedPiece& p : fillRows(rig, 600)) {
            if (p.value <= MAX_PIECES) continue;
            EXPECT_FALSE(p.locked || p.frozen) << c.level;
            if (lives.count(p.value)) {
                ++lifePieces;
                continue;
            }
            seen.insert(p.value);
            EXPECT_TRUE(c.kinds.count(p.value)) << c.level << ": " << p.value;
        }
        EXPECT_EQ(seen, c.kinds) << c.level;
        EXPECT_EQ(lifePieces, c.lifePiece ? 1 : 0) << c.level;
        EXPECT_EQ(rig.controller.count("lifePieceAppeared"), lifePieces) << c.level;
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
