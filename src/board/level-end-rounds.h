#pragma once
// LevelEndRounds: what the end of a level reaches beyond the board: the menu
// hud and the Frenzy prize wheel.

#include <functional>

class LevelEndRounds {
public:
    virtual ~LevelEndRounds() = default;
    virtual void hideHud() {}
    // Opens the Frenzy prize wheel; calls onClosed when it closes. The
    // default has no wheel and reports it closed at once.
    virtual void startFrenzyPrizeWheel(std::function<void()> onClosed) {
        if (onClosed) onClosed();
    }
};
