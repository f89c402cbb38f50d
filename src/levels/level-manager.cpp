/*
 * Runs the flow of a game from new game through level start, completion and overflow to the
 * closing dialogs. The flags isGameOver_, levelCompleted_ and dontResetLevel_ tie the steps
 * together: they decide which late events are ignored and whether the next reset replays the level
 * or starts over. Frenzy runs on the clock and spends energy, while the other modes run on lives
 * and a progress meter. A saved game goes through loadLevelData first and then continueLevel,
 * which passes the saved times to the clock.
 */
#include "levels/level-manager.h"

#include <memory>
#include <utility>

#include "grid/tumbrix-constants.h"
#include "levels/dialog-opener.h"
#include "levels/energy-source.h"
#include "levels/game-board-view.h"
#include "levels/holdings.h"
#include "levels/level-effects.h"
#include "levels/player-records.h"
#include "levels/power-up-grid.h"
#include "levels/score-manager.h"
#include "levels/text-lookup.h"
#include "platform/log.h"
#include "player/ads.h"
#include "player/analytics.h"
#include "player/facebook.h"
#include "player/sgs.h"
#include "sound/game-sound.h"
#include "tvn/timer.h"

namespace {

constexpr int FRENZY_SECONDS = FRENZY_LEVEL_SECONDS;
// The offer and thank-you texts below spell out the number 5 and serve as lookup keys, so a new
// amount means changing those strings and their translations too.
constexpr int VIDEO_REWARD_STARS = 5;
constexpr engine::Ms GAME_OVER_DIALOG_DELAY = 500;
const char* const MODAL_SCENE = "scripts.modal";

std::string highlighted(const std::string& text) { return std::string(TEXT_HIGHLIGHT_COLOR) + text + "</span>"; }

}  // namespace

// Apart from the app info, the services are held as references, so the objects behind them must
// outlive this manager.
LevelManager::LevelManager(LevelManagerServices services) : s_(std::move(services)) {}

// The pending timer's callback captures this, so it must not fire after destruction.
LevelManager::~LevelManager() { s_.timers.cancel(gameOverDialogTimer_); }

void LevelManager::setGameBoard(GameBoardView* board) { board_ = board; }

// Falls back to noGameBoard() when no screen is set, which is why callers use the result without a
// null check.
GameBoardView& LevelManager::board() { return board_ ? *board_ : noGameBoard(); }

// The event id joins the mode's word and the action with a colon, so the same action is counted
// separately for each mode.
void LevelManager::logEvent(const std::string& action, std::optional<int> level, std::optional<int> livesLeft) {
    AnalyticsEventParams params;
    params.event_id = gameModeWord(gameMode_) + ":" + action;
    params.level = level;
    params.livesLeft = livesLeft;
    s_.analytics.logEvent("design", params);
}

void LevelManager::init() {
    loadBgCount_ = 0;
    s_.effects.initShine();
}

// Frenzy gets energy and star displays with the timer meter; the other modes get level and lives
// displays with the progress meter.
void LevelManager::setGameMode(GameMode mode) {
    gameMode_ = mode;
    if (isIn60sMode()) {
        board().createEnergyText();
        board().updateEnergy(s_.energy.getEnergy());
        board().createStarText();
        board().updateStars(s_.holdings.getMoney());
    } else {
        board().createLevelText();
        board().createLivesText();
    }
    s_.grid.showItems();
    board().updateGameMode(mode);
    board().setProgressMeterVisible(!isIn60sMode());
    board().setTimerMeterVisible(isIn60sMode());
    if (s_.records.state().showedTutorial) s_.sgs.reportPlayedGameMode(gameModeNumber(mode));
}

