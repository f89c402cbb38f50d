// A seeded mutation run of the emitter file reader over the game's own files:
// whatever the bytes, it answers a usable record or nothing, and never
// crashes (the sanitizers watch the run). scripts/fuzz-particles.sh runs the
// same entry under libFuzzer for longer.
#include "common/particle-designer.h"
#include "particle-fuzz-entry.h"

#include "platform/files.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

std::string mutate(std::string text, engine::Random& random) {
    const int edits = random.random(1, 6);
    for (int i = 0; i < edits && !text.empty(); ++i) {
        const auto at = static_cast<std::size_t>(random.random(0, static_cast<int>(text.size()) - 1));
        switch (random.random(0, 5)) {
            case 0:
                text[at] = static_cast<char>(random.random(0, 255));
                break;
            case 1:
                text.erase(at, static_cast<std::size_t>(random.random(1, 40)));
                break;
            case 2:
                text.insert(at, text.substr(static_cast<std::size_t>(random.random(0, static_cast<int>(at))), 30));
                break;
            case 3:
                text.resize(at);
                break;
            case 4:
                text.insert(at, random.random(0, 1) ? "\"1e308\"" : "<a><b></a>");
                break;
            default:
                text.insert(at, "-999999999999");
                break;
        }
    }
    return text;
}

TEST(ParticleFuzz, MutatedEmitterFilesNeverBreakTheReader) {
    const std::filesystem::path folder = std::filesystem::path(PRISMORA_SOURCE_DIR) / "tools/particles";
    engine::Random random(20261226);
    int files = 0, read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".pex") continue;
        const auto original = engine::readWholeFile(entry.path());
        ASSERT_TRUE(original) << entry.path();
        ++files;
        for (int round = 0; round < 400; ++round) {
            const std::string text = mutate(*original, random);
            const auto params = particleDesigner::parsePex(text, "t.png");
            checkParticleFuzzInput(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
            if (!params) continue;
            ++read;
            EXPECT_GE(params->maxParticles, 0);
            EXPECT_LE(params->maxParticles, particleDesigner::MAX_PARTICLES);
            EXPECT_TRUE(std::isfinite(params->speed) && std::isfinite(params->particleLifespan));
        }
    }
    EXPECT_EQ(files, 16);
    EXPECT_GT(read, 0);  // some mutations stay well-formed and are read
}

}  // namespace
