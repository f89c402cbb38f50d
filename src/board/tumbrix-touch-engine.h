#pragma once
// TumbrixEngine: the game controller of all three modes. It owns the board
// engine and the feeder, turns touches into taps on groups and swipes over
// the feeder, scores cleared groups with the combo and the clean-board bonus,
// feeds power-ups, and holds the Panic helping lightning and the Panic events.
// Its difficulty and level flow (start, row pushes and progress, the
// six-second level-up countdown, the level bonus and the hand over to the
// next level or, in Frenzy, to the prize wheel) are in
// tumbrix-engine-levels.cpp; its game over, end and saved game in
// tumbrix-engine-ending.cpp.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/board-engine-delegate.h"
#include "board/board-extensions.h"
#include "board/helping-lightning.h"
#include "board/level-end-rounds.h"
#include "board/panic-events.h"
#include "board/saved-game.h"
#include "board/tumbrix-engine.h"
#include "board/tumbrix-feeder.h"
#include "board/tutorial-guide.h"
#include "levels/game-board-view.h"
#include "levels/level-manager.h"
#include "platform/scope.h"
#include "platform/touch.h"

class LevelContext;
class TumbrixUtils;
class TVNTimer;
namespace engine {
class Engine;
class Group;
}  // namespace engine

struct TumbrixEngineServices {
    engine::Engine& engine;
    TVNTimer& timers;
    LevelContext& levels;
    std::shared_ptr<TumbrixUtils> utils;
    TutorialGuide& tutorial;
    LevelEndRounds& rounds;
};

class TumbrixEngine : public BoardEngineDelegate, public FeederCallback, public CleanUpObserver, public LevelFlowHooks {
public:
    static constexpr int MATCH_PIECES = 3;
    static constexpr int SCORE_PER_PIECE = 10;
    static constexpr int SCORE_PER_COMBO = 20;
    static constexpr int FEEDER_BONUS_SCORE_PER_PIECE = 50;
    static constexpr int LEVEL_UP_DELAY = 6;
    static constexpr int CLEAN_BOARD_BONUS_PER_COMBO = 1000;

    explicit TumbrixEngine(TumbrixEngineServices services);
    ~TumbrixEngine() override;
    TumbrixEngine(const TumbrixEngine&) = delete;
    TumbrixEngine& operator=(const TumbrixEngine&) = delete;

    // The game screen while it exists (null: none); its view group, where
    // the Panic events draw.
    void setGameBoard(GameBoardView* board);
    void setSceneGroup(std::shared_ptr<engine::Group> group) { sceneGroup_ = std::move(group); }
    BoardExtensions& extensions() { return ext_; }

    // Set-up: the board engine on the layers, the combo, the feeder, skin 1.
    void init(std::shared_ptr<engine::Group> gameLayer, std::shared_ptr<engine::Group> effectsLayer);

    // Touches (points in content coordinates).
    void processTouch(const engine::TouchEvent& event);
    void processTouchesDown(const engine::TouchEvent& event);
    void processTouchesMove(const engine::TouchEvent& event);
    void forcePushNewRow();
    void checkGroupMatched(CellIndex index, double x, double y);

    // Scoring.
    void dropPieces(bool deferred, bool longDelay);
    void awardPlayer(int count, std::optional<PiecePos> position);
    void checkCombo(std::optional<PiecePos> position);
    void notifyPoints(long long points, int count, std::optional<PiecePos> position);
    void showCleanUpEffect();
    void cleanUpEffectDone() override;

    // Power-ups from the grid; true when fed (only then is it spent).
    bool feedSpecialPiece(int value);

    // A spark on a random piece (the game screen's shine loop).
    void showShineEffect();

    // The level flow.
    void newGame();
    void newLevel();
    void startTutorial();
    void pauseTutorial();
    void doneTutorial();
    bool showGameContextHelp();
    bool notifyProgressChecked(bool check);
    void prepareDelayForLevelUp() override;
    void stopDelayForLevelUp();
    void delayForLevelUp();
    void prepareLevelUp();
    void waitForLevelUp();
    void readyForLevelUp();
    void luckySpinClosed();
    void determindLifePieceAvailability();

    // Game over and the end of a game.
    void endGame(bool cancelAll);
    void destroy();

    // The saved game and the watch over an overflow (tumbrix-engine-ending.cpp).
    void setSavedGameStore(SavedGameStore* store) { savedGames_ = store; }
    SavedGameStore* savedGameStore() const { return savedGames_; }
    // Writes audit, the mode's saved game and the cloud holdings, once a
    // game has been started or loaded.
    void saveGame();
    // Restores a saved game; one that cannot be used starts a new game
    // instead (false), with one log line.
    bool loadGame(const SavedGame& game);
    FeederData getFeederData() const;
    BoardData getSaveBoardData() const { return board_.getSaveBoardData(); }
    bool isLoadingGame() const { return isLoadingGame_; }

    // Frenzy, once a second (LevelFlowHooks).
    void speedUpFeeder() override;
    void increaseScoreMultiplier() override;

