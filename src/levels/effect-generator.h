#pragma once
// EffectGenerator (`effectGenerator`): the game's particle effects. `init`
// reads the sixteen emitter files once; each effect then makes emitters from
// the stored parameter sets at a point of a group and removes them after its
// fixed lifetime (a registered timer, so the removals pause with the game;
// cancelled, the emitters go with their group). The snow and the clean-board
// emitters are handed to the caller, who places and removes them.
//
// The stored sets are shared and changed in place, as the effects expect:
// the piece flash keeps the last colour written into it, the star burst the
// last particle count. A set that could not be read makes no emitter: its
// effects show nothing (one log line said why, at init).

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/emitter-params.h"
#include "platform/timers.h"

namespace engine {
class Engine;
class Group;
class ParticleEmitter;
}  // namespace engine
class TVNTimer;

inline constexpr const char* PARTICLES_DIR = "images/effects/particles/";

// The sixteen parameter sets by name, in their order of loading.
inline constexpr std::array<const char*, 16> PARTICLE_EFFECT_NAMES = {"piece-destroy-flash",
                                                                      "piece-destroy-spark",
                                                                      "star-destroy",
                                                                      "bonus-piece-destroy-1",
                                                                      "bonus-piece-destroy-2",
                                                                      "bonus-piece-destroy-spark",
                                                                      "slow-feeder",
                                                                      "fireworks-1",
                                                                      "fireworks-2",
                                                                      "piece-sparking",
                                                                      "bomb-wave",
                                                                      "bomb-piece",
                                                                      "nuke-wave",
                                                                      "nuke-flame",
                                                                      "clear-spark",
                                                                      "clear-star"};

// The clean-board effect's two emitters; either may be null.
struct ClearBonusEmitters {
    std::shared_ptr<engine::ParticleEmitter> spark;
    std::shared_ptr<engine::ParticleEmitter> star;
};

class EffectGenerator {
public:
    // `smallDevice`: a small Android device, which skips the secondary
    // emitters of the piece flash, the bonus burst and the bomb.
    EffectGenerator(engine::Engine& engine, TVNTimer& timers, bool smallDevice);
    // Cancels the removals still waiting (their emitters go with their groups).
    ~EffectGenerator();
    EffectGenerator(const EffectGenerator&) = delete;
    EffectGenerator& operator=(const EffectGenerator&) = delete;

    void init();
    bool hasParams(const std::string& name) const { return params_.count(name) != 0; }
    // The stored set (for tests and tools); null when it was not read.
    const engine::EmitterParams* params(const std::string& name) const;

    void createPieceDestroyEffect(double x, double y, engine::Group& group, int value);
    void createStarPieceDestroyEffect(double x, double y, engine::Group& group, int value);
    void createBonusPieceDestroy(double x, double y, engine::Group& group);
    void createBombEffect(double x, double y, engine::Group& group);
    void createNukeEffect(double x, double y, engine::Group& group);
    void createFireworkEffect(double x, double y, engine::Group& group);
    void createPieceSparkingEffect(double x, double y, engine::Group& group);
    // Not placed, not inserted: the caller's to place, start, stop and remove.
    std::shared_ptr<engine::ParticleEmitter> createSnowFlakeEffect();
    ClearBonusEmitters createClearBonusEffect();
    // Removes the emitter from the display after the delay.
    void removeParticleEmitter(const std::shared_ptr<engine::ParticleEmitter>& emitter, engine::Ms delayMs);

    // The names of the effects' emitters still on display, oldest first.
    std::vector<std::string> aliveEffects() const;

private:
    // One emitter made, with its pending removal (none for the caller's own).
    struct Made {
        std::string name;
        std::weak_ptr<engine::ParticleEmitter> emitter;
        engine::TimerId removal;
    };
    std::shared_ptr<engine::ParticleEmitter> make(const std::string& name);
    void place(const std::string& name, double x, double y, engine::Group& group, engine::Ms lifetimeMs);
    void prune() const;

    engine::Engine& engine_;
    TVNTimer& timers_;
    bool smallDevice_;
    std::map<std::string, engine::EmitterParams> params_;
    std::uint64_t nextSalt_ = 1;
    mutable std::vector<Made> made_;
};
