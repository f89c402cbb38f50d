#pragma once
// GameAudio: the app's GameSound, played by `tumbrixAudio` with the music
// `musicManager` chooses for the running game's mode; and AppSoundConfig,
// the sound options of `gameConfig` as the audio reads and saves them.

#include <functional>
#include <string_view>

#include "levels/music-manager.h"
#include "levels/tumbrix-audio.h"
#include "sound/game-sound.h"

class GameData;
struct AppRecords;

class AppSoundConfig : public SoundConfig {
public:
    AppSoundConfig(AppRecords& records, GameData& data) : records_(records), data_(data) {}
    bool musicOn() const override;
    bool sfxOn() const override;
    void save() override;

private:
    AppRecords& records_;
    GameData& data_;
};

class GameAudio : public GameSound {
public:
    // `gameMode` answers the running game's mode (for the Frenzy's track).
    GameAudio(TumbrixAudio& audio, MusicManager& music, std::function<GameMode()> gameMode)
        : audio_(audio), music_(music), gameMode_(std::move(gameMode)) {}

    void play(SoundEffect effect) override { audio_.play(soundEffectName(effect)); }
    void stop(SoundEffect effect) override { audio_.stop(soundEffectName(effect)); }
    void startMusic(std::string_view kind) override { music_.start(kind, gameMode_()); }
    void stopMusic(bool immediately) override { music_.stop(immediately); }
    void pauseMusic() override { music_.pause(); }
    void resumeMusic() override { music_.resume(); }
    void onSoundOptionChanged() override { audio_.onSoundOptionChanged(); }
    void pauseAllSounds() override { audio_.pauseAllSounds(); }
    void resumeAllSounds() override { audio_.resumeAllSounds(); }

private:
    TumbrixAudio& audio_;
    MusicManager& music_;
    std::function<GameMode()> gameMode_;
};
