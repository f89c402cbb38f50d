#pragma once
// LevelRules: the rules of the level being played as one value: the mode,
// the level number, the game's shared generator (what the rules draw comes
// from it), whether the level is the first game's coached one, and the piece
// skin drawn at its start. The game controller hands it down to the board
// engine whenever any of them changes; the board engine and its feeder read
// the level's difficulty from it (colours, pre-filled rows, the same-colour,
// special, lock, frost and drop chances, the feeder's tick, which special
// pieces may come) rather than ask the controller back. Chances that are
// drawn come from the generator at each ask, in the order the callers ask.

#include "levels/game-mode.h"
#include "platform/random.h"

// The lock chance of a new feeder piece and the lock levels it would get.
struct LockPieceChance {
    int chance = 0;
    bool bronze = false;
    bool silver = false;
    bool gold = false;
};

struct LevelRules {
    GameMode mode = GameMode::GAME_MODE_TUMBRIX;
    int level = 1;
    // Null draws nothing: the chances it would decide do not come up.
    engine::Random* random = nullptr;
    // The first game's coached level: its board has the plain number of rows.
    bool tutorial = false;
    // The piece skin of the level.
    int piecesGroup = 1;

    bool isFrenzy() const { return mode == GameMode::GAME_MODE_60S; }
    bool isPanic() const { return mode == GameMode::GAME_MODE_RELAPSE; }

    // The colours in play.
    int getMaxPieces() const;
    int getPreFilledRows() const;
    // Percent chance of repeating the previous colour: in the board's fill
    // (the level's), and for each new feeder piece (drawn at each ask).
    int getFillSameColorChance() const;
    int getFeedSameColorChance() const;
    // The feeder's tick at this level outside Frenzy, in ms.
    double feederSpeed() const;

    // The feeder's new pieces: the percent chance of a special piece, and
    // the special pieces the feeder may draw at this level.
    int getSpecialPiecesAppearChance() const;
    bool isBombPieceAvailable() const { return true; }
    bool isSlowFeederPieceAvailable() const;
    bool isStopFeederPieceAvailable() const;
    bool isColorDestroyPieceAvailable() const;
    bool isCrossDestroyPieceAvailable() const;
    bool isNuclearBombPieceAvailable() const;
    // Life pieces come only while the level's life flag (the controller's,
    // cleared once one has come) holds.
    bool isOneLifePieceAvailable(bool lifeFlag) const;
    bool isTwoLivesPieceAvailable(bool lifeFlag) const;
    // Frenzy's time pieces come up one time in five (drawn at each ask, in
    // Frenzy only).
    bool isExtraTimePieceAvailable() const;
    // Panic's locked, frozen and dropped pieces (drawn at each ask in the
    // levels that have them).
    LockPieceChance getLockPieceChance() const;
    int getFrozenPieceChance() const;
    int getDropNewPieceFromTopChance() const;
};
