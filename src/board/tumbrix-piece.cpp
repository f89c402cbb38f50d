/*
 * Moves, decorates and tears down one piece, drawn as up to five images that travel together. A
 * board move runs from an entry method, which sets a motion flag and records the callback, through
 * startMove and perhaps a delay timer to runMove, which tweens each image. The end of the main
 * sprite's tween leads to moveEnded, which clears one flag and sends one report. Feeder slides and
 * scaling keep their tweens in scopes of their own and report nothing. remove() cancels all three
 * scopes and is final, since startMove and runMove then refuse.
 */
#include "board/tumbrix-piece.h"

#include "board/tumbrix-utils.h"
#include "platform/engine.h"
#include "platform/group.h"
#include "platform/sprite.h"
#include "tvn/timer.h"

PieceMotionCallback::~PieceMotionCallback() = default;

TumbrixPiece::TumbrixPiece(std::shared_ptr<TumbrixUtils> utils, int v) : value(v), utils_(std::move(utils)) {}

TumbrixPiece::~TumbrixPiece() {
    // A piece nobody holds any more leaves the display with its overlays. No
    // tween or timer can still refer to it (they hold it), so only the display
    // is touched here; this also runs while the engine itself shuts down.
    for (auto* img : {&sprite, &bronzeLock, &silverLock, &goldLock, &frozenSprite})
        if (*img) (*img)->removeSelf();
    // Their tweens lose their removed targets and stop by themselves.
    move_.release();
    feederMove_.release();
    feederScale_.release();
}

// Resets the value and flags but not the images, locks, frost or cell indexes. It stops no move
// either: one still flying would end with no flag set, and moveEnded would then just log it.
void TumbrixPiece::init(int newValue) {
    value = newValue;
    isCollectible = false;
    isDropping = isMoving = isMovingOut = isPushing = isDroppingToFeeder = false;
    isDroppingFromTop = showAttention = false;
}

// Lists the images that exist at the time of the call, main sprite first. A move or scale
// therefore covers the overlays present when it starts.
std::vector<std::shared_ptr<engine::Image>> TumbrixPiece::images() const {
    std::vector<std::shared_ptr<engine::Image>> all;
    for (const auto* img : {&sprite, &bronzeLock, &silverLock, &goldLock, &frozenSprite})
        if (*img) all.push_back(*img);
    return all;
}

void TumbrixPiece::setPosition(double x, double y) {
    for (const auto& img : images()) img->setPosition(x, y);
}

void TumbrixPiece::setScl(double sx, double sy) {
    for (const auto& img : images()) img->setScale(sx, sy);
}

void TumbrixPiece::collectibleTransform() {
    if (!sprite) return;
    isCollectible = true;
    // A colour-destroy piece has its collectible frame filed under a separate id; other values
    // look up their own.
    const int lookValue = value == COLOR_DESTROY_PIECE_VALUE ? ITEM_COLOR_DESTROY_FAKE_ID : value;
    auto image = utils_->createPieceSprite(lookValue, 1, true);
    image->setPosition(sprite->x, sprite->y);
    image->setScale(PIECE_SCALE_X, PIECE_SCALE_Y);
    // The parent must be read before the old sprite is removed, or the new image would have no
    // group to go into.
    if (auto parent = sprite->parentPtr()) parent->insert(image);
    sprite->removeSelf();
    sprite = std::move(image);
}

void TumbrixPiece::lock(engine::Group& group, bool bronze, bool silver, bool gold) {
    const double x = sprite ? sprite->x : 0;
    const double y = sprite ? sprite->y : 0;
    // The flags are independent, so bronze plus gold puts two overlays on the piece, and
    // destroyLock later takes them off one at a time.
    auto add = [&](std::shared_ptr<engine::Image>& overlay, int level) {
        overlay = utils_->createLockSprite(level);
        overlay->setPosition(x, y);
        group.insert(overlay);
    };
    if (bronze) add(bronzeLock, 1);
    if (silver) add(silverLock, 2);
    if (gold) add(goldLock, 3);
}

// Takes one lock off and, given a group, plays its break animation in the same place. The position
// is read first because the overlay is gone by the time the animation exists.
void TumbrixPiece::replaceOverlay(std::shared_ptr<engine::Image>& overlay, engine::Group* group) {
    const double x = overlay->x;
    const double y = overlay->y;
    overlay->removeSelf();
    overlay.reset();
    if (!group) return;
    // The level comes from which member the reference names, as the pointer in it is already null.
    // Callers must pass the member itself: a local copy would count as level 1.
    const int level = &overlay == &goldLock ? 3 : &overlay == &silverLock ? 2 : 1;
    auto anim = utils_->effects().createDestroyLockAnim(level);
    if (!anim) return;
    anim->setPosition(x, y);
    anim->setScale(0.8, 0.8);
    // A strong pointer here would make the sprite's own listener keep the sprite alive.
    std::weak_ptr<engine::Sprite> weak = anim;
    anim->addSpriteListener([weak](const engine::SpriteEvent& e) {
        if (e.phase != engine::SpritePhase::ended) return;
        if (auto s = weak.lock()) s->removeSelf();
    });
    group->insert(anim);
    anim->play();
}

