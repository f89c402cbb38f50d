// Cost of one frame with the software renderer (Cairo at content scale 2,
// 1280 x 800 pixels): 500 display objects (images from a sheet, rectangles,
// texts) in 10 groups, 200 of them tweened, the frame drawn each step: whole,
// or only what changed; and a still frame, where only the damage tracker's
// walk of the 500 objects is left. Then, with from 5 to 100 % of the
// objects moving (turning or sliding only), each frame drawn both ways by
// two renderers: the cost of drawing only what changed against drawing it
// whole, by the share of the frame damaged; where it passes 1 is where the
// renderer should draw whole (its whole-frame share).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/image-sheet.h"
#include "platform/image.h"
#include "platform/rect.h"
#include "platform/render-software.h"
#include "platform/text-pango.h"
#include "platform/text.h"

namespace {

const std::filesystem::path kDir = "/tmp/prismora-bench-render";

// A 4-frame sheet of 32 x 32 tiles at "@2x", drawn by the renderer itself.
void writeSheet() {
    std::filesystem::create_directories(kDir);
    engine::EngineConfig cfg;
    cfg.documentsDir = kDir;
    cfg.content.width = 128;
    cfg.content.height = 32;
    cfg.content.pixelWidth = 256;
    cfg.content.pixelHeight = 64;
    engine::Engine e(cfg);
    for (int i = 0; i < 4; ++i) {
        auto r = engine::Rect::create(28, 28);
        r->setPosition(16 + 32 * i, 16);
        r->setFillGradient({{1, 0.2 * i, 0.3, 1}, {0.2, 0.2 * i, 1, 1}});
        e.stage().insert(r);
    }
    engine::SoftwareRenderer r(e);
    r.renderFrame();
    r.saveScreenshot(kDir / "tiles@2x.png", nullptr);
}

void tweenBackAndForth(engine::Tweens& tweens, std::weak_ptr<engine::DisplayObject> target, double x, bool turning) {
    auto t = target.lock();
    if (!t) return;
    engine::TweenParams p;
    p.time = 1000;
    p.x = x;
    if (turning) p.rotation = x > 300 ? 90 : 0;
    p.onComplete = [&tweens, target, x, turning] { tweenBackAndForth(tweens, target, 640 - x, turning); };
    tweens.to(t, p);
}

// 500 objects in 10 groups; `moving` in a hundred of them tweened.
struct Scene {
    explicit Scene(int moving, bool turning = true);
    engine::Engine e;
    int made = 0;
};

engine::EngineConfig sceneConfig() {
    writeSheet();
    engine::EngineConfig cfg;
    cfg.documentsDir = kDir;
    cfg.resourceDir = kDir;
    return cfg;
}

Scene::Scene(int moving, bool turning) : e(sceneConfig()) {
    e.setTextMeasurer(std::make_shared<engine::PangoTextMeasurer>());
    auto sheet = engine::ImageSheet::fromGrid("tiles.png", {32, 32, 4}, 128, 32);
    for (int g = 0; g < 10; ++g) {
        auto group = engine::Group::create();
        e.stage().insert(group);
        for (int i = 0; i < 50; ++i, ++made) {
            std::shared_ptr<engine::DisplayObject> obj;
            if (i % 25 == 0) {
                obj = engine::Text::create(
                    {.text = "Score " + std::to_string(made), .font = "VeraMono.ttf", .fontSize = 12},
                    e.textMeasurer());
            } else if (i % 2 == 0) {
                obj = engine::Image::fromSheet(sheet, 1 + made % 4);
            } else {
                auto r = engine::Rect::create(20, 20);
                r->setFillColor(0.3, 0.6, 0.9, 0.8);
                obj = r;
            }
            obj->setPosition(made % 40 * 16, made / 40 * 30);
            group->insert(obj);
            if (made * 37 % 100 < moving) tweenBackAndForth(e.tweens(), obj, 600, turning);
        }
    }
}

enum class Drawing { whole, changes, still };

void frames(benchmark::State& state, Drawing drawing) {
    Scene scene(drawing == Drawing::still ? 0 : 40);
    engine::Engine& e = scene.e;
    engine::SoftwareRenderer renderer(e);
    renderer.renderFrame();
    for (auto _ : state) {
        e.step();
        if (drawing == Drawing::whole) {
            renderer.renderFrame();
        } else {
            benchmark::DoNotOptimize(renderer.renderChanges().area());
        }
    }
    state.counters["tweens"] = static_cast<double>(e.tweens().size());
    state.counters["objects"] = scene.made;
}

void BM_SoftwareFrame(benchmark::State& state) { frames(state, Drawing::whole); }
BENCHMARK(BM_SoftwareFrame)->Unit(benchmark::kMillisecond);

void BM_SoftwareFrameChanges(benchmark::State& state) { frames(state, Drawing::changes); }
BENCHMARK(BM_SoftwareFrameChanges)->Unit(benchmark::kMillisecond);

void BM_StillFrame(benchmark::State& state) { frames(state, Drawing::still); }
BENCHMARK(BM_StillFrame)->Unit(benchmark::kMicrosecond);

// Each frame drawn only where it changed (never whole) and whole, by two
// renderers of the same tree; per band of the damaged share (0-10 %,
// 10-20 %, ...) the counter "N0 %" is the time of the first over the second.
void BM_ChangesAgainstWhole(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
    engine::SoftwareRenderer changes(scene.e), whole(scene.e);
    changes.setWholeFrameShare(2);
    changes.renderFrame();
    std::array<double, 10> changesMs{}, wholeMs{};
    const double pixels = static_cast<double>(whole.pixelWidth()) * whole.pixelHeight();
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        scene.e.step();
        const auto t0 = Clock::now();
        const double share = static_cast<double>(changes.renderChanges().area()) / pixels;
        const auto t1 = Clock::now();
        whole.renderFrame();
        const auto t2 = Clock::now();
        const auto band = static_cast<std::size_t>(std::clamp(share * 10, 0.0, 9.0));
        changesMs[band] += std::chrono::duration<double, std::milli>(t1 - t0).count();
        wholeMs[band] += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    for (std::size_t band = 0; band < 10; ++band) {
        if (wholeMs[band] > 0) state.counters[std::to_string(band) + "0 %"] = changesMs[band] / wholeMs[band];
    }
}
BENCHMARK(BM_ChangesAgainstWhole)
    ->ArgNames({"moving %", "turning"})
    ->ArgsProduct({{5, 20, 40, 70, 100}, {0, 1}})
    ->Iterations(240)
    ->Unit(benchmark::kMillisecond);

}  // namespace
