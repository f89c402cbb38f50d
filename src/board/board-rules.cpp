/*
 * Computes which cells a group search finds and which moves gravity and column closing make,
 * without touching the real board. The two planners take their grid by value and mark on that copy
 * each cell they have emptied, so later choices in the same pass see the earlier moves. The group
 * search instead consumes the scratch grid its caller passes in.
 */
#include "board/board-rules.h"

#include <deque>

namespace BoardRules {

// The value must not be 0: a zeroed cell would match again and the queue would never run dry. A
// lone piece gives an empty list; for a pair, the neighbour comes first and then the start, found
// again from it.
std::vector<CellIndex> searchGroup(BoardGrid<int>& scratch, CellIndex start, int value) {
    static constexpr int kDr[4] = {-1, 1, 0, 0};
    static constexpr int kDc[4] = {0, 0, -1, 1};
    std::vector<CellIndex> found;
    std::deque<CellIndex> queue{start};
    while (!queue.empty()) {
        const CellIndex at = queue.front();
        queue.pop_front();
        for (int k = 0; k < 4; ++k) {
            const int r = at.row + kDr[k];
            const int c = at.col + kDc[k];
            if (r < 0 || r >= BOARD_ROWS || c < 0 || c >= BOARD_COLS) continue;
            if (scratch[r][c] != value) continue;
            scratch[r][c] = 0;
            queue.push_back({r, c});
            found.push_back({r, c});
        }
    }
    return found;
}

GravityPlan planGravity(BoardGrid<CellState> cells) {
    GravityPlan plan;
    for (int c = 0; c < BOARD_COLS; ++c) {
        bool allEmpty = true;
        for (int r = 0; r < BOARD_ROWS && allEmpty; ++r) allEmpty = cells[r][c] == CellState::empty;
        if (allEmpty) {
            plan.emptyColumn = true;
            continue;
        }
        // With rows 9 and 7 ready and the rest empty, 9 drops to 10, then 7 to 9. The filled cell
        // needs no mark, since the scan only looks further up.
        for (int r = BOARD_ROWS - 1; r >= 0; --r) {
            if (cells[r][c] != CellState::empty) continue;
            int above = r - 1;
            while (above >= 0 && cells[above][c] == CellState::empty) --above;
            if (above < 0) break;  // nothing left above
            // A busy cell holds up all above it, so nothing falls past it.
            if (cells[above][c] != CellState::ready) break;
            plan.drops.push_back({{above, c}, {r, c}});
            cells[above][c] = CellState::empty;  // the hand-off empties it at once
        }
    }
    return plan;
}

namespace {

bool columnEmpty(const BoardGrid<CellState>& cells, int c) { return cells[BOARD_ROWS - 1][c] == CellState::empty; }

void moveColumn(BoardGrid<CellState>& cells, int from, int to, std::vector<CellMove>& moves) {
    for (int r = BOARD_ROWS - 1; r >= 0; --r) {
        if (cells[r][from] == CellState::empty) continue;
        moves.push_back({{r, from}, {r, to}});
        cells[r][from] = CellState::empty;
    }
}

}  // namespace

std::vector<CellMove> planColumnClosing(BoardGrid<CellState> cells) {
    std::vector<CellMove> moves;
    const int half = BOARD_COLS / 2;
    // With columns 3 and 1 filled, 3 moves to 5 and then 1 to 4.
    for (int c = half - 1; c >= 0; --c) {
        if (!columnEmpty(cells, c)) continue;
        int k = c - 1;
        while (k >= 0 && columnEmpty(cells, k)) --k;
        if (k < 0) break;
        moveColumn(cells, k, c, moves);
    }
    for (int c = half; c < BOARD_COLS; ++c) {
        if (!columnEmpty(cells, c)) continue;
        int k = c + 1;
        while (k < BOARD_COLS && columnEmpty(cells, k)) ++k;
        if (k >= BOARD_COLS) break;
        moveColumn(cells, k, c, moves);
    }
    return moves;
}

}  // namespace BoardRules