// After a lost life, gameOver has set dontResetLevel_, so score and lives stay as they are. Level
// 4 drops to 3 here and newLevel brings it back to 4. The flag is cleared afterwards, so it holds
// for one reset.
void LevelManager::reset() {
    if (dontResetLevel_) {
        --levelNo_;  // the coming newLevel raises it again: the level replays
    } else {
        levelNo_ = 0;
        if (!isIn60sMode()) s_.holdings.resetLife();
        s_.score.init();
    }
    dontResetLevel_ = false;
    levelCompleted_ = false;
    remainingTime_ = 0;
    elapseTime_ = 0;
    board().updateScore(s_.score.getScore());
    if (!isIn60sMode()) board().updateLives(s_.holdings.getLife());
}

void LevelManager::newGame() {
    if (isIn60sMode()) s_.clock.init(FRENZY_SECONDS, TimerManager::LEVEL_TIMER_ID, this);
    logEvent("new");
    newLevel();
}

// Raises the level number and, in Frenzy, pays one energy and zeroes the score. Both happen here
// and not in beginLevel, so continuing a saved game neither skips a level nor costs energy.
void LevelManager::newLevel() {
    s_.sound.playLevelStartSound();
    isGameOver_ = false;
    levelCompleted_ = false;
    ++levelNo_;
    board().updateScore(s_.score.getScore());
    board().showComboMessage(1, std::nullopt);
    if (isIn60sMode()) {
        s_.energy.useEnergy(1);
        board().updateEnergy(s_.energy.getEnergy());
        resetTimer();
        s_.score.setScore(0);
        board().updateScore(0);
    } else {
        board().updateLevel(levelNo_);
    }
    s_.grid.initCollectibleItems(gameMode_);
    s_.grid.initCollectibleStarItems(gameMode_);
    s_.sgs.reportReachedLevel(levelNo_);
}

void LevelManager::startLevel() { beginLevel(false); }

void LevelManager::beginLevel(bool continued) {
    // boardCleared uses this count of begun levels to decide when to change the background.
    ++loadBgCount_;
    s_.sound.stopLevelStartSound();
    s_.sound.startMusic(GAME_MUSIC);
    s_.effects.startShine();
    if (isIn60sMode()) {
        s_.clock.init(FRENZY_SECONDS, TimerManager::LEVEL_TIMER_ID, this);
        // A positive value comes from loadLevelData, since reset zeroes it. The saved times go in
        // after init and before start, so the clock runs on from where the game was saved.
        if (remainingTime_ > 0) {
            s_.clock.remainingTime = remainingTime_;
            s_.clock.elapseTime = elapseTime_;
        }
        resetTimer();
        s_.clock.start();
        board().updateEnergy(s_.energy.getEnergy());
        s_.energy.startEnergyTimer();
    }
    // A continued level keeps the progress its restored rows make (the
    // controller showed it at the load); only a new level starts from 0.
    if (!continued) progressUpdate(0);
}

// Takes the level number as loaded, without raising it, and shares the remaining start steps with
// startLevel through beginLevel.
void LevelManager::continueLevel() {
    board().updateScore(s_.score.getScore());
    if (!isIn60sMode())
        board().updateLevel(levelNo_);
    else
        s_.clock.init(FRENZY_SECONDS, TimerManager::LEVEL_TIMER_ID, this);
    logEvent("continue", levelNo_);
    beginLevel(true);
}

void LevelManager::completeLevel() {
    s_.sound.stopMusic(false);
    logEvent("complete", levelNo_);
    s_.sound.playLevelClearSound();
    if (levelCompleted_) return;  // Frenzy: the clock has marked it already
    board().showLevelUpEffect();
    s_.effects.stopShine();
    // Must come before levelCompleted_ is set, because progressUpdate ignores calls once that flag
    // is true and the meter would not be sent its 100.
    progressUpdate(100);
    levelCompleted_ = true;
    submitScore();
    s_.records.saveAudit();
    s_.sgs.reportPlayedLevel(1);
}

void LevelManager::endGame() {
    if (isIn60sMode()) s_.clock.stop();
    s_.sound.stopMusic(false);
}

