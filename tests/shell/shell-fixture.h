#pragma once
// A headless app on the virtual clock with its documents in a fresh
// directory, and recording stand-ins for the game controller and the sounds.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "player/achievements.h"
#include "shell/app.h"
#include "shell/controller-session.h"
#include "shell/dialog-handler.h"
#include "shell/game-scene.h"
#include "shell/menu-scene.h"
#include "shell/modal-scene.h"
#include "tvn/timer.h"

// The app's bolts set to a count, as spending and buying would.
inline void setBolts(App& app, int bolts) {
    app.energy().useEnergy(app.energy().getEnergy());
    app.energy().addEnergy(bolts);
}

struct Calls {
    std::vector<std::string> list;
    int count(const std::string& name) const { return static_cast<int>(std::count(list.begin(), list.end(), name)); }
};

class RecordingSession : public GameSession {
public:
    explicit RecordingSession(Calls& calls) : calls_(calls) {}
    bool exists() const override { return exists_; }
    void init(const std::shared_ptr<engine::Group>&, const std::shared_ptr<engine::Group>&,
              const std::shared_ptr<engine::Group>&, const std::shared_ptr<TumbrixUtils>&, GameBoardView&,
              GameMode mode) override {
        exists_ = true;
        calls_.list.push_back("init " + std::to_string(gameModeNumber(mode)));
    }
    void newGame() override { calls_.list.push_back("newGame"); }
    void loadGame(const SavedGame& game) override {
        calls_.list.push_back("loadGame " + game.levelData.value("level", Record(0)).dump());
    }
    void endGame(bool hard) override { calls_.list.push_back(hard ? "endGame hard" : "endGame soft"); }
    void destroy() override {
        exists_ = false;
        calls_.list.push_back("destroy");
    }
    void saveGame() override { calls_.list.push_back("saveGame"); }
    void processTouch(const engine::TouchEvent&) override { calls_.list.push_back("touch"); }
    bool isTutorialShowing() const override { return tutorial; }
    bool tutorial = false;

private:
    Calls& calls_;
    bool exists_ = false;
};

class RecordingSound : public GameSound {
public:
    explicit RecordingSound(Calls& calls) : calls_(calls) {}
    void onSoundOptionChanged() override { calls_.list.push_back("soundOptionChanged"); }
    void pauseAllSounds() override { calls_.list.push_back("pauseAllSounds"); }
    void resumeAllSounds() override { calls_.list.push_back("resumeAllSounds"); }

private:
    Calls& calls_;
};

// The fixture's wall clock (1700000000) falls on 14 November 2023: a `state`
// entry that marks that day's gift as given, for saved states of returning
// players whose tests are not about the daily gift.
inline constexpr const char* kTodaysGiftGiven = R"("dailyBonusAwarded": {"year": 2023, "month": 11, "day": 14})";

class ShellTest : public ::testing::Test {
protected:
    static std::filesystem::path freshDir() {
        std::random_device rd;
        auto dir = std::filesystem::temp_directory_path() /
                   ("prismora-shell-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        return dir;
    }

    void SetUp() override {
        dir = freshDir();
        makeApp();
    }
    void TearDown() override {
        app.reset();
        eng.reset();
        std::filesystem::remove_all(dir);
    }

    // A new run over the same documents directory.
    void makeApp(const engine::DeviceRecord& device = *engine::findDeviceProfile("desktop"),
                 BuildFlavour flavour = BuildFlavour::desktop) {
        app.reset();
        eng.reset();
        engine::EngineConfig config = appEngineConfig(device);
        config.documentsDir = dir;
        config.cachesDir = dir / "caches";
        if (!resourceDir.empty()) config.resourceDir = resourceDir;
        eng = std::make_unique<engine::Engine>(config);
        eng->log().capture(true);
        eng->log().setSink([](std::string_view) {});
        eng->setSystemTime(std::make_unique<engine::ManualSystemTime>(1700000000));
        app = std::make_unique<App>(*eng, nullptr, flavour);
        auto owned = std::make_unique<RecordingSession>(calls);
        session = owned.get();
        app->setGameSession(std::move(owned));
        app->setGameSound(std::make_unique<RecordingSound>(calls));
    }

    static engine::EngineConfig appEngineConfig(const engine::DeviceRecord& device) {
        engine::EngineConfig config;
        config.device = device;
        config.content = appContentArea(device);
        return config;
    }

    // The next run has the first game's coaching behind it (the tutorial and
    // every mode's first-game help), for tests of other flows that would
    // otherwise wait on those.
    void markModeHelpsShown() {
        markTutorialShown();
        markInState("showedGameContextHelp", {{"0", true}, {"1", true}, {"2", true}});
    }
    // The next run has the first game's tutorial behind it, for tests of
    // other flows that would otherwise meet its coach marks.
    void markTutorialShown() { markInState("showedTutorial", true); }
    // Sets one key of the saved `state`, keeping the others.
    void markInState(const std::string& key, const nlohmann::json& value) {
        nlohmann::json state = nlohmann::json::object();
        if (std::ifstream in(dir / "state-data.lua"); in) state = nlohmann::json::parse(in, nullptr, false);
        if (!state.is_object()) state = nlohmann::json::object();
        state[key] = value;
        std::ofstream(dir / "state-data.lua") << state.dump();
    }

    // The real game controller in place of the recording one.
    ControllerSession* bindControllerSession() {
        auto owned = std::make_unique<ControllerSession>(app->context());
        ControllerSession* bound = owned.get();
        app->setGameSession(std::move(owned));
        return bound;
    }

    // The next run has had every achievement's reward on this device, for
    // tests of other flows that would otherwise meet a first unlock's banners.
    void markAchievementsRewarded() {
        Record rewarded = Record::object();
        for (const auto& id : gameServiceIds(BuildFlavour::desktop).achievements) rewarded[id] = true;
        std::ofstream(dir / "audit-data.lua") << Record({{"localAchievementsUnlocked", rewarded}}).dump();
    }

    // Starts the app and runs it into the menu.
    void startToMenu() {
        app->start();
        eng->advance(3100);
        ASSERT_EQ(eng->scenes().currentSceneName(), "scripts.menu");
    }

    // From the menu through the game modes into a new game of a mode.
    void startGame(const std::string& modeWord) {
        ASSERT_TRUE(app->press("play"));
        eng->advance(400);
        ASSERT_TRUE(app->press(modeWord));
        eng->advance(2200);
        ASSERT_EQ(eng->scenes().currentSceneName(), "scripts.game-scene");
    }

    std::vector<std::string> dialogs() const {
        std::vector<std::string> out;
        for (auto& d : app->dialogState()) out.push_back(d.get<std::string>());
        return out;
    }

    GameScene* gameScene() const {
        return dynamic_cast<GameScene*>(eng->scenes().getScene("scripts.game-scene").get());
    }
    MenuScene* menuScene() const { return dynamic_cast<MenuScene*>(eng->scenes().getScene("scripts.menu").get()); }

    void openDialog(const std::string& id, ModalRecordPtr record = nullptr) {
        if (!record) record = std::make_shared<ModalRecord>();
        record->target = "dialog";
        record->id = id;
        ASSERT_TRUE(app->context().openOverlay(record, OverlayStyle::dialog));
        eng->advance(400);
    }

    bool backKey() { return eng->app().key({"back", engine::KeyPhase::up}); }

    std::filesystem::path dir;
    // The art's folder for the runs made after it is set (none: no art).
    std::filesystem::path resourceDir;
    Calls calls;
    RecordingSession* session = nullptr;
    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<App> app;
};
