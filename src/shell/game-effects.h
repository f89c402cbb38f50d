#pragma once
// GameEffects: the special pieces' art on the game screen. The line fire, the
// blowing and the feeder-stop sprites come from the datablock's strips (the
// special pieces place them on the screen's effects layer and remove them);
// the nuclear bomb shakes the screen through the level manager's
// shakeScreen. This build has no audio or particle effects and no power-up
// grid to collect into, so those requests change nothing.
// Also gives the Panic events the game sheet's frames and the strips their
// creatures are made of.

#include <functional>
#include <memory>

#include "board/board-effects.h"
#include "board/special-pieces.h"

class Datablock;
class PanicEvents;

class GameEffects : public SpecialPieceEffects {
public:
    // The shake goes wherever the caller sends it (the level manager's
    // shakeScreen, which reaches the game screen while one exists).
    GameEffects(const Datablock& datablock, std::function<void()> shake);

    std::shared_ptr<engine::Sprite> createEffectLineFireAnim() override;
    std::shared_ptr<engine::Sprite> createEffectBlowingAnim() override;
    std::shared_ptr<engine::Sprite> createStopFeederEffectAnim() override;
    std::shared_ptr<engine::Sprite> createStopFeederEffectEndAnim() override;
    void shakeScreen() override;

private:
    const Datablock& datablock_;
    std::function<void()> shake_;
};

// The board's own sprites on the game screen: the lock-break animation of the
// lock a key opens and the attention flash of a piece dropped from above or
// frozen by the Virus, both from the datablock's strips (the board places
// them in its piece group, plays them once and removes them). No audio and
// no particle effects in this build: those requests change nothing.
class GameBoardEffects : public BoardEffects {
public:
    explicit GameBoardEffects(const Datablock& datablock) : datablock_(datablock) {}

    std::shared_ptr<engine::Sprite> createDestroyLockAnim(int level) override;
    std::shared_ptr<engine::Sprite> createAttentionEffectAnim() override;

private:
    const Datablock& datablock_;
};

// The Panic events draw from the game sheet (loaded here when not held) and
// the datablock's strips; their sprites come stopped, the events play them.
void givePanicEventsArt(PanicEvents& events, Datablock& datablock);
