// The Panic events on the virtual clock: each event's timing and effect as
// seen by the controller's host, and the waiting Block Storm.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/panic-events.h"
#include "board/panic-roll.h"
#include "platform/engine.h"

namespace {

struct HostLog : PanicEventHost {
    engine::Engine* engine = nullptr;
    std::vector<std::pair<engine::Ms, std::string>> calls;
    std::vector<int> drops;
    bool allowStorm = true;

    void note(std::string what) { calls.emplace_back(engine->now(), std::move(what)); }
    void lockBoard(bool locked) override { note(locked ? "lock" : "unlock"); }
    void dropNewPieces(int count) override {
        drops.push_back(count);
        note("drop");
    }
    void virusInfected() override { note("infect"); }
    void enterSpeedDemonMode() override { note("demon-on"); }
    void exitSpeedDemonMode() override { note("demon-off"); }
    void changeBoardColor(const engine::Color&) override { note("tint"); }
    void resetBoardColor() override { note("untint"); }
    void eventSurvived(PanicEventKind kind) override {
        note(std::string("survived ") + std::string(panicEventName(kind)));
    }
    bool canStartBlockStorm() override { return allowStorm; }
    std::shared_ptr<engine::Group> sceneGroup() override { return nullptr; }

    // Time of the first call of that name; -1 when none.
    engine::Ms at(const std::string& what) const {
        for (const auto& [t, w] : calls)
            if (w == what) return t;
        return -1;
    }
    int count(const std::string& what) const {
        int n = 0;
        for (const auto& c : calls) n += c.second == what;
        return n;
    }
};

struct Fixture : ::testing::Test {
    engine::Engine engine;
    TVNTimer timers{engine.timers()};
    HostLog host;
    std::unique_ptr<PanicEvents> events;

