/*
 * Writes a board as nested JSON objects keyed by row and column number, and reads it back in two
 * passes. checkRecord tests the shape and stops at the first problem; fromRecord runs it first, so
 * its own at() lookups find their keys. The second pass is lenient about content: odd numbers turn
 * into empty cells or colour 0 and do not refuse the board.
 */
#include "board/board-data.h"

#include <cmath>

#include "grid/tumbrix-constants.h"
#include "platform/log.h"

namespace {

using nlohmann::json;

// Accepts 3 and 3.0 but not 3.5. The finite test is needed because infinity equals its own floor.
bool isWholeNumber(const json& v) {
    if (v.is_number_integer() || v.is_number_unsigned()) return true;
    if (!v.is_number_float()) return false;
    const double d = v.get<double>();
    return std::isfinite(d) && d == std::floor(d);
}

// A whole number of the record as an int; one beyond int's range answers -1,
// which is no piece value and no colour.
int wholeNumber(const json& v) {
    // Large unsigned numbers are compared before narrowing: 1000000000 passes, 1000000001 gives
    // -1.
    if (v.is_number_unsigned()) {
        const auto u = v.get<unsigned long long>();
        return u > 1000000000ULL ? -1 : static_cast<int>(u);
    }
    // Negative integers and floats come this way. The range test must precede the cast, as
    // converting a double beyond int's range is undefined.
    const double d = v.get<double>();
    return std::fabs(d) > 1e9 ? -1 : static_cast<int>(d);
}

// Only the value is required; a null colour or flag counts as absent. The position text, such as
// "3,7", serves the message alone.
std::optional<std::string> checkCell(const json& cell, const std::string& where) {
    if (!cell.is_object()) return "cell " + where + " is not a record";
    auto value = cell.find("value");
    if (value == cell.end()) return "cell " + where + " has no value";
    if (!isWholeNumber(*value)) return "cell " + where + " has a value that is not a whole number";
    auto colour = cell.find("colorValue");
    if (colour != cell.end() && !colour->is_null() && !isWholeNumber(*colour))
        return "cell " + where + " has a colorValue that is not a whole number";
    auto collectible = cell.find("collectible");
    if (collectible != cell.end() && !collectible->is_null() && !collectible->is_boolean())
        return "cell " + where + " has a collectible flag that is not true or false";
    return std::nullopt;
}

}  // namespace

// An unset colour is left out while colour 0 is written, so the two stay distinct after a round
// trip.
json BoardData::toRecord() const {
    json rows = json::object();
    for (int r = 0; r < BOARD_ROWS; ++r) {
        json cells = json::object();
        for (int c = 0; c < BOARD_COLS; ++c) {
            const SavedCell& s = board[r][c];
            json cell = {{"value", s.value}, {"collectible", s.collectible}};
            if (s.colorValue) cell["colorValue"] = *s.colorValue;
            cells[std::to_string(c)] = std::move(cell);
        }
        rows[std::to_string(r)] = std::move(cells);
    }
    return json{{"board", std::move(rows)}};
}

// Looks up just the keys the board needs, so additional rows, cells or fields do not cause a
// refusal.
std::optional<std::string> BoardData::checkRecord(const json& record) {
    if (!record.is_object()) return std::string("the record is not a record");
    auto rows = record.find("board");
    if (rows == record.end()) return std::string("the record has no board");
    if (!rows->is_object()) return std::string("the board is not a record of rows");
    for (int r = 0; r < BOARD_ROWS; ++r) {
        auto row = rows->find(std::to_string(r));
        if (row == rows->end()) return "row " + std::to_string(r) + " is missing";
        if (!row->is_object()) return "row " + std::to_string(r) + " is not a record of cells";
        for (int c = 0; c < BOARD_COLS; ++c) {
            const std::string where = std::to_string(r) + "," + std::to_string(c);
            auto cell = row->find(std::to_string(c));
            if (cell == row->end()) return "cell " + where + " is missing";
            if (auto why = checkCell(*cell, where)) return why;
        }
    }
    return std::nullopt;
}

std::optional<BoardData> BoardData::fromRecord(const json& record, engine::Log* log) {
    if (auto why = checkRecord(record)) {
        if (log) log->print("ERROR: saved board refused: " + *why);
        return std::nullopt;
    }
    BoardData data;
    const json& rows = record.at("board");
    for (int r = 0; r < BOARD_ROWS; ++r) {
        const json& row = rows.at(std::to_string(r));
        for (int c = 0; c < BOARD_COLS; ++c) {
            const json& cell = row.at(std::to_string(c));
            SavedCell& s = data.board[r][c];
            const int value = wholeNumber(cell.at("value"));
            // Skipping here drops the cell's colour and flag too. A value of 5000000000 arrives as
            // -1 and ends the same way.
            if (!isKnownPieceValue(value)) continue;  // an unknown piece loads as an empty cell
            s.value = value;
            auto colour = cell.find("colorValue");
            if (colour != cell.end() && !colour->is_null()) {
                // Colour 9 becomes 0, whereas a missing or null colour leaves the field unset.
                const int v = wholeNumber(*colour);
                // A colour outside 1..7 is no colour: the piece comes back without one.
                if (v >= 1 && v <= MAX_PIECES)
                    s.colorValue = v;
                else
                    s.colorValue = 0;
            }
            auto collectible = cell.find("collectible");
            // The type test is still needed after the check, which lets null through; get<bool>
            // would throw on it.
            s.collectible = collectible != cell.end() && collectible->is_boolean() && collectible->get<bool>();
        }
    }
    return data;
}
