/*
 * Makes particle emitters from stored parameter sets and sees to their timed removal. init has to
 * run before the create methods, which show nothing for a set that is not loaded. Most of them go
 * through place, which gets an emitter from make, inserts it in the group and hands it to
 * removeParticleEmitter. The list made_ ties each emitter, held weakly, to its removal timer;
 * prune drops the entries no longer needed.
 */
#include "levels/effect-generator.h"

#include <algorithm>

#include "common/particle-designer.h"
#include "grid/tumbrix-constants.h"
#include "platform/emitter.h"
#include "platform/engine.h"
#include "platform/group.h"
#include "tvn/timer.h"

namespace {

constexpr engine::Ms PIECE_EFFECT_MS = 1500;
constexpr engine::Ms BLAST_EFFECT_MS = 2000;
constexpr engine::Ms SPARKING_EFFECT_MS = 5000;

struct Tint {
    double red, green, blue;
};

// The piece flash's colour by piece value 1 to 7.
constexpr Tint FLASH_TINTS[] = {
    {0, 0, 1}, {0.11, 1, 0}, {1, 0, 0}, {1, 0.94, 0.01}, {0, 0.94, 1}, {1, 0.41, 0}, {0.95, 0, 1},
};

}  // namespace

EffectGenerator::EffectGenerator(engine::Engine& engine, TVNTimer& timers, bool smallDevice)
    : engine_(engine), timers_(timers), smallDevice_(smallDevice) {}

EffectGenerator::~EffectGenerator() {
    // The timer callbacks capture this, so none may fire once the generator is gone.
    for (const Made& made : made_) timers_.cancel(made.removal);
}

void EffectGenerator::init() {
    // A repeated init starts from the files again, which also discards colours and particle counts
    // written in by earlier effects.
    params_.clear();
    for (const char* name : PARTICLE_EFFECT_NAMES) {
        const std::string base = std::string(PARTICLES_DIR) + name;
        if (auto params =
                particleDesigner::loadParams(engine_.resources(), engine_.log(), base + ".pex", base + ".png"))
            params_[name] = *params;
    }
}

const engine::EmitterParams* EffectGenerator::params(const std::string& name) const {
    auto it = params_.find(name);
    return it == params_.end() ? nullptr : &it->second;
}

std::shared_ptr<engine::ParticleEmitter> EffectGenerator::make(const std::string& name) {
    auto it = params_.find(name);
    if (it == params_.end()) return nullptr;
    // Each emitter takes a fresh salt, so two made from the same set do not ask for their random
    // source with the same number.
    auto emitter = engine::ParticleEmitter::create(engine_, it->second, engine_.privateRandom(nextSalt_++));
    // Clearing out finished entries at each creation keeps made_ from growing with every effect
    // played.
    prune();
    // The removal id stays at its default until removeParticleEmitter fills it in.
    made_.push_back({name, emitter, {}});
    return emitter;
}

void EffectGenerator::place(const std::string& name, double x, double y, engine::Group& group, engine::Ms lifetimeMs) {
    auto emitter = make(name);
    if (!emitter) return;
    group.insert(emitter);
    emitter->x = x;
    emitter->y = y;
    removeParticleEmitter(emitter, lifetimeMs);
}

void EffectGenerator::createPieceDestroyEffect(double x, double y, engine::Group& group, int value) {
    auto it = params_.find("piece-destroy-flash");
    // The range check guards the table index: value 3 reads entry 2, pure red, while 101 leaves
    // the set as it is.
    if (it != params_.end() && value >= 1 && value <= MAX_PIECES) {
        // Written into the shared set: later flashes of special pieces keep it.
        const Tint& tint = FLASH_TINTS[value - 1];
        engine::EmitterParams& p = it->second;
        p.startColorRed = p.finishColorRed = tint.red;
        p.startColorGreen = p.finishColorGreen = tint.green;
        p.startColorBlue = p.finishColorBlue = tint.blue;
        p.startColorAlpha = p.finishColorAlpha = 1;
    }
    place("piece-destroy-flash", x, y, group, PIECE_EFFECT_MS);
    if (!smallDevice_) place("piece-destroy-spark", x, y, group, PIECE_EFFECT_MS);
}

