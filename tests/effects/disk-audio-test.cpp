// One minute of a classic game played by the shipped binary through SDL's
// disk audio driver, paced to the wall clock: the file it writes holds sound
// where groups were cleared, and silence between (the music is off).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "run-prismora.h"

namespace fs = std::filesystem;

namespace {

constexpr double WINDOW_S = 0.05;
constexpr double BYTES_PER_SECOND = 44100.0 * 4;  // 16-bit stereo

// Loudness (RMS from 0 to 1) of each 50 ms of the raw file.
std::vector<double> loudness(const std::string& raw) {
    const std::size_t window = static_cast<std::size_t>(WINDOW_S * BYTES_PER_SECOND) / 4 * 4;
    std::vector<double> out;
    for (std::size_t at = 0; at + window <= raw.size(); at += window) {
        double sum = 0;
        for (std::size_t i = at; i < at + window; i += 2) {
            std::int16_t v;
            std::memcpy(&v, raw.data() + i, 2);
            sum += static_cast<double>(v) * v;
        }
        out.push_back(std::sqrt(sum / (window / 2)) / 32768.0);
    }
    return out;
}

TEST(DiskAudio, AMinuteOfPlayIsHeardWhereGroupsWereCleared) {
    const fs::path dir = fs::temp_directory_path() / ("prismora-disk-audio-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "config-data.lua") << R"({"music": false, "sfx": true})";
    // The tutorial and the first classic game's help seen: the level runs from its start.
    std::ofstream(dir / "data" / "state-data.lua")
        << R"({"showedTutorial": true, "showedGameContextHelp": {"0": true}})";
    std::ostringstream script;
    script << "wait 3500\nnew-game 0\nwait 2000\nstate\n";
    for (int n = 0; n < 116; ++n)
        script << "tap-cell " << 10 - (n / 12) % 4 << ' ' << (n * 5) % 12 << "\nstate\nwait 500\n";
    const std::vector<nlohmann::json> states =
        runPrismora(dir, script.str(),
                    "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + (dir / "out.raw").string() + "' PRISMORA_REAL_TIME=1");
    ASSERT_FALSE(states.empty());

    // The times the level started and groups were cleared, from the state lines.
    std::optional<double> start;
    double end = 0;
    std::vector<double> clears;
    for (const nlohmann::json& s : states) {
        ASSERT_TRUE(s["audio"]["muted"]["music"].get<bool>());
        end = s["time"].get<double>() / 1000 + 0.5;
        for (const auto& sound : s["audio"]["sounds"]) {
            if (sound == "level-start" && !start) start = s["time"].get<double>() / 1000;
            if (sound == "piece-destroy") clears.push_back(s["time"].get<double>() / 1000);
        }
    }
    ASSERT_TRUE(start);
    ASSERT_GE(clears.size(), 10u);

    const auto raw = engine::readWholeFile(dir / "out.raw");
    ASSERT_TRUE(raw);
    const std::vector<double> level = loudness(*raw);
    ASSERT_GT(level.size() * WINDOW_S, 55.0);
    constexpr double HEARD = 0.02, QUIET = 0.002;
    // The disk driver writes a little slower than the wall clock: its file
    // runs to the script's end on a clock of its own.
    const double scale = level.size() * WINDOW_S / end;
    ASSERT_GT(scale, 0.9);
    ASSERT_LT(scale, 1.1);
    // The level start's chime is the first sound.
    std::size_t first = 0;
    while (first < level.size() && level[first] < HEARD) ++first;
    EXPECT_GT(first * WINDOW_S, 3.0);

    int heard = 0;
    for (double t : clears) {
        // The pop follows the tap within the frame; allow the disk driver's
        // buffering and drift.
        const auto from = static_cast<std::size_t>(std::max(0.0, (t * scale - 0.5) / WINDOW_S));
        const auto to = std::min(level.size(), static_cast<std::size_t>((t * scale + 0.8) / WINDOW_S));
        double loudest = 0;
        for (std::size_t i = from; i < to; ++i) loudest = std::max(loudest, level[i]);
        if (loudest > HEARD) ++heard;
    }
    EXPECT_EQ(heard, static_cast<int>(clears.size()));
    // Not noise everywhere: long stretches stay silent between the sounds.
    const auto quiet = std::count_if(level.begin(), level.end(), [&](double v) { return v < QUIET; });
    EXPECT_GT(quiet, static_cast<long>(level.size() / 5));
    fs::remove_all(dir);
}

}  // namespace
