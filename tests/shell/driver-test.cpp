#include "art/sheet-library.h"
#include "platform/driver-options.h"
#include "platform/driver-registry.h"
#include "shell-fixture.h"
#include "shell/datablock.h"
#include "shell/help-handler.h"

namespace {

// The app started through its entry, as main does, with the driver's registry.
class Driver : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        markTutorialShown();
    }
    // The welcome pack counts as given (its own tests open it).
    void markWelcomeGiven() const {
        nlohmann::json state = nlohmann::json::object();
        if (std::ifstream in(dir / "state-data.lua"); in) state = nlohmann::json::parse(in, nullptr, false);
        if (!state.is_object()) state = nlohmann::json::object();
        state["showedWelcomeBonus"] = true;
        std::ofstream(dir / "state-data.lua") << state.dump();
    }
    void startWithDriver() {
        app.reset();
        markWelcomeGiven();
        context.emplace(AppContext{*eng, registry, options});
        running = startApp(*context);
    }
    // The app goes before the engine it listens to.
    void TearDown() override {
        running.reset();
        ShellTest::TearDown();
    }
    std::optional<std::string> run(std::vector<std::string> words) {
        const auto* command = registry.findCommand(words[0]);
        EXPECT_NE(command, nullptr);
        words.erase(words.begin());
        return command ? command->handler(words) : std::optional<std::string>("no command");
    }

    engine::DriverRegistry registry;
    engine::LaunchOptions options;
    std::optional<AppContext> context;
    std::unique_ptr<RunningApp> running;
};

TEST_F(Driver, PressAndTheAppsStateFieldsGoFromTheMenuIntoAGameAndBack) {
    startWithDriver();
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
}

TEST_F(Driver, NewGameOpensTheGameScreenInThatModeFromAnyScreen) {
    startWithDriver();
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
}

TEST_F(Driver, LanguageSwitchesAtOnceIsSavedAndRefusesCodesOutsideTheList) {
    resourceDir = art::builtAssetsRoot();  // the catalogues and the localized sheets
    makeApp();
    startWithDriver();
    auto* shell = dynamic_cast<App*>(running.get());
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(registry.stateFields()["language"], nullptr);  // chosen 1000 ms after the start
    eng->advance(3100);
    EXPECT_EQ(registry.stateFields()["language"], "en_us");

    EXPECT_EQ(run({"language", "de"}), std::nullopt);
    EXPECT_EQ(registry.stateFields()["language"], "de");
    EXPECT_EQ(shell->context().datablock.localizedFileCode(), "de");
    EXPECT_EQ(shell->gameData().loadState().value()["selectedLanguage"], "de");
    // Every dialog opened after the change speaks the new language.
    EXPECT_EQ(run({"press", "play"}), std::nullopt);
    eng->advance(400);
    ASSERT_TRUE(shell->dialogHandler().getTopDialog());
    EXPECT_EQ(shell->dialogHandler().getTopDialog()->params->title, "Spielmodus wählen");

    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"language", "pt"}, {"language", "de\nfr"}, {"language"}, {"language", "fr", "de"}}) {
        const auto error = run(bad);
        ASSERT_NE(error, std::nullopt);
        EXPECT_EQ(error->find('\n'), std::string::npos) << *error;
        EXPECT_EQ(registry.stateFields()["language"], "de");
        EXPECT_EQ(shell->gameData().loadState().value()["selectedLanguage"], "de");
    }
    EXPECT_NE(run({"language", "pt"})->find("one of en_gb, en_us, zh, fr, de, it, es, ja, vi"), std::string::npos);

    // The next run starts in the saved language.
    running.reset();
    makeApp();
    app->start();
    eng->advance(1100);
    EXPECT_EQ(app->localization().language(), "de");
}

// A game started during the splash stays on screen: the start-up's menu
// timer does not bring the menu (and its falling pieces) over it at 3000 ms.
TEST_F(Driver, NewGameDuringTheSplashKeepsTheMenuAway) {
    startWithDriver();
    eng->advance(500);
    ASSERT_EQ(eng->scenes().currentSceneName(), "scripts.splash");
    EXPECT_EQ(run({"new-game", "0"}), std::nullopt);
    eng->advance(5000);
    EXPECT_EQ(eng->scenes().currentSceneName(), "scripts.game-scene");
    EXPECT_FALSE(eng->scenes().hasScene("scripts.menu"));
    EXPECT_EQ(registry.stateFields()["mode"], 0);
    // The managers still started at 1000 ms.
    const auto& steps = dynamic_cast<App&>(*running).startupSteps();
    EXPECT_TRUE(std::any_of(steps.begin(), steps.end(), [](const App::Step& s) { return s.name == "GameDataCloud"; }));
}

