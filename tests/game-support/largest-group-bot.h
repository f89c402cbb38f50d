#pragma once
// A player for headless runs: whenever the board takes taps it taps the
// largest group on it (the first found among equals, scanning from the top
// left), as a finger on the screen would.

#include <optional>

#include "board/game-context.h"
#include "board/tumbrix-touch-engine.h"
#include "board/tumbrix-utils.h"
#include "platform/engine.h"

class LargestGroupBot {
public:
    LargestGroupBot(engine::Engine& engine, TumbrixEngine& controller) : engine_(engine), controller_(controller) {}

    // The cell of the largest group, or nothing when no group can be cleared.
    std::optional<CellIndex> largestGroup() const {
        BoardEngine& board = controller_.boardEngine();
        std::optional<CellIndex> best;
        std::size_t bestSize = 0;
        for (int r = 0; r < BOARD_ROWS; ++r)
            for (int c = 0; c < BOARD_COLS; ++c) {
                const int v = board.board()[r][c].value;
                if (v < 1 || v > MAX_PIECES || !board.board()[r][c].isReady()) continue;
                const auto match = board.checkGroupMatched(CellIndex{r, c});
                if (match && match->indexList.length() > bestSize) {
                    bestSize = match->indexList.length();
                    best = CellIndex{r, c};
                }
            }
        return best;
    }

    // Taps the largest group when the board is ready for it; true when it tapped.
    bool play() {
        BoardEngine& board = controller_.boardEngine();
        if (!board.isStateReady() || board.isGivingBonus()) return false;
        const std::optional<CellIndex> cell = largestGroup();
        if (!cell) return false;
        const PiecePos& at = board.utils().getPiecePos(cell->row, cell->col);
        engine::TouchEvent e;
        e.phase = engine::TouchPhase::began;
        e.x = e.xStart = at.x + engine_.content().centerX();
        e.y = e.yStart = at.y + engine_.content().centerY();
        controller_.processTouch(e);
        ++taps_;
        return true;
    }

    int taps() const { return taps_; }

private:
    engine::Engine& engine_;
    TumbrixEngine& controller_;
    int taps_ = 0;
};
