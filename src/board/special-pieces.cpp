/*
 * Carries out what a special piece does once it is triggered. `activateSpecialPieceAtIndex` checks
 * the cell and picks a handler by the piece's value; the handler uses up the piece, changes cells,
 * feeder or rewards, and reports to the board engine's delegate. Longer effects run on engine
 * timers or on the defragment listener, and the ones that lock the board must give that lock back
 * in their last step. A board reset cancels those timers, so `onReset` removes the marks and
 * records they would have cleaned up.
 */
#include "board/special-pieces.h"

#include <algorithm>
#include <map>

#include "board/tumbrix-feeder.h"
#include "board/tumbrix-utils.h"
#include "platform/engine.h"
#include "platform/group.h"
#include "platform/sprite.h"
#include "platform/tweens.h"

namespace {
constexpr engine::Ms kLineStrikeDelay = 500;
constexpr engine::Ms kNuclearDelay = 500;
// Gap between two hits of a blower: hit number n, counted from 0, comes after n * 15 ms. The
// longest sweep is 11 columns of 3 cells, so its report comes at 33 * 15 = 495 ms, just inside the
// 500 ms flight of the animation.
constexpr engine::Ms kBlowStep = 15;
constexpr double kLineFireScale = 26.0 / 64.0;

bool onBoard(int row, int col) { return row >= 0 && row < BOARD_ROWS && col >= 0 && col < BOARD_COLS; }
}  // namespace

// A null `effects` is replaced by the base class, so the rest of the code calls `effects_` without
// testing it. Both listeners capture `this` and are kept in `hooks_`, which lets the destructor
// cancel them before the object goes.
SpecialPieces::SpecialPieces(BoardEngine& engine, std::shared_ptr<SpecialPieceEffects> effects)
    : engine_(engine), effects_(effects ? std::move(effects) : std::make_shared<SpecialPieceEffects>()) {
    auto& defragment = engine_.defragmentPieceMovedListeners();
    hooks_.keep(defragment, defragment.add([this](const PiecePtr& piece) { defragmentPieceMoved(piece); }));
    hooks_.keep(engine_.resetListeners(), engine_.resetListeners().add([this] { onReset(); }));
}

SpecialPieces::~SpecialPieces() {
    // The listeners first: the board engine's next reset must not reach here.
    hooks_.cancelAll();
    onReset();
    // `onReset` only stops the snow, so the effect itself has to be removed separately.
    removeSlowFeederEffect();
}

// Null is ignored rather than stored, which keeps `effects_` usable at any time.
void SpecialPieces::setEffects(std::shared_ptr<SpecialPieceEffects> effects) {
    if (effects) effects_ = std::move(effects);
}

PiecePos SpecialPieces::posOf(CellIndex i) const { return engine_.utils().getPiecePos(i.row, i.col); }

// A count of 0 is passed on too: the used piece leaves a hole, and the delegate has to hear of it
// for the board to settle. Without a delegate nothing happens.
void SpecialPieces::report(int count, std::optional<PiecePos> pos, bool longDelay) {
    if (engine_.delegate()) engine_.delegate()->piecesDestroyed(count, pos, false, false, longDelay);
}

// Both conditions are needed. A board locked by a line strike or a nuclear bomb does not block the
// feeder pieces by itself; a lock during a running block storm does.
bool SpecialPieces::feederBlockedByStorm() const {
    return engine_.isBoardLocked() && engine_.delegate() && engine_.delegate()->isBlockStormRunning();
}

// Without an animation an empty group takes its place, so callers can turn, keep and remove the
// result without a null test. A null `group` leaves the object uninserted, still owned by the
// returned pointer.
std::shared_ptr<engine::DisplayObject> SpecialPieces::placeAnim(std::shared_ptr<engine::Sprite> anim,
                                                                engine::Group* group, double x, double y,
                                                                double scale) {
    std::shared_ptr<engine::DisplayObject> object = anim;
    if (!object) object = engine::Group::create();
    object->setPosition(x, y);
    object->setScale(scale, scale);
    if (group) group->insert(object);
    if (anim) anim->play();
    return object;
}

