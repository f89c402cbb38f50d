#pragma once
// A headless board for tests: an engine on the virtual clock, the timer
// registry, the board engine and the feeder, driven by a scriptable stand-in
// for the game controller and playing the rules of a level (classic level 1
// unless the test hands down another, as the controller does). Boards are drawn as 11 lines of 12 characters:
// '.' empty, '1'-'7' a colour, 'a'-'g' that colour frozen, 'A'-'G' that
// colour with a bronze lock.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/tumbrix-engine.h"
#include "board/tumbrix-feeder.h"
#include "board/tumbrix-utils.h"
#include "platform/engine.h"
#include "platform/group.h"
#include "tvn/timer.h"

struct FakeController : BoardEngineDelegate, FeederCallback {
    BoardEngine* board = nullptr;
    PieceFeeder* feederPtr = nullptr;
    TVNTimer* timers = nullptr;

    // Answers.
    bool delayForLevelUp = false;
    bool blockStorm = false;
    bool startFeederWhenFilled = false;
    bool lifeFlag = false;
    bool virus = false;

    // What happened.
    std::vector<std::string> calls;
    int count(const std::string& name) const {
        int n = 0;
        for (const auto& c : calls) n += c == name ? 1 : 0;
        return n;
    }
    bool waitingForDrop = false;
    engine::TimerId dropTimer;

    PieceFeeder* pieceFeeder() override { return feederPtr; }
    void boardFilled() override {
        calls.push_back("boardFilled");
        if (startFeederWhenFilled) {
            feederPtr->reset();
            feederPtr->resetSpeed();
            feederPtr->start();
        }
    }
    // As the controller does: a retry waits for the next frame.
    void dropPieces(bool retry) override {
        calls.push_back(retry ? "dropPieces(retry)" : "dropPieces");
        if (!retry) {
            board->dropPieces();
            return;
        }
        waitingForDrop = true;
        timers->cancel(dropTimer);
        dropTimer = timers->startTimer(0.25, [this] {
            waitingForDrop = false;
            board->dropPieces();
        });
    }
    bool isWaitingForDropPieces() const override { return waitingForDrop; }
    void willPushNewRow() override {
        calls.push_back("willPushNewRow");
        feederPtr->stop();
    }
    void isPushingNewRow(bool, bool) override { calls.push_back("isPushingNewRow"); }
    bool isDelayForLevelUp() override { return delayForLevelUp; }
    void rowPushed() override {
        calls.push_back("rowPushed");
        feederPtr->newRow();
    }
    void prepareGameOver() override {
        calls.push_back("prepareGameOver");
        if (!board->isBoardReady(false))
            board->prepareGameOver();
        else
            readyForGameOver();
    }
    void readyForGameOver() override { calls.push_back("readyForGameOver"); }
    void continueTutorial() override {}
    void lockBoard(bool locked) override {
        calls.push_back(locked ? "lock" : "unlock");
        if (locked)
            feederPtr->pause();
        else
            feederPtr->resume();
    }
    void piecesDestroyed(int, std::optional<PiecePos>, bool, bool, bool) override {}
    void notifyProgress(bool) override { calls.push_back("notifyProgress"); }
    bool isBlockStormRunning() const override { return blockStorm; }

    std::optional<int> getCollectiblePieceId() override { return std::nullopt; }
    std::optional<int> getCollectibleStarPieceId() override { return std::nullopt; }
    bool isLifePieceAvailable() const override { return lifeFlag; }
    void lifePieceAppeared() override {
        calls.push_back("lifePieceAppeared");
        lifeFlag = false;
    }

    void finishedSlowFeederEffect() override { calls.push_back("finishedSlow"); }
    void finishedStopFeederEffect() override { calls.push_back("finishedStop"); }
    bool isVirusRunning() const override { return virus; }
};

class BoardRig {
public:
    explicit BoardRig(std::uint64_t seed = 42)
        : engine_(config(seed)),
          tvntimer(engine_.timers()),
          utils(TumbrixUtils::create(engine_, tvntimer, BoardLayout::forDevice({}), nullptr)),
          layer(engine::Group::create()),
          effects(engine::Group::create()),
          feeder(utils),
          board(utils) {
        engine_.stage().insert(layer);
        engine_.stage().insert(effects);
        controller.board = &board;
        controller.feederPtr = &feeder;
        controller.timers = &tvntimer;
        feeder.setCallback(&controller, &board);
        board.init(3, 4, &controller, layer, effects);
        setLevel(GameMode::GAME_MODE_TUMBRIX, 1);
    }

