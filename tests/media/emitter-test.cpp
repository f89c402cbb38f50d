/*
 * Steps an engine frame by frame and compares the particles' positions, speeds, colours and counts
 * with values worked out by hand. The fixture keeps a group on the stage and make() inserts
 * emitters there, since an emitter moves on as the engine steps its stage. Tests start from the
 * parameters of stream(), change a few, run to a known particle age and read particles(). A
 * particle already moves in the frame that emits it, so the expected values count that frame too.
 * The drawing tests paint an emitter into a small cairo surface and look at the lit pixels.
 */
#include "platform/emitter.h"
#include "platform/cairo-texture.h"
#include "platform/engine.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace engine;

namespace {

constexpr double DT = 1.0 / 60;

// The emission rate follows from maxParticles / particleLifespan, so a test that changes either
// one changes the rate as well: 50 particles over 5 s make 10 a second, one every 6 frames. Size
// and colour are the same at start and finish, which leaves motion as the one thing that varies.
EmitterParams stream() {
    EmitterParams p;
    p.maxParticles = 11;
    p.particleLifespan = 2;  // 5.5 particles a second
    p.speed = 100;
    p.startParticleSize = 8;
    p.finishParticleSize = 8;
    p.startColorRed = p.startColorGreen = p.startColorBlue = p.startColorAlpha = 1;
    p.finishColorRed = p.finishColorGreen = p.finishColorBlue = p.finishColorAlpha = 1;
    return p;
}

class EmitterTest : public ::testing::Test {
protected:
    EmitterTest() {
        // The sink swallows the output while capture keeps the lines, so a test can still search
        // the log.
        engine.log().setSink([](std::string_view) {});
        engine.log().capture(true);
        // Members are initialised before this body runs, so the layer declared further down
        // already exists.
        engine.stage().insert(layer);
    }
    std::shared_ptr<ParticleEmitter> make(EmitterParams params, std::uint64_t salt = 1) {
        // The salt picks the emitter's private random stream: equal salts give equal particles,
        // different salts different ones.
        auto emitter = ParticleEmitter::create(engine, std::move(params), engine.privateRandom(salt));
        layer->insert(emitter);
        return emitter;
    }

    Engine engine;
    std::shared_ptr<Group> layer = Group::create();
};

TEST_F(EmitterTest, EmitsAtItsRateAndMovesParticlesAtTheirSpeed) {
    auto emitter = make(stream());
    engine.advance(1000);
    // One particle every 2/11 s: the first at frame 11, then about every 11 frames.
    ASSERT_EQ(emitter->particleCount(), 5u);
    std::vector<double> xs;
    for (const Particle& p : emitter->particles()) {
        EXPECT_EQ(p.y, 0);
        xs.push_back(p.x);
    }
    std::sort(xs.begin(), xs.end());
    // Emission falls due at 2/11 s, which is frame 10.9, so the particle appears in frame 11 and
    // moves in frames 11 to 60: 50 moves of 100/60 units, about 83.3 in all.
    EXPECT_NEAR(xs.back(), 100 * 50 * DT, 1e-6) << "the first has flown 50 frames";
    // Emission lands on whole frames, so two neighbours are 10 or 11 frames apart, 16.7 or 18.3
    // units against the ideal 18.2. One frame of travel as tolerance covers both.
    for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 100 * 2.0 / 11, 100 * DT);

    std::size_t most = 0;
    for (int n = 0; n < 300; ++n) {
        engine.step();
        most = std::max(most, emitter->particleCount());
        // 200 is the speed of 100 over the full life of 2 s; a particle beyond it would have lived
        // too long.
        for (const Particle& p : emitter->particles()) ASSERT_LE(p.x, 200 + 1e-9) << "none outlives its span";
    }
    // After the first 2 s births and deaths balance at 5.5 x 2 = 11, which is also the cap.
    EXPECT_EQ(most, 11u);
}

// Steps until the emitter has its first particle, then answers a copy of it.
Particle firstParticle(Engine& engine, const ParticleEmitter& emitter) {
    // The limit of 600 frames turns an emitter that never emits into a failed expectation instead
    // of an endless loop.
    for (int n = 0; n < 600 && emitter.particleCount() == 0; ++n) engine.step();
    EXPECT_GT(emitter.particleCount(), 0u);
    // A copy is needed because further steps change the emitter's own particle. The empty case
    // must be caught, as the expectation above does not end the function and front() on an empty
    // vector is undefined.
    return emitter.particles().empty() ? Particle{} : emitter.particles().front();
}

