#pragma once
// Reads a record saved by the earlier edition of the game, which wrote each
// record as a script: an optional preamble, then "local function init", then
// code that builds one table. The text is read as data and never run: the
// reader takes the first table constructor after the marker (a text without
// the marker is read whole) and turns it into a record.
//
// The table grammar is the script language's constructor: `{ name = v,
// ["key"] = v, [3] = v, v, ... }`, fields split by "," or ";", values nil,
// true, false, numbers (decimal or hex, with a sign), quoted and long-bracket
// strings with their escapes, and nested tables; "--" comments anywhere.
// A table whose keys are exactly 1..n (positional or written out) becomes an
// array; any other table, the empty one included, becomes an object whose
// keys are texts ("0" for [0]), which is how the board's rows and cells are
// keyed. A nil value leaves its key out.
//
// Anything else after the table is ignored. A text that does not parse, a
// number that is not finite, a table nested deeper than MAX_DEPTH or a text
// over MAX_BYTES gives nothing.

#include <cstddef>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace ostrelRecord {

inline constexpr std::string_view MARKER = "local function init";
inline constexpr int MAX_DEPTH = 64;
inline constexpr std::size_t MAX_BYTES = 1 << 20;

// The record in the text, or nothing.
std::optional<nlohmann::json> parse(std::string_view text);

}  // namespace ostrelRecord
