/*
 * Wires one game together and steers its life. The constructor hands the controller either the
 * parts from the ports or the context's own defaults; open prepares the controller and level
 * manager once, and starting or continuing a game goes through it when needed. Without a screen, a
 * timer answers the clean-board effect in the view's place.
 */
#include "board/game-context.h"

#include "board/tumbrix-utils.h"
#include "platform/engine.h"
#include "platform/group.h"
#include "tvn/timer.h"

HeadlessGameBoard::~HeadlessGameBoard() { timers_.cancel(pending_); }

void HeadlessGameBoard::showCleanUpEffect(CleanUpObserver& observer) {
    // A restarted effect replaces the one still waiting, so only the newest is answered.
    timers_.cancel(pending_);
    pending_ = timers_.startTimer(GameContext::CLEAN_UP_EFFECT_TIME, [this, &observer] {
        // Cleared before the observer is told, so an effect it starts from there keeps its own
        // timer id.
        pending_ = {};
        observer.cleanUpEffectDone();
    });
}

// The controller keeps references to the default view, tutorial and rounds, so those members are
// declared ahead of it and outlive it.
GameContext::GameContext(engine::Engine& e, TVNTimer& t, GameContextPorts ports)
    : engine(e),
      timers(t),
      levels(t, e.log(), ports.levels),
      headlessView_(t),
      gameLayer_(ports.gameLayer ? ports.gameLayer : engine::Group::create()),
      effectsLayer_(ports.effectsLayer ? ports.effectsLayer : engine::Group::create()),
      controller(TumbrixEngineServices{e, t, levels, TumbrixUtils::create(e, t, ports.layout, ports.gameSheet),
                                       ports.tutorial ? *ports.tutorial : ownTutorial_,
                                       ports.rounds ? *ports.rounds : ownRounds_}) {
    controller.setGameBoard(ports.view ? ports.view : &headlessView_);
    // Built last, on a finished controller, and destroyed first, since its destructor still writes
    // to the controller.
    if (ports.withBoardExtras) extras_.emplace(controller, ports.specialEffects);
    if (ports.panicArt.gameImage || ports.panicArt.stripSprite)
        controller.panicEvents().setImageMakers(ports.panicArt.gameImage, ports.panicArt.stripSprite);
    if (ports.boardEffects) controller.boardEngine().utils().setEffects(ports.boardEffects);
    controller.setSavedGameStore(ports.savedGames);
    controller.setSceneGroup(ports.sceneLayer);
}

GameContext::~GameContext() {
    // The listener captures this context and must not stay behind it.
    if (touchListener_) engine.touch().removeAppListener(*touchListener_);
}

void GameContext::listenToTouches() {
    if (touchListener_) return;
    touchListener_ = engine.touch().addAppListener([this](const engine::TouchEvent& event) {
        if (!controller.didInit()) return false;
        controller.processTouch(event);
        return true;
    });
}

// The first call sets the mode even if the level manager already has it; later calls with the same
// mode change nothing.
void GameContext::open(GameMode mode) {
    if (!controllerReady_) {
        controller.init(gameLayer_, effectsLayer_);
        levels.levelManager.init();
        controllerReady_ = true;
    } else if (mode == levels.levelManager.getGameMode()) {
        return;
    }
    levels.levelManager.setGameMode(mode);
}

void GameContext::startNewGame(GameMode mode) {
    // A running game may be anywhere in its level, its countdown or its end:
    // it is left as for the menu, so none of its timers acts on the new one.
    if (running_ && controller.didInit()) controller.endGame(true);
    open(mode);
    running_ = true;
    controller.newGame();
}

void GameContext::continueGame(const SavedGame& saved) {
    // The saved game's mode is not looked at here: an unopened context opens in the level
    // manager's current mode.
    if (!controllerReady_) open(levels.levelManager.getGameMode());
    running_ = true;
    // A refused game is answered with a new game by the controller itself.
    controller.loadGame(saved);
}

void GameContext::endGame(bool hard) {
    running_ = false;
    controller.endGame(hard);
}

void GameContext::destroy() {
    running_ = false;
    controller.destroy();
    controller.setGameBoard(nullptr);
}
