/*
 * Plays are bookkeeping alone: play() claims a channel in book_, and calls that take a handle do
 * nothing once the book no longer ties it to its channel. A stop, a release, a replacement and
 * finish() all end a play through end(), and update() dispatches what the book has gathered.
 * Loading reads no file, so a path that does not exist still gives a valid sound.
 */
#include "platform/audio-recorder.h"

#include <algorithm>

namespace engine {

namespace {
std::string name(const AudioHandle& handle) { return handle.sound.path + " " + std::to_string(handle.channel); }
}  // namespace

// The array starts at zero, which would make volume() report silent channels before any
// setVolume().
RecordingAudio::RecordingAudio() { volumes_.fill(1.0); }

AudioSound RecordingAudio::loadSound(const std::string& path) {
    record("loadSound " + path);
    return AudioSound{nextSound_++, false, path};
}

AudioSound RecordingAudio::loadStream(const std::string& path) {
    record("loadStream " + path);
    return AudioSound{nextSound_++, true, path};
}

void RecordingAudio::release(const AudioSound& sound) {
    if (!sound.valid()) return;
    record("release " + sound.path);
    // end() leaves soundOn_ as it was, so the holder test is needed to tell a live play from the
    // id of a finished one.
    for (int channel = 1; channel <= AUDIO_CHANNEL_COUNT; ++channel) {
        if (book_.holder(channel) != 0 && soundOn_[channel] == sound.id) end(channel, true);
    }
}

AudioHandle RecordingAudio::play(const AudioSound& sound, const AudioPlayOptions& options) {
    if (!sound.valid()) return {};
    // A stream ignores options.channel. For an effect, 0 takes the lowest free channel: with 2 and
    // 3 held, it gets 4.
    int channel = sound.stream ? MUSIC_CHANNEL : options.channel;
    if (channel == 0) {
        for (int c = MUSIC_CHANNEL + 1; c <= AUDIO_CHANNEL_COUNT && channel == 0; ++c) {
            if (book_.holder(c) == 0) channel = c;
        }
    }
    // Still 0 here means that channels 2 to 32 are all held. An effect that names channel 1 is
    // refused too.
    if (channel <= MUSIC_CHANNEL && !sound.stream) return {};
    if (!AudioChannelBook::validChannel(channel)) return {};
    if (book_.holder(channel) != 0) end(channel, true);
    AudioHandle handle = book_.begin(channel, sound, options.onComplete);
    soundOn_[channel] = sound.id;
    paused_[channel] = false;
    record("play " + name(handle) + " loops=" + std::to_string(options.loops) +
           " fadeIn=" + std::to_string(options.fadeInMs));
    return handle;
}

void RecordingAudio::end(int channel, bool stopped) {
    // The stop is marked before ended(), while the channel's holder still identifies the play.
    if (stopped) book_.markStopped(AudioHandle{channel, book_.holder(channel), {}});
    book_.ended(channel);
    paused_[channel] = false;
}

void RecordingAudio::stop(const AudioHandle& handle) {
    if (!book_.holds(handle)) return;
    record("stop " + name(handle));
    end(handle.channel, true);
}

void RecordingAudio::pause(const AudioHandle& handle) {
    if (!book_.holds(handle)) return;
    record("pause " + name(handle));
    paused_[handle.channel] = true;
}

void RecordingAudio::resume(const AudioHandle& handle) {
    if (!book_.holds(handle)) return;
    record("resume " + name(handle));
    paused_[handle.channel] = false;
}

void RecordingAudio::fadeOut(const AudioHandle& handle, int ms) {
    if (!book_.holds(handle)) return;
    // The fade is not simulated: the play ends when finish() is called.
    record("fadeOut " + name(handle) + " " + std::to_string(ms));
    // Only marked, not ended: the handle keeps its channel, so isActive() stays true and a later
    // finish() closes the play.
    book_.markStopped(handle);
}

bool RecordingAudio::isPlaying(const AudioHandle& handle) const {
    return book_.holds(handle) && !paused_[handle.channel];
}

bool RecordingAudio::isActive(const AudioHandle& handle) const { return book_.holds(handle); }

void RecordingAudio::stopAll() {
    record("stopAll");
    for (int channel = 1; channel <= AUDIO_CHANNEL_COUNT; ++channel) {
        if (book_.holder(channel) != 0) end(channel, true);
    }
}

void RecordingAudio::pauseAll() {
    record("pauseAll");
    for (int channel = 1; channel <= AUDIO_CHANNEL_COUNT; ++channel) {
        if (book_.holder(channel) != 0) paused_[channel] = true;
    }
}

void RecordingAudio::resumeAll() {
    record("resumeAll");
    // Flags of idle channels are cleared too, which changes nothing: isPlaying() also asks the
    // book.
    paused_.fill(false);
}

bool RecordingAudio::isChannelActive(int channel) const { return book_.holder(channel) != 0; }

void RecordingAudio::setVolume(int channel, double volume) {
    if (!AudioChannelBook::validChannel(channel)) return;
    // The clamped value is what gets recorded: a request for 1.7 on channel 3 logs "volume 3
    // 1.000000".
    volumes_[channel] = std::clamp(volume, 0.0, 1.0);
    record("volume " + std::to_string(channel) + " " + std::to_string(volumes_[channel]));
}

double RecordingAudio::volume(int channel) const {
    return AudioChannelBook::validChannel(channel) ? volumes_[channel] : 0.0;
}

void RecordingAudio::update() { book_.dispatch(); }

void RecordingAudio::finish(int channel) {
    if (book_.holder(channel) != 0) end(channel, false);
}

}  // namespace engine