// The times are read from the running clock; remainingTime_ and elapseTime_ only carry loaded
// values until beginLevel.
LevelData LevelManager::getSaveLevelData() const {
    LevelData d;
    d.isGameOver = isGameOver_;
    d.level = levelNo_;
    d.score = s_.score.getScore();
    d.remainingTime = s_.clock.remainingTime;
    d.elapseTime = s_.clock.elapseTime;
    d.levelCompleted = levelCompleted_;
    d.collectibleItems = s_.grid.collectibleItems;
    d.collectibleStarItems = s_.grid.collectibleStarItems;
    return d;
}

void LevelManager::loadLevelData(const LevelData& data) {
    isGameOver_ = data.isGameOver;
    levelNo_ = data.level;
    remainingTime_ = data.remainingTime;
    elapseTime_ = data.elapseTime;
    levelCompleted_ = data.levelCompleted;
    s_.grid.collectibleItems = data.collectibleItems;
    s_.grid.collectibleStarItems = data.collectibleStarItems;
    if (!isIn60sMode()) board().updateLives(s_.holdings.getLife());
    s_.score.setScore(data.score);
    s_.sound.playLevelStartSound();
}

// Redraws the meter as full but leaves the clock itself alone.
void LevelManager::resetTimer() {
    if (isIn60sMode()) board().timerUpdate(100, FRENZY_SECONDS);
}

int LevelManager::getTimerLimit() const { return isIn60sMode() ? FRENZY_SECONDS : 0; }

void LevelManager::timerTick(const std::string& id, int percentage) {
    board().timerUpdate(percentage, s_.clock.getRemainingTime());
    // Checked on each tick, so the countdown sound stops again if added time lifts the percentage
    // above the trigger.
    if (id == TimerManager::LEVEL_TIMER_ID && LEVEL_COUNTDOWN_SOUND_CONFIGURED) {
        if (percentage <= LEVEL_COUNTDOWN_SOUND_TRIGGER)
            s_.sound.playCountdownSound();
        else
            s_.sound.stopCountdownSound();
    }
    if (isIn60sMode() && hooks_) {
        hooks_->speedUpFeeder();
        hooks_->increaseScoreMultiplier();
    }
}

void LevelManager::timerElapsed(const std::string& /*id*/) {
    // An overflow has ended this level already: only one end-of-level flow runs.
    if (isGameOver_) return;
    // Running out of time counts as finishing the level in Frenzy and as losing in the other
    // modes. Setting the flag here is also what makes completeLevel return early in Frenzy.
    if (isIn60sMode())
        levelCompleted_ = true;
    else
        isGameOver_ = true;
    s_.clock.pause();
    s_.sound.stopCountdownSound();
    if (hooks_) hooks_->prepareDelayForLevelUp();
    s_.records.saveAudit();
}

// A negative value resets the clock, while zero or more winds it back by one second extra: 10
// calls reverseTime(11). The countdown sound is then stopped at once, without waiting for the next
// tick.
void LevelManager::addExtraTime(int seconds) {
    if (seconds < 0)
        s_.clock.resetTime();
    else
        s_.clock.reverseTime(seconds + 1);
    if (s_.clock.getRemainingPercentage() > LEVEL_COUNTDOWN_SOUND_TRIGGER) s_.sound.stopCountdownSound();
}

// Points still count after the level is completed, unlike combo messages; only game over blocks
// them. The effect on the board needs a positive amount and a position.
void LevelManager::pointsAwarded(long long points, int pieces, std::optional<PiecePos> position) {
    if (isGameOver_) return;
    s_.score.updateScore(points);
    board().updateScore(s_.score.getScore());
    if (points > 0 && position) board().showPointEarnedEffect(points, *position, pieces);
}

void LevelManager::comboAwarded(long long /*points*/, int combo, std::optional<PiecePos> position) {
    if (isGameOver_ || levelCompleted_) return;
    board().showComboMessage(combo, position);
}

