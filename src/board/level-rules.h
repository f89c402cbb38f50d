#pragma once
// LevelRules: the rules of the level being played as one value: the mode,
// the level number and the game's shared generator (what the rules draw comes
// from it). The game controller hands it down to the board engine whenever
// the mode or the level number changes; the board engine and its feeder read
// the mode, the level, the feeder's tick and which special pieces may come
// from it, rather than ask the controller back.

#include "levels/game-mode.h"
#include "platform/random.h"

struct LevelRules {
    GameMode mode = GameMode::GAME_MODE_TUMBRIX;
    int level = 1;
    // Null draws nothing: the chances it would decide do not come up.
    engine::Random* random = nullptr;

    bool isFrenzy() const { return mode == GameMode::GAME_MODE_60S; }
    bool isPanic() const { return mode == GameMode::GAME_MODE_RELAPSE; }
    // The feeder's tick at this level outside Frenzy, in ms.
    double feederSpeed() const;
    // The special pieces the feeder may draw at this level.
    bool isBombPieceAvailable() const { return true; }
    bool isSlowFeederPieceAvailable() const;
    bool isStopFeederPieceAvailable() const;
    bool isColorDestroyPieceAvailable() const;
    bool isCrossDestroyPieceAvailable() const;
    bool isNuclearBombPieceAvailable() const;
    // Frenzy's time pieces come up one time in five (drawn at each ask, in
    // Frenzy only).
    bool isExtraTimePieceAvailable() const;
};
