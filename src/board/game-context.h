#pragma once
// GameContext: one game's controller with its board engine and feeder, the
// level manager and its managers and fronts, wired together and owned for
// the run (a test makes a fresh one). What another subsystem supplies comes
// in GameContextPorts; each part left null is served by a default: no
// screen (the clean-board effect is answered 1500 ms later, as the game
// screen does), no tutorial steps, no prize wheel, and LevelContext's
// defaults. The special pieces, level bonus and clearing are put on the
// board when the ports ask for them.

#include <memory>
#include <optional>

#include "board/board-extras.h"
#include "grid/tumbrix-constants.h"
#include "board/tumbrix-touch-engine.h"
#include "levels/level-context.h"
#include "platform/listener-list.h"

class TVNTimer;
namespace engine {
class Engine;
class Group;
class ImageSheet;
}  // namespace engine

struct GameContextPorts {
    LevelPorts levels;
    GameBoardView* view = nullptr;
    TutorialGuide* tutorial = nullptr;
    LevelEndRounds* rounds = nullptr;
    std::shared_ptr<const engine::ImageSheet> gameSheet = nullptr;
    BoardLayout layout = {};
    // Puts the special pieces, the level bonus and the clearing on the board
    // (off: the owner wires its own BoardExtras, or taps on special pieces do
    // nothing, no bonus is given and the board is emptied at once).
    bool withBoardExtras = false;
};

// The game screen's timing without its drawing: the clean-board effect ends
// 1500 ms after it starts.
class HeadlessGameBoard : public GameBoardView {
public:
    explicit HeadlessGameBoard(TVNTimer& timers) : timers_(timers) {}
    ~HeadlessGameBoard() override;
    void showCleanUpEffect(CleanUpObserver& observer) override;

private:
    TVNTimer& timers_;
    engine::TimerId pending_;
};

class GameContext {
public:
    static constexpr engine::Ms CLEAN_UP_EFFECT_TIME = 1500;

    GameContext(engine::Engine& engine, TVNTimer& timers, GameContextPorts ports = {});
    ~GameContext();
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    // Starts a game of the mode on layers of its own, ending a running one
    // first with every timer and tween; the controller and the level manager
    // are initialised once, in the game screen's order.
    void startNewGame(int mode);
    // Hands the screen's touches to the controller, as the game screen's
    // touch listener does (for games played without a game screen).
    void listenToTouches();
    // The special pieces and the level's end on the board (null when the
    // ports left them off).
    BoardExtras* boardExtras() { return extras_ ? &*extras_ : nullptr; }

    engine::Engine& engine;
    TVNTimer& timers;
    LevelContext levels;

private:
    HeadlessGameBoard headlessView_;
    TutorialGuide ownTutorial_;
    LevelEndRounds ownRounds_;
    std::shared_ptr<engine::Group> gameLayer_;
    std::shared_ptr<engine::Group> effectsLayer_;
    bool controllerReady_ = false;
    std::optional<engine::ListenerId> touchListener_;

public:
    TumbrixEngine controller;

private:
    std::optional<BoardExtras> extras_;
};
