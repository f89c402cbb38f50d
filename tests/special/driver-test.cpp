// The driver's special-piece, event, bonus and saved-game commands.
#include <gtest/gtest.h>

#include "board/special-driver.h"
#include "platform/driver-registry.h"
#include "special/special-world.h"

namespace {

// Commands run by name against a registry bound to one game world, and each test checks both the
// returned result and its effect on the board, score or state fields. A handler returns no value
// on success and a text on refusal, so has_value() means the command failed. The fixture keeps the
// world and the registry together, and a game must be started and settled before its board is
// inspected.
struct DriverFixture : ::testing::Test {
    SpecialWorld w;
    engine::DriverRegistry registry{true};
    void SetUp() override {
        registerSpecialDriver(registry, [this] { return &w.game; });
    }
    std::optional<std::string> run(const std::string& name, engine::DriverRegistry::Args args) {
        const auto* command = registry.findCommand(name);
        if (!command) return "missing";
        return command->handler(args);
    }
};

TEST_F(DriverFixture, PlaceNeedsTestFixturesAndValidArguments) {
    w.game.startNewGame(GameMode::GAME_MODE_TUMBRIX);
    ASSERT_TRUE(w.settled());
    // The same arguments succeed once fixtures are on, so this refusal comes from the switch
    // alone.
    registry.setTestFixtures(false);
    EXPECT_TRUE(run("place", {"10", "0", "101"}).has_value());
    EXPECT_NE(w.board.board()[10][0].value, BOMB_PIECE_VALUE);
    registry.setTestFixtures(true);
    EXPECT_EQ(run("place", {"10", "0", "101"}), std::nullopt);
    EXPECT_EQ(w.board.board()[10][0].value, BOMB_PIECE_VALUE);
    // Rows end at 10 and columns at 11, so 11 and 12 are each one past the edge; the others are
    // refused piece values, a non-numeric row and a missing value.
    for (const auto& bad : std::vector<engine::DriverRegistry::Args>{
             {"11", "0", "1"}, {"0", "12", "1"}, {"0", "0", "102"}, {"0", "0", "8"}, {"a", "0", "1"}, {"0", "0"}})
        EXPECT_TRUE(run("place", bad).has_value());
}

TEST_F(DriverFixture, EventAndBonusFields) {
    w.game.startNewGame(GameMode::GAME_MODE_RELAPSE);
    ASSERT_TRUE(w.settled());
    EXPECT_TRUE(registry.stateFields()["event"].is_null());
    EXPECT_EQ(registry.stateFields()["bonus"], false);
    w.c.panicEvents().begin(PanicEventKind::blockStorm);
    EXPECT_EQ(registry.stateFields()["event"], "block-storm");  // waiting to start counts
    w.board.beginLevelBonus();
    EXPECT_EQ(registry.stateFields()["bonus"], true);
}

TEST_F(DriverFixture, SaveThenLoadContinuesTheGame) {
    EXPECT_TRUE(run("save-game", {}).has_value());  // no game yet
    EXPECT_TRUE(run("load-game", {}).has_value());  // nothing saved
    w.game.startNewGame(GameMode::GAME_MODE_TUMBRIX);
    ASSERT_TRUE(w.settled());
    w.game.levels.scoreManager.setScore(4321);
    const BoardData board = w.c.getSaveBoardData();
    EXPECT_EQ(run("save-game", {}), std::nullopt);
    // Overwriting the score proves that the 4321 read back comes from the saved game.
    w.game.levels.scoreManager.setScore(0);
    EXPECT_EQ(run("load-game", {}), std::nullopt);
    ASSERT_TRUE(w.settled());
    EXPECT_EQ(w.game.levels.scoreManager.getScore(), 4321);
    EXPECT_EQ(w.c.getSaveBoardData(), board);
}

}  // namespace
