// Soak: 1,000 seeded bot games across the three modes (Panic ones from
// levels where the events strike), each up to 30 minutes of virtual time,
// with the figures printed at the end: games ended and reaching the bound,
// stalls, levels completed, events met, special pieces tapped, virtual time
// played against wall time. Not part of the test suite; run it by hand:
//   ./bench_soak            (PRISMORA_SOAK_GAMES=N for another count)

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "special/bot-game.h"

namespace {

int soakGames() {
    if (const char* n = std::getenv("PRISMORA_SOAK_GAMES")) {
        const int v = std::atoi(n);
        if (v > 0) return v;
    }
    return 1000;
}

void BM_SoakBotGames(benchmark::State& state) {
    const int games = soakGames();
    for (auto _ : state) {
        int ended = 0, bounded = 0, stalled = 0, specials = 0;
        long long levels = 0;
        double virtualMs = 0;
        std::map<PanicEventKind, int> events;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < games; ++i) {
            BotGameOptions o;
            o.mode = *gameModeFromNumber(i % 3);
            o.seed = 500000 + static_cast<std::uint64_t>(i);
            o.startLevel = o.mode == GameMode::GAME_MODE_RELAPSE
                               ? 15 + (i % 60)
                               : (o.mode == GameMode::GAME_MODE_TUMBRIX ? 1 + i % 40 : 1);
            o.bound = 30 * 60 * 1000;
            const BotGameResult r = playBotGame(o);
            if (r.stalled) {
                ++stalled;
                std::printf("STALL: mode %d seed %llu at %.0f ms, level %d\n", gameModeNumber(o.mode),
                            static_cast<unsigned long long>(o.seed), r.time, r.level);
            } else if (r.ended) {
                ++ended;
            } else {
                ++bounded;
            }
            specials += r.specialsTapped;
            levels += r.level - o.startLevel;
            virtualMs += r.time;
            for (PanicEventKind k : r.events) ++events[k];
        }
        const double wallS = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("soak: %d games: %d ended, %d reached the 30-minute bound, %d stalled\n", games, ended, bounded,
                    stalled);
        std::printf("soak: %lld levels completed, %d special pieces tapped\n", levels, specials);
        std::printf("soak: games with Speed Demon %d, Block Storm %d, Virus %d\n", events[PanicEventKind::speedDemon],
                    events[PanicEventKind::blockStorm], events[PanicEventKind::virus]);
        std::printf("soak: %.0f s of virtual time in %.1f s of wall time\n", virtualMs / 1000, wallS);
        state.counters["games"] = games;
        state.counters["stalled"] = stalled;
        state.counters["ended"] = ended;
        state.counters["virtual_s"] = virtualMs / 1000;
    }
}
BENCHMARK(BM_SoakBotGames)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
