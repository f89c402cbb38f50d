// Costs of the engine core, headless (no renderer): one frame of a scene with
// 500 display objects and 200 running tweens, and timers fired per second.

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine.h"
#include "platform/image-sheet.h"
#include "platform/rect.h"
#include "platform/sprite.h"

namespace {

// 500 objects in 10 groups, 200 of them tweened back and forth endlessly.
void buildScene(engine::Engine& e) {
    // A strip of 256 x 32 cut into 32 x 32 tiles holds 8 frames, as many as the "loop" sequence
    // below plays from frame 1.
    auto sheet = engine::ImageSheet::fromGrid("strip.png", {32, 32, 0}, 256, 32);
    int made = 0;
    for (int g = 0; g < 10; ++g) {
        auto group = engine::Group::create();
        e.stage().insert(group);
        for (int i = 0; i < 50; ++i, ++made) {
            std::shared_ptr<engine::DisplayObject> obj;
            // Every tenth object is an animated sprite: 5 in a group, 50 in the scene.
            if (i % 10 == 0) {
                auto s = engine::Sprite::create(sheet, {{.name = "loop", .start = 1, .count = 8, .time = 400}});
                s->play();
                obj = s;
            } else {
                obj = engine::Rect::create(20, 20);
            }
            // A grid of 40 to a row, counted across the groups: object 85 lands in column 5 of row
            // 2, at (80, 32).
            obj->setPosition(made % 40 * 16, made / 40 * 16);
            group->insert(obj);
            // Two in five objects are tweened, which makes 200 of the 500.
            if (made % 5 < 2) {
                // A lambda cannot call itself by name, so a static function of a local struct
                // starts the next leg from its own completion handler.
                struct Loop {
                    static void start(engine::Tweens& tweens, std::weak_ptr<engine::DisplayObject> target, double x) {
                        auto t = target.lock();
                        if (!t) return;
                        engine::TweenParams p;
                        p.time = 1000;
                        p.x = x;
                        p.alpha = x > 300 ? 0.2 : 1.0;
                        p.easing = engine::Easing::inOutQuad;
                        // Each leg ends by starting the opposite one: 600 leads to 40 and 40 back
                        // to 600, with alpha going to 0.2 and 1.0. The handler holds the object
                        // weakly, so the endless chain does not keep it alive and stops once it is
                        // gone.
                        p.onComplete = [&tweens, target, x] { start(tweens, target, 640 - x); };
                        tweens.to(t, p);
                    }
                };
                Loop::start(e.tweens(), obj, 600);
            }
        }
    }
}

void BM_HeadlessFrame(benchmark::State& state) {
    engine::EngineConfig cfg;
    cfg.documentsDir = "/tmp/prismora-bench";
    engine::Engine e(cfg);
    buildScene(e);
    e.step();
    for (auto _ : state) e.step();
    state.counters["tweens"] = static_cast<double>(e.tweens().size());
}
BENCHMARK(BM_HeadlessFrame);

void BM_TimersFired(benchmark::State& state) {
    engine::Clock clock;
    engine::Timers timers(clock);
    std::int64_t fired = 0;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        // Delays below a frame: every timer fires once each frame.
        timers.start(0.25 + i % 7 * 0.01, 0, [&](const engine::TimerEvent&) { ++fired; });
    }
    for (auto _ : state) {
        // The clock moves first, because the timers are judged against the time handed to fire.
        clock.advanceFrame();
        timers.fire(clock.now());
    }
    // A rate counter is divided by the measured time, which turns the total of calls into calls
    // per second.
    state.counters["timers_per_second"] = benchmark::Counter(static_cast<double>(fired), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TimersFired)->Arg(10)->Arg(1000);

}  // namespace
