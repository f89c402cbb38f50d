// The Panic events' roll: every outcome of the draws enumerated per level,
// so the gates and the exact probabilities are pinned.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "board/panic-roll.h"

namespace {

// Walks every sequence of draws the roll can ask for and adds up the
// probability of each outcome: a path answers its prefix, and the first draw
// past it branches over its whole range.
void walk(int level, const std::vector<int>& prefix, double p, std::map<PanicEventKind, double>& result) {
    std::size_t at = 0;
    std::optional<std::pair<int, int>> branch;
    const auto kind = rollPanicEvent(level, [&](int from, int to) {
        if (at < prefix.size()) return prefix[at++];
        if (!branch) branch = std::make_pair(from, to);
        return from;
    });
    if (!branch) {
        result[kind] += p;
        return;
    }
    const int n = branch->second - branch->first + 1;
    for (int v = branch->first; v <= branch->second; ++v) {
        auto next = prefix;
        next.push_back(v);
        walk(level, next, p / n, result);
    }
}

std::map<PanicEventKind, double> outcomes(int level) {
    std::map<PanicEventKind, double> result;
    walk(level, {}, 1, result);
    return result;
}

struct RollCase {
    int level;
    double speedDemon, blockStorm, virus;
};

class PanicRollTable : public ::testing::TestWithParam<RollCase> {};

TEST_P(PanicRollTable, ExactChancesOfEachEvent) {
    const RollCase c = GetParam();
    auto o = outcomes(c.level);
    EXPECT_NEAR(o[PanicEventKind::speedDemon], c.speedDemon, 1e-12);
    EXPECT_NEAR(o[PanicEventKind::blockStorm], c.blockStorm, 1e-12);
    EXPECT_NEAR(o[PanicEventKind::virus], c.virus, 1e-12);
    EXPECT_NEAR(o[PanicEventKind::none] + c.speedDemon + c.blockStorm + c.virus, 1, 1e-12);
}

constexpr double third = 1.0 / 3;
INSTANTIATE_TEST_SUITE_P(
    Levels, PanicRollTable,
    ::testing::Values(RollCase{1, 0, 0, 0}, RollCase{14, 0, 0, 0},
                      // Speed Demon only, from 15: 1/3 x 15/100 x 1/2.
                      RollCase{15, third * 0.15 * 0.5, 0, 0}, RollCase{24, third * 0.24 * 0.5, 0, 0},
                      RollCase{25, third * 0.25 * 0.5, third * 0.25 * 0.5, 0},
                      RollCase{30, third * 0.30 * 0.5, third * 0.30 * 0.5, 0},
                      RollCase{39, third * 0.39 * 0.5, third * 0.39 * 0.5, 0},
                      RollCase{40, third * 0.40 * 0.5, third * 0.40 * 0.5, third * 0.40 * 0.5},
                      // From 50 the storm and the virus draw from 1 to L + L/2 = 75.
                      RollCase{50, third * 0.50 * 0.5, third * 50.0 / 75 * 0.5, third * 50.0 / 75 * 0.5},
                      RollCase{79, third * 0.79 * 0.5, third * 79.0 / 118 * 0.5, third * 79.0 / 118 * 0.5},
                      // From 80 the demon too: at 100 it is 1/3 x 100/150 x 1/2.
                      RollCase{100, third * 100.0 / 150 * 0.5, third * 100.0 / 150 * 0.5, third * 100.0 / 150 * 0.5}));

TEST(PanicRoll, DrawsOnlyAsFarAsTheTestsGet) {
    // Below level 15 only r is drawn; with r = 2 at level 20 nothing more either.
    for (int level : {5, 20}) {
        std::vector<std::pair<int, int>> asked;
        rollPanicEvent(level, [&](int from, int to) {
            asked.emplace_back(from, to);
            return 2;
        });
        ASSERT_EQ(asked.size(), 1u) << level;
        EXPECT_EQ(asked[0], std::make_pair(1, 3));
    }
    // A failed level roll draws no coin.
    std::vector<std::pair<int, int>> asked;
    const auto kind = rollPanicEvent(30, [&](int from, int to) {
        asked.emplace_back(from, to);
        return asked.size() == 1 ? 1 : 31;
    });
    EXPECT_EQ(kind, PanicEventKind::none);
    EXPECT_EQ(asked.size(), 2u);
}

TEST(PanicRoll, SeededRollsMatchTheChance) {
    engine::Random random(42);
    int demons = 0;
    const int n = 60000;
    for (int i = 0; i < n; ++i)
        if (rollPanicEvent(30, random) == PanicEventKind::speedDemon) ++demons;
    EXPECT_NEAR(static_cast<double>(demons) / n, 0.05, 0.005);
}

}  // namespace
