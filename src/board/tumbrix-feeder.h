#pragma once
// PieceFeeder: the row of up to 12 pieces below the board, one more each
// tick. When it is full the board engine pushes the board up and the feeder's
// pieces become row 10 (slot s lands in column s). It decides which piece
// comes next and runs the slow, stop and reverse effects, Speed Demon and the
// Frenzy speed-up.
//
// Layout: with n pieces the one at list position i sits in slot n - i (the
// newest in slot 0, at the left); in the second phase of a reverse it is
// mirrored (position i in slot i - 1).

#include <cstddef>
#include <memory>
#include <optional>

#include "board/level-rules.h"
#include "board/tumbrix-piece.h"
#include "platform/timers.h"
#include "tvn/tvn-list.h"

class BoardEngine;
class TumbrixUtils;

inline constexpr double FEEDER_NORMAL_SPEED = 300;
inline constexpr double FEEDER_FATEST_SPEED = 150;
inline constexpr double FEEDER_DEMON_SPEED = 60;
inline constexpr double FEEDER_SLOW_SPEED = 1000;
inline constexpr double FEEDER_SLOW_TIME = 7000;
inline constexpr double FEEDER_FREEZE_TIME = 5000;
inline constexpr double REVERSE_TIME = 10000;

// What the feeder asks of and tells the game controller.
class FeederCallback {
public:
    virtual ~FeederCallback();
    virtual void finishedSlowFeederEffect() = 0;
    virtual void finishedStopFeederEffect() = 0;
    virtual bool isVirusRunning() const = 0;
};

class PieceFeeder {
public:
    explicit PieceFeeder(std::shared_ptr<TumbrixUtils> utils);
    ~PieceFeeder();
    PieceFeeder(const PieceFeeder&) = delete;
    PieceFeeder& operator=(const PieceFeeder&) = delete;

    void setCallback(FeederCallback* callback, BoardEngine* engine);

    void init();
    void reset();
    void resetSpeed();
    double calcSpeed() const;
    double getSpeed() const { return speed; }

    // The tick: start replaces a running one.
    void start();
    void stop();
    void pause();
    void resume();
    bool isRunning() const { return !isStopped; }

    void slower();
    void freeze();
    void reverse();
    void speedUp();
    void speedDown(int n);
    void enterSpeedDemonMode();
    void exitSpeedDemonMode();

    void newRow();
    int getRow() const { return rowCount; }
    void setRow(int n) { rowCount = n; }
    int getSpeedIncrement() const { return speedIncrement; }
    void setSpeedIncrement(std::optional<int> n) { speedIncrement = n.value_or(0); }

    // The fill on a swipe: the number of pieces added, nothing when refused.
    std::optional<int> fillRow();
    // One step of feeding; true when the tick may go on.
    bool nextPiece(bool fill);
    // Creates and feeds one piece (a given value is always a special piece);
    // false when the feeder is full.
    bool createNextPiece(std::optional<int> value, bool withAttention, bool fill);
    // A bottom-row piece the board dropped into the feeder.
    void pieceDroppedToFeeder(const PiecePtr& piece);
    // A bottom-row piece on its way here; clear() drops it.
    void expectPiece(const PiecePtr& piece);
    void boardNoPieces();
    // Deletes every piece, newest first, and those still flying here.
    void clear();
    TVNList<PiecePtr>& getNextPiecesList() { return pieces_; }

    // One tick, as the timer runs it.
    void tick();

    // State (read by the controller and the tests).
    double speed = FEEDER_NORMAL_SPEED;
    int speedIncrement = 0;
    int rowCount = 0;
    bool isStopped = true;
    engine::TimerId loopTimer;
    bool isSlow = false;
    double slowTime = 0;
    bool isFrozen = false;
    double freezeTime = 0;
    bool isReverse = false;
    bool isInitialReverse = true;
    double reverseTime = 0;
    bool isInSpeedDemon = false;
    bool canFillRow = true;

private:
    void feed(const PiecePtr& piece, bool fill);
    bool reverseStep();
    PiecePos slotPos(std::size_t slot) const;
    // The board engine's, as the controller handed them down (the plain
    // classic first level without an engine).
    const LevelRules& levelRules() const;

    std::shared_ptr<TumbrixUtils> utils_;
    FeederCallback* callback_ = nullptr;
    BoardEngine* engine_ = nullptr;
    TVNList<PiecePtr> pieces_;
    TVNList<PiecePtr> incoming_;
};
