#pragma once
// The game's sound service: 32 numbered channels, channel 1 kept for streamed
// music, the others for loaded effects. Game code talks to this interface only;
// MixerAudio plays through SDL_mixer, RecordingAudio is a silent stand-in that
// remembers what it was asked (for tests and headless tools).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Engine;

inline constexpr int AUDIO_CHANNEL_COUNT = 32;
inline constexpr int MUSIC_CHANNEL = 1;

// A loaded sound or an opened stream. A value: copying it does not copy the
// data, and an invalid one (id 0) plays nothing.
struct AudioSound {
    std::uint64_t id = 0;
    bool stream = false;
    std::string path;
    bool valid() const { return id != 0; }
    bool operator==(const AudioSound& other) const { return id == other.id; }
};

// One play of one sound on one channel. The handle stays tied to that play:
// once another sound has taken the channel, operations on the old handle do
// nothing, so a late stop never cuts the newcomer.
struct AudioHandle {
    int channel = 0;
    std::uint64_t play = 0;
    AudioSound sound;
    bool valid() const { return play != 0; }
};

struct AudioCompletion {
    AudioHandle handle;
    bool completed = false;  // true: played to its end; false: stopped or faded out
};

struct AudioPlayOptions {
    int channel = 0;  // 0: a free effects channel (2 to 32)
    int loops = 0;    // extra repetitions; -1 repeats without end
    int fadeInMs = 0;
    std::function<void(const AudioCompletion&)> onComplete = nullptr;
};

class AudioService {
public:
    virtual ~AudioService() = default;

    // A missing or undecodable file logs one line and answers an invalid sound.
    virtual AudioSound loadSound(const std::string& path) = 0;
    virtual AudioSound loadStream(const std::string& path) = 0;
    // Stops whatever still plays the sound, then frees it.
    virtual void release(const AudioSound& sound) = 0;

    // Effects play on a free channel or the named one (2 to 32); streams always
    // play on MUSIC_CHANNEL. Answers an invalid handle when nothing plays.
    virtual AudioHandle play(const AudioSound& sound, const AudioPlayOptions& options = {}) = 0;

    virtual void stop(const AudioHandle& handle) = 0;
    virtual void pause(const AudioHandle& handle) = 0;
    virtual void resume(const AudioHandle& handle) = 0;
    virtual void fadeOut(const AudioHandle& handle, int ms) = 0;
    virtual bool isPlaying(const AudioHandle& handle) const = 0;  // playing, not paused
    virtual bool isActive(const AudioHandle& handle) const = 0;   // playing or paused

    virtual void stopAll() = 0;
    virtual void pauseAll() = 0;   // every active channel
    virtual void resumeAll() = 0;  // every paused channel
    virtual bool isChannelActive(int channel) const = 0;

    // Volume from 0 to 1 per channel; it stays with the channel across plays.
    virtual void setVolume(int channel, double volume) = 0;
    virtual double volume(int channel) const = 0;

    // Delivers the on-complete callbacks of plays that have ended. Call once a
    // frame on the engine's thread: callbacks never run anywhere else.
    virtual void update() = 0;
    // Calls update() from the engine's frames while the service lives.
    void attach(Engine& engine);

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
