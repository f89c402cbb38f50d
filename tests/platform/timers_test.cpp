/*
 * Drives the timer queue by hand, frame by frame, and checks when callbacks run and in which
 * order. The rig moves its clock one frame of about 16.7 ms and then hands the new time to the
 * queue, so nothing fires outside a frame. Callbacks write to a log or to counters that the tests
 * read between frames. Several tests start, cancel or clear timers from inside a callback, while
 * the queue is in the middle of firing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/timers.h"

using engine::Clock;
using engine::TimerEvent;
using engine::TimerId;
using engine::Timers;

namespace {

// The timers are built from the clock, so the clock must stay declared before them. Callbacks made
// by note() hold the rig's address, so a rig must not be copied or moved once it has timers.
struct TimerRig {
    Clock clock;
    Timers timers{clock};
    std::vector<std::string> log;

    // The clock moves first; firing before that would test the timers against the time of the
    // previous frame.
    void frame() {
        clock.advanceFrame();
        timers.fire(clock.now());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Runs frames until `ms` have passed.
    void run(double ms) {
        // The loop's small margin absorbs rounding in the summed frame times. Without it run(50)
        // could take a fourth frame after three frames had already made 50 ms.
        const double end = clock.now() + ms;
        while (clock.now() < end - 1e-6) frame();
    }
    TimerId note(double delay, int iterations, std::string name) {
        return timers.start(delay, iterations, [this, name](const TimerEvent&) { log.push_back(name); });
    }
};

}  // namespace

// "first" is created last but is due at 10 ms and leads. "a" and "b" tie at 20 ms and keep the
// order in which they were started.
TEST(Timers, FireByDueTimeThenCreationOrder) {
    TimerRig r;
    r.note(50, 1, "late");
    r.note(20, 1, "a");
    r.note(20, 1, "b");
    r.note(10, 1, "first");
    r.frames(2);  // 33.3 ms: the three early ones are due in the same frame
    EXPECT_EQ(r.log, (std::vector<std::string>{"first", "a", "b"}));
    r.frames(2);
    EXPECT_EQ(r.log.back(), "late");
}

TEST(Timers, ShortDelaysFireOnTheNextFrame) {
    // 16 ms is just short of one frame, so even the longest of these delays is over by the next
    // one.
    for (double delay : {0.0, 0.25, 0.5, 16.0}) {
        TimerRig r;
        r.note(delay, 1, "x");
        EXPECT_TRUE(r.log.empty());
        r.frame();
        EXPECT_EQ(r.log.size(), 1u) << "delay " << delay;
    }
}

TEST(Timers, StartedFromACallbackWaitsForTheNextFrame) {
    TimerRig r;
    r.timers.start(0.25, 1, [&](const TimerEvent&) {
        r.log.push_back("outer");
        // A delay of 0 is due at once, yet it must not join the round being fired. Otherwise a
        // callback that restarts itself with no delay would keep the frame from ending.
        r.note(0, 1, "inner");
    });
    r.frame();
    EXPECT_EQ(r.log, (std::vector<std::string>{"outer"}));
    r.frame();
    EXPECT_EQ(r.log, (std::vector<std::string>{"outer", "inner"}));
}

TEST(Timers, RepeatingFiresAtMostOnceAFrameAndKeepsItsSchedule) {
    TimerRig r;
    std::vector<double> times;
    // An iteration count of 0 means the timer repeats without end.
    r.timers.start(5, 0, [&](const TimerEvent& e) { times.push_back(e.time); });
    r.frames(3);
    EXPECT_EQ(times.size(), 3u);  // would be 10 runs without the frame limit

    // A 1000 ms repeat fires on the frame that reaches each whole second.
    TimerRig s;
    std::vector<int> frames;
    // The next run is counted from the planned time, not from the frame that happened to fire. At
    // 60 frames a second that gives frames 60, 120 and 180, with no drift.
    s.timers.start(1000, 3, [&](const TimerEvent&) { frames.push_back(static_cast<int>(s.clock.frame())); });
    s.run(3500);
    EXPECT_EQ(frames, (std::vector<int>{60, 120, 180}));
}

TEST(Timers, IterationsCountAndTheLastRunIsAlreadyGone) {
    TimerRig r;
    std::vector<int> counts;
    // Starts as true, so the check below holds only if a run marked as last really took place and
    // found the handle dead.
    bool aliveInLast = true;
    TimerId id;
    id = r.timers.start(10, 3, [&](const TimerEvent& e) {
        counts.push_back(e.count);
        if (e.last) aliveInLast = r.timers.isAlive(id);
    });
    r.run(200);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(aliveInLast);
    EXPECT_FALSE(r.timers.isAlive(id));
    EXPECT_EQ(r.timers.size(), 0u);
}

TEST(Timers, CancelFromInsideCallbacks) {
    TimerRig r;
    // Both handles are captured by reference and filled in after the lambda is made. That works
    // because nothing fires before the first frame.
    TimerId self, other;
    int selfRuns = 0;
    self = r.timers.start(10, 0, [&](const TimerEvent&) {
        ++selfRuns;
        EXPECT_TRUE(r.timers.cancel(self));
        EXPECT_TRUE(r.timers.cancel(other));  // due in the same frame, later in line
    });
    other = r.note(10, 1, "other");
    r.run(100);
    EXPECT_EQ(selfRuns, 1);
    EXPECT_TRUE(r.log.empty());
}

TEST(Timers, PauseFreezesTheRemainingTime) {
    TimerRig r;
    TimerId id = r.note(100, 1, "x");
    // Three frames make 50 ms, which leaves half of the delay.
    r.run(50);
    ASSERT_TRUE(r.timers.pause(id));
    EXPECT_TRUE(r.timers.isPaused(id));
    EXPECT_NEAR(*r.timers.remaining(id), 50, 1e-6);
    r.run(1000);
    EXPECT_TRUE(r.log.empty());
    EXPECT_NEAR(*r.timers.remaining(id), 50, 1e-6);
    ASSERT_TRUE(r.timers.resume(id));
    r.frames(2);  // 33 of the 50 ms left
    EXPECT_TRUE(r.log.empty());
    // The third frame completes the 50 ms, so the timer has to fire here and not one frame later
    // through rounding.
    r.frame();
    EXPECT_EQ(r.log.size(), 1u);
}

TEST(Timers, DeadHandlesAreHarmless) {
    TimerRig r;
    TimerId id = r.note(1, 1, "x");
    r.frame();
    EXPECT_FALSE(r.timers.cancel(id));
    EXPECT_FALSE(r.timers.pause(id));
    EXPECT_FALSE(r.timers.resume(id));
    EXPECT_FALSE(r.timers.isAlive(id));
    EXPECT_FALSE(r.timers.remaining(id).has_value());
    // Neither the empty handle nor a number that was never given out may match a timer.
    EXPECT_FALSE(r.timers.cancel(TimerId{}));
    EXPECT_FALSE(r.timers.cancel(TimerId{12345}));
    // A second timer is untouched by operations on the dead one.
    TimerId live = r.note(100, 1, "y");
    // Repeated after a new timer has started: an old handle must not come to name the timer that
    // followed it.
    r.timers.cancel(id);
    EXPECT_TRUE(r.timers.isAlive(live));
}

TEST(Timers, PauseAndResumeOfOneTimerLeaveOthersRunning) {
    TimerRig r;
    TimerId a = r.note(30, 1, "a");
    r.note(30, 1, "b");
    r.timers.pause(a);
    r.run(50);
    EXPECT_EQ(r.log, (std::vector<std::string>{"b"}));
    EXPECT_FALSE(r.timers.pause(a));  // already paused
    // The pause came at once, so "a" still has its full 30 ms to go and fires on the second frame
    // after this.
    r.timers.resume(a);
    r.run(50);
    EXPECT_EQ(r.log, (std::vector<std::string>{"b", "a"}));
}

TEST(Timers, CancelAllFromACallbackStopsTheRestOfTheFrame) {
    TimerRig r;
    r.timers.start(10, 1, [&](const TimerEvent&) {
        r.log.push_back("first");
        r.timers.cancelAll();
    });
    // Also due in the first frame, so it is already in line when the callback above clears the
    // queue.
    r.note(10, 1, "second");
    r.frame();
    EXPECT_EQ(r.log, (std::vector<std::string>{"first"}));
    EXPECT_EQ(r.timers.size(), 0u);
}