    // BoardEngineDelegate.
    PieceFeeder* pieceFeeder() override { return &feeder_; }
    void boardFilled() override;
    void dropPieces(bool retry) override { dropPieces(retry, false); }
    bool isWaitingForDropPieces() const override { return isWaitingForDropPieces_; }
    void willPushNewRow() override;
    void isPushingNewRow(bool row1Occupied, bool row2Occupied) override;
    bool isDelayForLevelUp() override { return levelUpDelay_ > 0; }
    void rowPushed() override;
    void prepareGameOver() override;
    void readyForGameOver() override;
    void continueTutorial() override;
    void lockBoard(bool locked) override;
    void piecesDestroyed(int count, std::optional<PiecePos> position, bool playDropSound, bool noAward,
                         bool longDelay) override;
    void notifyProgress(bool check) override { notifyProgressChecked(check); }
    bool isBlockStormRunning() const override { return panic_.isBlockStormRunning(); }
    std::optional<int> getCollectiblePieceId() override;
    std::optional<int> getCollectibleStarPieceId() override;
    bool isLifePieceAvailable() const override { return isLifePieceAvailable_; }
    void lifePieceAppeared() override { isLifePieceAvailable_ = false; }
    void lifePieceActivated(int count, PiecePos position) override;
    void moneyPieceActivated(int stars, PiecePos position) override;
    void extraTimeActivated(int seconds) override;
    void initLevelBonus() override;
    void prepareBonus() override;
    void awardBonus(int row, int col) override;
    void awardBombBonus(int row, int col) override;
    void doneAwardBonus() override;
    void notifyLevelUp() override;
    void boardCleared() override;

    // FeederCallback.
    void finishedSlowFeederEffect() override;
    void finishedStopFeederEffect() override;
    bool isVirusRunning() const override { return panic_.isVirusRunning(); }

    // The running mode and level.
    bool isIn60sMode() const;
    bool isInRelapseMode() const;
    int getLevel() const;
    // The level's rules, as handed down to the board engine.
    const LevelRules& levelRules() const { return board_.levelRules(); }

    // State tests and fields others read.
    bool isStateReady() const { return board_.isStateReady(); }
    bool isStateInit() const { return board_.isStateInit(); }
    int calcRequiredRowsForLevel() const;
    int getProgress() const;
    int calcPiecesGroup();
    BoardEngine& boardEngine() { return board_; }
    PieceFeeder& feeder() { return feeder_; }
    PanicEvents& panicEvents() { return panic_; }
    bool didInit() const { return didInit_; }
    bool isShowingTutorial() const { return isShowingTutorial_; }
    bool isShowingContextHelp() const { return isShowingContextHelp_; }
    bool isWaitingForLevelUp() const { return isWaitingForLevelUp_; }
    // Seconds left in the level-up countdown; -1 when none runs.
    int levelUpDelay() const { return levelUpDelay_; }
    long long bonusScore() const { return bonusScore_; }
    // A game-over flow has begun in this level (no level-up flow may follow).
    bool isGameOverFlow() const { return endFlow_ == EndFlow::gameOver; }
    bool isLevelUpFlow() const { return endFlow_ == EndFlow::levelUp; }
    HelpingLightning& lightning() { return lightning_; }
    const HelpingLightning& lightning() const { return lightning_; }

private:
    // A pausable game timer of the controller's scope.
    engine::TimerId startTimer(engine::Ms delay, std::function<void()> fn, int iterations = 1) {
        return scope_.keep(s_.timers, s_.timers.startTimer(delay, std::move(fn), iterations));
    }
    class PanicHost;
    class LightningHost;
    enum class EndFlow { none, levelUp, gameOver };

    GameBoardView& view();
    LevelManager& levels();
    bool isPanic() const;
    // Hands the board engine the rules of the mode, the level, the tutorial
    // and the skin now set; called after every change of any of them.
    void handDownLevelRules();
    // The last id of a collectible list when the level's special-piece chance
    // comes up (drawn every time), removed from it.
    std::optional<int> takeCollectible(std::vector<int>& items);
    // Cancels a row push still waiting for a settled board: the countdown and
    // the overflow own the board from then on.
    void cancelWaitingPush();
    void continueAfterBonus();
    void clearBoardForNextLevel();
    // Polls a board that waits for the game over until the dialog opens.
    void watchGameOver();
    // The controller's half of a new game's reset, for a new and a loaded game.
    void resetForGame();
    // The saved game of the running game, and of one whose overflow is
    // pending or shown (saved as its Continue would go on).
    SavedGame runningGame() const;
    SavedGame overflowedGame() const;

    TumbrixEngineServices s_;
    // Callbacks handed outside the game (the overlay's) hold this weakly and
    // do nothing once the controller has gone.
    std::shared_ptr<const void> lifetime_ = std::make_shared<int>(0);
    std::shared_ptr<TumbrixUtils> utils_;
    BoardEngine board_;
    PieceFeeder feeder_;
    std::unique_ptr<PanicHost> panicHost_;
    PanicEvents panic_;
    std::unique_ptr<LightningHost> lightningHost_;
    HelpingLightning lightning_;
    BoardExtensions ext_;
    GameBoardView* gameBoard_ = nullptr;
    std::shared_ptr<engine::Group> sceneGroup_;
    std::shared_ptr<engine::Group> effectsLayer_;

    bool didInit_ = false;
    int piecesGroup_ = 1;
    bool isShowingTutorial_ = false;
    bool isLoadingGame_ = false;
    bool isShowingContextHelp_ = false;
    bool isWaitingForDropPieces_ = false;
    engine::TimerId dropPieceTimer_;
    int levelUpDelay_ = -1;
    engine::TimerId levelUpDelayTimer_;
    engine::TimerId waitForLevelUpTimer_;
    engine::TimerId levelEndTimer_;
    bool isWaitingForLevelUp_ = false;
    bool isLifePieceAvailable_ = false;
    long long bonusScore_ = 0;
    // The clean-board effect is under way; no other starts until the board
    // has held a piece again.
    bool cleanUpPending_ = false;
    bool cleanUpArmed_ = true;
    EndFlow endFlow_ = EndFlow::none;
    SavedGameStore* savedGames_ = nullptr;
    bool gameOverReported_ = false;
    engine::TimerId gameOverWatch_;
    int gameOverWatchTicks_ = 0;
    // Every timer the controller starts, cancelled when it goes.
    engine::Scope scope_;
};
