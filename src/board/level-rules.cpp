/*
 * Answers difficulty questions about one level by handing the value's own fields (mode, level,
 * tutorial flag, generator) to the TumbrixDifficulty functions. Nothing is cached here, so a
 * changed field shows in the next answer. The methods that pass on the generator may use up draws,
 * so an extra call can shift what later users of that shared generator get.
 */
#include "board/level-rules.h"

#include "board/tumbrix-difficulty.h"

int LevelRules::getMaxPieces() const { return TumbrixDifficulty::getMaxPieces(level); }

int LevelRules::getPreFilledRows() const { return TumbrixDifficulty::getPreFilledRows(level, tutorial); }

int LevelRules::getFillSameColorChance() const { return TumbrixDifficulty::getFillSameColorChance(level); }

int LevelRules::getFeedSameColorChance() const {
    // TumbrixDifficulty takes the generator by reference, so a null one has to be answered here,
    // with a chance of 0.
    return random ? TumbrixDifficulty::getFeedSameColorChance(level, *random) : 0;
}

double LevelRules::feederSpeed() const { return TumbrixDifficulty::calcPieceFeederSpeedForLevel(isPanic(), level); }

int LevelRules::getSpecialPiecesAppearChance() const {
    return TumbrixDifficulty::getSpecialPiecesAppearChance(isFrenzy());
}

bool LevelRules::isSlowFeederPieceAvailable() const {
    return TumbrixDifficulty::isSlowFeederPieceAvailable(isFrenzy(), level);
}
bool LevelRules::isStopFeederPieceAvailable() const {
    return TumbrixDifficulty::isStopFeederPieceAvailable(isFrenzy(), level);
}
bool LevelRules::isColorDestroyPieceAvailable() const {
    return TumbrixDifficulty::isColorDestroyPieceAvailable(isFrenzy(), level);
}
bool LevelRules::isCrossDestroyPieceAvailable() const {
    return TumbrixDifficulty::isCrossDestroyPieceAvailable(isFrenzy(), level);
}
bool LevelRules::isNuclearBombPieceAvailable() const {
    return TumbrixDifficulty::isNuclearBombPieceAvailable(isFrenzy(), level);
}
bool LevelRules::isOneLifePieceAvailable(bool lifeFlag) const { return !isFrenzy() && lifeFlag; }
// Level 5 still answers false with the flag set; level 6 is the first that can answer true.
bool LevelRules::isTwoLivesPieceAvailable(bool lifeFlag) const { return !isFrenzy() && level >= 6 && lifeFlag; }
// The order of the tests matters: outside Frenzy, or with no generator, the draw is not reached
// and no number is used up. A draw of 20 passes and 21 fails.
bool LevelRules::isExtraTimePieceAvailable() const { return isFrenzy() && random && random->random(1, 100) <= 20; }

LockPieceChance LevelRules::getLockPieceChance() const {
    // The default value has chance 0 and no lock level set.
    return random ? TumbrixDifficulty::getLockPieceChance(isPanic(), level, *random) : LockPieceChance{};
}

int LevelRules::getFrozenPieceChance() const {
    return random ? TumbrixDifficulty::getFrozenPieceChance(isPanic(), level, *random) : 0;
}

int LevelRules::getDropNewPieceFromTopChance() const {
    return random ? TumbrixDifficulty::getDropNewPieceFromTopChance(level, *random) : 0;
}
