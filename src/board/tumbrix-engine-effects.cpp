// The board engine's named operations for the effects built beside it (the
// level bonus and its clearing, the rearranger, the line destroyers) and for
// the settle of a board stuck before the game over.

#include "board/tumbrix-engine.h"

#include <algorithm>

bool BoardEngine::clearingPieceGone() {
    if (--clearBoardPiecesCount_ > 0) return false;
    clearBoardPiecesCount_ = 0;
    return true;
}

bool BoardEngine::defragmentMoveArrived() { return --movingCellsCount_ <= 0; }

void BoardEngine::endDefragment() {
    movingCellsCount_ = 0;
    isDefragmenting_ = false;
}

void BoardEngine::lineStrikeStarted(bool horizontal, int cells, int reportCount) {
    (horizontal ? horizontalCellsToStrike_ : verticalCellsToStrike_) += cells;
    (horizontal ? horizontalReportCount_ : verticalReportCount_) += reportCount;
}

void BoardEngine::lineCellStruck(bool horizontal) {
    int& toStrike = horizontal ? horizontalCellsToStrike_ : verticalCellsToStrike_;
    toStrike = std::max(0, toStrike - 1);
}

void BoardEngine::lineStrikeEnded(bool horizontal, int reportCount) {
    int& reported = horizontal ? horizontalReportCount_ : verticalReportCount_;
    reported = std::max(0, reported - reportCount);
}

void BoardEngine::settleForGameOver(bool gravityPending) {
    state_ = ENGINE_STATE_READY;
    while (isBoardLocked()) lockBoard(false);
    state_ = ENGINE_STATE_PRE_GAME_OVER;
    pushingPiecesCount_ = 0;
    if (!isDroppingPieces_ && !isDroppingFromTop_ && !gravityPending) dropPieces();
}
