/*
 * Turns linear progress into eased progress with one polynomial per curve; input outside 0 to 1
 * lands exactly on an end.
 */
#include "platform/easing.h"

namespace engine {

double ease(Easing easing, double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (easing) {
        case Easing::linear:
            return t;
        case Easing::inQuad:
            return t * t;
        case Easing::outQuad:
            return t * (2 - t);
        case Easing::inOutQuad:
            // The halves meet without a jump: at 0.5, 2 * 0.25 and -1 + 3 * 0.5 both give 0.5.
            return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Easing::inCubic:
            return t * t * t;
        case Easing::outCubic: {
            const double u = t - 1;
            return u * u * u + 1;
        }
        case Easing::inOutCubic: {
            if (t < 0.5) return 4 * t * t * t;
            const double u = 2 * t - 2;
            return 0.5 * u * u * u + 1;
        }
    }
    return t;
}

}  // namespace engine
