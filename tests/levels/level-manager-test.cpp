/*
 * Plays levels through LevelManager in a LevelWorld, whose ports record what they are told.
 * Control enters through startGame, the level calls and w.advance, which moves the game's clock in
 * milliseconds; the tests then read the dialogs, counters, events and call lists left behind. In
 * Classic and Panic an overflow costs a life and the level can be replayed while one is left; in
 * Frenzy it ends the game, and a replay needs an energy bolt. The closing tests cover the mode
 * numbers and the text helpers.
 */
#include <gtest/gtest.h>

#include "game-support/level-world.h"

namespace {

// Opens a highlighted value; the expected texts close the span themselves.
const std::string H = "<span style='color:rgb(1, 0.84, 0);'>";

struct OverflowCase {
    // Becomes the suffix of the test's name, so it must consist of letters, digits or underscores.
    const char* name;
    GameMode mode;
    int lives;
    // The bolts before the game starts; a Frenzy start takes one, so 1 here leaves none for a
    // replay.
    int energy;
    std::string title;
    std::string text;
    bool canContinue;
    bool canRetry;
    int livesAfter;
    bool gameOver;
};

class LevelManagerOverflow : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(LevelManagerOverflow, SpendsALifeOrEndsTheGameAndSaysSo) {
    const OverflowCase& c = GetParam();
    LevelWorld w;
    w.holdings.setLife(c.lives);
    w.energy.setEnergy(c.energy);
    w.startGame(c.mode);
    w.holdings.setLife(c.lives);  // a Frenzy game does not reset lives
    w.ctx.scoreManager.setScore(12345);
    w.lm.gameOver();

    const OpenedOverlay* dialog = w.dialogs.lastOf("gameOver");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->scene, "scripts.modal");
    EXPECT_TRUE(dialog->options.isModal);
    EXPECT_EQ(dialog->options.time, 300);
    EXPECT_EQ(dialog->params.target, "dialog");
    EXPECT_EQ(dialog->params.title, c.title);
    EXPECT_EQ(dialog->params.text, c.text);
    EXPECT_EQ(dialog->params.canContinue, c.canContinue);
    EXPECT_EQ(dialog->params.canRetry, c.canRetry);
    EXPECT_EQ(w.holdings.getLife(), c.livesAfter);
    EXPECT_EQ(w.lm.isGameOver(), c.gameOver);
    EXPECT_EQ(w.ads.takeShown(), std::vector<std::string>{"overflow"});  // no video was ready
    EXPECT_EQ(w.ctx.sgs.counter("pointsAchieved"), 12345);
    const auto& event = w.ctx.services.analyticsLog.events().back().params;
    EXPECT_EQ(event.livesLeft, c.livesAfter);
    EXPECT_EQ(event.level, 1);
}

// The score of 12345 set in the test, as the dialog shows it, with a thousands separator.
const std::string kPoints = "Points scored:&nbsp; " + H + "12,345</span>";

