#pragma once
// Easing curves: progress 0..1 in, eased progress out (0 -> 0, 1 -> 1).

namespace engine {

enum class Easing {
    linear,
    inQuad,
    outQuad,
    inOutQuad,
    inCubic,
    outCubic,
    inOutCubic,
};

double ease(Easing easing, double t);

}  // namespace engine
