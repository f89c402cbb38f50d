#pragma once
// BoardEngine: the board's rule keeper. It owns the 11 x 12 grid of cells and
// the state machine that decides when the board may be filled, tapped, pushed,
// closed up or cleared, and it moves the pieces. Moving pieces report their
// arrival back here (PieceMotionCallback) and the rules run in those reports.
// The game controller drives it and is its delegate.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "board/board-data.h"
#include "board/board-engine-delegate.h"
#include "board/board-rules.h"
#include "board/level-rules.h"
#include "board/tumbrix-cell.h"
#include "board/tumbrix-piece.h"
#include "platform/listener-list.h"
#include "platform/scope.h"
#include "platform/timers.h"
#include "sound/game-sound.h"
#include "tvn/tvn-list.h"

namespace engine {
class Group;
}
class PieceFeeder;
class TumbrixUtils;

// A tapped group: the tapped cell, its colour and the group's cells in order
// of discovery.
struct GroupMatch {
    CellIndex index;
    int value = 0;
    TVNList<CellIndex> indexList;
};

// The scripted first board of the tutorial: the positions of its two blocks.
struct TutorialBoardInfo {
    TVNList<PiecePos> tutBlock1Data;
    TVNList<PiecePos> tutBlock2Data;
};

class BoardEngine : public PieceMotionCallback {
public:
    enum State {
        ENGINE_STATE_INIT = 0,
        ENGINE_STATE_SETUP_BOARD = 1,
        ENGINE_STATE_READY = 2,
        ENGINE_STATE_PRE_LEVEL_UP = 3,
        ENGINE_STATE_PRE_GAME_OVER = 4,
        ENGINE_STATE_PRE_PUSH_NEW_ROW = 5,
        ENGINE_STATE_PUSHING_NEW_ROW = 6,
        ENGINE_STATE_WAITING_NEW_LEVEL = 7,
        ENGINE_STATE_MOVING_COLUMN = 8,
        ENGINE_STATE_DROPPING_PIECES = 9,  // defined, never entered
    };
    static std::string_view stateName(int state);

    // Delays of the row push's wait and the drop-in after a load.
    static constexpr engine::Ms PUSH_WAIT_TIME = 200;
    static constexpr engine::Ms LOAD_DROP_IN_DELAY = 1500;

    explicit BoardEngine(std::shared_ptr<TumbrixUtils> utils);
    ~BoardEngine() override;

    // Stores the settings, takes the feeder from the delegate, builds the grid
    // and resets it. The pre-filled rows are not used: each fill asks the
    // delegate.
    void init(int matchMin, int preFilledRows, BoardEngineDelegate* delegate, std::shared_ptr<engine::Group> group,
              std::shared_ptr<engine::Group> effectsGroup);
    // Back to a clean ENGINE_STATE_INIT: every cell and the feeder emptied,
    // every flag, counter, lock, mark and pending timer of the engine cleared.
    void resetBoard(bool build);
    void endGame() { resetBoard(false); }

    void fillBoard(bool animated);
    TutorialBoardInfo fillBoardForTutorial(bool animated);

    // The lock is held by several holders at once (a special piece's effect,
    // Block Storm, the helping lightning): each true takes a hold, each false
    // releases one, and the board unlocks with the last release.
    void lockBoard(bool locked);
    bool isBoardLocked() const { return lockHolders_ > 0; }
    int lockHolders() const { return lockHolders_; }

    bool isBoardReady(bool requireReadyState) const;
    bool isBoardClean() const;
    int getFilledCellsCount() const;

    std::optional<GroupMatch> checkGroupMatched(CellIndex index) const;
    void destroyPieces(GroupMatch& match);
    void dropPieces();
    void willPushNewRow();
    void pushNewRow(bool wait);
    // Calls off a waiting row push: its pending wait is cancelled, and an
    // engine that was waiting to push is ready again.
    void cancelPushNewRow();
    // The pending push wait, if any.
    engine::TimerId pushTimer() const { return pushTimer_; }
    int getNextPieceValue(int previous, int sameColourChance);

    void prepareLevelUp() { state_ = ENGINE_STATE_PRE_LEVEL_UP; }
    void waitForLevelUp() { state_ = ENGINE_STATE_WAITING_NEW_LEVEL; }
    void prepareGameOver() { state_ = ENGINE_STATE_PRE_GAME_OVER; }

