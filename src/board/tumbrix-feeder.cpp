/*
 * Feeds pieces into the row below the board, one per timer tick, and asks the board engine for a
 * row push once that row is full. tick() is the hub: it runs down a freeze or slow effect, then
 * either takes a reverse step or adds the next piece. The period in speed is also the amount the
 * effect times lose per tick, and start() hands it to the timer, so a change needs a restart to
 * take hold. While feeding, the newest piece sits in slot 0 and the oldest furthest along; pieces
 * falling back from the board line up the other way round.
 */
#include "board/tumbrix-feeder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/tumbrix-engine.h"
#include "board/tumbrix-utils.h"
#include "platform/engine.h"
#include "platform/group.h"
#include "tvn/timer.h"

FeederCallback::~FeederCallback() = default;

PieceFeeder::PieceFeeder(std::shared_ptr<TumbrixUtils> utils) : utils_(std::move(utils)) {}

PieceFeeder::~PieceFeeder() {
    // The timer's callback holds a bare this pointer, so it must not outlive the feeder.
    if (loopTimer) utils_->tvntimer().cancel(loopTimer);
    // The board engine may be gone already: only the pieces are let go here.
    while (auto p = pieces_.pop()) TumbrixUtils::deletePiece(*p);
    while (auto p = incoming_.pop()) TumbrixUtils::deletePiece(*p);
}

// Both pointers are borrowed and may be null: the methods check them before use, and without an
// engine the feeder works with default level rules.
void PieceFeeder::setCallback(FeederCallback* callback, BoardEngine* engine) {
    callback_ = callback;
    engine_ = engine;
}

void PieceFeeder::init() {
    reset();
    speedIncrement = 0;
    rowCount = 0;
}

// Ends slow, freeze, stop and reverse together. It leaves speedIncrement and isInSpeedDemon alone,
// so that a resetSpeed() afterwards can find the period that applies without the effects.
void PieceFeeder::reset() {
    speed = FEEDER_NORMAL_SPEED;
    isSlow = isFrozen = isStopped = isReverse = false;
    slowTime = freezeTime = 0;
    isInitialReverse = true;
    canFillRow = true;
}

// The result is a period, so smaller is faster. In Frenzy it is rebuilt from the number of
// speed-ups: after two, the normal period is divided by 1.02 twice, about 1.04.
double PieceFeeder::calcSpeed() const {
    const LevelRules& rules = levelRules();
    if (rules.isFrenzy()) return FEEDER_NORMAL_SPEED / std::pow(1.02, speedIncrement);
    return rules.feederSpeed();
}

// The order of the tests is the precedence: slow wins over everything, and a frozen feeder takes
// the level's own period even in Speed Demon mode.
void PieceFeeder::resetSpeed() {
    if (isSlow)
        speed = FEEDER_SLOW_SPEED;
    else if (isFrozen)
        speed = calcSpeed();
    else if (isInSpeedDemon)
        speed = FEEDER_DEMON_SPEED;
    else
        speed = calcSpeed();
}

void PieceFeeder::start() {
    if (loopTimer) utils_->tvntimer().cancel(loopTimer);  // never two ticks at once
    isStopped = false;
    loopTimer = utils_->tvntimer().startTimer(
        speed, [this] { tick(); }, 0);
}

// Clearing the id turns later pause() and resume() calls into no-ops; only start() gets the feeder
// ticking again.
void PieceFeeder::stop() {
    if (loopTimer) utils_->tvntimer().cancel(loopTimer);
    loopTimer = {};
    isStopped = true;
}

void PieceFeeder::pause() {
    if (loopTimer) utils_->tvntimer().pause(loopTimer);
}

void PieceFeeder::resume() {
    if (loopTimer) utils_->tvntimer().resume(loopTimer);
}

void PieceFeeder::slower() {
    speed = FEEDER_SLOW_SPEED;
    isSlow = true;
    slowTime = FEEDER_SLOW_TIME;
    // The running timer was started with the old period, so it is replaced.
    stop();
    start();
}

// The timer keeps running during a freeze: tick() needs it to count freezeTime down.
void PieceFeeder::freeze() {
    isFrozen = true;
    freezeTime = FEEDER_FREEZE_TIME;
}

void PieceFeeder::reverse() {
    isReverse = true;
    isInitialReverse = true;
    reverseTime = REVERSE_TIME;
}

