/*
 * Turns the names of effects and music pieces into files, loads them through the audio service and
 * remembers the handles of what it starts. init fills effects_, and until then play finds nothing.
 * play files its handle under the channel in plays_ and, for the names in KEPT_EFFECTS, under the
 * name in kept_, where stop looks it up. Music has one stream at a time: playMusic ends the old
 * one before it loads the next, and stopMusic drops it at once or leaves the release to a timer
 * after the fade.
 */
#include "levels/tumbrix-audio.h"

#include <algorithm>
#include <utility>

#include "platform/files.h"
#include "tvn/timer.h"

namespace {

constexpr std::string_view KEPT_EFFECTS[] = {"countdown-timer-tick", "level-start", "virus-bubble"};

bool isKept(std::string_view name) {
    return std::find(std::begin(KEPT_EFFECTS), std::end(KEPT_EFFECTS), name) != std::end(KEPT_EFFECTS);
}

// keptPlay returns a reference, so it needs an object that outlives the call for names without a
// play.
const engine::AudioHandle NO_PLAY{};

constexpr std::size_t MAX_STARTED_KEPT = 256;

}  // namespace

TumbrixAudio::TumbrixAudio(engine::AudioService& audio, const engine::ResourceReader& resources, TVNTimer& timers,
                           SoundConfig& config, bool android)
    : audio_(audio), resources_(resources), timers_(timers), config_(config), android_(android) {}

// The file under the resources; a missing one keeps its name, so that the
// service's one log line names it.
std::string TumbrixAudio::fileOf(const std::string& resource) const {
    auto file = resources_.resolve(resource);
    return file ? file->string() : resource;
}

TumbrixAudio::~TumbrixAudio() {
    // Both timer callbacks capture this, so they must be cancelled before the object goes.
    timers_.cancel(musicStop_);
    timers_.cancel(levelStartRestore_);
    releaseMusic();
    for (auto& [name, sound] : effects_) audio_.release(sound);
}

std::string TumbrixAudio::effectPath(std::string_view name) const {
    return std::string(SOUND_DIR) + std::string(name) + (android_ ? ".ogg" : ".wav");
}

std::string TumbrixAudio::musicPath(std::string_view piece) const {
    return std::string(SOUND_DIR) + std::string(piece) + ".ogg";
}

void TumbrixAudio::init() {
    if (initialised_) return;
    initialised_ = true;
    // Channel 1 is the music's by the service's own rule: effects never take it.
    applyVolumes();
    for (const char* name : SOUND_EFFECT_NAMES) {
        engine::AudioSound sound = audio_.loadSound(fileOf(effectPath(name)));
        // An effect that failed to load gets no entry, so play later ignores its name.
        if (sound.valid()) effects_[name] = sound;
    }
}

void TumbrixAudio::applyVolumes() {
    const double effects = config_.sfxOn() ? 1 : 0;
    for (int channel = engine::MUSIC_CHANNEL + 1; channel <= engine::AUDIO_CHANNEL_COUNT; ++channel)
        audio_.setVolume(channel, effects);
    audio_.setVolume(engine::MUSIC_CHANNEL, config_.musicOn() ? 1 : 0);
}

void TumbrixAudio::play(std::string_view name) {
    auto it = effects_.find(name);
    if (it == effects_.end()) return;
    // Kept for the driver's next look; a run nobody looks at keeps the latest.
    if (started_.size() >= MAX_STARTED_KEPT) started_.erase(started_.begin());
    // Noted before the service is asked, so an effect that finds no free channel is still listed.
    started_.emplace_back(name);
    engine::AudioHandle handle = audio_.play(it->second);
    if (!handle.valid()) return;
    plays_[handle.channel] = handle;
    if (isKept(name)) kept_[std::string(name)] = handle;
}