TEST_F(EmitterTest, GravityPullsTheWayTheDesignerShowsIt) {
    EmitterParams p = stream();
    p.maxParticles = 50;
    // The long life keeps the first particle at the front of the list for the whole test, so
    // front() stays the same particle.
    p.particleLifespan = 5;
    p.speed = 0;
    p.gravityy = -100;  // the designer's y axis points up: this pulls down
    auto emitter = make(p);
    Particle start = firstParticle(engine, *emitter);
    for (int n = 1; n <= 30; ++n) {
        engine.step();
        const Particle& now = emitter->particles().front();
        // Velocity is updated before position, so frame k moves the particle by k gravity steps,
        // and these add up to n(n+1)/2. For n = 30 that is 100/3600 x 465, about 12.9 units, on
        // top of the speed it had in start.
        ASSERT_NEAR(now.y, start.y + start.vy * n * DT + 100 * DT * DT * n * (n + 1) / 2, 1e-9) << n;
        ASSERT_EQ(now.x, start.x);
    }
}

TEST_F(EmitterTest, AnglesAndAccelerationsSteerTheParticles) {
    // Screen y grows downwards, so a particle sent up at 90 degrees has a negative vy.
    struct Case {
        double angle, radial, tangential;
        double vx, vy;  // after one second, units per second
    };
    const Case cases[] = {
        {90, 0, 0, 0, -60},   // straight up
        {0, 0, 0, 60, 0},     // to the right
        {0, 100, 0, 160, 0},  // pushed away from the source
        {0, -30, 0, 30, 0},   // pulled back towards it
        {180, 0, 100, 0, 0},  // left of the source, turned anticlockwise
    };
    for (const Case& c : cases) {
        EmitterParams p = stream();
        p.maxParticles = 50;
        p.particleLifespan = 5;
        p.speed = 60;
        p.angle = c.angle;
        p.radialAcceleration = c.radial;
        p.tangentialAcceleration = c.tangential;
        auto emitter = make(p);
        // The returned copy is not needed here; the call runs the engine up to the frame in which
        // the first particle appears, so that the next second is that particle's.
        firstParticle(engine, *emitter);
        engine.advance(1000);
        const Particle& particle = emitter->particles().front();
        // On a curved path the acceleration keeps changing direction, so this case checks signs
        // and rough sizes and leaves the vx and vy of its table row unread.
        if (c.tangential != 0) {
            // It curves round the source: from its left side downwards.
            EXPECT_LT(particle.vx, 0);
            EXPECT_GT(particle.vy, 20);
            EXPECT_GT(particle.y, 5);
        } else {
            // One second of acceleration after the emission frame's.
            EXPECT_NEAR(particle.vx, c.vx, std::abs(c.radial) * DT + 1e-6) << c.angle << " " << c.radial;
            EXPECT_NEAR(particle.vy, c.vy, 1e-6) << c.angle << " " << c.radial;
        }
        emitter->removeSelf();
    }
}

TEST_F(EmitterTest, ARadialEmitterCirclesItsSourceBetweenTheRadii) {
    EmitterParams p = stream();
    p.emitterType = 1;
    p.maxParticles = 40;
    p.particleLifespan = 4;
    p.maxRadius = 50;
    // The radius shrinks by (50 - 10) / 4 = 10 units a second.
    p.minRadius = 10;  // reached at the end of the life: 10 units a second inwards
    p.rotatePerSecond = 90;
    auto emitter = make(p);
    Particle start = firstParticle(engine, *emitter);
    EXPECT_NEAR(std::hypot(start.x, start.y), 50 - 10 * DT, 1e-6);
    engine.advance(1000);
    const Particle& now = emitter->particles().front();
    EXPECT_NEAR(std::hypot(now.x, now.y), 50 - 10 * (1 + DT), 1e-6);
    // Both angles are measured from the left of the source, where the particle starts. They stay
    // near 0 and 90 degrees, far from the jump of atan2 at 180, so plain subtraction gives the
    // turn.
    double turned = std::atan2(now.y, -now.x) - std::atan2(start.y, -start.x);
    EXPECT_NEAR(turned * 180 / M_PI, 90, 1e-6);
    EXPECT_GT(now.y, 0) << "a quarter turn from the left of the source ends below it";
}