// speed changes at once, while speedIncrement lets calcSpeed() arrive at the same Frenzy period
// again after an effect has overwritten speed.
void PieceFeeder::speedUp() {
    ++speedIncrement;
    speed /= 1.02;
}

void PieceFeeder::speedDown(int n) {
    for (int i = 0; i < n; ++i) {
        speed *= 1.02;
        --speedIncrement;
    }
}

void PieceFeeder::enterSpeedDemonMode() {
    isInSpeedDemon = true;
    // A slow or frozen feeder keeps its period for now; when the effect ends, resetSpeed() sees
    // the flag and picks the demon speed.
    if (!isSlow && !isFrozen) speed = FEEDER_DEMON_SPEED;
    if (isRunning()) {
        stop();
        start();
    }
}

void PieceFeeder::exitSpeedDemonMode() {
    isInSpeedDemon = false;
    resetSpeed();
    if (isRunning()) {
        stop();
        start();
    }
}

// The restart also brings in a period changed by speedUp() or speedDown() since the last start.
void PieceFeeder::newRow() {
    ++rowCount;
    start();
}

void PieceFeeder::tick() {
    if (isStopped) return;
    // A locked board holds the feeder, whoever resumed its timer.
    if (engine_ && engine_->isBoardLocked()) return;
    if (isFrozen) {
        // Each tick stands for one period of time. With a period of 500 and 2000 left, the fourth
        // tick reaches 0 and ends the freeze; that tick adds no piece either.
        freezeTime -= speed;
        if (freezeTime <= 0) {
            // reset() has to come first: it clears the flags resetSpeed() tests and sets the
            // normal speed, which resetSpeed() then replaces.
            reset();
            resetSpeed();
            if (callback_) callback_->finishedStopFeederEffect();
        }
        return;
    }
    if (isSlow) {
        slowTime -= speed;
        if (slowTime <= 0) {
            reset();
            resetSpeed();
            if (callback_) callback_->finishedSlowFeederEffect();
            stop();
            start();
        }
    }
    if (isReverse)
        reverseStep();
    else
        nextPiece(false);
}

// With fill set, the result is false once the row is full, which ends the loop in fillRow(). On a
// tick, false means that a push was requested.
bool PieceFeeder::nextPiece(bool fill) {
    if (fill) return createNextPiece(std::nullopt, false, true);
    engine::Random& rng = utils_->engine().random();
    bool dropFromTop = false;
    const LevelRules& rules = levelRules();
    if (callback_ && rules.isPanic() && rules.level > 3 && !callback_->isVirusRunning()) {
        // The chance comes from the same generator: it is drawn first.
        const int chance = rules.getDropNewPieceFromTopChance();
        dropFromTop = chance >= rng.random(1, 100);
    }
    if (pieces_.length() >= static_cast<std::size_t>(BOARD_COLS)) {
        // The board is still settling, so the push is put off and the next tick tries again.
        if (engine_ && !engine_->isBoardReady(true) && engine_->isDroppingPieces()) return true;
        if (engine_) engine_->willPushNewRow();
        canFillRow = true;
        return false;
    }
    // Tested after the full row, so a due push goes ahead of a drop from above. The dropped piece
    // takes the place of this tick's feeder piece.
    if (dropFromTop && engine_) {
        engine_->dropNewPieces(1);
        return true;
    }
    return createNextPiece(std::nullopt, false, false);
}

const LevelRules& PieceFeeder::levelRules() const {
    static const LevelRules plain;
    return engine_ ? engine_->levelRules() : plain;
}

// Slots past the last column share its position.
PiecePos PieceFeeder::slotPos(std::size_t slot) const {
    return utils_->getPiecePosOfNewRow(static_cast<int>(std::min<std::size_t>(slot, BOARD_COLS - 1)));
}