// A weaker key is blocked by a stronger lock. With gold and silver on the piece, key 2 returns
// false; key 3 removes the gold, after which key 2 removes the silver. Key 1 works when bronze is
// the sole lock left.
bool TumbrixPiece::destroyLock(engine::Group* group, int keyLevel) {
    std::shared_ptr<engine::Image>* target = nullptr;
    if (keyLevel == 0 || keyLevel == 3) {
        target = goldLock ? &goldLock : silverLock ? &silverLock : bronzeLock ? &bronzeLock : nullptr;
    } else if (keyLevel == 2) {
        if (!goldLock) target = silverLock ? &silverLock : bronzeLock ? &bronzeLock : nullptr;
    } else {
        if (!goldLock && !silverLock && bronzeLock) target = &bronzeLock;
    }
    if (!target) return false;
    replaceOverlay(*target, group);
    return true;
}

void TumbrixPiece::freeze(engine::Group& group, bool showAttentionEffect) {
    if (isFrozen() || isLocked()) return;
    isCollectible = false;  // keeps the collectible look, but can no longer be collected
    frozenSprite = utils_->createPieceSprite(FROZEN_PIECE_VALUE);
    const double x = sprite ? sprite->x : 0;
    const double y = sprite ? sprite->y : 0;
    frozenSprite->setPosition(x, y);
    frozenSprite->setScale(PIECE_SCALE_X, PIECE_SCALE_Y);
    group.insert(frozenSprite);
    if (showAttentionEffect) {
        if (auto anim = utils_->createAttentionEffect()) {
            anim->setPosition(x, y);
            group.insert(anim);
        }
    }
}

// The effect needs the sprite for its position; the frost itself comes off with or without group
// and sprite.
void TumbrixPiece::unfreeze(engine::Group* group) {
    if (!frozenSprite) return;
    if (group && sprite) utils_->effects().createPieceDestroyEffect(FROZEN_PIECE_VALUE, sprite->x, sprite->y, *group);
    frozenSprite->removeSelf();
    frozenSprite.reset();
}

// The raw pointer is used only while the token beside it shows that the callback lives. The three
// refs share one generation stamp, which belongs to the latest move.
void TumbrixPiece::reportTo(CallbackRef& ref, PieceMotionCallback& callback) {
    ref = {&callback, callback.liveness()};
    moveGeneration = callback.motionGeneration();
}

// desIndex changes at once, even when the start is delayed; index is left alone.
void TumbrixPiece::moveToCell(CellIndex target, engine::Ms duration, engine::Ms delay) {
    desIndex = target;
    startMove(utils_->getPiecePos(target.row, target.col), duration, delay);
}

// Sets two flags. moveEnded tests isDropping first, so the end is reported as a drop, and isMoving
// is still set when that report runs.
void TumbrixPiece::dropToIndex(CellIndex target, PieceMotionCallback& callback, engine::Ms duration, engine::Ms delay) {
    isMoving = true;
    isDropping = true;
    reportTo(moveCallback_, callback);
    moveToCell(target, duration, delay);
}

void TumbrixPiece::moveToIndex(CellIndex target, PieceMotionCallback& callback, engine::Ms duration, engine::Ms delay) {
    isMoving = true;
    reportTo(moveCallback_, callback);
    moveToCell(target, duration, delay);
}

void TumbrixPiece::pushToIndex(CellIndex target, PieceMotionCallback& callback, engine::Ms duration, engine::Ms delay) {
    // An earlier drop may have left this set, and moveEnded tests it before isPushing: the push
    // would be reported as pieceMoved.
    isMoving = false;
    isPushing = true;
    reportTo(pushCallback_, callback);
    moveToCell(target, duration, delay);
}

void TumbrixPiece::dropOutOfScreenBottom(PieceMotionCallback& callback, engine::Ms duration, engine::Ms delay) {
    isMoving = false;
    isMovingOut = true;
    reportTo(moveCallback_, callback);
    const double x = sprite ? sprite->x : 0;
    startMove({x, utils_->layout().PIECE_OFF_SCREEN_BOTTOM_TARGET_Y}, duration, delay);
}

void TumbrixPiece::dropToFeeder(PiecePos target, PieceMotionCallback& callback, engine::Ms duration) {
    isMoving = false;
    isDroppingToFeeder = true;
    reportTo(dropCallback_, callback);
    startMove(target, duration, 0);
}

