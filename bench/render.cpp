// Cost of one frame with the software renderer (Cairo at content scale 2,
// 1280 x 800 pixels): 500 display objects (images from a sheet, rectangles,
// texts) in 10 groups, 200 of them tweened, the frame drawn each step: whole,
// or only what changed; and a still frame, where only the damage tracker's
// walk of the 500 objects is left.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/image.h"
#include "platform/image-sheet.h"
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

void tweenBackAndForth(engine::Tweens& tweens, std::weak_ptr<engine::DisplayObject> target, double x) {
    auto t = target.lock();
    if (!t) return;
    engine::TweenParams p;
    p.time = 1000;
    p.x = x;
    p.rotation = x > 300 ? 90 : 0;
    p.onComplete = [&tweens, target, x] { tweenBackAndForth(tweens, target, 640 - x); };
    tweens.to(t, p);
}

enum class Drawing { whole, changes, still };

void frames(benchmark::State& state, Drawing drawing) {
    writeSheet();
    engine::EngineConfig cfg;
    cfg.documentsDir = kDir;
    cfg.resourceDir = kDir;
    engine::Engine e(cfg);
    e.setTextMeasurer(std::make_shared<engine::PangoTextMeasurer>());
    auto sheet = engine::ImageSheet::fromGrid("tiles.png", {32, 32, 4}, 128, 32);
    int made = 0;
    for (int g = 0; g < 10; ++g) {
        auto group = engine::Group::create();
        e.stage().insert(group);
        for (int i = 0; i < 50; ++i, ++made) {
            std::shared_ptr<engine::DisplayObject> obj;
            if (i % 25 == 0) {
                obj = engine::Text::create({.text = "Score " + std::to_string(made), .font = "VeraMono.ttf",
                                            .fontSize = 12},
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
            if (made % 5 < 2 && drawing != Drawing::still) tweenBackAndForth(e.tweens(), obj, 600);
        }
    }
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
    state.counters["objects"] = made;
}

void BM_SoftwareFrame(benchmark::State& state) { frames(state, Drawing::whole); }
BENCHMARK(BM_SoftwareFrame)->Unit(benchmark::kMillisecond);

void BM_SoftwareFrameChanges(benchmark::State& state) { frames(state, Drawing::changes); }
BENCHMARK(BM_SoftwareFrameChanges)->Unit(benchmark::kMillisecond);

void BM_StillFrame(benchmark::State& state) { frames(state, Drawing::still); }
BENCHMARK(BM_StillFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