// A value passed in is used as it is. Otherwise the special chance is drawn first, and the
// delegate is asked for a collectible, then a star, only when that draw fails. Returns false,
// adding nothing, when the row is full.
bool PieceFeeder::createNextPiece(std::optional<int> value, bool withAttention, bool fill) {
    if (pieces_.length() >= static_cast<std::size_t>(BOARD_COLS)) return false;
    BoardEngineDelegate* d = engine_ ? engine_->delegate() : nullptr;
    engine::Group* group = engine_ ? engine_->group() : nullptr;
    engine::Random& rng = utils_->engine().random();
    const LevelRules& rules = levelRules();
    const int skin = rules.piecesGroup;
    const int colours = std::clamp(rules.getMaxPieces(), 1, MAX_PIECES);
    const PiecePos slot0 = slotPos(0);

    bool special = value.has_value();
    bool collectible = false;
    if (!special) special = rng.random(1, 100) < rules.getSpecialPiecesAppearChance();
    if (!special && d) {
        if (auto id = d->getCollectiblePieceId()) {
            value = id;
            special = collectible = true;
        } else if (auto star = d->getCollectibleStarPieceId()) {
            value = star;
            special = true;
        }
    }
    if (special && !value) {
        const bool lifeFlag = d && d->isLifePieceAvailable();
        std::vector<int> kinds;
        if (rules.isBombPieceAvailable()) kinds.push_back(BOMB_PIECE_VALUE);
        if (rules.isSlowFeederPieceAvailable()) kinds.push_back(SLOW_FEEDER_PIECE_VALUE);
        if (rules.isStopFeederPieceAvailable()) kinds.push_back(STOP_FEEDER_PIECE_VALUE);
        if (rules.isColorDestroyPieceAvailable()) kinds.push_back(COLOR_DESTROY_PIECE_VALUE);
        if (rules.isCrossDestroyPieceAvailable()) kinds.push_back(CROSS_DESTROY_PIECE_VALUE);
        if (rules.isNuclearBombPieceAvailable()) kinds.push_back(NUCLEAR_BOMB_PIECE_VALUE);
        if (rules.isOneLifePieceAvailable(lifeFlag)) kinds.push_back(ONE_LIVE_PIECE_VALUE);
        if (rules.isTwoLivesPieceAvailable(lifeFlag)) kinds.push_back(TWO_LIVES_PIECE_VALUE);
        if (rules.isExtraTimePieceAvailable()) {
            kinds.insert(kinds.end(), {EXTRA_TIME_PIECE_VALUE, EXTRA_TIME_2_PIECE_VALUE, EXTRA_TIME_3_PIECE_VALUE,
                                       RESET_TIME_PIECE_VALUE});
        }
        // Drawing 1 to n and subtracting 1 gives an index from 0 to n - 1. If no kind is
        // available, value stays empty and an ordinary coloured piece is made below.
        if (!kinds.empty()) value = kinds[rng.random(1, static_cast<int>(kinds.size())) - 1];
    }

    PiecePtr piece;
    if (value) {
        piece = utils_->createPiece(*value, &slot0, group, skin);
        if (collectible) {
            piece->collectibleTransform();
        } else if (*value == COLOR_DESTROY_PIECE_VALUE) {
            piece->colorValue = rng.random(1, colours);
            piece->sprite->tint = TumbrixUtils::getPieceBlendColor(piece->colorValue);
        }
        if ((*value == ONE_LIVE_PIECE_VALUE || *value == TWO_LIVES_PIECE_VALUE) && d) d->lifePieceAppeared();
        piece->setPosition(slot0.x, slot0.y);
        if (withAttention && engine_ && engine_->effectsGroup()) {
            if (auto anim = utils_->createAttentionEffect()) {
                anim->setPosition(slot0.x, slot0.y);
                engine_->effectsGroup()->insert(anim);
            }
        }
    } else {
        // Stays 0 when the row is empty or its newest piece is not one of the level's colours, so
        // there is no colour to repeat.
        int previous = 0;
        if (auto newest = pieces_.getLast(); newest && (*newest)->value >= 1 && (*newest)->value <= colours)
            previous = (*newest)->value;
        const int chance = rules.getFeedSameColorChance();
        const int colour = engine_ ? engine_->getNextPieceValue(previous, chance) : rng.random(1, colours);
        piece = utils_->createPiece(colour, &slot0, group, skin);
        // Locks and ice need the display group. The two exclude each other here: the frozen chance
        // is drawn only when the lock draw fails.
        if (group) {
            const LockPieceChance lc = rules.getLockPieceChance();
            if (rng.random(1, 100) <= lc.chance) {
                piece->lock(*group, lc.bronze, lc.silver, lc.gold);
            } else {
                const int frozenChance = rules.getFrozenPieceChance();  // drawn before the draw it meets
                if (frozenChance >= rng.random(1, 100)) piece->freeze(*group, false);
            }
        }
    }
    feed(piece, fill);
    return true;
}

