#include "levels/effect-generator.h"

#include "grid/tumbrix-constants.h"
#include "platform/emitter.h"
#include "platform/engine.h"
#include "platform/group.h"
#include "tvn/timer.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

namespace {

const fs::path ASSETS = fs::path(PRISMORA_BUILD_DIR) / "assets";

class EffectGeneratorTest : public ::testing::Test {
protected:
    explicit EffectGeneratorTest(bool small = false, fs::path resources = ASSETS)
        : engine(engine::EngineConfig{.resourceDir = std::move(resources)}), effects(engine, timers, small) {
        engine.log().setSink([](std::string_view) {});
        engine.log().capture(true);
        engine.stage().insert(layer);
        effects.init();
    }
    engine::Engine engine;
    TVNTimer timers{engine.timers()};
    EffectGenerator effects;
    std::shared_ptr<engine::Group> layer = engine::Group::create();
};

class SmallDeviceEffects : public EffectGeneratorTest {
protected:
    SmallDeviceEffects() : EffectGeneratorTest(true) {}
};

TEST_F(EffectGeneratorTest, EachKindMakesItsEmittersAndRemovesThemAfterItsLifetime) {
    struct Case {
        std::function<void(double, double, engine::Group&)> create;
        Names emitters;
        engine::Ms lifetime;
    };
    const Case cases[] = {
        {[&](double x, double y, engine::Group& g) { effects.createPieceDestroyEffect(x, y, g, 3); },
         {"piece-destroy-flash", "piece-destroy-spark"},
         1500},
        {[&](double x, double y, engine::Group& g) { effects.createStarPieceDestroyEffect(x, y, g, STAR_PIECE_VALUE); },
         {"star-destroy"},
         1500},
        {[&](double x, double y, engine::Group& g) { effects.createBonusPieceDestroy(x, y, g); },
         {"bonus-piece-destroy-1", "bonus-piece-destroy-2", "bonus-piece-destroy-spark"},
         1500},
        {[&](double x, double y, engine::Group& g) { effects.createBombEffect(x, y, g); },
         {"bomb-wave", "bomb-piece"},
         2000},
        {[&](double x, double y, engine::Group& g) { effects.createNukeEffect(x, y, g); },
         {"nuke-wave", "nuke-flame"},
         2000},
        {[&](double x, double y, engine::Group& g) { effects.createFireworkEffect(x, y, g); },
         {"fireworks-1", "fireworks-2"},
         2000},
        {[&](double x, double y, engine::Group& g) { effects.createPieceSparkingEffect(x, y, g); },
         {"piece-sparking"},
         5000},
    };
    for (const Case& c : cases) {
        c.create(12, -30, *layer);
        EXPECT_EQ(effects.aliveEffects(), c.emitters);
        ASSERT_EQ(layer->numChildren(), c.emitters.size());
        EXPECT_EQ(layer->child(0)->x, 12);
        EXPECT_EQ(layer->child(0)->y, -30);
        engine.advance(c.lifetime - 20);
        EXPECT_EQ(effects.aliveEffects().size(), c.emitters.size()) << c.emitters[0];
        engine.advance(40);
        EXPECT_TRUE(effects.aliveEffects().empty()) << c.emitters[0];
        EXPECT_EQ(layer->numChildren(), 0u);
    }
    EXPECT_TRUE(engine.log().lines().empty());
}

TEST_F(EffectGeneratorTest, TheFlashKeepsTheLastTintAndTheStarBurstTheLastCount) {
    const auto* flash = effects.params("piece-destroy-flash");
    ASSERT_TRUE(flash);
    effects.createPieceDestroyEffect(0, 0, *layer, 5);
    effects.createPieceDestroyEffect(0, 0, *layer, 3);
    EXPECT_EQ(flash->startColorRed, 1);
    EXPECT_EQ(flash->startColorGreen, 0);
    EXPECT_EQ(flash->finishColorBlue, 0);
    EXPECT_EQ(flash->startColorAlpha, 1);
    // A special piece's flash uses what the set holds: red again.
    effects.createPieceDestroyEffect(0, 0, *layer, 110);
    auto last = std::dynamic_pointer_cast<engine::ParticleEmitter>(layer->child(layer->numChildren() - 2));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->params().startColorRed, 1);
    EXPECT_EQ(last->params().startColorGreen, 0);