void SpecialPieces::activateSpecialPieceAtIndex(CellIndex index) {
    if (!TumbrixUtils::isValidPieceIndex(index)) return;
    // A locked board still accepts activation, so a second special piece can be set off while an
    // earlier one is running. Other states that are not ready refuse it.
    if (!engine_.isStateReady() && !engine_.isBoardLocked()) return;
    TumbrixCell& c = cell(index);
    if (!c.isSpecialPiece() || !c.isReady()) return;
    const PiecePos pos = posOf(index);
    if (c.isCollectible()) {
        effects_->collectItem(c.value, pos.x, pos.y);
        c.destroy(pieceGroup(), -1);
        report(0, pos, false);
        return;
    }
    // Tested after the collectible branch, so ice does not keep a collectible from being
    // collected, while other frozen special pieces do nothing.
    if (c.isFrozen()) return;
    switch (c.value) {
        case BOMB_PIECE_VALUE:
            explodeBomb(index);
            break;
        case COLOR_DESTROY_PIECE_VALUE:
            activateColorDestroyPiece(index);
            break;
        case CROSS_DESTROY_PIECE_VALUE:
            activateHorizontalDestroyPiece(index);
            break;
        case VERTICAL_DESTROY_PIECE_VALUE:
            activateVerticalDestroyPiece(index);
            break;
        case SLOW_FEEDER_PIECE_VALUE:
            activateSlowFeederPiece(index);
            break;
        case STOP_FEEDER_PIECE_VALUE:
            activateStopFeederPiece(index);
            break;
        case NUCLEAR_BOMB_PIECE_VALUE:
            explodeNuclearBomb(index);
            break;
        case ONE_LIVE_PIECE_VALUE:
            activateExtraLifePiece(index, 1);
            break;
        case TWO_LIVES_PIECE_VALUE:
            activateExtraLifePiece(index, 2);
            break;
        case LEFT_BLOWING_PIECE_VALUE:
            activateBlowingPiece(index, true);
            break;
        case RIGHT_BLOWING_PIECE_VALUE:
            activateBlowingPiece(index, false);
            break;
        case BRONZE_KEY_PIECE_VALUE:
            activateKeyPiece(index, 1);
            break;
        case SILVER_KEY_PIECE_VALUE:
            activateKeyPiece(index, 2);
            break;
        case GOLD_KEY_PIECE_VALUE:
            activateKeyPiece(index, 3);
            break;
        case REVERSE_FEEDER_PIECE_VALUE:
            activateReverseFeederPiece(index);
            break;
        case BOARD_DEFRAGMENTER_PIECE_VALUE:
            activateDefragmenterPiece(index);
            break;
        case STAR_PIECE_VALUE:
            activateStarPiece(index, 1);
            break;
        case BAG_OF_STARS_PIECE_VALUE:
            activateStarPiece(index, engine_.utils().engine().random().random(2, 5));
            break;
        case CHEST_OF_STARS_PIECE_VALUE:
            activateStarPiece(index, engine_.utils().engine().random().random(6, 10));
            break;
        case EXTRA_TIME_PIECE_VALUE:
            activateExtraTimePiece(index, 5);
            break;
        case EXTRA_TIME_2_PIECE_VALUE:
            activateExtraTimePiece(index, 15);
            break;
        case EXTRA_TIME_3_PIECE_VALUE:
            activateExtraTimePiece(index, 30);
            break;
        case RESET_TIME_PIECE_VALUE:
            // The -1 is a marker and not a number of seconds; it reaches the delegate's
            // `extraTimeActivated` unchanged.
            activateExtraTimePiece(index, -1);
            break;
        case LIGHTING_BALL_PIECE_VALUE:
            activateLightingBallPiece(index);
            break;
        default:
            break;
    }
}

// --- Bombs ---------------------------------------------------------------

void SpecialPieces::explodeBomb(CellIndex index) {
    // One list serves the whole chain, passed by reference through the recursion, and a new chain
    // starts with an empty one.
    std::vector<CellIndex> exploded;
    explodeBombChain(index, false, exploded);
}

