#pragma once
// A particle emitter built from Particle Designer parameters. It is a display
// object: put it in a group, place it, and it draws its particles around its
// own position (or, with absolutePosition, where each was emitted). It moves
// on the engine's virtual clock once attached, and draws its particles with
// the parameter set's texture; a texture that cannot be loaded draws nothing.
// Its random numbers come from a generator of its own.
#include "platform/color.h"
#include "platform/display-object.h"
#include "platform/emitter-params.h"
#include "platform/random.h"
#include "platform/texture-cache.h"

#include <memory>
#include <vector>

namespace engine {

class Engine;

enum class EmitterBlend { normal, additive };

// One particle, in the emitter's local units (y grows downwards), or in its
// parent's units for emitters with absolutePosition.
struct Particle {
    double x = 0, y = 0;
    double vx = 0, vy = 0;  // gravity emitters, units per second
    double radialAccel = 0, tangentialAccel = 0;
    double angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;  // radial emitters
    double originX = 0, originY = 0;                                      // the source at emission (absolute emitters)
    Color color, deltaColor;
    double size = 0, deltaSize = 0;
    double rotation = 0, deltaRotation = 0;
    double timeToLive = 0;
};

class ParticleEmitter : public DisplayObject {
public:
    // The emitter moves once a frame of the engine until it is removed; its
    // texture is the parameter set's textureFileName under the resources.
    static std::shared_ptr<ParticleEmitter> create(Engine& engine, EmitterParams params, Random random);

    // Advances the simulation (seconds); the engine's frames call it.
    void update(double seconds);

    void start();  // emits again (a new duration begins)
    void stop();   // emits no more; living particles run out their lives
    bool isEmitting() const { return emitting_; }

    const EmitterParams& params() const { return params_; }
    const std::vector<Particle>& particles() const { return particles_; }
    std::size_t particleCount() const { return particles_.size(); }
    EmitterBlend blend() const;

    void draw(RenderContext& context) const override;
    // The living particles' squares; nothing when none shows.
    std::optional<Bounds> drawBounds() const override;

private:
    ParticleEmitter(EmitterParams params, Random random);
    void attach(Engine& engine);
    void emit();
    // Where a particle is drawn, in local units.
    Point placeOf(const Particle& particle) const;
    double variance(double range) { return range * (random_.random() * 2 - 1); }

    EmitterParams params_;
    std::string texturePath_;  // resolved; empty when there is no such file
    // Held once drawn, so the shared cache keeps the pixels instead of
    // reloading the file every frame.
    mutable std::shared_ptr<Texture> texture_;
    Random random_;
    std::vector<Particle> particles_;
    bool emitting_ = true;
    double elapsed_ = 0;
    double emitCounter_ = 0;
};

// Maps the designer's blend factor pair to what the renderer can do.
EmitterBlend emitterBlend(double source, double destination);

}  // namespace engine