void PieceFeeder::feed(const PiecePtr& piece, bool fill) {
    pieces_.add(piece);
    const std::size_t n = pieces_.length();
    std::size_t position = 0;
    for (const PiecePtr& p : pieces_) {
        ++position;
        // The list runs from oldest to newest, so the slots count down: with three pieces they get
        // slots 2, 1 and 0.
        const PiecePos at = slotPos(n - position);
        if (fill) {
            p->stopMoveInFeeder();
            p->stopScaleInFeeder();
            p->setPosition(at.x, at.y);
            p->setScl(PIECE_SCALE_X, PIECE_SCALE_Y);
        } else if (p == piece) {
            p->scaleInFeeder(2 * speed, false);
        } else {
            p->moveInFeeder(at, speed);
        }
    }
}

// Returns nothing when a fill is not allowed, otherwise the number of pieces added, which may be
// 0. The next fill has to wait until a push is requested or reset() runs.
std::optional<int> PieceFeeder::fillRow() {
    if (!canFillRow || isReverse) return std::nullopt;
    if (engine_ && engine_->isBoardLocked()) return std::nullopt;
    canFillRow = false;
    // Only a tick this fill paused is resumed afterwards: one paused for a
    // locked board or an open help stays paused.
    TVNTimer& timers = utils_->tvntimer();
    const bool pausedHere = loopTimer && !timers.isPaused(loopTimer);
    if (pausedHere) pause();
    int added = 0;
    while (nextPiece(true)) ++added;
    // A freeze under way ends on the next tick that counts it down.
    freezeTime = 0;
    if (pausedHere) resume();
    return added;
}

bool PieceFeeder::reverseStep() {
    bool stepped = false;
    if (!(engine_ && engine_->isDroppingPiecesToFeeder()) && pieces_.length() > 0) {
        // Either way the piece in slot 0 is eaten. In the first phase that is the newest, at the
        // list's end; later the row holds pieces fallen from the board, whose first arrival lies
        // in slot 0.
        auto eaten = isInitialReverse ? pieces_.pop() : pieces_.popFirst();
        TumbrixUtils::deletePiece(*eaten);
        const std::size_t n = pieces_.length();
        std::size_t position = 0;
        for (const PiecePtr& p : pieces_) {
            ++position;
            const std::size_t slot = isInitialReverse ? n - position : position - 1;
            p->stopMoveInFeeder();
            p->moveInFeeder(slotPos(slot), speed);
            // This piece is the next to be eaten.
            if (slot == 0) {
                p->stopScaleInFeeder();
                p->scaleInFeeder(speed, true);
            }
        }
        stepped = true;
    }
    reverseTime -= speed;
    // The time is checked only on a step that ate nothing, so pieces lying in the row are still
    // eaten after it has run out. With time left, an empty row calls down the board's bottom row.
    if (!stepped) {
        if (reverseTime <= 0) {
            isReverse = false;
        } else {
            isInitialReverse = false;
            if (engine_) engine_->dropPieceToFeeder();
        }
    }
    return stepped;
}

// Keeps hold of a piece falling from the board until it lands, so that clear() and the destructor
// can delete it in flight.
void PieceFeeder::expectPiece(const PiecePtr& piece) { incoming_.add(piece); }

void PieceFeeder::pieceDroppedToFeeder(const PiecePtr& piece) {
    incoming_.remove(piece);
    pieces_.add(piece);
    // Appended pieces take rising slots, the first one slot 0, which is the order the later phase
    // of reverseStep() relies on.
    const PiecePos at = slotPos(pieces_.length() - 1);
    piece->setPosition(at.x, at.y);
}

void PieceFeeder::boardNoPieces() { isReverse = false; }

void PieceFeeder::clear() {
    while (auto p = pieces_.pop()) TumbrixUtils::deletePiece(*p);
    if (!incoming_.empty()) {
        // Pieces still flying here are dropped too; their drop will not end.
        while (auto p = incoming_.pop()) TumbrixUtils::deletePiece(*p);
        // Without this the engine would still report a drop under way, and reverseStep() would eat
        // nothing while it does.
        if (engine_) engine_->piecesToFeederDropped();
    }
}
