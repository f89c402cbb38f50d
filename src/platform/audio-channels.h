#pragma once
// Bookkeeping shared by the audio back ends: which play holds each channel,
// and the on-complete callbacks waiting for the engine's thread. A mixer may
// report the end of a play from its own thread; that is the one entry point
// (ended) that may be called off the engine's thread.
#include "platform/audio.h"

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioChannelBook {
public:
    static bool validChannel(int channel) { return channel >= 1 && channel <= AUDIO_CHANNEL_COUNT; }

    // Records a new play as the holder of the channel.
    AudioHandle begin(int channel, const AudioSound& sound, std::function<void(const AudioCompletion&)> onComplete);
    // True while the handle's play still holds its channel.
    bool holds(const AudioHandle& handle) const;
    std::uint64_t holder(int channel) const;
    // The next end of this play is a stop, not a completion.
    void markStopped(const AudioHandle& handle);
    // The channel's current play has ended (any thread).
    void ended(int channel);
    // Runs the callbacks of ended plays, in the order they ended.
    void dispatch();
    // Forgets everything without calling anyone (the back end is going away).
    void clear();

private:
    struct Pending {
        AudioHandle handle;
        std::function<void(const AudioCompletion&)> onComplete;
        bool stopped = false;
    };
    mutable std::mutex mutex_;
    std::array<std::uint64_t, AUDIO_CHANNEL_COUNT + 1> holder_{};
    std::vector<std::uint64_t> ended_;
    std::unordered_map<std::uint64_t, Pending> pending_;  // engine thread only
    std::uint64_t nextPlay_ = 1;
};

}  // namespace engine