// Destroys the bomb, then walks its eight neighbours and calls itself for each bomb among them.
// Bombs are left out of `count`, since each that explodes reports for itself: with seven plain
// neighbours and one bomb, the inner bomb reports first and the outer one then reports at most 7.
// The bomb is listed before its neighbours are visited, which stops two adjacent bombs from
// setting each other off without end.
void SpecialPieces::explodeBombChain(CellIndex index, bool fromBlast, std::vector<CellIndex>& exploded) {
    TumbrixCell& bomb = cell(index);
    const bool collectible = bomb.isCollectible();
    exploded.push_back(index);
    bomb.destroy(pieceGroup(), BOMB_PIECE_VALUE);
    // A collectible bomb caught in another bomb's blast is hit but does not spread the explosion,
    // and makes no report.
    if (fromBlast && collectible) return;
    engine_.sound().playMatch3BombExplodeSound();
    static constexpr int kAround[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
    int count = 0;
    for (const auto& d : kAround) {
        const CellIndex n{index.row + d[0], index.col + d[1]};
        if (!onBoard(n.row, n.col)) continue;
        TumbrixCell& c = cell(n);
        if (!c.isReady()) continue;
        if (c.isBomb()) {
            // A bomb that stays (frozen or locked) explodes at most once a chain.
            if (std::find(exploded.begin(), exploded.end(), n) == exploded.end()) explodeBombChain(n, true, exploded);
            continue;
        }
        // Must come before `destroy`, so that the hit also counts against a piece in ice.
        c.enableDestroyWhenFrozen();
        c.destroy(pieceGroup(), 0);
        ++count;
    }
    report(count, posOf(index), true);
}

// Locks the board and uses up the bomb at once, then clears the board from a timer 500 ms later.
// The cells are read when the timer fires, so pieces that arrived in between are destroyed and
// counted as well. Unlike the bomb, it takes every cell that is not empty, without asking whether
// it is ready.
void SpecialPieces::explodeNuclearBomb(CellIndex index) {
    engine_.lockBoard(true);
    engine_.beginNuclearBomb();
    engine_.sound().playNucelarBombExplodeSound();
    const PiecePos pos = posOf(index);
    if (auto* g = effectsGroup()) effects_->createNukeEffect(pos.x, pos.y, *g);
    effects_->shakeScreen();
    cell(index).destroy(pieceGroup(), -1);
    engine_.startEngineTimer(kNuclearDelay, [this, pos] {
        int count = 0;
        for (int r = BOARD_ROWS - 1; r >= 0; --r) {
            for (int c = BOARD_COLS - 1; c >= 0; --c) {
                TumbrixCell& target = engine_.cells()[r][c];
                if (target.isEmpty()) continue;
                target.enableDestroyWhenFrozen();
                target.destroy(pieceGroup(), -1);
                ++count;
            }
        }
        // Reported while the board is still locked and the nuclear state still on; both end only
        // afterwards.
        report(count, pos, true);
        engine_.endNuclearBomb();
        engine_.lockBoard(false);
    });
}

// --- Colour crusher --------------------------------------------------------

void SpecialPieces::activateColorDestroyPiece(CellIndex index) {
    engine_.sound().playMatch3CrossDestroySound();
    TumbrixCell& crusher = cell(index);
    // Read before the crusher is destroyed, because the colour lives on the piece and not in the
    // cell.
    const int colour = crusher.piece ? crusher.piece->colorValue : 0;
    crusher.destroy(pieceGroup(), 0);
    int count = 0;
    // A crusher without a colour of the board (a collectible one, a bad save)
    // destroys nothing.
    if (colour >= 1 && colour <= MAX_PIECES) {
        for (auto& row : engine_.cells()) {
            for (TumbrixCell& c : row) {
                if (c.value != colour || !c.isReady()) continue;
                c.destroy(pieceGroup(), 0);
                ++count;
            }
        }
    }
    report(count, posOf(index), true);
}

// --- Line destroyers -------------------------------------------------------

void SpecialPieces::activateHorizontalDestroyPiece(CellIndex index) { activateLine(index, true); }
void SpecialPieces::activateVerticalDestroyPiece(CellIndex index) { activateLine(index, false); }

// Marks a whole row or column and strikes its cells 500 ms later. The lock taken here is given
// back by the strike that finishes the line. A destroyer whose cell already carries a mark is
// refused: another line is about to strike it.
void SpecialPieces::activateLine(CellIndex index, bool horizontal) {
    if (cell(index).markEffect) return;
    engine_.lockBoard(true);
    engine_.sound().playMatch3CrossDestroySound();
    // Each line destroyer keeps its own record, so two of one direction each
    // strike their own line and each reports once.
    auto line = std::make_shared<LineStrike>();
    line->horizontal = horizontal;
    line->pos = posOf(index);
    std::vector<CellIndex> cells;
    if (horizontal)
        for (int c = BOARD_COLS - 1; c >= 0; --c) cells.push_back({index.row, c});
    else
        for (int r = BOARD_ROWS - 1; r >= 0; --r) cells.push_back({r, index.col});
    line->cellsToStrike = static_cast<int>(cells.size());
    // The destroyer's own cell is left out, so a row reports 12 - 1 = 11 and a column 11 - 1 = 10.
    // The number is fixed here and does not depend on how many cells were empty.
    line->reportCount = line->cellsToStrike - 1;
    lines_.push_back(line);
    engine_.lineStrikeStarted(horizontal, line->cellsToStrike, line->reportCount);
    for (const CellIndex& i : cells) {
        const PiecePos p = posOf(i);
        auto mark = placeAnim(effects_->createEffectLineFireAnim(), effectsGroup(), p.x, p.y, kLineFireScale);
        if (horizontal) mark->rotation = 90;
        // `placeAnim` gives a plain group when the effects supply no sprite, and a group has no
        // sequence to play.
        if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(mark)) {
            sprite->setSequence("random");
            sprite->play();
        }
        // This may replace the mark of a crossing line. The older mark is not lost: `lineMarks_`
        // and its own timer still hold it and will remove it.
        cell(i).markEffect = mark;
        lineMarks_.push_back(mark);
        engine_.startEngineTimer(kLineStrikeDelay, [this, i, line, mark] { strikeLineCell(i, line, mark); });
    }
    // The cell keeps its mark and its timer although its piece is used up, so the line's countdown
    // still covers all its cells.
    cell(index).destroy(pieceGroup(), 0);
}

