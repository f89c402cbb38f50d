/*
 * Runs the board itself: fills it, lets pieces fall, closes empty columns, pushes feeder rows up
 * and tells the delegate how each phase ended. Work starts from a plan or a scan of the grid,
 * sends pieces off and counts them; the arrival callbacks (pieceDropped, pieceMoved, piecePushed)
 * count them back, and the last arrival begins the next phase. What may happen next depends on
 * state_, the lock count and the dropping flags, so these must change in step with the counters.
 * Resets raise generation_, so that pieces sent off earlier are discarded on arrival instead of
 * being counted.
 */
#include "board/tumbrix-engine.h"

#include <algorithm>
#include <numeric>

#include "board/tumbrix-feeder.h"
#include "board/tumbrix-utils.h"
#include "common/utils.h"
#include "platform/engine.h"
#include "platform/group.h"
#include "tvn/timer.h"

namespace {
// Row 0 is the top and row numbers grow downwards, so falling raises the row and a push lowers it.
constexpr int kBottomRow = BOARD_ROWS - 1;
}

std::string_view BoardEngine::stateName(int s) {
    switch (s) {
        case ENGINE_STATE_INIT:
            return "ENGINE_STATE_INIT";
        case ENGINE_STATE_SETUP_BOARD:
            return "ENGINE_STATE_SETUP_BOARD";
        case ENGINE_STATE_READY:
            return "ENGINE_STATE_READY";
        case ENGINE_STATE_PRE_LEVEL_UP:
            return "ENGINE_STATE_PRE_LEVEL_UP";
        case ENGINE_STATE_PRE_GAME_OVER:
            return "ENGINE_STATE_PRE_GAME_OVER";
        case ENGINE_STATE_PRE_PUSH_NEW_ROW:
            return "ENGINE_STATE_PRE_PUSH_NEW_ROW";
        case ENGINE_STATE_PUSHING_NEW_ROW:
            return "ENGINE_STATE_PUSHING_NEW_ROW";
        case ENGINE_STATE_WAITING_NEW_LEVEL:
            return "ENGINE_STATE_WAITING_NEW_LEVEL";
        case ENGINE_STATE_MOVING_COLUMN:
            return "ENGINE_STATE_MOVING_COLUMN";
        case ENGINE_STATE_DROPPING_PIECES:
            return "ENGINE_STATE_DROPPING_PIECES";
        // The state is a plain int, so a number outside the list still gets a printable name.
        default:
            return "unknown";
    }
}

BoardEngine::BoardEngine(std::shared_ptr<TumbrixUtils> utils) : utils_(std::move(utils)) {
    // Each cell knows its own place; startDropIn passes this index on as the landing target.
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c) board_[r][c].index = {r, c};
}

// Timers go first because their callbacks hold a bare pointer to this engine. Pieces dropped from
// above belong to no cell until they land, so the in-flight list has to be emptied as well as the
// grid.
BoardEngine::~BoardEngine() {
    engineTimers_.cancelAll();
    for (auto& row : board_)
        for (auto& cell : row) cell.reset();
    piecesInFlight_.iterate([](std::size_t, const PiecePtr& p) { TumbrixUtils::deletePiece(p); });
}

// The feeder is fetched before the reset because resetBoard clears it too. Without a delegate
// feeder_ stays null, and the code that uses it checks for that.
void BoardEngine::init(int matchMinimum, int /*preFilledRows*/, BoardEngineDelegate* d,
                       std::shared_ptr<engine::Group> pieceGroup, std::shared_ptr<engine::Group> effects) {
    matchMin_ = matchMinimum;
    delegate_ = d;
    group_ = std::move(pieceGroup);
    effectsGroup_ = std::move(effects);
    feeder_ = delegate_ ? delegate_->pieceFeeder() : nullptr;
    resetBoard(true);
    utils_->setupBoardPosition();
}

// Each timer is registered in engineTimers_, so one cancelAll in a reset or in the destructor
// stops them together. Start the engine's timers here, or they could fire into a board that has
// been reset.
engine::TimerId BoardEngine::startEngineTimer(engine::Ms delay, std::function<void()> fn, int iterations) {
    TVNTimer& timers = utils_->tvntimer();
    return engineTimers_.keep(timers, timers.startTimer(
                                          delay,
                                          [fn = std::move(fn)] {
                                              if (fn) fn();
                                          },
                                          iterations));
}

