/*
 * Keeps two sets of handles in step with the engine's timers: the registered ones, and those held
 * by the global pause. Starting a timer registers its handle; cancelling it, or reaching its last
 * run, drops it from both sets. Pausing or resuming a single timer takes it out of the global
 * pause's set only.
 */
#include "tvn/timer.h"

TVNTimer::~TVNTimer() { cancelAll(); }

engine::TimerId TVNTimer::startTimer(engine::Ms delay, Listener listener, int iterations) {
    if (iterations < 0) iterations = 1;
    auto fn = std::make_shared<Listener>(std::move(listener));
    const engine::TimerId id = timers_.start(delay, iterations, [this, fn](const engine::TimerEvent& e) {
        // Bookkeeping comes before the listener, so a cancelAll() made from inside the last run no
        // longer meets this timer.
        if (e.last) {
            registry_.remove(e.id);
            pausedByAll_.erase(e.id);
        }
        if (*fn) (*fn)();
    });
    registry_.add(id);
    return id;
}

void TVNTimer::cancel(engine::TimerId id) {
    if (!id) return;
    timers_.cancel(id);
    registry_.remove(id);
    pausedByAll_.erase(id);
}

void TVNTimer::pause(engine::TimerId id) {
    if (!id) return;
    timers_.pause(id);
    // Paused on its own now, even when the global pause already held it:
    // resumeAll must leave it paused.
    pausedByAll_.erase(id);
}

void TVNTimer::resume(engine::TimerId id) {
    if (!id) return;
    timers_.resume(id);
    pausedByAll_.erase(id);
}

void TVNTimer::cancelAll() {
    while (auto id = registry_.pop()) timers_.cancel(*id);
    pausedByAll_.clear();
}

void TVNTimer::pauseAll() {
    for (engine::TimerId id : registry_.elements()) {
        // Marks only timers this call itself paused; a second pauseAll() skips them and keeps
        // their marks.
        if (timers_.isAlive(id) && !timers_.isPaused(id) && timers_.pause(id)) pausedByAll_.insert(id);
    }
}

void TVNTimer::resumeAll() {
    for (engine::TimerId id : registry_.elements()) {
        if (pausedByAll_.count(id)) timers_.resume(id);
    }
    pausedByAll_.clear();
}
