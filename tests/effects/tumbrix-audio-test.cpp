/*
 * Checks how TumbrixAudio and MusicManager turn the game's sounds into channel calls. Music plays
 * on channel 1 and effects take free channels from 2 up. Some effects are kept: keptPlay answers
 * the handle of their latest play, and stop must act on that play alone. Most tests read the calls
 * a RecordingAudio has logged and move the engine's virtual clock to reach the ends of fades; the
 * last one runs the same model on the real mixer.
 */
#include "levels/tumbrix-audio.h"
#include "levels/music-manager.h"

#include "levels/level-manager.h"
#include "platform/audio-mixer.h"
#include "platform/audio-recorder.h"
#include "platform/engine.h"
#include "tvn/timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

const fs::path ASSETS = fs::path(PRISMORA_BUILD_DIR) / "assets";

// Sound settings held in memory. Tests flip the switches directly, which changes nothing by itself
// until the audio reads them, and the counter shows whether an option change was saved.
struct MemoryConfig : SoundConfig {
    bool music = true;
    bool sfx = true;
    int saves = 0;
    bool musicOn() const override { return music; }
    bool sfxOn() const override { return sfx; }
    void save() override { ++saves; }
};

// The game's audio over the recording stand-in: plays end only when the test
// says so, so every step of the channel model is exact.
class RecordedAudio : public ::testing::Test {
protected:
    RecordedAudio() {
        engine.log().setSink([](std::string_view) {});
    }
    // Drops the calls made while loading, so that a test counts only its own.
    void init() {
        sound.init();
        service.clearCalls();
    }
    // Counts the logged calls that begin with the prefix; rfind from position 0 can match only at
    // the start. The prefixes end in a space so that a call's name is matched whole.
    int count(const std::string& prefix) const {
        return static_cast<int>(std::count_if(service.calls().begin(), service.calls().end(),
                                              [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }

    engine::Engine engine{engine::EngineConfig{.resourceDir = ASSETS}};
    TVNTimer timers{engine.timers()};
    engine::RecordingAudio service;
    MemoryConfig config;
    // Holds on to the service, timers and config above, so it has to be declared after them, and
    // the music manager after it.
    TumbrixAudio sound{service, engine.resources(), timers, config, false};
    MusicManager music{sound};
};

TEST_F(RecordedAudio, InitLoadsEveryEffectOnceAndMutesByChannel) {
    config.sfx = false;
    // Called directly, since the fixture's init() would clear the load calls counted next.
    sound.init();
    EXPECT_EQ(count("loadSound "), 20);
    EXPECT_EQ(count("loadStream "), 0);
    for (int channel = 2; channel <= 32; ++channel) EXPECT_EQ(service.volume(channel), 0) << channel;
    EXPECT_EQ(service.volume(1), 1);
    // Muted effects still play, at volume 0; switching them on is heard at once.
    sound.play("nuke-explode");
    EXPECT_TRUE(service.isChannelActive(2));
    config.sfx = true;
    sound.onSoundOptionChanged();
    EXPECT_EQ(config.saves, 1);
    EXPECT_EQ(service.volume(2), 1);
    EXPECT_TRUE(service.isChannelActive(2));
}

TEST_F(RecordedAudio, EffectsTakeFreeChannelsAndKeptOnesKeepTheirOwnPlay) {
    init();
    sound.play("piece-destroy");
    sound.play("level-start");
    sound.play("countdown-timer-tick");
    // The pop took channel 2, so the next two plays get 3 and 4.
    EXPECT_EQ(sound.keptPlay("level-start").channel, 3);
    EXPECT_EQ(sound.keptPlay("countdown-timer-tick").channel, 4);
    EXPECT_FALSE(sound.keptPlay("piece-destroy").valid());
    // Taking the list also empties it, as the second call shows.
    EXPECT_EQ(sound.takeStartedSounds(),
              (std::vector<std::string>{"piece-destroy", "level-start", "countdown-timer-tick"}));
    EXPECT_TRUE(sound.takeStartedSounds().empty());

    // The countdown tick stops at once; the level start fades over 1000 ms and
    // its channel is audible again 1001 ms later.
    sound.stop("countdown-timer-tick");
    EXPECT_FALSE(service.isChannelActive(4));
    sound.stop("level-start");
    ASSERT_EQ(count("fadeOut "), 1);
    EXPECT_EQ(service.calls().back(), "fadeOut " + (ASSETS / "audio/level-start.wav").string() + " 3 1000");
    service.setVolume(3, 0);  // as a mixer leaves a faded channel
    // One millisecond short of the restore; the 17 ms that follow carry the clock past 1001.
    engine.advance(1000);
    EXPECT_EQ(service.volume(3), 0);
    engine.advance(17);
    EXPECT_EQ(service.volume(3), 1);
}

TEST_F(RecordedAudio, AStopReachesOnlyItsOwnPlayNeverTheEffectThatTookTheChannel) {
    init();
    for (const char* kept : {"level-start", "countdown-timer-tick", "virus-bubble"}) {
        sound.play(kept);
        const int channel = sound.keptPlay(kept).channel;
        // The audio still remembers the old handle, whose channel number is now free for the pop
        // to take. A stop that went by the number alone would cut off the pop.
        service.finish(channel);      // the kept sound ran out
        sound.play("piece-destroy");  // and a pop took its channel
        ASSERT_TRUE(service.isChannelActive(channel)) << kept;
        service.clearCalls();
        sound.stop(kept);
        EXPECT_TRUE(service.calls().empty()) << kept;
        EXPECT_TRUE(service.isChannelActive(channel)) << kept;
        // Frees the channel so that the next kept sound starts from the same state.
        service.finish(channel);
    }
    // A level start that already ended is not faded, and its channel keeps its volume.
    engine.advance(1100);
    EXPECT_EQ(count("volume "), 0);
}

TEST_F(RecordedAudio, TheLevelStartVolumeComesBackOnlyWhileEffectsAreOn) {
    init();
    sound.play("level-start");
    sound.stop("level-start");
    // Effects go off while the restore is still pending, so the restore has to look at the option
    // when it falls due, not when it was scheduled.
    config.sfx = false;
    sound.onSoundOptionChanged();
    engine.advance(1100);
    EXPECT_EQ(service.volume(sound.keptPlay("level-start").channel), 0);
}

TEST_F(RecordedAudio, ADelayedMusicStopEndsOnlyThePieceItFaded) {
    init();
    sound.playMusic({.soundFile = "track1", .loop = -1, .fadeIn = 3000});
    EXPECT_EQ(count("play "), 1);
    EXPECT_EQ(sound.currentMusic(), "track1");
    sound.stopMusic(false);
    EXPECT_EQ(count("fadeOut "), 1);
    engine.advance(1000);
    // A new piece within the fade: the old stream ends now, the pending stop with it.
    sound.playMusic({.soundFile = "menu", .loop = -1, .fadeIn = 3000});
    EXPECT_EQ(count("release "), 1);
    // The play is the last call, so the old stream was released before the new one began.
    EXPECT_EQ(service.calls().back().rfind("play ", 0), 0u);
    // Takes the clock well past the end of the first fade. The counts stay at one stop and one
    // release, so the cancelled stop did not reach the new piece.
    engine.advance(3000);
    EXPECT_EQ(count("release "), 1);
    EXPECT_EQ(count("stop "), 1);
    EXPECT_EQ(sound.currentMusic(), "menu");
    EXPECT_TRUE(service.isChannelActive(1));

    // Undisturbed, the fade's end stops and releases the stream.
    sound.stopMusic(false);
    // The stop falls due between 1950 and 2050 ms after the request; until then the fading piece
    // still counts as the current one.
    engine.advance(1950);
    EXPECT_EQ(sound.currentMusic(), "menu");
    engine.advance(100);
    EXPECT_EQ(count("release "), 2);
    EXPECT_FALSE(sound.currentMusic());
    EXPECT_FALSE(service.isChannelActive(1));
}

TEST_F(RecordedAudio, MusicStopsAndStartsFromItsFadeIn) {
    init();
    // With no music playing, neither form of stop reaches the service.
    sound.stopMusic(true);
    sound.stopMusic(false);
    EXPECT_TRUE(service.calls().empty());
    config.music = false;
    sound.playMusic({.soundFile = "track2", .loop = -1, .fadeIn = 3000});
    EXPECT_EQ(service.volume(1), 0);
    sound.stopMusic(true);
    EXPECT_EQ(count("release "), 1);
    // No option change is announced here, so the volume of 1 below comes from playMusic reading
    // the setting itself.
    config.music = true;
    sound.playMusic({.soundFile = "track3", .loop = -1, .fadeIn = 3000});
    EXPECT_EQ(service.volume(1), 1);
    EXPECT_NE(service.calls().back().find("track3.ogg 1 loops=-1 fadeIn=3000"), std::string::npos)
        << service.calls().back();
}

TEST_F(RecordedAudio, ResumeAfterSuspendLeavesMusicPausedOnPurpose) {
    init();
    sound.playMusic({.soundFile = "menu", .loop = -1, .fadeIn = 0});
    sound.pauseMusic();  // as the daily bonus does
    sound.play("virus-bubble");
    sound.play("countdown-timer-tick");
    const int virus = sound.keptPlay("virus-bubble").channel;
    const int tick = sound.keptPlay("countdown-timer-tick").channel;
    // The music is already paused at this point. Only the two effects may be resumed afterwards,
    // hence two resume calls; channel 1 stays active because a paused play still holds it.
    sound.pauseAllSounds();
    EXPECT_FALSE(service.isPlaying(sound.keptPlay("virus-bubble")));
    sound.resumeAllSounds();
    EXPECT_TRUE(service.isPlaying(sound.keptPlay("virus-bubble")));
    EXPECT_TRUE(service.isPlaying(sound.keptPlay("countdown-timer-tick")));
    EXPECT_TRUE(service.isChannelActive(1));
    EXPECT_EQ(count("resume "), 2);
    EXPECT_NE(virus, tick);
    sound.resumeMusic();  // the bonus closes
    EXPECT_EQ(count("resume "), 3);
}

TEST_F(RecordedAudio, MusicFollowsTheTurnOfTracksAndTheMode) {
    init();
    engine::Random random(7);
    music.init(random);
    EXPECT_GE(music.trackNumber(), 0);
    EXPECT_LE(music.trackNumber(), 4);
    struct Case {
        int from;
        GameMode mode;
        std::vector<std::string> pieces;
    };
    // Each turn is number % 5 + 1, so from 3 the numbers run 4, 5, 1, 2, 3. From 4 they run 5, 1,
    // yet the 60S mode answers track3 for both.
    const Case cases[] = {
        {3, GameMode::GAME_MODE_TUMBRIX, {"track4", "track5", "track1", "track2", "track3"}},
        {0, GameMode::GAME_MODE_RELAPSE, {"track1", "track2"}},
        {4, GameMode::GAME_MODE_60S, {"track3", "track3"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> played;
        int number = c.from;
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            number = number % 5 + 1;
            played.push_back(MusicManager::pieceFor("game", c.mode, number));
        }
        EXPECT_EQ(played, c.pieces);
    }
    music.start("menu", GameMode::GAME_MODE_TUMBRIX);
    EXPECT_EQ(sound.currentMusic(), "menu");
    const int before = music.trackNumber();
    music.start("game", GameMode::GAME_MODE_60S);
    EXPECT_EQ(sound.currentMusic(), "track3");
    // The turn moves on even though this mode's piece is fixed: a number of 2 becomes 3, and 5
    // wraps to 1.
    EXPECT_EQ(music.trackNumber(), before % 5 + 1);
    music.start("game", GameMode::GAME_MODE_TUMBRIX);
    EXPECT_EQ(sound.currentMusic(), "track" + std::to_string(music.trackNumber()));
}

// The same audio on SDL_mixer with SDL's dummy driver: the real channel
// model, with the files the build made.
TEST(MixerAudioModel, EffectsMusicVolumesAndHandlesOnTheMixer) {
    engine::Engine engine{engine::EngineConfig{.resourceDir = ASSETS}};
    engine.log().setSink([](std::string_view) {});
    engine.log().capture(true);
    TVNTimer timers{engine.timers()};
    engine::MixerAudio mixer(engine.log());
    ASSERT_TRUE(mixer.isOpen());
    MemoryConfig config;
    config.music = false;
    TumbrixAudio sound{mixer, engine.resources(), timers, config, false};
    sound.init();
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(engine.log().lines().empty()) << engine.log().lines().front();
    EXPECT_EQ(mixer.volume(1), 0);
    EXPECT_EQ(mixer.volume(2), 1);

    sound.play("nuke-explode");
    sound.play("level-start");
    const engine::AudioHandle start = sound.keptPlay("level-start");
    // Channel 2 is held by the explosion.
    EXPECT_EQ(start.channel, 3);
    EXPECT_TRUE(mixer.isPlaying(start));
    sound.play("level-start");  // a new play replaces the kept one
    const engine::AudioHandle again = sound.keptPlay("level-start");
    // The first play was not stopped and still holds channel 3, so the new one moves to 4.
    EXPECT_EQ(again.channel, 4);
    EXPECT_TRUE(mixer.isPlaying(again));
    sound.stop("level-start");  // fades the newer play only
    EXPECT_TRUE(mixer.isPlaying(start));
    sound.play("level-start");
    const engine::AudioHandle third = sound.keptPlay("level-start");

    sound.playMusic({.soundFile = "track1", .loop = -1, .fadeIn = 3000});
    EXPECT_TRUE(mixer.isChannelActive(1));
    EXPECT_EQ(mixer.volume(1), 0);  // music off: it plays, unheard
    config.music = true;
    sound.onSoundOptionChanged();
    EXPECT_EQ(mixer.volume(1), 1);

    sound.pauseAllSounds();
    // A paused play is active but not playing, which is why both questions are asked.
    EXPECT_FALSE(mixer.isPlaying(third));
    EXPECT_TRUE(mixer.isActive(third));
    EXPECT_FALSE(mixer.isPlaying(start));
    sound.resumeAllSounds();
    EXPECT_TRUE(mixer.isPlaying(third));
    // The first play is no longer the kept one, yet pausing and resuming everything covers it as
    // well.
    EXPECT_TRUE(mixer.isPlaying(start));

    sound.stopMusic(true);
    EXPECT_FALSE(mixer.isChannelActive(1));
    EXPECT_FALSE(sound.currentMusic());
    EXPECT_TRUE(engine.log().lines().empty()) << engine.log().lines().front();
}

}  // namespace
