// The game controller's difficulty and level flow: the parts of
// TumbrixEngine that hand the level's rules down to the board engine and
// answer the feeder what only the running game knows (the collectibles, the
// life flag), start a game and each level (the tutorial and the first game's
// mode help included), follow the row pushes to the level's progress and
// run the level's end: the six-second countdown, the wait for a settled
// board, the level bonus and the hand over to the next level (or, in
// Frenzy, to the prize wheel).

#include "board/tumbrix-touch-engine.h"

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
constexpr engine::Ms LEVEL_END_DELAY = 500;
const char* const MODAL_SCENE = "scripts.modal";

}  // namespace

// --- Difficulty ----------------------------------------------------------

int TumbrixEngine::calcRequiredRowsForLevel() const { return TumbrixDifficulty::calcRequiredRowsForLevel(getLevel()); }

int TumbrixEngine::getProgress() const { return TumbrixDifficulty::getProgress(feeder_.getRow(), getLevel()); }

int TumbrixEngine::calcPiecesGroup() {
    const LevelManager& lm = levels();
    return TumbrixDifficulty::calcPiecesGroup(lm.isInTumbrixMode(), lm.isIn60sMode(), getLevel(), s_.engine.random());
}

std::optional<int> TumbrixEngine::takeCollectible(std::vector<int>& items) {
    const bool drawn = s_.engine.random().random(1, 100) <= levelRules().getSpecialPiecesAppearChance();
    if (!drawn || items.empty()) return std::nullopt;
    const int id = items.back();
    items.pop_back();
    return id;
}

std::optional<int> TumbrixEngine::getCollectiblePieceId() { return takeCollectible(s_.levels.grid.collectibleItems); }

std::optional<int> TumbrixEngine::getCollectibleStarPieceId() {
    return takeCollectible(s_.levels.grid.collectibleStarItems);
}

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
    handDownLevelRules();
    resetForGame();
    newLevel();
    finishedSlowFeederEffect();
    finishedStopFeederEffect();
}

void TumbrixEngine::resetForGame() {
    panic_.stopNPC(false);     // before the board reset, which drops every hold
    board_.resetBoard(false);  // cancels a strike's pending hits with the lock they held
    lightning_.forgetPendingHits();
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
    lightning_.resetRandomDestroyPiece(false);
}

void TumbrixEngine::newLevel() {
    levelUpDelay_ = -1;
    endFlow_ = EndFlow::none;
    gameOverReported_ = false;
    determindLifePieceAvailability();
    piecesGroup_ = calcPiecesGroup();
    feeder_.init();
    const bool coached = !s_.levels.records.state().showedTutorial;
    if (coached) isShowingTutorial_ = true;
    handDownLevelRules();
    if (coached) {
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
    handDownLevelRules();
    s_.tutorial.destroy();
    s_.tutorial.done();
    levels().resumeLevel();
    feeder_.start();
    s_.levels.records.state().showedTutorial = true;
    s_.levels.records.saveState();
    s_.levels.sgs.reportPlayedGameMode(gameModeNumber(levels().getGameMode()));
    showGameContextHelp();
}

bool TumbrixEngine::showGameContextHelp() {
    PlayerState& state = s_.levels.records.state();
    const std::string key = std::to_string(gameModeNumber(levels().getGameMode()));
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
    lightning_.resetRandomDestroyPiece(false);
    levelUpDelay_ = LEVEL_UP_DELAY;
    s_.timers.cancel(levelUpDelayTimer_);
    levelUpDelayTimer_ = startTimer(
        1000, [this] { delayForLevelUp(); }, 0);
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
    waitForLevelUpTimer_ = startTimer(
        1000, [this] { waitForLevelUp(); }, 0);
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
    handDownLevelRules();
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
