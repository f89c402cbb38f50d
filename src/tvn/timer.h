#pragma once
// TVNTimer: the registry of gameplay timers over the engine's timers. Every
// timer that must stop with the game's pause goes through it, so that the
// game screen can pause, resume or cancel all of them at once.
//
// A timer leaves the registry just before its last run (an endless one stays
// until cancelled). pauseAll pauses every registered running timer and
// remembers which; resumeAll resumes exactly those, never a timer that was
// paused on its own (pause()) before, during or after the global pause.

#include <cstddef>
#include <functional>
#include <unordered_set>

#include "platform/timers.h"
#include "tvn/tvn-list.h"

struct TimerIdHash {
    std::size_t operator()(engine::TimerId id) const { return std::hash<std::uint64_t>{}(id.value); }
};

class TVNTimer {
public:
    using Listener = std::function<void()>;

    explicit TVNTimer(engine::Timers& timers) : timers_(timers) {}
    // Cancels every timer still registered.
    ~TVNTimer();
    TVNTimer(const TVNTimer&) = delete;
    TVNTimer& operator=(const TVNTimer&) = delete;

    // Calls the listener every delay ms, iterations times (0 = endless).
    engine::TimerId startTimer(engine::Ms delay, Listener listener, int iterations = 1);
    // Cancels and unregisters; an empty or dead handle does nothing.
    void cancel(engine::TimerId id);
    // Pauses or resumes one timer; the registry is unchanged.
    void pause(engine::TimerId id);
    void resume(engine::TimerId id);

    // Cancels every registered timer, the most recently registered first.
    void cancelAll();
    // In order of registration.
    void pauseAll();
    void resumeAll();

    bool isPaused(engine::TimerId id) const { return id && timers_.isPaused(id); }
    bool isAlive(engine::TimerId id) const { return id && timers_.isAlive(id); }
    std::size_t registeredCount() const { return registry_.length(); }
    bool isRegistered(engine::TimerId id) const { return registry_.indexOf(id) != 0; }
    engine::Timers& engineTimers() { return timers_; }

private:
    engine::Timers& timers_;
    TVNList<engine::TimerId> registry_;
    // The timers the last pauseAll paused (and nobody resumed since).
    std::unordered_set<engine::TimerId, TimerIdHash> pausedByAll_;
};
