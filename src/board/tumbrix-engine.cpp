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
        default:
            return "unknown";
    }
}

BoardEngine::BoardEngine(std::shared_ptr<TumbrixUtils> utils) : utils_(std::move(utils)) {
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c) board[r][c].index = {r, c};
}

BoardEngine::~BoardEngine() {
    engineTimers_.cancelAll();
    for (auto& row : board)
        for (auto& cell : row) cell.reset();
    piecesInFlight.iterate([](std::size_t, const PiecePtr& p) { TumbrixUtils::deletePiece(p); });
}

void BoardEngine::init(int matchMinimum, int /*preFilledRows*/, BoardEngineDelegate* d,
                       std::shared_ptr<engine::Group> pieceGroup, std::shared_ptr<engine::Group> effects) {
    matchMin = matchMinimum;
    delegate = d;
    group = std::move(pieceGroup);
    effectsGroup = std::move(effects);
    feeder_ = delegate ? delegate->pieceFeeder() : nullptr;
    resetBoard(true);
    utils_->setupBoardPosition();
}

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

void BoardEngine::clearTransientState() {
    isGivingBonus_ = isNuclearBombExploding_ = isDefragmenting_ = false;
    isDroppingPieces = isDroppingFromTop = isDroppingPiecesToFeeder_ = false;
    shouldMovePiecesToCenterColumn = false;
    dropPiecesCount = fillingPiecesCount = pushingPiecesCount = movingPiecesCount = 0;
    droppingPiecesFromTopCount = movingCellsCount_ = clearBoardPiecesCount_ = 0;
    horizontalCellsToStrike_ = horizontalReportCount_ = verticalCellsToStrike_ = verticalReportCount_ = 0;
    lockHolders_ = 0;
    pushOverflowed_ = false;
}

void BoardEngine::resetBoard(bool build) {
    // Moves already under way are refused when they arrive.
    ++generation_;
    engineTimers_.cancelAll();
    pushTimer_ = {};
    state = ENGINE_STATE_INIT;
    for (auto& row : board) {
        for (auto& cell : row) {
            cell.reset();
            if (cell.markEffect) cell.markEffect->removeSelf();
            cell.markEffect.reset();
        }
    }
    if (build) {
        board = {};
        for (int r = 0; r < BOARD_ROWS; ++r)
            for (int c = 0; c < BOARD_COLS; ++c) board[r][c].index = {r, c};
    }
    if (feeder_) feeder_->clear();
    piecesInFlight.iterate([](std::size_t, const PiecePtr& p) { TumbrixUtils::deletePiece(p); });
    piecesInFlight.clear();
    clearTransientState();
    resetListeners_.dispatch();
}

PiecePtr BoardEngine::makePiece(int value, const PiecePos& at) {
    const int skin = delegate ? delegate->getPiecesGroup() : 1;
    return utils_->createPiece(value, &at, group.get(), skin);
}

int BoardEngine::getNextPieceValue(int previous, int sameColourChance) {
    engine::Random& rng = utils_->engine().random();
    if (previous > 0 && rng.random(1, 100) < sameColourChance) return previous;
    const int colours = std::clamp(delegate ? delegate->getMaxPieces() : MAX_PIECES, 1, MAX_PIECES);
    return rng.random(1, colours);
}

void BoardEngine::dropTransientState() {
    ++generation_;
    engineTimers_.cancelAll();
    pushTimer_ = {};
    for (auto& row : board) {
        for (auto& cell : row) {
            if (cell.markEffect) cell.markEffect->removeSelf();
            cell.markEffect.reset();
        }
    }
    clearTransientState();
    resetListeners_.dispatch();
}

void BoardEngine::fillBoard(bool animated) {
    // A new board starts clean, whatever an effect cancelled midway left.
    dropTransientState();
    state = ENGINE_STATE_SETUP_BOARD;
    const int rows = std::clamp(delegate ? delegate->getPreFilledRows() : 4, 0, BOARD_ROWS);
    for (int r = BOARD_ROWS - rows; r < BOARD_ROWS; ++r) {
        int previous = 0;
        for (int c = 0; c < BOARD_COLS; ++c) {
            const int chance = delegate ? delegate->getGenSameColorChance(true) : 0;
            const int value = getNextPieceValue(previous, chance);
            previous = value;
            const PiecePos& at = animated ? utils_->getOffScreenPiecePos(r, c) : utils_->getPiecePos(r, c);
            board[r][c].take(makePiece(value, at));
        }
    }
    if (animated) {
        startDropIn();
    } else {
        state = ENGINE_STATE_READY;
        if (delegate) delegate->boardFilled();
    }
}