void SpecialPieces::strikeLineCell(CellIndex i, const std::shared_ptr<LineStrike>& line,
                                   const std::shared_ptr<engine::DisplayObject>& mark) {
    TumbrixCell& c = cell(i);
    if (c.isReady()) {
        c.enableDestroyWhenFrozen();
        c.destroy(pieceGroup(), 0);
    }
    mark->removeSelf();
    std::erase(lineMarks_, mark);
    // A crossing line may have marked the cell since; only our own mark goes.
    if (c.markEffect == mark) c.markEffect.reset();
    // Counted for empty cells too, otherwise the line would never finish. Only the strike that
    // brings it to 0 goes past the return below, so the unlock and the report happen once per
    // line.
    --line->cellsToStrike;
    engine_.lineCellStruck(line->horizontal);
    if (line->cellsToStrike > 0) return;
    engine_.lineStrikeEnded(line->horizontal, line->reportCount);
    std::erase(lines_, line);
    // The lock is given back before the report, the other way round from the nuclear bomb.
    engine_.lockBoard(false);
    report(line->reportCount, line->pos, true);
}

// --- Feeder pieces ---------------------------------------------------------

void SpecialPieces::activateSlowFeederPiece(CellIndex index) {
    PieceFeeder* feeder = engine_.feeder();
    // Refusing before anything is destroyed keeps the piece on the board, where it can be used
    // later.
    if (!feeder || !feeder->isRunning() || feederBlockedByStorm()) return;
    engine_.sound().playSlowFeederSound();
    const PiecePos pos = posOf(index);
    cell(index).destroy(pieceGroup(), 0);
    report(0, pos, false);
    // Tested before `slower()` is called, so it sees the feeder as it was. A feeder already slow
    // or frozen gets no new snow but is still told to slow down.
    if (!feeder->isSlow && !feeder->isFrozen) {
        // Created on first use and then kept: later slow-downs only start it again, until
        // `removeSlowFeederEffect` drops it.
        if (!snow_) {
            const PiecePos slot = engine_.utils().getPiecePosOfNewRow(5);
            if (auto* g = effectsGroup()) snow_ = effects_->createSnowFlakeEffect(slot.x + 12, slot.y - 12, *g);
        }
        if (snow_) snow_->start();
    }
    feeder->slower();
}

// Freezes the feeder and covers the slots of the new row with one animation each. Any snow is
// stopped first, so the two effects do not show together. If the feeder is already frozen, the
// present animations stay and only `freeze()` is repeated.
void SpecialPieces::activateStopFeederPiece(CellIndex index) {
    PieceFeeder* feeder = engine_.feeder();
    if (!feeder || !feeder->isRunning() || feederBlockedByStorm()) return;
    engine_.sound().playStopfeederSound();
    finishedSlowFeederEffect();
    const PiecePos pos = posOf(index);
    cell(index).destroy(pieceGroup(), 0);
    report(0, pos, false);
    if (!feeder->isFrozen) {
        for (auto& anim : stopAnims_) anim->removeSelf();
        stopAnims_.clear();
        for (int slot = 0; slot < BOARD_COLS; ++slot) {
            const PiecePos p = engine_.utils().getPiecePosOfNewRow(slot);
            stopAnims_.push_back(
                placeAnim(effects_->createStopFeederEffectAnim(), pieceGroup(), p.x, p.y, PIECE_SCALE_X));
        }
    }
    feeder->freeze();
}

