#pragma once
// Small helpers shared by every subsystem: time formatting, array shuffling,
// distance.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/random.h"

namespace utils {

struct TimeParts {
    long long hours = 0;
    long long minutes = 0;
    long long seconds = 0;
    bool operator==(const TimeParts&) const = default;
};

// Splits whole seconds into hours, minutes and seconds. Negative input counts
// as 0.
TimeParts formatTimeParts(long long seconds);
// "MM:SS", or "HH:MM:SS" with hours; each part below 10 gets a leading "0".
// Without hours the hours are simply not written (1 h 2 min 5 s is "02:05").
std::string formatTime(long long seconds, bool withHours = false);

// Shuffles in place and answers the same array: for each position i from the
// last down to 2 (1-based), element i swaps with a uniformly drawn position
// from 1 to i.
template <typename T>
std::vector<T>& shuffleArray(std::vector<T>& array, engine::Random& rng) {
    for (std::size_t i = array.size(); i >= 2; --i) {
        const auto j = static_cast<std::size_t>(rng.random(1, static_cast<int>(i)));
        std::swap(array[i - 1], array[j - 1]);
    }
    return array;
}

double calcDistance(double x1, double y1, double x2, double y2);

}  // namespace utils
