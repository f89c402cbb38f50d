#include "board/saved-game.h"

#include <algorithm>
#include <cmath>

Record FeederData::toRecord() const {
    return Record{{"rowsCount", rowsCount}, {"speed", speed}, {"speedIncrement", speedIncrement}};
}

std::optional<FeederData> FeederData::fromRecord(const Record& record) {
    if (!record.is_object()) return std::nullopt;
    const auto number = [&](const char* key) -> std::optional<double> {
        auto it = record.find(key);
        if (it == record.end() || !it->is_number()) return std::nullopt;
        const double v = it->get<double>();
        if (!std::isfinite(v)) return std::nullopt;
        return v;
    };
    const auto rows = number("rowsCount");
    const auto speed = number("speed");
    const auto increment = number("speedIncrement");
    if (!rows || !speed || !increment) return std::nullopt;
    // Clamped as numbers first, so that no huge value overflows a whole number.
    const auto whole = [](double v, int bound) {
        return static_cast<int>(std::clamp(v, -static_cast<double>(bound), static_cast<double>(bound)));
    };
    FeederData data;
    data.rowsCount = std::max(0, whole(*rows, SAVED_MAX_ROWS_COUNT));
    data.speed = (*speed >= SAVED_MIN_SPEED && *speed <= SAVED_MAX_SPEED) ? *speed : 300;
    data.speedIncrement = whole(*increment, SAVED_MAX_SPEED_INCREMENT);
    return data;
}

void GameDataSavedGameStore::saveGame(int mode, const SavedGame& game) {
    data_.saveGame(mode, game.levelData, game.pointData, game.feederData, game.boardData);
}

std::optional<SavedGame> GameDataSavedGameStore::loadGame(int mode) { return data_.loadGame(mode); }