void BoardEngine::cancelEngineTimer(engine::TimerId id) {
    if (id) utils_->tvntimer().cancel(id);
}

// Clears flags and counters only; cells, timers and state_ are the caller's business. The lock
// count falls to zero without a call to the delegate, and a late release by an old holder then
// stops at the zero check in lockBoard.
void BoardEngine::clearTransientState() {
    isGivingBonus_ = isNuclearBombExploding_ = isDefragmenting_ = false;
    isDroppingPieces_ = isDroppingFromTop_ = isDroppingPiecesToFeeder_ = false;
    shouldMovePiecesToCenterColumn_ = false;
    dropPiecesCount_ = fillingPiecesCount_ = pushingPiecesCount_ = movingPiecesCount_ = 0;
    droppingPiecesFromTopCount_ = movingCellsCount_ = clearBoardPiecesCount_ = 0;
    horizontalCellsToStrike_ = horizontalReportCount_ = verticalCellsToStrike_ = verticalReportCount_ = 0;
    lockHolders_ = 0;
    pushOverflowed_ = false;
}

// Empties everything and leaves the engine in the INIT state, in which pieceDropped throws
// arrivals away. With build set, the grid is also made anew. The reset listeners run last, so they
// find the board, feeder and counters already cleared.
void BoardEngine::resetBoard(bool build) {
    // Moves already under way are refused when they arrive.
    ++generation_;
    engineTimers_.cancelAll();
    pushTimer_ = {};
    state_ = ENGINE_STATE_INIT;
    for (auto& row : board_) {
        for (auto& cell : row) {
            cell.reset();
            if (cell.markEffect) cell.markEffect->removeSelf();
            cell.markEffect.reset();
        }
    }
    if (build) {
        // Assigning a fresh grid wipes the cell indexes along with the rest, so they must be
        // written again.
        board_ = {};
        for (int r = 0; r < BOARD_ROWS; ++r)
            for (int c = 0; c < BOARD_COLS; ++c) board_[r][c].index = {r, c};
    }
    if (feeder_) feeder_->clear();
    piecesInFlight_.iterate([](std::size_t, const PiecePtr& p) { TumbrixUtils::deletePiece(p); });
    piecesInFlight_.clear();
    clearTransientState();
    resetListeners_.dispatch();
}

PiecePtr BoardEngine::makePiece(int value, const PiecePos& at) {
    return utils_->createPiece(value, &at, group_.get(), rules_.piecesGroup);
}

// Gives the previous colour another turn by chance, else draws a new one. The comparison is
// strict: with a chance of 30 a roll of 29 repeats and a roll of 30 does not. The new draw may
// still hit the same colour. A previous value of 0 means there is no neighbour, so the chance
// plays no part. The clamp keeps the range valid whatever the rules return.
int BoardEngine::getNextPieceValue(int previous, int sameColourChance) {
    engine::Random& rng = utils_->engine().random();
    if (previous > 0 && rng.random(1, 100) < sameColourChance) return previous;
    const int colours = std::clamp(rules_.getMaxPieces(), 1, MAX_PIECES);
    return rng.random(1, colours);
}

// The lighter sibling of resetBoard: it stops timers, removes marks and clears counters, but
// leaves the pieces in the cells, the feeder and state_ alone. The caller must set state_ itself.
void BoardEngine::dropTransientState() {
    ++generation_;
    engineTimers_.cancelAll();
    pushTimer_ = {};
    for (auto& row : board_) {
        for (auto& cell : row) {
            if (cell.markEffect) cell.markEffect->removeSelf();
            cell.markEffect.reset();
        }
    }
    clearTransientState();
    resetListeners_.dispatch();
}

