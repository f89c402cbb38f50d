#pragma once
// BoardExtras: the special pieces and the level's end (bonus and clearing)
// put onto a game controller's board engine, and the controller's saving
// bound to its extension points. One per controller, living as long as it.

#include <memory>

#include "board/level-bonus.h"
#include "board/special-pieces.h"

class TumbrixEngine;

class BoardExtras {
public:
    explicit BoardExtras(TumbrixEngine& controller, std::shared_ptr<SpecialPieceEffects> effects = nullptr);
    // Leaves the controller's extension points empty again.
    ~BoardExtras();
    BoardExtras(const BoardExtras&) = delete;
    BoardExtras& operator=(const BoardExtras&) = delete;

    SpecialPieces& specials() { return specials_; }
    LevelBonus& levelBonus() { return bonus_; }

private:
    TumbrixEngine& controller_;
    SpecialPieces specials_;
    LevelBonus bonus_;
};