    void SetUp() override { make(7); }
    void make(std::uint64_t seed) {
        engine.random().seed(seed);
        host.engine = &engine;
        PanicEventServices s;
        s.timers = &timers;
        s.tweens = &engine.tweens();
        s.random = &engine.random();
        s.centerX = 240;
        s.centerY = 160;
        events = std::make_unique<PanicEvents>(s, host);
    }
};

// Frames make every step land up to a frame late; chained steps add up.
constexpr double kSlack = 6 * engine::kFrameMs;

TEST_F(Fixture, SpeedDemonRacesForFourSecondsAfterItsShow) {
    events->begin(PanicEventKind::speedDemon);
    EXPECT_EQ(events->current(), PanicEventKind::speedDemon);
    engine.advance(8000);
    // Entry 400 ms, two show steps of 1000 ms, the 100 ms flight off the top.
    EXPECT_NEAR(host.at("demon-on"), 2500, kSlack);
    EXPECT_NEAR(host.at("tint"), host.at("demon-on"), 1);
    EXPECT_NEAR(host.at("demon-off") - host.at("demon-on"), 4000, kSlack);
    EXPECT_EQ(host.count("survived speed-demon"), 1);
    EXPECT_FALSE(events->hasNPC());
    EXPECT_EQ(host.count("untint"), 1);
}

TEST_F(Fixture, BlockStormWaitsThenLocksTheBoardAndDropsEachTick) {
    events->begin(PanicEventKind::blockStorm);
    EXPECT_TRUE(events->isBlockStormPending());
    EXPECT_TRUE(events->hasNPC());
    EXPECT_EQ(events->current(), PanicEventKind::blockStorm);
    engine.advance(12000);
    const int k = static_cast<int>(host.drops.size());
    ASSERT_GE(k, 1);
    ASSERT_LE(k, 4);
    for (int d : host.drops) {
        EXPECT_GE(d, 3);
        EXPECT_LE(d, 11);
    }
    // 1500 ms wait and a 1000 ms glide in; k drop ticks, the tick after
    // leaves, and the 1000 ms exit ends the lock.
    EXPECT_NEAR(host.at("lock"), 2500, kSlack);
    EXPECT_NEAR(host.at("unlock") - host.at("lock"), (k + 1) * 1000 + 1000, kSlack);
    EXPECT_EQ(host.count("survived block-storm"), 1);
    EXPECT_FALSE(events->hasNPC());
}

TEST_F(Fixture, VirusInfectsWhenItArrivesAndOnLaterPushes) {
    events->begin(PanicEventKind::virus);
    engine.advance(1200);
    EXPECT_NEAR(host.at("infect"), 1000, kSlack);
    EXPECT_EQ(host.count("infect"), 1);
    events->rowPushed(100);  // no roll while it runs; it infects again
    EXPECT_EQ(host.count("infect"), 2);
    engine.advance(15000);
    EXPECT_EQ(host.count("survived virus"), 1);
    EXPECT_FALSE(events->isVirusRunning());
    events->rowPushed(1);  // gone: no more infection
    EXPECT_EQ(host.count("infect"), 2);
}

TEST_F(Fixture, AVirusStartedByAPushDoesNotInfectTwiceInThatPush) {
    std::uint64_t seed = 1;
    for (;; ++seed) {
        engine::Random probe(seed);
        if (rollPanicEvent(100, probe) == PanicEventKind::virus) break;
    }
    make(seed);
    events->rowPushed(100);
    ASSERT_TRUE(events->isVirusRunning());
    EXPECT_EQ(host.count("infect"), 0);
    engine.advance(1100);
    EXPECT_EQ(host.count("infect"), 1);
}

TEST_F(Fixture, AWaitingBlockStormStopsFurtherRolls) {
    events->begin(PanicEventKind::blockStorm);
    engine::Random copy = engine.random();
    for (int i = 0; i < 20; ++i) events->rowPushed(200);
    // No draw was made: the shared generator is where it was.
    EXPECT_EQ(copy.random(1, 1000000), engine.random().random(1, 1000000));
    events->begin(PanicEventKind::speedDemon);
    EXPECT_EQ(events->current(), PanicEventKind::blockStorm);
}

TEST_F(Fixture, StopCancelsAWaitingBlockStorm) {
    events->begin(PanicEventKind::blockStorm);
    engine.advance(500);
    events->stopNPC(true);  // the level-up countdown or an overflow
    EXPECT_FALSE(events->hasNPC());
    engine.advance(5000);
    EXPECT_EQ(host.at("lock"), -1);
    EXPECT_EQ(host.drops.size(), 0u);
}

TEST_F(Fixture, ABlockStormRefusedAtItsStartIsNotReplaced) {
    host.allowStorm = false;  // e.g. the helping lightning holds the board
    events->begin(PanicEventKind::blockStorm);
    engine.advance(1600);
    EXPECT_FALSE(events->hasNPC());
    engine.advance(5000);
    EXPECT_EQ(host.at("lock"), -1);
}

TEST_F(Fixture, StopWithoutAnimationEndsAtOnceAndReportsSurvival) {
    events->begin(PanicEventKind::speedDemon);
    engine.advance(300);  // mid-entry
    events->stopNPC(false);
    EXPECT_FALSE(events->hasNPC());
    EXPECT_EQ(host.count("survived speed-demon"), 1);
    engine.advance(5000);
    // Nothing of the entry or show runs afterwards.
    EXPECT_EQ(host.at("demon-on"), -1);
}

TEST_F(Fixture, StopWithAnimationDuringTheStormLeavesAndUnlocks) {
    events->begin(PanicEventKind::blockStorm);
    engine.advance(2700);
    ASSERT_NE(host.at("lock"), -1);
    events->stopNPC(true);
    engine.advance(1100);
    EXPECT_NE(host.at("unlock"), -1);
    EXPECT_FALSE(events->hasNPC());
}

TEST_F(Fixture, ABlockStormStoppedDuringItsEntryReleasesNoLockItNeverTook) {
    // Another effect (a line destroyer, the lightning) may hold the board:
    // an unlock from a storm that never locked would end that hold early.
    for (bool animated : {true, false}) {
        SCOPED_TRACE(animated);
        host.calls.clear();
        events->begin(PanicEventKind::blockStorm);
        engine.advance(2000);  // the 1500 ms wait, then half its glide in
        ASSERT_EQ(events->current(), PanicEventKind::blockStorm);
        ASSERT_EQ(host.count("lock"), 0);
        events->stopNPC(animated);
        engine.advance(3000);
        EXPECT_FALSE(events->hasNPC());
        EXPECT_EQ(host.count("lock"), 0);
        EXPECT_EQ(host.count("unlock"), 0);
        EXPECT_EQ(host.count("survived block-storm"), 1);
    }
    // A storm that did take the board still lets go of it once.
    host.calls.clear();
    events->begin(PanicEventKind::blockStorm);
    engine.advance(2700);
    events->stopNPC(false);
    EXPECT_EQ(host.count("lock"), 1);
    EXPECT_EQ(host.count("unlock"), 1);
}

TEST_F(Fixture, EndedWhenEveryTimerAndTweenWasCancelled) {
    // Leaving for the menu cancels every tween and timer; the event then ends
    // without animation and no step of it runs later.
    events->begin(PanicEventKind::virus);
    engine.advance(2500);
    engine.tweens().cancelAll();
    timers.cancelAll();
    events->stopNPC(false);
    EXPECT_FALSE(events->hasNPC());
    EXPECT_EQ(host.count("survived virus"), 1);
}

}  // namespace