void EffectGenerator::createStarPieceDestroyEffect(double x, double y, engine::Group& group, int value) {
    auto it = params_.find("star-destroy");
    if (it != params_.end()) {
        // Written before place, because make builds the emitter from the set as it stands then.
        // Any other value keeps the previous count: after a bag of stars it would burst with 25
        // again.
        if (value == STAR_PIECE_VALUE) it->second.maxParticles = 10;
        if (value == BAG_OF_STARS_PIECE_VALUE) it->second.maxParticles = 25;
        if (value == CHEST_OF_STARS_PIECE_VALUE) it->second.maxParticles = 40;
    }
    place("star-destroy", x, y, group, PIECE_EFFECT_MS);
}

void EffectGenerator::createBonusPieceDestroy(double x, double y, engine::Group& group) {
    place("bonus-piece-destroy-1", x, y, group, PIECE_EFFECT_MS);
    if (smallDevice_) return;
    place("bonus-piece-destroy-2", x, y, group, PIECE_EFFECT_MS);
    place("bonus-piece-destroy-spark", x, y, group, PIECE_EFFECT_MS);
}

void EffectGenerator::createBombEffect(double x, double y, engine::Group& group) {
    place("bomb-wave", x, y, group, BLAST_EFFECT_MS);
    if (!smallDevice_) place("bomb-piece", x, y, group, BLAST_EFFECT_MS);
}

void EffectGenerator::createNukeEffect(double x, double y, engine::Group& group) {
    place("nuke-wave", x, y, group, BLAST_EFFECT_MS);
    place("nuke-flame", x, y, group, BLAST_EFFECT_MS);
}

void EffectGenerator::createFireworkEffect(double x, double y, engine::Group& group) {
    place("fireworks-1", x, y, group, BLAST_EFFECT_MS);
    place("fireworks-2", x, y, group, BLAST_EFFECT_MS);
}

void EffectGenerator::createPieceSparkingEffect(double x, double y, engine::Group& group) {
    place("piece-sparking", x, y, group, SPARKING_EFFECT_MS);
}

std::shared_ptr<engine::ParticleEmitter> EffectGenerator::createSnowFlakeEffect() { return make("slow-feeder"); }

// A braced list is evaluated left to right, so the spark takes the earlier salt.
ClearBonusEmitters EffectGenerator::createClearBonusEffect() { return {make("clear-spark"), make("clear-star")}; }

void EffectGenerator::removeParticleEmitter(const std::shared_ptr<engine::ParticleEmitter>& emitter,
                                            engine::Ms delayMs) {
    if (!emitter) return;
    // An expired entry locks to null and cannot match, as the emitter sought is not null here.
    auto it = std::find_if(made_.begin(), made_.end(), [&](const Made& m) { return m.emitter.lock() == emitter; });
    if (it == made_.end()) {
        // An emitter not on the list gets a nameless entry: its timer is cancelled with the
        // others, but aliveEffects leaves it out.
        made_.push_back({"", emitter, {}});
        it = made_.end() - 1;
    }
    // A later call replaces the earlier one: asking for 1500 ms and then 500 ms leaves just the
    // 500 ms timer.
    timers_.cancel(it->removal);
    std::weak_ptr<engine::ParticleEmitter> weak = emitter;
    // The callback captures the emitter, not the list entry, because made_ may move its entries
    // before the timer fires. The weak pointer lets the emitter go with its group in the meantime.
    it->removal = timers_.startTimer(delayMs, [this, weak] {
        auto target = weak.lock();
        if (target) target->removeSelf();
        prune();
    });
}

// Const so that aliveEffects can tidy up before it reads; made_ is mutable for this.
void EffectGenerator::prune() const {
    // An emitter gone with its group needs its removal no more.
    std::erase_if(made_, [this](const Made& m) {
        auto emitter = m.emitter.lock();
        if (emitter && !emitter->isRemoved()) return false;
        timers_.cancel(m.removal);
        return true;
    });
}

// Entries are appended and pruning keeps their order, so the oldest comes first. A name appears
// once per emitter: two flashes at the same time list it twice.
std::vector<std::string> EffectGenerator::aliveEffects() const {
    prune();
    std::vector<std::string> names;
    for (const Made& m : made_) {
        auto emitter = m.emitter.lock();
        // Made but never put on display (a caller's emitter not yet placed)
        // is not alive on screen.
        if (emitter && emitter->parent() && !m.name.empty()) names.push_back(m.name);
    }
    return names;
}