TutorialBoardInfo BoardEngine::fillBoardForTutorial(bool animated) {
    state = ENGINE_STATE_SETUP_BOARD;
    isDroppingPieces = false;
    dropPiecesCount = pushingPiecesCount = 0;
    const int rows = std::clamp(delegate ? delegate->getPreFilledRows() : 4, 4, BOARD_ROWS);
    const int top = BOARD_ROWS - rows;
    TutorialBoardInfo info;
    for (int r = top; r < BOARD_ROWS; ++r) {
        for (int c = 0; c < BOARD_COLS; ++c) {
            const int chance = delegate ? delegate->getGenSameColorChance(true) : 0;
            int value = getNextPieceValue(0, chance);
            if (value == 1 || value == 3 || value == 4 || value == 6) value = 7;
            if (r <= top + 2 && c <= 2) value = 3;
            if (r >= top + 2 && r <= top + 3 && (c == 6 || c == 7)) value = (r == top + 2 && c == 7) ? 4 : 1;
            const PiecePos& at = animated ? utils_->getOffScreenPiecePos(r, c) : utils_->getPiecePos(r, c);
            board[r][c].take(makePiece(value, at));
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
        state = ENGINE_STATE_READY;
        if (delegate) delegate->boardFilled();
    }
    return info;
}

void BoardEngine::startDropIn() {
    fillingPiecesCount = 0;
    engine::Ms delay = 20;
    for (int r = kBottomRow; r >= 0; --r) {
        for (int c = BOARD_COLS - 1; c >= 0; --c) {
            TumbrixCell& cell = board[r][c];
            if (cell.piece && !cell.isEmpty()) {
                const engine::Ms duration = 30.0 * r + (c % 2 == 0 ? 20.0 : 10.0) * c;
                cell.piece->dropToIndex(cell.index, *this, duration, delay);
                ++fillingPiecesCount;
            }
            delay += 30;
        }
    }
    if (fillingPiecesCount == 0) {
        // Nothing to drop in: the board is ready as it stands.
        state = ENGINE_STATE_READY;
        if (delegate) delegate->boardFilled();
        dropPieces();
    }
}

void BoardEngine::lockBoard(bool locked) {
    const bool waitingState = state == ENGINE_STATE_PRE_LEVEL_UP || state == ENGINE_STATE_PRE_GAME_OVER;
    if (locked) {
        ++lockHolders_;
        if (lockHolders_ == 1 && !waitingState && delegate) delegate->lockBoard(true);
        return;
    }
    if (lockHolders_ == 0) return;  // nothing held
    if (--lockHolders_ > 0) return;
    if (!waitingState && delegate) delegate->lockBoard(false);
    // Whatever waited for the lock (a push, the game over, column closing)
    // is looked at again.
    if (!isDroppingPieces) endOfDrops();
}

bool BoardEngine::isBoardReady(bool requireReadyState) const {
    if (requireReadyState && state != ENGINE_STATE_READY) return false;
    if (state != ENGINE_STATE_PRE_LEVEL_UP && (isBoardLocked() || isGivingBonus_)) return false;
    if (delegate && delegate->isWaitingForDropPieces()) return false;
    for (int c = 0; c < BOARD_COLS; ++c) {
        int top = 0;
        while (top < BOARD_ROWS && board[top][c].isEmpty()) ++top;
        for (int r = top; r < BOARD_ROWS; ++r)
            if (board[r][c].isEmpty() || !board[r][c].isReady()) return false;
    }
    return true;
}

int BoardEngine::getFilledCellsCount() const {
    int n = 0;
    for (const auto& row : board)
        for (const auto& cell : row) n += cell.isEmpty() ? 0 : 1;
    return n;
}

bool BoardEngine::isBoardClean() const {
    return getFilledCellsCount() == 0 && !isDroppingPieces && state != ENGINE_STATE_MOVING_COLUMN;
}

std::optional<GroupMatch> BoardEngine::checkGroupMatched(CellIndex index) const {
    if (!TumbrixUtils::isValidPieceIndex(index)) return std::nullopt;
    const int v = board[index.row][index.col].value;
    if (v < 1 || v > MAX_PIECES) return std::nullopt;
    BoardGrid<int> scratch;
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c) scratch[r][c] = board[r][c].isFrozen() ? 0 : board[r][c].value;
    std::vector<CellIndex> found = BoardRules::searchGroup(scratch, index, v);
    if (static_cast<int>(found.size()) < matchMin) return std::nullopt;
    GroupMatch match;
    match.index = index;
    match.value = v;
    match.indexList.loadFromTable(found);
    return match;
}

