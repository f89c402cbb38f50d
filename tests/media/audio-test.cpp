#include "platform/audio-mixer.h"
#include "platform/audio-recorder.h"
#include "platform/engine.h"
#include "platform/log.h"

#include "media/wav-file.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Headless whether run by ctest or by hand.
struct DummyAudioDriver {
    // The last argument 0 keeps a driver already set in the environment.
    DummyAudioDriver() { ::setenv("SDL_AUDIODRIVER", "dummy", 0); }
};

// The driver setting and the log come before the mixer, which opens its device while being
// constructed. That has happened by the time SetUp runs, so SetUp can only check the result.
class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty sink keeps the output quiet, while capturing keeps the lines for tests that
        // read them.
        log.setSink([](std::string_view) {});
        log.capture(true);
        // The process id keeps test processes running side by side out of each other's files.
        dir = fs::temp_directory_path() / ("prismora-audio-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // Long enough never to end on its own while a test runs.
        longWav = media_test::writeWav(dir / "long.wav", 20000).string();
        otherWav = media_test::writeWav(dir / "other.wav", 20000).string();
        ASSERT_TRUE(audio.isOpen()) << "the dummy audio driver should open";
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    std::string longWav;
    std::string otherWav;
    DummyAudioDriver driver;
    Log log;
    MixerAudio audio{log};
};

TEST_F(MixerAudioTest, EffectsTakeFreeChannelsAndNeverTheMusicChannel) {
    AudioSound sound = audio.loadSound(longWav);
    ASSERT_TRUE(sound.valid());
    std::vector<int> channels;
    // The count includes the music channel: 32 channels leave 31 for effects, numbered 2 to 32.
    for (int i = 0; i < AUDIO_CHANNEL_COUNT - 1; ++i) {
        AudioHandle handle = audio.play(sound);
        ASSERT_TRUE(handle.valid()) << "play " << i;
        channels.push_back(handle.channel);
        EXPECT_EQ(handle.sound, sound);
    }
    std::sort(channels.begin(), channels.end());
    EXPECT_EQ(channels.front(), 2);
    EXPECT_EQ(channels.back(), AUDIO_CHANNEL_COUNT);
    // Sorting puts equal numbers side by side, so finding no equal neighbours proves that no
    // channel was given twice.
    EXPECT_EQ(std::adjacent_find(channels.begin(), channels.end()), channels.end());
    EXPECT_FALSE(audio.play(sound).valid()) << "all 31 effect channels are busy";
    EXPECT_FALSE(audio.isChannelActive(MUSIC_CHANNEL));
    // Refused although the music channel is idle: an effect may not have it even by name.
    EXPECT_FALSE(audio.play(sound, {.channel = MUSIC_CHANNEL}).valid());
}

TEST_F(MixerAudioTest, AStaleHandleNeverReachesTheSoundThatReusedItsChannel) {
    AudioSound first = audio.loadSound(longWav);
    AudioSound second = audio.loadSound(otherWav);
    AudioHandle old = audio.play(first, {.channel = 5});
    ASSERT_TRUE(audio.isPlaying(old));
    audio.stop(old);
    EXPECT_FALSE(audio.isActive(old));

    AudioHandle now = audio.play(second, {.channel = 5});
    // Both handles name channel 5, so only the play they carry can tell them apart.
    ASSERT_EQ(now.channel, old.channel);
    EXPECT_FALSE(audio.isActive(old));
    audio.stop(old);
    audio.fadeOut(old, 100);
    audio.pause(old);
    EXPECT_TRUE(audio.isPlaying(now)) << "operations on the old handle must not touch the new play";
    audio.stop(now);
    EXPECT_FALSE(audio.isChannelActive(5));
}

TEST_F(MixerAudioTest, TakingABusyNamedChannelStopsItsHolder) {
    AudioSound sound = audio.loadSound(longWav);
    std::vector<AudioCompletion> ends;
    // The callback writes to ends by reference, and update() calls it later, so ends must live
    // until then.
    AudioHandle first = audio.play(sound, {.channel = 7, .onComplete = [&](auto& c) { ends.push_back(c); }});
    AudioHandle second = audio.play(sound, {.channel = 7});
    EXPECT_FALSE(audio.isActive(first));
    EXPECT_TRUE(audio.isActive(second));
    EXPECT_TRUE(ends.empty()) << "callbacks wait for update()";
    audio.update();
    ASSERT_EQ(ends.size(), 1u);
    // Both plays used channel 7; the play number shows that the end belongs to the first.
    EXPECT_EQ(ends[0].handle.play, first.play);
    EXPECT_FALSE(ends[0].completed);
    // A second update() must not deliver the same end again.
    audio.update();
    EXPECT_EQ(ends.size(), 1u);
}

