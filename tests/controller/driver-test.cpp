/*
 * Drives a game through the commands and state fields registered for outside scripts. A command
 * either succeeds with no value or returns an error text, and the tests then read the effect from
 * the state as JSON or from the game world behind it. They cover starting and restarting modes,
 * touches, bad arguments and seeding.
 */
#include <gtest/gtest.h>

#include "board/game-driver.h"
#include "game-support/game-world.h"
#include "platform/driver-registry.h"

namespace {

struct DriverTest : ::testing::Test {
    GameWorld w;
    engine::DriverRegistry registry;
    // Nothing can be run or read before this registration.
    void SetUp() override { registerGameDriver(registry, w.game); }

    // An unknown name comes back as an error text too, so a misspelt command fails the tests that
    // expect success.
    std::optional<std::string> run(const std::string& name, engine::DriverRegistry::Args args) {
        const auto* command = registry.findCommand(name);
        if (!command) return "no command " + name;
        return command->handler(args);
    }
    nlohmann::json state() const { return registry.stateFields(); }
};

TEST_F(DriverTest, NewGameStartsAModeAndTheStateFollowsIt) {
    EXPECT_EQ(run("new-game", {"2"}), std::nullopt);
    w.advance(3000);
    nlohmann::json s = state();
    EXPECT_EQ(s["mode"], 2);
    EXPECT_EQ(s["level"], 1);
    EXPECT_EQ(s["timeLeft"], 59);
    // A field that does not apply to the running mode is null, not 0: Frenzy has no level
    // progress, Classic has no time left, and the countdown is null until one runs.
    EXPECT_TRUE(s["levelProgress"].is_null());
    EXPECT_TRUE(s["countdown"].is_null());
    EXPECT_EQ(s["gameOver"], false);
    EXPECT_EQ(s["score"], 0);
    EXPECT_EQ(s["combo"], 0);

    EXPECT_EQ(run("new-game", {"0"}), std::nullopt);
    ASSERT_TRUE(w.settle());
    w.c.feeder().stop();
    s = state();
    EXPECT_EQ(s["mode"], 0);
    EXPECT_TRUE(s["timeLeft"].is_null());
    EXPECT_EQ(s["levelProgress"], 0);
    EXPECT_EQ(s["lives"], 3);
    w.c.prepareDelayForLevelUp();
    w.advance(1000);
    // The countdown starts at 6 and has lost one after a second.
    EXPECT_EQ(state()["countdown"], 5);
}

TEST_F(DriverTest, TouchesOfTheScreenReachTheGame) {
    ASSERT_EQ(run("new-game", {"0"}), std::nullopt);
    ASSERT_TRUE(w.settle());
    w.c.feeder().stop();
    // Tapping the three 1s scores 10 each. The 2 stays behind, so no bonus for an empty board is
    // added to the 30.
    w.setBoard({"1112"});
    const auto [x, y] = w.cellPoint(10, 0);
    w.engine.touch().dispatch(engine::TouchPhase::began, x, y);
    w.engine.touch().dispatch(engine::TouchPhase::ended, x, y);
    const nlohmann::json s = state();
    EXPECT_EQ(s["score"], 30);
    EXPECT_EQ(s["points"], 30);
    EXPECT_EQ(s["combo"], 1);
}

TEST_F(DriverTest, BadArgumentsAnswerTheUsage) {
    // No argument, a mode beyond either end, a word, and one argument too many. None of them may
    // start a game, which the last check confirms.
    for (const engine::DriverRegistry::Args& args :
         {engine::DriverRegistry::Args{}, {"3"}, {"-1"}, {"x"}, {"1", "2"}}) {
        const auto error = run("new-game", args);
        ASSERT_TRUE(error);
        EXPECT_NE(error->find("usage: new-game MODE"), std::string::npos);
    }
    EXPECT_TRUE(run("seed", {"abc"}));
    EXPECT_FALSE(w.c.didInit());
}

TEST_F(DriverTest, ASeedReplaysTheSameBoard) {
    auto boardAfterSeed = [&](const std::string& seed) {
        // The seed goes first because filling the new board draws from the generator. Running 42
        // again after 43 shows that seeding resets it completely.
        EXPECT_EQ(run("seed", {seed}), std::nullopt);
        EXPECT_EQ(run("new-game", {"1"}), std::nullopt);
        EXPECT_TRUE(w.settle());
        std::vector<int> values;
        for (const auto& row : w.board.board())
            for (const TumbrixCell& cell : row) values.push_back(cell.value);
        return values;
    };
    const auto first = boardAfterSeed("42");
    EXPECT_EQ(boardAfterSeed("43") == first, false);
    EXPECT_EQ(boardAfterSeed("42"), first);
}

// A script may start a new game at any moment, also while the level's end
// runs: nothing of the old game may act on the new one.
TEST_F(DriverTest, ANewGameDuringTheLevelsEndStartsFresh) {
    ASSERT_EQ(run("new-game", {"0"}), std::nullopt);
    ASSERT_TRUE(w.settle());
    w.c.prepareDelayForLevelUp();
    // Six seconds of countdown and half a second more.
    w.advance(6500);  // completed; the wait for a settled board runs
    ASSERT_EQ(run("new-game", {"2"}), std::nullopt);
    w.advance(20'000);
    const int timeLeft = state()["timeLeft"];  // the new clock runs once its board has filled
    // At most 20 of the 60 seconds can have gone, fewer by the time the board took to fill.
    EXPECT_GE(timeLeft, 40);
    EXPECT_LT(timeLeft, 60);
    EXPECT_FALSE(w.lm.isLevelCompleted());
    EXPECT_EQ(w.dialogs.countOf("replay60sMode"), 0);
}

TEST_F(DriverTest, ANewGameWhileTheCleanBoardEffectPlaysKeepsTheBonus) {
    ASSERT_EQ(run("new-game", {"0"}), std::nullopt);
    ASSERT_TRUE(w.settle());
    w.c.feeder().stop();
    w.setBoard({"111"});
    w.tapCell(10, 0);
    ASSERT_EQ(w.view.calls.count("showCleanUpEffect"), 1);
    ASSERT_EQ(run("new-game", {"0"}), std::nullopt);
    ASSERT_TRUE(w.settle());
    w.c.feeder().stop();
    w.setBoard({"222"});
    w.tapCell(10, 0);
    w.advance(1600);
    EXPECT_EQ(w.view.calls.count("showCleanUpEffect"), 2);
    // The tap's 30 and a single 1000 for the second cleared board: the first game leaves nothing
    // behind in the score, nor does its unfinished effect block the new one.
    EXPECT_EQ(state()["score"], 30 + 1000);
}

}  // namespace
