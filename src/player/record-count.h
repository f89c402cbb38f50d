#pragma once
// Reading counts and clock values out of saved records and cloud values. A
// value counts only when it is a finite whole number of 0 or more up to a
// bound: a JSON number (a fraction is floored) or decimal text ("12",
// "12.5"). Exponents, hexadecimal, "inf", "nan", negatives and anything past
// the bound are not numbers here, so a hand-edited or hostile file can never
// give the player a negative or absurd balance.

#include <cstdint>
#include <optional>

#include "player/game-data.h"

// Large enough for any wall-clock second and any count a player can reach.
inline constexpr std::int64_t kMaxRecordCount = 9'007'199'254'740'992;  // 2^53

std::optional<std::int64_t> wholeCount(const Record& value, std::int64_t bound = kMaxRecordCount);
