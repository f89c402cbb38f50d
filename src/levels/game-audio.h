#pragma once
// GameAudio: the game sounds and the music the level manager and the game
// controller play. The game audio implements it; the defaults are silent.

#include <string>

class GameAudio {
public:
    virtual ~GameAudio() = default;

    virtual void playLevelStartSound() {}
    virtual void stopLevelStartSound(int /*fadeMs*/) {}
    virtual void playLevelClearSound() {}
    virtual void playCountdownSound() {}
    virtual void stopCountdownSound() {}
    virtual void playPieceDropSound(int /*count*/) {}
    virtual void playBonusBlockDestroySound(double /*pitch*/) {}
    virtual void playLightingHitSound() {}
    // The Panic events' creatures.
    virtual void playDemonLaughSound() {}
    virtual void playVirusBubbleSound() {}
    virtual void stopVirusBubbleSound() {}

    // The music on its own channel; a stop fades out unless immediate.
    virtual void startMusic(const std::string& /*piece*/) {}
    virtual void stopMusic(bool /*immediately*/) {}
};