void BoardEngine::destroyPieces(GroupMatch& match) {
    sound().playPieceDestroySound();
    while (auto index = match.indexList.pop()) {
        TumbrixCell& cell = board[index->row][index->col];
        if (!cell.isEmpty()) cell.destroy(effectsGroup.get(), 0);
    }
}

BoardGrid<CellState> BoardEngine::cellStates() const {
    BoardGrid<CellState> states;
    for (int r = 0; r < BOARD_ROWS; ++r) {
        for (int c = 0; c < BOARD_COLS; ++c) {
            const TumbrixCell& cell = board[r][c];
            states[r][c] = cell.isEmpty() ? CellState::empty : cell.isReady() ? CellState::ready : CellState::busy;
        }
    }
    return states;
}

void BoardEngine::dropPieces() {
    if (state == ENGINE_STATE_PUSHING_NEW_ROW || state == ENGINE_STATE_MOVING_COLUMN) {
        if (delegate) delegate->dropPieces(true);
        return;
    }
    isDroppingPieces = true;
    dropPiecesCount = 0;
    const GravityPlan plan = BoardRules::planGravity(cellStates());
    if (plan.emptyColumn) shouldMovePiecesToCenterColumn = true;
    for (const CellMove& m : plan.drops) {
        board[m.from.row][m.from.col].dropPieceToIndex(m.to, *this, DROP_SPEED, 0);
        ++dropPiecesCount;
    }
    if (dropPiecesCount == 0) pieceDropped(nullptr);
}

void BoardEngine::pieceDropped(const PiecePtr& piece) {
    if (piece && isStale(piece)) {
        piecesInFlight.remove(piece);
        TumbrixUtils::deletePiece(piece);
        return;
    }
    if (state == ENGINE_STATE_SETUP_BOARD) {
        if (--fillingPiecesCount <= 0) {
            fillingPiecesCount = 0;
            state = ENGINE_STATE_READY;
            if (delegate) delegate->boardFilled();
            dropPieces();
        }
        return;
    }
    if (state == ENGINE_STATE_INIT) {
        TumbrixUtils::deletePiece(piece);
        return;
    }
    const bool fromTop = piece && piece->isDroppingFromTop;
    if (piece) {
        const CellIndex to = piece->desIndex;
        TumbrixCell& cell = board[to.row][to.col];
        if (cell.isEmpty()) {
            if (to.row < kBottomRow && board[to.row + 1][to.col].isEmpty()) {
                // Falls on by one row; nothing more happens now.
                if (fromTop) piecesInFlight.remove(piece);
                piece->dropToIndex({to.row + 1, to.col}, *this, fromTop ? HIGH_DROP_SPEED : DROP_SPEED, 0);
                return;
            }
            piecesInFlight.remove(piece);
            cell.take(piece);
            piece->isDroppingFromTop = false;
        } else {
            piecesInFlight.remove(piece);
            TumbrixUtils::deletePiece(piece);
        }
        if (!fromTop) --dropPiecesCount;
    }
    if (fromTop) {
        --droppingPiecesFromTopCount;
        sound().playPieceDropSound();
        if (piece->showAttention && piece->sprite && group) {
            if (auto anim = utils_->createAttentionEffect()) {
                anim->setPosition(piece->sprite->x, piece->sprite->y);
                group->insert(anim);
            }
        }
        if (droppingPiecesFromTopCount <= 0) {
            droppingPiecesFromTopCount = 0;
            isDroppingFromTop = false;
            endOfDrops();
        }
        return;
    }
    if (dropPiecesCount <= 0) {
        dropPiecesCount = 0;
        isDroppingPieces = false;
        // A piece that reached its cell sounds, even one that met a full cell.
        if (piece) sound().playPieceDropSound();
        if (delegate) delegate->continueTutorial();
        endOfDrops();
    }
}

