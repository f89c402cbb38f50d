/*
 * Simulates and draws particles. Once created, an emitter hooks itself to the engine's frames;
 * each update emits, moves and expires particles in one vector, which the bounds and drawing code
 * then read. The random offsets are rolled once, at emission, and from then on a particle changes
 * by its stored rates. Positions keep y downwards, so the designer's upward values are negated as
 * they come in.
 */
#include "platform/emitter.h"

#include "platform/cairo-texture.h"
#include "platform/cairo-turned-image.h"
#include "platform/damage-region.h"
#include "platform/engine.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr double RADIANS_PER_DEGREE = std::numbers::pi / 180.0;
constexpr int GL_ONE = 1;
constexpr int GL_SRC_ALPHA = 770;

Color clampColor(Color c) {
    return {std::clamp(c.r, 0.0, 1.0), std::clamp(c.g, 0.0, 1.0), std::clamp(c.b, 0.0, 1.0), std::clamp(c.a, 0.0, 1.0)};
}

}  // namespace

// The factors are cut to integers before comparing: (770, 1) and (1, 1) are additive, the default
// (770, 771) is normal.
EmitterBlend emitterBlend(double source, double destination) {
    // Adding onto what lies below (destination factor ONE) is the glow
    // effects use; every other pair draws as ordinary transparency.
    bool additive = static_cast<int>(destination) == GL_ONE &&
                    (static_cast<int>(source) == GL_SRC_ALPHA || static_cast<int>(source) == GL_ONE);
    return additive ? EmitterBlend::additive : EmitterBlend::normal;
}

// Attaching needs weak_from_this, which works only once a shared_ptr owns the object, so it
// happens here and not in the constructor. With no texture file the path stays empty: the
// simulation runs, but draw returns early.
std::shared_ptr<ParticleEmitter> ParticleEmitter::create(Engine& engine, EmitterParams params, Random random) {
    std::shared_ptr<ParticleEmitter> emitter(new ParticleEmitter(std::move(params), std::move(random)));
    if (auto file = engine.resources().resolve(emitter->params_.textureFileName)) {
        emitter->texturePath_ = file->string();
    } else {
        engine.log().print("emitter: no texture file \"" + emitter->params_.textureFileName + "\"");
    }
    emitter->attach(engine);
    return emitter;
}

ParticleEmitter::ParticleEmitter(EmitterParams params, Random random)
    : params_(std::move(params)), random_(std::move(random)) {
    // update never emits past maxParticles, so this room is enough; a negative count becomes 0
    // before the unsigned cast.
    particles_.reserve(static_cast<std::size_t>(std::max(0.0, params_.maxParticles)));
}

EmitterBlend ParticleEmitter::blend() const {
    return emitterBlend(params_.blendFuncSource, params_.blendFuncDestination);
}

// The listener holds a weak pointer, so it does not keep the emitter alive, and unregisters itself
// on the first frame after the emitter dies or is removed. The id sits in a shared_ptr because the
// lambda is built before addFrameListener returns it.
void ParticleEmitter::attach(Engine& engine) {
    std::weak_ptr<DisplayObject> self = weak_from_this();
    auto id = std::make_shared<ListenerId>();
    *id = engine.addFrameListener([self, id, &engine](const FrameEvent& frame) {
        auto emitter = std::static_pointer_cast<ParticleEmitter>(self.lock());
        if (!emitter || emitter->isRemoved()) {
            engine.removeFrameListener(*id);
            return;
        }
        emitter->update(frame.delta / 1000.0);
    });
}

void ParticleEmitter::start() {
    emitting_ = true;
    elapsed_ = 0;
}

void ParticleEmitter::stop() { emitting_ = false; }

