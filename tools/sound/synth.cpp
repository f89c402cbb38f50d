/*
 * Makes and shapes sound one sample at a time, then works on whole buffers. Noise and filters
 * carry state from call to call, so samples must be processed in order and each sound needs a
 * filter of its own. Finished sounds are added to a mix that grows as needed; reverb, tail folding
 * and level setting then change that buffer in place.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

int samples(double seconds) { return static_cast<int>(std::lround(seconds * SAMPLE_RATE)); }

// Note 69 is 440 Hz and 12 notes double it, so 60 gives about 261.6. Fractions of a note work too.
double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A xorshift generator: the same seed repeats the same sequence, and a state of zero would stay
// zero. The top 53 bits are scaled to the range from -1 up to, but not including, 1.
double Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<double>(state_ >> 11) / static_cast<double>(1ull << 52) - 1.0;
}

// Gives 0 to n - 1, for n of at least 1; the minimum holds the upper bound if the product rounds
// up to n.
int Noise::below(int n) { return std::min(n - 1, static_cast<int>(unit() * n)); }

double wave(Wave shape, double phase, int harmonics) {
    // Keeps only the fraction of the cycle, so growing and negative phases both work.
    const double p = phase - std::floor(phase);
    switch (shape) {
        case Wave::sine:
            return std::sin(2 * PI * p);
        case Wave::triangle:
            return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
        case Wave::saw: {
            double sum = 0;
            // Summing a limited number of sines avoids the aliasing of a sharp edge, as long as
            // the highest harmonic stays below half the sample rate.
            for (int k = 1; k <= harmonics; ++k) sum += std::sin(2 * PI * k * p) / k;
            return sum * 0.55;
        }
        case Wave::square: {
            double sum = 0;
            for (int k = 1; k <= harmonics; k += 2) sum += std::sin(2 * PI * k * p) / k;
            return sum * 0.8;
        }
    }
    return 0;
}

// Rises to 1, then falls towards `sustain`; past `hold`, the release multiplies whatever level is
// reached, so there is no jump. An attack of zero skips the division.
double Envelope::at(double t, double hold) const {
    if (t < 0) return 0;
    double level;
    if (t < attack) {
        level = t / attack;
    } else {
        const double d = t - attack;
        level = sustain + (1 - sustain) * std::exp(-d / std::max(decay, 1e-4));
    }
    if (t > hold) level *= std::exp(-(t - hold) / std::max(release, 1e-4));
    return level;
}

double Filter::process(double in, double cutoffHz, double q) {
    // The cutoff is capped at a sixth of the sample rate, where f reaches 1, because this filter
    // becomes unstable at high settings.
    const double f = 2 * std::sin(PI * std::min(cutoffHz, SAMPLE_RATE / 6.0) / SAMPLE_RATE);
    const double damp = 1.0 / std::max(q, 0.5);
    low_ += f * band_;
    const double high = in - low_ - damp * band_;
    band_ += f * high;
    switch (kind_) {
        case Kind::low:
            return low_;
        case Kind::band:
            return band_;
        case Kind::high:
            return high;
    }
    return low_;
}

double sweep(double from, double to, double t, double seconds) {
    const double k = std::clamp(t / seconds, 0.0, 1.0);
    // Moves by equal ratios, as the ear hears pitch: halfway from 150 to 45 Hz is about 82 Hz.
    // Both ends must be above zero.
    return from * std::pow(to / from, k);
}

void mixInto(Buffer& dst, const Buffer& src, int at, double gain) {
    if (at < 0) return;
    if (dst.size() < src.size() + at) dst.resize(src.size() + at, 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i) dst[i + at] += static_cast<float>(src[i] * gain);
}

void normalize(Buffer& buffer, double peak) {
    float top = 0;
    for (float s : buffer) top = std::max(top, std::fabs(s));
    // Silence has no peak to scale by and stays as it is. Quiet buffers are raised as well as loud
    // ones lowered.
    if (top <= 0) return;
    const float k = static_cast<float>(peak / top);
    for (float& s : buffer) s *= k;
}

void softEnds(Buffer& buffer, double seconds) {
    // At most half the buffer, so the two fades never overlap.
    const int n = std::min<int>(samples(seconds), static_cast<int>(buffer.size()) / 2);
    for (int i = 0; i < n; ++i) {
        const float k = static_cast<float>(i) / n;
        buffer[i] *= k;
        buffer[buffer.size() - 1 - i] *= k;
    }
}

// Four parallel delay loops build the echoes and two more delays in series blur them. The buffer
// keeps its length, so echoes past its end are dropped.
void reverb(Buffer& buffer, double wet, double size) {
    const int combLengths[] = {1557, 1617, 1491, 1422};
    const int allpassLengths[] = {225, 556};
    const std::size_t n = buffer.size();
    Buffer out(n, 0.0f);
    for (int length : combLengths) {
        const int len = static_cast<int>(length * size);
        Buffer line(len, 0.0f);
        double damped = 0;
        for (std::size_t i = 0; i < n; ++i) {
            // The slot still holds what was written `len` samples ago; it is read before being
            // overwritten.
            const float delayed = line[i % len];
            // Smoothing inside the loop makes high tones die first, and the factor 0.78, being
            // below 1, makes the echoes fade.
            damped = delayed * 0.7 + damped * 0.3;
            line[i % len] = static_cast<float>(buffer[i] + damped * 0.78);
            out[i] += delayed * 0.25f;
        }
    }
    for (int length : allpassLengths) {
        const int len = static_cast<int>(length * size);
        Buffer line(len, 0.0f);
        for (std::size_t i = 0; i < n; ++i) {
            const float delayed = line[i % len];
            const float in = out[i];
            line[i % len] = in + delayed * 0.5f;
            out[i] = delayed - in * 0.5f;
        }
    }
    for (std::size_t i = 0; i < n; ++i) buffer[i] += static_cast<float>(out[i] * wet);
}

void wrapTail(Buffer& buffer, int length) {
    if (static_cast<int>(buffer.size()) <= length) {
        buffer.resize(length, 0.0f);
        return;
    }
    // The modulo handles a tail longer than the loop: with length 100, sample 215 lands on 15.
    for (std::size_t i = length; i < buffer.size(); ++i) buffer[(i - length) % length] += buffer[i];
    buffer.resize(length);
}

// A plucked string: one period of filtered noise circulates, and averaging neighbours on each pass
// dulls and quiets it. The period is a whole number of samples, so high notes are tuned more
// coarsely.
Buffer pluck(double hz, double seconds, double brightness, Noise& noise) {
    const int period = std::max(2, static_cast<int>(std::lround(SAMPLE_RATE / hz)));
    Buffer line(period);
    Filter soften(Filter::Kind::low);
    for (float& s : line) s = static_cast<float>(soften.process(noise.next(), 800 + 6000 * brightness));
    Buffer out(samples(seconds));
    // At brightness 1 the average loses no extra level; at 0 each pass keeps 99.2 percent of it.
    const double keep = 0.5 - 0.004 * (1 - brightness);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::size_t a = i % period;
        const std::size_t b = (i + 1) % period;
        out[i] = line[a];
        line[a] = static_cast<float>((line[a] + line[b]) * keep);
    }
    softEnds(out, 0.002);
    return out;
}

Buffer bell(double hz, double seconds, double ratio, double index) {
    Buffer out(samples(seconds));
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const double decay = std::exp(-t * 4.0 / seconds);
        // The modulation fades along with the loudness, so the bell starts bright and ends close
        // to a pure sine.
        const double mod = index * decay * std::sin(2 * PI * hz * ratio * t);
        out[i] = static_cast<float>(std::sin(2 * PI * hz * t + mod) * decay * std::min(1.0, t / 0.002));
    }
    return out;
}

}  // namespace synth
