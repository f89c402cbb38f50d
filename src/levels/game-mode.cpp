/*
 * Maps a mode to its analytics word; a value outside the cases also yields "tumbrix".
 */
#include "levels/game-mode.h"

std::string gameModeWord(GameMode mode) {
    switch (mode) {
        case GameMode::GAME_MODE_RELAPSE:
            return "panic";
        case GameMode::GAME_MODE_60S:
            return "frenzy";
        case GameMode::GAME_MODE_TUMBRIX:
            break;
    }
    return "tumbrix";
}
