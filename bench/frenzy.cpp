// A 60-second Frenzy game played headless by the largest-group bot: how long
// its 60 s of virtual time take to run. `virtual_s` is the game time played,
// `speedup` the virtual time per second of real time.

#include <benchmark/benchmark.h>

#include <chrono>

#include "../tests/game-support/largest-group-bot.h"
#include "board/game-context.h"
#include "levels/player-records.h"
#include "platform/engine.h"
#include "tvn/timer.h"

namespace {

struct SeenRecords : PlayerRecords {
    SeenRecords() {
        state().showedTutorial = true;
        state().showedGameContextHelp["2"] = true;
    }
};

void BM_FrenzyGame(benchmark::State& state) {
    double virtualMs = 0;
    double realSeconds = 0;
    for (auto _ : state) {
        engine::Engine engine(engine::EngineConfig{42});
        engine.log().setSink([](std::string_view) {});
        TVNTimer timers(engine.timers());
        SeenRecords records;
        GameContextPorts ports;
        ports.levels.records = &records;
        ports.withBoardExtras = true;
        GameContext game(engine, timers, ports);
        LargestGroupBot bot(engine, game.controller);
        LevelManager& lm = game.levels.levelManager;

        const auto start = std::chrono::steady_clock::now();
        game.startNewGame(GameMode::GAME_MODE_60S);
        const engine::Ms begun = engine.now();
        // Until the clock has run out (or the board overflowed).
        while (!lm.isLevelCompleted() && !lm.isGameOver() && engine.now() - begun < 120'000) {
            bot.play();
            engine.advance(250);
        }
        realSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        virtualMs += engine.now() - begun;
        benchmark::DoNotOptimize(game.levels.scoreManager.getScore());
    }
    state.counters["virtual_s"] = benchmark::Counter(virtualMs / 1000, benchmark::Counter::kAvgIterations);
    state.counters["speedup"] = realSeconds > 0 ? virtualMs / 1000 / realSeconds : 0;
}

BENCHMARK(BM_FrenzyGame)->Unit(benchmark::kMillisecond);

}  // namespace
