#pragma once
// A silent AudioService that keeps the channels' state the way the mixer
// would and writes one line per request, for tests and headless tools. A play
// ends only when stopped or when the test says so with finish().
#include "platform/audio-channels.h"
#include "platform/audio.h"

#include <array>
#include <string>
#include <vector>

namespace engine {

class RecordingAudio final : public AudioService {
public:
    RecordingAudio();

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

    // The play on this channel reaches its natural end.
    void finish(int channel);
    // The requests so far, one line each, such as "play hit-button.wav 2".
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

private:
    void end(int channel, bool stopped);
    void record(std::string line) { calls_.push_back(std::move(line)); }

    std::uint64_t nextSound_ = 1;
    std::array<bool, AUDIO_CHANNEL_COUNT + 1> paused_{};
    std::array<double, AUDIO_CHANNEL_COUNT + 1> volumes_{};
    std::array<std::uint64_t, AUDIO_CHANNEL_COUNT + 1> soundOn_{};
    std::vector<std::string> calls_;
    AudioChannelBook book_;
};

}  // namespace engine
