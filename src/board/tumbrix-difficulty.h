#pragma once
// How the difficulty follows the level number L (first level 1): colours in
// play, pre-filled rows, same-colour chances, the feeder's tick, the rows a
// level needs, the piece skin, the Panic helping lightning's delay and the
// chances of the feeder's special, locked, frozen and dropped pieces. The
// board engine and the feeder read them through the level's LevelRules; the
// game controller uses the rest.

#include <optional>

#include "board/level-rules.h"
#include "platform/random.h"

namespace TumbrixDifficulty {

inline constexpr int PRE_FILLED_ROWS = 4;
inline constexpr int PRE_FILLED_ROWS_MAX = 8;
inline constexpr double FEEDER_NORMAL_SPEED_MS = 300;
inline constexpr double FEEDER_FASTEST_SPEED_MS = 150;

int getMaxPieces(int level);
int getPreFilledRows(int level, bool tutorial);
// Filling the board.
int getFillSameColorChance(int level);
// Feeding: drawn from max(20, 50 - floor(L / 5)) to 50.
int getFeedSameColorChance(int level, engine::Random& random);
// Panic slows down by a thousandth of a ms a level, never below 150 ms.
double calcPieceFeederSpeedForLevel(bool panic, int level);
int calcRequiredRowsForLevel(int level);
// Percent of the required rows pushed; 0 with none.
int getProgress(int rows, int level);
// Frenzy draws a skin; the others cycle through four skins every 16 levels.
int calcPiecesGroup(bool classic, bool frenzy, int level, engine::Random& random);
// The Panic helping lightning's delay after the last tap, in ms.
int getDestroyRandomPieceInterval(int level);

int getSpecialPiecesAppearChance(bool frenzy);
bool isColorDestroyPieceAvailable(bool frenzy, int level);
bool isSlowFeederPieceAvailable(bool frenzy, int level);
bool isStopFeederPieceAvailable(bool frenzy, int level);
bool isCrossDestroyPieceAvailable(bool frenzy, int level);
bool isNuclearBombPieceAvailable(bool frenzy, int level);
LockPieceChance getLockPieceChance(bool panic, int level, engine::Random& random);
int getFrozenPieceChance(bool panic, int level, engine::Random& random);
int getDropNewPieceFromTopChance(int level, engine::Random& random);

}  // namespace TumbrixDifficulty
