/*
 * Turns the level number and mode flags into difficulty values, mostly by linear ramps held within
 * limits by min or max. Nothing is remembered between calls, and functions given a Random draw
 * afresh, so repeated calls for one level can differ.
 */
#include "board/tumbrix-difficulty.h"

#include <algorithm>

#include "grid/tumbrix-constants.h"

namespace TumbrixDifficulty {

// Level 2 gives 3 colours, level 3 gives 4 and level 20 gives 5, up to MAX_PIECES.
int getMaxPieces(int level) { return std::min(MAX_PIECES, (level <= 2 ? 3 : 4) + level / 20); }

int getPreFilledRows(int level, bool tutorial) {
    if (tutorial) return PRE_FILLED_ROWS;
    return std::min(PRE_FILLED_ROWS_MAX, PRE_FILLED_ROWS + level / 50);
}

// Falls one point every three levels, from 50 to its floor of 10 at level 120.
int getFillSameColorChance(int level) { return std::max(10, 50 - level / 3); }

int getFeedSameColorChance(int level, engine::Random& random) {
    return random.random(std::max(20, 50 - level / 5), 50);
}

double calcPieceFeederSpeedForLevel(bool panic, int level) {
    if (!panic) return FEEDER_NORMAL_SPEED_MS;
    return std::max(FEEDER_FASTEST_SPEED_MS, FEEDER_NORMAL_SPEED_MS - (level - 1) * 0.001);
}

int calcRequiredRowsForLevel(int level) { return 10 + level / 5; }

int getProgress(int rows, int level) {
    if (rows <= 0) return 0;
    // Multiplying first keeps the integer division from losing the percentage: 6 rows at level 10,
    // which needs 12, give 50. Extra rows give more than 100.
    return rows * 100 / calcRequiredRowsForLevel(level);
}

int calcPiecesGroup(bool classic, bool frenzy, int level, engine::Random& random) {
    if (frenzy) return random.random(1, 9);
    // Levels fold into 1 to 16, then four levels share a skin: level 21 becomes 5 and gives skin
    // 2, or 7 in classic. Skins 1 and 9 trade places, so level 1 outside classic gets 9.
    int reduced = std::max(1, level);
    while (reduced > 16) reduced -= 16;
    int skin = (reduced + 3) / 4 + (classic ? 5 : 0);
    if (skin == 1)
        skin = 9;
    else if (skin == 9)
        skin = 1;
    return skin;
}

int getDestroyRandomPieceInterval(int level) {
    if (level < 50) return 6000;
    if (level < 100) return 5000;
    if (level < 200) return 4000;
    if (level < 300) return 3000;
    return 2000;
}

int getSpecialPiecesAppearChance(bool frenzy) { return frenzy ? 3 : 2; }
bool isColorDestroyPieceAvailable(bool frenzy, int level) { return frenzy || level >= 2; }
bool isSlowFeederPieceAvailable(bool frenzy, int level) { return frenzy || level >= 5; }
bool isStopFeederPieceAvailable(bool frenzy, int level) { return frenzy || level >= 9; }
bool isCrossDestroyPieceAvailable(bool frenzy, int level) { return frenzy || level >= 10; }
bool isNuclearBombPieceAvailable(bool frenzy, int level) { return frenzy || level >= 15; }

LockPieceChance getLockPieceChance(bool panic, int level, engine::Random& random) {
    LockPieceChance c;
    if (!panic || level <= 10) return c;
    // Level 11 draws from 3 to 5; the upper bound stops at 10 from level 35.
    c.chance = random.random(3, std::min(10, 3 + level / 5));
    c.bronze = true;
    if (level > 40 && random.random(1, 100) < 50) c.gold = true;
    // Gold is settled first because it brings silver along without another draw.
    if (level > 20) c.silver = c.gold || random.random(1, 100) < 50;
    return c;
}

int getFrozenPieceChance(bool panic, int level, engine::Random& random) {
    if (!panic || level <= 5) return 0;
    return random.random(3, std::min(10, 3 + level / 5));
}

int getDropNewPieceFromTopChance(int level, engine::Random& random) {
    // The upper bound climbs from 5 to 40, reached at level 175.
    return random.random(5, std::min(40, 5 + level / 5));
}

}  // namespace TumbrixDifficulty
