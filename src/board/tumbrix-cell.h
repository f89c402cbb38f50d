#pragma once
// TumbrixCell: one board cell. An occupied cell holds exactly one piece and
// repeats its value; a hand-off gives the piece a move and empties the cell at
// once, and the cell it goes to takes it only when the move ends.

#include <memory>

#include "board/tumbrix-piece.h"

namespace engine {
class DisplayObject;
class Group;
}  // namespace engine

class TumbrixCell {
public:
    CellIndex index;
    int value = 0;
    PiecePtr piece;
    bool isDestroying = false;
    bool isMoving = false;
    bool isPushing = false;
    bool taken = false;  // a piece dropped from above is on its way here
    bool canDestroyWhenFrozen = false;
    // The line-fire animation of a pending line strike; reset() keeps it.
    std::shared_ptr<engine::DisplayObject> markEffect;

    // Empties the cell, deleting its piece.
    void reset();
    // Takes a piece that arrived here (value and index follow it).
    void take(const PiecePtr& p);
    // Forgets the piece without deleting it, and resets.
    PiecePtr release();

    bool isEmpty() const { return value <= 0; }
    bool isTaken() const { return taken; }
    bool isReady() const { return value > 0 && !isDestroying && !isMoving && !isPushing; }
    bool isBronzeLocked() const { return piece && piece->isBronzeLocked(); }
    bool isSilverLocked() const { return piece && piece->isSilverLocked(); }
    bool isGoldLocked() const { return piece && piece->isGoldLocked(); }
    bool isLocked() const { return isBronzeLocked() || isSilverLocked() || isGoldLocked(); }
    bool isFrozen() const { return piece && piece->isFrozen(); }
    void enableDestroyWhenFrozen() { canDestroyWhenFrozen = true; }

    bool destroyLock(engine::Group* group, int keyLevel);
    // Destroys the piece with its effect in the group (valueOverride 0: the
    // cell's own value picks the effect, -1: no effect). A frozen cell without
    // permission stays; a locked one loses its strongest lock and stays.
    void destroy(engine::Group* group, int valueOverride);
    void lightingDestroy(engine::Group* group, int valueOverride);

    // Hand-offs: the piece starts its move and the cell is empty at once.
    void dropPieceToIndex(CellIndex target, PieceMotionCallback& callback, engine::Ms duration, engine::Ms delay);
    void dropPieceToFeeder(PieceMotionCallback& callback, engine::Ms duration);
    void movePieceToIndex(CellIndex target, PieceMotionCallback& callback);
    void pushPieceToIndex(CellIndex target, PieceMotionCallback& callback, engine::Ms duration, engine::Ms delay);

    bool isSpecialPiece() const { return value > MAX_PIECES; }
    bool isCollectible() const { return isSpecialPiece() && piece && piece->isCollectible; }

    bool isBomb() const { return value == BOMB_PIECE_VALUE; }
    bool isColorDestroy() const { return value == COLOR_DESTROY_PIECE_VALUE; }
    bool isCrossDestroy() const { return value == CROSS_DESTROY_PIECE_VALUE; }
    bool isSlowFeeder() const { return value == SLOW_FEEDER_PIECE_VALUE; }
    bool isStopFeeder() const { return value == STOP_FEEDER_PIECE_VALUE; }
    bool isNuclearBomb() const { return value == NUCLEAR_BOMB_PIECE_VALUE; }
    bool isOneLive() const { return value == ONE_LIVE_PIECE_VALUE; }
    bool isTwoLives() const { return value == TWO_LIVES_PIECE_VALUE; }
    bool isVerticalDestroyPiece() const { return value == VERTICAL_DESTROY_PIECE_VALUE; }
    bool isLeftBlowingPiece() const { return value == LEFT_BLOWING_PIECE_VALUE; }
    bool isRightBlowingPiece() const { return value == RIGHT_BLOWING_PIECE_VALUE; }
    bool isBronzeKeyPiece() const { return value == BRONZE_KEY_PIECE_VALUE; }
    bool isSilverKeyPiece() const { return value == SILVER_KEY_PIECE_VALUE; }
    bool isGoldKeyPiece() const { return value == GOLD_KEY_PIECE_VALUE; }
    bool isKeyPiece() const { return isBronzeKeyPiece() || isSilverKeyPiece() || isGoldKeyPiece(); }
    bool isReverseFeederPiece() const { return value == REVERSE_FEEDER_PIECE_VALUE; }
    bool isDefragmenterPiece() const { return value == BOARD_DEFRAGMENTER_PIECE_VALUE; }
    bool isStarPiece() const { return value == STAR_PIECE_VALUE; }
    bool isBagOfStarsPiece() const { return value == BAG_OF_STARS_PIECE_VALUE; }
    bool isChestOfStarsPiece() const { return value == CHEST_OF_STARS_PIECE_VALUE; }
    bool isExtraTimePiece() const { return value == EXTRA_TIME_PIECE_VALUE; }
    bool isLightingBallPiece() const { return value == LIGHTING_BALL_PIECE_VALUE; }
    bool isExtraTime2Piece() const { return value == EXTRA_TIME_2_PIECE_VALUE; }
    bool isExtraTime3Piece() const { return value == EXTRA_TIME_3_PIECE_VALUE; }
    bool isResetTimePiece() const { return value == RESET_TIME_PIECE_VALUE; }
};
