#pragma once
// TimerManager: the Frenzy level clock in whole seconds. Once a second it
// counts down, reports the elapsed seconds to the game services and tells its
// observer the remaining percentage, or that the time is up.

#include <string>

#include "platform/timers.h"

class Sgs;
class TVNTimer;

class TimerObserver {
public:
    virtual ~TimerObserver() = default;
    // After each second that leaves time on the clock.
    virtual void timerTick(const std::string& id, int percentage) = 0;
    // When the time is up.
    virtual void timerElapsed(const std::string& id) = 0;
};

class TimerManager {
public:
    static constexpr const char* LEVEL_TIMER_ID = "levelTimer";

    TimerManager(TVNTimer& timers, Sgs& sgs) : timers_(timers), sgs_(sgs) {}
    ~TimerManager();
    TimerManager(const TimerManager&) = delete;
    TimerManager& operator=(const TimerManager&) = delete;

    // Keeps the three and fills the clock; a running countdown is not touched.
    void init(int timeSeconds, std::string id, TimerObserver* observer);
    // Starts the countdown; a countdown already running is cancelled first, so
    // the clock never counts twice a second.
    void start();
    void pause();
    void resume();
    void stop();
    bool isRunning() const;

    int getRemainingTime() const { return remainingTime; }
    // floor(remaining / time x 100); 0 while no time is set.
    int getRemainingPercentage() const;
    // Adds seconds, never beyond the full time.
    void reverseTime(int seconds);
    void resetTime();

    // One second of the countdown (the timer's step).
    void countdownStep();

    int time() const { return time_; }
    const std::string& id() const { return id_; }
    int remainingTimePercentage() const { return remainingTimePercentage_; }

    // Read and restored by the level manager with a saved Frenzy level.
    int remainingTime = 0;
    int elapseTime = 0;

private:
    TVNTimer& timers_;
    Sgs& sgs_;
    int time_ = 0;
    std::string id_;
    TimerObserver* observer_ = nullptr;
    int remainingTimePercentage_ = 0;
    engine::TimerId countdown_;
};
