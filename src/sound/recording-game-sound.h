#pragma once
// RecordingGameSound: a silent GameSound that keeps every request as one
// line, for tests and the headless driver: "play bomb-explode",
// "stop level-start", "music game", "stop-music fade" or "stop-music now",
// "pause-music", "resume-music", "options", "pause-all", "resume-all".

#include <string>
#include <string_view>
#include <vector>

#include "sound/game-sound.h"

class RecordingGameSound : public GameSound {
public:
    void play(SoundEffect effect) override;
    void stop(SoundEffect effect) override;
    void startMusic(std::string_view kind) override;
    void stopMusic(bool immediately) override;
    void pauseMusic() override { calls_.emplace_back("pause-music"); }
    void resumeMusic() override { calls_.emplace_back("resume-music"); }
    void onSoundOptionChanged() override { calls_.emplace_back("options"); }
    void pauseAllSounds() override { calls_.emplace_back("pause-all"); }
    void resumeAllSounds() override { calls_.emplace_back("resume-all"); }

    const std::vector<std::string>& calls() const { return calls_; }
    // How many requests equal the line.
    int count(std::string_view line) const;
    // How many times the effect was played.
    int plays(SoundEffect effect) const;
    void clear() { calls_.clear(); }

private:
    std::vector<std::string> calls_;
};
