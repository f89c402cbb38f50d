#pragma once
// TumbrixPiece: one piece on the board or in the feeder: its value, its image
// and overlays (locks, frost), and its moves. A moving piece reports the end
// of its move to a PieceMotionCallback; the board's rules run there.

#include <cstdint>
#include <memory>
#include <vector>

#include "board/board-rules.h"
#include "platform/clock.h"
#include "platform/image.h"
#include "platform/scope.h"
#include "platform/timers.h"
#include "platform/tweens.h"

namespace engine {
class Group;
}
class TumbrixPiece;
class TumbrixUtils;

using PiecePtr = std::shared_ptr<TumbrixPiece>;

// What a moving piece reports to when its move ends.
class PieceMotionCallback {
public:
    PieceMotionCallback() = default;
    PieceMotionCallback(const PieceMotionCallback&) = delete;
    PieceMotionCallback& operator=(const PieceMotionCallback&) = delete;
    virtual ~PieceMotionCallback();

    virtual void pieceDropped(const PiecePtr&) {}
    virtual void pieceMoved(const PiecePtr&) {}
    virtual void pieceMovedOutOfScreen(const PiecePtr&) {}
    virtual void piecePushed(const PiecePtr&) {}
    virtual void pieceDroppedToFeeder(const PiecePtr&) {}

    // Stamped on a piece when its move starts; the board engine moves it on
    // at each reset so that it can tell moves started before from after.
    virtual std::uint64_t motionGeneration() const { return 0; }

    // Pieces hold this weakly: a callback that is gone is never called.
    std::weak_ptr<const void> liveness() const { return alive_; }

private:
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

class TumbrixPiece : public std::enable_shared_from_this<TumbrixPiece> {
public:
    // Made by TumbrixUtils::createPiece.
    TumbrixPiece(std::shared_ptr<TumbrixUtils> utils, int value);
    ~TumbrixPiece();
    TumbrixPiece(const TumbrixPiece&) = delete;
    TumbrixPiece& operator=(const TumbrixPiece&) = delete;

    int value = 0;
    std::shared_ptr<engine::Image> sprite;
    CellIndex index;     // the cell that holds it
    CellIndex desIndex;  // where its current move goes
    int colorValue = 0;  // colour a colour-destroy piece destroys
    std::shared_ptr<engine::Image> bronzeLock, silverLock, goldLock;
    std::shared_ptr<engine::Image> frozenSprite;
    bool isCollectible = false;

    // Motion flags: the first set one names the report at the end of a move.
    bool isDropping = false;
    bool isMoving = false;
    bool isMovingOut = false;
    bool isPushing = false;
    bool isDroppingToFeeder = false;
    bool isDroppingFromTop = false;  // dropped from above the board
    bool showAttention = false;      // play the attention animation on landing

    // Generation of the callback when the current move started.
    std::uint64_t moveGeneration = 0;

    void init(int newValue);
    void setPosition(double x, double y);
    void setScl(double sx, double sy);

    // The collectible look: a new image of the collectible frame (skin 1).
    void collectibleTransform();

    // Adds a lock overlay for each level asked, into the group.
    void lock(engine::Group& group, bool bronze, bool silver, bool gold);
    bool isBronzeLocked() const { return bronzeLock != nullptr; }
    bool isSilverLocked() const { return silverLock != nullptr; }
    bool isGoldLocked() const { return goldLock != nullptr; }
    bool isLocked() const { return bronzeLock || silverLock || goldLock; }
    // Removes at most one lock the key level opens (0: any destroy, the
    // strongest); true when one was removed.
    bool destroyLock(engine::Group* group, int keyLevel);

    // Frost: a piece already frozen or locked is left as it is.
    void freeze(engine::Group& group, bool showAttentionEffect);
    bool isFrozen() const { return frozenSprite != nullptr; }
    // With a group, the ice-break effect plays there first.
    void unfreeze(engine::Group* group);

    bool isSpecialPiece() const { return value > MAX_PIECES; }

    // Moves to a board cell, reported as a drop, a move or a push.
    void dropToIndex(CellIndex target, PieceMotionCallback& callback, engine::Ms duration, engine::Ms delay);
    void moveToIndex(CellIndex target, PieceMotionCallback& callback, engine::Ms duration, engine::Ms delay);
    void pushToIndex(CellIndex target, PieceMotionCallback& callback, engine::Ms duration, engine::Ms delay);
    void dropOutOfScreenBottom(PieceMotionCallback& callback, engine::Ms duration, engine::Ms delay);
    void dropToFeeder(PiecePos target, PieceMotionCallback& callback, engine::Ms duration);

    // Feeder slides and growth: tweens without a report, cancellable.
    void moveInFeeder(PiecePos target, engine::Ms time);
    void stopMoveInFeeder();
    void scaleInFeeder(engine::Ms time, bool shrink);
    void stopScaleInFeeder();
    // Forgets the feeder tweens.
    void cleanUpAnim();

    // Stops every tween and the pending start of a move, and takes the image
    // and overlays off the display. Harmless twice.
    void remove();
    bool isRemoved() const { return removed_; }
    bool isInMotion() const { return !move_.empty(); }

    TumbrixUtils& utils() const { return *utils_; }

private:
    struct CallbackRef {
        PieceMotionCallback* callback = nullptr;
        std::weak_ptr<const void> alive;
        PieceMotionCallback* get() const { return alive.expired() ? nullptr : callback; }
    };
    std::vector<std::shared_ptr<engine::Image>> images() const;
    void reportTo(CallbackRef& ref, PieceMotionCallback& callback);
    void moveToCell(CellIndex target, engine::Ms duration, engine::Ms delay);
    void startMove(PiecePos target, engine::Ms duration, engine::Ms delay);
    void runMove(PiecePos target, engine::Ms duration);
    void moveEnded();
    void cancelMove();
    void replaceOverlay(std::shared_ptr<engine::Image>& overlay, engine::Group* group);

    std::shared_ptr<TumbrixUtils> utils_;
    CallbackRef moveCallback_, pushCallback_, dropCallback_;
    // A move's tweens and its delayed start; the feeder's slide and scale.
    engine::Scope move_, feederMove_, feederScale_;
    bool removed_ = false;
};