void TumbrixAudio::stop(std::string_view name) {
    auto it = kept_.find(name);
    if (it == kept_.end()) return;
    const engine::AudioHandle handle = it->second;
    if (!audio_.isPlaying(handle)) return;
    if (name != "level-start") {
        audio_.stop(handle);
        return;
    }
    audio_.fadeOut(handle, LEVEL_START_FADE_MS);
    timers_.cancel(levelStartRestore_);
    // The fade leaves the channel's volume to be put back once it has run out. With effects off it
    // stays at 0, and applyVolumes raises it when they return.
    levelStartRestore_ = timers_.startTimer(LEVEL_START_FADE_MS + 1, [this, channel = handle.channel] {
        levelStartRestore_ = {};
        if (config_.sfxOn()) audio_.setVolume(channel, 1);
    });
}

void TumbrixAudio::releaseMusic() {
    if (!music_.valid()) return;
    // The play is stopped before its stream is released. Clearing music_ turns a second call into
    // a no-op.
    audio_.stop(musicPlay_);
    audio_.release(music_);
    music_ = {};
    musicPlay_ = {};
    musicName_.clear();
}

void TumbrixAudio::playMusic(const MusicParams& params) {
    // A stop still waiting belongs to the piece before: end both now.
    timers_.cancel(musicStop_);
    musicStop_ = {};
    releaseMusic();
    engine::AudioSound stream = audio_.loadStream(fileOf(musicPath(params.soundFile)));
    // The old piece is already gone here, so a failed load leaves silence and currentMusic returns
    // nothing.
    if (!stream.valid()) return;
    audio_.setVolume(engine::MUSIC_CHANNEL, config_.musicOn() ? 1 : 0);
    music_ = stream;
    musicName_ = params.soundFile;
    musicPlay_ = audio_.play(stream, {.loops = params.loop, .fadeInMs = std::max(0, params.fadeIn)});
    plays_[engine::MUSIC_CHANNEL] = musicPlay_;
}

void TumbrixAudio::stopMusic(bool immediate) {
    if (!music_.valid()) return;
    if (immediate) {
        timers_.cancel(musicStop_);
        musicStop_ = {};
        releaseMusic();
        return;
    }
    if (musicStop_) return;  // already fading out
    audio_.fadeOut(musicPlay_, MUSIC_FADE_MS);
    // The callback compares streams, so it releases only the one whose fade it was started for.
    musicStop_ = timers_.startTimer(MUSIC_FADE_MS, [this, faded = music_] {
        musicStop_ = {};
        if (music_ == faded) releaseMusic();
    });
}

void TumbrixAudio::pauseMusic() { audio_.pause(musicPlay_); }

void TumbrixAudio::resumeMusic() { audio_.resume(musicPlay_); }

void TumbrixAudio::onSoundOptionChanged() {
    config_.save();
    applyVolumes();
}

void TumbrixAudio::pauseAllSounds() {
    for (const engine::AudioHandle& handle : plays_) {
        // A play paused earlier does not count as playing, so it is left out of the list, and a
        // second suspend adds no duplicates.
        if (!audio_.isPlaying(handle)) continue;
        audio_.pause(handle);
        pausedBySuspend_.push_back(handle);
    }
}

void TumbrixAudio::resumeAllSounds() {
    // A handle whose channel was taken since does nothing.
    for (const engine::AudioHandle& handle : pausedBySuspend_) audio_.resume(handle);
    pausedBySuspend_.clear();
}

// Asks isActive rather than isPlaying, so a paused piece is still reported.
std::optional<std::string> TumbrixAudio::currentMusic() const {
    // A fade that ran out while its delayed stop was cancelled left silence.
    if (!music_.valid() || !audio_.isActive(musicPlay_)) return std::nullopt;
    return musicName_;
}

std::vector<std::string> TumbrixAudio::takeStartedSounds() { return std::exchange(started_, {}); }

const engine::AudioHandle& TumbrixAudio::keptPlay(std::string_view name) const {
    auto it = kept_.find(name);
    return it == kept_.end() ? NO_PLAY : it->second;
}