// Fills the lowest rows from left to right. The previous colour restarts at 0 in each row, so a
// colour run is not carried over from the end of one row to the start of the next. When animated,
// the pieces already sit in their cells while their sprites start off screen.
void BoardEngine::fillBoard(bool animated) {
    // A new board starts clean, whatever an effect cancelled midway left.
    dropTransientState();
    state_ = ENGINE_STATE_SETUP_BOARD;
    const int rows = std::clamp(rules_.getPreFilledRows(), 0, BOARD_ROWS);
    for (int r = BOARD_ROWS - rows; r < BOARD_ROWS; ++r) {
        int previous = 0;
        for (int c = 0; c < BOARD_COLS; ++c) {
            const int chance = rules_.getFillSameColorChance();
            const int value = getNextPieceValue(previous, chance);
            previous = value;
            const PiecePos& at = animated ? utils_->getOffScreenPiecePos(r, c) : utils_->getPiecePos(r, c);
            board_[r][c].take(makePiece(value, at));
        }
    }
    if (animated) {
        startDropIn();
    } else {
        state_ = ENGINE_STATE_READY;
        if (delegate_) delegate_->boardFilled();
    }
}

// Plants two known groups and returns their positions for the tutorial. With top as the first
// filled row, rows top to top+2 in columns 0 to 2 hold nine 3s. In columns 6 and 7, row top+2
// reads 1, 4 and row top+3 reads 1, 1, which makes an L of three 1s.
TutorialBoardInfo BoardEngine::fillBoardForTutorial(bool animated) {
    state_ = ENGINE_STATE_SETUP_BOARD;
    isDroppingPieces_ = false;
    dropPiecesCount_ = pushingPiecesCount_ = 0;
    // At least four rows are needed, because the second group reaches down to row top+3.
    const int rows = std::clamp(rules_.getPreFilledRows(), 4, BOARD_ROWS);
    const int top = BOARD_ROWS - rows;
    TutorialBoardInfo info;
    for (int r = top; r < BOARD_ROWS; ++r) {
        for (int c = 0; c < BOARD_COLS; ++c) {
            const int chance = rules_.getFillSameColorChance();
            int value = getNextPieceValue(0, chance);
            // Random 1s, 3s, 4s and 6s become 7, so no stray piece can enlarge the planted groups
            // of 3s and 1s.
            if (value == 1 || value == 3 || value == 4 || value == 6) value = 7;
            if (r <= top + 2 && c <= 2) value = 3;
            if (r >= top + 2 && r <= top + 3 && (c == 6 || c == 7)) value = (r == top + 2 && c == 7) ? 4 : 1;
            const PiecePos& at = animated ? utils_->getOffScreenPiecePos(r, c) : utils_->getPiecePos(r, c);
            board_[r][c].take(makePiece(value, at));
        }
    }
    for (int r = top; r <= top + 2; ++r)
        for (int c = 0; c <= 2; ++c) info.tutBlock1Data.add(utils_->getPiecePos(r, c));
    info.tutBlock2Data.add(utils_->getPiecePos(top + 2, 6));
    info.tutBlock2Data.add(utils_->getPiecePos(top + 3, 6));
    info.tutBlock2Data.add(utils_->getPiecePos(top + 3, 7));
    if (animated) {
        startDropIn();
    } else {
        state_ = ENGINE_STATE_READY;
        if (delegate_) delegate_->boardFilled();
    }
    return info;
}

// Sends each piece to the cell it already occupies and counts it in fillingPiecesCount_, which
// pieceDropped brings back to zero. The scan runs from the bottom right, and the delay grows by 30
// for empty cells too: 20, 50, 80 and so on.
void BoardEngine::startDropIn() {
    fillingPiecesCount_ = 0;
    engine::Ms delay = 20;
    for (int r = kBottomRow; r >= 0; --r) {
        for (int c = BOARD_COLS - 1; c >= 0; --c) {
            TumbrixCell& cell = board_[r][c];
            if (cell.piece && !cell.isEmpty()) {
                // Lower rows take longer, and even and odd columns differ: row 10, column 2 gives
                // 300 + 40 = 340, while row 10, column 3 gives 300 + 30 = 330.
                const engine::Ms duration = 30.0 * r + (c % 2 == 0 ? 20.0 : 10.0) * c;
                cell.piece->dropToIndex(cell.index, *this, duration, delay);
                ++fillingPiecesCount_;
            }
            delay += 30;
        }
    }
    if (fillingPiecesCount_ == 0) {
        // Nothing to drop in: the board is ready as it stands.
        state_ = ENGINE_STATE_READY;
        if (delegate_) delegate_->boardFilled();
        dropPieces();
    }
}

