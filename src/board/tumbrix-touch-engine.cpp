/*
 * Turns touches into destroyed groups and feeder fills, and those into points, combos and the
 * clean-board bonus. A tap passes through processTouchesDown to checkGroupMatched; piecesDestroyed
 * then schedules the fall, awards the points and looks for an empty board, while a swipe ends in
 * forcePushNewRow. Two small hosts let the Panic events and the helping lightning query and act on
 * the same board, feeder and view. The clean-up effect is guarded by a pair of flags, armed and
 * pending, shared by all these paths. init() connects feeder, board and callbacks and has to come
 * before play.
 */
#include "board/tumbrix-touch-engine.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "board/tumbrix-difficulty.h"
#include "board/tumbrix-utils.h"
#include "levels/level-context.h"
#include "platform/engine.h"
#include "tvn/timer.h"

namespace {

// Delays this short serve to take the work out of the current call, not to make a visible pause.
constexpr engine::Ms NEXT_FRAME = 0.25;
constexpr engine::Ms NEXT_FRAME_LONG = 0.5;
constexpr double SWIPE_MIN_DISTANCE = 30;
constexpr double SWIPE_MAX_DRIFT = 10;

}  // namespace

// The Panic events' hold on the board, the feeder and the screen.
class TumbrixEngine::PanicHost : public PanicEventHost {
public:
    explicit PanicHost(TumbrixEngine& c) : c_(c) {}
    void lockBoard(bool locked) override { c_.board_.lockBoard(locked); }
    void dropNewPieces(int count) override { c_.board_.dropNewPieces(count); }
    void virusInfected() override {
        if (c_.ext_.virusInfected) c_.ext_.virusInfected();
    }
    void enterSpeedDemonMode() override { c_.feeder_.enterSpeedDemonMode(); }
    void exitSpeedDemonMode() override { c_.feeder_.exitSpeedDemonMode(); }
    void changeBoardColor(const engine::Color& color) override { c_.view().changeColor(color); }
    void resetBoardColor() override { c_.view().resetColor(); }
    // Each event that can be survived has its own achievement; none reports nothing.
    void eventSurvived(PanicEventKind kind) override {
        Sgs& sgs = c_.s_.levels.sgs;
        switch (kind) {
            case PanicEventKind::speedDemon:
                sgs.reportAchievement(sgs.idOf(ACHIEVEMENT_ID_SURVIVING_SPEED_DEMON));
                break;
            case PanicEventKind::blockStorm:
                sgs.reportAchievement(sgs.idOf(ACHIEVEMENT_ID_SURVIVING_BLOCK_STORM));
                break;
            case PanicEventKind::virus:
                sgs.reportAchievement(sgs.idOf(ACHIEVEMENT_ID_SURVIVING_VIRUS));
                break;
            case PanicEventKind::none:
                break;
        }
    }
    // One failing condition refuses the storm, so it cannot begin over a tutorial, a bonus, a
    // level-up delay or an end flow. The answer describes the moment of the call and reserves
    // nothing.
    bool canStartBlockStorm() override {
        return !c_.isShowingTutorial_ && c_.board_.isStateReady() && !c_.board_.isBoardLocked() &&
               !c_.board_.isGivingBonus() && !c_.isDelayForLevelUp() && c_.endFlow_ == EndFlow::none;
    }
    std::shared_ptr<engine::Group> sceneGroup() override { return c_.sceneGroup_; }

private:
    TumbrixEngine& c_;
};

