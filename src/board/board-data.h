#pragma once
// BoardData: the saved form of the board, one SavedCell per cell, and its
// check. A record from a file, the cloud or an earlier edition is read
// strictly: a wrong shape is refused as a whole (the caller starts a new
// board), an unknown piece value loads as an empty cell.

#include <array>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "board/board-rules.h"

namespace engine {
class Log;
}

struct SavedCell {
    int value = 0;                  // 0 empty, 1..7 a colour, 101..125 a special piece
    std::optional<int> colorValue;  // a colour-destroy piece's colour; 0 for other cells
    bool collectible = false;
    bool operator==(const SavedCell&) const = default;
};

struct BoardData {
    BoardGrid<SavedCell> board{};

    // {"board": {"0": {"0": {"value":..,"colorValue":..,"collectible":..}, ...}, ...}}
    nlohmann::json toRecord() const;
    // Nothing, with one log line, for a record of the wrong shape.
    static std::optional<BoardData> fromRecord(const nlohmann::json& record, engine::Log* log);
    // The reason a record is refused; nothing when it is well formed.
    static std::optional<std::string> checkRecord(const nlohmann::json& record);

    bool operator==(const BoardData&) const = default;
};
