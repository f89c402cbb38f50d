#pragma once
// BoardEffects: the particle effects, short sprite animations and sounds the
// board model and the board engine ask for. The effect generator, the effect
// sprites and the game audio implement it; the default does nothing, so the
// board runs (and is tested) without art or sound.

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

    // Sounds.
    virtual void playPieceDestroySound() {}
    virtual void playPieceDropSound() {}
};
