#pragma once
// The board's shared coordinates, below both the board and the level flow:
// a cell by row and column, a centre-relative position, and a grid of one
// value per cell.

#include <array>

#include "grid/tumbrix-constants.h"

struct CellIndex {
    int row = 0;
    int col = 0;
    bool operator==(const CellIndex&) const = default;
};

struct PiecePos {
    double x = 0;
    double y = 0;
    bool operator==(const PiecePos&) const = default;
};

template <typename T>
using BoardGrid = std::array<std::array<T, BOARD_COLS>, BOARD_ROWS>;
