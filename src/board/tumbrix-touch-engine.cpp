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

// A power-up's item id equals the value of the piece that carries it.
constexpr int ITEM_BOMB_ID = BOMB_PIECE_VALUE;
constexpr engine::Ms NEXT_FRAME = 0.25;
constexpr engine::Ms NEXT_FRAME_LONG = 0.5;
constexpr engine::Ms LIGHTNING_HIT_DELAY = 1000;
constexpr engine::Ms LIGHTNING_TINT_TIME = 300;
constexpr engine::Ms LEVEL_END_DELAY = 500;
constexpr double SWIPE_MIN_DISTANCE = 30;
constexpr double SWIPE_MAX_DRIFT = 10;
const char* const MODAL_SCENE = "scripts.modal";

const engine::Color kRedLightning{1, 0, 0, 1};
const engine::Color kBlueLightning{0, 0.1, 0.8, 1};
const engine::Color kGreenLightning{0.2, 0.5, 0, 1};


bool isColour(int value) { return value >= 1 && value <= MAX_PIECES; }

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
            case PanicEventKind::none: break;
        }
    }
    bool canStartBlockStorm() override {
        return !c_.isShowingTutorial_ && c_.board_.isStateReady() && !c_.board_.isBoardLocked() &&
               !c_.board_.isGivingBonus && !c_.isDelayForLevelUp() && c_.endFlow_ == EndFlow::none;
    }
    std::shared_ptr<engine::Group> sceneGroup() override { return c_.sceneGroup_; }

private:
    TumbrixEngine& c_;
};