void LevelManager::progressUpdate(int percentage) {
    if (isGameOver_ || levelCompleted_ || isIn60sMode()) return;
    board().progressUpdate(percentage);
}

void LevelManager::pauseLevel() {
    s_.effects.stopShine();
    if (isIn60sMode()) {
        s_.clock.pause();
        s_.sound.stopCountdownSound();
    }
}

// Refreshes lives, stars and energy because their amounts may have changed during the pause.
void LevelManager::resumeLevel() {
    s_.effects.startShine();
    if (isIn60sMode()) s_.clock.resume();
    board().updateLives(s_.holdings.getLife());
    board().updateStars(s_.holdings.getMoney());
    board().updateEnergy(s_.energy.getEnergy());
}

// Handles an overflow. The score is submitted and posted whether a life or the whole game was
// lost, and a rewarded video, if one is ready, comes before the dialog.
void LevelManager::gameOver() {
    s_.sound.stopMusic(true);
    s_.sound.stopCountdownSound();
    s_.sound.playLevelClearSound();
    if (isIn60sMode()) {
        isGameOver_ = true;
        dontResetLevel_ = false;
    } else {
        // Must be asked before useLife, since it looks at the life about to be spent. With 3 lives
        // the level will be replayed; with 1 the game is over.
        const bool over = overflowEndsGame();
        dontResetLevel_ = !over;
        if (over) isGameOver_ = true;
        s_.holdings.useLife();
        board().updateLives(s_.holdings.getLife());
    }
    submitScore();
    fbUpdate();
    const bool offered = checkVideoAds([this] {
        // Cancelling first leaves at most one dialog timer pending, and keeping its id lets the
        // destructor stop it. The dialog follows the video after half a second.
        s_.timers.cancel(gameOverDialogTimer_);
        gameOverDialogTimer_ = s_.timers.startTimer(GAME_OVER_DIALOG_DELAY, [this] { showGameOver(); });
    });
    if (!offered) {
        s_.ads.showAd("overflow");
        showGameOver();
    }
    logEvent("gameover", levelNo_, s_.holdings.getLife());
}

bool LevelManager::overflowEndsGame() const { return isIn60sMode() || s_.holdings.getLife() <= 1; }

void LevelManager::submitScore() {
    s_.sgs.submitScore(s_.sgs.leaderboardId(), s_.score.getScore(), gameModeNumber(gameMode_));
}

void LevelManager::fbUpdate() {
    FeedPost post;
    post.name = s_.app.name;
    post.message = std::string("I") + " reached level " + std::to_string(levelNo_) + " and achieved a score of " +
                   std::to_string(s_.score.getScore()) + " playing " + s_.app.name + ".";
    post.link = s_.app.storeUrl;
    post.picture = Facebook::DEFAULT_IMAGE_URL;
    s_.facebook.publish(post);
}

// Runs after gameOver has spent the life, so the count shown is what remains: two or more and
// exactly one differ in wording and allow continuing, while zero gives the game-over text. Frenzy
// offers a replay if energy is left, otherwise it shows the time until the next recharge.
void LevelManager::showGameOver() {
    const long long score = s_.score.getScore();
    s_.sgs.reportAchievingPoints(score);
    const TextLookup& t = s_.text;
    const std::string points = t.lookup("Points scored:&nbsp;") + " " + highlighted(t.commaValue(score));

    ModalParams params;
    params.target = "dialog";
    params.id = "gameOver";
    if (isIn60sMode()) {
        params.title = t.lookup("Game Over!");
        params.text = points + "<br/><br/>";
        if (s_.energy.getEnergy() > 0) {
            params.text += t.lookup("Would you like to use an energy bolt for a replay?");
            params.canRetry = true;
        } else {
            params.text += t.lookup("You have run out of energy bolts which are required to play the Frenzy mode.");
            params.text += "<br/><br/>";
            params.text += fillPlaceholder(t.lookup("Extra energy is awarded in&nbsp;%s"),
                                           highlighted(s_.energy.getRechargeRemainingTime(t)));
        }
    } else {
        const int lives = s_.holdings.getLife();
        params.text = "<br/>" + points + "<br/><br/>";
        if (lives >= 2) {
            params.title = t.lookup("Life Lost!");
            params.text += t.lookup("Remaining Lives:&nbsp;") + " " + highlighted(std::to_string(lives));
            params.canContinue = true;
        } else if (lives == 1) {
            params.title = t.lookup("Life Lost!");
            params.text += t.lookup("Remaining Life:&nbsp;") + " " + highlighted("1");
            params.canContinue = true;
        } else {
            params.title = t.lookup("Game Over!");
            params.text += t.lookup("Would you like to play again?");
        }
        params.canRetry = true;
    }
    s_.dialogs.showOverlay(MODAL_SCENE, kDialogOverlay, std::move(params));
}

