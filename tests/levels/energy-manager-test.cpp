/*
 * Runs EnergyManager over a temporary folder with two clocks moved by hand: wall->advance counts
 * seconds and drives the recharge, eng.advance counts milliseconds and fires timers. One bolt
 * comes back per 900 seconds while the count is below 500. getEnergy just reports the stored
 * count; asking for the remaining time is what credits the elapsed periods and saves them, so the
 * order of the two calls matters in these tests. A restart is a second manager built over the same
 * files.
 */
#include "levels/energy-manager.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "levels/text-lookup.h"
#include "platform/engine.h"
#include "tvn/timer.h"

namespace fs = std::filesystem;

namespace {

// 15 January 2027, 08:00 UTC.
constexpr std::int64_t T0 = 1'800'000'000;

fs::path freshDir() {
    std::random_device rd;
    auto dir =
        fs::temp_directory_path() / ("prismora-energy-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(dir);
    return dir;
}

class EnergyTest : public ::testing::Test {
protected:
    EnergyTest() {
        auto clock = std::make_unique<engine::ManualSystemTime>(T0);
        // The raw pointer is taken before the move empties clock; the engine then owns the object
        // and keeps it alive for the tests.
        wall = clock.get();
        eng.setSystemTime(std::move(clock));
        eng.log().capture(true);
        eng.log().setSink([](std::string_view) {});
    }
    ~EnergyTest() override { fs::remove_all(dir); }

    // A new energy manager over the same files, as at the next start.
    std::unique_ptr<EnergyManager> start() {
        auto e = std::make_unique<EnergyManager>(data, timers, eng);
        e->init();
        return e;
    }
    void writeFile(const std::string& contents) { std::ofstream(dir / GameDataFiles::ENERGY) << contents; }
    Record saved() { return *data.loadEnergy(); }
    // The player's bolts set to a count at the start of a period now.
    std::unique_ptr<EnergyManager> startWith(int bolts) {
        writeFile(Record{{"energy", bolts}, {"genStartedTime", wall->secondsSinceEpoch()}}.dump());
        return start();
    }

    // Members are built in this order: eng needs dir, and data and timers take parts of eng.
    fs::path dir = freshDir();
    engine::Engine eng{engine::EngineConfig{.documentsDir = dir}};
    engine::ManualSystemTime* wall = nullptr;
    GameData data{eng.documents(), eng.log()};
    TVNTimer timers{eng.timers()};
    EnglishText text;
};

TEST_F(EnergyTest, ANewPlayerHasFiftyBoltsAndARunningPeriodSavedAtOnce) {
    auto e = start();
    EXPECT_EQ(e->getEnergy(), 50);
    EXPECT_EQ(e->genStartedTime(), T0);
    EXPECT_EQ(saved(), (Record{{"energy", 50}, {"genStartedTime", T0}}));
    EXPECT_EQ(e->getRechargeRemainingSeconds(), std::nullopt);  // the clock stands at the start
    wall->advance(1);
    EXPECT_EQ(e->getRechargeRemainingSeconds(), 899);
}

TEST_F(EnergyTest, BoltsComeBackAcrossARestart) {
    startWith(10).reset();
    wall->advance(3 * 3600 + 20 * 60);
    auto e = start();
    EXPECT_EQ(e->getEnergy(), 10);  // nothing credited until asked
    // 12,000 seconds hold 13 whole periods and 300 seconds more: this call credits 13 bolts, and
    // 900 - 300 = 600 seconds remain.
    EXPECT_EQ(e->getRechargeRemainingSeconds(), 600);
    EXPECT_EQ(e->getEnergy(), 23);
    EXPECT_EQ(saved()["energy"], 23);
    // The part of the period already run carries over.
    EXPECT_EQ(e->genStartedTime(), T0 + 3 * 3600 + 20 * 60 - 300);
    EXPECT_EQ(e->getRechargeRemainingTime(text), "10 minutes");
}

TEST_F(EnergyTest, RegenerationStopsAtFiveHundredAndAddedBoltsHaveNoCap) {
    auto e = startWith(495);
    wall->advance(2 * 3600);
    // Eight periods have passed, but 495 + 8 stops at 500 and no further period runs.
    EXPECT_EQ(e->getRechargeRemainingSeconds(), std::nullopt);
    EXPECT_EQ(e->getEnergy(), 500);
    EXPECT_EQ(e->genStartedTime(), std::nullopt);
    EXPECT_EQ(e->getRechargeRemainingTime(text), "");

    auto f = startWith(495);
    f->addEnergy(20);
    EXPECT_EQ(f->getEnergy(), 515);
    EXPECT_EQ(f->genStartedTime(), wall->secondsSinceEpoch());  // added bolts leave the period
    f->useEnergy(1);
    EXPECT_EQ(f->genStartedTime(), std::nullopt);
    wall->advance(5000);
    // From 514, the fifteenth spend goes from 500 to 499 and starts a period at the current time.
    for (int i = 0; i < 15; ++i) f->useEnergy(1);
    EXPECT_EQ(f->getEnergy(), 499);
    EXPECT_EQ(f->genStartedTime(), wall->secondsSinceEpoch());  // the period starts when it goes below 500
}

TEST_F(EnergyTest, SpendingNeverGoesBelowZero) {
    auto e = startWith(1);
    e->useEnergy(3);
    EXPECT_EQ(e->getEnergy(), 0);
    EXPECT_EQ(start()->getEnergy(), 0);
}

TEST_F(EnergyTest, AClockSetBackCreditsNothingAndShowsNoCountdown) {
    auto e = startWith(10);
    // The wall clock now stands before the saved start. That start is kept, so the later advance
    // still counts from T0.
    wall->advance(-4000);
    EXPECT_EQ(e->getRechargeRemainingSeconds(), std::nullopt);
    EXPECT_EQ(e->getEnergy(), 10);
    wall->advance(4000 + 900);
    // Exactly 900 seconds past the start, one bolt is credited and a full new period shows, rather
    // than 0.
    EXPECT_EQ(e->getRechargeRemainingSeconds(), 900);
    EXPECT_EQ(e->getEnergy(), 11);
}

TEST_F(EnergyTest, TheTextSaysWholeMinutesElseSeconds) {
    auto e = startWith(10);
    const std::pair<int, const char*> cases[] = {
        {1, "14 minutes"}, {839, "1 minutes"}, {841, "59 seconds"}, {855, "45 seconds"}};
    for (const auto& [elapsed, shown] : cases) {
        // set is absolute, so the cases do not add up. At 839, 61 seconds remain and round down to
        // 1 minute; at 841, 59 remain and show as seconds.
        wall->set(T0 + elapsed);
        EXPECT_EQ(e->getRechargeRemainingTime(text), shown) << elapsed;
    }
}

TEST_F(EnergyTest, ABrokenRecordLoadsAsTheDefaults) {
    // An unusable energy drops the start time with it, whereas a bad start time alone is replaced
    // by now and the count stands. Fractions are cut: 12.8 gives 12. A count of 700 is past the
    // limit, so no period runs.
    const std::pair<const char*, std::pair<int, std::optional<std::int64_t>>> cases[] = {
        {R"({"energy": "lots", "genStartedTime": 5})", {50, T0}},
        {R"({"energy": -3, "genStartedTime": 5})", {50, T0}},
        {R"({"energy": 1e300})", {50, T0}},
        {R"({"genStartedTime": 5})", {50, T0}},
        {R"({"energy": 12.8, "genStartedTime": "soon"})", {12, T0}},
        {R"({"energy": 12, "genStartedTime": -7})", {12, T0}},
        {R"({"energy": 12, "genStartedTime": 1700000000.5})", {12, 1'700'000'000}},
        {R"({"energy": 700})", {700, std::nullopt}},
        {R"("energy")", {50, T0}},
    };
    for (const auto& [file, expected] : cases) {
        writeFile(file);
        auto e = start();
        // Neither getter credits bolts, so the start at 1'700'000'000 still reads as 12 although
        // 100,000,000 seconds have passed.
        EXPECT_EQ(e->getEnergy(), expected.first) << file;
        EXPECT_EQ(e->genStartedTime(), expected.second) << file;
    }
}

TEST_F(EnergyTest, TheCloudsCountWinsOnlyWhenLarger) {
    auto e = startWith(40);
    EXPECT_TRUE(e->syncCloudData("60"));
    EXPECT_EQ(e->getEnergy(), 60);
    EXPECT_EQ(saved()["energy"], 60);
    EXPECT_FALSE(e->syncCloudData(30));
    EXPECT_FALSE(e->syncCloudData("NaN"));
    EXPECT_EQ(e->getEnergy(), 60);
}

TEST_F(EnergyTest, OneDisplayLoopTicksEverySecondAndPausesWithTheGame) {
    auto e = startWith(10);
    std::vector<EnergyTick> ticks;
    e->ticks().add([&](const EnergyTick& t) { ticks.push_back(t); });
    // Three starts must leave one loop, or a second of game time would give three ticks.
    e->startEnergyTimer();
    e->startEnergyTimer();
    e->startEnergyTimer();
    wall->advance(900 - 307);
    eng.advance(1000);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0].countdown, "05:07");
    EXPECT_FALSE(ticks[0].recharged);
    wall->advance(307);
    eng.advance(1000);
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_TRUE(ticks[1].recharged);
    EXPECT_EQ(ticks[1].energy, 11);
    EXPECT_EQ(ticks[1].countdown, "");
    timers.pauseAll();
    eng.advance(5000);
    EXPECT_EQ(ticks.size(), 2u);
    timers.resumeAll();
    eng.advance(1000);
    EXPECT_EQ(ticks.size(), 3u);
    e.reset();
    // The loop must be unregistered with its manager, or a later tick would call into a destroyed
    // object.
    EXPECT_EQ(timers.registeredCount(), 0u);
}

TEST(VirtualWallClock, StartsAtItsSecondAndRunsWithTheGamesClock) {
    engine::Engine eng;
    engine::VirtualWallClock wall(eng.clock(), T0);
    EXPECT_EQ(wall.secondsSinceEpoch(), T0);
    eng.advance(3 * 3600 * 1000 + 20 * 60 * 1000 + 500);
    EXPECT_EQ(wall.secondsSinceEpoch(), T0 + 3 * 3600 + 20 * 60);
    EXPECT_EQ(wall.today(), (engine::CalendarDate{2027, 1, 15}));
}

}  // namespace
