// The sounds and emitter files the build makes, as the game reads them.
#include "common/particle-designer.h"

#include "platform/audio-mixer.h"
#include "platform/files.h"
#include "platform/log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

const fs::path ASSETS = fs::path(PRISMORA_BUILD_DIR) / "assets";

TEST(BuiltParticles, EverySetReadsAsAuthored) {
    struct Expected {
        const char* name;
        double maxParticles;
        double duration;  // -1: emits until stopped
        bool additive;
    };
    const Expected sets[] = {
        {"piece-destroy-flash", 59, 0.06, true},
        {"piece-destroy-spark", 105, 0.08, true},
        {"star-destroy", 10, 0.9, false},
        {"bonus-piece-destroy-1", 60, 0.06, true},
        {"bonus-piece-destroy-2", 160, 0.06, false},
        {"bonus-piece-destroy-spark", 140, 0.1, true},
        {"slow-feeder", 60, -1, false},
        {"fireworks-1", 1575, 0.08, true},
        {"fireworks-2", 309, 0.35, true},
        {"piece-sparking", 6, 1.2, true},
        {"bomb-wave", 36, 0.05, true},
        {"bomb-piece", 375, 0.08, false},
        {"nuke-wave", 20, 0.25, true},
        {"nuke-flame", 240, 0.8, true},
        {"clear-spark", 40, -1, true},
        {"clear-star", 12, -1, false},
    };
    engine::ResourceReader resources(ASSETS);
    engine::Log log;
    log.capture(true);
    for (const Expected& e : sets) {
        const std::string folder = "images/effects/particles/";
        const std::string texture = folder + e.name + ".png";
        auto p = particleDesigner::loadParams(resources, log, folder + e.name + ".pex", texture);
        ASSERT_TRUE(p) << e.name;
        EXPECT_EQ(p->maxParticles, e.maxParticles) << e.name;
        EXPECT_DOUBLE_EQ(p->duration, e.duration) << e.name;
        EXPECT_EQ(p->blendFuncSource, 770) << e.name;
        EXPECT_EQ(p->blendFuncDestination, e.additive ? 1 : 771) << e.name;
        EXPECT_GT(p->particleLifespan, 0) << e.name;
        EXPECT_GT(p->startColorAlpha, 0) << e.name;
        EXPECT_EQ(p->textureFileName, texture);
    }
    EXPECT_TRUE(log.lines().empty());
}

// Seconds of a mono 16-bit WAV file and its loudest sample (0 to 1).
struct WavSummary {
    double seconds = 0;
    double peak = 0;
};

WavSummary summarize(const fs::path& path) {
    auto bytes = engine::readWholeFile(path);
    WavSummary s;
    if (!bytes || bytes->size() < 44 || bytes->compare(0, 4, "RIFF") != 0) return s;
    const std::size_t samples = (bytes->size() - 44) / 2;
    s.seconds = samples / 44100.0;
    for (std::size_t i = 0; i < samples; ++i) {
        std::int16_t v;
        std::memcpy(&v, bytes->data() + 44 + 2 * i, 2);
        s.peak = std::max(s.peak, std::abs(v) / 32767.0);
    }
    return s;
}

TEST(BuiltSounds, EveryEffectIsShortAndAudibleAndEveryPieceLoads) {
    struct Effect {
        const char* name;
        double maxSeconds;
    };
    const Effect effects[] = {
        {"bomb-explode", 1.5},     {"countdown-timer-tick", 0.3},
        {"cross-destroy", 1},      {"demon-laugh", 2},
        {"electric-crackle", 1.5}, {"flare", 1.5},
        {"hit-button", 0.2},       {"item-earned", 1},
        {"level-clear", 2},        {"level-start", 2},
        {"lucky-spin-win", 2},     {"multi-destroy", 1},
        {"nuke-explode", 3},       {"piece-destroy", 0.3},
        {"piece-drop", 0.3},       {"screamer", 1.5},
        {"thunder-strike", 2.5},   {"tick", 0.1},
        {"timer-rewind", 0.3},     {"virus-bubble", 2.5},
    };
    engine::Log log;
    log.capture(true);
    engine::MixerAudio audio(log);
    ASSERT_TRUE(audio.isOpen()) << (log.lines().empty() ? "" : log.lines()[0]);
    for (const Effect& e : effects) {
        const fs::path file = ASSETS / "audio" / (std::string(e.name) + ".wav");
        const WavSummary s = summarize(file);
        EXPECT_GT(s.seconds, 0.01) << e.name;
        EXPECT_LE(s.seconds, e.maxSeconds) << e.name;
        EXPECT_GT(s.peak, 0.2) << e.name;
        EXPECT_LT(s.peak, 0.99) << e.name;  // never clipped
        EXPECT_TRUE(audio.loadSound(file.string()).valid()) << e.name;
    }
    for (const char* piece : {"menu", "track1", "track2", "track3", "track4", "track5"}) {
        const fs::path file = ASSETS / "audio" / (std::string(piece) + ".ogg");
        EXPECT_GT(fs::file_size(file), 100'000u) << piece;  // about a minute of music
        EXPECT_TRUE(audio.loadStream(file.string()).valid()) << piece;
    }
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

}  // namespace
