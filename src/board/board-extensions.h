#pragma once
// BoardExtensions: the operations the game controller hands to the parts
// built beside it (special pieces, level bonus, board clearing, the saving
// of the running game).

#include <functional>

#include "grid/board-grid.h"

// An operation left empty falls back to the plain form noted with it.
struct BoardExtensions {
    // A tapped special piece (empty: the tap does nothing).
    std::function<void(CellIndex)> activateSpecialPieceAtIndex;
    // Starts the level bonus, which ends with the controller's doneAwardBonus
    // (empty: no bonus, doneAwardBonus at once).
    std::function<void()> readyForLevelUp;
    // Clears the board, which ends with notifyLevelUp and boardCleared
    // (empty: the board is emptied at once).
    std::function<void(bool animated)> clearBoard;
    // The Virus' freezing and drops (empty: nothing).
    std::function<void()> virusInfected;
    // The feeder effects' on-screen parts (empty: nothing to end).
    std::function<void()> finishedSlowFeederEffect;
    std::function<void()> finishedStopFeederEffect;
    std::function<void()> removeSlowFeederEffect;
    // Writes audit, the mode's saved game and the cloud holdings (empty:
    // nothing is saved).
    std::function<void()> saveGame;
};
