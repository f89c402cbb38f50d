/*
 * Runs a repeating timer that calls the sparkle callback; on a small device the timer still runs
 * but calls nothing.
 */
#include "levels/shine-effect-manager.h"

#include "tvn/timer.h"

ShineEffectManager::ShineEffectManager(TVNTimer& timers, bool smallDevice, std::function<void()> sparkle)
    : timers_(timers), smallDevice_(smallDevice), sparkle_(std::move(sparkle)) {}

void ShineEffectManager::start() {
    stop();
    loop_ = timers_.startTimer(
        PERIOD_MS,
        [this] {
            if (!smallDevice_ && sparkle_) sparkle_();
        },
        0);
}

void ShineEffectManager::stop() {
    timers_.cancel(loop_);
    // Cleared so that running() answers false.
    loop_ = {};
}
