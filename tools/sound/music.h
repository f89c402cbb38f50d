#pragma once
// The game's music: the menu piece and the five level tracks, each a loop of
// about a minute composed from a style of its own (key, scale, tempo, chords,
// which instruments play in which section) and a seeded melody.

#include <string>
#include <vector>

#include "synth.h"

namespace sounds {

struct MusicStyle {
    std::string name;
    int root = 60;           // MIDI note of the key
    std::vector<int> scale;  // semitones above the root
    double bpm = 110;
    std::vector<int> progression;  // scale degrees (0-based), one chord a bar
    int seed = 1;
    bool drums = true;
    double brightness = 0.5;  // the pad's and the plucks' tone, 0 to 1
};

std::vector<MusicStyle> musicStyles();

// The loop, exactly a whole number of bars long, ready to repeat.
synth::Buffer composeMusic(const MusicStyle& style);

}  // namespace sounds
