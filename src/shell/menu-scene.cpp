/*
 * Draws the main menu, wires its buttons and decides what happens once it is on screen. create
 * builds the groups and stores each action by name in actions_, where press finds it; until show's
 * did phase clears notReady_, those actions return without effect. show then starts the first that
 * applies of the welcome bonus, the daily bonus, the rating prompt and the falling pieces, and a
 * finished bonus comes back through onAwardBonusDone to start the pieces. Choosing a game mode
 * removes the scene, and destroy takes down what create set up.
 */
#include "shell/menu-scene.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/image.h"
#include "platform/physics.h"
#include "player/online-services.h"
#include "shell/app-rater.h"
#include "shell/datablock.h"
#include "shell/localization.h"
#include "tvn/tvn-utils.h"

namespace {

// The menu background's own size in content units.
constexpr double kMenuBackgroundWidth = 640;
constexpr double kMenuBackgroundHeight = 400;

}  // namespace

MenuScene::MenuScene(ShellContext& context) : ctx_(context), pieces_(context) {}

void MenuScene::create(const engine::SceneEvent&) {
    notReady_ = true;
    piecesGroup_ = engine::Group::create();
    menuGroup_ = engine::Group::create();
    ctx_.tvn.setPos(piecesGroup_.get());
    ctx_.tvn.setPos(menuGroup_.get());
    view().insert(piecesGroup_);
    view().insert(menuGroup_);

    const auto& content = ctx_.engine.content();
    const double W = content.viewableWidth();
    const double H = content.viewableHeight();
    // The background is drawn for the desktop's 16:10 content area; on
    // other shapes it covers the content area at its own proportions,
    // cropped, rather than stretched.
    const double cover = std::max(content.width / kMenuBackgroundWidth, content.height / kMenuBackgroundHeight);
    // For a content area of 480 by 320 the ratios are 0.75 and 0.8. The larger makes the image 512
    // by 320, so 32 units of width are cropped; the smaller would make it 480 by 300 and leave 20
    // units of height bare.
    auto background =
        engine::Image::fromFile("images/menu/menu-bg.png", kMenuBackgroundWidth * cover, kMenuBackgroundHeight * cover);
    menuGroup_->insert(background);

    // The language in use: the saved choice, or this run's (--lang).
    const auto& language = ctx_.localization.language();
    // Comes before buildPlayButton, which takes its frame from the "localized" sheet.
    ctx_.datablock.loadLocalizedAssets(language ? std::optional<std::string_view>(*language) : std::nullopt);
    auto menuSheet = ctx_.sheets.sheet("menu");
    auto title = engine::Image::fromSheet(menuSheet, "name-game");
    title->setPosition(0, -H / 2 + 40);
    menuGroup_->insert(title);
    auto plate = engine::Image::fromSheet(menuSheet, "CHANGE-LANGUAGE-BACKGROUND");
    plate->setPosition(W / 2 - 40, 0);
    menuGroup_->insert(plate);

    auto globeSheet = Datablock::stripSheet("images/menu/globe.png");
    globe_ =
        engine::Sprite::create(globeSheet, {{.name = "rotate", .start = 1, .count = 25, .time = 2500, .loopCount = 0}});
    globe_->setScale(0.9, 0.9);
    globe_->setPosition(W / 2 - 40, 0);
    menuGroup_->insert(globe_);
    globe_->play();
    // Shared by the touch listener and press("globe"). It tests notReady_ itself because the globe
    // does not go through addButton, which adds that test for the other buttons; it also logs no
    // analytics event.
    auto openLanguages = [this] {
        if (notReady_) return;
        auto record = std::make_shared<ModalRecord>();
        record->target = "dialog";
        record->id = "selectLanguage";
        record->title = "Select Language";
        record->onSelectedLanguage = [this] { onSelectedLanguage(); };
        ctx_.openOverlay(record, OverlayStyle::dialog);
    };
    actions_["globe"] = openLanguages;
    // Only the end of a touch opens the dialog; the other phases are answered with true and
    // dropped. newButtonCallback returns a handler, which is called at once with this same event.
    globe_->addTouchListener([this, openLanguages](const engine::TouchEvent& e) {
        // Like every button, the globe is silent until the menu is on.
        if (e.phase != engine::TouchPhase::ended || notReady_) return true;
        ctx_.tvn.newButtonCallback([openLanguages](const auto&) {
            openLanguages();
            return true;
        })(e);
        return true;
    });

    buildPlayButton();
    // Builds its own record because openDialog fixes the target at "dialog", while the shop has a
    // handler of its own.
    addButton("shop", "menu", "STORE_TEXT", 0, 0, "Clicked:shop", [this] {
        auto record = std::make_shared<ModalRecord>();
        record->target = "shop";
        record->fromMenu = true;
        ctx_.openOverlay(record, OverlayStyle::dialog);
    });
    // The bottom row: seven buttons, 60 units apart, from x = -180 to 180. A new one means
    // shifting the others to keep the row even.
    addButton("options", "menu", "OPTIONS_TEXT", -180, H / 2 - 30, "Clicked:options",
              [this] { openDialog("options"); });
    addButton("credits", "menu", "CREDITS_TEXT", -120, H / 2 - 30, "Clicked:credits",
              [this] { openDialog("credits", ctx_.text.lookup("About Prismora")); });
    addButton("moreGames", "menu", "MORE_GAMES_TEXT", -60, H / 2 - 30, "Clicked:moreGames",
              [this] { ctx_.services.ads.showMoreApps(); });
    addButton("leaderboard", "menu", "LEADER_BOARD_BUTTON", 0, H / 2 - 30, "Clicked:leaderBoard",
              [this] { ctx_.services.sgs.showLeaderboard(); });
    addButton("achievements", "menu", "ACHIEVEMENT_BUTTON", 60, H / 2 - 30, "Clicked:achievements",
              [this] { ctx_.services.sgs.showAchievements(); });
    addButton("facebook", "menu", "FACEBOOK_BUTTON", 120, H / 2 - 30, "Clicked:facebook",
              [this] { ctx_.engine.urls().open(ctx_.app.fbPrismoraUrl); });
    addButton("twitter", "menu", "TWITTER_BUTTON", 180, H / 2 - 30, "Clicked:twitter",
              [this] { ctx_.engine.urls().open(ctx_.app.twitterUrl); });

    ctx_.physics.start();
    ctx_.physics.setGravity(0, 50);
}