TEST_F(Driver, ANewGameInTheFrameTheFirstTimeHelpClosesLeavesTheOldGameAlone) {
    // The first game of a mode opens its help; this build answers the help's
    // close on the next frame, 1638-1650 ms after the game starts. A new game
    // in that frame frees the first game's controller before the close runs.
    for (engine::Ms at = 1600; at <= 1700; at += 1000.0 / 60) {
        SCOPED_TRACE(at);
        app.reset();
        eng.reset();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        makeApp();
        app.reset();
        engine::DriverRegistry fresh;  // this run's commands
        markWelcomeGiven();
        AppContext entry{*eng, fresh, options};
        auto runningApp = startApp(entry);
        eng->advance(3100);  // the menu
        const auto command = [&](std::vector<std::string> words) {
            const auto* c = fresh.findCommand(words[0]);
            words.erase(words.begin());
            return c ? c->handler(words) : std::optional<std::string>("no command");
        };
        EXPECT_EQ(command({"new-game", "1"}), std::nullopt);
        eng->advance(at);
        EXPECT_EQ(command({"new-game", "0"}), std::nullopt);
        eng->advance(2500);
        const auto fields = fresh.stateFields();
        EXPECT_EQ(fields["mode"], 0);
        EXPECT_EQ(fields["engineState"], "ENGINE_STATE_READY");
        runningApp.reset();
    }
}

TEST_F(Driver, SavingTheRunningGameWritesTheAuditWithIt) {
    startWithDriver();
    App& shell = dynamic_cast<App&>(*running);
    eng->advance(3100);
    EXPECT_EQ(run({"new-game", "0"}), std::nullopt);
    eng->advance(2500);
    const auto auditFile = [&] { return shell.gameData().loadAudit().value_or(Record()); };
    shell.records().audit["levelsPlayed"] = 7;
    EXPECT_EQ(run({"save-game"}), std::nullopt);
    EXPECT_EQ(auditFile()["levelsPlayed"], 7);
    shell.records().audit["levelsPlayed"] = 8;
    eng->app().suspend();
    EXPECT_EQ(auditFile()["levelsPlayed"], 8);
    eng->app().resume();
    // Leaving for the menu saves it too.
    shell.records().audit["levelsPlayed"] = 9;
    // The first classic game's mode help comes first.
    if (shell.helpHandler().isOpen()) {
        EXPECT_EQ(run({"press", "close"}), std::nullopt);
        eng->advance(400);
    }
    EXPECT_EQ(run({"press", "pause"}), std::nullopt);
    eng->advance(400);
    EXPECT_EQ(run({"press", "menu"}), std::nullopt);
    EXPECT_EQ(auditFile()["levelsPlayed"], 9);
}

TEST_F(Driver, ARefusedSavedGameStartsExactlyOneNewGame) {
    startWithDriver();
    App& shell = dynamic_cast<App&>(*running);
    eng->advance(3100);
    EXPECT_EQ(run({"new-game", "2"}), std::nullopt);
    eng->advance(2500);
    EXPECT_EQ(run({"save-game"}), std::nullopt);
    // A record that reads but cannot be played.
    SavedGame saved = *shell.gameData().loadGame(2);  // Frenzy
    saved.boardData["board"]["10"]["5"]["collectible"] = "yes";
    shell.gameData().saveGame(2, saved.levelData, saved.pointData, saved.feederData, saved.boardData);
    EXPECT_EQ(run({"new-game", "0"}), std::nullopt);  // off the Frenzy screen
    eng->advance(1000);
    EXPECT_EQ(run({"press", "pause"}), std::nullopt);
    eng->advance(400);
    EXPECT_EQ(run({"press", "menu"}), std::nullopt);
    eng->advance(2100);
    ASSERT_EQ(eng->scenes().currentSceneName(), "scripts.menu");

    const int energy = shell.energy().getEnergy();
    const auto count = [&](const std::string& id) {
        const auto ids = shell.services().analyticsLog.eventIds();
        return std::count(ids.begin(), ids.end(), id);
    };
    const auto newGames = count("frenzy:new");
    EXPECT_EQ(run({"press", "play"}), std::nullopt);
    eng->advance(400);
    EXPECT_EQ(run({"press", "frenzy"}), std::nullopt);
    eng->advance(400);
    EXPECT_EQ(run({"press", "continue"}), std::nullopt);
    eng->advance(2500);
    EXPECT_EQ(registry.stateFields()["mode"], 2);
    EXPECT_EQ(count("frenzy:new"), newGames + 1);
    EXPECT_EQ(shell.energy().getEnergy(), energy - 1);  // one bolt for the one new game
}

}  // namespace