TEST_F(EmitterTest, ColourAndSizeRunFromStartToFinish) {
    EmitterParams p = stream();
    p.maxParticles = 20;
    p.particleLifespan = 2;
    p.startColorRed = 1, p.startColorGreen = 0, p.startColorBlue = 0;
    p.finishColorRed = 0, p.finishColorGreen = 0, p.finishColorBlue = 1;
    p.startParticleSize = 10;
    p.finishParticleSize = 30;
    p.rotationStart = 0;
    p.rotationEnd = 360;
    auto emitter = make(p);
    firstParticle(engine, *emitter);
    // firstParticle() leaves the particle one frame old, so 59 more frames bring it to 60, half of
    // its 2 s life. Each value is then midway: size 20 between 10 and 30, rotation 180 between 0
    // and 360.
    engine.advance(1000 - 1000 * DT);  // the particle is now one second old
    const Particle& half = emitter->particles().front();
    EXPECT_NEAR(half.color.r, 0.5, 1e-6);
    EXPECT_NEAR(half.color.b, 0.5, 1e-6);
    EXPECT_NEAR(half.size, 20, 1e-6);
    EXPECT_NEAR(half.rotation, 180, 1e-6);
}

TEST_F(EmitterTest, DurationStopAndStartControlTheEmission) {
    EmitterParams p = stream();
    p.maxParticles = 20;
    p.particleLifespan = 1;  // 20 a second
    p.duration = 0.5;
    auto emitter = make(p);
    engine.advance(600);
    EXPECT_FALSE(emitter->isEmitting());
    std::size_t emitted = emitter->particleCount();
    // 20 a second for 0.5 s makes 10, and none has died yet at 0.6 s. The margin of 1 allows for a
    // particle due right at the end of the duration.
    EXPECT_NEAR(static_cast<double>(emitted), 10, 1);
    engine.advance(1100);
    EXPECT_EQ(emitter->particleCount(), 0u) << "the last ones have run out their lives";

    // start() must work again after the duration has run out by itself, and stop() must end
    // emission while letting live particles finish their 1 s.
    emitter->start();
    engine.advance(200);
    EXPECT_GT(emitter->particleCount(), 0u);
    emitter->stop();
    engine.advance(1100);
    EXPECT_EQ(emitter->particleCount(), 0u);
}

TEST_F(EmitterTest, VarianceComesFromTheEmittersOwnSeed) {
    EmitterParams p = stream();
    p.maxParticles = 100;
    p.particleLifespan = 1;
    p.speedVariance = 20;
    p.angleVariance = 180;
    p.sourcePositionVariancex = 30;
    auto first = make(p, 7);
    auto same = make(p, 7);
    auto other = make(p, 8);
    engine.random().seed(99);
    double shared = engine.random().random();
    // 100 a second for half a second gives about 50 particles, all still alive, so the same index
    // means the same emission in the three emitters.
    engine.advance(500);
    ASSERT_GT(first->particleCount(), 20u);
    bool differs = false;
    for (std::size_t i = 0; i < first->particleCount(); ++i) {
        const Particle& a = first->particles()[i];
        EXPECT_EQ(a.x, same->particles()[i].x);
        EXPECT_EQ(a.y, same->particles()[i].y);
        differs = differs || a.x != other->particles()[i].x;
        double speed = std::hypot(a.vx, a.vy);
        // With no acceleration a particle keeps its starting speed, 100 plus or minus 20, whatever
        // direction the angle variance gave it.
        EXPECT_GE(speed, 80 - 1e-9);
        EXPECT_LE(speed, 120 + 1e-9);
    }
    EXPECT_TRUE(differs);
    engine.random().seed(99);
    EXPECT_EQ(engine.random().random(), shared) << "emitters never draw from the game's generator";
}

TEST_F(EmitterTest, ARemovedEmitterStopsMoving) {
    auto emitter = make(stream());
    engine.advance(1000);
    std::vector<Particle> before = emitter->particles();
    // The local shared pointer keeps the emitter alive after it leaves the layer, so its frozen
    // particles can still be read.
    emitter->removeSelf();
    engine.advance(1000);
    ASSERT_EQ(emitter->particleCount(), before.size());
    EXPECT_EQ(emitter->particles().front().x, before.front().x);
}

TEST(EmitterBlend, DesignerFactorsMapToTheRenderersModes) {
    struct Case {
        double source, destination;
        EmitterBlend blend;
    };
    // With a destination of 1 both sources give additive; the other pairs, 0/0 included, give
    // normal.
    for (Case c :
         {Case{770, 1, EmitterBlend::additive}, Case{1, 1, EmitterBlend::additive},
          Case{770, 771, EmitterBlend::normal}, Case{1, 771, EmitterBlend::normal}, Case{0, 0, EmitterBlend::normal}}) {
        EXPECT_EQ(emitterBlend(c.source, c.destination), c.blend) << c.source << "/" << c.destination;
    }
}