// addButton inserts into menuGroup_ without testing it, so the test here covers an answer that
// comes before create or once destroy has reset the group.
void MenuScene::onSelectedLanguage() {
    if (menuGroup_) buildPlayButton();
}

// Runs at create and again after each language choice. The old button is removed first, then
// addButton fills playBtn_ and replaces the "play" entry in actions_, so one PLAY button stands at
// a time.
void MenuScene::buildPlayButton() {
    if (playBtn_) playBtn_->removeSelf();
    playBtn_.reset();
    addButton("play", "localized", "menu/PLAY_TEXT", 0, -50, "Clicked:play", [this] {
        auto record = std::make_shared<ModalRecord>();
        record->target = "dialog";
        record->id = "gameModes";
        record->gameModeSelected = [this](GameMode mode, bool resume) { gameModeSelected(mode, resume); };
        ctx_.openOverlay(record, OverlayStyle::dialog);
    });
}

// Wraps the action with the ready test, the click sound and the analytics event, then gives the
// same wrapper to the button and to actions_; press("shop") therefore sounds and logs just as a
// tap does.
void MenuScene::addButton(const std::string& name, const std::string& sheetKey, const std::string& frame, double x,
                          double y, const std::string& eventId, std::function<void()> action) {
    // Captures eventId and action by value: both are parameters that end with this call, while the
    // wrapper lives on in the button and the map.
    auto run = [this, eventId, action] {
        if (notReady_) return;
        ctx_.sound.playButtonSound();
        ctx_.analytics.logEvent("design", {.event_id = eventId});
        action();
    };
    auto button = engine::Button::create(ctx_.engine, ctx_.sheets.sheet(sheetKey), frame, run);
    button->setPosition(x, y);
    menuGroup_->insert(button);
    if (name == "play") playBtn_ = button;
    actions_[name] = run;
}

