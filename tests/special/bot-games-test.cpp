// Seeded bot games across the three modes, headless on the virtual clock:
// each reaches its end or its time bound without stalling.
#include <gtest/gtest.h>

#include "special/bot-game.h"

namespace {

struct BotCase {
    GameMode mode;
    int startLevel;
    int games;
};

class BotGames : public ::testing::TestWithParam<BotCase> {};

TEST_P(BotGames, PlayToTheirEndWithoutStalling) {
    const BotCase c = GetParam();
    int ended = 0, specials = 0, withEvents = 0;
    for (int i = 0; i < c.games; ++i) {
        BotGameOptions o;
        o.mode = c.mode;
        o.seed = 1000 + 37 * i + gameModeNumber(c.mode);
        o.startLevel = c.startLevel;
        // A Frenzy game lasts its minute, the countdown and the bonus, and
        // longer with the time pieces it meets.
        o.bound = c.mode == GameMode::GAME_MODE_60S ? 180000 : 45000;
        const BotGameResult r = playBotGame(o);
        ASSERT_FALSE(r.stalled) << "mode " << gameModeWord(c.mode) << " seed " << o.seed << " at " << r.time
                                << " ms, level " << r.level;
        EXPECT_GT(r.groupsTapped, 0);
        ended += r.ended;
        specials += r.specialsTapped;
        withEvents += !r.events.empty();
    }
    // Frenzy games end with their clock (time pieces may stretch a few).
    if (c.mode == GameMode::GAME_MODE_60S) {
        EXPECT_GE(ended, c.games * 4 / 5);
    }
    // Panic games at level 40 and above meet their events.
    if (c.mode == GameMode::GAME_MODE_RELAPSE && c.startLevel >= 40) {
        EXPECT_GT(withEvents, 0);
    }
    RecordProperty("ended", ended);
    RecordProperty("specials", specials);
}

INSTANTIATE_TEST_SUITE_P(Modes, BotGames,
                         ::testing::Values(BotCase{GameMode::GAME_MODE_TUMBRIX, 1, 25},
                                           BotCase{GameMode::GAME_MODE_TUMBRIX, 30, 10},
                                           BotCase{GameMode::GAME_MODE_RELAPSE, 1, 15},
                                           BotCase{GameMode::GAME_MODE_RELAPSE, 45, 25},
                                           BotCase{GameMode::GAME_MODE_60S, 1, 25}));

}  // namespace