    bool isStateInit() const { return state_ == ENGINE_STATE_INIT; }
    bool isStateSetupBoard() const { return state_ == ENGINE_STATE_SETUP_BOARD; }
    bool isStateReady() const { return state_ == ENGINE_STATE_READY; }
    bool isStatePreLevelUp() const { return state_ == ENGINE_STATE_PRE_LEVEL_UP; }
    bool isStatePreGameOver() const { return state_ == ENGINE_STATE_PRE_GAME_OVER; }
    bool isStateWaitingNewLevel() const { return state_ == ENGINE_STATE_WAITING_NEW_LEVEL; }
    bool isStatePrePushNewRow() const { return state_ == ENGINE_STATE_PRE_PUSH_NEW_ROW; }
    bool isStatePushingNewRow() const { return state_ == ENGINE_STATE_PUSHING_NEW_ROW; }
    bool isStateMovingColumn() const { return state_ == ENGINE_STATE_MOVING_COLUMN; }

    // Drops from above (Panic mode, Block Storm, the Virus).
    void dropNewPieces(int count);
    bool dropNewPiece(int col, bool showAttention);
    // The bottom row falls into the feeder (the feeder's reverse).
    bool dropPieceToFeeder();

    // The saved board.
    BoardData getSaveBoardData() const;
    // Restores a board; false when the record is absent.
    bool loadGame(const BoardData* data, bool animated);

    // PieceMotionCallback.
    void pieceDropped(const PiecePtr& piece) override;
    void pieceMoved(const PiecePtr& piece) override;
    void piecePushed(const PiecePtr& piece) override;
    void pieceDroppedToFeeder(const PiecePtr& piece) override;
    void pieceMovedOutOfScreen(const PiecePtr& piece) override;
    std::uint64_t motionGeneration() const override { return generation_; }

    // A timer of the engine's own (tvntimer), cancelled by a reset.
    engine::TimerId startEngineTimer(engine::Ms delay, std::function<void()> fn, int iterations = 1);
    void cancelEngineTimer(engine::TimerId id);

    // Extension points for the special pieces and the level's end, which
    // live in files of their own: each adds its listener (and keeps its id
    // in its own engine::Scope); listeners are called in the order added.
    // A piece moved off the screen by the clearing (with none, it is deleted).
    engine::ListenerList<void(const PiecePtr&)>& pieceMovedOutOfScreenListeners() { return outOfScreenListeners_; }
    // A piece the rearranger moved has arrived (with none, it takes its cell).
    engine::ListenerList<void(const PiecePtr&)>& defragmentPieceMovedListeners() { return defragmentListeners_; }
    // A reset dropped the transient state: theirs goes too.
    engine::ListenerList<void()>& resetListeners() { return resetListeners_; }

    // The level being played, as the controller hands it down.
    void setLevelRules(const LevelRules& rules) { rules_ = rules; }
    const LevelRules& levelRules() const { return rules_; }

    TumbrixUtils& utils() const { return *utils_; }
    // The game's sound port (null: silent); it outlives the engine.
    void setSound(GameSound* sound) { sound_ = sound; }
    GameSound& sound() { return sound_ ? *sound_ : silent_; }
    PieceFeeder* feeder() const { return feeder_; }

    // The level bonus: from its start until its last explosion.
    bool isGivingBonus() const { return isGivingBonus_; }
    void beginLevelBonus() { isGivingBonus_ = true; }
    void endLevelBonus() { isGivingBonus_ = false; }
    // The clearing for the next level: each piece sent off the screen counts
    // until it has gone; true when the last one has.
    int clearBoardPiecesCount() const { return clearBoardPiecesCount_; }
    void beginClearing() { clearBoardPiecesCount_ = 0; }
    void clearingPieceSent() { ++clearBoardPiecesCount_; }
    bool clearingPieceGone();

    // The special pieces' effects under way.
    bool isNuclearBombExploding() const { return isNuclearBombExploding_; }
    void beginNuclearBomb() { isNuclearBombExploding_ = true; }
    void endNuclearBomb() { isNuclearBombExploding_ = false; }
    // The rearranger: its moves are counted as they start and as they
    // arrive; defragmentMoveArrived is true for the last arrival, which ends it.
    bool isDefragmenting() const { return isDefragmenting_; }
    int movingCellsCount() const { return movingCellsCount_; }
    void beginDefragment() { isDefragmenting_ = true; }
    void startDefragmentMoves() { movingCellsCount_ = 0; }
    void defragmentMoveStarted() { ++movingCellsCount_; }
    bool defragmentMoveArrived();
    void endDefragment();
    // The line destroyers' cells still to strike and the counts they report,
    // per direction.
    int cellsToStrike(bool horizontal) const { return horizontal ? horizontalCellsToStrike_ : verticalCellsToStrike_; }
    int linesReportCount(bool horizontal) const { return horizontal ? horizontalReportCount_ : verticalReportCount_; }
    void lineStrikeStarted(bool horizontal, int cells, int reportCount);
    void lineCellStruck(bool horizontal);
    void lineStrikeEnded(bool horizontal, int reportCount);