void BoardEngine::endOfDrops() {
    if (state == ENGINE_STATE_PRE_GAME_OVER) {
        if (isBoardReady(false) && delegate) delegate->readyForGameOver();
    } else if (state == ENGINE_STATE_PRE_PUSH_NEW_ROW) {
        if (isBoardReady(false)) pushNewRow(true);
    } else if (shouldMovePiecesToCenterColumn && isBoardReady(false)) {
        checkMovePiecesToCenter();
    }
}

void BoardEngine::checkMovePiecesToCenter() {
    if (!isBoardReady(false) || isDroppingFromTop || isDroppingPieces) return;
    state = ENGINE_STATE_MOVING_COLUMN;
    shouldMovePiecesToCenterColumn = false;
    movingPiecesCount = 0;
    for (const CellMove& m : BoardRules::planColumnClosing(cellStates())) {
        board[m.from.row][m.from.col].movePieceToIndex(m.to, *this);
        ++movingPiecesCount;
    }
    if (movingPiecesCount == 0) state = ENGINE_STATE_READY;
}

void BoardEngine::pieceMoved(const PiecePtr& piece) {
    if (isStale(piece)) {
        TumbrixUtils::deletePiece(piece);
        return;
    }
    if (isDefragmenting_ && !defragmentListeners_.empty()) {
        defragmentListeners_.dispatch(piece);
        return;
    }
    TumbrixCell& cell = board[piece->desIndex.row][piece->desIndex.col];
    if (cell.isEmpty())
        cell.take(piece);
    else
        TumbrixUtils::deletePiece(piece);
    if (--movingPiecesCount <= 0) {
        movingPiecesCount = 0;
        state = ENGINE_STATE_READY;
        if (delegate) delegate->dropPieces(false);
    }
}

void BoardEngine::willPushNewRow() {
    state = ENGINE_STATE_PRE_PUSH_NEW_ROW;
    if (delegate) delegate->willPushNewRow();
    if (isBoardReady(false) && !isDroppingPieces) pushNewRow(true);
}

void BoardEngine::pushNewRow(bool wait) {
    cancelEngineTimer(pushTimer_);
    pushTimer_ = {};
    const bool mustWait = state == ENGINE_STATE_MOVING_COLUMN || isDroppingPieces || isDroppingFromTop;
    if (wait || mustWait) {
        pushTimer_ = startEngineTimer(PUSH_WAIT_TIME, [this] {
            pushTimer_ = {};
            pushNewRow(false);
        });
        return;
    }
    startPush();
}

void BoardEngine::cancelPushNewRow() {
    cancelEngineTimer(pushTimer_);
    pushTimer_ = {};
    if (state == ENGINE_STATE_PRE_PUSH_NEW_ROW) state = ENGINE_STATE_READY;
}

void BoardEngine::startPush() {
    state = ENGINE_STATE_PUSHING_NEW_ROW;
    bool row1 = false;
    bool row2 = false;
    for (int c = 0; c < BOARD_COLS; ++c) {
        if (!board[0][c].isEmpty()) {
            state = ENGINE_STATE_READY;
            if (delegate) delegate->prepareGameOver();
            return;
        }
        row1 = row1 || !board[1][c].isEmpty();
        row2 = row2 || !board[2][c].isEmpty();
    }
    if (delegate) delegate->isPushingNewRow(row1, row2);
    pushingPiecesCount = 0;
    pushOverflowed_ = false;
    for (int r = 1; r < BOARD_ROWS; ++r) {
        for (int c = 0; c < BOARD_COLS; ++c) {
            if (board[r][c].isEmpty()) continue;
            board[r][c].pushPieceToIndex({r - 1, c}, *this, PUSH_SPEED, 0);
            ++pushingPiecesCount;
        }
    }
    if (feeder_) {
        TVNList<PiecePtr>& pieces = feeder_->getNextPiecesList();
        int col = 0;
        while (auto p = pieces.pop()) {
            (*p)->stopMoveInFeeder();
            (*p)->pushToIndex({kBottomRow, std::min(col, BOARD_COLS - 1)}, *this, PUSH_SPEED, 0);
            ++col;
            ++pushingPiecesCount;
        }
    }
    if (pushingPiecesCount == 0) endPush();
}