// The lock is counted, so several effects can hold it at once. Only the first hold and the last
// release reach the delegate: after two locks, one unlock changes nothing outside. While a level
// up or a game over is pending the delegate is not told at all, though the count still moves.
void BoardEngine::lockBoard(bool locked) {
    const bool waitingState = state_ == ENGINE_STATE_PRE_LEVEL_UP || state_ == ENGINE_STATE_PRE_GAME_OVER;
    if (locked) {
        ++lockHolders_;
        if (lockHolders_ == 1 && !waitingState && delegate_) delegate_->lockBoard(true);
        return;
    }
    if (lockHolders_ == 0) return;  // nothing held
    if (--lockHolders_ > 0) return;
    if (!waitingState && delegate_) delegate_->lockBoard(false);
    // Whatever waited for the lock (a push, the game over, column closing)
    // is looked at again.
    if (!isDroppingPieces_) endOfDrops();
}

// The board is settled when each column is one solid stack of ready pieces: from the first filled
// cell down, there may be no hole and no busy cell. An empty column passes. A pending level up
// ignores locks and bonus play, as it has to finish despite them.
bool BoardEngine::isBoardReady(bool requireReadyState) const {
    if (requireReadyState && state_ != ENGINE_STATE_READY) return false;
    if (state_ != ENGINE_STATE_PRE_LEVEL_UP && (isBoardLocked() || isGivingBonus_)) return false;
    if (delegate_ && delegate_->isWaitingForDropPieces()) return false;
    for (int c = 0; c < BOARD_COLS; ++c) {
        int top = 0;
        while (top < BOARD_ROWS && board_[top][c].isEmpty()) ++top;
        for (int r = top; r < BOARD_ROWS; ++r)
            if (board_[r][c].isEmpty() || !board_[r][c].isReady()) return false;
    }
    return true;
}

int BoardEngine::getFilledCellsCount() const {
    int n = 0;
    for (const auto& row : board_)
        for (const auto& cell : row) n += cell.isEmpty() ? 0 : 1;
    return n;
}

// Zero filled cells is not enough, since pieces on the move may be in no cell at that moment.
bool BoardEngine::isBoardClean() const {
    return getFilledCellsCount() == 0 && !isDroppingPieces_ && state_ != ENGINE_STATE_MOVING_COLUMN;
}

// Returns nothing for a bad index, an empty cell, a special value above MAX_PIECES or a group
// smaller than matchMin_; with a minimum of 3, a pair gives no match.
std::optional<GroupMatch> BoardEngine::checkGroupMatched(CellIndex index) const {
    if (!TumbrixUtils::isValidPieceIndex(index)) return std::nullopt;
    const int v = board_[index.row][index.col].value;
    if (v < 1 || v > MAX_PIECES) return std::nullopt;
    BoardGrid<int> scratch;
    // The search runs on a copy in which frozen cells read 0. As the wanted value is at least 1,
    // they cannot join a group.
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c) scratch[r][c] = board_[r][c].isFrozen() ? 0 : board_[r][c].value;
    std::vector<CellIndex> found = BoardRules::searchGroup(scratch, index, v);
    if (static_cast<int>(found.size()) < matchMin_) return std::nullopt;
    GroupMatch match;
    match.index = index;
    match.value = v;
    match.indexList.loadFromTable(found);
    return match;
}

// Uses up the match: its index list is empty afterwards. Cells emptied since the match was found
// are skipped.
void BoardEngine::destroyPieces(GroupMatch& match) {
    sound().playPieceDestroySound();
    while (auto index = match.indexList.pop()) {
        TumbrixCell& cell = board_[index->row][index->col];
        if (!cell.isEmpty()) cell.destroy(effectsGroup_.get(), 0);
    }
}

