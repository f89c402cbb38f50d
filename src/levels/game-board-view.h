#pragma once
// GameBoardView: what the game controller and the level manager show on the
// game screen. The game screen implements it; the defaults draw nothing, which
// is what a game without a screen (headless, tests) shows.

#include <optional>
#include <string>

#include "grid/board-grid.h"
#include "levels/game-mode.h"
#include "platform/color.h"

// Told when the game screen's clean-board effect has played.
class CleanUpObserver {
public:
    virtual ~CleanUpObserver() = default;
    virtual void cleanUpEffectDone() = 0;
};

class GameBoardView {
public:
    virtual ~GameBoardView() = default;

    // The mode's texts and meters.
    virtual void createEnergyText() {}
    virtual void createStarText() {}
    virtual void createLevelText() {}
    virtual void createLivesText() {}
    virtual void updateGameMode(GameMode /*mode*/) {}
    virtual void setProgressMeterVisible(bool /*visible*/) {}
    virtual void setTimerMeterVisible(bool /*visible*/) {}

    // Each shows its value only where the mode created that text.
    virtual void updateScore(long long /*score*/) {}
    virtual void updateLevel(int /*level*/) {}
    virtual void updateLives(int /*lives*/) {}
    virtual void updateStars(long long /*stars*/) {}
    virtual void updateEnergy(int /*energy*/) {}

    virtual void progressUpdate(int /*percentage*/) {}
    virtual void timerUpdate(int /*percentage*/, int /*seconds*/) {}
    virtual void showComboMessage(int /*combo*/, std::optional<PiecePos> /*position*/) {}
    virtual void showPointEarnedEffect(long long /*points*/, PiecePos /*position*/, int /*pieces*/) {}
    virtual void showLevelUpEffect() {}
    virtual void shake() {}

    // The controller's messages and effects.
    virtual void showSwipeMessage() {}
    virtual void showFeederBonusScore(long long /*points*/) {}
    // Plays the clean-board effect and tells the observer 1500 ms later.
    virtual void showCleanUpEffect(CleanUpObserver& /*observer*/) {}
    virtual void showCleanupScore(long long /*points*/) {}
    virtual void showLivePieceEffectStart(int /*lives*/, std::optional<PiecePos> /*position*/) {}
    virtual void showStarPieceEffectStart(int /*stars*/, std::optional<PiecePos> /*position*/) {}
    virtual void changeColor(const engine::Color& /*tint*/) {}
    virtual void resetColor() {}
    // The level-up countdown: 5 down to 1 are shown, 0 shows nothing.
    virtual void showDelayForLevelUp(int /*seconds*/, bool /*frenzy*/) {}
    virtual void showBonusScore(long long /*points*/) {}
    virtual void hideBonusScore() {}
    virtual void showBombBonusEffect(long long /*points*/, PiecePos /*position*/) {}
    // Releases the board's display objects (leaving for the menu).
    virtual void removeBoard() {}
};

// The screen of the times no game screen exists: every operation does nothing.
GameBoardView& noGameBoard();
