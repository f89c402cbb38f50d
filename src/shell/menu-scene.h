#pragma once
// MenuScene "scripts.menu": the main menu. Play opens the game modes, and the
// chosen mode replaces the menu with the game screen; the other buttons open
// the shop, the options, the credits, the language choice and the outside
// pages. While nothing else happens, pieces rain into a bowl.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/scenes.h"
#include "platform/sprite.h"
#include "platform/widget-button.h"
#include "shell/falling-pieces.h"
#include "shell/shell-context.h"

// The game screen's scene parameters.
struct GameSceneParams {
    GameMode mode = GameMode::GAME_MODE_TUMBRIX;
    bool resume = false;  // continue the mode's saved game
};

class MenuScene : public engine::Scene {
public:
    explicit MenuScene(ShellContext& context);

    void create(const engine::SceneEvent& event) override;
    void show(const engine::SceneEvent& event) override;
    void destroy(const engine::SceneEvent& event) override;

    // The welcome pack or the daily bonus has ended.
    void onAwardBonusDone();
    void createFallingPieces();
    void stopFallingPieces();

    // A language was selected: the PLAY button is drawn again from the new
    // language's localized sheet (the other buttons have no words).
    void onSelectedLanguage();

    // The game-modes dialog's answer.
    void gameModeSelected(GameMode mode, bool resume);

    bool isReady() const { return !notReady_; }
    // The buttons by name ("play", "shop", "options", ...), as a tap runs them.
    bool press(const std::string& name);
    const FallingPieces& fallingPieces() const { return pieces_; }

private:
    void addButton(const std::string& name, const std::string& sheetKey, const std::string& frame, double x, double y,
                   const std::string& eventId, std::function<void()> action);
    void buildPlayButton();
    void openDialog(const std::string& id, std::string title = {});

    ShellContext& ctx_;
    std::shared_ptr<engine::Group> piecesGroup_;
    std::shared_ptr<engine::Group> menuGroup_;
    std::shared_ptr<engine::Sprite> globe_;
    std::shared_ptr<engine::Button> playBtn_;
    std::map<std::string, std::function<void()>> actions_;
    FallingPieces pieces_;
    bool notReady_ = true;
};
