#pragma once
// The small synthesizer behind every sound of the game: oscillators,
// envelopes, filters and a room, all on mono buffers of float samples at
// SAMPLE_RATE. Everything is deterministic: noise comes from a seeded
// generator, so a build always writes the same files.

#include <cstdint>
#include <vector>

namespace synth {

inline constexpr int SAMPLE_RATE = 44100;
inline constexpr double PI = 3.14159265358979323846;

using Buffer = std::vector<float>;

int samples(double seconds);
double midiHz(double note);

// A small xorshift generator: noise and the composer's choices.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed * 2654435761u + 1) {}
    double next();                              // -1 to 1
    double unit() { return (next() + 1) / 2; }  // 0 to 1
    int below(int n);                           // 0 to n-1

private:
    std::uint64_t state_;
};

enum class Wave { sine, triangle, saw, square };

// One oscillator sample at a phase counted in cycles; the saw and the square
// are summed from a few harmonics, so they stay soft and free of aliasing.
double wave(Wave shape, double phase, int harmonics = 8);

// Attack, decay to sustain, release after `hold` seconds; 0 to 1.
struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.0;
    double release = 0.05;
    double at(double t, double hold) const;
};

// A state-variable filter (low, band or high pass) with resonance q.
class Filter {
public:
    enum class Kind { low, band, high };
    explicit Filter(Kind kind) : kind_(kind) {}
    double process(double in, double cutoffHz, double q = 0.7);

private:
    Kind kind_;
    double low_ = 0, band_ = 0;
};

// A sweep of frequency from `from` to `to` over `seconds`, exponential.
double sweep(double from, double to, double t, double seconds);

// Adds `src` into `dst` from sample `at`, scaled; `dst` grows as needed.
void mixInto(Buffer& dst, const Buffer& src, int at, double gain = 1.0);
// Scales the buffer so that its peak is `peak`.
void normalize(Buffer& buffer, double peak);
// Short fades at both ends, so that no sound starts or stops with a click.
void softEnds(Buffer& buffer, double seconds = 0.004);
// A room: a few combs and all-passes; `wet` of it is added.
void reverb(Buffer& buffer, double wet, double size = 1.0);
// Folds what rings past `length` samples back onto the start, so that the
// buffer loops without a gap, then cuts it to that length.
void wrapTail(Buffer& buffer, int length);

// A plucked string (Karplus-Strong), `seconds` long.
Buffer pluck(double hz, double seconds, double brightness, Noise& noise);
// A bell of two frequency-modulated sines.
Buffer bell(double hz, double seconds, double ratio = 3.5, double index = 2.0);

}  // namespace synth
