// The board engine's saved board: the parts of BoardEngine that write the
// board into a BoardData and restore it, dropping the pieces in from above.

#include "board/tumbrix-engine.h"

#include "board/tumbrix-feeder.h"
#include "board/tumbrix-utils.h"
#include "platform/group.h"

BoardData BoardEngine::getSaveBoardData() const {
    BoardData data;
    for (int r = 0; r < BOARD_ROWS; ++r) {
        for (int c = 0; c < BOARD_COLS; ++c) {
            const TumbrixCell& cell = board_[r][c];
            SavedCell& s = data.board[r][c];
            s.value = cell.value;
            s.collectible = cell.isCollectible();
            if (cell.isColorDestroy()) {
                if (cell.piece && cell.piece->colorValue > 0) s.colorValue = cell.piece->colorValue;
            } else {
                s.colorValue = 0;
            }
        }
    }
    return data;
}

bool BoardEngine::loadGame(const BoardData* data, bool animated) {
    if (!data) return false;
    // A load starts from a clean engine, whatever the last game left running.
    resetBoard(false);
    state_ = ENGINE_STATE_SETUP_BOARD;
    isDroppingPieces_ = true;
    int pieces = 0;
    for (int r = 0; r < BOARD_ROWS; ++r) {
        for (int c = 0; c < BOARD_COLS; ++c) {
            const SavedCell& saved = data->board[r][c];
            TumbrixCell& cell = board_[r][c];
            cell.reset();
            if (!isKnownPieceValue(saved.value)) continue;
            const PiecePos& at = animated ? utils_->getOffScreenPiecePos(r, c) : utils_->getPiecePos(r, c);
            PiecePtr piece = makePiece(saved.value, at);
            if (saved.value == COLOR_DESTROY_PIECE_VALUE && saved.colorValue && *saved.colorValue >= 1 &&
                *saved.colorValue <= MAX_PIECES) {
                piece->colorValue = *saved.colorValue;
                piece->sprite->tint = TumbrixUtils::getPieceBlendColor(piece->colorValue);
            }
            if (saved.collectible && piece->isSpecialPiece()) piece->collectibleTransform();
            cell.take(piece);
            ++pieces;
        }
    }
    // Close the holes left by pieces that were in flight when the game was
    // saved: each column becomes one stack on row 10.
    for (int c = 0; c < BOARD_COLS; ++c) {
        for (int r = BOARD_ROWS - 1; r >= 0; --r) {
            if (!board_[r][c].isEmpty()) continue;
            int above = r - 1;
            while (above >= 0 && board_[above][c].isEmpty()) --above;
            if (above < 0) break;
            PiecePtr piece = board_[above][c].release();
            board_[r][c].take(piece);
            const PiecePos& at = utils_->getPiecePos(r, c);
            piece->setPosition(at.x, at.y);
        }
    }
    if (pieces == 0 || !animated) {
        state_ = ENGINE_STATE_READY;
        isDroppingPieces_ = false;
        return true;
    }
    startEngineTimer(LOAD_DROP_IN_DELAY, [this] { startDropIn(); });
    return true;
}
