/*
 * Plays sounds through SDL_mixer, with music on its single music stream and effects on its
 * numbered channels. Loading opens the device if needed and stores the data under an id; play
 * finds it by that id, clears the channel and registers the new play in book_ before starting it.
 * Later calls act only while book_ says that the handle still holds its channel. The mixer's hooks
 * merely record ends in the book, and the callbacks wait until update dispatches them.
 */
#include "platform/audio-mixer.h"

#include "platform/log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The open mixer, for SDL_mixer's plain-function callbacks. Set and cleared
// only by the one MixerAudio that owns the device.
MixerAudio* openMixer = nullptr;
AudioChannelBook* openBook = nullptr;

constexpr int FIRST_EFFECT_CHANNEL = MUSIC_CHANNEL + 1;

// Music has no numbered channel in SDL_mixer, so effects shift down: channel 2 is mixer channel 0,
// and channel 32 is 30.
int mixIndex(int channel) { return channel - FIRST_EFFECT_CHANNEL; }

// SDL_mixer's full volume is 128, so 0.5 becomes 64.
int mixVolume(double volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

// SDL_mixer counts total plays for music, extra repetitions for chunks.
int musicLoops(int loops) { return loops < 0 ? -1 : loops + 1; }

}  // namespace

void MixerAudio::ChunkFree::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
void MixerAudio::MusicFree::operator()(_Mix_Music* music) const { Mix_FreeMusic(music); }

// SDL_mixer may call this from its audio thread, so it does no more than record the end; the
// callback runs later from update.
void MixerAudio::channelFinished(int mixChannel) {
    if (openBook) openBook->ended(mixChannel + FIRST_EFFECT_CHANNEL);
}

void MixerAudio::musicFinished() {
    if (openBook) openBook->ended(MUSIC_CHANNEL);
}

MixerAudio::MixerAudio(Log& log, Opening opening) : log_(log) {
    // Filled before open, which passes these values on to the mixer.
    volumes_.fill(1.0);
    if (opening == Opening::now) open();
}

