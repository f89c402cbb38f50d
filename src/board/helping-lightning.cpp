/*
 * Waits on the game's timers and then strikes the middle of the board, either down a whole column
 * or at one point with a few side bolts. The strike locks the board and schedules its hits on the
 * board engine's timers. hitsLeft_ counts the hits under way, and the one that brings it to zero
 * releases the lock. counter_ holds the strike's size, which each landing hit compares with its
 * own count before the host is told.
 */
#include "board/helping-lightning.h"

#include <memory>
#include <vector>

#include "board/tumbrix-difficulty.h"
#include "board/tumbrix-utils.h"
#include "platform/engine.h"
#include "tvn/timer.h"

namespace {

constexpr engine::Ms LIGHTNING_HIT_DELAY = 1000;
constexpr engine::Ms LIGHTNING_TINT_TIME = 300;

const engine::Color kRedLightning{1, 0, 0, 1};
const engine::Color kBlueLightning{0, 0.1, 0.8, 1};
const engine::Color kGreenLightning{0.2, 0.5, 0, 1};

// Empty cells, whose value is 0, and values above MAX_PIECES are no colours.
bool isColour(int value) { return value >= 1 && value <= MAX_PIECES; }

}  // namespace

HelpingLightning::HelpingLightning(HelpingLightningServices services, HelpingLightningHost& host)
    : s_(services), host_(host) {}

int HelpingLightning::getDestroyRandomPieceInterval() const {
    return TumbrixDifficulty::getDestroyRandomPieceInterval(host_.level());
}

bool HelpingLightning::isArmed() const { return s_.timers.isRegistered(randomDestroyTimer_); }

double HelpingLightning::fallHeight() const { return s_.engine.content().viewableHeight(); }

// The old wait is cancelled in every case, so two waits never run side by side. Outside the Panic
// mode, or without rearm, none is left.
void HelpingLightning::resetRandomDestroyPiece(bool rearm) {
    s_.timers.cancel(randomDestroyTimer_);
    randomDestroyTimer_ = {};
    if (!host_.isPanicMode() || !rearm) return;
    randomDestroyTimer_ = scope_.keep(s_.timers, s_.timers.startTimer(getDestroyRandomPieceInterval(), [this] {
        randomDestroyTimer_ = {};
        destroyRandomPieceOnBoard();
    }));
}

// Cancels the wait itself, since it can also be called directly and not just by the timer.
void HelpingLightning::destroyRandomPieceOnBoard() {
    s_.timers.cancel(randomDestroyTimer_);
    randomDestroyTimer_ = {};
    // When the host refuses, no new wait is started here; the next resetRandomDestroyPiece(true)
    // does that.
    if (!host_.isPanicMode() || !host_.canStrike()) return;

    BoardEngine& board = s_.board;
    std::vector<CellIndex> candidates;
    // Looks at 5 rows by 6 columns, 30 cells in all; cells without a colour are no targets.
    for (int row = 7; row >= 3; --row)
        for (int col = 8; col >= 3; --col)
            if (isColour(board.board()[row][col].value)) candidates.push_back(CellIndex{row, col});
    if (candidates.size() <= 2) {
        resetRandomDestroyPiece(true);
        return;
    }
    host_.strikeStarted();

    engine::Random& random = s_.engine.random();
    const CellIndex target = candidates[random.random(2, static_cast<int>(candidates.size())) - 1];
    const int kind = random.random(1, 100);
    engine::Color tint = kGreenLightning;
    int extraStrikes = 0;
    // A draw of 10 is red and 11 is blue, both striking at a point; 71 stays green and takes the
    // column, which has no use for extraStrikes.
    if (kind <= 10) {
        tint = kRedLightning;
        extraStrikes = random.random(1, 3);
    } else if (kind <= 70) {
        tint = kBlueLightning;
        extraStrikes = random.random(3, 6);
    }
    host_.changeBoardColor(tint);
    // Runs on the game's timers, not the board's, so a board reset that cancels the hits still
    // lets the colour return.
    scope_.keep(s_.timers, s_.timers.startTimer(LIGHTNING_TINT_TIME, [this] { host_.resetBoardColor(); }));
    s_.sound.playLightingHitSound();
    board.lockBoard(true);

    if (kind > 70)
        strikeColumn(target);
    else
        strikePoint(target, extraStrikes);

    // A column without a ready cell schedules no hit, and then nobody else would release the lock.
    if (hitsLeft_ == 0) board.lockBoard(false);
    resetRandomDestroyPiece(true);
}