// A snapshot for BoardRules, which plans on it without touching the cells. Busy cells are kept
// apart from ready ones so that a plan can tell them from pieces at rest.
BoardGrid<CellState> BoardEngine::cellStates() const {
    BoardGrid<CellState> states;
    for (int r = 0; r < BOARD_ROWS; ++r) {
        for (int c = 0; c < BOARD_COLS; ++c) {
            const TumbrixCell& cell = board_[r][c];
            states[r][c] = cell.isEmpty() ? CellState::empty : cell.isReady() ? CellState::ready : CellState::busy;
        }
    }
    return states;
}

// Plans all falls from one snapshot, then sends them off and counts them. During a push or a
// column move the request goes to the delegate with true instead; endPush and pieceMoved ask for
// gravity again, with false, once they are done.
void BoardEngine::dropPieces() {
    if (state_ == ENGINE_STATE_PUSHING_NEW_ROW || state_ == ENGINE_STATE_MOVING_COLUMN) {
        if (delegate_) delegate_->dropPieces(true);
        return;
    }
    isDroppingPieces_ = true;
    dropPiecesCount_ = 0;
    const GravityPlan plan = BoardRules::planGravity(cellStates());
    // Only remembered here. The columns close later, from endOfDrops, when the board has settled.
    if (plan.emptyColumn) shouldMovePiecesToCenterColumn_ = true;
    for (const CellMove& m : plan.drops) {
        board_[m.from.row][m.from.col].dropPieceToIndex(m.to, *this, DROP_SPEED, 0);
        ++dropPiecesCount_;
    }
    // With nothing to drop no arrival would come, so the null call runs the end of the drop phase
    // directly.
    if (dropPiecesCount_ == 0) pieceDropped(nullptr);
}

// The landing point for the opening drop-in, for gravity and for pieces from above, and with null
// for a drop phase that moved nothing. Stale pieces are deleted without being counted, because the
// counters now belong to a newer board.
void BoardEngine::pieceDropped(const PiecePtr& piece) {
    if (piece && isStale(piece)) {
        piecesInFlight_.remove(piece);
        TumbrixUtils::deletePiece(piece);
        return;
    }
    if (state_ == ENGINE_STATE_SETUP_BOARD) {
        // During setup the pieces are already in their cells, so arrivals are only counted. The
        // last one makes the board ready, reports it and starts gravity.
        if (--fillingPiecesCount_ <= 0) {
            fillingPiecesCount_ = 0;
            state_ = ENGINE_STATE_READY;
            if (delegate_) delegate_->boardFilled();
            dropPieces();
        }
        return;
    }
    if (state_ == ENGINE_STATE_INIT) {
        TumbrixUtils::deletePiece(piece);
        return;
    }
    const bool fromTop = piece && piece->isDroppingFromTop;
    if (piece) {
        const CellIndex to = piece->desIndex;
        TumbrixCell& cell = board_[to.row][to.col];
        if (cell.isEmpty()) {
            // The cell below may have emptied during the fall. A piece aimed at row 7 then goes on
            // to row 8 and is checked again there; its counter stays as it is until it comes to
            // rest.
            if (to.row < kBottomRow && board_[to.row + 1][to.col].isEmpty()) {
                // Falls on by one row; nothing more happens now.
                if (fromTop) piecesInFlight_.remove(piece);
                piece->dropToIndex({to.row + 1, to.col}, *this, fromTop ? HIGH_DROP_SPEED : DROP_SPEED, 0);
                return;
            }
            piecesInFlight_.remove(piece);
            cell.take(piece);
            piece->isDroppingFromTop = false;
        } else {
            // The target was filled meanwhile, so this piece is dropped. It still counts as
            // arrived below, or the phase would never end.
            piecesInFlight_.remove(piece);
            TumbrixUtils::deletePiece(piece);
        }
        if (!fromTop) --dropPiecesCount_;
    }
    // Pieces from above have their own counter and finish here, without touching the gravity
    // phase's flag or count.
    if (fromTop) {
        --droppingPiecesFromTopCount_;
        sound().playPieceDropSound();
        if (piece->showAttention && piece->sprite && group_) {
            if (auto anim = utils_->createAttentionEffect()) {
                anim->setPosition(piece->sprite->x, piece->sprite->y);
                group_->insert(anim);
            }
        }
        if (droppingPiecesFromTopCount_ <= 0) {
            droppingPiecesFromTopCount_ = 0;
            isDroppingFromTop_ = false;
            endOfDrops();
        }
        return;
    }
    if (dropPiecesCount_ <= 0) {
        dropPiecesCount_ = 0;
        // The flag must be down before endOfDrops runs, because checkMovePiecesToCenter refuses to
        // start while it is set.
        isDroppingPieces_ = false;
        // A piece that reached its cell sounds, even one that met a full cell.
        if (piece) sound().playPieceDropSound();
        if (delegate_) delegate_->continueTutorial();
        endOfDrops();
    }
}

