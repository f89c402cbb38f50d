// Frame lookups by name on the game sheet's descriptor, and building the
// physics shape set the menu asks for.

#include <benchmark/benchmark.h>

#include "art/physics-shape-set.h"
#include "art/sheet-library.h"

namespace {

std::shared_ptr<const art::SheetInfo> gameSheet() {
    // The library is static, so both lookup benchmarks share one instance, made at the first call.
    static art::SheetInfoLibrary library(art::builtAssetsRoot());
    return library.load("images.game.game-assets");
}

void FrameIndexHit(benchmark::State& state) {
    const auto info = gameSheet();
    // Without a descriptor there is nothing to look up. The benchmark is reported as skipped with
    // an error, and the return keeps the null pointer out of the loop.
    if (!info) {
        state.SkipWithError("the game sheet's descriptor is not built");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(info->getFrameIndex("_5_LIGHT_BLUE"));
}
BENCHMARK(FrameIndexHit);

void FrameIndexMiss(benchmark::State& state) {
    const auto info = gameSheet();
    if (!info) {
        state.SkipWithError("the game sheet's descriptor is not built");
        return;
    }
    // This name differs from the hit's only in its number, so the pair compares similar strings.
    for (auto _ : state) benchmark::DoNotOptimize(info->getFrameIndex("_10_LIGHT_BLUE"));
}
BENCHMARK(FrameIndexMiss);

void ShapeSetAtQuarterScale(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(art::physicsData(0.25));
}
BENCHMARK(ShapeSetAtQuarterScale);

}  // namespace