// Stops the snow but keeps the object for the next slow-down; `removeSlowFeederEffect` is the one
// that lets it go.
void SpecialPieces::finishedSlowFeederEffect() {
    if (snow_) snow_->stop();
}

void SpecialPieces::removeSlowFeederEffect() {
    if (snow_) snow_->remove();
    snow_.reset();
}

// Replaces each stop animation by its end animation at the same place. The list is emptied on the
// way, so a second call does nothing. When the effects have no end animation the old one is simply
// removed.
void SpecialPieces::finishedStopFeederEffect() {
    while (!stopAnims_.empty()) {
        auto anim = stopAnims_.back();
        stopAnims_.pop_back();
        auto end = effects_->createStopFeederEffectEndAnim();
        if (end) {
            placeAnim(end, pieceGroup(), anim->x, anim->y, PIECE_SCALE_X);
            // The listener belongs to the sprite itself; a shared pointer in it would make the
            // sprite keep itself alive.
            std::weak_ptr<engine::Sprite> weak = end;
            end->addSpriteListener([weak](const engine::SpriteEvent& e) {
                if (e.phase != engine::SpritePhase::ended) return;
                if (auto s = weak.lock()) s->removeSelf();
            });
        }
        anim->removeSelf();
    }
}

void SpecialPieces::activateReverseFeederPiece(CellIndex index) {
    PieceFeeder* feeder = engine_.feeder();
    // A row already being pushed cannot be turned back, so the piece waits on the board. A block
    // storm is not asked about here, unlike for the slow and stop pieces.
    if (!feeder || !feeder->isRunning() || engine_.isStatePushingNewRow()) return;
    engine_.leavePrePushForReverse();
    engine_.sound().playMatch3CrossDestroySound();
    cell(index).destroy(pieceGroup(), 0);
    report(0, std::nullopt, false);
    feeder->reverse();
}

// --- Rewards ---------------------------------------------------------------

void SpecialPieces::activateExtraLifePiece(CellIndex index, int lives) {
    engine_.sound().playSlowFeederSound();
    const PiecePos pos = posOf(index);
    cell(index).destroy(pieceGroup(), 0);
    // The reward is handed over before the report, and both use the position worked out from the
    // cell's index, which does not depend on the destroyed piece. The star piece keeps the same
    // order.
    if (engine_.delegate()) engine_.delegate()->lifePieceActivated(lives, pos);
    report(0, pos, false);
}

void SpecialPieces::activateStarPiece(CellIndex index, int stars) {
    engine_.sound().playSlowFeederSound();
    const PiecePos pos = posOf(index);
    cell(index).destroy(pieceGroup(), 0);
    if (engine_.delegate()) engine_.delegate()->moneyPieceActivated(stars, pos);
    report(0, pos, false);
}

void SpecialPieces::activateExtraTimePiece(CellIndex index, int seconds) {
    const PiecePos pos = posOf(index);
    cell(index).destroy(pieceGroup(), 0);
    if (engine_.delegate()) engine_.delegate()->extraTimeActivated(seconds);
    report(0, pos, false);
}

// --- Blowers ---------------------------------------------------------------