void TumbrixPiece::startMove(PiecePos target, engine::Ms duration, engine::Ms delay) {
    if (removed_) return;
    // Cancels a waiting start as well as running tweens, so a piece has one board move at a time.
    // The flags are the caller's business.
    cancelMove();
    if (delay > 0) {
        // Held weakly, so that a waiting start does not keep a discarded piece alive.
        std::weak_ptr<TumbrixPiece> weak = weak_from_this();
        TVNTimer& timers = utils_->tvntimer();
        move_.keep(timers, timers.startTimer(delay, [weak, target, duration] {
            if (auto self = weak.lock()) self->runMove(target, duration);
        }));
    } else {
        runMove(target, duration);
    }
}

void TumbrixPiece::runMove(PiecePos target, engine::Ms duration) {
    if (removed_) return;
    engine::Tweens& tweens = utils_->engine().tweens();
    for (const auto& img : images()) {
        engine::TweenParams p;
        p.time = duration;
        p.x = target.x;
        p.y = target.y;
        // One handler per move: a piece with two locks runs three tweens but reports once.
        if (img == sprite) {
            // The tween keeps the moving piece alive: while it flies no cell holds it.
            p.onComplete = [self = shared_from_this()] { self->moveEnded(); };
        }
        move_.keep(tweens, tweens.to(img, std::move(p)));
    }
}

void TumbrixPiece::moveEnded() {
    // The overlays' tweens of this move end in this frame too: let them.
    move_.release();
    // Keeps the piece alive through the report, even if the callback drops the last other
    // reference. Scope and flag are cleared before the callback runs, so a new move it starts is
    // not wiped afterwards.
    const PiecePtr self = shared_from_this();
    auto report = [&](CallbackRef& ref, void (PieceMotionCallback::*op)(const PiecePtr&)) {
        if (PieceMotionCallback* cb = ref.get()) (cb->*op)(self);
    };
    if (isDropping) {
        isDropping = false;
        report(moveCallback_, &PieceMotionCallback::pieceDropped);
    } else if (isMoving) {
        isMoving = false;
        report(moveCallback_, &PieceMotionCallback::pieceMoved);
    } else if (isMovingOut) {
        isMovingOut = false;
        report(moveCallback_, &PieceMotionCallback::pieceMovedOutOfScreen);
    } else if (isPushing) {
        isPushing = false;
        report(pushCallback_, &PieceMotionCallback::piecePushed);
    } else if (isDroppingToFeeder) {
        isDroppingToFeeder = false;
        report(dropCallback_, &PieceMotionCallback::pieceDroppedToFeeder);
    } else {
        utils_->engine().log().print(">>> unknown piece state");
    }
}

void TumbrixPiece::cancelMove() { move_.cancelAll(); }

// Does not cancel an earlier slide, unlike startMove; stopMoveInFeeder does that.
void TumbrixPiece::moveInFeeder(PiecePos target, engine::Ms time) {
    engine::Tweens& tweens = utils_->engine().tweens();
    for (const auto& img : images()) {
        engine::TweenParams p;
        p.time = time;
        p.x = target.x;
        p.y = target.y;
        feederMove_.keep(tweens, tweens.to(img, std::move(p)));
    }
}

void TumbrixPiece::stopMoveInFeeder() { feederMove_.cancelAll(); }

void TumbrixPiece::scaleInFeeder(engine::Ms time, bool shrink) {
    engine::Tweens& tweens = utils_->engine().tweens();
    // The starting scale is applied at once, whatever scale the image had: growth runs from 0.01
    // up, shrinking ends there.
    const double from = shrink ? PIECE_SCALE_X : 0.01;
    const double to = shrink ? 0.01 : PIECE_SCALE_X;
    for (const auto& img : images()) {
        img->setScale(from, from);
        engine::TweenParams p;
        p.time = time;
        p.xScale = to;
        p.yScale = to;
        feederScale_.keep(tweens, tweens.to(img, std::move(p)));
    }
}

void TumbrixPiece::stopScaleInFeeder() { feederScale_.cancelAll(); }

void TumbrixPiece::cleanUpAnim() {
    feederMove_.release();
    feederScale_.release();
}

void TumbrixPiece::remove() {
    if (removed_) return;
    removed_ = true;
    // Stop everything first, so that no tween or start timer reports a piece
    // that is gone.
    cancelMove();
    stopMoveInFeeder();
    stopScaleInFeeder();
    cleanUpAnim();
    // Clearing the pointers leaves images() empty, so later position, scale or feeder calls do
    // nothing, and the piece no longer counts as locked or frozen.
    for (auto* img : {&sprite, &bronzeLock, &silverLock, &goldLock, &frozenSprite}) {
        if (*img) (*img)->removeSelf();
        img->reset();
    }
}
