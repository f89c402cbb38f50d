#pragma once
// TumbrixAudio (`tumbrixAudio`): the game's sounds over the engine's
// AudioService. Every effect is loaded once at init and plays on a free
// channel (2 to 32); the music streams on channel 1. The two sound options
// mute by channel volume only, so plays go on silently and switching an
// option on makes what runs audible at once.
//
// Every stop is bound to the play it means: the kept sounds (the countdown
// tick, the level start, the Virus' bubbling) are stopped or faded through
// their own play's handle, so an effect that took the channel since is never
// cut; a delayed music stop stops and releases only the stream it faded; and
// the app's resume resumes only what its suspend paused, never music paused
// on purpose.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/timers.h"

namespace engine {
class ResourceReader;
}
class TVNTimer;

inline constexpr const char* SOUND_DIR = "audio/";

// The twenty effects, by file name.
inline constexpr std::array<const char*, 20> SOUND_EFFECT_NAMES = {
    "bomb-explode",   "countdown-timer-tick", "cross-destroy", "demon-laugh",   "electric-crackle",
    "flare",          "hit-button",           "item-earned",   "level-clear",   "level-start",
    "lucky-spin-win", "multi-destroy",        "nuke-explode",  "piece-destroy", "piece-drop",
    "screamer",       "thunder-strike",       "tick",          "timer-rewind",  "virus-bubble"};

// What `playMusic` takes: the piece's name (no folder, no ending), the loop
// count handed to the audio service (-1: without end) and the fade-in in ms.
struct MusicParams {
    std::string soundFile;
    int loop = -1;
    int fadeIn = 0;
};

// The saved sound options (`music` and `sfx` of `gameConfig`) and their saving.
class SoundConfig {
public:
    virtual ~SoundConfig() = default;
    virtual bool musicOn() const = 0;
    virtual bool sfxOn() const = 0;
    virtual void save() = 0;
};

class TumbrixAudio {
public:
    static constexpr engine::Ms LEVEL_START_FADE_MS = 1000;
    static constexpr engine::Ms MUSIC_FADE_MS = 2000;

    // `android`: effects and music in ".ogg"; elsewhere effects in ".wav".
    // Music is Ogg everywhere (the build makes no MP3).
    // Files are found under the resources.
    TumbrixAudio(engine::AudioService& audio, const engine::ResourceReader& resources, TVNTimer& timers,
                 SoundConfig& config, bool android);
    // Cancels its delayed steps and releases what it loaded.
    ~TumbrixAudio();
    TumbrixAudio(const TumbrixAudio&) = delete;
    TumbrixAudio& operator=(const TumbrixAudio&) = delete;

    void init();
    bool initialised() const { return initialised_; }
    // The resource paths, e.g. "audio/piece-drop.wav" and "audio/track1.ogg".
    std::string effectPath(std::string_view name) const;
    std::string musicPath(std::string_view piece) const;

    // Plays the loaded effect once; the kept ones keep their play.
    void play(std::string_view name);
    // Stops a kept effect while its own play still runs: the countdown tick
    // and the bubbling at once, the level start with a fade of 1000 ms (its
    // channel's volume restored 1001 ms later while effects are on).
    void stop(std::string_view name);

    void playMusic(const MusicParams& params);
    void stopMusic(bool immediate);
    void pauseMusic();
    void resumeMusic();

    void onSoundOptionChanged();
    void pauseAllSounds();
    void resumeAllSounds();

    // The piece on channel 1 (also while it fades out), or nothing.
    std::optional<std::string> currentMusic() const;
    // The effects started since the previous call, in order.
    std::vector<std::string> takeStartedSounds();
    const engine::AudioHandle& keptPlay(std::string_view name) const;

private:
    void applyVolumes();
    std::string fileOf(const std::string& resource) const;
    void releaseMusic();

    engine::AudioService& audio_;
    const engine::ResourceReader& resources_;
    TVNTimer& timers_;
    SoundConfig& config_;
    bool android_;
    bool initialised_ = false;
    std::map<std::string, engine::AudioSound, std::less<>> effects_;
    std::map<std::string, engine::AudioHandle, std::less<>> kept_;
    // The latest play on each channel, so that a suspend can pause exactly
    // what plays and its resume resume exactly that.
    std::array<engine::AudioHandle, engine::AUDIO_CHANNEL_COUNT + 1> plays_{};
    std::vector<engine::AudioHandle> pausedBySuspend_;
    engine::AudioSound music_;
    std::string musicName_;
    engine::AudioHandle musicPlay_;
    engine::TimerId musicStop_;
    engine::TimerId levelStartRestore_;
    std::vector<std::string> started_;
};
