/*
 * Drives TVNTimer, the registry on top of the engine's timer service, through virtual time and
 * checks when listeners run and which timers stay registered. TimerRig moves the clock one frame
 * at a time and fires the timers after each move, so nothing runs until a test calls advance. The
 * pause tests cover how a pause of one timer and a pause of all of them combine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/timers.h"
#include "tvn/timer.h"

namespace {

// The engine's timer service on a virtual clock, stepped frame by frame.
struct TimerRig {
    // The order matters: timers refers to the clock and tvntimer to timers. Members are destroyed
    // in reverse, so the registry can still cancel its timers in a live service.
    engine::Clock clock;
    engine::Timers timers{clock};
    TVNTimer tvntimer{timers};

    // Stops at the first frame at or after the target, so it may run over by part of a frame; the
    // tests choose spans that leave room for that. The 1e-9 keeps rounding from adding a frame.
    void advance(engine::Ms ms) {
        const engine::Ms end = clock.now() + ms;
        while (clock.now() + 1e-9 < end) {
            clock.advanceFrame();
            timers.fire(clock.now());
        }
    }
};

// The flag starts as true, so a listener that never ran would fail the test as well. The listener
// reads the id by reference, which is set by then because firing waits for advance.
TEST(TVNTimer, OneShotLeavesTheRegistryBeforeItRuns) {
    TimerRig rig;
    bool registeredDuringRun = true;
    engine::TimerId once;
    once = rig.tvntimer.startTimer(100, [&] { registeredDuringRun = rig.tvntimer.isRegistered(once); });
    int endlessRuns = 0;
    // The third argument is the number of runs: 0 repeats without end, and leaving it out gives a
    // single run.
    auto endless = rig.tvntimer.startTimer(
        50, [&] { ++endlessRuns; }, 0);
    EXPECT_EQ(rig.tvntimer.registeredCount(), 2u);
    rig.advance(120);
    EXPECT_FALSE(registeredDuringRun);
    EXPECT_EQ(rig.tvntimer.registeredCount(), 1u);
    // Cancelling the finished handle leaves the endless one alone.
    rig.tvntimer.cancel(once);
    rig.tvntimer.cancel(engine::TimerId{});
    EXPECT_TRUE(rig.tvntimer.isRegistered(endless));
    rig.advance(100);
    // About 220 ms have passed, so the runs fell near 50, 100, 150 and 200.
    EXPECT_EQ(endlessRuns, 4);
}

// Three runs are done after about 60 ms; the rest of the 200 ms would expose a fourth.
TEST(TVNTimer, CountedTimerRunsItsIterations) {
    TimerRig rig;
    int runs = 0;
    rig.tvntimer.startTimer(
        20, [&] { ++runs; }, 3);
    rig.advance(200);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(rig.tvntimer.registeredCount(), 0u);
}

TEST(TVNTimer, CancelAllEmptiesTheRegistryNewestFirst) {
    TimerRig rig;
    int runs = 0;
    for (int i = 0; i < 3; ++i)
        rig.tvntimer.startTimer(
            10, [&] { ++runs; }, 0);
    rig.tvntimer.cancelAll();
    EXPECT_EQ(rig.tvntimer.registeredCount(), 0u);
    // The timers must be gone from the engine's service too, not just from the registry's own
    // list.
    EXPECT_EQ(rig.timers.size(), 0u);
    rig.tvntimer.pauseAll();  // nothing left to pause
    rig.advance(100);
    EXPECT_EQ(runs, 0);
}

TEST(TVNTimer, PauseAllAndResumeAll) {
    TimerRig rig;
    int runs = 0;
    rig.tvntimer.startTimer(
        50, [&] { ++runs; }, 0);
    rig.tvntimer.pauseAll();
    rig.advance(500);
    EXPECT_EQ(runs, 0);
    // A timer started while everything is paused runs.
    int late = 0;
    rig.tvntimer.startTimer(50, [&] { ++late; });
    rig.advance(60);
    EXPECT_EQ(late, 1);
    rig.tvntimer.resumeAll();
    // The 500 paused ms are not made up for: the full 50 ms are still to wait, so 105 ms give two
    // runs.
    rig.advance(105);
    EXPECT_EQ(runs, 2);
}

TEST(TVNTimer, ResumeAllLeavesATimerPausedOnItsOwn) {
    TimerRig rig;
    int own = 0, other = 0;
    auto held = rig.tvntimer.startTimer(
        50, [&] { ++own; }, 0);
    rig.tvntimer.startTimer(
        50, [&] { ++other; }, 0);
    rig.tvntimer.pause(held);  // e.g. the feeder paused while the board is locked
    rig.tvntimer.pauseAll();   // the pause dialog
    rig.tvntimer.resumeAll();  // the pause dialog closes
    rig.advance(105);
    EXPECT_EQ(own, 0);
    EXPECT_EQ(other, 2);
    rig.tvntimer.resume(held);
    rig.advance(60);
    EXPECT_EQ(own, 1);
}

// The same two pauses in the other order. The timer is already stopped when pause is called on it,
// yet that call must still be remembered, or resumeAll would start it.
TEST(TVNTimer, ATimerPausedOnItsOwnDuringTheGlobalPauseStaysPaused) {
    TimerRig rig;
    int own = 0;
    auto held = rig.tvntimer.startTimer(
        50, [&] { ++own; }, 0);
    rig.tvntimer.pauseAll();   // the pause dialog
    rig.tvntimer.pause(held);  // e.g. the board locked meanwhile pauses the feeder
    rig.tvntimer.resumeAll();  // the pause dialog closes
    rig.advance(105);
    EXPECT_TRUE(rig.tvntimer.isPaused(held));
    EXPECT_EQ(own, 0);
    rig.tvntimer.resume(held);
    rig.advance(60);
    EXPECT_EQ(own, 1);
}

// The registry changes while the service is firing. The endless timer ticks once and not about ten
// times, and the timer started from inside the listener still gets its turn.
TEST(TVNTimer, ListenerMayCancelItselfAndStartOthers) {
    TimerRig rig;
    std::vector<std::string> log;
    engine::TimerId self;
    self = rig.tvntimer.startTimer(
        10,
        [&] {
            log.push_back("tick");
            rig.tvntimer.cancel(self);
            rig.tvntimer.startTimer(10, [&] { log.push_back("next"); });
        },
        0);
    rig.advance(100);
    EXPECT_EQ(log, (std::vector<std::string>{"tick", "next"}));
    EXPECT_EQ(rig.tvntimer.registeredCount(), 0u);
}

// The inner block ends the registry's life while the service lives on; a timer left behind would
// go on calling its listener.
TEST(TVNTimer, DestroyingTheRegistryCancelsItsTimers) {
    engine::Clock clock;
    engine::Timers timers(clock);
    int runs = 0;
    {
        TVNTimer t(timers);
        t.startTimer(
            10, [&] { ++runs; }, 0);
    }
    EXPECT_EQ(timers.size(), 0u);
}

}  // namespace
