#pragma once
// GameContext: one game's controller with its board engine and feeder, the
// level manager and its managers and fronts, wired together and owned for
// the run. The app (ControllerSession, one per game screen) and the tests
// wire a game only through it: what another subsystem supplies comes in
// GameContextPorts; each part left null is served by a default: no screen
// (the clean-board effect is answered 1500 ms later, as the game screen
// does), layers of its own that nobody draws, no tutorial steps, no prize
// wheel, no art, nothing saved, and LevelContext's defaults. The special
// pieces, level bonus and clearing are put on the board when the ports ask
// for them.
//
// A game starts only through startNewGame or continueGame; open, the game
// screen's create step, builds the controller on the layers before either.

#include <memory>
#include <optional>

#include "board/board-effects.h"
#include "board/board-extras.h"
#include "board/tumbrix-touch-engine.h"
#include "grid/tumbrix-constants.h"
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
    // (off: taps on special pieces do nothing, no bonus is given and the
    // board is emptied at once).
    bool withBoardExtras = false;
    // The special pieces' art and calls outside the board (with the extras).
    std::shared_ptr<SpecialPieceEffects> specialEffects = nullptr;
    // The board's own sprites (lock breaks, attention flashes).
    std::shared_ptr<BoardEffects> boardEffects = nullptr;
    // The Panic events' creatures.
    PanicEventArt panicArt = {};
    // Where the game is saved and continued from.
    SavedGameStore* savedGames = nullptr;
    // The game screen's view group and its game and effects layers.
    std::shared_ptr<engine::Group> sceneLayer = nullptr;
    std::shared_ptr<engine::Group> gameLayer = nullptr;
    std::shared_ptr<engine::Group> effectsLayer = nullptr;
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

    // Initialises the controller on the layers and then the level manager
    // (once), and sets the mode (when it changes).
    void open(GameMode mode);
    // Starts a new game of the mode, opening first when needed; a game still
    // running is first ended as for the menu, with every timer and tween.
    void startNewGame(GameMode mode);
    // Continues a saved game of the open mode (opening first when needed); a
    // saved game that cannot be used starts a new game instead, so exactly
    // one game starts.
    void continueGame(const SavedGame& saved);
    // Ends the running game (saving it); hard also cancels every tween and
    // every registered timer.
    void endGame(bool hard);
    // Takes the controller off its screen; the game is over.
    void destroy();
    bool isRunning() const { return running_; }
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
    bool running_ = false;
    std::optional<engine::ListenerId> touchListener_;

public:
    TumbrixEngine controller;

private:
    std::optional<BoardExtras> extras_;
};
