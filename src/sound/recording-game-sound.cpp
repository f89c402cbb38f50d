/*
 * Appends each request as a text line to one list in call order and answers counts by comparing
 * whole lines, so a query must use exactly the wording the request was stored with.
 */
#include "sound/recording-game-sound.h"

#include <algorithm>

void RecordingGameSound::play(SoundEffect effect) { calls_.push_back("play " + std::string(soundEffectName(effect))); }

void RecordingGameSound::stop(SoundEffect effect) { calls_.push_back("stop " + std::string(soundEffectName(effect))); }

void RecordingGameSound::startMusic(std::string_view kind) { calls_.push_back("music " + std::string(kind)); }

void RecordingGameSound::stopMusic(bool immediately) {
    calls_.emplace_back(immediately ? "stop-music now" : "stop-music fade");
}

int RecordingGameSound::count(std::string_view line) const {
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), line));
}

int RecordingGameSound::plays(SoundEffect effect) const {
    // Builds the same text as play(), so both prefixes must change together.
    return count("play " + std::string(soundEffectName(effect)));
}
