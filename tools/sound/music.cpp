/*
 * Renders a music style into one mono buffer that can repeat without a gap. The composer first
 * draws its drum sounds and two tunes from a seeded noise source, then walks the bars, adding pad,
 * bass, plucks, drums and melody at positions counted from the start of the loop. A table of
 * sections decides what joins in, and the style's scale turns chord and tune degrees into MIDI
 * notes. Sounds may ring past the last bar; that overhang is folded onto the beginning before the
 * level is set.
 */
#include "music.h"

#include <algorithm>
#include <cmath>

namespace sounds {

using synth::Buffer;
using synth::Filter;
using synth::Noise;
using synth::PI;
using synth::SAMPLE_RATE;

namespace {

// Each scale has seven steps, and the tune code counts on it: motif adds 7 or 14 to move a chord
// tone by octaves, and degree 7 stands for the root an octave up.
const std::vector<int> MAJOR = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> MINOR = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> DORIAN = {0, 2, 3, 5, 7, 9, 10};
const std::vector<int> MIXOLYDIAN = {0, 2, 4, 5, 7, 9, 10};

// Four sections make 32 bars. The progressions below hold 4 or 8 chords, so their cycle closes
// exactly where the loop restarts.
constexpr int BARS_PER_SECTION = 8;

// What plays in each of the loop's four sections.
struct Section {
    bool melody;
    bool fullDrums;
    bool kick;
    // In semitones, added after the scale lookup, so 12 keeps the same tune notes.
    int melodyOctave;
    // The row of `patterns` in composeMusic; row 2 also drops the tune's odd eighths.
    int arpPattern;
};
constexpr Section SECTIONS[] = {
    {false, false, true, 0, 0},  // the groove alone
    {true, true, true, 0, 0},    // the tune
    {true, true, true, 12, 1},   // the tune an octave up, the plucks turned around
    {true, false, false, 0, 2},  // a breather: no kick, a sparser tune
};

// The note of scale degree `degree` (any whole number) above the root.
int degreeNote(const MusicStyle& s, int degree) {
    const int n = static_cast<int>(s.scale.size());
    // Division rounds down for negative degrees too, which keeps the scale index in range. With
    // seven steps, -1 gives octave -1 and index 6, and -7 gives octave -1 and index 0.
    const int octave = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
    return s.root + 12 * octave + s.scale[degree - octave * n];
}

// Takes every other scale step, so the scale itself decides between major and minor. In MAJOR on
// root 62, degree 5 gives 71, 74 and 78, a minor chord.
std::vector<int> chordNotes(const MusicStyle& s, int degree) {
    return {degreeNote(s, degree), degreeNote(s, degree + 2), degreeNote(s, degree + 4)};
}

// A soft pad: two slightly detuned saws a note, low-passed, swelling in.
Buffer pad(const std::vector<int>& notes, double seconds, double brightness) {
    Buffer out(synth::samples(seconds));
    Filter lowpass(Filter::Kind::low);
    std::vector<double> phases(notes.size() * 2, 0.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        double sum = 0;
        for (std::size_t n = 0; n < notes.size(); ++n) {
            const double hz = synth::midiHz(notes[n] - 12);
            for (int v = 0; v < 2; ++v) {
                // Each saw keeps its own running phase, two slots a note, so the detuned pair
                // drifts apart and together.
                double& p = phases[n * 2 + v];
                p += hz * (v ? 1.004 : 0.996) / SAMPLE_RATE;
                sum += 2 * (p - std::floor(p)) - 1;
            }
        }
        // Rises over 0.4 s and falls over the last 0.3 s. composeMusic asks for a bar plus 0.3 s,
        // so this fall overlaps the next pad's rise.
        const double env = std::min(1.0, t / 0.4) * std::min(1.0, (seconds - t) / 0.3);
        out[i] = static_cast<float>(lowpass.process(sum, 500 + 1200 * brightness, 0.8) * env * 0.12);
    }
    return out;
}

// One note: `voice(phase, t)` gives each sample from the oscillator's phase
// (in cycles, `vibrato(t)` bending its speed) and the time.
template <typename Vibrato, typename Voice>
Buffer voiceNote(int midi, double seconds, Vibrato vibrato, Voice voice) {
    Buffer out(synth::samples(seconds));
    double phase = 0;
    const double hz = synth::midiHz(midi);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // The phase is summed step by step, not taken as hz * t, so a change of speed bends the
        // pitch without a jump in the wave.
        phase += hz * vibrato(t) / SAMPLE_RATE;
        // The last 30 ms fade to zero, so a voice still sounding at the end doesn't click.
        out[i] = static_cast<float>(voice(phase, t) * std::min(1.0, (seconds - t) / 0.03));
    }
    return out;
}

Buffer bassNote(int midi, double seconds) {
    return voiceNote(
        midi, seconds, [](double) { return 1.0; },
        [](double phase, double t) {
            return (synth::wave(synth::Wave::sine, phase) + 0.25 * synth::wave(synth::Wave::triangle, phase * 2)) *
                   std::min(1.0, t / 0.005) * std::exp(-t / 0.35) * 0.5;
        });
}

// A lead with a little vibrato that opens after the attack.
Buffer leadNote(int midi, double seconds) {
    // The vibrato swings the pitch by 0.4 percent at 5.5 Hz and reaches that depth only after 0.2
    // s, so short notes stay almost straight.
    return voiceNote(
        midi, seconds, [](double t) { return 1 + 0.004 * std::sin(2 * PI * 5.5 * t) * std::min(1.0, t / 0.2); },
        [](double phase, double t) {
            return (synth::wave(synth::Wave::triangle, phase) + 0.2 * synth::wave(synth::Wave::sine, phase * 2)) *
                   std::min(1.0, t / 0.015) * (0.6 + 0.4 * std::exp(-t / 0.15)) * 0.3;
        });
}

// The pitch drops from 150 to 45 Hz within 80 ms. No noise is used, so one rendering serves for
// the whole piece.
Buffer kick() {
    Buffer out(synth::samples(0.28));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        phase += synth::sweep(150, 45, t, 0.08) / SAMPLE_RATE;
        out[i] = static_cast<float>(std::sin(2 * PI * phase) * std::exp(-t / 0.09) * std::min(1.0, t / 0.002));
    }
    return out;
}

