/*
 * Plays whole games with a bot in virtual time and checks how they end. One loop lets the bot tap,
 * advances the clock, compares a signature of the game's state to detect a stall, and answers the
 * dialogs that opened meanwhile. The outcome is gathered in one comparable result. Each test plays
 * the same mode and seed twice and expects equal results, so a source of chance outside the seeded
 * generator would show up as a difference.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "game-support/game-world.h"
#include "game-support/largest-group-bot.h"

namespace {

struct GameResult {
    int levelsStarted = 0;  // level starts over the whole game, replays included
    int highestLevel = 0;
    long long score = 0;
    int livesLost = 0;
    engine::Ms time = 0;
    int taps = 0;
    std::string end;  // the dialog that ended it
    // Compares every field, so two runs of one seed must agree even in their taps and in the
    // virtual time they took.
    bool operator==(const GameResult&) const = default;
};

// Plays a game of the mode to its end: a life lost is continued, a final game
// over or the Frenzy replay dialog ends it. Fails when the game neither moves
// on nor ends for a minute of virtual time, or runs past `limit`.
GameResult playToEnd(GameMode mode, std::uint64_t seed, engine::Ms limit) {
    GameWorld w(seed);
    LargestGroupBot bot(w.engine, w.c);
    GameResult result;
    w.game.startNewGame(mode);

    constexpr engine::Ms kTapEvery = 250;
    constexpr engine::Ms kStallLimit = 60'000;
    std::size_t dialogsSeen = 0;
    // Any change in these values counts as progress. The feeder's row and list are included
    // because a game can move on for a while without scoring or changing level.
    auto signature = [&] {
        return std::make_tuple(w.lm.getCurrentLevelNo(), w.game.levels.scoreManager.getScore(), w.c.feeder().getRow(),
                               w.c.feeder().getNextPiecesList().length(), w.board.getFilledCellsCount(),
                               w.c.levelUpDelay(), w.board.state());
    };
    auto last = signature();
    engine::Ms lastChange = 0;
    int lastLevelSeen = 0;

    // Leaving through the limit keeps the end empty, which the tests then report as a failure.
    while (w.engine.now() < limit) {
        bot.play();
        w.advance(kTapEvery);
        // Counts a start whenever the number differs from the last one seen, which is why a
        // continue sets that back to 0: the replayed level has the same number and would otherwise
        // be missed.
        if (w.lm.getCurrentLevelNo() != lastLevelSeen) {
            lastLevelSeen = w.lm.getCurrentLevelNo();
            ++result.levelsStarted;
            result.highestLevel = std::max(result.highestLevel, lastLevelSeen);
        }
        const auto now = signature();
        if (now != last) {
            last = now;
            lastChange = w.engine.now();
        }
        if (w.engine.now() - lastChange > kStallLimit) {
            ADD_FAILURE() << "stalled at " << w.engine.now() << " ms, level " << w.lm.getCurrentLevelNo() << ", state "
                          << w.board.state();
            break;
        }
        // The index outlives the loop, so each dialog is answered once, and the size is read again
        // on every turn to include dialogs opened by the answers.
        for (; dialogsSeen < w.dialogs.opened.size(); ++dialogsSeen) {
            const ModalParams& p = w.dialogs.opened[dialogsSeen].params;
            // Must be tested before the plain gameOver below, which has the same id but ends the
            // game.
            if (p.id == "gameOver" && p.canContinue) {
                ++result.livesLost;
                w.c.endGame(false);
                w.c.newGame();
                lastLevelSeen = 0;
            } else if (p.id == "gameOver" || p.id == "replay60sMode") {
                result.end = p.id;
            }
        }
        if (!result.end.empty()) break;
    }
    result.score = w.game.levels.scoreManager.getScore();
    result.time = w.engine.now();
    result.taps = bot.taps();
    std::printf("mode %d: %d level starts, highest %d, score %lld, %d lives lost, %.0f s, %d taps, %s\n",
                gameModeNumber(mode), result.levelsStarted, result.highestLevel, result.score, result.livesLost,
                result.time / 1000, result.taps, result.end.c_str());
    return result;
}

TEST(Bot, PlaysAClassicGameToItsEnd) {
    const GameResult r = playToEnd(GameMode::GAME_MODE_TUMBRIX, 11, 3 * 3600'000.0);
    EXPECT_EQ(r.end, "gameOver");
    // Three lives give two continues; the loss of the last one ends the game and is not counted
    // here.
    EXPECT_EQ(r.livesLost, 2);
    EXPECT_GT(r.highestLevel, 1);
    EXPECT_GT(r.score, 0);
    EXPECT_EQ(playToEnd(GameMode::GAME_MODE_TUMBRIX, 11, 3 * 3600'000.0), r);
}

TEST(Bot, PlaysAPanicGameToItsEnd) {
    const GameResult r = playToEnd(GameMode::GAME_MODE_RELAPSE, 12, 3 * 3600'000.0);
    EXPECT_EQ(r.end, "gameOver");
    EXPECT_EQ(r.livesLost, 2);
    EXPECT_GT(r.score, 0);
    EXPECT_EQ(playToEnd(GameMode::GAME_MODE_RELAPSE, 12, 3 * 3600'000.0), r);
}

TEST(Bot, PlaysAFrenzyGameToItsEnd) {
    const GameResult r = playToEnd(GameMode::GAME_MODE_60S, 13, 10 * 60'000.0);
    EXPECT_FALSE(r.end.empty());
    EXPECT_EQ(r.highestLevel, 1);
    EXPECT_GT(r.score, 0);
    if (r.end == "replay60sMode") {
        // The 60 seconds of the clock and the 6 of the countdown come before the replay dialog. An
        // overflow may end the game sooner, hence the condition.
        EXPECT_GE(r.time, 66'000);
    }
    EXPECT_EQ(playToEnd(GameMode::GAME_MODE_60S, 13, 10 * 60'000.0), r);
}

}  // namespace