// Rolls one particle, each varied value being its base plus an offset within the variance either
// way. The order of the variance calls matters: they all draw from random_, so moving or adding
// one changes the particles a given seed produces.
void ParticleEmitter::emit() {
    const EmitterParams& p = params_;
    Particle particle;
    particle.timeToLive = std::max(0.0, p.particleLifespan + variance(p.particleLifespanVariance));
    particle.x = variance(p.sourcePositionVariancex);
    // The designer's y axis points up; the display's points down.
    particle.y = -variance(p.sourcePositionVariancey);
    if (p.absolutePosition) {
        particle.originX = x;
        particle.originY = y;
    }

    double angle = (p.angle + variance(p.angleVariance)) * RADIANS_PER_DEGREE;
    double speed = p.speed + variance(p.speedVariance);
    particle.vx = std::cos(angle) * speed;
    particle.vy = -std::sin(angle) * speed;
    particle.radialAccel = p.radialAcceleration + variance(p.radialAccelVariance);
    particle.tangentialAccel = p.tangentialAcceleration + variance(p.tangentialAccelVariance);

    particle.angle = angle;
    particle.radius = p.maxRadius + variance(p.maxRadiusVariance);
    // Converted here, so degreesPerSecond holds radians per second, which update adds to an angle
    // in radians.
    particle.degreesPerSecond = (p.rotatePerSecond + variance(p.rotatePerSecondVariance)) * RADIANS_PER_DEGREE;

    // Braces evaluate the four variance calls left to right; plain function arguments would not
    // guarantee that order.
    Color start = clampColor({p.startColorRed + variance(p.startColorVarianceRed),
                              p.startColorGreen + variance(p.startColorVarianceGreen),
                              p.startColorBlue + variance(p.startColorVarianceBlue),
                              p.startColorAlpha + variance(p.startColorVarianceAlpha)});
    Color finish = clampColor({p.finishColorRed + variance(p.finishColorVarianceRed),
                               p.finishColorGreen + variance(p.finishColorVarianceGreen),
                               p.finishColorBlue + variance(p.finishColorVarianceBlue),
                               p.finishColorAlpha + variance(p.finishColorVarianceAlpha)});
    double startSize = std::max(0.0, p.startParticleSize + variance(p.startParticleSizeVariance));
    double finishSize = std::max(0.0, p.finishParticleSize + variance(p.finishParticleSizeVariance));
    double startRotation = p.rotationStart + variance(p.rotationStartVariance);
    double finishRotation = p.rotationEnd + variance(p.rotationEndVariance);
    double minRadius = p.minRadius + variance(p.minRadiusVariance);

    particle.color = start;
    particle.size = startSize;
    particle.rotation = startRotation;
    // Rates spread the change over the life: size 10 to 30 in 2 seconds grows by 10 a second. A
    // life of 0 skips the division, and the same update that emitted the particle erases it.
    if (double life = particle.timeToLive; life > 0) {
        particle.deltaColor = {(finish.r - start.r) / life, (finish.g - start.g) / life, (finish.b - start.b) / life,
                               (finish.a - start.a) / life};
        particle.deltaSize = (finishSize - startSize) / life;
        particle.deltaRotation = (finishRotation - startRotation) / life;
        particle.deltaRadius = (minRadius - particle.radius) / life;
    }
    // Radial particles start at their outer radius, replacing the position rolled from the source
    // variance.
    if (p.emitterType == 1) {
        particle.x = -std::cos(particle.angle) * particle.radius;
        particle.y = std::sin(particle.angle) * particle.radius;
    }
    particles_.push_back(particle);
}

void ParticleEmitter::update(double seconds) {
    if (seconds <= 0) return;
    // Particles that move, come or go change the drawing.
    if (!particles_.empty() || emitting_) markDrawChanged();
    const EmitterParams& p = params_;
    const auto capacity = static_cast<std::size_t>(std::max(0.0, p.maxParticles));
    if (emitting_ && capacity > 0) {
        // maxParticles live at once when each lives its full span.
        double interval = p.particleLifespan > 0 ? p.particleLifespan / static_cast<double>(capacity) : 0;
        // A full emitter gathers no time, so it does not save up a burst. With 100 particles and a
        // lifespan of 2 the interval is 0.02: a step of 0.05 from 0 emits two and keeps 0.01.
        if (particles_.size() < capacity) emitCounter_ += seconds;
        while (particles_.size() < capacity && emitCounter_ > interval) {
            emit();
            emitCounter_ -= interval;
            // Subtracting an interval of 0 would let the loop fill the emitter at once; clearing
            // the counter limits it to one particle a step.
            if (interval == 0) emitCounter_ = 0;
        }
        elapsed_ += seconds;
        // Checked after emission, so the step that passes the duration still emits.
        if (p.duration != -1 && p.duration < elapsed_) emitting_ = false;
    }

    const bool radial = p.emitterType == 1;
    for (Particle& particle : particles_) {
        particle.timeToLive -= seconds;
        if (particle.timeToLive <= 0) continue;
        if (radial) {
            particle.angle += particle.degreesPerSecond * seconds;
            particle.radius += particle.deltaRadius * seconds;
            particle.x = -std::cos(particle.angle) * particle.radius;
            particle.y = std::sin(particle.angle) * particle.radius;
        } else {
            // A particle exactly on the source has no outward direction; zeros avoid the division
            // and leave only gravity to act.
            double length = std::hypot(particle.x, particle.y);
            double rx = length > 0 ? particle.x / length : 0;
            double ry = length > 0 ? particle.y / length : 0;
            // Tangential is a quarter turn anticlockwise on screen.
            double ax = rx * particle.radialAccel + ry * particle.tangentialAccel + p.gravityx;
            // Right of the source (rx 1, ry 0), positive tangential acceleration makes ay
            // negative, which is up on screen. gravityy is subtracted because its axis points up.
            double ay = ry * particle.radialAccel - rx * particle.tangentialAccel - p.gravityy;
            particle.vx += ax * seconds;
            particle.vy += ay * seconds;
            particle.x += particle.vx * seconds;
            particle.y += particle.vy * seconds;
        }
        particle.color = clampColor(
            {particle.color.r + particle.deltaColor.r * seconds, particle.color.g + particle.deltaColor.g * seconds,
             particle.color.b + particle.deltaColor.b * seconds, particle.color.a + particle.deltaColor.a * seconds});
        particle.size = std::max(0.0, particle.size + particle.deltaSize * seconds);
        particle.rotation += particle.deltaRotation * seconds;
    }
    std::erase_if(particles_, [](const Particle& particle) { return particle.timeToLive <= 0; });
}