bool MixerAudio::open() {
    // The device is tried once. After a failure each later call returns false, so loads give
    // invalid sounds without trying again.
    if (tried_) return open_;
    tried_ = true;
    if (openMixer) {
        log_.print("audio: another mixer is already open; this one stays silent");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.print(std::string("audio: no audio device: ") + SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    // 2048 frames a buffer (46 ms): half the wake-ups of the mixer's thread,
    // much of the game's cost while the menu's music plays and nothing
    // moves, for a delay a tap's sound does not show.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        log_.print(std::string("audio: cannot open the mixer: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(AUDIO_CHANNEL_COUNT - 1);
    open_ = true;
    openMixer = this;
    openBook = &book_;
    Mix_ChannelFinished(&MixerAudio::channelFinished);
    Mix_HookMusicFinished(&MixerAudio::musicFinished);
    // Volumes set while the device was closed were only stored, so they are applied now.
    for (int channel = 1; channel <= AUDIO_CHANNEL_COUNT; ++channel) setVolume(channel, volumes_[channel]);
    return true;
}

MixerAudio::~MixerAudio() {
    if (!open_) return;
    // The order matters: the hooks go first so that the halts below report nothing, and the loaded
    // data is freed while the mixer is still open. Clearing the book drops waiting callbacks
    // without running them.
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    chunks_.clear();
    streams_.clear();
    book_.clear();
    openMixer = nullptr;
    openBook = nullptr;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

template <typename Data, typename Free, typename Loader>
AudioSound MixerAudio::load(std::map<std::uint64_t, std::unique_ptr<Data, Free>>& store, Loader loader,
                            const std::string& path, bool stream) {
    if (!open()) return {};
    Data* data = loader(path.c_str());
    if (!data) {
        log_.print("audio: cannot load " + path + ": " + Mix_GetError());
        return {};
    }
    // Ids are not reused, so a copy of a released sound finds no data instead of another sound's.
    AudioSound sound{nextSound_++, stream, path};
    store[sound.id].reset(data);
    return sound;
}

AudioSound MixerAudio::loadSound(const std::string& path) {
    return load(
        chunks_, [](const char* file) { return Mix_LoadWAV(file); }, path, false);
}

AudioSound MixerAudio::loadStream(const std::string& path) { return load(streams_, Mix_LoadMUS, path, true); }

void MixerAudio::release(const AudioSound& sound) {
    if (!sound.valid()) return;
    // Stop its plays first: freeing a fading stream would block until the
    // fade ends.
    for (int channel = 1; channel <= AUDIO_CHANNEL_COUNT; ++channel) {
        std::uint64_t play = book_.holder(channel);
        // soundOn_ keeps its value after a play has ended, so it counts only while the channel has
        // a holder.
        if (play != 0 && soundOn_[channel] == sound.id) {
            book_.markStopped(AudioHandle{channel, play, sound});
            halt(channel);
        }
    }
    if (sound.stream) {
        streams_.erase(sound.id);
    } else {
        chunks_.erase(sound.id);
    }
}

// Returns the lowest channel that is free in both the book and the mixer, or 0 when there is none.
int MixerAudio::freeEffectChannel() const {
    for (int channel = FIRST_EFFECT_CHANNEL; channel <= AUDIO_CHANNEL_COUNT; ++channel) {
        if (book_.holder(channel) == 0 && !Mix_Playing(mixIndex(channel))) return channel;
    }
    return 0;
}

void MixerAudio::halt(int channel) {
    if (channel == MUSIC_CHANNEL) {
        Mix_HaltMusic();
    } else {
        Mix_HaltChannel(mixIndex(channel));
    }
    // The mixer reports halts through its hooks; make sure the book agrees
    // even when the channel had already run dry.
    book_.ended(channel);
}

AudioHandle MixerAudio::play(const AudioSound& sound, const AudioPlayOptions& options) {
    if (!open_ || !sound.valid()) return {};
    // A stream goes to the music channel whatever was asked for; another choice is logged but does
    // not stop the play.
    int channel = sound.stream ? MUSIC_CHANNEL : options.channel;
    if (sound.stream && options.channel != 0 && options.channel != MUSIC_CHANNEL) {
        log_.print("audio: streams play on the music channel only: " + sound.path);
    }
    if (!sound.stream) {
        if (channel == 0) {
            channel = freeEffectChannel();
            if (channel == 0) {
                log_.print("audio: no free channel for " + sound.path);
                return {};
            }
        } else if (channel < FIRST_EFFECT_CHANNEL || channel > AUDIO_CHANNEL_COUNT) {
            log_.print("audio: no effects channel " + std::to_string(channel) + " for " + sound.path);
            return {};
        }
    }
    auto chunk = chunks_.find(sound.id);
    auto music = streams_.find(sound.id);
    if (sound.stream ? music == streams_.end() : chunk == chunks_.end()) {
        log_.print("audio: sound was released: " + sound.path);
        return {};
    }
    // Whatever held the channel is stopped before the newcomer takes it.
    if (std::uint64_t old = book_.holder(channel); old != 0) {
        book_.markStopped(AudioHandle{channel, old, {}});
    }
    halt(channel);

    // Registered before the mixer starts, so that even a very short sound's end is booked to this
    // play and not lost.
    AudioHandle handle = book_.begin(channel, sound, options.onComplete);
    soundOn_[channel] = sound.id;
    int started = -1;
    if (sound.stream) {
        int loops = musicLoops(options.loops);
        started = options.fadeInMs > 0 ? Mix_FadeInMusic(music->second.get(), loops, options.fadeInMs)
                                       : Mix_PlayMusic(music->second.get(), loops);
    } else {
        Mix_Chunk* data = chunk->second.get();
        // The last argument, -1, sets no time limit, so the length depends on the sound and its
        // loops.
        started = options.fadeInMs > 0
                      ? Mix_FadeInChannelTimed(mixIndex(channel), data, options.loops, options.fadeInMs, -1)
                      : Mix_PlayChannelTimed(mixIndex(channel), data, options.loops, -1);
    }
    if (started < 0) {
        log_.print("audio: cannot play " + sound.path + ": " + Mix_GetError());
        // The caller gets an invalid handle, but its onComplete still runs at the next update,
        // marked as not completed.
        book_.markStopped(handle);
        book_.ended(channel);
        return {};
    }
    return handle;
}

// SDL_mixer counts a paused channel as playing, so this stays true during a pause; isPlaying adds
// the check for that.
bool MixerAudio::mixerActive(int channel) const {
    return channel == MUSIC_CHANNEL ? Mix_PlayingMusic() != 0 : Mix_Playing(mixIndex(channel)) != 0;
}

bool MixerAudio::mixerPaused(int channel) const {
    return channel == MUSIC_CHANNEL ? Mix_PausedMusic() != 0 : Mix_Paused(mixIndex(channel)) != 0;
}

void MixerAudio::stop(const AudioHandle& handle) {
    // A handle whose play has ended or lost its channel no longer matches the book, so the newer
    // sound there is untouched.
    if (!open_ || !book_.holds(handle)) return;
    book_.markStopped(handle);
    halt(handle.channel);
}

void MixerAudio::pause(const AudioHandle& handle) {
    if (!open_ || !book_.holds(handle)) return;
    if (handle.channel == MUSIC_CHANNEL) {
        Mix_PauseMusic();
    } else {
        Mix_Pause(mixIndex(handle.channel));
    }
}

void MixerAudio::resume(const AudioHandle& handle) {
    if (!open_ || !book_.holds(handle)) return;
    if (handle.channel == MUSIC_CHANNEL) {
        Mix_ResumeMusic();
    } else {
        Mix_Resume(mixIndex(handle.channel));
    }
}

void MixerAudio::fadeOut(const AudioHandle& handle, int ms) {
    if (!open_ || !book_.holds(handle)) return;
    if (ms <= 0) {
        stop(handle);
        return;
    }
    // Marked when the fade starts, so its end is reported as a stop even if the sound runs out
    // first. The play holds its channel until the mixer reports that end.
    book_.markStopped(handle);
    if (handle.channel == MUSIC_CHANNEL) {
        Mix_FadeOutMusic(ms);
    } else {
        Mix_FadeOutChannel(mixIndex(handle.channel), ms);
    }
}

bool MixerAudio::isPlaying(const AudioHandle& handle) const { return isActive(handle) && !mixerPaused(handle.channel); }

bool MixerAudio::isActive(const AudioHandle& handle) const {
    return open_ && book_.holds(handle) && mixerActive(handle.channel);
}

bool MixerAudio::isChannelActive(int channel) const {
    return open_ && AudioChannelBook::validChannel(channel) && book_.holder(channel) != 0 && mixerActive(channel);
}

void MixerAudio::stopAll() {
    if (!open_) return;
    for (int channel = 1; channel <= AUDIO_CHANNEL_COUNT; ++channel) {
        if (std::uint64_t play = book_.holder(channel); play != 0) {
            // The callbacks do not run inside this loop; they wait for the next update.
            book_.markStopped(AudioHandle{channel, play, {}});
            halt(channel);
        }
    }
}

void MixerAudio::pauseAll() {
    if (!open_) return;
    // -1 addresses all the effect channels; the music needs its own call.
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void MixerAudio::resumeAll() {
    if (!open_) return;
    // No record is kept of what was paused before pauseAll, so plays paused singly resume too.
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

void MixerAudio::setVolume(int channel, double volume) {
    if (!AudioChannelBook::validChannel(channel)) {
        log_.print("audio: no channel " + std::to_string(channel));
        return;
    }
    // Stored even while the device is closed, and limited to 0 to 1: 1.5 is kept as 1.
    volumes_[channel] = std::clamp(volume, 0.0, 1.0);
    if (!open_) return;
    if (channel == MUSIC_CHANNEL) {
        Mix_VolumeMusic(mixVolume(volumes_[channel]));
    } else {
        Mix_Volume(mixIndex(channel), mixVolume(volumes_[channel]));
    }
}

double MixerAudio::volume(int channel) const {
    return AudioChannelBook::validChannel(channel) ? volumes_[channel] : 0.0;
}

void MixerAudio::update() { book_.dispatch(); }

}  // namespace engine
