/*
 * Keeps a cell's value, flags and piece in step while pieces arrive, leave or are destroyed.
 * reset() deletes the piece still held, so code that wants to keep a piece must detach it first,
 * as take() and release() do. The hand-offs release the piece and start its motion; the target
 * cell is not touched here.
 */
#include "board/tumbrix-cell.h"

#include "board/tumbrix-utils.h"
#include "platform/group.h"

void TumbrixCell::reset() {
    value = 0;
    isDestroying = isMoving = isPushing = taken = canDestroyWhenFrozen = false;
    if (piece) {
        TumbrixUtils::deletePiece(piece);
        piece.reset();
    }
}

void TumbrixCell::take(const PiecePtr& p) {
    if (piece == p) piece.reset();  // taking its own piece again must not delete it
    reset();
    piece = p;
    // A null piece leaves the cell empty, with value 0.
    value = p ? p->value : 0;
    if (p) p->index = index;
}

PiecePtr TumbrixCell::release() {
    PiecePtr p = std::move(piece);
    piece.reset();
    // The piece is already detached, so this clears the value and flags without deleting it.
    reset();
    return p;
}

bool TumbrixCell::destroyLock(engine::Group* group, int keyLevel) {
    return piece && piece->destroyLock(group, keyLevel);
}

void TumbrixCell::destroy(engine::Group* group, int valueOverride) {
    if (!piece) {
        reset();
        return;
    }
    if (isFrozen() && !canDestroyWhenFrozen) return;
    // The lock is tested after the frost, so a permitted hit on a frozen, locked piece costs a
    // lock and leaves it frozen.
    if (isLocked()) {
        piece->destroyLock(group, 0);
        return;
    }
    isDestroying = true;
    if (piece->isFrozen()) piece->unfreeze(group);
    const int effect = valueOverride != 0 ? valueOverride : value;
    if (effect > 0 && piece->sprite && group) {
        BoardEffects& fx = piece->utils().effects();
        // The position is read from the sprite before reset() deletes the piece.
        const double x = piece->sprite->x;
        const double y = piece->sprite->y;
        if (effect == BONUS_PIECE_VALUE) {
            fx.createBonusPieceDestroy(x, y, *group);
        } else if (effect == STAR_PIECE_VALUE || effect == BAG_OF_STARS_PIECE_VALUE ||
                   effect == CHEST_OF_STARS_PIECE_VALUE) {
            fx.createStarPieceDestroyEffect(effect, x, y, *group);
        } else if (effect == BOMB_PIECE_VALUE) {
            fx.createBombEffect(x, y, *group);
        } else {
            fx.createPieceDestroyEffect(effect, x, y, *group);
        }
    }
    reset();
}

void TumbrixCell::lightingDestroy(engine::Group* group, int valueOverride) {
    // Empty, moving or pushed cells leave before the permission is set. A lock still absorbs the
    // hit.
    if (!isReady()) return;
    enableDestroyWhenFrozen();
    destroy(group, valueOverride);
}

void TumbrixCell::dropPieceToIndex(CellIndex target, PieceMotionCallback& callback, engine::Ms duration,
                                   engine::Ms delay) {
    // An empty cell starts no motion, so a caller counting arrivals must not count it.
    if (PiecePtr p = release()) p->dropToIndex(target, callback, duration, delay);
}

void TumbrixCell::dropPieceToFeeder(PieceMotionCallback& callback, engine::Ms duration) {
    // index is still valid after release(), because reset() leaves it alone.
    if (PiecePtr p = release()) p->dropToFeeder(p->utils().getPiecePosOfNewRow(index.col), callback, duration);
}

void TumbrixCell::movePieceToIndex(CellIndex target, PieceMotionCallback& callback) {
    if (PiecePtr p = release()) p->moveToIndex(target, callback, MOVE_SPEED, 0);
}

void TumbrixCell::pushPieceToIndex(CellIndex target, PieceMotionCallback& callback, engine::Ms duration,
                                   engine::Ms delay) {
    if (PiecePtr p = release()) p->pushToIndex(target, callback, duration, delay);
}
