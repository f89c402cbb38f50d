/*
 * Chooses a piece name from the kind and the mode and hands it to the audio object, which does the
 * playing; stop, pause and resume pass straight through.
 */
#include "levels/music-manager.h"

#include "levels/level-manager.h"
#include "levels/tumbrix-audio.h"
#include "platform/random.h"

void MusicManager::init(engine::Random& random) { trackNumber_ = random.random(0, TRACK_COUNT - 1); }

std::string MusicManager::pieceFor(std::string_view kind, GameMode gameMode, int trackNumber) {
    if (kind != "game") return "menu";
    if (gameMode == GameMode::GAME_MODE_60S) return "track3";
    return "track" + std::to_string(trackNumber);
}

void MusicManager::start(std::string_view kind, GameMode gameMode) {
    // Wraps within 1 to 5: a draw of 0 starts with track1, a draw of 4 with track5, and after 5
    // comes 1.
    if (kind == "game") trackNumber_ = trackNumber_ % TRACK_COUNT + 1;
    audio_.playMusic({.soundFile = pieceFor(kind, gameMode, trackNumber_), .loop = -1, .fadeIn = FADE_IN_MS});
}

void MusicManager::stop(bool immediate) { audio_.stopMusic(immediate); }

void MusicManager::pause() { audio_.pauseMusic(); }

void MusicManager::resume() { audio_.resumeMusic(); }
