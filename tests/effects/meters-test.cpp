// The meters over a level of the shipped game, as the driver reports them.
#include <gtest/gtest.h>
#include <fstream>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "run-prismora.h"

namespace fs = std::filesystem;

namespace {

class Meters : public ::testing::Test {
protected:
    Meters() : dir(fs::temp_directory_path() / ("prismora-meters-" + std::to_string(getpid()))) {
        fs::create_directories(dir / "data");
        // The tutorial and every mode's first-game help seen: the level runs
        // from its start.
        std::ofstream(dir / "data" / "state-data.lua")
            << R"({"showedTutorial": true, "showedGameContextHelp": {"0": true, "1": true, "2": true}})";
    }
    ~Meters() override { fs::remove_all(dir); }
    std::vector<nlohmann::json> play(int mode, int seconds) {
        std::ostringstream script;
        script << "wait 3500\nnew-game " << mode << "\n";
        for (int i = 0; i < seconds * 4; ++i) script << "wait 250\nstate\n";
        return runPrismora(dir, script.str());
    }
    fs::path dir;
};

TEST_F(Meters, TheProgressMeterFollowsTheLevelsRows) {
    const auto states = play(0, 50);
    ASSERT_EQ(states.size(), 200u);
    double changed = 0;
    nlohmann::json last = 0;
    int before = 0;  // the share of rows before the last push
    int settled = 0;
    int highest = 0;
    bool started = false;
    for (const auto& s : states) {
        const double t = s["time"].get<double>();
        ASSERT_TRUE(s["meters"]["timer"].is_null());
        if (s["level"] != 1) break;  // the next level starts the meter again
        if (s["levelProgress"] != last) {
            before = last.get<int>();
            last = s["levelProgress"];
            changed = t;
        }
        ASSERT_TRUE(s["meters"]["progress"].is_number()) << s.dump();
        // The level start drains the full bar first; then the fill moves 2
        // units a step (a frame) toward each new share of rows.
        if (!started) started = s["meters"]["progress"] == 0;
        if (!started || t - changed < 2000) continue;
        // The controller reports the share of rows as the push begins, the
        // level's count ends it: the bar shows the share before or after.
        const int shown = s["meters"]["progress"].get<int>();
        EXPECT_TRUE(std::abs(shown - last.get<int>()) <= 1 || std::abs(shown - before) <= 1) << t << " " << shown;
        highest = std::max(highest, s["meters"]["progress"].get<int>());
        ++settled;
    }
    EXPECT_GT(settled, 40);
    EXPECT_GE(highest, 50);
}

TEST_F(Meters, TheTimerMeterCountsTheFrenzyDownAStepASecond) {
    const auto states = play(2, 30);
    int checked = 0;
    for (const auto& s : states) {
        ASSERT_TRUE(s["meters"]["progress"].is_null());
        if (!s["timeLeft"].is_number() || s["timeLeft"].get<int>() >= 58) continue;
        ASSERT_TRUE(s["meters"]["timer"].is_number()) << s.dump();
        // One step behind the clock at most: the bar moves 100 ms after each second.
        const double expected = s["timeLeft"].get<int>() * 100.0 / 60;
        EXPECT_NEAR(s["meters"]["timer"].get<int>(), expected, 100.0 / 60 + 1) << s.dump();
        ++checked;
    }
    EXPECT_GT(checked, 80);
}

}  // namespace