    const auto* stars = effects.params("star-destroy");
    effects.createStarPieceDestroyEffect(0, 0, *layer, CHEST_OF_STARS_PIECE_VALUE);
    EXPECT_EQ(stars->maxParticles, 40);
    effects.createStarPieceDestroyEffect(0, 0, *layer, STAR_PIECE_VALUE);
    EXPECT_EQ(stars->maxParticles, 10);
    effects.createStarPieceDestroyEffect(0, 0, *layer, BAG_OF_STARS_PIECE_VALUE);
    auto bag = std::dynamic_pointer_cast<engine::ParticleEmitter>(layer->child(layer->numChildren() - 1));
    EXPECT_EQ(bag->params().maxParticles, 25);
}

TEST_F(SmallDeviceEffects, SkipTheSecondaryEmitters) {
    effects.createPieceDestroyEffect(0, 0, *layer, 1);
    effects.createBonusPieceDestroy(0, 0, *layer);
    effects.createBombEffect(0, 0, *layer);
    effects.createNukeEffect(0, 0, *layer);
    EXPECT_EQ(effects.aliveEffects(),
              (Names{"piece-destroy-flash", "bonus-piece-destroy-1", "bomb-wave", "nuke-wave", "nuke-flame"}));
}

TEST_F(EffectGeneratorTest, CallersEmittersAreTheirsToPlaceAndRemove) {
    auto snow = effects.createSnowFlakeEffect();
    ClearBonusEmitters clear = effects.createClearBonusEffect();
    ASSERT_TRUE(snow && clear.spark && clear.star);
    EXPECT_EQ(snow->params().duration, -1);
    EXPECT_TRUE(effects.aliveEffects().empty());  // not on display yet
    layer->insert(snow);
    layer->insert(clear.star);
    EXPECT_EQ(effects.aliveEffects(), (Names{"slow-feeder", "clear-star"}));
    engine.advance(10'000);
    EXPECT_EQ(effects.aliveEffects().size(), 2u);
    effects.removeParticleEmitter(snow, 500);
    engine.advance(520);
    EXPECT_EQ(effects.aliveEffects(), Names{"clear-star"});
}

TEST_F(EffectGeneratorTest, RemovalsPauseWithTheGameAndEndWithTheirGroup) {
    effects.createBombEffect(0, 0, *layer);
    engine.advance(1000);
    timers.pauseAll();
    engine.advance(5000);
    EXPECT_EQ(effects.aliveEffects().size(), 2u);
    timers.resumeAll();
    engine.advance(1020);
    EXPECT_TRUE(effects.aliveEffects().empty());

    // A cancel-all at the end of a game: the emitters go with their group.
    effects.createNukeEffect(0, 0, *layer);
    timers.cancelAll();
    layer->removeSelf();
    EXPECT_TRUE(effects.aliveEffects().empty());
}

// A resource folder where one emitter file is broken and one texture missing.
class DamagedParticles : public EffectGeneratorTest {
protected:
    static fs::path damagedCopy() {
        const fs::path root = fs::temp_directory_path() / ("damaged-particles-" + std::to_string(getpid()));
        const fs::path dir = root / PARTICLES_DIR;
        fs::create_directories(dir);
        fs::copy(ASSETS / PARTICLES_DIR, dir, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
        std::ofstream(dir / "bomb-wave.pex") << "<particleEmitterConfig><speed";
        fs::remove(dir / "nuke-flame.png");
        return root;
    }
    DamagedParticles() : EffectGeneratorTest(false, damagedCopy()) {}
    ~DamagedParticles() override { fs::remove_all(engine.resources().root()); }
};

TEST_F(DamagedParticles, ASetThatCannotBeReadShowsNothingAndSaysSoOnce) {
    ASSERT_EQ(engine.log().lines().size(), 2u) << engine.log().lines()[0];
    EXPECT_TRUE(engine.log().contains("bomb-wave.pex"));
    EXPECT_TRUE(engine.log().contains("nuke-flame.png"));
    EXPECT_FALSE(effects.hasParams("bomb-wave"));
    effects.createBombEffect(0, 0, *layer);
    effects.createNukeEffect(0, 0, *layer);
    EXPECT_EQ(effects.aliveEffects(), (Names{"bomb-piece", "nuke-wave"}));
    engine.advance(2100);
    EXPECT_EQ(layer->numChildren(), 0u);
    EXPECT_EQ(engine.log().lines().size(), 2u);
}

}  // namespace
