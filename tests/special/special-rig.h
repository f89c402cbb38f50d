#pragma once
// The board rig with the special pieces and the level bonus on it, and a
// controller stand-in that records what the board reports.

#include <optional>
#include <string>
#include <vector>

#include "board/board-rig.h"
#include "board/level-bonus.h"
#include "board/special-pieces.h"

struct Report {
    engine::Ms time = 0;
    int count = 0;
    std::optional<PiecePos> pos;
    bool longDelay = false;
};

struct RecordingController : FakeController {
    engine::Engine* eng = nullptr;
    std::vector<Report> destroyed;
    std::vector<std::pair<std::string, int>> rewards;  // "life", "stars", "time"
    std::vector<std::pair<engine::Ms, CellIndex>> bonus, bombBonus;
    engine::Ms bonusDone = -1, levelUp = -1, bonusPrepared = -1;
    int cleared = 0;

    void piecesDestroyed(int count, std::optional<PiecePos> pos, bool, bool, bool longDelay) override {
        destroyed.push_back({eng->now(), count, pos, longDelay});
        // As the controller does: gravity on the next frame.
        dropPieces(true);
    }
    void lifePieceActivated(int n, PiecePos) override { rewards.emplace_back("life", n); }
    void moneyPieceActivated(int n, PiecePos) override { rewards.emplace_back("stars", n); }
    void extraTimeActivated(int s) override { rewards.emplace_back("time", s); }
    void awardBonus(int r, int c) override { bonus.push_back({eng->now(), {r, c}}); }
    void awardBombBonus(int r, int c) override { bombBonus.push_back({eng->now(), {r, c}}); }
    void prepareBonus() override { bonusPrepared = eng->now(); }
    void doneAwardBonus() override { bonusDone = eng->now(); }
    void notifyLevelUp() override { levelUp = eng->now(); }
    void boardCleared() override { ++cleared; }
};

struct SpecialRig : BoardRig {
    RecordingController rec;
    SpecialPieces specials{board};
    LevelBonus levelBonus{board, specials};

    SpecialRig() {
        rec.board = &board;
        rec.feederPtr = &feeder;
        rec.timers = &tvntimer;
        rec.eng = &eng();
        feeder.setCallback(&rec, &board);
        board.init(3, 4, &rec, layer, effects);
    }

    // A piece of any value at rest on a cell.
    PiecePtr place(int row, int col, int value) {
        TumbrixCell& cell = board.cells()[row][col];
        cell.reset();
        const PiecePos& at = utils->getPiecePos(row, col);
        PiecePtr p = utils->createPiece(value, &at, layer.get());
        cell.take(p);
        return p;
    }
    int value(int row, int col) const { return board.board()[row][col].value; }
    void tap(int row, int col) { specials.activateSpecialPieceAtIndex({row, col}); }
    int filled() const { return board.getFilledCellsCount(); }
    // Runs frames until the clock has reached the time (ms since the start).
    void at(engine::Ms time) {
        while (eng().now() < time - 1e-6) eng().step();
    }
};

// Timers land on frames: a step due at t runs in the first frame at or after t.
inline constexpr double kFrame = engine::kFrameMs;