struct Drawn {
    int lit = 0;
    double meanX = 0;  // of the lit pixels, from the surface's left edge
};

// What the emitter draws into a fresh 64 x 64 surface whose centre is the
// parent's origin (the emitter drawn at its own position, as the renderer does).
Drawn drawn(Engine& engine, const ParticleEmitter& emitter) {
    useCairoTextures(engine.textures());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, 32 + emitter.x, 32 + emitter.y);
    RenderContext context{cr, &engine.textures(), 1, 1};
    emitter.draw(context);
    // Cairo may hold back drawing, so the surface must be flushed before its bytes are read.
    cairo_surface_flush(surface);
    Drawn out;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // A pixel is 4 bytes and a row is stride bytes long. Byte 3 is alpha on a
            // little-endian machine, and above 128 means more than half covered, which ignores
            // faint edges.
            if (data[y * stride + x * 4 + 3] > 128) {
                ++out.lit;
                out.meanX += x;
            }
        }
    }
    // With nothing lit the mean stays 0 and no division by zero takes place.
    if (out.lit) out.meanX /= out.lit;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return out;
}

fs::path writeDotTexture(const std::string& name) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("prismora-emitter-" + name + std::to_string(::getpid()));
    fs::create_directories(dir);
    cairo_surface_t* dot = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* cr = cairo_create(dot);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(dot, (dir / "dot.png").c_str());
    cairo_surface_destroy(dot);
    return dir;
}

TEST(EmitterTexture, DrawsWithItsTextureAndNothingWithoutOne) {
    fs::path dir = writeDotTexture("texture");
    std::ofstream(dir / "broken.png") << "not an image";

    Engine engine(EngineConfig{.resourceDir = dir});
    engine.log().setSink([](std::string_view) {});
    engine.log().capture(true);
    struct Case {
        const char* texture;
        bool draws;
    };
    for (Case c : {Case{"dot.png", true}, Case{"missing.png", false}, Case{"broken.png", false}}) {
        EmitterParams p = stream();
        p.textureFileName = c.texture;
        // Particles without speed stay at the source, in the middle of the small surface, where
        // drawn() can see them.
        p.speed = 0;
        auto emitter = ParticleEmitter::create(engine, p, engine.privateRandom(3));
        engine.stage().insert(emitter);
        engine.advance(500);
        // Emission does not depend on the texture: the particles exist in all three cases and the
        // difference shows only when drawing.
        ASSERT_GT(emitter->particleCount(), 0u);
        EXPECT_EQ(drawn(engine, *emitter).lit > 0, c.draws) << c.texture;
        emitter->removeSelf();
    }
    EXPECT_TRUE(engine.log().contains("missing.png"));
    fs::remove_all(dir);
}

TEST(EmitterTexture, AbsoluteParticlesStayWhereTheyWereEmitted) {
    fs::path dir = writeDotTexture("absolute");
    Engine engine(EngineConfig{.resourceDir = dir});
    for (bool absolute : {false, true}) {
        EmitterParams p = stream();
        p.textureFileName = "dot.png";
        p.speed = 0;
        // 11 particles over 10 s make 1.1 a second, so two exist after 2 s and neither dies during
        // the test.
        p.particleLifespan = 10;
        p.absolutePosition = absolute;
        auto emitter = ParticleEmitter::create(engine, p, engine.privateRandom(3));
        engine.stage().insert(emitter);
        engine.advance(2000);
        ASSERT_GT(emitter->particleCount(), 0u);
        // An 8 pixel dot centred on 32 covers columns 28 to 35, whose mean is 31.5, within the
        // tolerance.
        EXPECT_NEAR(drawn(engine, *emitter).meanX, 32, 1);
        emitter->x = -20;  // the emitter moves left after emitting
        // No step runs between the move and this draw. drawn() shifts the context by the emitter's
        // x, so relative particles land at 32 - 20 = 12, while absolute ones have to cancel that
        // shift to stay at 32.
        EXPECT_NEAR(drawn(engine, *emitter).meanX, absolute ? 32 : 12, 1) << absolute;
        emitter->removeSelf();
    }
    fs::remove_all(dir);
}

}  // namespace
