#pragma once
// BoardEffects: the particle effects and short sprite animations the board
// model and the board engine ask for (their sounds go through the engine's
// GameSound). The effect generator and the effect sprites implement it; the
// default does nothing, so the board runs (and is tested) without art.

#include <memory>

namespace engine {
class Group;
class Sprite;
}  // namespace engine

class BoardEffects {
public:
    virtual ~BoardEffects();

    // Particle effects at a point of the group.
    virtual void createPieceDestroyEffect(int /*value*/, double /*x*/, double /*y*/, engine::Group& /*group*/) {}
    virtual void createBonusPieceDestroy(double /*x*/, double /*y*/, engine::Group& /*group*/) {}
    virtual void createStarPieceDestroyEffect(int /*value*/, double /*x*/, double /*y*/, engine::Group& /*group*/) {}
    virtual void createBombEffect(double /*x*/, double /*y*/, engine::Group& /*group*/) {}

    // Sprite animations, neither placed nor inserted nor started; null: none.
    // The lock-break animation of lock level 3, 2 or 1.
    virtual std::shared_ptr<engine::Sprite> createDestroyLockAnim(int /*level*/) { return nullptr; }
    // The attention animation (a new piece worth noticing).
    virtual std::shared_ptr<engine::Sprite> createAttentionEffectAnim() { return nullptr; }
};
