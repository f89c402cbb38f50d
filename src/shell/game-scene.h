#pragma once
// GameScene "scripts.game-scene": the screen all three modes are played on.
// It builds the four layers (background, board, game, effects), the board
// frame, the score panel with its counters, the shop and pause buttons and
// the meters; hands its layers to the game controller; forwards every touch
// to it; and shows what the controller and the level manager report.
// Everything it starts (the background load, delayed texts, tweens, the
// clean-up steps, the shake) is cancelled when it is destroyed.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "levels/game-board-view.h"
#include "platform/listener-list.h"
#include "platform/scenes.h"
#include "platform/scope.h"
#include "platform/text.h"
#include "platform/timers.h"
#include "platform/tweens.h"
#include "platform/widget-button.h"
#include "shell/shell-context.h"

class TumbrixUtils;

class GameScene : public engine::Scene, public GameBoardView {
public:
    explicit GameScene(ShellContext& context);
    ~GameScene() override;

    void create(const engine::SceneEvent& event) override;
    void show(const engine::SceneEvent& event) override;
    void destroy(const engine::SceneEvent& event) override;

    // The pause and shop buttons (the back key calls showPause too).
    void showPause();
    void showShop();
    bool isReady() const { return !notReady_; }
    // The buttons by name ("pause", "shop"), as a tap runs them, and
    // "tap-continue": a tap on the target of the tutorial's step.
    bool press(const std::string& name);

    // GameBoardView.
    void createEnergyText() override;
    void createStarText() override;
    void createLevelText() override;
    void createLivesText() override;
    void updateGameMode(GameMode mode) override;
    void setProgressMeterVisible(bool visible) override;
    void setTimerMeterVisible(bool visible) override;
    void updateScore(long long score) override;
    void updateLevel(int level) override;
    void updateLives(int lives) override;
    void updateStars(long long stars) override;
    void updateEnergy(int energy) override;
    void progressUpdate(int percentage) override;
    void timerUpdate(int percentage, int seconds) override;
    void showComboMessage(int combo, std::optional<PiecePos> position) override;
    void showPointEarnedEffect(long long points, PiecePos position, int pieces) override;
    void showLevelUpEffect() override;
    void shake() override;
    void showSwipeMessage() override;
    void showFeederBonusScore(long long points) override;
    void showCleanUpEffect(CleanUpObserver& observer) override;
    void showCleanupScore(long long points) override;
    void showLivePieceEffectStart(int lives, std::optional<PiecePos> position) override;
    void showStarPieceEffectStart(int stars, std::optional<PiecePos> position) override;
    void changeColor(const engine::Color& tint) override;
    void resetColor() override;
    void showDelayForLevelUp(int seconds, bool frenzy) override;
    void showBonusScore(long long points) override;
    void hideBonusScore() override;
    void showBombBonusEffect(long long points, PiecePos position) override;

    // Shows the stars, lives and energy of the holdings.
    void updateScoreBoard();
    void removeBoard() override;

    // For tests: the texts that exist, by name ("score", "level", "lives",
    // "energy", "money", "combo", "swipe", "bonus"), or null.
    std::shared_ptr<engine::Text> text(const std::string& name) const;
    GameMode mode() const { return mode_; }
    std::size_t pendingTimers() const;
    bool isShaking() const { return shakeListener_.value != 0; }
    const std::shared_ptr<engine::Group>& layer(int index) const { return layers_[index]; }

private:
    std::shared_ptr<engine::Text> makeText(const std::string& text, const std::string& font, double size,
                                           const engine::Color& color, engine::Group& group, double x, double y);
    engine::TimerId later(engine::Ms delay, std::function<void()> fn);
    engine::TweenId tween(const std::shared_ptr<engine::DisplayObject>& target, engine::TweenParams params);
    // Removes the object at the end of a tween.
    engine::TweenId fadeAway(const std::shared_ptr<engine::DisplayObject>& target, engine::TweenParams params);
    std::shared_ptr<engine::Image> frame(const std::string& sheetKey, const std::string& name, engine::Group& group,
                                         double x, double y);
    void addPauseAndShop();
    bool tapTutorialTarget();
    void createBoard();
    void createSwipeMessage();
    void flight(const std::string& label, double toX, double toY, std::optional<PiecePos> from, bool life);
    bool canOpenOverlay() const;
    bool isLive() const;
    void setCounter(const char* name, long long value);
    double hudX() const;
    double boardX() const;

    ShellContext& ctx_;
    GameMode mode_ = GameMode::GAME_MODE_TUMBRIX;
    bool resume_ = false;
    bool notReady_ = true;
    // background, board, game, effects
    std::shared_ptr<engine::Group> layers_[4];
    double originalX_[4] = {};
    double originalY_[4] = {};
    std::shared_ptr<TumbrixUtils> utils_;
    std::shared_ptr<engine::Image> board_;
    std::shared_ptr<engine::Image> modeTitle_;
    std::shared_ptr<engine::Image> lifeIcon_, moneyIcon_, energyIcon_;
    std::shared_ptr<engine::Button> shopBtn_, pauseBtn_;
    std::map<std::string, std::shared_ptr<engine::Text>> texts_;
    std::map<std::string, std::function<void()>> actions_;
    int lastCombo_ = 0;
    int showSwipeMessageCount_ = 0;
    // What the screen starts; its timers end before its tweens.
    engine::Scope timers_;
    engine::Scope tweens_;
    engine::TimerId cleanUpEffectTimer1_, cleanUpEffectTimer2_;
    std::vector<std::shared_ptr<engine::Group>> cleanUpStars_;
    engine::ListenerId shakeListener_;
    engine::ListenerId touchListener_;
    int shakeBound_ = 0;
};