    engine::Engine& eng() { return engine_; }
    // The level the board plays, as the controller hands it down.
    void setLevel(GameMode mode, int level) { board.setLevelRules(LevelRules{mode, level, &engine_.random()}); }
    void advance(engine::Ms ms) { engine_.advance(ms); }
    engine::Ms now() const { return engine_.now(); }

    // Puts pieces on the board at rest (no animation) and makes it ready.
    void setBoard(const std::string& text) {
        // An empty board loaded at rest is ready at once, with nothing moving
        // or waiting; the cells then take the pieces.
        const BoardData empty;
        ASSERT_TRUE(board.loadGame(&empty, false));
        std::vector<std::string> rows = lines(text);
        EXPECT_EQ(rows.size(), static_cast<std::size_t>(BOARD_ROWS));
        for (int r = 0; r < BOARD_ROWS && r < static_cast<int>(rows.size()); ++r) {
            for (int c = 0; c < BOARD_COLS && c < static_cast<int>(rows[r].size()); ++c) {
                const char ch = rows[r][c];
                TumbrixCell& cell = board.cells()[r][c];
                cell.reset();
                int value = 0;
                if (ch >= '1' && ch <= '7') value = ch - '0';
                if (ch >= 'a' && ch <= 'g') value = ch - 'a' + 1;
                if (ch >= 'A' && ch <= 'G') value = ch - 'A' + 1;
                if (value == 0) continue;
                const PiecePos& at = utils->getPiecePos(r, c);
                PiecePtr p = utils->createPiece(value, &at, layer.get());
                if (ch >= 'a' && ch <= 'g') p->freeze(*layer, false);
                if (ch >= 'A' && ch <= 'G') p->lock(*layer, true, false, false);
                cell.take(p);
            }
        }
    }

    // The board as text (frozen and locked pieces as their colour digit).
    std::string text() const {
        std::string out;
        for (int r = 0; r < BOARD_ROWS; ++r) {
            for (int c = 0; c < BOARD_COLS; ++c) {
                const int v = board.board()[r][c].value;
                out += v <= 0 ? '.' : v <= 9 ? static_cast<char>('0' + v) : '#';
            }
            out += '\n';
        }
        return out;
    }

    // Every cell's piece sits at its cell, with the value and index of the cell.
    bool piecesAtRest() const {
        for (int r = 0; r < BOARD_ROWS; ++r) {
            for (int c = 0; c < BOARD_COLS; ++c) {
                const TumbrixCell& cell = board.board()[r][c];
                if (!cell.piece) continue;
                const PiecePos& at = utils->getPiecePos(r, c);
                if (cell.piece->value != cell.value || !(cell.piece->index == cell.index)) return false;
                if (cell.piece->sprite->x != at.x || cell.piece->sprite->y != at.y) return false;
            }
        }
        return true;
    }

    static std::string normalise(const std::string& text) {
        std::string out;
        for (const auto& l : lines(text)) out += l + "\n";
        return out;
    }

    // Fills the feeder with pieces of the given colours, newest last.
    void setFeeder(const std::vector<int>& values) {
        feeder.clear();
        for (int v : values) {
            ASSERT_TRUE(feeder.createNextPiece(std::nullopt, false, true));
            PiecePtr p = *feeder.getNextPiecesList().getLast();
            p->value = v;
        }
    }

private:
    static engine::EngineConfig config(std::uint64_t seed) {
        engine::EngineConfig c;
        c.seed = seed;
        return c;
    }
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        std::string l;
        while (std::getline(in, l)) {
            const auto b = l.find_first_not_of(" \t");
            if (b == std::string::npos) continue;
            out.push_back(l.substr(b, l.find_last_not_of(" \t") - b + 1));
        }
        return out;
    }

    engine::Engine engine_;

public:
    TVNTimer tvntimer;
    std::shared_ptr<TumbrixUtils> utils;
    std::shared_ptr<engine::Group> layer;
    std::shared_ptr<engine::Group> effects;
    FakeController controller;
    PieceFeeder feeder;
    BoardEngine board;
};