// Starts at most one follow-up: a pending game over comes first, then a waiting push, then closing
// columns. If the board is not settled nothing is lost, since the state or flag stays set for the
// next call.
void BoardEngine::endOfDrops() {
    if (state_ == ENGINE_STATE_PRE_GAME_OVER) {
        if (isBoardReady(false) && delegate_) delegate_->readyForGameOver();
    } else if (state_ == ENGINE_STATE_PRE_PUSH_NEW_ROW) {
        if (isBoardReady(false)) pushNewRow(true);
    } else if (shouldMovePiecesToCenterColumn_ && isBoardReady(false)) {
        checkMovePiecesToCenter();
    }
}

// The state changes before any piece moves, so that dropPieces holds gravity back meanwhile. If
// the plan is empty no arrival will follow, and the state returns to ready at once.
void BoardEngine::checkMovePiecesToCenter() {
    if (!isBoardReady(false) || isDroppingFromTop_ || isDroppingPieces_) return;
    state_ = ENGINE_STATE_MOVING_COLUMN;
    shouldMovePiecesToCenterColumn_ = false;
    movingPiecesCount_ = 0;
    for (const CellMove& m : BoardRules::planColumnClosing(cellStates())) {
        board_[m.from.row][m.from.col].movePieceToIndex(m.to, *this);
        ++movingPiecesCount_;
    }
    if (movingPiecesCount_ == 0) state_ = ENGINE_STATE_READY;
}

// While defragmenting, registered listeners take over the arrival completely and the move count is
// left alone. Otherwise the last arrival makes the board ready and asks for gravity.
void BoardEngine::pieceMoved(const PiecePtr& piece) {
    if (isStale(piece)) {
        TumbrixUtils::deletePiece(piece);
        return;
    }
    if (isDefragmenting_ && !defragmentListeners_.empty()) {
        defragmentListeners_.dispatch(piece);
        return;
    }
    TumbrixCell& cell = board_[piece->desIndex.row][piece->desIndex.col];
    if (cell.isEmpty())
        cell.take(piece);
    else
        TumbrixUtils::deletePiece(piece);
    if (--movingPiecesCount_ <= 0) {
        movingPiecesCount_ = 0;
        state_ = ENGINE_STATE_READY;
        if (delegate_) delegate_->dropPieces(false);
    }
}

// If the board is still busy, only the state is set; endOfDrops finds it later and starts the
// push.
void BoardEngine::willPushNewRow() {
    state_ = ENGINE_STATE_PRE_PUSH_NEW_ROW;
    if (delegate_) delegate_->willPushNewRow();
    if (isBoardReady(false) && !isDroppingPieces_) pushNewRow(true);
}

// Calling with wait set always goes through the timer. When that fires, the call with false pushes
// at once, or waits another round if pieces are still moving. The old timer is cancelled first, so
// there is one pending push at most.
void BoardEngine::pushNewRow(bool wait) {
    cancelEngineTimer(pushTimer_);
    pushTimer_ = {};
    const bool mustWait = state_ == ENGINE_STATE_MOVING_COLUMN || isDroppingPieces_ || isDroppingFromTop_;
    if (wait || mustWait) {
        pushTimer_ = startEngineTimer(PUSH_WAIT_TIME, [this] {
            pushTimer_ = {};
            pushNewRow(false);
        });
        return;
    }
    startPush();
}

