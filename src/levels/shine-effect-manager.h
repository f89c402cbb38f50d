#pragma once
// ShineEffectManager (`shineEffectManager`): every 3000 ms while a level is
// played, a sparkle on a random piece of the board (none on a small Android
// device). At most one loop runs: starting it again replaces it.

#include <functional>

#include "platform/timers.h"

class TVNTimer;

class ShineEffectManager {
public:
    static constexpr engine::Ms PERIOD_MS = 3000;

    // `sparkle` asks the controller for one sparkle.
    ShineEffectManager(TVNTimer& timers, bool smallDevice, std::function<void()> sparkle);
    ~ShineEffectManager() { stop(); }
    ShineEffectManager(const ShineEffectManager&) = delete;
    ShineEffectManager& operator=(const ShineEffectManager&) = delete;

    void start();
    void stop();
    bool running() const { return loop_.value != 0; }

private:
    TVNTimer& timers_;
    bool smallDevice_;
    std::function<void()> sparkle_;
    engine::TimerId loop_;
};