namespace {

PanicEventServices panicServices(engine::Engine& e, TVNTimer& timers, GameSound& sound) {
    PanicEventServices s;
    s.timers = &timers;
    s.tweens = &e.tweens();
    s.random = &e.random();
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

TumbrixEngine::TumbrixEngine(TumbrixEngineServices services)
    : s_(services),
      utils_(services.utils),
      board_(utils_),
      feeder_(utils_),
      panicHost_(std::make_unique<PanicHost>(*this)),
      panic_(panicServices(services.engine, services.timers, services.levels.sound), *panicHost_) {
    s_.levels.levelManager.setFlowHooks(this);
    board_.setSound(&s_.levels.sound);
}

TumbrixEngine::~TumbrixEngine() {
    s_.levels.levelManager.setFlowHooks(nullptr);
}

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

void TumbrixEngine::init(std::shared_ptr<engine::Group> gameLayer, std::shared_ptr<engine::Group> effectsLayer) {
    didInit_ = true;
    effectsLayer_ = effectsLayer;
    feeder_.setCallback(this, &board_);
    board_.init(MATCH_PIECES, TumbrixDifficulty::PRE_FILLED_ROWS, this, std::move(gameLayer), std::move(effectsLayer));
    s_.levels.comboTracker.init(SCORE_PER_COMBO);
    piecesGroup_ = 1;
}

// --- Touches -------------------------------------------------------------

void TumbrixEngine::processTouch(const engine::TouchEvent& event) {
    if (event.phase == engine::TouchPhase::began)
        processTouchesDown(event);
    else if (event.phase == engine::TouchPhase::moved)
        processTouchesMove(event);
}

void TumbrixEngine::processTouchesDown(const engine::TouchEvent& event) {
    if (board_.isStateInit()) return;
    if (!board_.isStateReady() && !board_.isBoardLocked()) return;
    if (board_.isNuclearBombExploding || board_.isGivingBonus) return;

    const double x = event.x - s_.engine.content().centerX();
    const double y = event.y - s_.engine.content().centerY();
    if (isShowingTutorial_) {
        if (!s_.tutorial.isValidTouch(x, y)) return;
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

    resetRandomDestroyPiece(true);
    if (board_.getFilledCellsCount() > 0) cleanUpArmed_ = true;
    if (board_.board[index->row][index->col].value > MAX_PIECES) {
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
    if (event.x == event.xStart && event.y == event.yStart) return;

    const double dx = std::abs(event.x - event.xStart);
    const double dy = std::abs(event.y - event.yStart);
    bool swipe = false;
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
    if (!added || *added <= 0) return;
    const long long points = static_cast<long long>(*added) * FEEDER_BONUS_SCORE_PER_PIECE;
    notifyPoints(points, 0, std::nullopt);
    s_.levels.pointsManager.trackPoints(points);
    view().showFeederBonusScore(points);
}

void TumbrixEngine::checkGroupMatched(CellIndex index, double x, double y) {
    std::optional<GroupMatch> match = board_.checkGroupMatched(index);
    if (match) {
        const int count = static_cast<int>(match->indexList.length());
        board_.destroyPieces(*match);
        piecesDestroyed(count, PiecePos{x, y}, false, false, false);
        return;
    }
    ComboTracker& combo = s_.levels.comboTracker;
    combo.misHit();
    view().showComboMessage(combo.getComboCount(), PiecePos{x, y});
}

// --- Destruction and scoring ---------------------------------------------

void TumbrixEngine::piecesDestroyed(int count, std::optional<PiecePos> position, bool playDropSound, bool noAward,
                                    bool longDelay) {
    if (playDropSound) s_.levels.sound.playPieceDropSound(1);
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
    combo.trackCombo(getLevel(), count);
    checkCombo(position);
    const long long awarded = base * combo.getComboCount();
    points.trackPoints(awarded);
    notifyPoints(awarded, count, position);
}

void TumbrixEngine::checkCombo(std::optional<PiecePos> position) {
    const ComboTracker& combo = s_.levels.comboTracker;
    const long long value = combo.calculatePoints(SCORE_PER_COMBO);
    if (value > 0) levels().comboAwarded(value, combo.getComboCount(), position);
}

void TumbrixEngine::notifyPoints(long long points, int count, std::optional<PiecePos> position) {
    levels().pointsAwarded(points, count, position);
}

void TumbrixEngine::showCleanUpEffect() {
    // Once per emptying: several destructions may find the same empty board.
    if (cleanUpPending_ || !cleanUpArmed_) return;
    cleanUpPending_ = true;
    cleanUpArmed_ = false;
    view().showCleanUpEffect(*this);
}

void TumbrixEngine::cleanUpEffectDone() {
    if (!cleanUpPending_) return;
    cleanUpPending_ = false;
    const long long bonus = static_cast<long long>(s_.levels.comboTracker.getComboCount()) * CLEAN_BOARD_BONUS_PER_COMBO;
    view().showCleanupScore(bonus);
    s_.levels.pointsManager.trackPoints(bonus);
    s_.levels.scoreManager.updateScore(bonus);
    view().updateScore(s_.levels.scoreManager.getScore());
    if (isWaitingForLevelUp_) isWaitingForDropPieces_ = false;
}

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
    if (seconds >= 0) feeder_.speedDown(seconds);
}

// --- The helping lightning (Panic) ---------------------------------------

int TumbrixEngine::getDestroyRandomPieceInterval() const {
    return TumbrixDifficulty::getDestroyRandomPieceInterval(getLevel());
}

bool TumbrixEngine::isLightningArmed() const { return s_.timers.isRegistered(randomDestroyTimer_); }

void TumbrixEngine::resetRandomDestroyPiece(bool rearm) {
    s_.timers.cancel(randomDestroyTimer_);
    randomDestroyTimer_ = {};
    if (!isPanic() || !rearm) return;
    randomDestroyTimer_ = startTimer(getDestroyRandomPieceInterval(), [this] {
        randomDestroyTimer_ = {};
        destroyRandomPieceOnBoard();
    });
}

bool TumbrixEngine::isBoardBusyForLightning() const {
    return !board_.isStateReady() || board_.isBoardLocked() || board_.isGivingBonus ||
           levelUpDelay_ > 0 || feeder_.isReverse || panic_.hasNPC();
}

void TumbrixEngine::destroyRandomPieceOnBoard() {
    s_.timers.cancel(randomDestroyTimer_);
    randomDestroyTimer_ = {};
    if (!isPanic() || isShowingContextHelp_ || isShowingTutorial_ || isBoardBusyForLightning()) return;

    std::vector<CellIndex> candidates;
    for (int row = 7; row >= 3; --row)
        for (int col = 8; col >= 3; --col)
            if (isColour(board_.board[row][col].value)) candidates.push_back(CellIndex{row, col});
    if (candidates.size() <= 2) {
        resetRandomDestroyPiece(true);
        return;
    }
    cleanUpArmed_ = true;

    engine::Random& random = s_.engine.random();
    const CellIndex target = candidates[random.random(2, static_cast<int>(candidates.size())) - 1];
    const int kind = random.random(1, 100);
    engine::Color tint = kGreenLightning;
    int extraStrikes = 0;
    if (kind <= 10) {
        tint = kRedLightning;
        extraStrikes = random.random(1, 3);
    } else if (kind <= 70) {
        tint = kBlueLightning;
        extraStrikes = random.random(3, 6);
    }
    view().changeColor(tint);
    startTimer(LIGHTNING_TINT_TIME, [this] { view().resetColor(); });
    s_.levels.sound.playLightingHitSound();
    board_.lockBoard(true);

    if (kind > 70)
        strikeColumn(target);
    else
        strikePoint(target, extraStrikes);

    if (lightningHitsLeft_ == 0) board_.lockBoard(false);
    resetRandomDestroyPiece(true);
}

void TumbrixEngine::strikeColumn(CellIndex target) {
    auto finalCount = std::make_shared<int>(0);
    for (int row = BOARD_ROWS - 1; row >= 0; --row) {
        TumbrixCell& cell = board_.board[row][target.col];
        if (!cell.isReady()) continue;
        cell.enableDestroyWhenFrozen();
        ++*finalCount;
        ++lightningHitsLeft_;
        const CellIndex hit{row, target.col};
        board_.startEngineTimer(LIGHTNING_HIT_DELAY, [this, hit, finalCount] { destroyCellByLighting(hit, *finalCount); });
    }
    const PiecePos& bottom = utils_->getPiecePos(BOARD_ROWS - 1, target.col);
    utils_->createLightning(bottom.x, bottom.y, bottom.x, bottom.y - s_.engine.content().viewableHeight(),
                            board_.effectsGroup.get());
    s_.levels.sound.playLightingHitSound();
    counter_ = *finalCount;
}

void TumbrixEngine::strikePoint(CellIndex target, int extraStrikes) {
    engine::Random& random = s_.engine.random();
    auto finalCount = std::make_shared<int>(1);
    counter_ = 0;
    const PiecePos from = utils_->getPiecePos(target.row, target.col);
    utils_->createLightning(from.x, from.y, from.x, from.y - s_.engine.content().viewableHeight(),
                            board_.effectsGroup.get());
    ++lightningHitsLeft_;
    board_.startEngineTimer(LIGHTNING_HIT_DELAY, [this, target, finalCount] { destroyCellByLighting(target, *finalCount); });
    s_.levels.sound.playLightingHitSound();

    std::vector<CellIndex> neighbours;
    for (int row = target.row - 3; row <= target.row + 3; ++row)
        for (int col = target.col - 3; col <= target.col + 3; ++col)
            if (TumbrixUtils::isValidPieceIndex(CellIndex{row, col}) && isColour(board_.board[row][col].value))
                neighbours.push_back(CellIndex{row, col});
    for (int i = 0; i <= extraStrikes; ++i) {
        const CellIndex drawn{random.random(target.row - 3, target.row + 3), random.random(target.col - 3, target.col + 3)};
        for (auto it = neighbours.begin(); it != neighbours.end(); ++it) {
            if (!(*it == drawn)) continue;
            const PiecePos to = utils_->getPiecePos(drawn.row, drawn.col);
            utils_->createLightning(from.x, from.y, to.x, to.y, board_.effectsGroup.get());
            ++*finalCount;
            counter_ = *finalCount;
            ++lightningHitsLeft_;
            board_.startEngineTimer(LIGHTNING_HIT_DELAY,
                                    [this, drawn, finalCount] { destroyCellByLighting(drawn, *finalCount); });
            neighbours.erase(it);
            break;
        }
        board_.startEngineTimer(LIGHTNING_HIT_DELAY, [this] { s_.levels.sound.playLightingHitSound(); });
    }
}

void TumbrixEngine::destroyCellByLighting(CellIndex cell, int count) {
    if (TumbrixUtils::isValidPieceIndex(cell)) board_.board[cell.row][cell.col].lightingDestroy(board_.effectsGroup.get(), 0);
    if (lightningHitsLeft_ > 0 && --lightningHitsLeft_ == 0) board_.lockBoard(false);
    if (counter_ <= count) piecesDestroyed(0, std::nullopt, false, true, false);
}

void TumbrixEngine::showShineEffect() {
    if (!board_.isStateReady()) return;
    engine::Random& random = s_.engine.random();
    const int row = random.random(1, BOARD_ROWS - 1);
    const int col = random.random(1, BOARD_COLS - 1);
    if (!board_.board[row][col].isReady() || !board_.effectsGroup) return;
    const PiecePos& at = utils_->getPiecePos(row, col);
    s_.levels.effects.createPieceSparkingEffect(at.x, at.y, *board_.effectsGroup);
}

// --- Difficulty ----------------------------------------------------------

int TumbrixEngine::getMaxPieces() { return TumbrixDifficulty::getMaxPieces(getLevel()); }

int TumbrixEngine::getPreFilledRows() { return TumbrixDifficulty::getPreFilledRows(getLevel(), isShowingTutorial_); }

int TumbrixEngine::getGenSameColorChance(bool forFill) {
    if (forFill) return TumbrixDifficulty::getFillSameColorChance(getLevel());
    return TumbrixDifficulty::getFeedSameColorChance(getLevel(), s_.engine.random());
}

double TumbrixEngine::calcPieceFeederSpeedForLevel() {
    return TumbrixDifficulty::calcPieceFeederSpeedForLevel(isPanic(), getLevel());
}

int TumbrixEngine::calcRequiredRowsForLevel() const { return TumbrixDifficulty::calcRequiredRowsForLevel(getLevel()); }

int TumbrixEngine::getProgress() const { return TumbrixDifficulty::getProgress(feeder_.getRow(), getLevel()); }

int TumbrixEngine::calcPiecesGroup() {
    const LevelManager& lm = levels();
    return TumbrixDifficulty::calcPiecesGroup(lm.isInTumbrixMode(), lm.isIn60sMode(), getLevel(), s_.engine.random());
}

int TumbrixEngine::getSpecialPiecesAppearChance() { return TumbrixDifficulty::getSpecialPiecesAppearChance(isIn60sMode()); }

std::optional<int> TumbrixEngine::takeCollectible(std::vector<int>& items) {
    const bool drawn = s_.engine.random().random(1, 100) <= getSpecialPiecesAppearChance();
    if (!drawn || items.empty()) return std::nullopt;
    const int id = items.back();
    items.pop_back();
    return id;
}

std::optional<int> TumbrixEngine::getCollectiblePieceId() { return takeCollectible(s_.levels.grid.collectibleItems); }

std::optional<int> TumbrixEngine::getCollectibleStarPieceId() {
    return takeCollectible(s_.levels.grid.collectibleStarItems);
}

LockPieceChance TumbrixEngine::getLockPieceChance() {
    return TumbrixDifficulty::getLockPieceChance(isPanic(), getLevel(), s_.engine.random());
}

int TumbrixEngine::getFrozenPieceChance() {
    return TumbrixDifficulty::getFrozenPieceChance(isPanic(), getLevel(), s_.engine.random());
}

int TumbrixEngine::getDropNewPieceFromTopChance() {
    return TumbrixDifficulty::getDropNewPieceFromTopChance(getLevel(), s_.engine.random());
}

bool TumbrixEngine::isSlowFeederPieceAvailable() {
    return TumbrixDifficulty::isSlowFeederPieceAvailable(isIn60sMode(), getLevel());
}
bool TumbrixEngine::isStopFeederPieceAvailable() {
    return TumbrixDifficulty::isStopFeederPieceAvailable(isIn60sMode(), getLevel());
}
bool TumbrixEngine::isColorDestroyPieceAvailable() {
    return TumbrixDifficulty::isColorDestroyPieceAvailable(isIn60sMode(), getLevel());
}
bool TumbrixEngine::isCrossDestroyPieceAvailable() {
    return TumbrixDifficulty::isCrossDestroyPieceAvailable(isIn60sMode(), getLevel());
}
bool TumbrixEngine::isNuclearBombPieceAvailable() {
    return TumbrixDifficulty::isNuclearBombPieceAvailable(isIn60sMode(), getLevel());
}
bool TumbrixEngine::isOneLifePieceAvailable() { return !isIn60sMode() && isLifePieceAvailable_; }
bool TumbrixEngine::isTwoLivesPieceAvailable() { return !isIn60sMode() && getLevel() >= 6 && isLifePieceAvailable_; }
bool TumbrixEngine::isExtraTimePieceAvailable() { return isIn60sMode() && s_.engine.random().random(1, 100) <= 20; }

void TumbrixEngine::determindLifePieceAvailability() {
    isLifePieceAvailable_ = !isIn60sMode() && s_.engine.random().random(1, 100) <= 25;
}

// --- Starting a game and a level -----------------------------------------

void TumbrixEngine::newGame() {
    didInit_ = true;
    isLoadingGame_ = false;
    isShowingTutorial_ = false;
    isWaitingForDropPieces_ = false;
    levels().reset();
    levels().newGame();
    resetForGame();
    newLevel();
    finishedSlowFeederEffect();
    finishedStopFeederEffect();
}

void TumbrixEngine::resetForGame() {
    panic_.stopNPC(false);     // before the board reset, which drops every hold
    board_.resetBoard(false);  // cancels a strike's pending hits with the lock they held
    lightningHitsLeft_ = 0;
    // A clean-board effect, a wait, a countdown, a level's end, an overflow's
    // watch or a Panic event of the game left behind ended with it.
    cleanUpPending_ = false;
    cleanUpArmed_ = true;
    isWaitingForLevelUp_ = false;
    stopDelayForLevelUp();
    for (engine::TimerId* id : {&waitForLevelUpTimer_, &levelEndTimer_, &gameOverWatch_}) {
        s_.timers.cancel(*id);
        *id = {};
    }
    resetRandomDestroyPiece(false);
}

void TumbrixEngine::newLevel() {
    levelUpDelay_ = -1;
    endFlow_ = EndFlow::none;
    gameOverReported_ = false;
    determindLifePieceAvailability();
    piecesGroup_ = calcPiecesGroup();
    feeder_.init();
    if (!s_.levels.records.state().showedTutorial) {
        isShowingTutorial_ = true;
        const TutorialBoardInfo info = board_.fillBoardForTutorial(true);
        s_.tutorial.init(info);
    } else {
        board_.fillBoard(true);
    }
    s_.levels.pointsManager.init(getLevel(), SCORE_PER_PIECE);
    s_.levels.comboTracker.reset();
    levels().resetTimer();
}

void TumbrixEngine::boardFilled() {
    levels().boardFilled();
    cleanUpArmed_ = true;
    feeder_.reset();
    feeder_.resetSpeed();
    if (isLoadingGame_) {
        isLoadingGame_ = false;
        levels().continueLevel();
    } else {
        levels().startLevel();
        if (isShowingTutorial_) {
            startTutorial();
            return;
        }
    }
    feeder_.start();
    showGameContextHelp();
}

void TumbrixEngine::startTutorial() {
    if (!isShowingTutorial_) return;
    levels().pauseLevel();
    // Step 4 asks for the bomb: hand one over whenever none is held, an
    // entry worn down to 0 included.
    if (s_.levels.holdings.getItemCount(ITEM_BOMB_ID) < 1) {
        s_.levels.holdings.addItem(ITEM_BOMB_ID, 1);
        s_.levels.grid.refresh(false);
    }
    s_.tutorial.start();
}

void TumbrixEngine::pauseTutorial() {
    if (isShowingTutorial_) s_.tutorial.wait();
}

void TumbrixEngine::continueTutorial() {
    if (!isShowingTutorial_) return;
    if (!s_.tutorial.start()) doneTutorial();
}

void TumbrixEngine::doneTutorial() {
    if (!isShowingTutorial_) return;
    isShowingTutorial_ = false;
    s_.tutorial.destroy();
    s_.tutorial.done();
    levels().resumeLevel();
    feeder_.start();
    s_.levels.records.state().showedTutorial = true;
    s_.levels.records.saveState();
    s_.levels.sgs.reportPlayedGameMode(levels().getGameMode());
    showGameContextHelp();
}

bool TumbrixEngine::showGameContextHelp() {
    PlayerState& state = s_.levels.records.state();
    const std::string key = std::to_string(levels().getGameMode());
    if (state.showedGameContextHelp[key]) return false;
    if (isIn60sMode()) s_.levels.timerManager.pause();
    feeder_.pause();
    ModalParams params;
    params.target = "help";
    params.id = "gameModeContext";
    params.mode = levels().getGameMode();
    // The overlay keeps this callback (and this build answers a help page's
    // close on the next frame): it dies with the game that opened the help,
    // whichever game is running when it comes.
    params.onClose = [this, alive = std::weak_ptr<const void>(lifetime_)] {
        if (alive.expired()) return;
        if (isIn60sMode()) s_.levels.timerManager.resume();
        feeder_.resume();
        isShowingContextHelp_ = false;
    };
    s_.levels.dialogs.showOverlay(MODAL_SCENE, OverlayOptions{"fade", 1000, false}, std::move(params));
    state.showedGameContextHelp[key] = true;
    s_.levels.records.saveState();
    isShowingContextHelp_ = true;
    return true;
}

// --- Rows and progress ---------------------------------------------------

void TumbrixEngine::willPushNewRow() { feeder_.stop(); }

void TumbrixEngine::isPushingNewRow(bool /*row1Occupied*/, bool /*row2Occupied*/) { view().showSwipeMessage(); }

void TumbrixEngine::rowPushed() {
    cleanUpArmed_ = true;
    if (!isIn60sMode() && !notifyProgressChecked(true)) return;
    feeder_.newRow();
    if (isPanic()) panic_.rowPushed(getLevel());
}

bool TumbrixEngine::notifyProgressChecked(bool check) {
    const int progress = getProgress();
    levels().progressUpdate(progress);
    if (check && progress >= 100) {
        prepareDelayForLevelUp();
        return false;
    }
    return true;
}

void TumbrixEngine::cancelWaitingPush() { board_.cancelPushNewRow(); }

// --- The level's end -----------------------------------------------------

void TumbrixEngine::prepareDelayForLevelUp() {
    // One end-of-level flow per level: an overflow already under way wins.
    if (endFlow_ != EndFlow::none) return;
    endFlow_ = EndFlow::levelUp;
    cancelWaitingPush();
    feeder_.stop();
    resetRandomDestroyPiece(false);
    levelUpDelay_ = LEVEL_UP_DELAY;
    s_.timers.cancel(levelUpDelayTimer_);
    levelUpDelayTimer_ = startTimer(1000, [this] { delayForLevelUp(); }, 0);
    feeder_.clear();
    finishedSlowFeederEffect();
    finishedStopFeederEffect();
    panic_.stopNPC(true);
}

void TumbrixEngine::stopDelayForLevelUp() {
    s_.timers.cancel(levelUpDelayTimer_);
    levelUpDelayTimer_ = {};
}

void TumbrixEngine::delayForLevelUp() {
    if (levelUpDelay_ <= 0) return;
    --levelUpDelay_;
    view().showDelayForLevelUp(levelUpDelay_, isIn60sMode());
    if (levelUpDelay_ == 0) {
        stopDelayForLevelUp();
        prepareLevelUp();
    }
}

void TumbrixEngine::prepareLevelUp() {
    board_.prepareLevelUp();
    levels().completeLevel();
    s_.timers.cancel(waitForLevelUpTimer_);
    waitForLevelUpTimer_ = startTimer(1000, [this] { waitForLevelUp(); }, 0);
    finishedSlowFeederEffect();
    finishedStopFeederEffect();
}

void TumbrixEngine::waitForLevelUp() {
    isWaitingForLevelUp_ = true;
    if (!board_.isBoardReady(false)) return;
    s_.timers.cancel(waitForLevelUpTimer_);
    waitForLevelUpTimer_ = {};
    isWaitingForLevelUp_ = false;
    board_.waitForLevelUp();
    if (ext_.readyForLevelUp)
        ext_.readyForLevelUp();
    else
        doneAwardBonus();
}

void TumbrixEngine::initLevelBonus() { bonusScore_ = 0; }

void TumbrixEngine::prepareBonus() { view().showBonusScore(0); }

void TumbrixEngine::awardBonus(int row, int /*col*/) {
    s_.levels.sound.playBonusBlockDestroySound(row / 10.0);
    const int points = row <= 3 ? 1 : row <= 6 ? 3 : row <= 8 ? 5 : 10;
    bonusScore_ += points;
    notifyPoints(points, 0, std::nullopt);
    view().showBonusScore(bonusScore_);
    s_.levels.pointsManager.trackPoints(points);
}

void TumbrixEngine::awardBombBonus(int row, int col) {
    const long long points = static_cast<long long>(row) * 50;
    const PiecePos at = utils_->getPiecePos(row, col);
    view().showBombBonusEffect(points, at);
    notifyPoints(points, 0, at);
    s_.levels.pointsManager.trackPoints(points);
}

void TumbrixEngine::doneAwardBonus() {
    view().hideBonusScore();
    if (!levels().checkVideoAds([this] { continueAfterBonus(); })) {
        s_.levels.ads.showLevelUpAd();
        continueAfterBonus();
    }
}

void TumbrixEngine::continueAfterBonus() {
    if (isIn60sMode()) {
        levels().submitScore();
        s_.timers.cancel(levelEndTimer_);
        levelEndTimer_ = startTimer(LEVEL_END_DELAY, [this] {
            levelEndTimer_ = {};
            s_.rounds.startFrenzyPrizeWheel([this] { luckySpinClosed(); });
        });
        return;
    }
    s_.rounds.hideHud();
    readyForLevelUp();
}

void TumbrixEngine::readyForLevelUp() {
    s_.timers.cancel(levelEndTimer_);
    levelEndTimer_ = startTimer(LEVEL_END_DELAY, [this] {
        levelEndTimer_ = {};
        clearBoardForNextLevel();
    });
    levels().newLevel();
}

void TumbrixEngine::clearBoardForNextLevel() {
    if (ext_.clearBoard) {
        ext_.clearBoard(true);
        return;
    }
    board_.resetBoard(false);
    boardCleared();
    notifyLevelUp();
}

void TumbrixEngine::notifyLevelUp() {
    newLevel();
    view().showComboMessage(1, std::nullopt);
}

void TumbrixEngine::boardCleared() { levels().boardCleared(); }

void TumbrixEngine::luckySpinClosed() {
    s_.rounds.hideHud();
    ModalParams params;
    params.target = "dialog";
    params.id = "replay60sMode";
    params.title = s_.levels.text.lookup("Level Complete");
    s_.levels.dialogs.showOverlay(MODAL_SCENE, kDialogOverlay, std::move(params));
}

void TumbrixEngine::lockBoard(bool locked) {
    if (locked) {
        feeder_.pause();
        levels().pauseLevel();
    } else {
        feeder_.resume();
        levels().resumeLevel();
    }
}

void TumbrixEngine::speedUpFeeder() { feeder_.speedUp(); }

void TumbrixEngine::increaseScoreMultiplier() { s_.levels.pointsManager.increaseScorePerPiece(); }

void TumbrixEngine::finishedSlowFeederEffect() {
    if (ext_.finishedSlowFeederEffect) ext_.finishedSlowFeederEffect();
}

void TumbrixEngine::finishedStopFeederEffect() {
    if (ext_.finishedStopFeederEffect) ext_.finishedStopFeederEffect();
}

// --- Overflow and the end of a game --------------------------------------

void TumbrixEngine::prepareGameOver() {
    // One end-of-level flow per level: a level-up countdown already under way wins.
    if (endFlow_ != EndFlow::none) return;
    endFlow_ = EndFlow::gameOver;
    feeder_.stop();
    levels().pauseLevel();
    resetRandomDestroyPiece(false);
    if (board_.isBoardReady(true))
        readyForGameOver();
    else {
        board_.prepareGameOver();
        watchGameOver();
    }
    finishedSlowFeederEffect();
    finishedStopFeederEffect();
    feeder_.clear();
    panic_.stopNPC(true);
}

void TumbrixEngine::readyForGameOver() {
    // Once per overflow: the settled board and the watch both lead here.
    if (gameOverReported_) return;
    gameOverReported_ = true;
    levels().gameOver();
}

void TumbrixEngine::endGame(bool cancelAll) {
    if (didInit_ && ext_.saveGame) ext_.saveGame();
    didInit_ = false;
    if (cancelAll) {
        s_.engine.tweens().cancelAll();
        s_.timers.cancelAll();
    } else {
        s_.timers.cancel(dropPieceTimer_);
        dropPieceTimer_ = {};
    }
    board_.endGame();
    lightningHitsLeft_ = 0;
    feeder_.stop();
    stopDelayForLevelUp();
    levels().endGame();
    resetRandomDestroyPiece(false);
    panic_.stopNPC(false);
    s_.levels.effects.stopShine();
}

void TumbrixEngine::destroy() {
    view().removeBoard();
    s_.levels.grid.destroy();
    if (ext_.removeSlowFeederEffect) ext_.removeSlowFeederEffect();
}
