#pragma once
// LevelBonus: the two board operations that frame a level's end. The level
// bonus fills every empty cell with a bonus piece (cells keep the value 0)
// and explodes them one after another for points; the clearing sends every
// piece down out of the screen before the next level is filled. Both run on
// the board engine's own timers, so a reset cancels them.

#include <functional>

#include "board/tumbrix-engine.h"

class SpecialPieces;

class LevelBonus {
public:
    static constexpr engine::Ms FILL_STEP = 30;
    static constexpr engine::Ms EXPLOSIONS_DELAY = 500;
    static constexpr engine::Ms EXPLOSION_STEP = 50;
    static constexpr engine::Ms CLASSIC_END_DELAY = 3000;
    static constexpr engine::Ms OTHER_END_DELAY = 1000;

    // Hooks itself into the engine's pieces that leave the screen.
    LevelBonus(BoardEngine& engine, SpecialPieces& specials);
    ~LevelBonus();
    LevelBonus(const LevelBonus&) = delete;
    LevelBonus& operator=(const LevelBonus&) = delete;

    // Whether the classic mode runs (its bonus ends 3000 ms after the last
    // explosion, the other modes' 1000 ms).
    void setClassicModeTest(std::function<bool()> isClassic) { isClassic_ = std::move(isClassic); }

    // Starts the bonus (the engine waits for the next level); ends the feeder
    // effects' art.
    void readyForLevelUp();
    // Animated: every piece falls out of the board; else the board is reset.
    void clearBoard(bool animated);

private:
    void startExplosions();
    void explode(CellIndex index);
    void pieceMovedOutOfScreen(const PiecePtr& piece);
    void cleared();

    BoardEngine& engine_;
    SpecialPieces& specials_;
    std::function<bool()> isClassic_;
    // Its listener on the board engine, removed when it goes.
    engine::Scope hooks_;
};
