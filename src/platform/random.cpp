/*
 * Turns 64-bit draws into fractions and whole numbers; the integer overloads scale the fraction.
 */
#include "platform/random.h"

#include <cmath>
#include <utility>

namespace engine {

double Random::random() {
    // 53 random bits, the same on every platform.
    return static_cast<double>(gen_() >> 11) * (1.0 / 9007199254740992.0);
}

int Random::random(int n) {
    // Returns without drawing, so the generator's sequence does not advance.
    if (n <= 1) return 1;
    return 1 + static_cast<int>(std::floor(random() * n));
}

int Random::random(int m, int n) {
    if (m > n) std::swap(m, n);
    const long span = static_cast<long>(n) - m + 1;
    return m + static_cast<int>(std::floor(random() * static_cast<double>(span)));
}

}  // namespace engine
