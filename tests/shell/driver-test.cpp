#include "platform/driver-options.h"
#include "platform/driver-registry.h"
#include "shell-fixture.h"

namespace {

using Driver = ShellTest;

TEST_F(Driver, PressAndTheAppsStateFieldsGoFromTheMenuIntoAGameAndBack) {
    app.reset();
    engine::DriverRegistry registry;
    engine::LaunchOptions options;
    AppContext context{*eng, registry, options};
    auto running = startApp(context);
    auto run = [&](std::vector<std::string> words) {
        const auto* command = registry.findCommand(words[0]);
        EXPECT_NE(command, nullptr);
        words.erase(words.begin());
        return command ? command->handler(words) : std::optional<std::string>("no command");
    };
    eng->advance(3100);
    auto fields = registry.stateFields();
    EXPECT_EQ(fields["modal"], nullptr);
    EXPECT_EQ(fields["dialogs"], Record::array());
    EXPECT_EQ(fields["game"], nullptr);

    EXPECT_EQ(run({"press", "play"}), std::nullopt);
    eng->advance(400);
    fields = registry.stateFields();
    EXPECT_EQ(fields["modal"], Record({{"target", "dialog"}, {"id", "gameModes"}}));
    EXPECT_EQ(fields["dialogs"], Record({"gameModes"}));
    EXPECT_EQ(run({"press", "tumbrix"}), std::nullopt);
    eng->advance(2200);
    fields = registry.stateFields();
    EXPECT_EQ(fields["game"]["mode"], 0);
    EXPECT_EQ(fields["game"]["lives"], 3);

    EXPECT_EQ(run({"press", "pause"}), std::nullopt);
    eng->advance(400);
    EXPECT_EQ(registry.stateFields()["dialogs"], Record({"pause"}));
    EXPECT_NE(run({"press", "nothing"}), std::nullopt);
    EXPECT_NE(run({"press"}), std::nullopt);
    EXPECT_EQ(run({"press", "menu"}), std::nullopt);
    eng->advance(2100);
    fields = registry.stateFields();
    EXPECT_EQ(fields["game"], nullptr);
    EXPECT_EQ(eng->scenes().currentSceneName(), "scripts.menu");
    running.reset();
}

TEST_F(Driver, NewGameOpensTheGameScreenInThatModeFromAnyScreen) {
    app.reset();
    engine::DriverRegistry registry;
    engine::LaunchOptions options;
    AppContext context{*eng, registry, options};
    auto running = startApp(context);
    auto run = [&](std::vector<std::string> words) {
        const auto* command = registry.findCommand(words[0]);
        EXPECT_NE(command, nullptr);
        words.erase(words.begin());
        return command ? command->handler(words) : std::optional<std::string>("no command");
    };
    eng->advance(3100);
    EXPECT_EQ(registry.stateFields()["mode"], nullptr);  // no game yet
    EXPECT_EQ(run({"press", "play"}), std::nullopt);     // from under a dialog
    eng->advance(400);
    EXPECT_EQ(run({"new-game", "1"}), std::nullopt);
    eng->advance(1000);
    auto fields = registry.stateFields();
    EXPECT_EQ(eng->scenes().currentSceneName(), "scripts.game-scene");
    EXPECT_EQ(fields["dialogs"], Record::array());
    EXPECT_EQ(fields["mode"], 1);
    EXPECT_EQ(fields["level"], 1);
    EXPECT_EQ(fields["timeLeft"], nullptr);

    EXPECT_EQ(run({"new-game", "2"}), std::nullopt);  // from the game screen itself
    eng->advance(1000);
    fields = registry.stateFields();
    EXPECT_EQ(fields["mode"], 2);
    EXPECT_EQ(fields["levelProgress"], nullptr);
    EXPECT_TRUE(fields["timeLeft"].is_number());
    EXPECT_NE(run({"new-game", "3"}), std::nullopt);
    running.reset();
}

}  // namespace
