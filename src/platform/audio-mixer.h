#pragma once
// AudioService over SDL_mixer. Channel 1 is SDL_mixer's music (one stream at a
// time, streamed from its file); channels 2 to 32 are mixer channels holding
// effects decoded into memory. Headless runs use SDL's dummy audio driver.
// SDL_mixer is process-wide, so only one MixerAudio may be open at a time; a
// second one stays silent and says so.
//
// Opening the device can wait for the first sound loaded (`whenFirstLoaded`):
// the window's first frame then does not wait for the sound server. Until
// then nothing can play, and volumes are kept for the opening.
#include "platform/audio-channels.h"
#include "platform/audio.h"

#include <array>
#include <map>
#include <memory>

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class Log;

class MixerAudio final : public AudioService {
public:
    enum class Opening { now, whenFirstLoaded };
    explicit MixerAudio(Log& log, Opening opening = Opening::now);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    bool isOpen() const { return open_; }

    AudioSound loadSound(const std::string& path) override;
    AudioSound loadStream(const std::string& path) override;
    void release(const AudioSound& sound) override;
    AudioHandle play(const AudioSound& sound, const AudioPlayOptions& options = {}) override;
    void stop(const AudioHandle& handle) override;
    void pause(const AudioHandle& handle) override;
    void resume(const AudioHandle& handle) override;
    void fadeOut(const AudioHandle& handle, int ms) override;
    bool isPlaying(const AudioHandle& handle) const override;
    bool isActive(const AudioHandle& handle) const override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;
    bool isChannelActive(int channel) const override;
    void setVolume(int channel, double volume) override;
    double volume(int channel) const override;
    void update() override;

private:
    struct ChunkFree {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct MusicFree {
        void operator()(_Mix_Music* music) const;
    };

    static void channelFinished(int mixChannel);
    static void musicFinished();

    template <typename Data, typename Free, typename Loader>
    AudioSound load(std::map<std::uint64_t, std::unique_ptr<Data, Free>>& store, Loader loader, const std::string& path,
                    bool stream);
    // Opens the device the first time (true when it is open).
    bool open();
    int freeEffectChannel() const;
    void halt(int channel);
    bool mixerActive(int channel) const;
    bool mixerPaused(int channel) const;

    Log& log_;
    bool open_ = false;
    bool tried_ = false;
    std::uint64_t nextSound_ = 1;
    std::map<std::uint64_t, std::unique_ptr<Mix_Chunk, ChunkFree>> chunks_;
    std::map<std::uint64_t, std::unique_ptr<_Mix_Music, MusicFree>> streams_;
    std::array<double, AUDIO_CHANNEL_COUNT + 1> volumes_{};
    std::array<std::uint64_t, AUDIO_CHANNEL_COUNT + 1> soundOn_{};
    AudioChannelBook book_;
};

}  // namespace engine