void MenuScene::openDialog(const std::string& id, std::string title) {
    auto record = std::make_shared<ModalRecord>();
    record->target = "dialog";
    record->id = id;
    record->title = std::move(title);
    ctx_.openOverlay(record, OverlayStyle::dialog);
}

// A bonus returns early, so on such a show neither the rating prompt nor the menu ad comes up.
void MenuScene::show(const engine::SceneEvent& event) {
    if (event.phase != engine::ScenePhase::did) return;
    // Must be cleared before a bonus starts: startWelcomeBonus may call its done function at once,
    // from inside the call, and onAwardBonusDone ignores it while notReady_ is set.
    notReady_ = false;
    // The counters slide in and start the energy loop; the loop is started
    // here too, since a hud a reward left showing does not start it again
    // (starting it replaces the one running).
    ctx_.menu.showHud();
    ctx_.energy.startEnergyTimer();
    ctx_.sound.startMusic(MENU_MUSIC);
    Record& state = ctx_.records.state;
    if (!recordFlag(state, "showedWelcome", false)) {
        // Set and saved before the bonus starts, so a run that ends halfway through it does not
        // start it again next time.
        state["showedWelcome"] = true;
        ctx_.gameData.saveState(state);
        ctx_.menu.startWelcomeBonus([this] { onAwardBonusDone(); });
        return;
    }
    if (ctx_.menu.checkDailyBonus()) {
        ctx_.menu.startDailyBonus([this] { onAwardBonusDone(); });
        return;
    }
    if (auto options = ctx_.rater.checkOptions()) {
        ctx_.rater.show(std::move(options));
    } else {
        createFallingPieces();
    }
    // Reached with the rating prompt as well as with the pieces.
    ctx_.services.ads.showAd("menu");
}

// Starts the pieces that show left out in favour of a bonus, provided the menu is still on.
void MenuScene::onAwardBonusDone() {
    if (!notReady_ && piecesGroup_) createFallingPieces();
}

void MenuScene::createFallingPieces() {
    if (piecesGroup_) pieces_.start(*piecesGroup_);
}

void MenuScene::stopFallingPieces() {
    pieces_.stop();
    // The menu started the world at create, whether or not pieces fell.
    ctx_.physics.stop();
}

void MenuScene::gameModeSelected(GameMode mode, bool resume) {
    // Removing the menu destroys this scene: keep what the rest needs.
    ShellContext& ctx = ctx_;
    // From here on only ctx, scenes and the parameters, which are copies, are used; none of them
    // is a field of this scene.
    auto& scenes = ctx.engine.scenes();
    auto keepAlive = scenes.getScene(kMenuScene);
    // Done before gotoScene, so that the menu's destroy stops the shared physics world before the
    // game screen is opened rather than after.
    scenes.removeScene(kMenuScene);
    ctx.sound.stopMusic(false);
    scenes.gotoScene(kGameScene,
                     {.effect = engine::SceneEffect::fade, .time = 2000, .params = GameSceneParams{mode, resume}});
}

// True means the name is known, not that something happened: before the menu is ready the action
// returns early and press still gives true.
bool MenuScene::press(const std::string& name) {
    auto it = actions_.find(name);
    if (it == actions_.end()) return false;
    // Runs a copy, because an action can lead to a change of actions_ (destroy clears it,
    // buildPlayButton replaces "play"), and a function must not be destroyed while it runs.
    auto run = it->second;
    run();
    return true;
}

void MenuScene::destroy(const engine::SceneEvent&) {
    // Set first, so an action that fires during the teardown does nothing. The pieces are stopped
    // next, while the group they were started in still exists.
    notReady_ = true;
    stopFallingPieces();
    actions_.clear();
    if (globe_) globe_->pause();
    if (menuGroup_) menuGroup_->removeAll();
    if (piecesGroup_) piecesGroup_->removeSelf();
    if (menuGroup_) menuGroup_->removeSelf();
    piecesGroup_.reset();
    menuGroup_.reset();
    globe_.reset();
    playBtn_.reset();
}
