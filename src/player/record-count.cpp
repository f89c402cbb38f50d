/*
 * Sorts a saved value by its JSON type and takes it to a bounded whole number, or to nothing, so
 * callers need no range check of their own.
 */
#include "player/record-count.h"

#include <cmath>
#include <string>

namespace {

std::optional<std::int64_t> fromDouble(double v, std::int64_t bound) {
    // The sign is tested before flooring and the range before the cast, since converting an
    // out-of-range double to an integer is undefined.
    if (!std::isfinite(v) || v < 0) return std::nullopt;
    const double whole = std::floor(v);
    if (whole > static_cast<double>(bound)) return std::nullopt;
    return static_cast<std::int64_t>(whole);
}

// Plain decimal text: digits, then at most one point and more digits.
std::optional<std::int64_t> fromText(const std::string& text, std::int64_t bound) {
    std::size_t i = 0;
    std::int64_t whole = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        digits = true;
        // Tests before multiplying, so `whole` cannot overflow. With a bound of 100, "101" stops
        // at its last digit because 10 exceeds 99 / 10 = 9.
        if (whole > (bound - (text[i] - '0')) / 10) return std::nullopt;
        whole = whole * 10 + (text[i] - '0');
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) digits = true;
    }
    // "5." and ".5" pass as 5 and 0; an empty text, "." or a stray space does not.
    if (!digits || i != text.size()) return std::nullopt;
    return whole;
}

}  // namespace

std::optional<std::int64_t> wholeCount(const Record& value, std::int64_t bound) {
    // Comes first because `is_number_integer` is also true for unsigned values, which may exceed
    // the signed range.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(bound)) return std::nullopt;
        return static_cast<std::int64_t>(v);
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < 0 || v > bound) return std::nullopt;
        return v;
    }
    if (value.is_number_float()) return fromDouble(value.get<double>(), bound);
    if (value.is_string()) return fromText(value.get<std::string>(), bound);
    return std::nullopt;
}