// The helping lightning's view of the game.
class TumbrixEngine::LightningHost : public HelpingLightningHost {
public:
    explicit LightningHost(TumbrixEngine& c) : c_(c) {}
    bool isPanicMode() const override { return c_.isPanic(); }
    int level() const override { return c_.getLevel(); }
    // Besides a busy board, context help, a reversed feeder and a Panic NPC on screen also hold
    // the lightning back.
    bool canStrike() const override {
        const BoardEngine& board = c_.board_;
        return !c_.isShowingContextHelp_ && !c_.isShowingTutorial_ && board.isStateReady() && !board.isBoardLocked() &&
               !board.isGivingBonus() && c_.levelUpDelay_ <= 0 && !c_.feeder_.isReverse && !c_.panic_.hasNPC();
    }
    void changeBoardColor(const engine::Color& color) override { c_.view().changeColor(color); }
    void resetBoardColor() override { c_.view().resetColor(); }
    // Arms the clean-up effect without a touch, so a strike that empties the board can still
    // trigger it.
    void strikeStarted() override { c_.cleanUpArmed_ = true; }
    // Count 0 with noAward set: no points and no combo, but the pieces still fall, after the
    // longer delay, and the board is still checked for being empty.
    void piecesStruck() override { c_.piecesDestroyed(0, std::nullopt, false, true, false); }

private:
    TumbrixEngine& c_;
};

namespace {

PanicEventServices panicServices(engine::Engine& e, TVNTimer& timers, GameSound& sound) {
    PanicEventServices s;
    s.timers = &timers;
    s.tweens = &e.tweens();
    s.random = &e.random();
    // Centre and visible size are taken once, when the engine is constructed; a later change of
    // the content area does not reach the Panic events this way.
    s.centerX = e.content().centerX();
    s.centerY = e.content().centerY();
    s.visibleWidth = e.content().viewableWidth();
    s.visibleHeight = e.content().viewableHeight();
    s.gameImage = [](std::string_view) { return std::shared_ptr<engine::DisplayObject>(); };
    s.stripSprite = [](const std::string&, const engine::SpriteSequence&) {
        return std::shared_ptr<engine::DisplayObject>();
    };
    s.sound = &sound;
    return s;
}

}  // namespace

// Members are initialised in the order the class declares them, so utils_ must be declared before
// board_ and feeder_, and each host before the object that takes it by reference. The hosts
// receive a half-built engine, which works because their constructors just store the reference.
TumbrixEngine::TumbrixEngine(TumbrixEngineServices services)
    : s_(services),
      utils_(services.utils),
      board_(utils_),
      feeder_(utils_),
      panicHost_(std::make_unique<PanicHost>(*this)),
      panic_(panicServices(services.engine, services.timers, services.levels.sound), *panicHost_),
      lightningHost_(std::make_unique<LightningHost>(*this)),
      lightning_(HelpingLightningServices{services.engine, services.timers, services.levels.sound, board_, *utils_},
                 *lightningHost_) {
    s_.levels.levelManager.setFlowHooks(this);
    board_.setSound(&s_.levels.sound);
}

// The level manager would otherwise keep a pointer to a destroyed engine.
TumbrixEngine::~TumbrixEngine() { s_.levels.levelManager.setFlowHooks(nullptr); }

void TumbrixEngine::setGameBoard(GameBoardView* board) {
    gameBoard_ = board;
    s_.levels.levelManager.setGameBoard(board);
}

GameBoardView& TumbrixEngine::view() { return gameBoard_ ? *gameBoard_ : noGameBoard(); }

LevelManager& TumbrixEngine::levels() { return s_.levels.levelManager; }

bool TumbrixEngine::isPanic() const { return s_.levels.levelManager.isInPanicMode(); }

bool TumbrixEngine::isIn60sMode() const { return s_.levels.levelManager.isIn60sMode(); }

bool TumbrixEngine::isInRelapseMode() const { return isPanic(); }

int TumbrixEngine::getLevel() const { return s_.levels.levelManager.getCurrentLevelNo(); }

// Built from the values at the time of the call, so it has to run again after the mode, level,
// tutorial state or piece group changes. The feeder takes its rules from the board engine, so this
// serves both.
void TumbrixEngine::handDownLevelRules() {
    board_.setLevelRules(LevelRules{s_.levels.levelManager.getGameMode(), getLevel(), &s_.engine.random(),
                                    isShowingTutorial_, piecesGroup_});
}

