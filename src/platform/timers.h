#pragma once
// Engine timers on the virtual clock.
//
// - start(delay, iterations, fn): fires every delay ms, iterations times
//   (0 = until cancelled; a negative count runs once). A delay shorter than a frame fires on the next frame.
// - Due timers fire in order of due time, ties by creation order.
// - A repeating timer fires at most once a frame; its next due time is the
//   previous due time + delay (so a late timer catches up one frame at a time).
// - pause() freezes the remaining time, resume() continues from it.
// - Handles are weak: every call on a finished or cancelled timer is a no-op.
// - Callbacks may start and cancel timers, their own included. A timer started
//   from a callback never fires in the same frame.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

#include "platform/clock.h"

namespace engine {

struct TimerId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const TimerId&) const = default;
};

struct TimerEvent {
    TimerId id;
    int count = 0;      // how many times this timer has fired, this time included
    Ms time = 0;        // the frame time
    bool last = false;  // no further run follows (the timer is gone already)
};

class Timers {
public:
    using Callback = std::function<void(const TimerEvent&)>;

    explicit Timers(const Clock& clock) : clock_(clock) {}
    Timers(const Timers&) = delete;
    Timers& operator=(const Timers&) = delete;

    TimerId start(Ms delay, int iterations, Callback fn);
    bool cancel(TimerId id);
    bool pause(TimerId id);
    bool resume(TimerId id);
    bool isAlive(TimerId id) const;
    bool isPaused(TimerId id) const;
    // Time left until the next run (frozen while paused); nothing when gone.
    std::optional<Ms> remaining(TimerId id) const;

    // Runs every timer due at `now` (called once a frame by the engine).
    void fire(Ms now);
    void cancelAll();
    std::size_t size() const { return timers_.size(); }

private:
    struct Timer {
        std::uint64_t seq = 0;
        Ms delay = 0;
        Ms due = 0;
        Ms remainingWhenPaused = 0;
        int iterations = 0;
        int count = 0;
        bool paused = false;
        std::shared_ptr<Callback> fn;
    };
    void unqueue(const Timer& t);

    const Clock& clock_;
    std::unordered_map<std::uint64_t, Timer> timers_;
    std::set<std::pair<Ms, std::uint64_t>> queue_;  // running timers by (due, seq)
    std::uint64_t lastSeq_ = 0;
};

}  // namespace engine
