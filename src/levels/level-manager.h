#pragma once
// LevelManager: the running game's mode, level number and level flags. It
// turns the game controller's events (new game, level start, completion,
// overflow) into what the player sees and what the services are told, runs
// the Frenzy clock as its observer, spends lives and energy, and opens the
// life-lost, game-over and rewarded-video dialogs.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "grid/board-grid.h"
#include "levels/game-mode.h"
#include "levels/timer-manager.h"

class Ads;
class Analytics;
class DialogOpener;
class EnergySource;
class Facebook;
class GameSound;
class GameBoardView;
class Holdings;
class LevelEffects;
class PlayerRecords;
class PowerUpGrid;
class ScoreManager;
class Sgs;
class TextLookup;
class TVNTimer;
namespace engine {
class Log;
}

// The length of the Frenzy game's one level on its clock, in seconds.
inline constexpr int FRENZY_LEVEL_SECONDS = 60;

struct LevelData {
    bool isGameOver = false;
    int level = 0;
    long long score = 0;
    int remainingTime = 0;
    int elapseTime = 0;
    bool levelCompleted = false;
    std::vector<int> collectibleItems;
    std::vector<int> collectibleStarItems;
    bool operator==(const LevelData&) const = default;
};

// The product's name and store page, for the feed post.
struct AppInfo {
    std::string name = "Prismora";
    std::string storeUrl = "https://prismora.example/store";
};

// What the level manager asks of the game controller.
class LevelFlowHooks {
public:
    virtual ~LevelFlowHooks() = default;
    virtual void prepareDelayForLevelUp() = 0;
    virtual void speedUpFeeder() = 0;
    virtual void increaseScoreMultiplier() = 0;
};

struct LevelManagerServices {
    TVNTimer& timers;
    ScoreManager& score;
    TimerManager& clock;
    Holdings& holdings;
    EnergySource& energy;
    PowerUpGrid& grid;
    GameSound& sound;
    LevelEffects& effects;
    DialogOpener& dialogs;
    const TextLookup& text;
    PlayerRecords& records;
    Sgs& sgs;
    Ads& ads;
    Facebook& facebook;
    Analytics& analytics;
    engine::Log& log;
    AppInfo app;
};

class LevelManager : public TimerObserver {
public:
    explicit LevelManager(LevelManagerServices services);
    ~LevelManager() override;
    LevelManager(const LevelManager&) = delete;
    LevelManager& operator=(const LevelManager&) = delete;

    // The game screen while it exists (null: none).
    void setGameBoard(GameBoardView* board);
    bool hasGameBoard() const { return board_ != nullptr; }
    void setFlowHooks(LevelFlowHooks* hooks) { hooks_ = hooks; }

    void init();
    GameMode getGameMode() const { return gameMode_; }
    void setGameMode(GameMode mode);
    bool isInTumbrixMode() const { return gameMode_ == GameMode::GAME_MODE_TUMBRIX; }
    bool isInPanicMode() const { return gameMode_ == GameMode::GAME_MODE_RELAPSE; }
    bool isIn60sMode() const { return gameMode_ == GameMode::GAME_MODE_60S; }
    int getCurrentLevelNo() const { return levelNo_; }

    void reset();
    void newGame();
    void newLevel();
    void startLevel();
    void continueLevel();
    // Whether an overflow now ends the game (always in Frenzy, else with the
    // last life) rather than costing a life.
    bool overflowEndsGame() const;
    void completeLevel();
    void endGame();

    LevelData getSaveLevelData() const;
    void loadLevelData(const LevelData& data);

    void resetTimer();
    int getTimerLimit() const;
    void timerTick(const std::string& id, int percentage) override;
    void timerElapsed(const std::string& id) override;
    void addExtraTime(int seconds);

    void pointsAwarded(long long points, int pieces, std::optional<PiecePos> position);
    void comboAwarded(long long points, int combo, std::optional<PiecePos> position);
    void progressUpdate(int percentage);
    void pauseLevel();
    void resumeLevel();

    void gameOver();
    void submitScore();
    void fbUpdate();
    void showGameOver();
    // Offers or plays a rewarded video when one is ready and then runs the
    // continuation exactly once; false (continuation not run) when none is.
    bool checkVideoAds(std::function<void()> continuation);

    void boardCleared();
    void boardFilled() {}
    void shakeScreen();

    bool isGameOver() const { return isGameOver_; }
    bool isLevelCompleted() const { return levelCompleted_; }
    bool dontResetLevel() const { return dontResetLevel_; }
    int loadBgCount() const { return loadBgCount_; }

private:
    GameBoardView& board();
    // startLevel's steps; a continued level keeps its progress on the meter.
    void beginLevel(bool continued);
    void logEvent(const std::string& action, std::optional<int> level = {}, std::optional<int> livesLeft = {});
    void playRewardedVideo(const std::function<void()>& continueOnce);

    LevelManagerServices s_;
    GameBoardView* board_ = nullptr;
    LevelFlowHooks* hooks_ = nullptr;

    GameMode gameMode_ = GameMode::GAME_MODE_TUMBRIX;
    int levelNo_ = 0;
    bool dontResetLevel_ = false;
    bool isGameOver_ = false;
    bool levelCompleted_ = false;
    int remainingTime_ = 0;
    int elapseTime_ = 0;
    int loadBgCount_ = 0;
    engine::TimerId gameOverDialogTimer_;
};