void TumbrixEngine::init(std::shared_ptr<engine::Group> gameLayer, std::shared_ptr<engine::Group> effectsLayer) {
    didInit_ = true;
    // Copied before the board's init call below, which moves both layer pointers away and leaves
    // the parameters empty.
    effectsLayer_ = effectsLayer;
    feeder_.setCallback(this, &board_);
    board_.init(MATCH_PIECES, TumbrixDifficulty::PRE_FILLED_ROWS, this, std::move(gameLayer), std::move(effectsLayer));
    s_.levels.comboTracker.init(SCORE_PER_COMBO);
    piecesGroup_ = 1;
}

// --- Touches -------------------------------------------------------------

void TumbrixEngine::processTouch(const engine::TouchEvent& event) {
    // A tap acts on the press and a swipe during the drag, so the other phases need no handling.
    if (event.phase == engine::TouchPhase::began)
        processTouchesDown(event);
    else if (event.phase == engine::TouchPhase::moved)
        processTouchesMove(event);
}

void TumbrixEngine::processTouchesDown(const engine::TouchEvent& event) {
    if (board_.isStateInit()) return;
    // A locked board is let through even when it is not ready, whereas processTouchesMove refuses
    // it.
    if (!board_.isStateReady() && !board_.isBoardLocked()) return;
    if (board_.isNuclearBombExploding() || board_.isGivingBonus()) return;

    // Layout limits, tutorial areas and cell lookup are measured from the centre of the content,
    // while events arrive in content coordinates.
    const double x = event.x - s_.engine.content().centerX();
    const double y = event.y - s_.engine.content().centerY();
    if (isShowingTutorial_) {
        if (!s_.tutorial.isValidTouch(x, y)) return;
        // Read before the pause, so the decision rests on the step the player touched. In step 3
        // the touch is used up by continuing the tutorial; in other steps it goes on as a normal
        // tap.
        const bool stepThree = s_.tutorial.currentStep() == 3;
        pauseTutorial();
        if (stepThree) {
            continueTutorial();
            return;
        }
    }
    const BoardLayout& box = utils_->layout();
    if (x < box.BOARD_TOUCH_AREA_LIMIT_MIN_X || x > box.BOARD_TOUCH_AREA_LIMIT_MAX_X ||
        y < box.BOARD_TOUCH_AREA_LIMIT_MIN_Y || y > box.BOARD_TOUCH_AREA_LIMIT_MAX_Y)
        return;
    const std::optional<CellIndex> index = utils_->getPieceIndex(x, y);
    if (!index || !TumbrixUtils::isValidPieceIndex(*index)) return;

    // Reached by a touch on any valid cell, including one that turns out to match nothing.
    lightning_.resetRandomDestroyPiece(true);
    // A tap on a board that is already empty must not arm the effect again.
    if (board_.getFilledCellsCount() > 0) cleanUpArmed_ = true;
    // A special piece never enters group matching, even when no handler is set for it.
    if (board_.board()[index->row][index->col].value > MAX_PIECES) {
        if (ext_.activateSpecialPieceAtIndex) ext_.activateSpecialPieceAtIndex(*index);
    } else {
        checkGroupMatched(*index, x, y);
    }
}

