/*
 * Converts game state to records and reads saved records back into checked parts. readSavedGame
 * takes the level, the points and the feeder, fits them to the mode, and reads the board last; the
 * first part that fails ends the reading with a reason. Missing essentials refuse the save, while
 * many lesser values are defaulted or clamped instead. The store passes records through without
 * these checks, so a loaded game has to go through readSavedGame before play.
 */
#include "board/saved-game.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "board/tumbrix-difficulty.h"
#include "grid/tumbrix-constants.h"
#include "levels/power-up-grid.h"

Record FeederData::toRecord() const {
    return Record{{"rowsCount", rowsCount}, {"speed", speed}, {"speedIncrement", speedIncrement}};
}

// Needs all three numbers; one that is missing, not numeric or not finite refuses the whole
// record. Values that are merely out of range are repaired below.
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
        // The cast drops the fraction, so 7.9 becomes 7 and -7.9 becomes -7.
        return static_cast<int>(std::clamp(v, -static_cast<double>(bound), static_cast<double>(bound)));
    };
    FeederData data;
    // whole lets negatives down to -bound through, so a count of -5 is raised to 0 here.
    data.rowsCount = std::max(0, whole(*rows, SAVED_MAX_ROWS_COUNT));
    // A speed outside the range is replaced by 300, not moved to the nearer limit.
    data.speed = (*speed >= SAVED_MIN_SPEED && *speed <= SAVED_MAX_SPEED) ? *speed : 300;
    // Unlike the row count, the increment may stay negative.
    data.speedIncrement = whole(*increment, SAVED_MAX_SPEED_INCREMENT);
    return data;
}

void GameDataSavedGameStore::saveGame(GameMode mode, const SavedGame& game) {
    // Filed under the mode's number, the same key loadGame asks for; changing gameModeNumber would
    // part existing saves from their modes.
    data_.saveGame(gameModeNumber(mode), game.levelData, game.pointData, game.feederData, game.boardData);
}

std::optional<SavedGame> GameDataSavedGameStore::loadGame(GameMode mode) {
    return data_.loadGame(gameModeNumber(mode));
}

