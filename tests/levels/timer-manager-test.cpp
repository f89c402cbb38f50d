/*
 * Drives the level countdown on a hand-stepped clock and checks its ticks, its end, pausing,
 * restarting and added time. Advancing the clock fires the engine timers, which run the countdown
 * through the TVN timer; the countdown then calls the observer, whose recorded lists the tests
 * read. Time moves only inside advance(), so results do not depend on the machine's speed.
 */
#include <gtest/gtest.h>

#include "levels/timer-manager.h"
#include "platform/clock.h"
#include "platform/timers.h"
#include "player/online-services.h"
#include "tvn/timer.h"

namespace {

struct Observer : TimerObserver {
    std::vector<int> ticks;
    std::vector<std::string> elapsed;
    void timerTick(const std::string&, int percentage) override { ticks.push_back(percentage); }
    void timerElapsed(const std::string& id) override { elapsed.push_back(id); }
};

// Each member is built from ones declared above it, so the order clock, timers, tvn, timer must be
// kept.
struct TimerManagerTest : ::testing::Test {
    engine::Clock clock;
    engine::Timers timers{clock};
    TVNTimer tvn{timers};
    OnlineServices services;
    TimerManager timer{tvn, services.sgs};
    Observer observer;

    void advance(engine::Ms ms) {
        const engine::Ms end = clock.now() + ms;
        // Moves in whole frames, clock first and then the timers due at that time. The small
        // tolerance keeps a rounding error in the summed frame times from adding one more frame.
        while (clock.now() < end - 1e-9) {
            clock.advanceFrame();
            timers.fire(clock.now());
        }
    }
};

TEST_F(TimerManagerTest, SixtySecondsTickFiftyNineTimesThenElapse) {
    timer.init(60, TimerManager::LEVEL_TIMER_ID, &observer);
    timer.start();
    advance(48'000);
    ASSERT_EQ(observer.ticks.size(), 48u);
    EXPECT_EQ(timer.getRemainingTime(), 12);
    EXPECT_EQ(observer.ticks.back(), 20);  // 20 % first with 12 s left
    // Percentages are cut down, not rounded: with 13 s left, 13 / 60 is 21.67 % and reports 21.
    EXPECT_EQ(observer.ticks[46], 21);
    advance(12'000);
    // The sixtieth step reports the end instead of a tick, hence 59 ticks and not 60.
    ASSERT_EQ(observer.ticks.size(), 59u);
    EXPECT_EQ((std::vector<int>{observer.ticks[0], observer.ticks[1], observer.ticks[2], observer.ticks[3]}),
              (std::vector<int>{98, 96, 95, 93}));
    EXPECT_EQ(observer.ticks.back(), 1);
    EXPECT_EQ(observer.elapsed, std::vector<std::string>{"levelTimer"});
    EXPECT_EQ(timer.elapseTime, 60);
    EXPECT_FALSE(timer.isRunning());
    // A step with no time left does nothing.
    timer.countdownStep();
    EXPECT_EQ(observer.elapsed.size(), 1u);
    EXPECT_EQ(timer.elapseTime, 60);
}

TEST_F(TimerManagerTest, ReportsElapsedSecondsFromTheSecondStep) {
    timer.init(60, TimerManager::LEVEL_TIMER_ID, &observer);
    timer.start();
    advance(1000);
    // The first step reports nothing; the second brings the counter straight to 2, so it never
    // reads 1.
    EXPECT_EQ(services.sgs.counter("secondsPlayedFrenzy"), 0);
    advance(1000);
    EXPECT_EQ(services.sgs.counter("secondsPlayedFrenzy"), 2);
    advance(1000);
    EXPECT_EQ(services.sgs.counter("secondsPlayedFrenzy"), 3);
}

TEST_F(TimerManagerTest, StartingAgainReplacesTheRunningCountdown) {
    timer.init(60, TimerManager::LEVEL_TIMER_ID, &observer);
    timer.start();
    advance(500);
    timer.start();
    advance(10'000);
    // Ten steps after the second start leave 60 - 10 = 50. Were the first countdown still running,
    // its steps would be taken off as well.
    EXPECT_EQ(timer.getRemainingTime(), 50);
    EXPECT_EQ(tvn.registeredCount(), 1u);
}

TEST_F(TimerManagerTest, PauseHoldsTheClock) {
    timer.init(60, TimerManager::LEVEL_TIMER_ID, &observer);
    timer.start();
    advance(2000);
    timer.pause();
    advance(5000);
    EXPECT_EQ(timer.getRemainingTime(), 58);
    timer.resume();
    // The five paused seconds do not count: 60 - 2 = 58 before the pause, and one more second
    // gives 57.
    advance(1000);
    EXPECT_EQ(timer.getRemainingTime(), 57);
    timer.stop();
    advance(5000);
    EXPECT_EQ(timer.getRemainingTime(), 57);
}

TEST_F(TimerManagerTest, ExtraTimeIsCappedAndPercentageWithoutTimeIsZero) {
    EXPECT_EQ(timer.getRemainingPercentage(), 0);
    EXPECT_EQ(timer.getRemainingTime(), 0);
    // A total of zero must give 0 % and not a division by zero.
    timer.init(0, TimerManager::LEVEL_TIMER_ID, &observer);
    EXPECT_EQ(timer.getRemainingPercentage(), 0);
    timer.init(60, TimerManager::LEVEL_TIMER_ID, &observer);
    timer.remainingTime = 50;
    // 50 + 31 = 81 is cut to the full 60, while 20 + 6 = 26 below stays under the cap and gives 26
    // / 60 = 43 %.
    timer.reverseTime(31);
    EXPECT_EQ(timer.getRemainingTime(), 60);
    timer.remainingTime = 20;
    timer.reverseTime(6);
    EXPECT_EQ(timer.getRemainingTime(), 26);
    EXPECT_EQ(timer.getRemainingPercentage(), 43);
    timer.resetTime();
    EXPECT_EQ(timer.getRemainingTime(), 60);
}

}  // namespace