void TumbrixEngine::processTouchesMove(const engine::TouchEvent& event) {
    if (!board_.isStateReady() || board_.isBoardLocked() || isShowingTutorial_ || !feeder_.canFillRow) return;
    const double x = event.x - s_.engine.content().centerX();
    const double y = event.y - s_.engine.content().centerY();
    const BoardLayout& box = utils_->layout();
    if (x < box.FEEDER_TOUCH_AREA_MIN_X || x > box.FEEDER_TOUCH_AREA_MAX_X || y < box.FEEDER_TOUCH_AREA_MIN_Y ||
        y > box.FEEDER_TOUCH_AREA_MAX_Y)
        return;
    // A move event without movement since the press is not a swipe.
    if (event.x == event.xStart && event.y == event.yStart) return;

    const double dx = std::abs(event.x - event.xStart);
    const double dy = std::abs(event.y - event.yStart);
    bool swipe = false;
    // One axis must stay within 10 while the other covers at least 30. So dx 35 with dy 8 counts,
    // as does dx 8 with dy 40, but dx 35 with dy 12 is too slanted. Distances run from the start
    // of the touch, so later events of the same drag can qualify again; canFillRow and the
    // feeder's own refusal limit the repeats.
    if (dy <= SWIPE_MAX_DRIFT)
        swipe = dx >= SWIPE_MIN_DISTANCE;
    else if (dx <= SWIPE_MAX_DRIFT)
        swipe = dy >= SWIPE_MIN_DISTANCE;
    if (!swipe || isDelayForLevelUp()) return;
    forcePushNewRow();
}

void TumbrixEngine::forcePushNewRow() {
    if (board_.isBoardLocked() || isDelayForLevelUp()) return;
    const std::optional<int> added = feeder_.fillRow();
    // A refused fill and one that added nothing both earn no points. Otherwise five added pieces
    // earn five times the bonus per piece, with no combo factor.
    if (!added || *added <= 0) return;
    const long long points = static_cast<long long>(*added) * FEEDER_BONUS_SCORE_PER_PIECE;
    notifyPoints(points, 0, std::nullopt);
    s_.levels.pointsManager.trackPoints(points);
    view().showFeederBonusScore(points);
}

void TumbrixEngine::checkGroupMatched(CellIndex index, double x, double y) {
    std::optional<GroupMatch> match = board_.checkGroupMatched(index);
    if (match) {
        // Counted before destroyPieces gets hold of the match.
        const int count = static_cast<int>(match->indexList.length());
        board_.destroyPieces(*match);
        piecesDestroyed(count, PiecePos{x, y}, false, false, false);
        return;
    }
    ComboTracker& combo = s_.levels.comboTracker;
    // The miss is recorded first, so the message shows the combo count that results from it.
    combo.misHit();
    view().showComboMessage(combo.getComboCount(), PiecePos{x, y});
}

// --- Destruction and scoring ---------------------------------------------

void TumbrixEngine::piecesDestroyed(int count, std::optional<PiecePos> position, bool playDropSound, bool noAward,
                                    bool longDelay) {
    if (playDropSound) s_.levels.sound.playPieceDropSound(1);
    // Only schedules the fall, so the scoring and the empty-board check below still see the board
    // before anything drops.
    dropPieces(true, longDelay || noAward);
    if (!noAward && count > 0) awardPlayer(count, position);
    if (board_.isBoardClean())
        showCleanUpEffect();
    else
        cleanUpArmed_ = true;
}

void TumbrixEngine::dropPieces(bool deferred, bool longDelay) {
    if (deferred) {
        isWaitingForDropPieces_ = true;
        // A newer request replaces the waiting one, so several destructions in quick succession
        // lead to a single fall, timed from the last of them.
        s_.timers.cancel(dropPieceTimer_);
        dropPieceTimer_ = startTimer(longDelay ? NEXT_FRAME_LONG : NEXT_FRAME, [this] {
            dropPieceTimer_ = {};
            dropPieces(false, false);
        });
        return;
    }
    isWaitingForDropPieces_ = false;
    board_.dropPieces();
}

void TumbrixEngine::awardPlayer(int count, std::optional<PiecePos> position) {
    PointsManager& points = s_.levels.pointsManager;
    ComboTracker& combo = s_.levels.comboTracker;
    const long long base = points.calcPoints(count);
    // The combo is updated before it is read below, so this group counts towards its own
    // multiplier: a base of 50 with a count of 3 after the update awards 150.
    combo.trackCombo(getLevel(), count);
    checkCombo(position);
    const long long awarded = base * combo.getComboCount();
    points.trackPoints(awarded);
    notifyPoints(awarded, count, position);
}

