/*
 * Keeps two kinds of time: a frame clock computed from a frame count plus an offset, and wall
 * clocks taken from the system, a set value or that frame clock.
 */
#include "platform/clock.h"

#include <algorithm>

namespace engine {

void Clock::advanceFrame() {
    const Ms before = now_;
    ++frame_;
    now_ = offset_ + static_cast<Ms>(frame_) * 1000.0 / kFramesPerSecond;
    delta_ = now_ - before;
}

void Clock::advanceFrameTo(Ms realNow) {
    const Ms before = now_;
    ++frame_;
    const Ms exact = offset_ + static_cast<Ms>(frame_) * 1000.0 / kFramesPerSecond;
    // Follow the real time, but never run backwards or stand still.
    const Ms target = std::max(realNow, before + 1.0);
    // Moves the offset so that frame-count time meets the target: if frame 1 ends at 20 ms instead
    // of 16.67, the offset grows by 3.33 and a following advanceFrame lands on 36.67.
    offset_ += target - exact;
    now_ = target;
    delta_ = now_ - before;
}

std::int64_t SystemTime::secondsSinceEpoch() const { return static_cast<std::int64_t>(std::time(nullptr)); }

CalendarDate SystemTime::today() const {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

namespace {
CalendarDate utcDate(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    return {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday};
}
}  // namespace

CalendarDate ManualSystemTime::today() const { return utcDate(seconds_); }

std::int64_t VirtualWallClock::secondsSinceEpoch() const {
    // Cuts to whole seconds: 1999 ms add 1.
    return start_ + static_cast<std::int64_t>(clock_.now() / 1000.0);
}

CalendarDate VirtualWallClock::today() const { return utcDate(secondsSinceEpoch()); }

}  // namespace engine