bool LevelManager::checkVideoAds(std::function<void()> continuation) {
    const RewardedVideoState video = s_.ads.hasCachedRewardedVideo();
    if (!video.ready) return false;

    // Every way out of the offer (No, a video closed with or without its
    // reward, a video that could not play) meets here, and only the first
    // one continues.
    auto pending = std::make_shared<std::function<void()>>(std::move(continuation));
    // The copies of this lambda share one pending function. It is moved out and cleared before it
    // runs, so a second call, even one made from inside the continuation, finds it empty and does
    // nothing.
    auto continueOnce = [pending] {
        if (!*pending) return;
        auto next = std::move(*pending);
        *pending = nullptr;
        next();
    };

    // With vungleReady the player is asked first and may decline; otherwise the video starts
    // without a question.
    if (video.vungleReady) {
        ModalParams params;
        params.target = "dialog";
        params.id = "yesNo";
        params.title = s_.text.lookup("Free Stars");
        params.text = s_.text.lookup("Watch a video to earn 5 Stars?");
        params.onConfirmedYes = [this, continueOnce] { playRewardedVideo(continueOnce); };
        params.onConfirmedNo = continueOnce;
        s_.dialogs.showOverlay(MODAL_SCENE, kPlainModalOverlay, std::move(params));
    } else {
        playRewardedVideo(continueOnce);
    }
    return true;
}

// The two callbacks share the rewarded flag: completion sets it and pays the stars once, and
// dismissal reads it to choose between continuing directly and showing the thank-you dialog first.
void LevelManager::playRewardedVideo(const std::function<void()>& continueOnce) {
    auto rewarded = std::make_shared<bool>(false);
    auto onCompleted = [this, rewarded] {
        if (*rewarded) return;
        *rewarded = true;
        s_.holdings.addMoney(VIDEO_REWARD_STARS);
        // The stars are already credited at this point, so without a screen only the display
        // update is skipped.
        if (board_) board_->updateStars(s_.holdings.getMoney());
    };
    auto onDismissed = [this, rewarded, continueOnce] {
        if (!*rewarded) {
            continueOnce();
            return;
        }
        ModalParams params;
        params.target = "dialog";
        params.id = "messege";
        params.title = s_.text.lookup("Thank you");
        params.text = s_.text.lookup("You\u2019ve earned 5 Stars");
        // After a reward the game flow waits until the player closes the thank-you dialog.
        params.onSceneClose = continueOnce;
        s_.dialogs.showOverlay(MODAL_SCENE, kPlainModalOverlay, std::move(params));
    };
    s_.ads.showVideo(onCompleted, onDismissed);
}

void LevelManager::boardCleared() {
    // Loads a background when the count is a multiple of five, such as 5 or 10; zero, the value
    // after init, also qualifies.
    if (loadBgCount_ % 5 == 0) s_.effects.loadBackground();
}

void LevelManager::shakeScreen() { board().shake(); }