void TumbrixEngine::checkCombo(std::optional<PiecePos> position) {
    const ComboTracker& combo = s_.levels.comboTracker;
    const long long value = combo.calculatePoints(SCORE_PER_COMBO);
    // A value of zero means there is no combo to announce.
    if (value > 0) levels().comboAwarded(value, combo.getComboCount(), position);
}

void TumbrixEngine::notifyPoints(long long points, int count, std::optional<PiecePos> position) {
    levels().pointsAwarded(points, count, position);
}

void TumbrixEngine::showCleanUpEffect() {
    // Once per emptying: several destructions may find the same empty board.
    if (cleanUpPending_ || !cleanUpArmed_) return;
    // Both flags change before the view is called, so a view that calls cleanUpEffectDone straight
    // away finds the effect pending.
    cleanUpPending_ = true;
    cleanUpArmed_ = false;
    view().showCleanUpEffect(*this);
}

void TumbrixEngine::cleanUpEffectDone() {
    // Pays once per effect: a second or stray call finds nothing pending and returns.
    if (!cleanUpPending_) return;
    cleanUpPending_ = false;
    // A combo count of 4 pays four times the constant, a count of 0 pays nothing. The bonus goes
    // straight to the score manager, not through notifyPoints.
    const long long bonus =
        static_cast<long long>(s_.levels.comboTracker.getComboCount()) * CLEAN_BOARD_BONUS_PER_COMBO;
    view().showCleanupScore(bonus);
    s_.levels.pointsManager.trackPoints(bonus);
    s_.levels.scoreManager.updateScore(bonus);
    view().updateScore(s_.levels.scoreManager.getScore());
    // With a level-up waiting, the fall no longer counts as something to wait for; its timer is
    // not cancelled here.
    if (isWaitingForLevelUp_) isWaitingForDropPieces_ = false;
}

// In the tutorial the piece is fed whatever state the board is in, and the tutorial ends.
// Otherwise false means that no piece was added, either because the game is not in a fitting state
// or because the feeder is full.
bool TumbrixEngine::feedSpecialPiece(int value) {
    if (isShowingTutorial_) {
        feeder_.createNextPiece(value, true, false);
        doneTutorial();
        return true;
    }
    if (board_.isStateReady() && feeder_.isRunning() && !board_.isBoardLocked() && !feeder_.isReverse &&
        !panic_.isBlockStormRunning())
        return feeder_.createNextPiece(value, true, false);
    return false;
}

void TumbrixEngine::lifePieceActivated(int count, PiecePos position) {
    s_.levels.holdings.addLife(count);
    view().showLivePieceEffectStart(count, position);
}

void TumbrixEngine::moneyPieceActivated(int stars, PiecePos position) {
    s_.levels.holdings.addMoney(stars);
    view().showStarPieceEffectStart(stars, position);
}

void TumbrixEngine::extraTimeActivated(int seconds) {
    levels().addExtraTime(seconds);
    // A negative amount still reaches the level clock but leaves the feeder's speed alone.
    if (seconds >= 0) feeder_.speedDown(seconds);
}

void TumbrixEngine::showShineEffect() {
    if (!board_.isStateReady()) return;
    engine::Random& random = s_.engine.random();
    // Both ranges start at 1, so row 0 and column 0 are not picked. There is one try per call: if
    // the chosen cell is not ready, no spark appears.
    const int row = random.random(1, BOARD_ROWS - 1);
    const int col = random.random(1, BOARD_COLS - 1);
    if (!board_.board()[row][col].isReady() || !board_.effectsGroup()) return;
    const PiecePos& at = utils_->getPiecePos(row, col);
    s_.levels.effects.createPieceSparkingEffect(at.x, at.y, *board_.effectsGroup());
}
