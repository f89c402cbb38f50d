#pragma once
// The parameters of a particle emitter, one field per value of a Particle
// Designer emitter file. Angles are in degrees, counted anticlockwise from the
// right as in the designer (whose y axis points up), sizes and distances in
// content units, times in seconds, colours in fractions from 0 to 1.
#include <string>

namespace engine {

struct EmitterParams {
    // 0: gravity emitter (particles fly and are pulled); 1: radial emitter
    // (particles circle the source between two radii).
    double emitterType = 0;
    bool absolutePosition = false;  // particles stay where emitted when the emitter moves

    double maxParticles = 0;
    double duration = -1;  // seconds of emission; -1 emits until stopped
    double particleLifespan = 0;
    double particleLifespanVariance = 0;

    double sourcePositionVariancex = 0;
    double sourcePositionVariancey = 0;
    double angle = 0;
    double angleVariance = 0;
    double speed = 0;
    double speedVariance = 0;
    double gravityx = 0;
    double gravityy = 0;
    double radialAcceleration = 0;
    double radialAccelVariance = 0;
    double tangentialAcceleration = 0;
    double tangentialAccelVariance = 0;

    double maxRadius = 0;
    double maxRadiusVariance = 0;
    double minRadius = 0;
    double minRadiusVariance = 0;
    double rotatePerSecond = 0;
    double rotatePerSecondVariance = 0;

    double startColorRed = 0, startColorGreen = 0, startColorBlue = 0, startColorAlpha = 0;
    double startColorVarianceRed = 0, startColorVarianceGreen = 0, startColorVarianceBlue = 0,
           startColorVarianceAlpha = 0;
    double finishColorRed = 0, finishColorGreen = 0, finishColorBlue = 0, finishColorAlpha = 0;
    double finishColorVarianceRed = 0, finishColorVarianceGreen = 0, finishColorVarianceBlue = 0,
           finishColorVarianceAlpha = 0;

    double startParticleSize = 0;
    double startParticleSizeVariance = 0;
    double finishParticleSize = 0;
    double finishParticleSizeVariance = 0;
    double rotationStart = 0;
    double rotationStartVariance = 0;
    double rotationEnd = 0;
    double rotationEndVariance = 0;

    // OpenGL blend factors as the designer writes them (1 = ONE,
    // 770 = SRC_ALPHA, 771 = ONE_MINUS_SRC_ALPHA, ...).
    double blendFuncSource = 770;
    double blendFuncDestination = 771;

    std::string textureFileName;
};

}  // namespace engine