// Withdraws a push that is still waiting. One whose pieces are already moving has another state
// and runs to its end.
void BoardEngine::cancelPushNewRow() {
    cancelEngineTimer(pushTimer_);
    pushTimer_ = {};
    if (state_ == ENGINE_STATE_PRE_PUSH_NEW_ROW) state_ = ENGINE_STATE_READY;
}

// A piece in row 0 has nowhere to go, so the game over is prepared before anything moves.
// Otherwise each piece goes up one row, the feeder's row enters at the bottom, and both are
// counted together for piecePushed.
void BoardEngine::startPush() {
    state_ = ENGINE_STATE_PUSHING_NEW_ROW;
    bool row1 = false;
    bool row2 = false;
    for (int c = 0; c < BOARD_COLS; ++c) {
        if (!board_[0][c].isEmpty()) {
            state_ = ENGINE_STATE_READY;
            if (delegate_) delegate_->prepareGameOver();
            return;
        }
        row1 = row1 || !board_[1][c].isEmpty();
        row2 = row2 || !board_[2][c].isEmpty();
    }
    if (delegate_) delegate_->isPushingNewRow(row1, row2);
    pushingPiecesCount_ = 0;
    pushOverflowed_ = false;
    // Going from row 1 downwards, the row above has already been sent off when a row is pushed
    // into it.
    for (int r = 1; r < BOARD_ROWS; ++r) {
        for (int c = 0; c < BOARD_COLS; ++c) {
            if (board_[r][c].isEmpty()) continue;
            board_[r][c].pushPieceToIndex({r - 1, c}, *this, PUSH_SPEED, 0);
            ++pushingPiecesCount_;
        }
    }
    if (feeder_) {
        TVNList<PiecePtr>& pieces = feeder_->getNextPiecesList();
        int col = 0;
        // Takes the whole feeder list. Pieces beyond the last column are aimed at that column; one
        // that finds its cell full is deleted in piecePushed but still counted.
        while (auto p = pieces.pop()) {
            (*p)->stopMoveInFeeder();
            (*p)->pushToIndex({kBottomRow, std::min(col, BOARD_COLS - 1)}, *this, PUSH_SPEED, 0);
            ++col;
            ++pushingPiecesCount_;
        }
    }
    if (pushingPiecesCount_ == 0) endPush();
}

void BoardEngine::piecePushed(const PiecePtr& piece) {
    if (isStale(piece)) {
        TumbrixUtils::deletePiece(piece);
        return;
    }
    TumbrixCell& cell = board_[piece->desIndex.row][piece->desIndex.col];
    cell.isPushing = false;
    if (cell.isEmpty()) {
        cell.take(piece);
    } else {
        TumbrixUtils::deletePiece(piece);
        // startPush found row 0 empty, so it was filled during the push, for instance by a piece
        // from dropNewPiece. The flag keeps the game over from being reported twice in one push.
        if (piece->desIndex.row == 0 && !pushOverflowed_) {
            // The top row is taken: the board overflows. The push still
            // counts its arrivals down, so it ends instead of hanging.
            pushOverflowed_ = true;
            if (delegate_) delegate_->prepareGameOver();
        }
    }
    if (--pushingPiecesCount_ <= 0) {
        pushingPiecesCount_ = 0;
        endPush();
    }
}

// A level that is ending keeps its state. After an overflow the row is not reported as pushed, so
// it earns no progress.
void BoardEngine::endPush() {
    if (state_ == ENGINE_STATE_PRE_LEVEL_UP || state_ == ENGINE_STATE_WAITING_NEW_LEVEL) return;
    if (pushOverflowed_) {
        pushOverflowed_ = false;
        // The delegate may already have moved the state on to the game over, which must not be
        // overwritten.
        if (state_ == ENGINE_STATE_PUSHING_NEW_ROW) state_ = ENGINE_STATE_READY;
        endOfDrops();  // a waiting game over goes on once the board settles
        return;
    }
    // Reported while the state still says pushing; ready is set before the gravity request, which
    // dropPieces would otherwise turn away.
    if (delegate_ && !delegate_->isDelayForLevelUp()) delegate_->rowPushed();
    state_ = ENGINE_STATE_READY;
    if (delegate_) delegate_->dropPieces(false);
}