// With 2 lives one is lost and 1 remains, which switches the wording from Lives to Life. At 0 the
// level cannot be continued, but a new game can be started. In Frenzy canRetry depends on the
// bolts instead, and with none left the text gives the waiting time.
INSTANTIATE_TEST_SUITE_P(
    EveryMode, LevelManagerOverflow,
    ::testing::Values(
        OverflowCase{"classicThreeLives", GameMode::GAME_MODE_TUMBRIX, 3, 50, "Life Lost!",
                     "<br/>" + kPoints + "<br/><br/>Remaining Lives:&nbsp; " + H + "2</span>", true, true, 2, false},
        OverflowCase{"panicTwoLives", GameMode::GAME_MODE_RELAPSE, 2, 50, "Life Lost!",
                     "<br/>" + kPoints + "<br/><br/>Remaining Life:&nbsp; " + H + "1</span>", true, true, 1, false},
        OverflowCase{"classicLastLife", GameMode::GAME_MODE_TUMBRIX, 1, 50, "Game Over!",
                     "<br/>" + kPoints + "<br/><br/>Would you like to play again?", false, true, 0, true},
        OverflowCase{"frenzyWithEnergy", GameMode::GAME_MODE_60S, 3, 5, "Game Over!",
                     kPoints + "<br/><br/>Would you like to use an energy bolt for a replay?", false, true, 3, true},
        OverflowCase{"frenzyNoEnergy", GameMode::GAME_MODE_60S, 3, 1, "Game Over!",
                     kPoints +
                         "<br/><br/>You have run out of energy bolts which are required to play the Frenzy "
                         "mode.<br/><br/>Extra energy is awarded in&nbsp;" +
                         H + "15 minutes</span>",
                     false, false, 3, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(LevelManager, ALostLifeReplaysTheLevelWithItsScoreAndTheLastOneStartsAgain) {
    LevelWorld w;
    w.holdings.setLife(2);
    w.startGame(GameMode::GAME_MODE_TUMBRIX);
    w.lm.newLevel();
    w.lm.newLevel();  // level 3
    w.ctx.scoreManager.setScore(900);
    w.lm.gameOver();
    // True after a life is lost with another remaining; the reset and newGame below then keep
    // level 3 and the 900 points.
    EXPECT_TRUE(w.lm.dontResetLevel());
    w.lm.reset();
    w.lm.newGame();
    EXPECT_EQ(w.lm.getCurrentLevelNo(), 3);
    EXPECT_EQ(w.ctx.scoreManager.getScore(), 900);
    EXPECT_EQ(w.holdings.getLife(), 1);

    w.lm.gameOver();
    EXPECT_TRUE(w.lm.isGameOver());
    EXPECT_EQ(w.holdings.getLife(), 0);
    // The same two calls now start over, because no life is left: level 1, no points, and a single
    // life given.
    w.lm.reset();
    w.lm.newGame();
    EXPECT_EQ(w.lm.getCurrentLevelNo(), 1);
    EXPECT_EQ(w.ctx.scoreManager.getScore(), 0);
    EXPECT_EQ(w.holdings.getLife(), 1);
    EXPECT_FALSE(w.lm.isGameOver());
}

TEST(LevelManager, FrenzyClockDrivesTheControllerEachSecondAndEndsTheLevel) {
    LevelWorld w;
    w.startGame(GameMode::GAME_MODE_60S);
    EXPECT_EQ(w.energy.getEnergy(), 49);
    // 47 seconds leave 13, still without a warning sound; the next second reaches 12 of 60, and
    // the ticking starts.
    w.advance(47'000);
    EXPECT_EQ(w.sound.plays(SoundEffect::SFX_COUNTDOWN_TIMER_TICK), 0);
    w.advance(1000);  // 12 s left: 20 %
    EXPECT_EQ(w.sound.plays(SoundEffect::SFX_COUNTDOWN_TIMER_TICK), 1);
    EXPECT_EQ(w.view.calls.last("timerUpdate"), "timerUpdate 20 12");
    EXPECT_EQ(w.hooks.levelUpDelays, 0);
    w.advance(12'000);
    // 60 seconds pass but 59 steps are counted: the last second ends the level instead of stepping
    // the speed and multiplier.
    EXPECT_EQ(w.hooks.speedUps, 59);
    EXPECT_EQ(w.hooks.multipliers, 59);
    EXPECT_EQ(w.hooks.levelUpDelays, 1);
    EXPECT_TRUE(w.lm.isLevelCompleted());
    EXPECT_FALSE(w.lm.isGameOver());
    EXPECT_EQ(w.records.auditSaves, 1);

    // The countdown after the clock: points still count, the combo no longer shows.
    w.view.calls.clear();
    w.lm.pointsAwarded(30, 3, PiecePos{1, 2});
    w.lm.comboAwarded(20, 1, PiecePos{1, 2});
    EXPECT_EQ(w.view.calls.count("showPointEarnedEffect"), 1);
    EXPECT_EQ(w.view.calls.count("showComboMessage"), 0);

    // In Frenzy, completion plays its sound and is logged, but it shows no level-up effect and
    // does not count in levelsPlayed, unlike Classic.
    w.lm.completeLevel();
    EXPECT_EQ(w.view.calls.count("showLevelUpEffect"), 0);
    EXPECT_EQ(w.ctx.sgs.counter("levelsPlayed"), 0);
    EXPECT_EQ(w.ctx.services.analyticsLog.eventIds().back(), "frenzy:complete");
    EXPECT_EQ(w.sound.plays(SoundEffect::SFX_LEVEL_CLEAR), 1);
}

TEST(LevelManager, TheClockRunningOutAfterAFrenzyOverflowEndsNothingMore) {
    LevelWorld w;
    w.startGame(GameMode::GAME_MODE_60S);
    w.lm.gameOver();
    w.lm.resumeLevel();  // a special piece's lock released during the dialog
    // Longer than the whole 60-second clock, so a clock set running again would reach its end
    // within this wait.
    w.advance(61'000);
    EXPECT_EQ(w.hooks.levelUpDelays, 0);
    EXPECT_FALSE(w.lm.isLevelCompleted());
    EXPECT_EQ(w.records.auditSaves, 0);
}

TEST(LevelManager, ClassicCompletionShowsReportsAndStopsTheCombo) {
    LevelWorld w;
    w.startGame(GameMode::GAME_MODE_TUMBRIX);
    w.lm.comboAwarded(40, 2, std::nullopt);
    w.lm.completeLevel();
    w.lm.comboAwarded(60, 3, std::nullopt);
    // Progress arriving after completion must not pull the bar back: the last update still reads
    // 100.
    w.lm.progressUpdate(50);
    EXPECT_EQ(w.view.calls.all("showComboMessage"),
              (std::vector<std::string>{"showComboMessage 1 -", "showComboMessage 2 -"}));
    EXPECT_EQ(w.view.calls.last("progressUpdate"), "progressUpdate 100");
    EXPECT_EQ(w.view.calls.count("showLevelUpEffect"), 1);
    EXPECT_EQ(w.ctx.sgs.counter("levelsPlayed"), 1);
    EXPECT_EQ(w.ctx.services.gameService.scoresSubmitted(), 1);
    EXPECT_EQ(w.ctx.services.analyticsLog.eventIds(), (std::vector<std::string>{"tumbrix:new", "tumbrix:complete"}));
}

TEST(LevelManager, RestoredFrenzyLevelKeepsItsClock) {
    LevelWorld w;
    w.lm.setGameMode(GameMode::GAME_MODE_60S);
    LevelData saved;
    saved.level = 1;
    saved.score = 4000;
    saved.remainingTime = 25;
    saved.elapseTime = 35;
    // The saved 25 and 35 make up the 60 seconds of a level; continueLevel must take them up
    // rather than refill the clock, as the fresh start below does.
    w.lm.loadLevelData(saved);
    w.lm.continueLevel();
    EXPECT_EQ(w.ctx.timerManager.getRemainingTime(), 25);
    EXPECT_EQ(w.ctx.timerManager.elapseTime, 35);
    EXPECT_EQ(w.ctx.scoreManager.getScore(), 4000);
    w.advance(1000);
    EXPECT_EQ(w.ctx.timerManager.getRemainingTime(), 24);
    EXPECT_EQ(w.ctx.services.analyticsLog.eventIds().back(), "frenzy:continue");

    LevelWorld fresh;
    fresh.startGame(GameMode::GAME_MODE_60S);
    EXPECT_EQ(fresh.ctx.timerManager.getRemainingTime(), 60);
}

TEST(LevelManager, SavedLevelDataRoundTrips) {
    LevelWorld w;
    w.startGame(GameMode::GAME_MODE_60S);
    w.advance(10'000);
    w.ctx.scoreManager.setScore(777);
    w.ctx.grid.collectibleItems = {101, 105};
    w.ctx.grid.collectibleStarItems = {118};
    const LevelData saved = w.lm.getSaveLevelData();
    // After 10 of 60 seconds: level 1, 777 points, 50 seconds remaining and 10 elapsed, with the
    // two item lists last.
    EXPECT_EQ(saved, (LevelData{false, 1, 777, 50, 10, false, {101, 105}, {118}}));

    LevelWorld other;
    other.lm.setGameMode(GameMode::GAME_MODE_60S);
    other.lm.loadLevelData(saved);
    EXPECT_EQ(other.ctx.scoreManager.getScore(), 777);
    EXPECT_EQ(other.lm.getCurrentLevelNo(), 1);
    EXPECT_EQ(other.ctx.grid.collectibleItems, (std::vector<int>{101, 105}));
}

TEST(LevelManager, ExtraTimeAddsOneMoreSecondAndResetRefills) {
    LevelWorld w;
    w.startGame(GameMode::GAME_MODE_60S);
    w.advance(50'000);
    w.lm.addExtraTime(5);
    // 10 + 5 + 1 = 16, then 16 + 30 + 1 = 47. The -1 further down is not subtracted: it refills
    // the clock to 60.
    EXPECT_EQ(w.ctx.timerManager.getRemainingTime(), 16);
    w.lm.addExtraTime(30);
    EXPECT_EQ(w.ctx.timerManager.getRemainingTime(), 47);
    w.lm.addExtraTime(-1);
    EXPECT_EQ(w.ctx.timerManager.getRemainingTime(), 60);
}

TEST(LevelManager, FeedPostCarriesPlainLevelAndScore) {
    LevelWorld w;
    w.startGame(GameMode::GAME_MODE_RELAPSE);
    for (int i = 0; i < 6; ++i) w.lm.newLevel();
    w.ctx.scoreManager.setScore(1234567);
    w.lm.gameOver();
    const auto posts = w.services.socialNetwork.posts();
    ASSERT_EQ(posts.size(), 1u);
    const FeedPost& post = posts[0];
    // The post has the bare digits of the score, where the dialog groups them in thousands.
    EXPECT_EQ(post.message, "I reached level 7 and achieved a score of 1234567 playing Prismora.");
    EXPECT_EQ(post.name, "Prismora");
    EXPECT_EQ(post.picture, Facebook::DEFAULT_IMAGE_URL);
}

TEST(LevelManager, EveryFifthLevelStartBringsANewBackground) {
    LevelWorld w;
    w.startGame(GameMode::GAME_MODE_TUMBRIX);
    std::vector<int> loads;
    for (int start = 1; start <= 10; ++start) {
        // The first level is already started by startGame, so the loop steps on from the second.
        if (start > 1) {
            w.lm.newLevel();
            w.lm.startLevel();
        }
        w.lm.boardCleared();
        // A running total: it rises at the 5th and the 10th start.
        loads.push_back(w.effects.calls.count("loadBackground"));
    }
    EXPECT_EQ(loads, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 1, 2}));
}

// Saved files, records and the driver know a mode by its number; only the
// three numbers are modes, and each keeps its number both ways.
TEST(GameModeNumbers, OnlyTheThreeModesHaveNumbers) {
    // 1LL << 40 has zeros in its low 32 bits, so cutting it to a 32-bit int before the check would
    // turn it into 0, a valid mode.
    const struct {
        long long number;
        std::optional<GameMode> mode;
    } cases[] = {
        {0, GameMode::GAME_MODE_TUMBRIX},
        {1, GameMode::GAME_MODE_RELAPSE},
        {2, GameMode::GAME_MODE_60S},
        {-1, std::nullopt},
        {3, std::nullopt},
        {7, std::nullopt},
        {1LL << 40, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(gameModeFromNumber(c.number), c.mode);
        if (c.mode) {
            EXPECT_EQ(gameModeNumber(*c.mode), c.number);
        }
    }
}

// A translation that carries printf directives of its own.
struct PercentText : EnglishText {
    // In a printf-style call the %d would take the argument meant for %s; plain replacement leaves
    // 100% and %d as they are.
    std::string lookup(std::string_view english) const override {
        if (english == "Extra energy is awarded in&nbsp;%s") return "100% %d dans&nbsp;%s";
        return std::string(english);
    }
};

TEST(LevelManager, PlaceholderTextIsFilledAsPlainText) {
    PercentText text;
    LevelWorld w;
    // A second context with energy, dialogs and text connected and the other ports null;
    // showGameOver is called directly to build the dialog text from these.
    LevelContext ctx{w.tvn, w.log,
                     LevelPorts{nullptr, &w.energy, nullptr, nullptr, nullptr, &w.dialogs, &text, nullptr}};
    // With no bolts the dialog uses the waiting-time text, which is the one PercentText
    // translates.
    w.energy.setEnergy(0);
    ctx.levelManager.setGameMode(GameMode::GAME_MODE_60S);
    ctx.levelManager.showGameOver();
    const std::string& shown = w.dialogs.lastOf("gameOver")->params.text;
    EXPECT_NE(shown.find("100% %d dans&nbsp;" + H + "15 minutes</span>"), std::string::npos) << shown;
}

TEST(TextLookup, ThousandsAndPlaceholders) {
    EXPECT_EQ(groupThousands(1234567, ","), "1,234,567");
    EXPECT_EQ(groupThousands(1000, "."), "1.000");
    EXPECT_EQ(groupThousands(999, ","), "999");
    // Grouping counts digits from the right and leaves the sign out: four digits give one
    // separator.
    EXPECT_EQ(groupThousands(-1234, ","), "-1,234");
    EXPECT_EQ(groupThousands(0, ","), "0");
    EXPECT_EQ(fillPlaceholder("Pack of %s", "1,000"), "Pack of 1,000");
    EXPECT_EQ(fillPlaceholder("%s%", "5"), "5%");
}

}  // namespace
