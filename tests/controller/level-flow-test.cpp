/*
 * Tests how a level ends and what follows, using a complete game world in virtual time. A level
 * can end through its pushed rows, through the Frenzy clock or through an overflow; the tests
 * follow each into the countdown, bonus, adverts, dialogs, next level or game over, and check that
 * one ending shuts out the others. Most tests start a mode, let the board settle and stop the
 * feeder, so that later changes come from the test itself. The rest covers the tutorial and the
 * difficulty tables, whose rules the board and feeder read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "board/tumbrix-difficulty.h"
#include "game-support/game-world.h"

namespace {

struct LevelFlow : ::testing::Test {
    GameWorld w;
    // The feeder is stopped only after the board has settled, since filling is part of the start.
    // From then on no rows arrive unless a test asks for them.
    void start(GameMode mode) {
        w.game.startNewGame(mode);
        ASSERT_TRUE(w.settle());
        w.c.feeder().stop();
    }
    // A counted row push without moving the board.
    void push() {
        w.c.rowPushed();
        w.c.feeder().stop();
    }
};

TEST_F(LevelFlow, LevelOneCompletesOnTheEleventhPushAndCountsDownSixSeconds) {
    start(GameMode::GAME_MODE_TUMBRIX);
    // Level 1 needs ten rows, yet the tenth push leaves the countdown at -1, meaning none is
    // running. The first push still reports 0, so progress reaches 100 with the eleventh.
    for (int i = 0; i < 10; ++i) push();
    EXPECT_EQ(w.c.levelUpDelay(), -1);
    push();
    // Twelve reports: one from the start of the level, then 0 to 100 in steps of ten for the
    // eleven pushes.
    EXPECT_EQ(w.view.calls.all("progressUpdate"),
              (std::vector<std::string>{"progressUpdate 0", "progressUpdate 0", "progressUpdate 10",
                                        "progressUpdate 20", "progressUpdate 30", "progressUpdate 40",
                                        "progressUpdate 50", "progressUpdate 60", "progressUpdate 70",
                                        "progressUpdate 80", "progressUpdate 90", "progressUpdate 100"}));
    EXPECT_EQ(w.c.levelUpDelay(), 6);
    EXPECT_FALSE(w.c.feeder().isRunning());
    EXPECT_EQ(w.c.feeder().getNextPiecesList().length(), 0u);

    // Five seconds show 5 down to 1, and the level is not yet logged as complete. That happens
    // with the sixth second, together with the 0.
    w.advance(5000);
    EXPECT_EQ(w.view.calls.all("showDelayForLevelUp"),
              (std::vector<std::string>{"showDelayForLevelUp 5 0", "showDelayForLevelUp 4 0", "showDelayForLevelUp 3 0",
                                        "showDelayForLevelUp 2 0", "showDelayForLevelUp 1 0"}));
    EXPECT_EQ(w.game.levels.services.analyticsLog.eventIds().back(), "tumbrix:new");
    w.advance(1000);
    EXPECT_EQ(w.view.calls.last("showDelayForLevelUp"), "showDelayForLevelUp 0 0");
    EXPECT_EQ(w.game.levels.services.analyticsLog.eventIds().back(), "tumbrix:complete");
    // 0 means the countdown is over but the level's end is still being played out. The value
    // returns to -1 once the next level runs.
    EXPECT_EQ(w.c.levelUpDelay(), 0);

    // The board settles, the bonus runs and the next level fills.
    ASSERT_TRUE(w.until([&] { return w.lm.getCurrentLevelNo() == 2; }, 30'000));
    ASSERT_TRUE(w.settle());
    EXPECT_EQ(w.c.levelUpDelay(), -1);
    EXPECT_TRUE(w.c.feeder().isRunning());
    EXPECT_EQ(w.game.levels.services.analyticsLog.eventIds().back(), "tumbrix:complete");
    EXPECT_EQ(w.game.levels.ads.levelUpCount(), 1);
}

TEST_F(LevelFlow, EveryThirdLevelUpWithoutAVideoShowsTheLevelUpInterstitial) {
    start(GameMode::GAME_MODE_TUMBRIX);
    LocalAds& ads = *w.game.levels.services.localAds();
    std::vector<std::vector<std::string>> shown;
    for (int level = 2; level <= 4; ++level) {
        // Starts the countdown directly, which spares the eleven pushes; what follows is the same
        // level end.
        w.c.prepareDelayForLevelUp();
        ASSERT_TRUE(w.until([&] { return w.lm.getCurrentLevelNo() == level; }, 30'000));
        ASSERT_TRUE(w.settle());
        w.c.feeder().stop();
        // Takes what was shown since the last level-up, so each entry belongs to one level:
        // nothing on reaching 2 and 3, the interstitial on reaching 4.
        shown.push_back(ads.takeShown());
    }
    EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{{}, {}, {"levelUp"}}));
}

// As the game screen does: the level manager is set up once, before the
// mode and the first level start.
TEST_F(LevelFlow, TheLevelManagerIsSetUpOnceBeforeTheFirstLevel) {
    start(GameMode::GAME_MODE_TUMBRIX);
    // A second game in another mode must not repeat the setup. The first recorded effect being
    // initShine shows that nothing ran ahead of it.
    start(GameMode::GAME_MODE_RELAPSE);
    EXPECT_EQ(w.effects.calls.count("initShine"), 1);
    EXPECT_EQ(w.effects.calls.lines.front(), "initShine");
}

TEST_F(LevelFlow, TapsStillScoreDuringTheCountdown) {
    start(GameMode::GAME_MODE_TUMBRIX);
    w.c.prepareDelayForLevelUp();
    w.setBoard({"1112"});
    w.tapCell(10, 0);
    EXPECT_EQ(w.game.levels.scoreManager.getScore(), 30);
}

TEST_F(LevelFlow, AVideoAfterTheBonusLeadsToTheNextLevelOnce) {
    start(GameMode::GAME_MODE_TUMBRIX);
    LocalAds& ads = *w.game.levels.services.localAds();
    // Without a ready video the level end would not offer the card awaited below.
    ads.setVideoReady(AdNetworkId::chartboost, true);
    w.c.prepareDelayForLevelUp();
    ASSERT_TRUE(w.until([&] { return ads.card().has_value(); }, 30'000));
    ads.completeVideo();
    ASSERT_EQ(w.dialogs.countOf("messege"), 1);
    // The next level waits for the message to be closed, however long that takes. The reward of 5
    // is already paid by then.
    w.advance(3000);
    EXPECT_EQ(w.lm.getCurrentLevelNo(), 1);
    EXPECT_EQ(w.holdings.getMoney(), 5);
    w.dialogs.lastOf("messege")->params.onSceneClose();
    w.advance(600);
    EXPECT_EQ(w.lm.getCurrentLevelNo(), 2);
    // A second close of the same message must not skip a level.
    w.dialogs.lastOf("messege")->params.onSceneClose();
    w.advance(10'000);
    EXPECT_EQ(w.lm.getCurrentLevelNo(), 2);
    // A level-up that came with a video is not counted towards the interstitial.
    EXPECT_EQ(w.game.levels.ads.levelUpCount(), 0);
}

// The board engine and the feeder read the mode, the level and the skin from
// the rules handed down to them: they follow a new game, each level and a
// change of mode.
TEST_F(LevelFlow, TheBoardPlaysTheRulesOfTheRunningModeAndLevel) {
    // A skin of 0 means it is drawn at random, so just its range of 1 to 9 can be checked. The
    // generator must be the engine's own, because a different one would ignore the game's seed.
    const auto rulesAre = [&](GameMode mode, int level, int skin) {
        const LevelRules& rules = w.board.levelRules();
        EXPECT_EQ(rules.mode, mode);
        EXPECT_EQ(rules.level, level);
        EXPECT_EQ(rules.random, &w.engine.random());
        EXPECT_FALSE(rules.tutorial);
        if (skin) {
            EXPECT_EQ(rules.piecesGroup, skin);
        } else {
            EXPECT_TRUE(rules.piecesGroup >= 1 && rules.piecesGroup <= 9) << rules.piecesGroup;
        }
    };
    start(GameMode::GAME_MODE_RELAPSE);
    rulesAre(GameMode::GAME_MODE_RELAPSE, 1, 9);
    w.c.prepareDelayForLevelUp();
    ASSERT_TRUE(w.until([&] { return w.lm.getCurrentLevelNo() == 2; }, 60'000));
    rulesAre(GameMode::GAME_MODE_RELAPSE, 2, 9);
    // Changing the mode without leaving the world must replace the level, the skin and the mode
    // together; the level falls back from 2 to 1.
    start(GameMode::GAME_MODE_TUMBRIX);
    rulesAre(GameMode::GAME_MODE_TUMBRIX, 1, 6);
    start(GameMode::GAME_MODE_60S);
    rulesAre(GameMode::GAME_MODE_60S, 1, 0);
    // Frenzy divides the base of 300 by 1.02 for each speed increment.
    EXPECT_NEAR(w.c.feeder().calcSpeed(), 300 / std::pow(1.02, w.c.feeder().getSpeedIncrement()), 1e-9);
}

TEST_F(LevelFlow, FrenzyClockSpeedsUpAndEndsInThePrizeWheelAndReplayDialog) {
    start(GameMode::GAME_MODE_60S);
    w.advance(30'000);
    EXPECT_EQ(w.game.levels.pointsManager.scorePerPiece(), 40);
    // One increment per second: after 30 seconds 1.02 to the 30th is about 1.811, and 300 / 1.811
    // is about 165.6.
    EXPECT_NEAR(w.c.feeder().getSpeed(), 300 / std::pow(1.02, 30), 1e-9);
    EXPECT_NEAR(w.c.feeder().getSpeed(), 165.6, 0.05);
    w.advance(30'000);
    EXPECT_EQ(w.game.levels.timerManager.getRemainingTime(), 0);
    // Time running out starts the same countdown of 6 as the rows do in Classic, but the level
    // already counts as completed.
    EXPECT_EQ(w.c.levelUpDelay(), 6);
    EXPECT_TRUE(w.lm.isLevelCompleted());
    w.advance(6000);
    // The second number is 1 in Frenzy and 0 in Classic.
    EXPECT_EQ(w.view.calls.all("showDelayForLevelUp").front(), "showDelayForLevelUp 5 1");
    ASSERT_TRUE(w.until([&] { return w.dialogs.countOf("replay60sMode") == 1; }, 30'000));
    const OpenedOverlay* replay = w.dialogs.lastOf("replay60sMode");
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->params.title, "Level Complete");
    EXPECT_EQ(w.game.levels.services.gameService.scoresSubmitted(), 1);
    // Frenzy has no next level: it submits its score and offers a replay, with the level still at
    // 1.
    EXPECT_EQ(w.lm.getCurrentLevelNo(), 1);
}

// The flows at a level's end exclude each other.
TEST_F(LevelFlow, AnOverflowDuringTheCountdownIsIgnored) {
    start(GameMode::GAME_MODE_TUMBRIX);
    w.c.prepareDelayForLevelUp();
    // The countdown came first, so the overflow must cost no life and open no dialog, and the
    // level-up goes on as planned.
    w.c.prepareGameOver();
    w.advance(500);
    EXPECT_EQ(w.dialogs.countOf("gameOver"), 0);
    EXPECT_EQ(w.holdings.getLife(), 3);
    EXPECT_TRUE(w.until([&] { return w.lm.getCurrentLevelNo() == 2; }, 30'000));
}

TEST_F(LevelFlow, AnOverflowReportedTwiceCostsOneLife) {
    start(GameMode::GAME_MODE_TUMBRIX);
    w.c.prepareGameOver();  // a push meets row 0 in two columns
    w.c.prepareGameOver();
    // The first report marks the game over flow as running, and the second finds it so. Without
    // that, one push could take two lives and open two dialogs.
    EXPECT_EQ(w.holdings.getLife(), 2);
    EXPECT_EQ(w.dialogs.countOf("gameOver"), 1);
}

TEST_F(LevelFlow, NoCountdownStartsOnceTheOverflowRuns) {
    start(GameMode::GAME_MODE_60S);
    w.c.prepareGameOver();
    EXPECT_EQ(w.dialogs.countOf("gameOver"), 1);
    // The reverse order: with the overflow first, a level end must not begin, or the replay dialog
    // would follow the game over.
    w.c.prepareDelayForLevelUp();
    EXPECT_EQ(w.c.levelUpDelay(), -1);
    w.advance(10'000);
    EXPECT_EQ(w.dialogs.countOf("replay60sMode"), 0);
    // The last event logged stays the game over, so no completion was logged after it.
    EXPECT_TRUE(w.game.levels.services.analyticsLog.eventIds().back() == "frenzy:gameover");
}

struct PushCancel : ::testing::TestWithParam<GameMode> {};

// A push waiting for its 200 ms when the level ends would move the board
// under the countdown and could even overflow it.
TEST_P(PushCancel, TheLevelsEndCancelsAWaitingPush) {
    GameWorld w;
    const GameMode mode = GetParam();
    w.game.startNewGame(mode);
    ASSERT_TRUE(w.settle());
    w.c.feeder().stop();
    // A full row without equal neighbours, placed at the bottom in row 10.
    w.setBoard({"123123123123"});
    // Only announces the push. The board stays in its waiting state until the delay has passed.
    w.board.willPushNewRow();
    ASSERT_TRUE(w.board.isStatePrePushNewRow());
    // The two ways a level ends without an overflow; both must cancel the push.
    if (mode == GameMode::GAME_MODE_60S)
        w.lm.timerElapsed(TimerManager::LEVEL_TIMER_ID);
    else
        w.c.prepareDelayForLevelUp();
    EXPECT_TRUE(w.board.isStateReady());
    // Well beyond the 200 ms. Had the push survived, the 1 would have risen from row 10 to row 9.
    w.advance(500);
    EXPECT_EQ(w.board.board()[10][0].value, 1);
    EXPECT_EQ(w.board.board()[9][0].value, 0);
}

INSTANTIATE_TEST_SUITE_P(FrenzyTimeUpAndCountdown, PushCancel,
                         ::testing::Values(GameMode::GAME_MODE_TUMBRIX, GameMode::GAME_MODE_60S));

// A life is lost in Classic and Panic, and the game is over when none is left. Frenzy ends at the
// first overflow and leaves the lives alone, hence 3 before and 3 after.
struct OverflowCase {
    const char* name;
    GameMode mode;
    int lives;
    std::string title;
    int livesAfter;
};

class Overflow : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(Overflow, ARowPushIntoAFullColumnCostsALifeOrEndsTheGame) {
    const OverflowCase& c = GetParam();
    GameWorld w;
    // Set before the game starts, so the whole game runs with this number.
    w.holdings.setLife(c.lives);
    w.game.startNewGame(c.mode);
    ASSERT_TRUE(w.settle());
    // Columns 0 and 2 are filled up to row 0 with a gap between them, so the next push has no room
    // in two columns at once and still may cost just one life.
    std::vector<std::string> rows(BOARD_ROWS, "1.2");
    w.setBoard(rows);
    // The feeder is left running here, unlike in most tests, because the push has to come from the
    // game itself.
    w.advance(5000);  // the feeder fills and pushes
    const OpenedOverlay* dialog = w.dialogs.lastOf("gameOver");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->params.title, c.title);
    EXPECT_EQ(w.holdings.getLife(), c.livesAfter);
    EXPECT_FALSE(w.c.feeder().isRunning());
    EXPECT_TRUE(w.c.isGameOverFlow());
    // Only the cases that leave a life can continue.
    if (dialog->params.canContinue) {
        // Continue: the same level again, with the same score.
        const long long score = w.game.levels.scoreManager.getScore();
        // Ending comes before starting again; this pair also clears the game over flow, which
        // would otherwise keep blocking the next level end.
        w.c.endGame(false);
        w.c.newGame();
        ASSERT_TRUE(w.settle());
        EXPECT_EQ(w.lm.getCurrentLevelNo(), 1);
        EXPECT_EQ(w.game.levels.scoreManager.getScore(), score);
        EXPECT_FALSE(w.c.isGameOverFlow());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMode, Overflow,
                         ::testing::Values(OverflowCase{"classic3", GameMode::GAME_MODE_TUMBRIX, 3, "Life Lost!", 2},
                                           OverflowCase{"classic1", GameMode::GAME_MODE_TUMBRIX, 1, "Game Over!", 0},
                                           OverflowCase{"panic2", GameMode::GAME_MODE_RELAPSE, 2, "Life Lost!", 1},
                                           OverflowCase{"panic1", GameMode::GAME_MODE_RELAPSE, 1, "Game Over!", 0},
                                           OverflowCase{"frenzy", GameMode::GAME_MODE_60S, 3, "Game Over!", 3}),
                         [](const auto& test) { return std::string(test.param.name); });

// No entry and an entry of 0 are different states in the holdings, and both must lead to one bomb.
// Two held bombs stay two, so the gift is not added on top.
struct TutorialBombCase {
    const char* name;
    std::optional<int> held;  // nothing: no entry at all
    int after;
};

class TutorialBomb : public ::testing::TestWithParam<TutorialBombCase> {};

TEST_P(TutorialBomb, IsGivenWheneverNoneIsHeld) {
    const TutorialBombCase& c = GetParam();
    GameWorld w;
    // Both the record and the holdings must be set before the start, which is when the tutorial
    // and its bomb are decided.
    w.records.state().showedTutorial = false;
    if (c.held) w.holdings.setItemCount(BOMB_PIECE_VALUE, *c.held);
    w.game.startNewGame(GameMode::GAME_MODE_TUMBRIX);
    w.advance(3000);
    EXPECT_TRUE(w.c.isShowingTutorial());
    EXPECT_EQ(w.holdings.getItemCount(BOMB_PIECE_VALUE), c.after);
}

INSTANTIATE_TEST_SUITE_P(Holdings, TutorialBomb,
                         ::testing::Values(TutorialBombCase{"noEntry", std::nullopt, 1},
                                           TutorialBombCase{"entryOfZero", 0, 1}, TutorialBombCase{"twoHeld", 2, 2}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Tutorial, APowerUpFedDuringItEndsItAndStartsTheFeeder) {
    GameWorld w;
    w.records.state().showedTutorial = false;
    // Forgets the help already shown, so that the mode's first-time help is due in this game.
    w.records.state().showedGameContextHelp.clear();
    w.game.startNewGame(GameMode::GAME_MODE_TUMBRIX);
    w.advance(3000);
    ASSERT_TRUE(w.c.isShowingTutorial());
    EXPECT_TRUE(w.c.levelRules().tutorial);
    w.advance(2000);
    EXPECT_EQ(w.c.feeder().getNextPiecesList().length(), 0u);  // the feeder waits for the tutorial
    EXPECT_EQ(w.dialogs.countOf("gameModeContext"), 0);
    // Feeding the bomb is what ends the tutorial: the flag in the rules falls, the record is kept,
    // and the bomb is the first piece in the feeder's list.
    EXPECT_TRUE(w.c.feedSpecialPiece(BOMB_PIECE_VALUE));
    EXPECT_FALSE(w.c.isShowingTutorial());
    EXPECT_FALSE(w.c.levelRules().tutorial);
    EXPECT_TRUE(w.records.state().showedTutorial);
    EXPECT_EQ(w.c.feeder().getNextPiecesList().length(), 1u);
    // The feeder goes on after the help is closed, so the list then grows beyond the bomb.
    w.dialogs.lastOf("gameModeContext")->params.onClose();
    w.advance(1000);
    EXPECT_GT(w.c.feeder().getNextPiecesList().length(), 1u);
    // The mode's first-time help follows, once.
    EXPECT_EQ(w.dialogs.countOf("gameModeContext"), 1);
    // Starting again must not bring the help back: the count stays at 1.
    w.c.endGame(false);
    w.c.newGame();
    w.advance(3000);
    EXPECT_EQ(w.dialogs.countOf("gameModeContext"), 1);
}

struct DifficultyCase {
    GameMode mode;
    int level;
    int colours;
    int rows;
    int skin;  // 0: drawn (Frenzy)
    double speed;
    int requiredRows;
};

TEST(Difficulty, FollowsTheLevel) {
    // Three columns can be checked by hand. Required rows are 10 plus one for every five levels,
    // so 17 gives 13 and 1001 gives 210. Panic's speed value falls by 0.001 a level: level 16
    // gives 300 - 0.015. Skins change every four levels and repeat after sixteen: in Classic 6, 7,
    // 8, 1, so level 60 is (60 - 1) mod 16 = 11, in the third group, skin 8.
    const DifficultyCase cases[] = {
        {GameMode::GAME_MODE_TUMBRIX, 1, 3, 4, 6, 300, 10},
        {GameMode::GAME_MODE_TUMBRIX, 3, 4, 4, 6, 300, 10},
        {GameMode::GAME_MODE_TUMBRIX, 5, 4, 4, 7, 300, 11},
        {GameMode::GAME_MODE_TUMBRIX, 10, 4, 4, 8, 300, 12},
        {GameMode::GAME_MODE_TUMBRIX, 13, 4, 4, 1, 300, 12},
        {GameMode::GAME_MODE_TUMBRIX, 17, 4, 4, 6, 300, 13},
        {GameMode::GAME_MODE_RELAPSE, 1, 3, 4, 9, 300, 10},
        {GameMode::GAME_MODE_RELAPSE, 5, 4, 4, 2, 299.996, 11},
        {GameMode::GAME_MODE_RELAPSE, 10, 4, 4, 3, 299.991, 12},
        {GameMode::GAME_MODE_RELAPSE, 16, 4, 4, 4, 299.985, 13},
        {GameMode::GAME_MODE_TUMBRIX, 20, 5, 4, 6, 300, 14},
        {GameMode::GAME_MODE_TUMBRIX, 40, 6, 4, 7, 300, 18},
        {GameMode::GAME_MODE_TUMBRIX, 50, 6, 5, 6, 300, 20},
        {GameMode::GAME_MODE_TUMBRIX, 60, 7, 5, 8, 300, 22},
        {GameMode::GAME_MODE_TUMBRIX, 150, 7, 7, 7, 300, 40},
        {GameMode::GAME_MODE_TUMBRIX, 200, 7, 8, 7, 300, 50},
        {GameMode::GAME_MODE_RELAPSE, 1001, 7, 8, 3, 299, 210},
        {GameMode::GAME_MODE_60S, 1, 3, 4, 0, 300, 10},
    };
    engine::Random random(3);
    for (const DifficultyCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << gameModeWord(c.mode) << " level " << c.level);
        // As the board engine and the feeder read them.
        const LevelRules rules{c.mode, c.level, &random};
        EXPECT_EQ(rules.getMaxPieces(), c.colours);
        EXPECT_EQ(rules.getPreFilledRows(), c.rows);
        // The fourth field marks the tutorial, which holds the board at 4 rows even at levels that
        // would prefill 8.
        EXPECT_EQ((LevelRules{c.mode, c.level, &random, true}).getPreFilledRows(), 4);  // the coached board
        EXPECT_NEAR(rules.feederSpeed(), c.speed, 1e-9);
        EXPECT_EQ(TumbrixDifficulty::calcRequiredRowsForLevel(c.level), c.requiredRows);
        // The skin is worked out from the level except in Frenzy, which draws it from the
        // generator.
        const int skin = TumbrixDifficulty::calcPiecesGroup(c.mode == GameMode::GAME_MODE_TUMBRIX,
                                                            c.mode == GameMode::GAME_MODE_60S, c.level, random);
        if (c.skin)
            EXPECT_EQ(skin, c.skin);
        else
            EXPECT_TRUE(skin >= 1 && skin <= 9);
    }
}

// The feeder's chances as the level's rules draw them: each from its range,
// every value of it coming up.
TEST(Difficulty, TheFeedersChancesComeFromTheLevelsRanges) {
    // Both ends belong to the range; {0, 0} means the chance does not exist at this level.
    struct Range {
        int low, high;
    };
    // The last three flags say whether silver locks, gold locks and extra time may turn up at all
    // in the draws, not that each draw has them.
    struct Case {
        GameMode mode;
        int level;
        int special;
        Range lock, frozen, drop;
        bool silver, gold, extraTime;
    } cases[] = {
        {GameMode::GAME_MODE_TUMBRIX, 50, 2, {0, 0}, {0, 0}, {5, 15}, false, false, false},
        {GameMode::GAME_MODE_60S, 1, 3, {0, 0}, {0, 0}, {5, 5}, false, false, true},
        {GameMode::GAME_MODE_RELAPSE, 5, 2, {0, 0}, {0, 0}, {5, 6}, false, false, false},
        {GameMode::GAME_MODE_RELAPSE, 8, 2, {0, 0}, {3, 4}, {5, 6}, false, false, false},
        {GameMode::GAME_MODE_RELAPSE, 15, 2, {3, 6}, {3, 6}, {5, 8}, false, false, false},
        {GameMode::GAME_MODE_RELAPSE, 30, 2, {3, 9}, {3, 9}, {5, 11}, true, false, false},
        {GameMode::GAME_MODE_RELAPSE, 60, 2, {3, 10}, {3, 10}, {5, 17}, true, true, false},
        {GameMode::GAME_MODE_RELAPSE, 200, 2, {3, 10}, {3, 10}, {5, 40}, true, true, false},
    };
    engine::Random random(9);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << gameModeWord(c.mode) << " level " << c.level);
        const LevelRules rules{c.mode, c.level, &random};
        EXPECT_EQ(rules.getSpecialPiecesAppearChance(), c.special);
        std::set<int> locks, frozen, drops;
        bool silver = false, gold = false;
        int extraTime = 0;
        // The widest range, 5 to 40, has 36 values, so 2000 draws give each ample opportunity. The
        // fixed seed makes the outcome repeatable.
        const int asks = 2000;
        for (int i = 0; i < asks; ++i) {
            const LockPieceChance lock = rules.getLockPieceChance();
            locks.insert(lock.chance);
            // Wherever locks exist, bronze is among them on each draw; silver and gold vary from
            // draw to draw.
            EXPECT_EQ(lock.bronze, c.lock.high > 0);
            EXPECT_TRUE(!lock.gold || lock.silver);  // gold brings silver
            silver |= lock.silver;
            gold |= lock.gold;
            frozen.insert(rules.getFrozenPieceChance());
            drops.insert(rules.getDropNewPieceFromTopChance());
            extraTime += rules.isExtraTimePieceAvailable();
        }
        const auto range = [](Range r) {
            std::set<int> all;
            for (int v = r.low; v <= r.high; ++v) all.insert(v);
            return all;
        };
        // Comparing whole sets catches both faults: a value outside the range and one inside it
        // that never comes up.
        EXPECT_EQ(locks, range(c.lock));
        EXPECT_EQ(frozen, range(c.frozen));
        EXPECT_EQ(drops, range(c.drop));
        EXPECT_EQ(silver, c.silver);
        EXPECT_EQ(gold, c.gold);
        if (c.extraTime) {
            // Passes for roughly 340 to 460 hits in 2000.
            EXPECT_NEAR(static_cast<double>(extraTime) / asks, 0.2, 0.03);  // one time in five
        } else {
            EXPECT_EQ(extraTime, 0);
        }
    }
    // Rules without a generator draw nothing: none of the chances comes up.
    const LevelRules plain{GameMode::GAME_MODE_RELAPSE, 200, nullptr};
    EXPECT_EQ(plain.getLockPieceChance().chance, 0);
    EXPECT_EQ(plain.getFrozenPieceChance(), 0);
    EXPECT_EQ(plain.getDropNewPieceFromTopChance(), 0);
    EXPECT_EQ(plain.getFeedSameColorChance(), 0);
    EXPECT_FALSE((LevelRules{GameMode::GAME_MODE_60S, 1, nullptr}).isExtraTimePieceAvailable());
}

TEST(Difficulty, ChancesProgressAndLightning) {
    engine::Random random(5);
    EXPECT_EQ(TumbrixDifficulty::getFillSameColorChance(2), 50);
    EXPECT_EQ(TumbrixDifficulty::getFillSameColorChance(30), 40);
    EXPECT_EQ(TumbrixDifficulty::getFillSameColorChance(120), 10);
    // The chance for the feeder is fixed at 50 on early levels and drawn on late ones, so it is
    // asked many times and the late one checked against its range.
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(TumbrixDifficulty::getFeedSameColorChance(4, random), 50);
        const int late = TumbrixDifficulty::getFeedSameColorChance(150, random);
        EXPECT_TRUE(late >= 20 && late <= 50);
    }
    EXPECT_EQ(TumbrixDifficulty::getProgress(0, 1), 0);
    EXPECT_EQ(TumbrixDifficulty::getProgress(9, 1), 90);
    // Level 5 needs 11 rows, and 10 of 11 is 90.9, rounded down to 90. Progress thus stays below
    // 100 until the last row is in.
    EXPECT_EQ(TumbrixDifficulty::getProgress(10, 5), 90);
    EXPECT_EQ(TumbrixDifficulty::getProgress(11, 5), 100);
    // Pairs of level and interval. 49 and 50 sit on either side of a step, so an off-by-one at the
    // boundary would fail.
    const int lightning[][2] = {{1, 6000}, {49, 6000}, {50, 5000}, {120, 4000}, {250, 3000}, {300, 2000}};
    for (const auto& l : lightning) EXPECT_EQ(TumbrixDifficulty::getDestroyRandomPieceInterval(l[0]), l[1]);
}

}  // namespace