// Ignored while an earlier batch is still falling. Shuffling the column list gives distinct random
// columns; a full row needs no shuffle, and larger counts are cut to one piece per column.
void BoardEngine::dropNewPieces(int count) {
    if (droppingPiecesFromTopCount_ > 0) return;
    isDroppingFromTop_ = true;
    droppingPiecesFromTopCount_ = 0;
    std::vector<int> cols(BOARD_COLS);
    std::iota(cols.begin(), cols.end(), 0);
    if (count != BOARD_COLS) utils::shuffleArray(cols, utils_->engine().random());
    const int n = std::clamp(count, 0, BOARD_COLS);
    for (int i = 0; i < n; ++i) dropNewPiece(cols[i], false);
    if (droppingPiecesFromTopCount_ == 0) isDroppingFromTop_ = false;
}

// Looks for the lowest free cell reachable from row 1 and reserves it through taken, so a second
// piece stacks on top: if a column is filled from row 8 down, the first gets row 7 and the next
// row 6. If row 1 is blocked, the piece is sent to row 0.
bool BoardEngine::dropNewPiece(int col, bool showAttention) {
    if (col < 0 || col >= BOARD_COLS) return false;
    isDroppingFromTop_ = true;
    auto free = [&](int r) { return board_[r][col].isEmpty() && !board_[r][col].taken; };
    int land = 0;
    if (free(1)) {
        land = 1;
        while (land + 1 < BOARD_ROWS && free(land + 1)) ++land;
    }
    board_[land][col].taken = true;
    const int colours = std::clamp(rules_.getMaxPieces(), 1, MAX_PIECES);
    const int value = utils_->engine().random().random(1, colours);
    const PiecePos at{utils_->getPiecePos(0, col).x, utils_->layout().NEW_PIECE_TOP_POS};
    PiecePtr piece = makePiece(value, at);
    piece->isDroppingFromTop = true;
    piece->showAttention = showAttention;
    // No cell owns the piece during its fall; this list lets a reset or the destructor delete it.
    piecesInFlight_.add(piece);
    ++droppingPiecesFromTopCount_;
    piece->dropToIndex({land, col}, *this, HIGH_DROP_SPEED, 0);
    return true;
}

// Hands the ready pieces of the bottom row back to the feeder, then asks for gravity to fill the
// gap. Refused while such a drop is under way or the feeder's row is full. Busy pieces stay but
// count as occupied, so only a truly empty bottom row is reported as having no pieces.
bool BoardEngine::dropPieceToFeeder() {
    if (!feeder_ || isDroppingPiecesToFeeder_ || feeder_->getNextPiecesList().length() >= BOARD_COLS) return false;
    isDroppingPiecesToFeeder_ = true;
    int occupied = 0;
    for (int c = 0; c < BOARD_COLS; ++c) {
        TumbrixCell& cell = board_[kBottomRow][c];
        if (cell.isEmpty()) continue;
        ++occupied;
        if (!cell.isReady()) continue;
        // The feeder must hear of the piece before the next call sends it out of the cell.
        feeder_->expectPiece(cell.piece);
        cell.dropPieceToFeeder(*this, DROP_SPEED);
    }
    if (delegate_ && !rules_.isFrenzy()) delegate_->notifyProgress(true);
    if (delegate_) delegate_->dropPieces(false);
    if (occupied == 0) {
        isDroppingPiecesToFeeder_ = false;
        feeder_->boardNoPieces();
        return false;
    }
    return true;
}

void BoardEngine::pieceDroppedToFeeder(const PiecePtr& piece) {
    if (isStale(piece) || !feeder_) {
        TumbrixUtils::deletePiece(piece);
        return;
    }
    feeder_->pieceDroppedToFeeder(piece);
    isDroppingPiecesToFeeder_ = false;
}

// Listeners receive the piece and it is not deleted here; with none registered nobody would take
// it, so it is deleted at once.
void BoardEngine::pieceMovedOutOfScreen(const PiecePtr& piece) {
    if (isStale(piece) || outOfScreenListeners_.empty()) {
        TumbrixUtils::deletePiece(piece);
        return;
    }
    outOfScreenListeners_.dispatch(piece);
}
