// The game controller's game over, end of a game and saved game: the parts
// of TumbrixEngine that run an overflow to the game-over dialog (with a
// watch over a board that waits for it), end and leave a game, and assemble
// and restore a SavedGame.

#include "board/tumbrix-touch-engine.h"

#include "levels/level-context.h"
#include "platform/engine.h"
#include "tvn/timer.h"

namespace {
// How often a board waiting for the game over is looked at, and how many
// looks it gets to settle by itself before the dialog opens regardless.
constexpr engine::Ms kGameOverWatchInterval = 1000;
constexpr int kGameOverWatchLooks = 5;
}  // namespace

FeederData TumbrixEngine::getFeederData() const {
    return FeederData{feeder_.getRow(), feeder_.getSpeed(), feeder_.getSpeedIncrement()};
}

void TumbrixEngine::saveGame() {
    // A game is in progress only once one was started or loaded: a suspend
    // before that must not overwrite the mode's saved game with an empty one.
    if (!didInit_ || board_.isStateInit() || !savedGames_) return;
    savedGames_->saveAudit();
    savedGames_->saveGame(levels().getGameMode(), isGameOverFlow() ? overflowedGame() : runningGame());
    savedGames_->saveCloudHoldings();
}

SavedGame TumbrixEngine::runningGame() const {
    return SavedGame{levelDataToRecord(s_.levels.levelManager.getSaveLevelData()),
                     pointDataToRecord(s_.levels.pointsManager.getSavePointData()), getFeederData().toRecord(),
                     getSaveBoardData().toRecord()};
}

SavedGame TumbrixEngine::overflowedGame() const {
    // The overflowed board, row 0 full, would overflow again at the first
    // push of a continued game and cost another life. What the game-over
    // dialog's Continue does is saved instead: the level replayed from a
    // fresh board with the game's score, written as the level before it
    // completed, which a continued game starts anew. Before the dialog has
    // come (the board still settling), an overflow that will end the game
    // saves a game that is over.
    const LevelManager& lm = s_.levels.levelManager;
    LevelData level = lm.getSaveLevelData();
    if (level.isGameOver) return runningGame();
    if (!gameOverReported_ && lm.overflowEndsGame()) {
        SavedGame over = runningGame();
        over.levelData["isGameOver"] = true;
        return over;
    }
    level.level -= 1;
    level.levelCompleted = true;
    level.remainingTime = 0;
    level.elapseTime = 0;
    level.collectibleItems.clear();
    level.collectibleStarItems.clear();
    FeederData feeder;
    return SavedGame{levelDataToRecord(level), pointDataToRecord(PointData{}), feeder.toRecord(),
                     BoardData{}.toRecord()};
}

bool TumbrixEngine::loadGame(const SavedGame& game) {
    std::string problem;
    const std::optional<SavedGameParts> parts = readSavedGame(game, levels().getGameMode(), problem);
    if (!parts) {
        // The player's record is kept aside, as a file that does not parse
        // is, before the new game's first save could overwrite it.
        const std::string kept = savedGames_ ? savedGames_->setAsideRefused(levels().getGameMode()) : "";
        s_.engine.log().print("ERROR: invalid game data! (" + problem + (kept.empty() ? "" : "; " + kept) +
                              "); a new game starts");
        newGame();
        return false;
    }
    // A continued game starts from a stopped feeder (its board fill starts
    // it): a tick of the game left behind must not feed or drop during the load.
    feeder_.stop();
    // Whatever the game left behind still runs ends first, as for a new game.
    resetForGame();
    didInit_ = true;
    isLoadingGame_ = true;
    isWaitingForDropPieces_ = false;
    // A tutorial cut short by the load takes its coach marks with it.
    if (isShowingTutorial_) s_.tutorial.done();
    isShowingTutorial_ = false;
    endFlow_ = EndFlow::none;
    gameOverReported_ = false;
    levels().loadLevelData(parts->level);
    levelUpDelay_ = -1;
    isLifePieceAvailable_ = false;
    piecesGroup_ = calcPiecesGroup();
    handDownLevelRules();
    s_.levels.pointsManager.init(parts->level.level, SCORE_PER_PIECE);
    s_.levels.pointsManager.loadData(parts->points);
    feeder_.init();
    feeder_.setRow(parts->feeder.rowsCount);
    feeder_.setSpeedIncrement(parts->feeder.speedIncrement);
    notifyProgressChecked(false);
    finishedSlowFeederEffect();
    finishedStopFeederEffect();
    s_.levels.comboTracker.reset();
    if (levels().isLevelCompleted()) {
        levels().newLevel();
        handDownLevelRules();
        newLevel();
        return true;
    }
    board_.loadGame(&*parts->board, true);
    // An empty saved board is ready at once and drops nothing in.
    if (board_.isStateReady()) boardFilled();
    return true;
}

void TumbrixEngine::watchGameOver() {
    s_.timers.cancel(gameOverWatch_);
    gameOverWatchTicks_ = 0;
    gameOverWatch_ = startTimer(
        kGameOverWatchInterval,
        [this] {
            if (gameOverReported_ || !board_.isStatePreGameOver()) {
                s_.timers.cancel(gameOverWatch_);
                gameOverWatch_ = {};
                return;
            }
            if (++gameOverWatchTicks_ >= kGameOverWatchLooks) {
                s_.timers.cancel(gameOverWatch_);
                gameOverWatch_ = {};
                readyForGameOver();
                return;
            }
            // The board refuses every unlock while it waits for the game
            // over, so a lock held by an effect, a storm or the lightning
            // would never be let go; and a push that met row 0 never reports
            // its end. Let go of both and settle the board by a gravity pass.
            board_.settleForGameOver(isWaitingForDropPieces_);
        },
        0);
}

void TumbrixEngine::prepareGameOver() {
    // One end-of-level flow per level: a level-up countdown already under way wins.
    if (endFlow_ != EndFlow::none) return;
    endFlow_ = EndFlow::gameOver;
    feeder_.stop();
    levels().pauseLevel();
    lightning_.resetRandomDestroyPiece(false);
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
    lightning_.forgetPendingHits();
    feeder_.stop();
    stopDelayForLevelUp();
    levels().endGame();
    lightning_.resetRandomDestroyPiece(false);
    panic_.stopNPC(false);
    s_.levels.effects.stopShine();
}

void TumbrixEngine::destroy() {
    view().removeBoard();
    s_.levels.grid.destroy();
    if (ext_.removeSlowFeederEffect) ext_.removeSlowFeederEffect();
}