// Taking away the emitter's current position cancels its movement: a particle emitted at its
// source when x was 100 is drawn at local -30 once x is 130.
Point ParticleEmitter::placeOf(const Particle& particle) const {
    if (!params_.absolutePosition) return {particle.x, particle.y};
    return {particle.x + particle.originX - x, particle.y + particle.originY - y};
}

// Skips the same particles as draw, so the two must change together. The factor is just above half
// the square root of 2: size 10 reaches 7.072 each way.
std::optional<Bounds> ParticleEmitter::drawBounds() const {
    std::optional<Bounds> out;
    for (const Particle& particle : particles_) {
        if (particle.size <= 0 || particle.color.a <= 0) continue;
        const auto [px, py] = placeOf(particle);
        // Half the diagonal: the square texture turned any way.
        const double r = particle.size * 0.7072;
        const Bounds b{px - r, py - r, px + r, py + r};
        out = out ? Bounds{std::min(out->xMin, b.xMin), std::min(out->yMin, b.yMin), std::max(out->xMax, b.xMax),
                           std::max(out->yMax, b.yMax)}
                  : b;
    }
    return out;
}

void ParticleEmitter::draw(RenderContext& context) const {
    auto* cr = static_cast<cairo_t*>(context.native);
    if (!cr || !context.textures || texturePath_.empty() || particles_.empty()) return;
    // A null result is not kept, so the next draw asks the cache again.
    if (!texture_) texture_ = context.textures->get(texturePath_);
    auto texture = std::dynamic_pointer_cast<CairoTexture>(texture_);
    if (!texture || texture->pixelWidth() <= 0 || texture->pixelHeight() <= 0) return;
    const double w = texture->pixelWidth(), h = texture->pixelHeight();
    cairo_save(cr);
    if (blend() == EmitterBlend::additive) cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    for (const Particle& particle : particles_) {
        if (particle.size <= 0 || particle.color.a <= 0) continue;
        const auto [px, py] = placeOf(particle);
        cairo_save(cr);
        cairo_translate(cr, px, py);
        if (particle.rotation != 0) cairo_rotate(cr, particle.rotation * RADIANS_PER_DEGREE);
        // The texture is fitted to a square whatever its proportions: 64 by 32 at size 16 scales
        // by 0.25 and 0.5.
        cairo_scale(cr, particle.size / w, particle.size / h);
        // A spark far smaller than its texture is drawn from the halving
        // nearest its size, bilinear: Cairo's filter for a strong reduction
        // weighs every texel under each pixel, and an effect has hundreds.
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        // The root of the determinant is the mean scale, unaffected by rotation and including the
        // transforms around the emitter. At 0 nothing would show, and the division below would
        // fail.
        const double pixelsPerTexel = std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
        if (pixelsPerTexel <= 0) {
            cairo_restore(cr);
            continue;
        }
        // Each level halves the reduction: 10 texels per pixel become 5, 2.5 and 1.25 at levels 1,
        // 2 and 3.
        int level = 0;
        for (double texelsPerPixel = 1 / pixelsPerTexel; texelsPerPixel > kBilinearReach && level < 16;
             texelsPerPixel /= 2)
            ++level;
        cairo_surface_t* pixels = texture->reduced(level);
        const double lw = cairo_image_surface_get_width(pixels), lh = cairo_image_surface_get_height(pixels);
        // Stretches the reduced surface back to the full texture's extent and centres it on the
        // particle, so the level affects sampling but not size.
        cairo_scale(cr, w / lw, h / lh);
        cairo_translate(cr, -lw / 2, -lh / 2);
        // The particle's colour through the texture's coverage: designer
        // textures are white shapes, so this is their colour times the tint.
        const Color& c = particle.color;
        const Color tint{c.r, c.g, c.b, c.a * context.alpha};
        const PixelRect whole{0, 0, static_cast<int>(lw), static_cast<int>(lh)};
        // When paintCoverage returns false, cairo_mask lays the same tint through the surface's
        // alpha.
        if (!paintCoverage(cr, pixels, whole, tint)) {
            cairo_pattern_t* coverage = cairo_pattern_create_for_surface(pixels);
            cairo_pattern_set_filter(coverage, CAIRO_FILTER_BILINEAR);
            cairo_set_source_rgba(cr, tint.r, tint.g, tint.b, tint.a);
            cairo_mask(cr, coverage);
            cairo_pattern_destroy(coverage);
        }
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

}  // namespace engine
