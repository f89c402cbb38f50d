#pragma once
// ControllerSession: the game controller as the game screen and the dialogs
// use it. Each game screen gets a fresh GameContext whose ports it fills with
// the app's dialogs, texts, energy, holdings, sound, art, layers and saved
// games; the game starts through the context's one start path. The previous
// game lives on until the next screen replaces it, so nothing it still runs
// can reach a freed controller.

#include <memory>

#include "board/game-context.h"
#include "board/saved-game.h"
#include "levels/dialog-opener.h"
#include "levels/player-records.h"
#include "platform/scope.h"
#include "shell/item-manager.h"
#include "shell/shell-context.h"
#include "shell/tutorial.h"

// The level flow's one-time flags over the app's `state` record, saved whole.
class StatePlayerRecords : public PlayerRecords {
public:
    StatePlayerRecords(AppRecords& records, GameData& data);
    // Takes the flags from the app's `state` record again.
    void reload();
    void saveState() override;
    void saveAudit() override;

private:
    AppRecords& records_;
    GameData& data_;
};

// Opens the overlay for the level flow. A screen this build does not have
// (the help pages) counts as shown and closed at once, on the next frame,
// so that what waits for its close goes on; a close still waiting belongs to
// the game that asked for it and ends with it (endPending).
class OverlayDialogOpener : public DialogOpener {
public:
    explicit OverlayDialogOpener(ShellContext& context) : ctx_(context) {}
    void showOverlay(const std::string& scene, const OverlayOptions& options, ModalParams params) override;
    void endPending() { pending_.cancelAll(); }

private:
    ShellContext& ctx_;
    engine::Scope pending_;
};

class GameLevelEffects;
namespace engine {
class DriverRegistry;
}

class ControllerSession : public GameSession {
public:
    // `rounds` is what a Frenzy level's end opens (the prize wheel); null:
    // none, the level flow goes straight on.
    explicit ControllerSession(ShellContext& context, LevelEndRounds* rounds = nullptr);
    ~ControllerSession() override;

    bool exists() const override;
    void init(const std::shared_ptr<engine::Group>& sceneGroup, const std::shared_ptr<engine::Group>& gameGroup,
              const std::shared_ptr<engine::Group>& effectsGroup, const std::shared_ptr<TumbrixUtils>& utils,
              GameBoardView& view, GameMode mode) override;
    void newGame() override;
    void loadGame(const SavedGame& game) override;
    void endGame(bool hard) override;
    void destroy() override;
    void saveGame() override;
    void processTouch(const engine::TouchEvent& event) override;
    GameMode gameMode() const override;
    bool isTutorialShowing() const override;
    std::optional<PiecePos> tutorialTarget() const override;

    // The running game (null before the first game screen).
    GameContext* game() const { return game_.get(); }
    // The running game's coach marks (null before the first game screen).
    Tutorial* tutorial() const { return tutorial_.get(); }

private:
    ShellContext& ctx_;
    StatePlayerRecords records_;
    OverlayDialogOpener dialogs_;
    GameDataSavedGameStore store_;
    // The shine's loop and the sparkle, for the game below.
    std::unique_ptr<GameLevelEffects> levelEffects_;
    // The first game's coach marks, above the game screen; the game uses them.
    std::unique_ptr<Tutorial> tutorial_;
    std::unique_ptr<GameContext> game_;
    ItemManager& grid_;
    LevelEndRounds* rounds_;
    std::unique_ptr<PowerUpFeed> feed_;
    bool alive_ = false;
};

// The driver's `tutorial` field: the coach marks' step while they show (0
// while the first board drops in), else null.
void registerTutorialDriver(engine::DriverRegistry& driver, const ControllerSession& session);
