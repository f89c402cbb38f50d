/*
 * Gives each play a fresh number and follows it from start to callback. begin stores the number in
 * holder_, ended moves it to ended_, and dispatch looks it up in pending_ to run the callback.
 */
#include "platform/audio-channels.h"

#include <utility>

namespace engine {

AudioHandle AudioChannelBook::begin(int channel, const AudioSound& sound,
                                    std::function<void(const AudioCompletion&)> onComplete) {
    AudioHandle handle{channel, nextPlay_++, sound};
    {
        std::lock_guard lock(mutex_);
        holder_[channel] = handle.play;
    }
    pending_[handle.play] = Pending{handle, std::move(onComplete), false};
    return handle;
}

bool AudioChannelBook::holds(const AudioHandle& handle) const {
    if (!handle.valid() || !validChannel(handle.channel)) return false;
    std::lock_guard lock(mutex_);
    return holder_[handle.channel] == handle.play;
}

std::uint64_t AudioChannelBook::holder(int channel) const {
    if (!validChannel(channel)) return 0;
    std::lock_guard lock(mutex_);
    return holder_[channel];
}

void AudioChannelBook::markStopped(const AudioHandle& handle) {
    auto it = pending_.find(handle.play);
    if (it != pending_.end()) it->second.stopped = true;
}

void AudioChannelBook::ended(int channel) {
    if (!validChannel(channel)) return;
    std::lock_guard lock(mutex_);
    // Zero means no holder, so a second report of the same end is dropped and the callback runs
    // once.
    if (holder_[channel] == 0) return;
    ended_.push_back(holder_[channel]);
    holder_[channel] = 0;
}

void AudioChannelBook::dispatch() {
    std::vector<std::uint64_t> ended;
    {
        std::lock_guard lock(mutex_);
        // Taken out under the lock, so the callbacks run without it and may start new plays.
        ended.swap(ended_);
    }
    for (std::uint64_t play : ended) {
        auto it = pending_.find(play);
        if (it == pending_.end()) continue;
        Pending done = std::move(it->second);
        // Removed before the callback, which may itself change pending_ through begin.
        pending_.erase(it);
        if (done.onComplete) done.onComplete(AudioCompletion{done.handle, !done.stopped});
    }
}

void AudioChannelBook::clear() {
    std::lock_guard lock(mutex_);
    holder_.fill(0);
    ended_.clear();
    pending_.clear();
}

}  // namespace engine
