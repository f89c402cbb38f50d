#pragma once
// The board's rules on plain grids, free of pieces and display: the group
// search, the plan of a gravity pass and the plan of a column closing. The
// board engine runs them on snapshots of its cells and carries out the moves.

#include <cstdint>
#include <vector>

#include "grid/board-grid.h"

// What a gravity or closing pass needs to know of a cell.
enum class CellState : std::uint8_t {
    empty,  // no value
    ready,  // occupied and at rest
    busy,   // occupied but destroying or handing off
};

struct CellMove {
    CellIndex from;
    CellIndex to;
    bool operator==(const CellMove&) const = default;
};

struct GravityPlan {
    std::vector<CellMove> drops;  // in hand-off order
    bool emptyColumn = false;     // some column was empty from row 10 up
};

namespace BoardRules {

// Breadth-first search from `start` for the colour `value` on a scratch grid
// (frozen cells already 0). Neighbours are looked at above, below, left,
// right; a match is zeroed, queued and appended. The start cell is not zeroed
// first, so it is appended only when found again from a neighbour. The grid
// is left with the group zeroed.
std::vector<CellIndex> searchGroup(BoardGrid<int>& scratch, CellIndex start, int value);

// One gravity pass: columns 0 to 11, rows 10 up to 0; each empty cell takes
// the nearest occupied cell above it when that one is ready, else the rest of
// the column is skipped. A cell handed off is empty at once.
GravityPlan planGravity(BoardGrid<CellState> cells);

// Column closing: the left half (5 down to 0) and the right half (6 up to 11)
// each pack their non-empty columns against the middle. A column is empty when
// its row-10 cell is. Every occupied cell of a moved column moves, row 10 up.
std::vector<CellMove> planColumnClosing(BoardGrid<CellState> cells);

}  // namespace BoardRules
