#pragma once
// GameMode: the three ways to play. Saved files, the services' records and
// the driver know a mode by its number (0, 1, 2); the game converts at those
// edges and uses the names everywhere else.

#include <optional>
#include <string>

enum class GameMode {
    GAME_MODE_TUMBRIX = 0,  // the classic mode
    GAME_MODE_RELAPSE = 1,  // Panic
    GAME_MODE_60S = 2,      // Frenzy
};

// The mode's number in saved files, records and reports.
constexpr int gameModeNumber(GameMode mode) { return static_cast<int>(mode); }

// The mode a number stands for; nothing for any other number.
constexpr std::optional<GameMode> gameModeFromNumber(long long number) {
    if (number < gameModeNumber(GameMode::GAME_MODE_TUMBRIX) || number > gameModeNumber(GameMode::GAME_MODE_60S))
        return std::nullopt;
    return static_cast<GameMode>(number);
}

// The word of a mode in analytics event ids: "tumbrix", "panic", "frenzy".
std::string gameModeWord(GameMode mode);
