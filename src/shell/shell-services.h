#pragma once
// The operations the shell's screens and dialogs call in parts of the game
// that live elsewhere (the game controller, the menu's services, the image
// sheets). Each interface has a default that does nothing, which is what the
// screens get until the real component is bound.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "grid/board-grid.h"
#include "levels/game-mode.h"
#include "player/game-data.h"

namespace engine {
class Group;
class ImageSheet;
struct TouchEvent;
}  // namespace engine
class GameBoardView;
class TumbrixUtils;

// The game controller as the game screen, the dialogs and the app events use it.
class GameSession {
public:
    virtual ~GameSession() = default;
    // Whether the controller exists (between init and destroy).
    virtual bool exists() const { return false; }
    // Builds the controller on the game screen's layers for a mode.
    virtual void init(const std::shared_ptr<engine::Group>& /*sceneGroup*/,
                      const std::shared_ptr<engine::Group>& /*gameGroup*/,
                      const std::shared_ptr<engine::Group>& /*effectsGroup*/,
                      const std::shared_ptr<TumbrixUtils>& /*utils*/, GameBoardView& /*view*/, GameMode /*mode*/) {}
    virtual void newGame() {}
    virtual void loadGame(const SavedGame& /*game*/) {}
    // Ends the running game, saving it; hard also cancels every tween and
    // every registered timer.
    virtual void endGame(bool /*hard*/) {}
    virtual void destroy() {}
    // Saves the running game (nothing while none runs).
    virtual void saveGame() {}
    virtual void processTouch(const engine::TouchEvent& /*event*/) {}
    virtual GameMode gameMode() const { return GameMode::GAME_MODE_TUMBRIX; }
    // The first game's coach marks are on screen (the pause does not open).
    virtual bool isTutorialShowing() const { return false; }
    // The centre-relative point the coach marks' step asks the player to
    // tap; none while no step shows.
    virtual std::optional<PiecePos> tutorialTarget() const { return std::nullopt; }
};

// What the menu calls in the rewards and the hud (the service fronts it
// reaches through the context). The defaults stand for a build without them:
// the welcome pack and the daily bonus end at once.
class MenuServices {
public:
    virtual ~MenuServices() = default;
    // Starts the welcome pack; `done` runs when it ends.
    virtual void startWelcomeBonus(std::function<void()> done) { done(); }
    virtual bool checkDailyBonus() { return false; }
    virtual void startDailyBonus(std::function<void()> done) { done(); }
    // The app's hud has just slid in or out (the app's slot moves it first).
    virtual void showHud() {}
    virtual void hideHud() {}
};

// What the game screen builds from later parts: the timer and progress
// meters, the animated background, the power-up grid's refresh and the cloud
// poll. The defaults draw nothing.
class GameScreenParts {
public:
    virtual ~GameScreenParts() = default;
    virtual void initMeters(engine::Group& /*boardGroup*/) {}
    virtual void destroyMeters() {}
    virtual void showProgressMeter(bool /*visible*/) {}
    virtual void showTimerMeter(bool /*visible*/) {}
    virtual void progressUpdate(int /*percent*/) {}
    virtual void timerUpdate(int /*percent*/, int /*seconds*/) {}
    virtual void initBackground(engine::Group& /*backgroundGroup*/) {}
    virtual void loadBackground() {}
    virtual void stopCloudPoll() {}
};

// The shared image sheets by key: "dialog", "menu", "common", "game",
// "help", "localized" (the language's sheet); null when none is loaded.
class SheetSource {
public:
    virtual ~SheetSource() = default;
    virtual std::shared_ptr<const engine::ImageSheet> sheet(const std::string& key) = 0;
};