// A short 190 Hz thump under band-passed noise. Each call advances the shared generator, so no two
// snares use the same stretch of noise.
Buffer snare(Noise& noise) {
    Buffer out(synth::samples(0.2));
    Filter band(Filter::Kind::band);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        const double body = std::sin(2 * PI * 190 * t) * std::exp(-t / 0.03);
        out[i] = static_cast<float>((band.process(noise.next(), 3500, 0.8) * 0.8 + body * 0.5) * std::exp(-t / 0.06));
    }
    return out;
}

Buffer hat(Noise& noise, double seconds) {
    Buffer out(synth::samples(seconds));
    Filter high(Filter::Kind::high);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // The decay follows the length: at 0.05 s the time constant is 15 ms, and the hat has
        // faded to about 4 percent by its end.
        out[i] = static_cast<float>(high.process(noise.next(), 7000) * std::exp(-t / (seconds * 0.3)));
    }
    return out;
}

// A two-bar tune over the chords: chord tones on the strong beats, steps of
// the scale between, rests now and then; the last phrase comes home.
std::vector<int> motif(const MusicStyle& s, int firstBar, Noise& noise) {
    std::vector<int> degrees(16, -100);  // eighth notes; -100 is a rest
    int degree = 7 + noise.below(5);
    for (int slot = 0; slot < 16; ++slot) {
        const int bar = firstBar + slot / 8;
        const int chord = s.progression[bar % s.progression.size()];
        const bool strong = slot % 4 == 0;
        // Strong slots make no draw here and are never rests. A rest leaves `degree` alone, so the
        // next note moves on from the last one heard.
        if (!strong && noise.unit() < 0.35) continue;
        if (strong) {
            // Snaps to the nearest chord tone over three octaves. On a tie the first one tried
            // wins: degree 8 over chord 0 goes to 7, not 9.
            const int tones[] = {chord, chord + 2, chord + 4};
            int best = degree;
            int bestDistance = 100;
            for (int t : tones) {
                for (int octave : {0, 7, 14}) {
                    const int d = std::abs(t + octave - degree);
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = t + octave;
                    }
                }
            }
            degree = best;
        } else {
            // Moves by -2 to 2 steps, 0 repeating the note; the clamp stops the walk from drifting
            // out of the lead's range.
            degree += noise.below(5) - 2;
            degree = std::clamp(degree, 5, 15);
        }
        degrees[slot] = degree;
    }
    return degrees;
}

}  // namespace

