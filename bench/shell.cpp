// The app shell: the time from nothing to the first frame drawn (engine,
// app, start-up, the splash rendered in software at scale 2), and the cost
// of one frame of the game screen in a running classic game with a well
// filled board: logic alone, drawing alone, both, and both with a nuclear
// bomb's particles alive; then as the window draws it, only what changed
// (the game running, the menu at rest).
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include "levels/effect-generator.h"
#include "platform/driver-launch.h"
#include "platform/emitter.h"
#include "platform/engine.h"
#include "platform/group.h"
#include "platform/render-software.h"
#include "platform/text-pango.h"
#include "shell/app.h"
#include "shell/controller-session.h"

namespace fs = std::filesystem;

namespace {

fs::path benchDir() {
    const fs::path dir = fs::temp_directory_path() / "prismora-bench-shell";
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A player who has seen the welcome (and the first game's help) and had
// today's gift: the menu rains, a mode starts its game at once.
fs::path menuDir() {
    const fs::path dir = benchDir();
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    std::ofstream(dir / "state-data.lua")
        << R"({"showedTutorial": true, "showedWelcome": true, "showedGameContextHelp": {"0": true}, )"
        << "\"dailyBonusAwarded\": {\"year\": " << today.tm_year + 1900 << ", \"month\": " << today.tm_mon + 1
        << ", \"day\": " << today.tm_mday << "}}";
    return dir;
}

struct Run {
    explicit Run(const fs::path& dir) {
        const auto& device = *engine::findDeviceProfile("desktop");
        engine::EngineConfig config;
        config.device = device;
        config.content = appContentArea(device);
        config.documentsDir = dir;
        config.cachesDir = dir / "caches";
        config.resourceDir = engine::installedResourceDir();
        eng = std::make_unique<engine::Engine>(config);
        eng->log().setSink([](std::string_view) {});
        eng->setTextMeasurer(std::make_shared<engine::PangoTextMeasurer>());
        renderer = std::make_unique<engine::SoftwareRenderer>(*eng);
        engine::attachRenderer(*eng, *renderer);
        app = std::make_unique<App>(*eng);
        app->setGameSession(std::make_unique<ControllerSession>(app->context()));
        app->start();
    }
    ~Run() {
        app.reset();
        engine::detachRenderer(*eng);
    }
    void detach() { engine::detachRenderer(*eng); }

    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<engine::SoftwareRenderer> renderer;
    std::unique_ptr<App> app;
};

void BM_StartupToFirstFrame(benchmark::State& state) {
    const fs::path dir = benchDir();
    for (auto _ : state) {
        Run run(dir);
        run.eng->step();
        benchmark::DoNotOptimize(run.renderer->pixel(320, 200));
        state.PauseTiming();
        run.app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

// A classic game 20 seconds in, past the first game's scripted board: six
// rows pushed, the board half full.
std::unique_ptr<Run> runningGame() {
    auto run = std::make_unique<Run>(menuDir());
    run->detach();
    run->eng->advance(3100);
    run->app->press("play");
    run->eng->advance(400);
    run->app->press("tumbrix");
    run->eng->advance(22000);
    if (run->app->dialogState().size() != 0) throw std::runtime_error("the game did not run");
    return run;
}

void BM_GameScreenFrameLogic(benchmark::State& state) {
    auto run = runningGame();
    for (auto _ : state) run->eng->step();
}
BENCHMARK(BM_GameScreenFrameLogic)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_GameScreenFrameRender(benchmark::State& state) {
    auto run = runningGame();
    for (auto _ : state) run->renderer->renderFrame();
}
BENCHMARK(BM_GameScreenFrameRender)->Unit(benchmark::kMicrosecond);

void BM_GameScreenFrame(benchmark::State& state) {
    auto run = runningGame();
    engine::attachRenderer(*run->eng, *run->renderer);
    for (auto _ : state) run->eng->step();
}
BENCHMARK(BM_GameScreenFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

// The same game screen with a nuclear bomb's particles alive: its wave and
// its fireball set off again every 1.2 s over the middle of the board, each
// frame logic and drawing.
void BM_GameScreenFrameWithNuke(benchmark::State& state) {
    auto run = runningGame();
    engine::attachRenderer(*run->eng, *run->renderer);
    auto layer = engine::Group::create();
    layer->setPosition(run->eng->content().centerX(), run->eng->content().centerY());
    run->eng->stage().insert(layer);
    int frame = 0;
    std::size_t particles = 0;
    for (auto _ : state) {
        if (frame++ % 72 == 0) run->app->effects().createNukeEffect(48, 0, *layer);
        run->eng->step();
        for (std::size_t i = 0; i < layer->numChildren(); ++i) {
            if (auto emitter = std::dynamic_pointer_cast<engine::ParticleEmitter>(layer->child(i)))
                particles += emitter->particleCount();
        }
    }
    state.counters["particles"] = benchmark::Counter(static_cast<double>(particles) / frame);
}
BENCHMARK(BM_GameScreenFrameWithNuke)->Iterations(600)->Unit(benchmark::kMicrosecond);
// Logic and the changed pixels only, frame after frame, as in the window;
// the share of the frame's pixels drawn again is reported.
void stepAndDrawChanges(benchmark::State& state, Run& run) {
    run.renderer->renderFrame();
    double drawn = 0;
    const double pixels = static_cast<double>(run.renderer->pixelWidth()) * run.renderer->pixelHeight();
    for (auto _ : state) {
        run.eng->step();
        drawn += static_cast<double>(run.renderer->renderChanges().area()) / pixels;
    }
    state.counters["drawn %"] = 100 * drawn / static_cast<double>(state.iterations());
}

void BM_GameScreenFrameChanges(benchmark::State& state) {
    auto run = runningGame();
    stepAndDrawChanges(state, *run);
}
BENCHMARK(BM_GameScreenFrameChanges)->Iterations(600)->Unit(benchmark::kMicrosecond);

// The menu `state.range(0)` ms after start-up: 6 s, its first pieces
// falling; 30 s, the pile growing and jostling; 60 s, the pile frozen.
void BM_MenuFrameChanges(benchmark::State& state) {
    Run run(menuDir());
    run.detach();
    run.eng->advance(static_cast<double>(state.range(0)));
    stepAndDrawChanges(state, run);
}
BENCHMARK(BM_MenuFrameChanges)->Arg(6000)->Arg(30000)->Arg(60000)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
