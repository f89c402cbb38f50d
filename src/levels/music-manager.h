#pragma once
// MusicManager (`musicManager`): which music piece plays. The menu has
// "menu"; each level start plays the next of "track1" to "track5" in turn
// from a point drawn at start-up, except Frenzy, which always plays
// "track3" (the turn still advances).

#include <string>
#include <string_view>

#include "levels/game-mode.h"

namespace engine {
class Random;
}
class TumbrixAudio;

class MusicManager {
public:
    static constexpr int TRACK_COUNT = 5;
    static constexpr int FADE_IN_MS = 3000;

    explicit MusicManager(TumbrixAudio& audio) : audio_(audio) {}

    // trackNumber := a whole number from 0 to 4.
    void init(engine::Random& random);
    // kind "game" (in the game mode given) or "menu".
    void start(std::string_view kind, GameMode gameMode);
    void stop(bool immediate);
    void pause();
    void resume();

    int trackNumber() const { return trackNumber_; }
    // The piece `start` would play now, without advancing the turn.
    static std::string pieceFor(std::string_view kind, GameMode gameMode, int trackNumber);

private:
    TumbrixAudio& audio_;
    int trackNumber_ = 0;
};