void SpecialPieces::activateBlowingPiece(CellIndex index, bool toTheLeft) {
    engine_.sound().playMatch3CrossDestroySound();
    TumbrixCell& blower = cell(index);
    // The blower's own piece is not part of `count`; the sweep starts in the next column.
    if (blower.isReady()) blower.destroy(pieceGroup(), 0);
    const PiecePos pos = posOf(index);
    auto anim = placeAnim(effects_->createEffectBlowingAnim(), effectsGroup(), pos.x, pos.y, 1);
    if (!toTheLeft) anim->rotation = 180;
    const double halfWidth = engine_.utils().engine().content().width / 2;
    engine::TweenParams flight;
    flight.time = 500;
    // Positions are measured from the middle, so half the width plus 64 takes the animation past
    // the side edge before it is removed.
    flight.x = toTheLeft ? -halfWidth - 64 : halfWidth + 64;
    std::weak_ptr<engine::DisplayObject> weak = anim;
    flight.onComplete = [weak] {
        if (auto a = weak.lock()) a->removeSelf();
    };
    engine_.utils().engine().tweens().to(anim, flight);

    int count = 0;
    const int step = toTheLeft ? -1 : 1;
    // Goes column by column away from the blower, through its row and the rows above and below, so
    // near pieces fall before far ones. At row 0 or on the last row only two rows are swept.
    for (int col = index.col + step; col >= 0 && col < BOARD_COLS; col += step) {
        for (int row = index.row - 1; row <= index.row + 1; ++row) {
            if (!onBoard(row, col)) continue;
            TumbrixCell& c = cell({row, col});
            if (!c.isReady()) continue;
            c.enableDestroyWhenFrozen();
            const CellIndex target{row, col};
            // The cell is chosen now but may be struck up to 480 ms later, and the board is not
            // locked meanwhile. It is therefore looked up again, and skipped if its piece has gone
            // or is no longer ready.
            auto strike = [this, target] {
                TumbrixCell& t = cell(target);
                if (!t.isEmpty() && t.isReady()) t.destroy(pieceGroup(), 0);
            };
            if (count == 0)
                strike();
            else
                engine_.startEngineTimer(kBlowStep * count, strike);
            ++count;
        }
    }
    // The report follows one step after the last strike: with 6 cells the strikes come at 0 to 75
    // ms and the report at 90 ms. `count` is the number of cells chosen.
    if (count == 0)
        report(0, pos, true);
    else
        engine_.startEngineTimer(kBlowStep * count, [this, count, pos] { report(count, pos, true); });
}

// --- Keys ------------------------------------------------------------------

void SpecialPieces::activateKeyPiece(CellIndex index, int keyLevel) {
    engine_.sound().playMatch3CrossDestroySound();
    cell(index).destroy(pieceGroup(), 0);
    int opened = 0;
    for (auto& row : engine_.cells()) {
        for (TumbrixCell& c : row) {
            if (!c.isLocked()) continue;
            // The key is tried on every locked cell of the board, and only the locks for which
            // `destroyLock` answers true are sounded and counted.
            if (c.destroyLock(pieceGroup(), keyLevel)) {
                engine_.sound().playPieceDestroySound();
                ++opened;
            }
        }
    }
    if (engine_.delegate()) engine_.delegate()->piecesDestroyed(opened, posOf(index), false, false, false);
}

// --- Rearranger ------------------------------------------------------------

void SpecialPieces::activateDefragmenterPiece(CellIndex index) {
    // Needs a board at rest, because the moves are planned from one reading of all cells. A
    // refused piece stays where it is.
    if (!engine_.isBoardReady(true)) return;
    engine_.sound().playSlowFeederSound();
    engine_.lockBoard(true);
    engine_.beginDefragment();
    defragmentDisplaced_ = false;
    // Used up before the cells are read, so that it is not given a target of its own.
    cell(index).destroy(pieceGroup(), 0);

    // The occupied cells by value, values in order of first appearance.
    std::vector<int> order;
    std::map<int, std::vector<CellIndex>> byValue;
    for (int r = 0; r < BOARD_ROWS; ++r) {
        for (int c = 0; c < BOARD_COLS; ++c) {
            const TumbrixCell& cl = engine_.board()[r][c];
            if (cl.isEmpty()) continue;
            if (!byValue.count(cl.value)) order.push_back(cl.value);
            byValue[cl.value].push_back({r, c});
        }
    }
    // Targets: a serpentine from the bottom left.
    std::vector<CellIndex> targets;
    // The bottom row runs from column 0 to 11, the next one back from 11 to 0. Targets 11 and 12
    // are thus row 10 and row 9 of column 11, which touch, so a run of equal pieces stays
    // connected round the turn. There are 132 targets, one for each cell, so the pieces can never
    // outnumber them.
    for (int r = BOARD_ROWS - 1, n = 0; r >= 0; --r, ++n) {
        for (int k = 0; k < BOARD_COLS; ++k) targets.push_back({r, n % 2 == 0 ? k : BOARD_COLS - 1 - k});
    }
    engine_.startDefragmentMoves();
    std::size_t next = 0;
    for (int value : order) {
        for (const CellIndex& from : byValue[value]) {
            const CellIndex to = targets[next++];
            // A piece already in place still uses up its target. As no target is given twice, any
            // other piece standing on one is itself being sent elsewhere.
            if (from == to) continue;
            cell(from).movePieceToIndex(to, engine_);
            engine_.defragmentMoveStarted();
        }
    }
    // With nothing moving, no arrival will come to end the run, so the state and the lock are
    // cleared here.
    if (engine_.movingCellsCount() == 0) {
        engine_.endDefragment();
        engine_.lockBoard(false);
    }
}