void BoardEngine::piecePushed(const PiecePtr& piece) {
    if (isStale(piece)) {
        TumbrixUtils::deletePiece(piece);
        return;
    }
    TumbrixCell& cell = board[piece->desIndex.row][piece->desIndex.col];
    cell.isPushing = false;
    if (cell.isEmpty()) {
        cell.take(piece);
    } else {
        TumbrixUtils::deletePiece(piece);
        if (piece->desIndex.row == 0 && !pushOverflowed_) {
            // The top row is taken: the board overflows. The push still
            // counts its arrivals down, so it ends instead of hanging.
            pushOverflowed_ = true;
            if (delegate) delegate->prepareGameOver();
        }
    }
    if (--pushingPiecesCount <= 0) {
        pushingPiecesCount = 0;
        endPush();
    }
}

void BoardEngine::endPush() {
    if (state == ENGINE_STATE_PRE_LEVEL_UP || state == ENGINE_STATE_WAITING_NEW_LEVEL) return;
    if (pushOverflowed_) {
        pushOverflowed_ = false;
        if (state == ENGINE_STATE_PUSHING_NEW_ROW) state = ENGINE_STATE_READY;
        endOfDrops();  // a waiting game over goes on once the board settles
        return;
    }
    if (delegate && !delegate->isDelayForLevelUp()) delegate->rowPushed();
    state = ENGINE_STATE_READY;
    if (delegate) delegate->dropPieces(false);
}

void BoardEngine::dropNewPieces(int count) {
    if (droppingPiecesFromTopCount > 0) return;
    isDroppingFromTop = true;
    droppingPiecesFromTopCount = 0;
    std::vector<int> cols(BOARD_COLS);
    std::iota(cols.begin(), cols.end(), 0);
    if (count != BOARD_COLS) utils::shuffleArray(cols, utils_->engine().random());
    const int n = std::clamp(count, 0, BOARD_COLS);
    for (int i = 0; i < n; ++i) dropNewPiece(cols[i], false);
    if (droppingPiecesFromTopCount == 0) isDroppingFromTop = false;
}

bool BoardEngine::dropNewPiece(int col, bool showAttention) {
    if (col < 0 || col >= BOARD_COLS) return false;
    isDroppingFromTop = true;
    auto free = [&](int r) { return board[r][col].isEmpty() && !board[r][col].taken; };
    int land = 0;
    if (free(1)) {
        land = 1;
        while (land + 1 < BOARD_ROWS && free(land + 1)) ++land;
    }
    board[land][col].taken = true;
    const int colours = std::clamp(delegate ? delegate->getMaxPieces() : MAX_PIECES, 1, MAX_PIECES);
    const int value = utils_->engine().random().random(1, colours);
    const PiecePos at{utils_->getPiecePos(0, col).x, utils_->layout().NEW_PIECE_TOP_POS};
    PiecePtr piece = makePiece(value, at);
    piece->isDroppingFromTop = true;
    piece->showAttention = showAttention;
    piecesInFlight.add(piece);
    ++droppingPiecesFromTopCount;
    piece->dropToIndex({land, col}, *this, HIGH_DROP_SPEED, 0);
    return true;
}

bool BoardEngine::dropPieceToFeeder() {
    if (!feeder_ || isDroppingPiecesToFeeder_ || feeder_->getNextPiecesList().length() >= BOARD_COLS) return false;
    isDroppingPiecesToFeeder_ = true;
    int occupied = 0;
    for (int c = 0; c < BOARD_COLS; ++c) {
        TumbrixCell& cell = board[kBottomRow][c];
        if (cell.isEmpty()) continue;
        ++occupied;
        if (!cell.isReady()) continue;
        feeder_->expectPiece(cell.piece);
        cell.dropPieceToFeeder(*this, DROP_SPEED);
    }
    if (delegate && !rules_.isFrenzy()) delegate->notifyProgress(true);
    if (delegate) delegate->dropPieces(false);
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

void BoardEngine::pieceMovedOutOfScreen(const PiecePtr& piece) {
    if (isStale(piece) || outOfScreenListeners_.empty()) {
        TumbrixUtils::deletePiece(piece);
        return;
    }
    outOfScreenListeners_.dispatch(piece);
}
