// Every particle effect as the software renderer draws it, on black: each
// lights the screen around its point and nowhere far from it. With
// PRISMORA_EFFECT_PICTURES=DIR each picture is also written there as PNG.
#include "levels/effect-generator.h"

#include "platform/engine.h"
#include "platform/group.h"
#include "platform/render-software.h"
#include "tvn/timer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

// One row of the table below. The create function starts its effect inside the group it is given,
// and the time counts from that moment, because the clock is advanced by it straight after the
// call.
struct Picture {
    const char* name;
    std::function<void(EffectGenerator&, engine::Group&)> create;
    engine::Ms at;  // when the picture is taken
};

// The rows share one engine, generator and renderer, so each row has to leave a black screen
// behind for the next.
TEST(EffectPictures, EachEffectLightsTheScreenAroundItsPoint) {
    engine::Engine engine(engine::EngineConfig{.resourceDir = fs::path(PRISMORA_BUILD_DIR) / "assets"});
    engine.log().setSink([](std::string_view) {});
    TVNTimer timers(engine.timers());
    EffectGenerator effects(engine, timers, false);
    effects.init();
    engine::SoftwareRenderer renderer(engine);
    const Picture pictures[] = {
        {"piece-destroy", [](EffectGenerator& e, engine::Group& g) { e.createPieceDestroyEffect(0, 0, g, 2); }, 150},
        {"bomb", [](EffectGenerator& e, engine::Group& g) { e.createBombEffect(0, 0, g); }, 250},
        {"nuke", [](EffectGenerator& e, engine::Group& g) { e.createNukeEffect(0, 0, g); }, 500},
        {"fireworks", [](EffectGenerator& e, engine::Group& g) { e.createFireworkEffect(0, 0, g); }, 700},
        {"bonus-piece", [](EffectGenerator& e, engine::Group& g) { e.createBonusPieceDestroy(0, 0, g); }, 200},
        {"stars", [](EffectGenerator& e, engine::Group& g) { e.createStarPieceDestroyEffect(0, 0, g, 120); }, 300},
        {"sparkle", [](EffectGenerator& e, engine::Group& g) { e.createPieceSparkingEffect(0, 0, g); }, 600},
    };
    const char* folder = std::getenv("PRISMORA_EFFECT_PICTURES");
    for (const Picture& p : pictures) {
        auto layer = engine::Group::create();
        // The effects are created at 0, 0 of the layer, so centring the layer puts their point
        // where the sampling below looks.
        layer->setPosition(engine.content().centerX(), engine.content().centerY());
        engine.stage().insert(layer);
        p.create(effects, *layer);
        engine.advance(p.at);
        renderer.renderFrame();
        const int cx = renderer.pixelWidth() / 2, cy = renderer.pixelHeight() / 2;
        int lit = 0;
        // Offsets from -60 to 60 in steps of 4 give 31 by 31 samples, 961 in all. The three
        // channels are summed: 20, 20, 20 makes 60 and is not lit, 21, 20, 20 is.
        for (int dy = -60; dy <= 60; dy += 4) {
            for (int dx = -60; dx <= 60; dx += 4) {
                auto px = renderer.pixel(cx + dx, cy + dy);
                if (px.r + px.g + px.b > 60) ++lit;
            }
        }
        EXPECT_GT(lit, 5) << p.name;
        auto corner = renderer.pixel(4, 4);
        EXPECT_EQ(corner.r + corner.g + corner.b, 0) << p.name;
        // The checks above do not end the test, so the picture of a failing effect is written too.
        if (folder) renderer.saveScreenshot(fs::path(folder) / (std::string(p.name) + ".png"), nullptr);
        layer->removeSelf();
        // What the effect scheduled within this span runs out before the next row starts.
        engine.advance(5100);
    }
}

}  // namespace
