#pragma once
// Seeded random numbers. The engine has one shared generator for the game;
// effects that must not disturb its sequence use private ones.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    void seed(std::uint64_t seed) { gen_.seed(seed); }

    // In [0, 1).
    double random();
    // A whole number from 1 to n (n below 1 gives 1).
    int random(int n);
    // A whole number from m to n (swapped when m > n).
    int random(int m, int n);

    std::mt19937_64& generator() { return gen_; }

private:
    std::mt19937_64 gen_;
};

}  // namespace engine
