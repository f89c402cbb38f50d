/*
 * Supplies the two lookups behind the sound effects: a table for walking through all of them, and
 * a switch that turns one into its base file name. Both list the effects by hand, so a new effect
 * has to be added to the enum, the count, the table and the switch together.
 */
#include "sound/game-sound.h"

// The count fixes the array's size. Too many entries fail to compile, but too few do compile: the
// remaining places are filled with value 0, which is SFX_BOMB_EXPLODE.
const std::array<SoundEffect, SOUND_EFFECT_COUNT> SOUND_EFFECTS = {
    SoundEffect::SFX_BOMB_EXPLODE, SoundEffect::SFX_COUNTDOWN_TIMER_TICK, SoundEffect::SFX_CROSS_DESTROY,
    SoundEffect::SFX_DEMON_LAUGH,  SoundEffect::SFX_ELECTRIC_CRACKLE,     SoundEffect::SFX_FLARE,
    SoundEffect::SFX_HIT_BUTTON,   SoundEffect::SFX_ITEM_EARNED,          SoundEffect::SFX_LEVEL_CLEAR,
    SoundEffect::SFX_LEVEL_START,  SoundEffect::SFX_LUCKY_SPIN_WIN,       SoundEffect::SFX_MULTI_DESTROY,
    SoundEffect::SFX_NUKE_EXPLODE, SoundEffect::SFX_PIECE_DESTROY,        SoundEffect::SFX_PIECE_DROP,
    SoundEffect::SFX_SCREAMER,     SoundEffect::SFX_THUNDER_STRIKE,       SoundEffect::SFX_TICK,
    SoundEffect::SFX_TIMER_REWIND, SoundEffect::SFX_VIRUS_BUBBLE,
};

std::string_view soundEffectName(SoundEffect effect) {
    // Without a default label, compilers that check enum switches can warn when an effect has no
    // case. The names are string literals, so the returned views stay valid for the whole run.
    switch (effect) {
        case SoundEffect::SFX_BOMB_EXPLODE:
            return "bomb-explode";
        case SoundEffect::SFX_COUNTDOWN_TIMER_TICK:
            return "countdown-timer-tick";
        case SoundEffect::SFX_CROSS_DESTROY:
            return "cross-destroy";
        case SoundEffect::SFX_DEMON_LAUGH:
            return "demon-laugh";
        case SoundEffect::SFX_ELECTRIC_CRACKLE:
            return "electric-crackle";
        case SoundEffect::SFX_FLARE:
            return "flare";
        case SoundEffect::SFX_HIT_BUTTON:
            return "hit-button";
        case SoundEffect::SFX_ITEM_EARNED:
            return "item-earned";
        case SoundEffect::SFX_LEVEL_CLEAR:
            return "level-clear";
        case SoundEffect::SFX_LEVEL_START:
            return "level-start";
        case SoundEffect::SFX_LUCKY_SPIN_WIN:
            return "lucky-spin-win";
        case SoundEffect::SFX_MULTI_DESTROY:
            return "multi-destroy";
        case SoundEffect::SFX_NUKE_EXPLODE:
            return "nuke-explode";
        case SoundEffect::SFX_PIECE_DESTROY:
            return "piece-destroy";
        case SoundEffect::SFX_PIECE_DROP:
            return "piece-drop";
        case SoundEffect::SFX_SCREAMER:
            return "screamer";
        case SoundEffect::SFX_THUNDER_STRIKE:
            return "thunder-strike";
        case SoundEffect::SFX_TICK:
            return "tick";
        case SoundEffect::SFX_TIMER_REWIND:
            return "timer-rewind";
        case SoundEffect::SFX_VIRUS_BUBBLE:
            return "virus-bubble";
    }
    // Reached only by a value outside the enumerators, such as 20 cast to the type; the caller
    // then gets an empty name.
    return "";
}