// Models a change of music: the old track fades out, the new one takes the music channel at once,
// and the clean-up meant for the old one arrives late. That stop and release must find nothing of
// theirs left on the channel, or they would silence the new track.
TEST_F(MixerAudioTest, ADelayedStopAndReleaseOfOneTrackSpareTheNext) {
    AudioSound menu = audio.loadStream(longWav);
    AudioSound level = audio.loadStream(otherWav);
    ASSERT_TRUE(menu.valid() && menu.stream);
    AudioHandle menuPlay = audio.play(menu, {.loops = -1, .fadeInMs = 500});
    ASSERT_EQ(menuPlay.channel, MUSIC_CHANNEL);
    audio.fadeOut(menuPlay, 2000);
    // The next piece starts before the fade's delayed stop comes due.
    AudioHandle levelPlay = audio.play(level, {.loops = -1});
    audio.stop(menuPlay);
    audio.release(menuPlay.sound);
    EXPECT_TRUE(audio.isPlaying(levelPlay));
    EXPECT_FALSE(audio.play(menu).valid()) << "a released stream plays nothing";
}

TEST_F(MixerAudioTest, ReleasingAPlayingSoundStopsItFirst) {
    AudioSound sound = audio.loadSound(longWav);
    // Starts as true so that the false checked below can only have come from the callback.
    bool completed = true;
    int calls = 0;
    AudioHandle handle = audio.play(sound, {.onComplete = [&](auto& c) {
                                        ++calls;
                                        completed = c.completed;
                                    }});
    audio.release(sound);
    EXPECT_FALSE(audio.isActive(handle));
    audio.update();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(completed);
}

// A paused play is still active and keeps its channel, but is not playing; a stopped one is
// neither. The checks use both questions to tell the two states apart.
TEST_F(MixerAudioTest, PauseAndResumeOneOrAll) {
    AudioSound sound = audio.loadSound(longWav);
    AudioSound music = audio.loadStream(otherWav);
    AudioHandle effect = audio.play(sound);
    AudioHandle tune = audio.play(music);
    audio.pause(effect);
    EXPECT_FALSE(audio.isPlaying(effect));
    EXPECT_TRUE(audio.isActive(effect));
    EXPECT_TRUE(audio.isPlaying(tune));
    audio.resume(effect);
    EXPECT_TRUE(audio.isPlaying(effect));

    audio.pauseAll();
    EXPECT_FALSE(audio.isPlaying(effect));
    EXPECT_FALSE(audio.isPlaying(tune));
    EXPECT_TRUE(audio.isChannelActive(MUSIC_CHANNEL));
    audio.resumeAll();
    EXPECT_TRUE(audio.isPlaying(effect));
    EXPECT_TRUE(audio.isPlaying(tune));
    audio.stopAll();
    EXPECT_FALSE(audio.isActive(effect));
    EXPECT_FALSE(audio.isActive(tune));
}

TEST_F(MixerAudioTest, VolumeIsKeptPerChannelAndClamped) {
    audio.setVolume(MUSIC_CHANNEL, 0);
    audio.setVolume(3, 0.5);
    // Out of range on purpose: 7 is held to 1. Channel 2 is never set and also reads 1.
    audio.setVolume(4, 7);
    EXPECT_DOUBLE_EQ(audio.volume(MUSIC_CHANNEL), 0);
    EXPECT_DOUBLE_EQ(audio.volume(3), 0.5);
    EXPECT_DOUBLE_EQ(audio.volume(4), 1);
    EXPECT_DOUBLE_EQ(audio.volume(2), 1);
    AudioSound sound = audio.loadSound(longWav);
    audio.stop(audio.play(sound, {.channel = 3}));
    EXPECT_DOUBLE_EQ(audio.volume(3), 0.5) << "a play leaves the channel's volume alone";
}

TEST_F(MixerAudioTest, MissingOrBrokenFilesPlayNothing) {
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before it is loaded.
    std::ofstream(dir / "broken.wav") << "not a sound at all";
    for (const std::string& path : {(dir / "absent.wav").string(), (dir / "broken.wav").string()}) {
        // Cleared for each path, so the count of one line below covers this loadSound and the
        // refused play. loadStream comes after the count and is not part of it.
        log.clear();
        AudioSound sound = audio.loadSound(path);
        EXPECT_FALSE(sound.valid()) << path;
        EXPECT_FALSE(audio.play(sound).valid()) << path;
        ASSERT_EQ(log.lines().size(), 1u) << path;
        EXPECT_NE(log.lines()[0].find(path), std::string::npos);
        EXPECT_FALSE(audio.loadStream(path).valid()) << path;
    }
}

