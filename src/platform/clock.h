#pragma once
// The engine's virtual clock: milliseconds since start, advanced one frame at
// a time. Headless runs step exact frames; a window may make it follow real
// time. Game code never reads the wall clock directly.

#include <cstdint>
#include <ctime>
#include <memory>

namespace engine {

using Ms = double;

inline constexpr int kFramesPerSecond = 60;
inline constexpr Ms kFrameMs = 1000.0 / kFramesPerSecond;

class Clock {
public:
    // Milliseconds since the engine started.
    Ms now() const { return now_; }
    // Frames run so far (0 before the first frame).
    std::int64_t frame() const { return frame_; }
    // Time between the last two frames.
    Ms delta() const { return delta_; }

    // One exact frame step. The time is computed from the frame count so that
    // long headless runs do not drift.
    void advanceFrame();
    // One frame that ends at the given real time (never earlier than now() and
    // at least a frame step when realNow lags). Used by the window loop.
    void advanceFrameTo(Ms realNow);

private:
    Ms now_ = 0;
    Ms delta_ = 0;
    Ms offset_ = 0;  // real-time jumps, so frame-count time stays exact
    std::int64_t frame_ = 0;
};

struct CalendarDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    bool operator==(const CalendarDate&) const = default;
};

// Wall clock and calendar, injectable so that tests fix the date.
class SystemTime {
public:
    virtual ~SystemTime() = default;
    // Whole seconds since the Unix epoch.
    virtual std::int64_t secondsSinceEpoch() const;
    // Today's local date.
    virtual CalendarDate today() const;
};

// A system time that stands still until a test moves it.
class ManualSystemTime : public SystemTime {
public:
    explicit ManualSystemTime(std::int64_t seconds = 0) : seconds_(seconds) {}
    std::int64_t secondsSinceEpoch() const override { return seconds_; }
    // The UTC date of the set time.
    CalendarDate today() const override;
    void set(std::int64_t seconds) { seconds_ = seconds; }
    void advance(std::int64_t seconds) { seconds_ += seconds; }

private:
    std::int64_t seconds_;
};

// A wall clock that starts at a given second and runs with the engine's
// virtual clock (the driver's --now): a script that waits three hours finds
// the wall clock three hours on, however fast it ran.
class VirtualWallClock : public SystemTime {
public:
    VirtualWallClock(const Clock& clock, std::int64_t startSeconds) : clock_(clock), start_(startSeconds) {}
    std::int64_t secondsSinceEpoch() const override;
    // The UTC date of that second.
    CalendarDate today() const override;

private:
    const Clock& clock_;
    std::int64_t start_;
};

}  // namespace engine
