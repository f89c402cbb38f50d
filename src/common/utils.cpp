/*
 * Splits a count of seconds into clock parts, prints them zero-padded, and measures the straight
 * line between two points; no state is kept between calls.
 */
#include "common/utils.h"

#include <cmath>
#include <cstdio>

namespace utils {

TimeParts formatTimeParts(long long seconds) {
    if (seconds < 0) seconds = 0;
    TimeParts parts;
    parts.hours = seconds / 3600;
    parts.minutes = (seconds - parts.hours * 3600) / 60;
    // 3725 gives 1 hour, then 125 / 60 = 2 minutes, and 5 seconds are left.
    parts.seconds = seconds - (parts.minutes * 60 + parts.hours * 3600);
    return parts;
}

namespace {
// Two digits are the least, not the most: 100 hours print as "100".
std::string twoDigits(long long n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld", n);
    return buf;
}
}  // namespace

std::string formatTime(long long seconds, bool withHours) {
    const TimeParts p = formatTimeParts(seconds);
    if (withHours) return twoDigits(p.hours) + ":" + twoDigits(p.minutes) + ":" + twoDigits(p.seconds);
    return twoDigits(p.minutes) + ":" + twoDigits(p.seconds);
}

double calcDistance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

}  // namespace utils