namespace {

std::optional<double> finiteNumber(const Record& record, const char* key) {
    if (!record.is_object()) return std::nullopt;
    auto it = record.find(key);
    if (it == record.end() || !it->is_number()) return std::nullopt;
    const double v = it->get<double>();
    // A value that is not finite counts as missing, since clamping NaN leaves NaN and casting that
    // to a whole number is undefined.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// Reads true for a real boolean true only; a missing key, a 1 or the text "true" gives false.
bool flag(const Record& record, const char* key) {
    auto it = record.find(key);
    return it != record.end() && it->is_boolean() && it->get<bool>();
}

// The ids of a collectible list that belong in it, in order: the grid's
// power-ups and keys, or the three star pieces.
std::vector<int> itemIds(const Record& record, const char* key, bool (*belongs)(int)) {
    std::vector<int> ids;
    auto it = record.find(key);
    if (it == record.end() || !it->is_array()) return ids;
    for (const auto& v : *it) {
        // Entries that do not belong are skipped, not treated as a reason to refuse the save. A
        // fractional number such as 3.0 is skipped too, and a repeated id is kept.
        if (!v.is_number_integer()) continue;
        const long long id = v.get<long long>();
        // The range is tested on the wide value before narrowing: 4294967297 could otherwise turn
        // into 1 as an int and pass as a real id.
        if (id > 0 && id < 1000 && belongs(static_cast<int>(id))) ids.push_back(static_cast<int>(id));
    }
    return ids;
}

// Clamps before the cast so the result fits; the largest bound used, 1e15, is exact in a double.
long long clampWhole(double v, double low, double high) { return static_cast<long long>(std::clamp(v, low, high)); }

std::optional<LevelData> readLevelData(const Record& record, std::string& problem) {
    const auto level = finiteNumber(record, "level");
    if (!level) {
        problem = "no level number";
        return std::nullopt;
    }
    // A completed level 0 is a game about to replay its first level (saved
    // while an overflow of level 1 was pending or shown).
    const double lowest = flag(record, "levelCompleted") ? 0 : 1;
    // Compared before the fraction is dropped: 0.5 is refused for an unfinished level, while 1.9
    // passes and becomes level 1.
    if (*level < lowest || *level > SAVED_MAX_LEVEL) {
        problem = "level " + std::to_string(static_cast<long long>(*level)) + " out of range";
        return std::nullopt;
    }
    LevelData data;
    data.level = static_cast<int>(*level);
    data.isGameOver = flag(record, "isGameOver");
    data.levelCompleted = flag(record, "levelCompleted");
    // Score and times are optional: a missing one becomes 0, and so does a negative one.
    data.score = clampWhole(finiteNumber(record, "score").value_or(0), 0, 1e15);
    data.remainingTime = static_cast<int>(clampWhole(finiteNumber(record, "remainingTime").value_or(0), 0, 86400));
    data.elapseTime = static_cast<int>(clampWhole(finiteNumber(record, "elapseTime").value_or(0), 0, 86400));
    data.collectibleItems = itemIds(record, "collectibleItems", isGridItem);
    data.collectibleStarItems = itemIds(record, "collectibleStarItems", isCollectibleStar);
    return data;
}

}  // namespace

// The keys must match those readLevelData looks up. A renamed "level" would make saves unreadable,
// while the other fields would quietly fall back to 0, false or an empty list.
Record levelDataToRecord(const LevelData& data) {
    return Record{{"isGameOver", data.isGameOver},
                  {"level", data.level},
                  {"score", data.score},
                  {"remainingTime", data.remainingTime},
                  {"elapseTime", data.elapseTime},
                  {"levelCompleted", data.levelCompleted},
                  {"collectibleItems", data.collectibleItems},
                  {"collectibleStarItems", data.collectibleStarItems}};
}

// readSavedGame refuses a save without this key.
Record pointDataToRecord(const PointData& data) { return Record{{"levelPoints", data.levelPoints}}; }

namespace {

// What the mode and the level allow: the Frenzy game is one level on a clock
// of its own length (the extra-time pieces count up to that length, not past
// it), the other modes have no clock, and a level's rows pushed never pass
// the rows it needs (the push after them ends the level).
void holdToTheMode(SavedGameParts& parts, GameMode mode) {
    LevelData& level = parts.level;
    if (mode == GameMode::GAME_MODE_60S) {
        level.level = 1;
        // Cuts only a clock that is too long; a shorter one and the elapsed time stay as read.
        level.remainingTime = std::min(level.remainingTime, FRENZY_LEVEL_SECONDS);
    } else {
        level.remainingTime = 0;
        level.elapseTime = 0;
        // Depends on the level number, so the level must be in parts before this runs. If the
        // level needs 10 rows, a saved count of 14 becomes 10.
        parts.feeder.rowsCount =
            std::min(parts.feeder.rowsCount, TumbrixDifficulty::calcRequiredRowsForLevel(level.level));
    }
}

}  // namespace

// Returns the parts, or nothing with the reason in problem; on success problem is left untouched.
std::optional<SavedGameParts> readSavedGame(const SavedGame& game, GameMode mode, std::string& problem) {
    SavedGameParts parts;
    auto level = readLevelData(game.levelData, problem);
    if (!level) return std::nullopt;
    parts.level = *level;
    const auto points = finiteNumber(game.pointData, "levelPoints");
    if (!points) {
        problem = "no level points";
        return std::nullopt;
    }
    // Levels points outside the range to its ends, so -20 is read as 0.
    parts.points.levelPoints = clampWhole(*points, 0, 1e15);
    auto feeder = FeederData::fromRecord(game.feederData);
    if (!feeder) {
        problem = "no usable feeder record";
        return std::nullopt;
    }
    parts.feeder = *feeder;
    holdToTheMode(parts, mode);
    // A completed level skips the board, even a damaged one, and parts.board is not filled, so the
    // caller must test it before use.
    if (!parts.level.levelCompleted) {
        // checkRecord answers with a reason when it objects and with nothing when the record may
        // be read.
        if (auto why = BoardData::checkRecord(game.boardData)) {
            problem = "board: " + *why;
            return std::nullopt;
        }
        parts.board = BoardData::fromRecord(game.boardData, nullptr);
        // Reading can still fail after the check has passed, so the result is tested as well.
        if (!parts.board) {
            problem = "board record refused";
            return std::nullopt;
        }
    }
    return parts;
}