// Called for each piece that reaches its target. It puts the piece in a cell, and the last arrival
// ends the run and unlocks the board.
void SpecialPieces::defragmentPieceMoved(const PiecePtr& piece) {
    CellIndex to = piece->desIndex;
    // Taps, drops from above and gravity go on meanwhile: a target that was
    // filled in the meantime gives the arriving piece the nearest free cell
    // above it instead, and gravity settles the board afterwards.
    if (!cell(to).isEmpty() || cell(to).taken) {
        int row = to.row - 1;
        while (row >= 0 && (!engine_.board()[row][to.col].isEmpty() || engine_.board()[row][to.col].taken)) --row;
        // The column is full up to the top, so the piece is deleted. The index -1 keeps it from
        // being put in a cell, but its arrival is still counted below; otherwise the run would
        // never end.
        if (row < 0) {
            TumbrixUtils::deletePiece(piece);
            to = {-1, -1};
        } else {
            to = {row, to.col};
            const PiecePos p = posOf(to);
            piece->setPosition(p.x, p.y);
        }
        defragmentDisplaced_ = true;
    }
    if (to.row >= 0) cell(to).take(piece);
    if (!engine_.defragmentMoveArrived()) return;
    engine_.endDefragment();
    engine_.lockBoard(false);
    // An undisturbed run fills the board from the bottom without gaps and needs no drop. Only a
    // displaced or deleted piece can leave something to settle.
    if (defragmentDisplaced_ && engine_.delegate()) engine_.delegate()->dropPieces(false);
}

// --- Lightning ball --------------------------------------------------------

std::vector<CellIndex> SpecialPieces::getNoGroupPieces() const {
    // Collects the frozen pieces and the coloured ones whose group is too small to match. Frozen
    // cells are 0 in the scratch grid, so they neither enlarge a neighbour's group nor get listed
    // twice. With a minimum of 3, both pieces of a lone pair are listed.
    std::vector<CellIndex> candidates;
    BoardGrid<int> scratch{};
    for (int r = BOARD_ROWS - 1; r >= 0; --r) {
        for (int c = BOARD_COLS - 1; c >= 0; --c) {
            const TumbrixCell& cl = engine_.board()[r][c];
            if (cl.isFrozen()) candidates.push_back({r, c});
            scratch[r][c] = (cl.isFrozen() || cl.isEmpty()) ? 0 : cl.value;
        }
    }
    for (int r = 0; r < BOARD_ROWS; ++r) {
        for (int c = 0; c < BOARD_COLS; ++c) {
            const int v = scratch[r][c];
            if (v < 1 || v > MAX_PIECES) continue;
            const auto found = BoardRules::searchGroup(scratch, {r, c}, v);
            if (static_cast<int>(found.size()) < engine_.matchMin()) candidates.push_back({r, c});
        }
    }
    return candidates;
}

