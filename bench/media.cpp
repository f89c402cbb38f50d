// Costs of the media pieces per frame: a busy particle emitter and a physics
// world of 50 bodies.
#include "platform/emitter.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/rect.h"
#include "platform/render-software.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

using namespace engine;

namespace {

EmitterParams busyEmitter() {
    EmitterParams p;
    p.maxParticles = 500;
    p.particleLifespan = 2;
    p.particleLifespanVariance = 0.5;
    p.speed = 120;
    p.speedVariance = 40;
    p.angleVariance = 180;
    p.gravityy = -200;
    p.radialAcceleration = 20;
    p.tangentialAcceleration = 30;
    p.startParticleSize = 16;
    p.finishParticleSize = 4;
    // Only the channels named here are set; the other colour channels keep the defaults of
    // EmitterParams.
    p.startColorRed = p.startColorAlpha = 1;
    p.finishColorBlue = 1;
    p.textureFileName = "dot.png";
    p.blendFuncSource = 770;
    p.blendFuncDestination = 1;
    return p;
}

// The warm-up runs 240 frames, about 4 s at 60 frames a second. That outlasts the longest life of
// 2.5 s, so the particles of the first frames have been replaced before the timing starts.
std::shared_ptr<ParticleEmitter> fullEmitter(Engine& engine) {
    auto emitter = ParticleEmitter::create(engine, busyEmitter(), engine.privateRandom(1));
    emitter->setPosition(160, 240);
    engine.stage().insert(emitter);
    // Fill it up: at full flow about 500 particles live at once.
    for (int i = 0; i < 240; ++i) emitter->update(kFrameMs / 1000);
    return emitter;
}

void EmitterWith500Particles(benchmark::State& state) {
    Engine engine;
    engine.log().setSink([](std::string_view) {});
    auto emitter = fullEmitter(engine);
    for (auto _ : state) {
        emitter->update(kFrameMs / 1000);
        benchmark::DoNotOptimize(emitter->particles().data());
    }
    state.counters["particles"] = static_cast<double>(emitter->particleCount());
}
BENCHMARK(EmitterWith500Particles);

// Drawing them: a 16 x 16 texture, additive, on a 320 x 480 software frame.
void EmitterWith500ParticlesDrawn(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The process id in the name keeps two runs at the same time out of each other's directory,
    // which is removed at the end.
    fs::path dir = fs::temp_directory_path() / ("prismora-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        // A content area of 16 x 16 on as many pixels draws one unit as one pixel. The 12 x 12
        // square centred on (8, 8) covers 2 to 14 and leaves a border of 2 pixels around it.
        EngineConfig art;
        art.content = {16, 16, 16, 16};
        art.documentsDir = dir;
        Engine painter(art);
        auto dot = Rect::create(12, 12);
        dot->setPosition(8, 8);
        painter.stage().insert(dot);
        SoftwareRenderer renderer(painter);
        renderer.renderFrame();
        renderer.saveScreenshot(dir / "dot.png", nullptr);
    }
    EngineConfig config;
    // The emitter names its texture just "dot.png", so the resource directory has to be the one
    // the painter saved it to, and the file must exist before the emitter is drawn.
    config.resourceDir = dir;
    config.documentsDir = dir;
    Engine engine(config);
    engine.log().setSink([](std::string_view) {});
    auto emitter = fullEmitter(engine);
    SoftwareRenderer renderer(engine);
    // The engine is not stepped here, so the particles left by the warm-up are drawn again each
    // time and their update stays out of the figure.
    for (auto _ : state) renderer.renderFrame();
    state.counters["particles"] = static_cast<double>(emitter->particleCount());
    fs::remove_all(dir);
}
BENCHMARK(EmitterWith500ParticlesDrawn);

void PhysicsStepWith50Bodies(benchmark::State& state) {
    Engine engine;
    engine.log().setSink([](std::string_view) {});
    PhysicsWorld world(engine.log());
    world.start();
    world.setGravity(0, 50);
    // This group is never put on the stage: the benchmark measures the simulation and draws
    // nothing.
    auto layer = Group::create();
    auto bed = Rect::create(1, 1);
    layer->insert(bed);
    // A basin of three edges: down the right side, along the floor at y = 100 and up the left
    // side. No edge is listed across the top, where the pieces come in.
    world.addBody(bed, BodyType::Static,
                  {PhysicsFixture::chain({{190, -91}, {160, 100}, {-160, 100}, {-190, -91}}, false)});
    for (int i = 0; i < 50; ++i) {
        auto piece = Rect::create(16, 16);
        // Steps of 37 modulo 240 scatter the pieces over x from -120 to 119 without repeating a
        // column, and each starts 20 higher than the last. Piece 7 gets 259 % 240 = 19, so it
        // starts at (-101, -240).
        piece->setPosition(-120 + (i * 37) % 240, -100 - 20 * i);
        layer->insert(piece);
        auto shape = PhysicsFixture::polygon({{11, 9.5}, {-11.5, 10}, {-0.25, -10.25}});
        // Densities run from 2 to 6 in turn, so bodies of the same shape differ in mass.
        shape.density = 2 + i % 5;
        world.addBody(piece, BodyType::Dynamic, {shape});
    }
    // Into the pile: most bodies in contact, some still falling.
    for (int i = 0; i < 120; ++i) world.step(kFrameMs / 1000);
    for (auto _ : state) world.step(kFrameMs / 1000);
    state.counters["bodies"] = static_cast<double>(world.bodyCount());
}
BENCHMARK(PhysicsStepWith50Bodies);

}  // namespace