// The window's mixer opens with its first sound, so the first frame does not
// wait for the device; the volumes set before (the player's sound options)
// are the device's once it opens.
TEST(MixerAudioOpening, WaitsForTheFirstSoundAndKeepsTheVolumesSetBefore) {
    // Must come before the mixer, as the driver is read when the device opens.
    DummyAudioDriver driver;
    Log log;
    log.setSink([](std::string_view) {});
    const fs::path dir = fs::temp_directory_path() / ("prismora-audio-open-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string wav = media_test::writeWav(dir / "tick.wav", 200).string();
    {
        MixerAudio audio(log, MixerAudio::Opening::whenFirstLoaded);
        EXPECT_FALSE(audio.isOpen());
        // Set while there is no device, so the mixer has to remember both volumes and apply them
        // on opening.
        audio.setVolume(MUSIC_CHANNEL, 0.25);
        audio.setVolume(3, 0.5);
        const AudioSound sound = audio.loadSound(wav);
        ASSERT_TRUE(sound.valid());
        EXPECT_TRUE(audio.isOpen());
        // Passing -1 asks SDL_mixer for a volume without changing it. The full volume is 128, so
        // 0.25 gives 32.
        EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
        EXPECT_EQ(Mix_Volume(1, -1), MIX_MAX_VOLUME / 2) << "channel 3 is the mixer's second";
        // Channel 2 is SDL_mixer's channel 0, since channel 1 is the music and lies outside its
        // numbering. It was never set and stays at full volume.
        EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME);
        EXPECT_TRUE(audio.play(sound).valid());
    }
    fs::remove_all(dir);
}

// No sound runs here, so finish() plays the part of a track reaching its end. Only a play that
// finishes without having been stopped or faded counts as completed.
TEST(RecordingAudio, TellsCompletedPlaysFromStoppedOnes) {
    RecordingAudio audio;
    AudioSound tick = audio.loadSound("audio/tick.wav");
    std::vector<bool> ends;
    auto record = [&](const AudioCompletion& c) { ends.push_back(c.completed); };
    AudioHandle played = audio.play(tick, {.onComplete = record});
    AudioHandle stopped = audio.play(tick, {.onComplete = record});
    AudioHandle faded = audio.play(tick, {.onComplete = record});
    audio.finish(played.channel);
    audio.stop(stopped);
    audio.fadeOut(faded, 1000);
    EXPECT_TRUE(audio.isPlaying(faded)) << "a fade runs until the play ends";
    // The end comes after a fade was asked for, so it reports false, unlike the first finish().
    audio.finish(faded.channel);
    audio.update();
    EXPECT_EQ(ends, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(audio.calls().front(), "loadSound audio/tick.wav");
    // The first effect gets channel 2, as channel 1 is kept for music.
    EXPECT_EQ(audio.calls()[1], "play audio/tick.wav 2 loops=0 fadeIn=0");
}

TEST(RecordingAudio, CallbacksArriveWithTheEnginesFrames) {
    Engine engine;
    int ends = 0;
    {
        // The inner scope destroys the service before the engine, so the step after it runs with
        // the frame hook's owner gone.
        RecordingAudio audio;
        audio.attach(engine);
        AudioHandle handle = audio.play(audio.loadSound("tick.wav"), {.onComplete = [&](auto&) { ++ends; }});
        audio.finish(handle.channel);
        // finish() only notes the end; the callback waits for the engine's next frame.
        EXPECT_EQ(ends, 0);
        engine.step();
        EXPECT_EQ(ends, 1);
    }
    engine.step();  // the service is gone: its frame hook does nothing
    EXPECT_EQ(ends, 1);
}

TEST(RecordingAudio, KeepsTheStaleHandleRuleOfTheMixer) {
    RecordingAudio audio;
    AudioSound tick = audio.loadSound("tick.wav");
    AudioHandle old = audio.play(tick, {.channel = 4});
    // Ends the first play, so channel 4 is free and the same number is handed out again.
    audio.finish(4);
    AudioHandle now = audio.play(tick, {.channel = 4});
    audio.stop(old);
    EXPECT_TRUE(audio.isPlaying(now));
    audio.pauseAll();
    EXPECT_FALSE(audio.isPlaying(now));
    EXPECT_TRUE(audio.isActive(now));
}

}  // namespace
