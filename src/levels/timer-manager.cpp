/*
 * Moves remainingTime down and elapseTime up on a repeating one-second timer and tells the
 * observer of each step. init() sets the values and start() only the timer, so init() comes first.
 */
#include "levels/timer-manager.h"

#include <algorithm>
#include <utility>

#include "player/sgs.h"
#include "tvn/timer.h"

TimerManager::~TimerManager() { stop(); }

void TimerManager::init(int timeSeconds, std::string id, TimerObserver* observer) {
    time_ = timeSeconds;
    id_ = std::move(id);
    observer_ = observer;
    remainingTime = timeSeconds;
    elapseTime = 0;
}

void TimerManager::start() {
    stop();
    countdown_ = timers_.startTimer(
        1000, [this] { countdownStep(); }, 0);
}

void TimerManager::pause() { timers_.pause(countdown_); }

void TimerManager::resume() { timers_.resume(countdown_); }

void TimerManager::stop() {
    timers_.cancel(countdown_);
    countdown_ = {};
}

bool TimerManager::isRunning() const { return timers_.isRegistered(countdown_); }

int TimerManager::getRemainingPercentage() const {
    if (time_ <= 0) return 0;
    // Integer division rounds down: 20 of 60 seconds gives 33.
    return remainingTime * 100 / time_;
}

void TimerManager::reverseTime(int seconds) { remainingTime = std::min(remainingTime + seconds, time_); }

void TimerManager::resetTime() { remainingTime = time_; }

void TimerManager::countdownStep() {
    if (remainingTime <= 0) return;
    --remainingTime;
    ++elapseTime;
    // The first second is not reported; reports begin at 2.
    if (elapseTime > 1) sgs_.reportPlayedFrenzyTime(elapseTime);
    if (remainingTime <= 0) {
        // Stopped before the observer is told, so a countdown the observer starts from
        // timerElapsed() is not cancelled here afterwards.
        stop();
        if (observer_) observer_->timerElapsed(id_);
        return;
    }
    remainingTimePercentage_ = getRemainingPercentage();
    if (observer_) observer_->timerTick(id_, remainingTimePercentage_);
}
