// The board's rules on a full 11 x 12 board, against a bare flood fill over
// the same 132 cells: the group search (the board engine's and the plain-grid
// rule), a gravity pass and a column closing (their plans, and the engine's
// gravity pass with its hand-offs and tweens).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "board/board-rules.h"
#include "board/tumbrix-engine.h"
#include "board/tumbrix-utils.h"
#include "platform/engine.h"
#include "tvn/timer.h"

namespace {

struct Board {
    engine::Engine eng;
    TVNTimer tvntimer{eng.timers()};
    std::shared_ptr<TumbrixUtils> utils = TumbrixUtils::create(eng, tvntimer, BoardLayout::forDevice({}), nullptr);
    BoardEngine board{utils};

    // Every cell one colour except the rows and columns left empty.
    void fill(int emptyRowFrom, int emptyRowTo, int emptyColFrom, int emptyColTo) {
        // An empty board loaded at rest is ready at once; the cells then take the pieces.
        const BoardData empty;
        board.loadGame(&empty, false);
        for (int r = 0; r < BOARD_ROWS; ++r) {
            for (int c = 0; c < BOARD_COLS; ++c) {
                TumbrixCell& cell = board.cells()[r][c];
                cell.reset();
                if (r >= emptyRowFrom && r <= emptyRowTo) continue;
                if (c >= emptyColFrom && c <= emptyColTo) continue;
                cell.take(utils->createPiece(3, &utils->getPiecePos(r, c), nullptr));
            }
        }
    }
};

BoardGrid<CellState> states(int emptyRowFrom, int emptyRowTo, int emptyColFrom, int emptyColTo) {
    BoardGrid<CellState> s;
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c)
            s[r][c] = (r >= emptyRowFrom && r <= emptyRowTo) || (c >= emptyColFrom && c <= emptyColTo)
                          ? CellState::empty
                          : CellState::ready;
    return s;
}

void BM_GroupSearchEngine(benchmark::State& state) {
    Board b;
    b.fill(-1, -1, -1, -1);
    for (auto _ : state) {
        auto match = b.board.checkGroupMatched({5, 6});
        benchmark::DoNotOptimize(match);
    }
}
BENCHMARK(BM_GroupSearchEngine);

void BM_GroupSearchRule(benchmark::State& state) {
    BoardGrid<int> full;
    for (auto& row : full) row.fill(3);
    for (auto _ : state) {
        BoardGrid<int> scratch = full;
        auto found = BoardRules::searchGroup(scratch, {5, 6}, 3);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_GroupSearchRule);

// A bare flood fill over the same 132 cells: an explicit stack, no order.
void BM_BareFloodFill(benchmark::State& state) {
    BoardGrid<int> full;
    for (auto& row : full) row.fill(3);
    for (auto _ : state) {
        BoardGrid<int> g = full;
        std::array<CellIndex, BOARD_ROWS * BOARD_COLS> stack;
        int top = 0;
        int count = 0;
        stack[top++] = {5, 6};
        g[5][6] = 0;
        while (top > 0) {
            const CellIndex at = stack[--top];
            ++count;
            const CellIndex next[4] = {
                {at.row - 1, at.col}, {at.row + 1, at.col}, {at.row, at.col - 1}, {at.row, at.col + 1}};
            for (const CellIndex& n : next) {
                if (n.row < 0 || n.row >= BOARD_ROWS || n.col < 0 || n.col >= BOARD_COLS) continue;
                if (g[n.row][n.col] != 3) continue;
                g[n.row][n.col] = 0;
                stack[top++] = n;
            }
        }
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_BareFloodFill);

// Rows 3 to 7 cleared: every piece above them falls.
void BM_GravityPlan(benchmark::State& state) {
    const BoardGrid<CellState> s = states(3, 7, -1, -1);
    for (auto _ : state) {
        auto plan = BoardRules::planGravity(s);
        benchmark::DoNotOptimize(plan);
    }
}
BENCHMARK(BM_GravityPlan);

// Columns 4 to 7 empty: both halves close towards the middle.
void BM_ColumnClosingPlan(benchmark::State& state) {
    const BoardGrid<CellState> s = states(-1, -1, 4, 7);
    for (auto _ : state) {
        auto moves = BoardRules::planColumnClosing(s);
        benchmark::DoNotOptimize(moves);
    }
}
BENCHMARK(BM_ColumnClosingPlan);

// The engine's whole gravity pass: the plan, the hand-offs and one tween per
// falling piece (the board is refilled outside the timing).
void BM_GravityPassEngine(benchmark::State& state) {
    Board b;
    for (auto _ : state) {
        state.PauseTiming();
        b.eng.tweens().cancelAll();
        b.fill(3, 7, -1, -1);
        state.ResumeTiming();
        b.board.dropPieces();
    }
}
BENCHMARK(BM_GravityPassEngine);

}  // namespace
