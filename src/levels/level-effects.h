#pragma once
// LevelEffects: the effects around play that the level manager and the game
// controller switch: the shine over the board, the background and the
// sparkle on a piece. The defaults show nothing.

namespace engine {
class Group;
}

class LevelEffects {
public:
    virtual ~LevelEffects() = default;

    virtual void initShine() {}
    virtual void startShine() {}
    virtual void stopShine() {}
    virtual void loadBackground() {}
    virtual void createPieceSparkingEffect(double /*x*/, double /*y*/, engine::Group& /*group*/) {}
};
