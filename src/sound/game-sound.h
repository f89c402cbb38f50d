#pragma once
// GameSound: the one port through which the game asks for its sounds and its
// music. The board, the special pieces, the Panic events, the level flow and
// the screens call the named operations below; an implementation overrides
// the few virtual ones (the game audio plays them through the engine's mixer,
// RecordingGameSound keeps them for tests). The defaults are silent.
//
// Each named operation plays one effect once; the level start, the countdown
// tick and the Virus' bubbling keep their channel so that their stop reaches
// them. Arguments callers pass along (a count, a pitch) do not change the
// sound.

#include <array>
#include <cstdint>
#include <string_view>

// The game's effects, one sound file each ("audio/" + the name + the
// platform's ending).
enum class SoundEffect : std::uint8_t {
    SFX_BOMB_EXPLODE,
    SFX_COUNTDOWN_TIMER_TICK,
    SFX_CROSS_DESTROY,
    SFX_DEMON_LAUGH,
    SFX_ELECTRIC_CRACKLE,
    SFX_FLARE,
    SFX_HIT_BUTTON,
    SFX_ITEM_EARNED,
    SFX_LEVEL_CLEAR,
    SFX_LEVEL_START,
    SFX_LUCKY_SPIN_WIN,
    SFX_MULTI_DESTROY,
    SFX_NUKE_EXPLODE,
    SFX_PIECE_DESTROY,
    SFX_PIECE_DROP,
    SFX_SCREAMER,
    SFX_THUNDER_STRIKE,
    SFX_TICK,
    SFX_TIMER_REWIND,
    SFX_VIRUS_BUBBLE,
};

inline constexpr std::size_t SOUND_EFFECT_COUNT = 20;
// Every effect, in the order above (what an implementation loads at start).
extern const std::array<SoundEffect, SOUND_EFFECT_COUNT> SOUND_EFFECTS;

// The effect's file name without folder and ending, e.g. "bomb-explode".
std::string_view soundEffectName(SoundEffect effect);

// The music the game asks for, by kind; which piece plays is the music
// manager's choice.
inline constexpr std::string_view MENU_MUSIC = "menu";
inline constexpr std::string_view GAME_MUSIC = "game";

class GameSound {
public:
    virtual ~GameSound() = default;

    // Plays the effect once on a free channel.
    virtual void play(SoundEffect /*effect*/) {}
    // Stops a kept effect if it still plays: the countdown tick and the
    // bubbling at once, the level start with a fade of 1000 ms.
    virtual void stop(SoundEffect /*effect*/) {}

    // Music on its own channel: a piece of the kind ("menu" or "game"), a
    // stop (a fade of 2000 ms unless immediate), a pause and a resume.
    virtual void startMusic(std::string_view /*kind*/) {}
    virtual void stopMusic(bool /*immediately*/) {}
    virtual void pauseMusic() {}
    virtual void resumeMusic() {}

    // The `music` or `sfx` option of `gameConfig` changed: save and apply it.
    virtual void onSoundOptionChanged() {}
    // The app's suspend and resume: every channel in use.
    virtual void pauseAllSounds() {}
    virtual void resumeAllSounds() {}

    // The game's events, each to its effect.
    void playMatch3BombExplodeSound() { play(SoundEffect::SFX_BOMB_EXPLODE); }
    void playCountdownSound() { play(SoundEffect::SFX_COUNTDOWN_TIMER_TICK); }
    void stopCountdownSound() { stop(SoundEffect::SFX_COUNTDOWN_TIMER_TICK); }
    void playMatch3CrossDestroySound() { play(SoundEffect::SFX_CROSS_DESTROY); }
    void playSlowFeederSound() { play(SoundEffect::SFX_CROSS_DESTROY); }
    void playDemonLaughSound() { play(SoundEffect::SFX_DEMON_LAUGH); }
    void playElectricCrackleSound() { play(SoundEffect::SFX_ELECTRIC_CRACKLE); }
    void playFlareSound() { play(SoundEffect::SFX_FLARE); }
    void playButtonSound() { play(SoundEffect::SFX_HIT_BUTTON); }
    void playItemEarnedSound() { play(SoundEffect::SFX_ITEM_EARNED); }
    void playLevelClearSound() { play(SoundEffect::SFX_LEVEL_CLEAR); }
    void playLevelStartSound() { play(SoundEffect::SFX_LEVEL_START); }
    void stopLevelStartSound() { stop(SoundEffect::SFX_LEVEL_START); }
    void playLuckySpinWinSound() { play(SoundEffect::SFX_LUCKY_SPIN_WIN); }
    void playStopfeederSound() { play(SoundEffect::SFX_MULTI_DESTROY); }
    void playNucelarBombExplodeSound() { play(SoundEffect::SFX_NUKE_EXPLODE); }
    void playPieceDestroySound() { play(SoundEffect::SFX_PIECE_DESTROY); }
    void playPieceDropSound(int /*count*/ = 1) { play(SoundEffect::SFX_PIECE_DROP); }
    void playBonusBlockDestroySound(double /*pitch*/) { play(SoundEffect::SFX_PIECE_DROP); }
    void playScreamerSound() { play(SoundEffect::SFX_SCREAMER); }
    void playLightingHitSound() { play(SoundEffect::SFX_THUNDER_STRIKE); }
    void playTickSound() { play(SoundEffect::SFX_TICK); }
    void playTimerRewindSound() { play(SoundEffect::SFX_TIMER_REWIND); }
    void playVirusBubbleSound() { play(SoundEffect::SFX_VIRUS_BUBBLE); }
    void stopVirusBubbleSound() { stop(SoundEffect::SFX_VIRUS_BUBBLE); }
};