    // The bottom row falling into the feeder (its reverse).
    bool isDroppingPiecesToFeeder() const { return isDroppingPiecesToFeeder_; }
    // The pieces on their way to the feeder were dropped with it.
    void piecesToFeederDropped() { isDroppingPiecesToFeeder_ = false; }
    // The feeder's reverse starts: a push that waited for the board is
    // given up (its wait runs out on a ready board).
    void leavePrePushForReverse() {
        if (isStatePrePushNewRow()) state_ = ENGINE_STATE_READY;
    }

    // The board waited too long for the game over: every hold on the lock
    // (the engine refuses unlocks while it waits) and a push that never
    // reported its end are let go, and gravity settles the board unless a
    // pass is already under way or requested (gravityPending).
    void settleForGameOver(bool gravityPending);

    // What the controller, the feeder and the driver read.
    const BoardGrid<TumbrixCell>& board() const { return board_; }
    int state() const { return state_; }
    BoardEngineDelegate* delegate() const { return delegate_; }
    // The display groups given at init: the pieces and most effects, and the
    // particle and line effects.
    engine::Group* group() const { return group_.get(); }
    engine::Group* effectsGroup() const { return effectsGroup_.get(); }
    int matchMin() const { return matchMin_; }
    // A gravity pass is under way; pieces dropped from above are falling; a
    // gravity pass found an empty column, which the next settle closes up.
    bool isDroppingPieces() const { return isDroppingPieces_; }
    bool isDroppingFromTop() const { return isDroppingFromTop_; }
    bool shouldMovePiecesToCenterColumn() const { return shouldMovePiecesToCenterColumn_; }
    // The pieces still moving in a fill's or load's drop-in, a row push and
    // the drops from above.
    int fillingPiecesCount() const { return fillingPiecesCount_; }
    int pushingPiecesCount() const { return pushingPiecesCount_; }
    int droppingPiecesFromTopCount() const { return droppingPiecesFromTopCount_; }

    // The cells for the engine's own extensions, which change pieces where
    // they lie (the special pieces, the Panic events, the level bonus, the
    // helping lightning), and for a fixture that sets up a position. The
    // engine's state, flags and counters change only through its operations.
    BoardGrid<TumbrixCell>& cells() { return board_; }

private:
    void clearTransientState();
    // What a reset drops besides the cells and the feeder: moves under way
    // (refused when they arrive), pending timers, marks, flags and counters.
    void dropTransientState();
    void startDropIn();
    void endOfDrops();
    void checkMovePiecesToCenter();
    void startPush();
    void endPush();
    bool isStale(const PiecePtr& piece) const { return piece->moveGeneration != generation_; }
    BoardGrid<CellState> cellStates() const;
    PiecePtr makePiece(int value, const PiecePos& at);

    BoardGrid<TumbrixCell> board_{};
    int state_ = ENGINE_STATE_INIT;
    BoardEngineDelegate* delegate_ = nullptr;
    std::shared_ptr<engine::Group> group_;
    std::shared_ptr<engine::Group> effectsGroup_;
    int matchMin_ = 3;

    bool isDroppingPieces_ = false;
    bool isDroppingFromTop_ = false;
    bool shouldMovePiecesToCenterColumn_ = false;

    int dropPiecesCount_ = 0;
    int fillingPiecesCount_ = 0;
    int pushingPiecesCount_ = 0;
    int movingPiecesCount_ = 0;
    int droppingPiecesFromTopCount_ = 0;

    // Pieces dropped from above that no cell holds yet.
    TVNList<PiecePtr> piecesInFlight_;

    std::shared_ptr<TumbrixUtils> utils_;
    GameSound* sound_ = nullptr;
    GameSound silent_;
    PieceFeeder* feeder_ = nullptr;
    engine::TimerId pushTimer_;
    int lockHolders_ = 0;
    bool pushOverflowed_ = false;
    std::uint64_t generation_ = 1;
    LevelRules rules_;
    bool isGivingBonus_ = false;
    bool isNuclearBombExploding_ = false;
    bool isDefragmenting_ = false;
    bool isDroppingPiecesToFeeder_ = false;
    int movingCellsCount_ = 0;
    int clearBoardPiecesCount_ = 0;
    int horizontalCellsToStrike_ = 0;
    int horizontalReportCount_ = 0;
    int verticalCellsToStrike_ = 0;
    int verticalReportCount_ = 0;
    // The engine timers (startEngineTimer), all cancelled by a reset.
    engine::Scope engineTimers_;
    engine::ListenerList<void(const PiecePtr&)> outOfScreenListeners_;
    engine::ListenerList<void(const PiecePtr&)> defragmentListeners_;
    engine::ListenerList<void()> resetListeners_;
};