void HelpingLightning::strikeColumn(CellIndex target) {
    BoardEngine& board = s_.board;
    // Shared with the hits, which read it when they land, after the loop has finished: with four
    // ready cells the first hit passes 4, not 1.
    auto finalCount = std::make_shared<int>(0);
    for (int row = BOARD_ROWS - 1; row >= 0; --row) {
        TumbrixCell& cell = board.cells()[row][target.col];
        if (!cell.isReady()) continue;
        cell.enableDestroyWhenFrozen();
        ++*finalCount;
        ++hitsLeft_;
        const CellIndex hit{row, target.col};
        board.startEngineTimer(LIGHTNING_HIT_DELAY,
                               [this, hit, finalCount] { destroyCellByLighting(hit, *finalCount); });
    }
    const PiecePos& bottom = s_.utils.getPiecePos(BOARD_ROWS - 1, target.col);
    // The far end lies one full viewable height from the struck cell, so the bolt reaches past the
    // top of the screen from any row.
    s_.utils.createLightning(bottom.x, bottom.y, bottom.x, bottom.y - fallHeight(), board.effectsGroup());
    s_.sound.playLightingHitSound();
    counter_ = *finalCount;
}

void HelpingLightning::strikePoint(CellIndex target, int extraStrikes) {
    BoardEngine& board = s_.board;
    engine::Random& random = s_.engine.random();
    auto finalCount = std::make_shared<int>(1);
    counter_ = 0;
    const PiecePos from = s_.utils.getPiecePos(target.row, target.col);
    s_.utils.createLightning(from.x, from.y, from.x, from.y - fallHeight(), board.effectsGroup());
    ++hitsLeft_;
    board.startEngineTimer(LIGHTNING_HIT_DELAY,
                           [this, target, finalCount] { destroyCellByLighting(target, *finalCount); });
    s_.sound.playLightingHitSound();

    // Collects the coloured cells of the 7 by 7 square round the target, the target's own cell
    // included, cut off at the board's edges.
    std::vector<CellIndex> neighbours;
    for (int row = target.row - 3; row <= target.row + 3; ++row)
        for (int col = target.col - 3; col <= target.col + 3; ++col)
            if (TumbrixUtils::isValidPieceIndex(CellIndex{row, col}) && isColour(board.board()[row][col].value))
                neighbours.push_back(CellIndex{row, col});
    // Makes one draw more than extraStrikes, so 3 gives four draws. A draw that hits no listed
    // cell makes no bolt, yet its sound is still played.
    for (int i = 0; i <= extraStrikes; ++i) {
        const CellIndex drawn{random.random(target.row - 3, target.row + 3),
                              random.random(target.col - 3, target.col + 3)};
        for (auto it = neighbours.begin(); it != neighbours.end(); ++it) {
            if (!(*it == drawn)) continue;
            const PiecePos to = s_.utils.getPiecePos(drawn.row, drawn.col);
            s_.utils.createLightning(from.x, from.y, to.x, to.y, board.effectsGroup());
            ++*finalCount;
            counter_ = *finalCount;
            ++hitsLeft_;
            board.startEngineTimer(LIGHTNING_HIT_DELAY,
                                   [this, drawn, finalCount] { destroyCellByLighting(drawn, *finalCount); });
            // Taken off the list so a later draw cannot strike it twice. The erase invalidates the
            // iterator, so the loop has to end here.
            neighbours.erase(it);
            break;
        }
        board.startEngineTimer(LIGHTNING_HIT_DELAY, [this] { s_.sound.playLightingHitSound(); });
    }
}

void HelpingLightning::destroyCellByLighting(CellIndex cell, int count) {
    BoardEngine& board = s_.board;
    if (TumbrixUtils::isValidPieceIndex(cell))
        board.cells()[cell.row][cell.col].lightingDestroy(board.effectsGroup(), 0);
    // The test for more than zero keeps a hit landing after forgetPendingHits from driving the
    // count negative or releasing a lock it does not hold.
    if (hitsLeft_ > 0 && --hitsLeft_ == 0) board.lockBoard(false);
    // A point strike without side bolts leaves counter_ at 0 and passes 1, so the host is told in
    // that case too.
    if (counter_ <= count) host_.piecesStruck();
}