// Chooses its victims at once and then runs on timers: the ball goes at 250 ms, lightning strikes
// out at 500, the pieces are destroyed at 750, and the report and unlock follow at 1000.
void SpecialPieces::activateLightingBallPiece(CellIndex index) {
    engine_.lockBoard(true);
    const std::vector<CellIndex> candidates = getNoGroupPieces();
    std::optional<GroupMatch> group;
    // Only when no piece is frozen or alone does the ball take a matching group instead, the first
    // one found from the top left.
    if (candidates.empty()) {
        for (int r = 0; r < BOARD_ROWS && !group; ++r)
            for (int c = 0; c < BOARD_COLS && !group; ++c) group = engine_.checkGroupMatched({r, c});
    }
    const PiecePos pos = posOf(index);
    const bool nothing = candidates.empty() && !group;
    engine_.startEngineTimer(250, [this, index, pos, nothing] {
        TumbrixCell& ball = cell(index);
        if (!ball.isEmpty()) ball.destroy(pieceGroup(), 0);
        // With nothing to strike, the ball's own hole still has to settle.
        if (nothing) report(0, pos, false);
    });
    const double height = engine_.utils().engine().content().viewableHeight();
    engine_.utils().createLightning(pos.x, pos.y - height, pos.x, pos.y, effectsGroup());
    engine_.sound().playLightingHitSound();
    if (nothing) {
        // No later timer will unlock the board in this case, so it happens now; the ball's own
        // timer still destroys it and reports.
        engine_.lockBoard(false);
        return;
    }
    if (!candidates.empty()) {
        for (const CellIndex& i : candidates) {
            cell(i).enableDestroyWhenFrozen();
            const PiecePos to = posOf(i);
            engine_.startEngineTimer(
                500, [this, pos, to] { engine_.utils().createLightning(pos.x, pos.y, to.x, to.y, effectsGroup()); });
            engine_.startEngineTimer(750, [this, i] {
                // Half a second or more has passed since the cell was chosen, so it may be empty
                // by now.
                TumbrixCell& t = cell(i);
                if (!t.isEmpty()) t.destroy(pieceGroup(), 0);
            });
        }
        engine_.startEngineTimer(500, [this] { engine_.sound().playLightingHitSound(); });
        const int n = static_cast<int>(candidates.size());
        engine_.startEngineTimer(1000, [this, n, pos] { report(n, pos, false); });
    } else {
        // Shared so that the group outlives this call and is still there when the timer destroys
        // it.
        auto match = std::make_shared<GroupMatch>(std::move(*group));
        const int n = static_cast<int>(match->indexList.length());
        // The bolt aims at the middle of the list: 5 pieces give 5 / 2 + 1 = 3, the third, and 4
        // pieces also give 3.
        const CellIndex middle = *match->indexList.objectAtIndex(static_cast<std::size_t>(n / 2) + 1);
        const PiecePos to = posOf(middle);
        engine_.startEngineTimer(
            500, [this, pos, to] { engine_.utils().createLightning(pos.x, pos.y, to.x, to.y, effectsGroup()); });
        engine_.startEngineTimer(750, [this, match] { engine_.destroyPieces(*match); });
        engine_.startEngineTimer(1000, [this, n, pos] { report(n, pos, false); });
    }
    engine_.startEngineTimer(1000, [this] { engine_.lockBoard(false); });
}

// --- The Virus -------------------------------------------------------------

void SpecialPieces::virusInfected() {
    // Freezes the special pieces on the board and among the feeder's next ones, and adds pieces to
    // columns. In each column only the topmost ordinary piece is tested: if the cell below or to
    // the right has the same value, one new piece is dropped there. The scan goes on after that
    // test so that special pieces further down are frozen too.
    engine::Group* g = pieceGroup();
    for (int c = 0; c < BOARD_COLS; ++c) {
        bool tested = false;
        for (int r = 0; r < BOARD_ROWS; ++r) {
            TumbrixCell& cl = engine_.cells()[r][c];
            if (cl.isEmpty() || !cl.piece) continue;
            if (cl.isSpecialPiece()) {
                if (g) cl.piece->freeze(*g, true);
                continue;
            }
            if (tested) continue;
            tested = true;
            // The edge is tested first, so the last row and the last column never read past the
            // grid.
            const bool below = r < BOARD_ROWS - 1 && engine_.board()[r + 1][c].value == cl.value;
            const bool right = c < BOARD_COLS - 1 && engine_.board()[r][c + 1].value == cl.value;
            if (below || right) engine_.dropNewPiece(c, true);
        }
    }
    if (PieceFeeder* feeder = engine_.feeder(); feeder && g) {
        feeder->getNextPiecesList().iterate([g](std::size_t, const PiecePtr& p) {
            if (p && p->isSpecialPiece()) p->freeze(*g, true);
        });
    }
}

// --- Reset -----------------------------------------------------------------

void SpecialPieces::onReset() {
    // The engine has cancelled its timers; what those timers would have
    // cleaned up goes now.
    for (auto& mark : lineMarks_) mark->removeSelf();
    lineMarks_.clear();
    // Dropped without a report or an unlock, since the strikes that would have finished these
    // lines no longer come.
    lines_.clear();
    for (auto& anim : stopAnims_) anim->removeSelf();
    stopAnims_.clear();
    // The snow object survives the reset and can be started again in the next game.
    finishedSlowFeederEffect();
    defragmentDisplaced_ = false;
}
