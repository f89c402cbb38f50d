/*
 * Synthesizes the game's sound effects from code, each under a name in the recipe table at the
 * end. Small helpers turn functions of time into sample buffers; the recipes layer these, add
 * reverb where wanted, and pass the result through one finishing step for level and edges. Noise
 * generators, filters and phases are local to a recipe run and start from fixed seeds, so an
 * effect does not depend on which others were made before it.
 */
#include "effects.h"

#include <algorithm>
#include <cmath>

namespace sounds {

using synth::Buffer;
using synth::Envelope;
using synth::Filter;
using synth::Noise;
using synth::PI;
using synth::SAMPLE_RATE;
using synth::Wave;

namespace {

// Fills `seconds` of sound from a function of the time in seconds.
template <typename Fn>
Buffer render(double seconds, Fn fn) {
    Buffer out(synth::samples(seconds));
    // The function is called exactly once per sample and in time order. Callers rely on this,
    // because their lambdas carry phase, filter and noise state from one sample to the next.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(fn(static_cast<double>(i) / SAMPLE_RATE));
    return out;
}

// A tone whose frequency follows `hz(t)`, integrated so that sweeps stay smooth.
template <typename Hz, typename Amp>
Buffer tone(double seconds, Wave shape, Hz hz, Amp amp) {
    double phase = 0;
    return render(seconds, [&](double t) {
        // Phase counts cycles, not radians. Computing hz(t) * t instead would give wrong pitches
        // during a sweep, as each change would also act on the time already past.
        phase += hz(t) / SAMPLE_RATE;
        return synth::wave(shape, phase) * amp(t);
    });
}

Buffer finish(Buffer b, double peak = 0.85) {
    // The level is set last in every recipe, so gains inside a recipe matter only relative to each
    // other. The ends are softened after that to avoid clicks.
    synth::normalize(b, peak);
    synth::softEnds(b, 0.0015);
    return b;
}

// A pop: a sine that drops in pitch fast, with a breath of noise.
Buffer pop(double from, double to, double seconds, Noise& noise) {
    Filter hiss(Filter::Kind::band);
    // All times follow the length: for 0.16 s the pitch lands after 0.096 s and the decay constant
    // is 0.04 s. The fixed 2 ms rise keeps the start from clicking.
    Buffer b = tone(
        seconds, Wave::sine, [&](double t) { return synth::sweep(from, to, t, seconds * 0.6); },
        [&](double t) { return std::exp(-t / (seconds * 0.25)) * std::min(1.0, t / 0.002); });
    for (std::size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // The noise dies away with a 12 ms constant, so it colours just the attack and leaves the
        // tone clear.
        b[i] += static_cast<float>(hiss.process(noise.next(), 3000, 1.5) * 0.3 * std::exp(-t / 0.012));
    }
    return b;
}

// An explosion: low-passed noise closing down, under a sinking thump.
Buffer explosion(double seconds, double thumpHz, double brightness, std::uint64_t seed) {
    Noise noise(seed);
    Filter body(Filter::Kind::low);
    Filter rumble(Filter::Kind::low);
    Buffer b = render(seconds, [&](double t) {
        // One noise value feeds both filters, so crack and rumble sound like parts of the same
        // blast.
        const double n = noise.next();
        // With brightness 0.8 and 0.9 s, the cutoff closes from 4800 to 120 Hz within 0.63 s,
        // which makes the blast grow duller as it fades.
        const double cutoff = synth::sweep(6000 * brightness, 120, t, seconds * 0.7);
        const double crack = body.process(n, cutoff, 0.9) * std::exp(-t / (seconds * 0.22));
        // The slower decay, 0.4 of the length against 0.22, leaves the rumble sounding after the
        // crack is gone.
        const double low = rumble.process(n, 90, 1.2) * 3.0 * std::exp(-t / (seconds * 0.4));
        return crack + low;
    });
    // The thump drops to a third of its pitch, such as 110 to about 37 Hz, in a fixed 0.4 s
    // however long the explosion is.
    Buffer thump = tone(
        seconds * 0.6, Wave::sine, [&](double t) { return synth::sweep(thumpHz, thumpHz / 3, t, 0.4); },
        [&](double t) { return std::exp(-t / 0.18) * std::min(1.0, t / 0.003); });
    synth::mixInto(b, thump, 0, 0.9);
    return b;
}

// A chime of bell notes, one after the other.
Buffer chime(const std::vector<double>& notes, double step, double ring, double ratio = 3.5) {
    Buffer b;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // Starts from an empty buffer and relies on the mixing to lengthen it as notes are added.
        // A step of 0 puts all notes at the start, which makes a chord.
        synth::mixInto(b, synth::bell(synth::midiHz(notes[i]), ring, ratio, 1.6), synth::samples(step * i), 0.6);
        // A quieter bell 12 semitones up, one octave, adds sparkle and fades sooner than the main
        // note.
        synth::mixInto(b, synth::bell(synth::midiHz(notes[i] + 12), ring * 0.6, 2.0, 0.8), synth::samples(step * i),
                       0.2);
    }
    return b;
}

Buffer click(double hz, double seconds) {
    // The pitch sinks to 70 percent while the level decays with 0.18 of the length, about 5 ms for
    // a 0.03 s click. There is no rise time, which gives the hard edge.
    return tone(
        seconds, Wave::sine, [&](double t) { return synth::sweep(hz, hz * 0.7, t, seconds); },
        [&](double t) { return std::exp(-t / (seconds * 0.18)); });
}

Buffer demonLaugh() {
    // Four syllables "ha", each a buzzing voice through two formants,
    // falling in pitch, with a growl of vibrato.
    Buffer b;
    // Each syllable lasts 0.3 s, a little longer than the gap to the next, so they run into each
    // other slightly.
    const double starts[] = {0.0, 0.26, 0.52, 0.80};
    for (int s = 0; s < 4; ++s) {
        // The voices start at 150, 138, 126 and 114 Hz.
        const double base = 150 - s * 12;
        // New filters for every syllable, so no ringing from the last one leaks into its start.
        Filter f1(Filter::Kind::band), f2(Filter::Kind::band);
        double phase = 0;
        Buffer syl = render(0.3, [&](double t) {
            // The pitch sags by 7.5 percent over the 0.3 s, and a wobble of 6 Hz, 28 times a
            // second, makes the growl.
            phase += (base * (1 - 0.25 * t) + 6 * std::sin(2 * PI * 28 * t)) / SAMPLE_RATE;
            const double v = synth::wave(Wave::saw, phase, 24);
            const double shaped = f1.process(v, 750, 4) + 0.6 * f2.process(v, 1150, 5);
            Envelope e{0.03, 0.12, 0.2, 0.05};
            return shaped * e.at(t, 0.2);
        });
        synth::mixInto(b, syl, synth::samples(starts[s]), 1.0 - 0.1 * s);
    }
    // Reverb comes before finishing, since it changes the level that the finishing step has to
    // set.
    synth::reverb(b, 0.25, 1.2);
    return finish(b);
}

Buffer electricCrackle() {
    Noise noise(7);
    Filter buzzFilter(Filter::Kind::low), sparkFilter(Filter::Kind::high);
    double phase = 0;
    double spark = 0;
    return finish(render(0.8, [&](double t) {
        phase += 100.0 / SAMPLE_RATE;
        const double buzz = buzzFilter.process(synth::wave(Wave::square, phase, 15), 1800) * 0.35;
        // A chance of 0.0015 per sample means about 3 sparks in 2000 samples. A new spark resets
        // the level to 1 instead of adding to it, so bursts cannot pile up.
        if (noise.unit() < 0.0015) spark = 1.0;
        // Halves the spark in about 173 samples. This and the chance above count samples, not
        // seconds, so another sample rate would change the character of the crackle.
        spark *= 0.996;
        const double crackle = sparkFilter.process(noise.next(), 2500) * spark;
        const double env = std::min(1.0, t / 0.01) * std::exp(-t / 0.45);
        // The buzz swells between 0.2 and 1.0 of its level 9 times a second, while the crackle is
        // left out of that pulse.
        return (buzz * (0.6 + 0.4 * std::sin(2 * PI * 9 * t)) + crackle) * env;
    }));
}

Buffer flare() {
    Noise noise(11);
    Filter whoosh(Filter::Kind::band);
    Buffer b = render(0.9, [&](double t) {
        // Half a sine wave over the full length: silent at both ends, loudest at 0.45 s.
        const double env = std::sin(PI * std::min(1.0, t / 0.9)) * 0.8;
        return whoosh.process(noise.next(), synth::sweep(400, 5000, t, 0.7), 2.0) * env;
    });
    Buffer shimmer = tone(
        0.5, Wave::triangle, [](double t) { return synth::sweep(900, 2400, t, 0.5); },
        [](double t) { return std::exp(-t / 0.2) * 0.4; });
    // The shimmer enters at 0.35 s and lasts 0.5 s, so it ends within the 0.9 s of the whoosh.
    synth::mixInto(b, shimmer, synth::samples(0.35));
    return finish(b);
}

Buffer screamer() {
    Filter bright(Filter::Kind::band);
    double phase = 0;
    return finish(render(1.0,
                         [&](double t) {
                             // The pitch climbs to 1300 Hz in 0.35 s and then holds, with a 6
                             // percent warble that swings it between about 1222 and 1378 Hz.
                             const double hz =
                                 synth::sweep(500, 1300, t, 0.35) * (1 + 0.06 * std::sin(2 * PI * 11 * t));
                             phase += hz / SAMPLE_RATE;
                             const double v = synth::wave(Wave::saw, phase, 12);
                             Envelope e{0.05, 0.5, 0.6, 0.15};
                             return (0.5 * v + bright.process(v, 2600, 3)) * e.at(t, 0.8);
                         }),
                  0.7);
}

Buffer thunder() {
    Noise noise(13);
    Filter crackFilter(Filter::Kind::high), rumbleFilter(Filter::Kind::low);
    Buffer b = render(1.8, [&](double t) {
        const double n = noise.next();
        const double crack = crackFilter.process(n, 1500) * std::exp(-t / 0.05);
        // The product of two slow waves at unrelated rates moves the rumble between about 0.5 and
        // 1.5 of its level, so the roll has no steady beat.
        const double roll = 1 + 0.5 * std::sin(2 * PI * 3.1 * t) * std::sin(2 * PI * 1.7 * t);
        // The rumble takes 40 ms to build up, which lets the sharp crack be heard first.
        const double rumble =
            rumbleFilter.process(n, 160, 1.1) * 4.0 * roll * std::exp(-t / 0.6) * std::min(1.0, t / 0.04);
        return crack + rumble;
    });
    return finish(b);
}

Buffer virusBubble() {
    // Bubbles rising: each blip's pitch climbs as it closes.
    Noise noise(17);
    Buffer b;
    double at = 0;
    // Bubbles may start until 1.8 s and last up to 0.1 s, so the sound runs slightly past that
    // point. The steps of 0.05 to 0.17 s let some of them overlap.
    while (at < 1.8) {
        // Pitch, length, level and gap are all drawn from one generator. Adding or reordering a
        // draw changes every bubble after it.
        const double hz = 300 + 500 * noise.unit();
        const double len = 0.05 + 0.05 * noise.unit();
        Buffer blip = tone(
            len, Wave::sine, [&](double t) { return hz * (1 + 2.5 * t / len); },
            [&](double t) { return std::sin(PI * t / len); });
        synth::mixInto(b, blip, synth::samples(at), 0.5 + 0.5 * noise.unit());
        at += 0.05 + 0.12 * noise.unit();
    }
    synth::reverb(b, 0.15, 0.7);
    return finish(b, 0.7);
}

Buffer crossDestroy() {
    Noise noise(19);
    Filter swoosh(Filter::Kind::band);
    Buffer b = render(0.45, [&](double t) {
        const double env = std::sin(PI * t / 0.45);
        return swoosh.process(noise.next(), synth::sweep(600, 6000, t, 0.45), 1.5) * env;
    });
    // The last of the three notes starts at 0.1 s with a ring of 0.35 s, which matches the 0.45 s
    // of the swoosh.
    synth::mixInto(b, chime({84, 88, 91}, 0.05, 0.35, 2.0), 0, 0.5);
    return finish(b);
}

Buffer multiDestroy() {
    Noise noise(23);
    Buffer b;
    const double pitches[] = {1000, 850, 1200, 950, 1100};
    // Pops of 0.14 s start every 0.08 s and so overlap. They share one noise generator, which
    // gives each a different hiss.
    for (int i = 0; i < 5; ++i)
        synth::mixInto(b, pop(pitches[i], pitches[i] / 3, 0.14, noise), synth::samples(0.08 * i), 0.8);
    return finish(b);
}

}  // namespace

