#pragma once
// GameEffects: the special pieces' art on the game screen. The line fire, the
// blowing and the feeder-stop sprites come from the datablock's strips (the
// special pieces place them on the screen's effects layer and remove them);
// the nuclear bomb's particles and the slow feeder's snow come from the
// effect generator; the nuclear bomb shakes the screen through the level
// manager's shakeScreen. This build has no power-up grid to collect into.
// Also gives the Panic events the game sheet's frames and the strips their
// creatures are made of.

#include <functional>
#include <memory>

#include "board/board-effects.h"
#include "board/panic-event.h"
#include "board/special-pieces.h"
#include "levels/level-effects.h"

class Datablock;
class EffectGenerator;
class ShineEffectManager;
class GameScreenParts;
class ItemManager;
class TVNTimer;

class GameEffects : public SpecialPieceEffects {
public:
    // The shake goes wherever the caller sends it (the level manager's
    // shakeScreen, which reaches the game screen while one exists).
    GameEffects(const Datablock& datablock, EffectGenerator& particles, std::function<void()> shake);

    void createNukeEffect(double x, double y, engine::Group& group) override;
    std::unique_ptr<FeederSnow> createSnowFlakeEffect(double x, double y, engine::Group& group) override;

    std::shared_ptr<engine::Sprite> createEffectLineFireAnim() override;
    std::shared_ptr<engine::Sprite> createEffectBlowingAnim() override;
    std::shared_ptr<engine::Sprite> createStopFeederEffectAnim() override;
    std::shared_ptr<engine::Sprite> createStopFeederEffectEndAnim() override;
    void shakeScreen() override;
    // A collectible piece tapped: the power-up grid collects it (none: nothing).
    void collectItem(int itemId, double x, double y) override;
    void setGrid(ItemManager* grid) { grid_ = grid; }

private:
    const Datablock& datablock_;
    ItemManager* grid_ = nullptr;
    EffectGenerator& particles_;
    std::function<void()> shake_;
};

// The board's own sprites on the game screen: the lock-break animation of the
// lock a key opens and the attention flash of a piece dropped from above or
// frozen by the Virus, both from the datablock's strips (the board places
// them in its piece group, plays them once and removes them), and the
// particles of destroyed pieces and bombs from the effect generator.
class GameBoardEffects : public BoardEffects {
public:
    GameBoardEffects(const Datablock& datablock, EffectGenerator& particles)
        : datablock_(datablock), particles_(particles) {}

    void createPieceDestroyEffect(int value, double x, double y, engine::Group& group) override;
    void createBonusPieceDestroy(double x, double y, engine::Group& group) override;
    void createStarPieceDestroyEffect(int value, double x, double y, engine::Group& group) override;
    void createBombEffect(double x, double y, engine::Group& group) override;

    std::shared_ptr<engine::Sprite> createDestroyLockAnim(int level) override;
    std::shared_ptr<engine::Sprite> createAttentionEffectAnim() override;

private:
    const Datablock& datablock_;
    EffectGenerator& particles_;
};

// The effects around play on the game screen: the shine's loop of sparkles,
// the sparkle itself and the background's change.
class GameLevelEffects : public LevelEffects {
public:
    // `sparkle` asks the controller for one sparkle on a random piece.
    GameLevelEffects(TVNTimer& timers, bool smallDevice, EffectGenerator& particles, GameScreenParts& parts,
                     std::function<void()> sparkle);
    ~GameLevelEffects() override;

    void startShine() override;
    void stopShine() override;
    void loadBackground() override;
    void createPieceSparkingEffect(double x, double y, engine::Group& group) override;
    bool shineRunning() const;

private:
    std::unique_ptr<ShineEffectManager> shine_;
    EffectGenerator& particles_;
    GameScreenParts& parts_;
};

// The Panic events draw from the game sheet (loaded here when not held) and
// the datablock's strips; their sprites come stopped, the events play them.
PanicEventArt panicEventsArt(Datablock& datablock);