// The name becomes the file name in main. "menu" is the one style without drums, which also gives
// it bells for the lead, a thinner bass and more reverb.
std::vector<MusicStyle> musicStyles() {
    return {
        {"menu", 62, MAJOR, 84, {0, 5, 3, 4}, 101, false, 0.35},
        {"track1", 60, MAJOR, 112, {0, 4, 5, 3}, 202, true, 0.5},
        {"track2", 57, MINOR, 104, {0, 5, 2, 6}, 303, true, 0.45},
        {"track3", 64, MINOR, 132, {0, 0, 5, 6, 0, 0, 3, 4}, 404, true, 0.7},
        {"track4", 62, DORIAN, 118, {0, 3, 0, 6}, 505, true, 0.55},
        {"track5", 55, MIXOLYDIAN, 124, {0, 6, 3, 0}, 606, true, 0.6},
    };
}

// The scale and the progression must not be empty, since their sizes are divisors, and bpm must be
// above zero.
Buffer composeMusic(const MusicStyle& s) {
    // One generator feeds snares, hats, tunes and then plucks, in that order. An added or moved
    // draw changes everything random after it, even with the same seed.
    Noise noise(static_cast<std::uint64_t>(s.seed));
    const double beat = 60.0 / s.bpm;
    const double bar = beat * 4;
    const double eighth = beat / 2;
    const int totalBars = BARS_PER_SECTION * 4;
    // At 112 bpm, 32 bars are 128 beats, about 68.6 s. The mix may grow beyond this length until
    // wrapTail cuts it back.
    const int length = synth::samples(bar * totalBars);
    Buffer mix(length, 0.0f);

    const Buffer kickSound = kick();
    std::vector<Buffer> snares, hats;
    // Four takes of each noise drum are rotated below, so repeated hits don't sound identical.
    for (int i = 0; i < 4; ++i) {
        snares.push_back(snare(noise));
        hats.push_back(hat(noise, 0.05));
    }
    // Two tunes, so that the loop's second half is not the first again.
    const std::vector<int> tuneA = motif(s, 0, noise);
    const std::vector<int> tuneB = motif(s, 2, noise);

    for (int barIndex = 0; barIndex < totalBars; ++barIndex) {
        const Section& section = SECTIONS[barIndex / BARS_PER_SECTION];
        const int inSection = barIndex % BARS_PER_SECTION;
        const int degree = s.progression[barIndex % s.progression.size()];
        const std::vector<int> chord = chordNotes(s, degree);
        const double barStart = bar * barIndex;
        // Positions are rounded from the absolute time, so rounding errors don't add up from bar
        // to bar.
        const int at = synth::samples(barStart);

        synth::mixInto(mix, pad(chord, bar + 0.3, s.brightness), at, s.drums ? 0.8 : 1.0);

        // Bass: the root on the beats the groove leans on.
        const int bassRoot = chord[0] - 24;
        // Notes on beats 0 and 2 last 1.4 beats and the others 0.5, so each ends before the next
        // starts: 0 to 1.4, 1.5 to 2, 2 to 3.4, 3.5 to 4.
        const double bassBeats[] = {0, 1.5, 2, 3.5};
        for (double b : bassBeats) {
            if (!s.drums && b != 0 && b != 2) continue;
            // In every second bar the last note rises seven semitones, leading into the next bar.
            const int bass = (b == 3.5 && inSection % 2) ? bassRoot + 7 : bassRoot;
            synth::mixInto(mix, bassNote(bass, beat * (b == 0 || b == 2 ? 1.4 : 0.5)),
                           synth::samples(barStart + b * beat), 0.9);
        }

        // Plucked arpeggio in eighths over the chord.
        const int patterns[3][8] = {{0, 1, 2, 1, 0, 1, 2, 1}, {2, 1, 0, 1, 2, 1, 0, 2}, {0, -1, 2, -1, 1, -1, 2, -1}};
        for (int step = 0; step < 8; ++step) {
            const int which = patterns[section.arpPattern][step];
            // A negative entry is a rest; it draws no noise for a pluck.
            if (which < 0) continue;
            const int note = chord[which] + 12;
            synth::mixInto(mix, synth::pluck(synth::midiHz(note), 0.6, s.brightness, noise),
                           synth::samples(barStart + step * eighth), 0.22);
        }

        if (s.drums) {
            for (int b = 0; b < 4; ++b) {
                const int beatAt = synth::samples(barStart + b * beat);
                // Kicks fall on the first and third beats; with full drums, the fourth and eighth
                // bars of a section add one on the last beat.
                if (section.kick && (b % 2 == 0 || (section.fullDrums && b == 3 && inSection % 4 == 3)))
                    synth::mixInto(mix, kickSound, beatAt, 0.9);
                if (section.fullDrums && b % 2 == 1) synth::mixInto(mix, snares[(barIndex + b) % 4], beatAt, 0.35);
                // The offbeat hat plays in every section of a piece with drums; the quieter one on
                // the beat needs full drums.
                synth::mixInto(mix, hats[b % 4], beatAt + synth::samples(eighth), 0.12);
                if (section.fullDrums) synth::mixInto(mix, hats[(b + 1) % 4], beatAt, 0.07);
            }
        }

        if (section.melody) {
            // The three sections with a melody play tune B, A and B.
            const std::vector<int>& tune = (barIndex / BARS_PER_SECTION) % 2 ? tuneB : tuneA;
            const bool home = inSection == BARS_PER_SECTION - 1;
            for (int step = 0; step < 8; ++step) {
                // Even bars read slots 0 to 7 and odd bars 8 to 15, so the two-bar tune is heard
                // four times in a section.
                int d = tune[(inSection % 2) * 8 + step];
                if (d == -100) continue;
                if (section.arpPattern == 2 && step % 2) continue;
                // The last bar keeps its first half, then holds the root for half a bar. Step 4
                // there is slot 12, a strong beat, so a rest can't swallow the ending.
                if (home && step >= 4) {
                    if (step > 4) break;
                    d = 7;  // the root, an octave up: the phrase comes home
                }
                const int note = degreeNote(s, d) + section.melodyOctave;
                const double len = (home && step == 4) ? bar / 2 : eighth * 1.6;
                if (s.drums) {
                    synth::mixInto(mix, leadNote(note, len), synth::samples(barStart + step * eighth), 0.5);
                } else {
                    synth::mixInto(mix, synth::bell(synth::midiHz(note), 1.2, 2.0, 1.0),
                                   synth::samples(barStart + step * eighth), 0.25);
                }
            }
        }
    }
    // The order matters: reverb has to cover the overhang before it is folded back, and the
    // folding can raise peaks, so the level is set last.
    synth::reverb(mix, s.drums ? 0.18 : 0.3, 1.3);
    synth::wrapTail(mix, length);
    synth::normalize(mix, 0.8);
    return mix;
}

}  // namespace sounds