// The table holds functions, not sounds: nothing is synthesized until a recipe is called, and each
// call builds its buffer afresh.
std::vector<EffectRecipe> effectRecipes() {
    return {
        {"bomb-explode", [] { return finish(explosion(0.9, 110, 0.8, 3)); }},
        {"countdown-timer-tick",
         [] {
             Buffer b = click(1500, 0.09);
             // A fainter click an octave higher and a third as long sharpens the attack of the
             // tick.
             synth::mixInto(b, click(3000, 0.03), 0, 0.3);
             return finish(b, 0.7);
         }},
        {"cross-destroy", crossDestroy},
        {"demon-laugh", demonLaugh},
        {"electric-crackle", electricCrackle},
        {"flare", flare},
        {"hit-button",
         [] {
             Noise noise(5);
             return finish(pop(1200, 700, 0.07, noise), 0.6);
         }},
        {"item-earned",
         [] {
             return finish(chime({88, 95}, 0.09, 0.45));
         }},
        {"level-clear",
         [] {
             Buffer b = chime({72, 76, 79, 84}, 0.12, 0.8);
             // The chord comes in at 0.48 s, just where a fifth note would follow the four steps
             // of 0.12 s; its step of 0 sounds the three notes together.
             synth::mixInto(b, chime({84, 88, 91}, 0.0, 1.0, 2.0), synth::samples(0.48), 0.5);
             synth::reverb(b, 0.2);
             return finish(b);
         }},
        {"level-start",
         [] {
             Buffer b = chime({67, 71, 74, 79}, 0.2, 0.9, 2.0);
             synth::reverb(b, 0.25);
             return finish(b);
         }},
        {"lucky-spin-win",
         [] {
             Buffer b = chime({72, 76, 79, 84, 79, 84, 88}, 0.1, 0.6);
             synth::reverb(b, 0.2);
             return finish(b);
         }},
        {"multi-destroy", multiDestroy},
        {"nuke-explode",
         [] {
             // The long reverb tail is added to the finished mix of blast and thump, so both share
             // the same space.
             Buffer b = explosion(2.5, 70, 1.0, 29);
             synth::reverb(b, 0.3, 1.4);
             return finish(b, 0.9);
         }},
        {"piece-destroy",
         [] {
             Noise noise(31);
             return finish(pop(950, 320, 0.16, noise), 0.75);
         }},
        {"piece-drop",
         [] {
             Noise noise(37);
             Buffer b = tone(
                 0.14, Wave::sine, [](double t) { return synth::sweep(140, 55, t, 0.1); },
                 [](double t) { return std::exp(-t / 0.04) * std::min(1.0, t / 0.002); });
             Filter tap(Filter::Kind::low);
             for (std::size_t i = 0; i < b.size(); ++i) {
                 const double t = static_cast<double>(i) / SAMPLE_RATE;
                 // Filtered noise with a 10 ms decay gives the contact of the landing; the sinking
                 // tone beneath it carries the weight.
                 b[i] += static_cast<float>(tap.process(noise.next(), 900) * 0.6 * std::exp(-t / 0.01));
             }
             return finish(b, 0.8);
         }},
        {"screamer", screamer},
        {"thunder-strike", thunder},
        {"tick", [] { return finish(click(2800, 0.03), 0.5); }},
        {"timer-rewind",
         [] {
             // The pitch sweeps upward for the whole 0.12 s, and the half-sine level brings it
             // back to silence exactly at the end.
             return finish(tone(
                               0.12, Wave::triangle, [](double t) { return synth::sweep(350, 1600, t, 0.12); },
                               [](double t) { return std::sin(PI * t / 0.12); }),
                           0.5);
         }},
        {"virus-bubble", virusBubble},
    };
}

}  // namespace sounds
