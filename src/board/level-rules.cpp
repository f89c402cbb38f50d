#include "board/level-rules.h"

#include "board/tumbrix-difficulty.h"

double LevelRules::feederSpeed() const { return TumbrixDifficulty::calcPieceFeederSpeedForLevel(isPanic(), level); }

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
bool LevelRules::isExtraTimePieceAvailable() const { return isFrenzy() && random && random->random(1, 100) <= 20; }
