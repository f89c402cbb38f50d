/*
 * Puts the application together and runs its start-up, its overlays, its keys and system events,
 * and the commands of the script driver. The constructor builds the parts in dependency order and
 * hands them out through one shared context, in which replaceable parts sit behind slots that can
 * be bound later. startApp() binds the game session, applies the command line and calls start(),
 * which imports earlier data, loads the records, shows the splash and sets two timers: one
 * initialises the managers, the other opens the menu. Scenes and dialogs then reach back through
 * the context.
 */
#include "shell/app.h"

#include "board/board-driver.h"
#include "board/game-driver.h"
#include "board/saved-game.h"
#include "board/special-driver.h"
#include "levels/effect-generator.h"
#include "levels/item-catalogue.h"
#include "levels/music-manager.h"
#include "levels/tumbrix-audio.h"
#include "platform/audio-recorder.h"
#include "platform/driver-options.h"
#include "platform/driver-registry.h"
#include "shell/achievement-rewards.h"
#include "shell/ad-card-view.h"
#include "shell/app-cloud.h"
#include "shell/app-rater-dialog.h"
#include "shell/app-rater.h"
#include "shell/award-bonus-helper.h"
#include "shell/banners.h"
#include "shell/controller-session.h"
#include "shell/daily-bonus-dialog.h"
#include "shell/daily-bonus-handler.h"
#include "shell/datablock.h"
#include "shell/dialog-handler.h"
#include "shell/economy-driver.h"
#include "shell/frenzy-level-bonus.h"
#include "shell/game-audio.h"
#include "shell/game-dialogs.h"
#include "shell/game-helper.h"
#include "shell/game-scene.h"
#include "shell/help-handler.h"
#include "shell/hud-driver.h"
#include "shell/hud.h"
#include "shell/info-dialogs.h"
#include "shell/item-manager.h"
#include "shell/lucky-spin-handler.h"
#include "shell/menu-rewards.h"
#include "shell/menu-scene.h"
#include "shell/modal-scene.h"
#include "shell/service-views.h"
#include "shell/shop-handler.h"
#include "shell/splash-scene.h"
#include "shell/welcome-bonus.h"
#include "tvn/timer.h"
#include "tvn/tvn-utils.h"

namespace {

// `audit` of the app's records, saved through the store.
class RecordsAudit : public AuditStore {
public:
    RecordsAudit(GameData& data, AppRecords& records) : data_(data), records_(records) {}
    Record& audit() override { return records_.audit; }
    void saveAudit() override { data_.saveAudit(records_.audit); }

private:
    GameData& data_;
    AppRecords& records_;
};

// The social network's flag in `state`, saved at once.
class RecordsSocialState : public SocialState {
public:
    RecordsSocialState(GameData& data, AppRecords& records) : data_(data), records_(records) {}
    bool didEnableFacebook() const override { return recordFlag(records_.state, "didEnableFacebook", false); }
    void setDidEnableFacebook() override {
        // The flag goes into the shared record, so the save writes the whole `state` with whatever
        // else has changed in it.
        records_.state["didEnableFacebook"] = true;
        data_.saveState(records_.state);
    }

private:
    GameData& data_;
    AppRecords& records_;
};

// The screen width handed to the board layout is the short side in pixels, whichever way the
// device is held, while the content height comes from the engine's content area.
BoardDevice boardDevice(const DeviceConfig& device, const engine::ContentArea& content) {
    return BoardDevice{.iOS = device.iOS,
                       .aspectRatio = device.aspectRatio,
                       .screenWidth = device.pixelShortSide,
                       .contentHeight = content.height};
}

}  // namespace

// The game controller bound now; the default one while none is.
class GameSessionSlot : public GameSession {
public:
    // Null puts the default session back, so bound_ is not null and the forwarding methods need no
    // check. Those who hold the slot keep their reference across a new binding, but a pointer to
    // the bound session itself dies here.
    void bind(std::unique_ptr<GameSession> session) {
        bound_ = session ? std::move(session) : std::make_unique<GameSession>();
    }
    bool exists() const override { return bound_->exists(); }
    void init(const std::shared_ptr<engine::Group>& scene, const std::shared_ptr<engine::Group>& game,
              const std::shared_ptr<engine::Group>& effects, const std::shared_ptr<TumbrixUtils>& utils,
              GameBoardView& view, GameMode mode) override {
        bound_->init(scene, game, effects, utils, view, mode);
    }
    void newGame() override { bound_->newGame(); }
    void loadGame(const SavedGame& game) override { bound_->loadGame(game); }
    void endGame(bool hard) override { bound_->endGame(hard); }
    void destroy() override { bound_->destroy(); }
    void saveGame() override { bound_->saveGame(); }
    void processTouch(const engine::TouchEvent& event) override { bound_->processTouch(event); }
    GameMode gameMode() const override { return bound_->gameMode(); }
    bool isTutorialShowing() const override { return bound_->isTutorialShowing(); }
    std::optional<PiecePos> tutorialTarget() const override { return bound_->tutorialTarget(); }

private:
    std::unique_ptr<GameSession> bound_ = std::make_unique<GameSession>();
};

// The game's sound bound now.
class GameSoundSlot : public GameSound {
public:
    // Unlike the other slots this one takes the pointer as it comes, so it must not be null;
    // App::setGameSound() replaces null with the built-in sound first.
    void bind(std::unique_ptr<GameSound> sound) { bound_ = std::move(sound); }
    void play(SoundEffect effect) override { bound_->play(effect); }
    void stop(SoundEffect effect) override { bound_->stop(effect); }
    void startMusic(std::string_view kind) override { bound_->startMusic(kind); }
    void stopMusic(bool immediately) override { bound_->stopMusic(immediately); }
    void pauseMusic() override { bound_->pauseMusic(); }
    void resumeMusic() override { bound_->resumeMusic(); }
    void onSoundOptionChanged() override { bound_->onSoundOptionChanged(); }
    void pauseAllSounds() override { bound_->pauseAllSounds(); }
    void resumeAllSounds() override { bound_->resumeAllSounds(); }

private:
    std::unique_ptr<GameSound> bound_ = std::make_unique<GameSound>();
};

// The achievement rewards bound now (none until the context exists).
class AchievementRewardSlot : public AchievementReward {
public:
    // The destructor of the app passes null here, so that the rewards, which are built on the
    // context, go before it does.
    void bind(std::unique_ptr<AchievementReward> rewards) {
        bound_ = rewards ? std::move(rewards) : std::make_unique<AchievementReward>();
    }
    void unlockedAchievement(AchievementId key, const std::string& id) override {
        bound_->unlockedAchievement(key, id);
    }

private:
    std::unique_ptr<AchievementReward> bound_ = std::make_unique<AchievementReward>();
};

// The menu's services bound now; showing and hiding the hud moves the app's
// hud first, then tells the bound services.
class MenuServicesSlot : public MenuServices {
public:
    // The hud is borrowed and must outlive the slot.
    explicit MenuServicesSlot(MenuHud& hud) : hud_(hud) {}
    void bind(std::unique_ptr<MenuServices> menu) {
        bound_ = menu ? std::move(menu) : std::make_unique<MenuServices>();
    }
    void startWelcomeBonus(std::function<void()> done) override { bound_->startWelcomeBonus(std::move(done)); }
    bool checkDailyBonus() override { return bound_->checkDailyBonus(); }
    void startDailyBonus(std::function<void()> done) override { bound_->startDailyBonus(std::move(done)); }
    void showHud() override {
        hud_.show();
        bound_->showHud();
    }
    void hideHud() override {
        hud_.hide();
        bound_->hideHud();
    }

private:
    MenuHud& hud_;
    std::unique_ptr<MenuServices> bound_ = std::make_unique<MenuServices>();
};

// The dialog style leaves the switch and gets the options at the end, as would a value outside the
// enumeration. The help fade is the one style that is not modal, so touches there are not the
// overlay's alone.
engine::OverlayOptions overlayOptions(OverlayStyle style) {
    switch (style) {
        case OverlayStyle::plain:
            return {.effect = engine::SceneEffect::none, .time = 0, .isModal = true};
        case OverlayStyle::helpFade:
            return {.effect = engine::SceneEffect::fade, .time = 1000, .isModal = false};
        case OverlayStyle::dialog:
            break;
    }
    return {.effect = engine::SceneEffect::zoomInOutFade, .time = 300, .isModal = true};
}

// Builds the app, gives it a game session and the game's driver commands, applies the command line
// and starts it. The settings must be in place before start(), which reads the earlier edition and
// begins the cloud's sync at once. Returns null when start() refuses, and the app is then
// destroyed on the way out.
std::unique_ptr<RunningApp> startApp(AppContext& context) {
    // A flavour text that cannot be parsed gives the desktop build.
    auto app = std::make_unique<App>(context.engine, &context.driver,
                                     parseBuildFlavour(context.options.flavour).value_or(BuildFlavour::desktop),
                                     context.audio);
    app->bindMenuRewards();
    auto session = std::make_unique<ControllerSession>(app->context(), &app->frenzyBonus());
    // A plain pointer is kept because ownership moves to the app on the next line. The driver
    // closures below use it, so this session must stay bound for as long as they can be called.
    ControllerSession* game = session.get();
    app->setGameSession(std::move(session));
    // The running game's numbers, and the board commands, reach the game
    // screen's game while one exists.
    context.driver.registerState("game", [game]() -> nlohmann::json {
        // The session lives through the whole run but has a game just part of the time; game() is
        // used after this test.
        if (!game->exists()) return nullptr;
        auto& levels = game->game()->levels;
        return {{"mode", gameModeNumber(levels.levelManager.getGameMode())},
                {"level", levels.levelManager.getCurrentLevelNo()},
                {"score", levels.scoreManager.getScore()},
                {"lives", levels.holdings.getLife()},
                {"gameOver", levels.levelManager.isGameOver()}};
    });
    // `new-game MODE` takes the player's way into a game of that mode: any
    // dialog closed, the screen left at once, the game screen opened with a
    // new game (not a continued one).
    registerGameDriver(
        context.driver, context.engine,
        {.current = [game]() -> GameContext* { return game->exists() ? game->game() : nullptr; },
         .newGame = [&engine = context.engine, running = app.get()](GameMode mode) -> std::optional<std::string> {
             // A game started from the splash is not covered by the menu later.
             running->cancelStartupMenu();
             auto& scenes = engine.scenes();
             scenes.hideOverlay();
             const std::string current = scenes.currentSceneName();
             // The name is empty when no scene is current. Otherwise the scene is removed and not
             // merely left, so a game screen already open is torn down before the new one is
             // requested.
             if (!current.empty()) scenes.removeScene(current);
             scenes.gotoScene(kGameScene,
                              {.effect = engine::SceneEffect::none, .params = GameSceneParams{mode, false}});
             return std::nullopt;
         }});
    registerSpecialDriver(context.driver, [game]() { return game->exists() ? game->game() : nullptr; });
    registerTutorialDriver(context.driver, *game);
    // A completed level without playing it (a fixture): the level-up
    // countdown starts as at the level's last row push.
    context.driver.registerCommand(
        "level-up", "level-up",
        [&driver = context.driver, game](const engine::DriverRegistry::Args& args) -> std::optional<std::string> {
            // The command changes the game's progress, so a driver without fixtures refuses it
            // before the arguments are even looked at.
            if (!driver.testFixtures())
                return std::string("level-up: refused (the driver runs without --test-fixtures)");
            if (!args.empty()) return std::string("usage: level-up");
            if (!game->exists()) return std::string("level-up: no game is running");
            game->game()->controller.prepareDelayForLevelUp();
            return std::nullopt;
        });
    registerBoardDriver(context.driver, context.engine, [game]() -> BoardDriverTarget {
        // An empty target stands for "no board", and is worked out at each request because games
        // come and go.
        if (!game->exists()) return {};
        auto& controller = game->game()->controller;
        return {&controller.boardEngine(), &controller.feeder()};
    });
    // The forced language is read by initManagers(), a second after the start, when the
    // localization is initialised.
    if (context.options.language) app->forceLanguage(*context.options.language);
    if (context.options.legacyDir) {
        // A desktop keeps no earlier edition of its own: the folder named on the
        // command line is read as the device profile's platform laid it out.
        OstrelSource earlier;
        earlier.layout = app->device().isiOS() ? OstrelSource::Layout::ios : OstrelSource::Layout::android;
        earlier.root = *context.options.legacyDir;
        app->setEarlierEdition(std::move(earlier));
    }
    if (isAmazonBuild(app->services().flavour())) {
        // Without a named folder the cloud lies beside the data folder: for /home/p/data it is
        // /home/p/data-cloud.
        app->useCloud(context.options.cloudDir ? *context.options.cloudDir
                                               : AppCloud::defaultFolder(context.engine.documents().directory()));
    }
    if (!app->start()) return nullptr;
    return app;
}

// Goes through the same DeviceConfig conversion as the constructor, so the content area and the
// layout agree on what the device is.
engine::ContentArea appContentArea(const engine::DeviceRecord& device) {
    return makeContentArea(DeviceConfig::fromDevice(device), device.pixelWidth, device.pixelHeight);
}

// Members are initialised in the order the class declares them, not in the order of this list. A
// member must therefore be declared after those it is built from: audit_, socialState_ and
// rewardSlot_ before services_, and ownAudio_ and soundConfig_ before audio_. The own recording
// audio is made when no audio service is passed in, and then stands in its place. The body
// continues with the parts that need closures over the finished members.
App::App(engine::Engine& engine, engine::DriverRegistry* driver, BuildFlavour flavour, engine::AudioService* audio)
    : engine_(engine),
      device_(DeviceConfig::fromDevice(engine.device())),
      fonts_(BoardFonts::resolve(
          [font = GameFont::forDevice(device_)](std::string_view file) { return font.getFontName(file); })),
      layout_(BoardLayout::forDevice(boardDevice(device_, engine.content()))),
      timers_(std::make_unique<TVNTimer>(engine.timers())),
      tvn_(std::make_unique<TVNUtils>(engine.content().width, engine.content().height)),
      gameData_(std::make_unique<GameData>(engine.documents(), engine.log())),
      audit_(std::make_unique<RecordsAudit>(*gameData_, records_)),
      socialState_(std::make_unique<RecordsSocialState>(*gameData_, records_)),
      rewardSlot_(std::make_unique<AchievementRewardSlot>()),
      services_(std::make_unique<OnlineServices>(
          OnlineServicesSetup{.flavour = flavour,
                              .files = &engine.documents(),
                              .log = &engine.log(),
                              .timers = &engine.timers(),
                              .audit = audit_.get(),
                              .socialState = socialState_.get(),
                              .rewards = rewardSlot_.get(),
                              .now = [&engine] { return static_cast<double>(engine.now()); },
                              .analyticsKeys = settings_.analyticsKeys,
                              .adSettings = settings_.adSettings})),
      energy_(*gameData_, *timers_, engine),
      inventory_(*gameData_),
      physics_(engine.log()),
      gameSlot_(std::make_unique<GameSessionSlot>()),
      ownAudio_(audio ? nullptr : std::make_unique<engine::RecordingAudio>()),
      soundConfig_(std::make_unique<AppSoundConfig>(records_, *gameData_)),
      audio_(std::make_unique<TumbrixAudio>(audio ? *audio : *ownAudio_, engine.resources(), *timers_, *soundConfig_,
                                            device_.isAndroid())),
      music_(std::make_unique<MusicManager>(*audio_)),
      effects_(std::make_unique<EffectGenerator>(engine, *timers_, device_.isSmallAndroidDevice())),
      soundSlot_(std::make_unique<GameSoundSlot>()),
      sheets_(std::make_unique<Datablock>(engine)) {
    // The state record still holds its defaults here. The stored one arrives in start(), before
    // initManagers() initialises the localization.
    localization_ = std::make_unique<Localization>(Localization::Ports{
        .state = records_.state,
        .data = *gameData_,
        .resources = engine_.resources(),
        .log = engine_.log(),
        .loadLocalizedSheet = [this](std::string_view code) { sheets_->loadLocalizedAssets(code); },
    });
    // Null asks for the built-in sound, which needs audio_ and music_ to exist. The context and
    // the parts below take the slot, so a later sound reaches them without being handed out again.
    setGameSound(nullptr);
    (audio ? *audio : *ownAudio_).attach(engine_);
    parts_ = std::make_unique<GameHelper>(engine_, *timers_, *soundSlot_, *sheets_, layout_.BOARD_SHIFT_X);
    // Asks the slot at the moment of the press, so buttons follow a sound bound later.
    tvn_->setButtonSound([this] { soundSlot_->playButtonSound(); });
    physics_.attach(engine_);
    // Every star added to the balance counts towards the star achievements.
    scope_.keep(inventory_.starsCollected(), inventory_.starsCollected().add([this](long long stars) {
        services_->sgs.reportCollectedStars(stars);
    }));
    // The close button asks the local ads to close instead of hiding the card itself, which is the
    // same path that press("adClose") takes.
    adCard_ = std::make_unique<StageAdCard>(engine_, fonts_, [this] { services_->localAds()->close(); });
    services_->localAds()->setView(adCard_.get());
    grid_ = std::make_unique<ItemManager>(engine_, inventory_, *soundSlot_, *sheets_, layout_, fonts_);
    // The rater is given `state` itself and not a copy, so the flags it sets are seen by the other
    // readers of the record.
    rater_ = std::make_unique<AppRater>(AppRaterPorts{.engine = engine_,
                                                      .timers = *timers_,
                                                      .gameData = *gameData_,
                                                      .state = records_.state,
                                                      .facebook = services_->facebook,
                                                      .app = settings_,
                                                      .flavour = services_->flavour(),
                                                      .openOverlay = [this](ModalRecordPtr record, OverlayStyle style) {
                                                          return openOverlay(std::move(record), style);
                                                      }});
    hud_ = std::make_unique<Hud>(engine_, *tvn_, *sheets_, inventory_, energy_, *soundSlot_, fonts_.SCORE_FONT);
    // The slot moves the hud by itself, so the hud has to be made first.
    menuSlot_ = std::make_unique<MenuServicesSlot>(*hud_);
    banners_ = std::make_unique<Banners>(engine_, *timers_, *hud_, *sheets_, *localization_,
                                         GameFont::forDevice(device_), energy_);
    // Dereferences the parts made so far, so a part that goes into the context has to be created
    // above this point. Game, sound and menu go in as slots, which lets their implementations be
    // replaced while the context stays the same.
    context_.reset(new ShellContext{
        .engine = engine_,
        .timers = *timers_,
        .tvn = *tvn_,
        .gameData = *gameData_,
        .records = records_,
        .text = *localization_,
        .localization = *localization_,
        .analytics = services_->analytics,
        .services = *services_,
        .rater = *rater_,
        .energy = energy_,
        .game = *gameSlot_,
        .sound = *soundSlot_,
        .effects = *effects_,
        .sheets = *sheets_,
        .datablock = *sheets_,
        .menu = *menuSlot_,
        .parts = *parts_,
        .holdings = inventory_,
        .grid = *grid_,
        .hud = *hud_,
        .banners = *banners_,
        .app = settings_,
        .physics = physics_,
        .fonts = fonts_,
        .layout = layout_,
        .device = device_,
        .openOverlay = [this](ModalRecordPtr record,
                              OverlayStyle style) { return openOverlay(std::move(record), style); },
    });
    // From here on come the parts that are themselves built on the context.
    dialogs_ = std::make_unique<DialogHandler>(*context_);
    registerGameDialogs(*dialogs_);
    registerInfoDialogs(*dialogs_);
    registerDailyBonusDialog(*dialogs_);
    reveal_ = std::make_unique<AwardBonusHelper>(*context_);
    // The reveal is shared: the daily bonus uses it, and the welcome bonus below takes both, which
    // fixes the order of the three.
    daily_ = std::make_unique<DailyBonusHandler>(*context_, *reveal_);
    // The welcome handler does not exist yet, so these services go without it; bindMenuRewards()
    // later binds a set that has it.
    setMenuServices(std::make_unique<MenuRewards>(*daily_));
    welcome_ = std::make_shared<WelcomeBonusHandler>(*context_, *daily_, *reveal_);
    registerWelcomePackDialog(*dialogs_);
    // The online services needed a rewards object before the context existed, and were given the
    // slot. The real rewards can be put into it now.
    rewardSlot_->bind(std::make_unique<AchievementRewards>(*context_));
    // The items' texts and icons are the inventory's records.
    help_ = std::make_unique<HelpHandler>(*context_, [this](int id) {
        // The item is made anew at each lookup, with the localization as it is then, so the help
        // text is not fixed to the language of the start.
        const ItemRecord item = createItem(id, *localization_);
        return HelpEntry{item.title, item.desc, item.iconFile};
    });
    registerAppRaterDialog(*dialogs_);
    registerServiceViewDialogs(*dialogs_);
    serviceViews_ = std::make_unique<ServiceViewsOverlay>(context_->openOverlay);
    services_->gameService.setViews(serviceViews_.get());
    shop_ = std::make_unique<ShopHandler>(*context_);
    wheel_ = std::make_unique<LuckySpinHandler>(*context_);
    frenzyBonus_ = std::make_shared<FrenzyLevelBonusHandler>(*context_);
    registerScenes();
    keyListener_ = engine_.app().addKeyListener([this](const engine::KeyEvent& e) { return onKey(e); });
    systemListener_ = engine_.app().addSystemListener([this](engine::AppEventType t) { onSystemEvent(t); });
    // Comes last because the driver's closures read the parts made above. Without a driver the app
    // runs the same, with nothing registered.
    if (driver) registerDriver(*driver);
}

// Undoes the ties to objects that outlive the app or would call back into it. The services hold
// plain pointers to the card and the views, and the listeners and the two start-up timers capture
// `this`, so they are taken away before the members are destroyed.
App::~App() {
    rewardSlot_->bind(nullptr);
    services_->localAds()->setView(nullptr);
    services_->gameService.setViews(nullptr);
    engine_.app().removeKeyListener(keyListener_);
    engine_.app().removeSystemListener(systemListener_);
    engine_.timers().cancel(managersTimer_);
    engine_.timers().cancel(menuTimer_);
    // The scenes hold the context: take them down while it still exists.
    engine_.scenes().hideOverlay();
    for (const char* name : {kGameScene, kMenuScene, kSplashScene}) engine_.scenes().removeScene(name);
    // The engine goes on without this app, so it must not keep a step into the physics that is
    // about to be destroyed.
    engine_.setPhysicsStep(nullptr);
}

void App::setGameSession(std::unique_ptr<GameSession> session) { gameSlot_->bind(std::move(session)); }

// The built-in sound asks the slot for the game mode each time it needs it, so it follows
// whichever session is bound.
void App::setGameSound(std::unique_ptr<GameSound> sound) {
    if (!sound) sound = std::make_unique<GameAudio>(*audio_, *music_, [this] { return gameSlot_->gameMode(); });
    soundSlot_->bind(std::move(sound));
}

void App::setMenuServices(std::unique_ptr<MenuServices> menu) { menuSlot_->bind(std::move(menu)); }

// Replaces the services bound in the constructor with ones that know the welcome bonus as well. It
// has to run before the menu first asks for that bonus.
void App::bindMenuRewards() { setMenuServices(std::make_unique<MenuRewards>(*daily_, welcome_.get())); }

// Notes a start-up step with the engine's time, in the order the steps were reached.
void App::step(const std::string& name) { steps_.push_back({name, engine_.now()}); }

// Returns whether the start may go on. Owned goes on, busy stops after telling the player, and a
// failed claim is logged and goes on without the lock.
bool App::claimDataFolder() {
    std::string error;
    switch (engine_.documents().claim(&error)) {
        case engine::DocumentStore::Claim::owned:
            return true;
        case engine::DocumentStore::Claim::busy:
            engine_.messages().show("Prismora is already running",
                                    "Prismora is already running with the saved games in " +
                                        engine_.documents().directory().string() +
                                        ". Close it before starting another one; this one stops without "
                                        "touching them.");
            return false;
        case engine::DocumentStore::Claim::failed:
            break;
    }
    // A folder that cannot be locked may still take the records; each save
    // that fails says so.
    engine_.log().print("GameData: " + error);
    return true;
}

// Nothing in the data folder may be written before the claim succeeds, so that check comes first
// and false leaves everything untouched. The imports from the earlier edition follow, then the
// records, then the splash. The managers start 1000 ms later and the menu opens at 3000 ms, so the
// managers have a lead of two seconds.
bool App::start() {
    // Two games writing one folder would tear each other's records.
    if (!claimDataFolder()) return false;
    // A desktop window has no status bar to hide: that step only keeps its
    // place in the order.
    step("hideStatusBar");
    // An earlier saved game passes the check a game file does before it is kept.
    const int taken =
        checkFilesSavedFromOstrel(*gameData_, earlier_, engine_.log(), [](const SavedGame& game, std::string& problem) {
            // What refuses a game is the same in every
            // mode; the mode only clamps what it keeps.
            return readSavedGame(game, GameMode::GAME_MODE_TUMBRIX, problem).has_value();
        });
    step("checkFilesSavedFromOstrel");
    // Runs after the files: the money it finds is looked at on the line that sets migrated_.
    checkStarsSavedFromOstrel(*gameData_, earlier_, engine_.log());
    step("checkStarsSavedFromOstrel");
    // Either import is enough: no files taken but a money value present still gives true.
    migrated_ = taken > 0 || gameData_->ostrelMoney.has_value();
    gameData_->saveHalcyraFlag();
    step("saveHalcyraFlag");
    // The cloud's first sync begins before any record is read from it.
    if (cloud_) cloud_->start();
    // Comes after both imports, which work on the same store; loaded earlier, the records would
    // lack whatever the imports put there.
    records_.load(*gameData_);
    step("loadRecords");
    engine_.scenes().gotoScene(kSplashScene);
    step("splash");
    // Plain engine timers: the game's pause of every registered timer never
    // touches the start-up.
    managersTimer_ = engine_.timers().start(1000, 1, [this](const engine::TimerEvent&) { initManagers(); });
    menuTimer_ = engine_.timers().start(3000, 1, [this](const engine::TimerEvent&) {
        engine_.scenes().gotoScene(kMenuScene);
        step("menu");
    });
    return true;
}

// Cancels just the menu's timer. A game started from the splash still gets its managers when the
// other timer fires. The id is cleared, so the destructor has no old one to cancel.
void App::cancelStartupMenu() {
    engine_.timers().cancel(menuTimer_);
    menuTimer_ = {};
}

// To be called before start(), which begins the first sync. In a run without a cloud cloud_ stays
// null, and the places that use it test for that.
void App::useCloud(const std::filesystem::path& folder) {
    cloud_ = std::make_unique<AppCloud>(engine_, *timers_, *gameData_, folder);
}

// Runs once, from the first start-up timer. The localization comes first, so the managers after it
// start with the language settled, and the cloud comes last because it works on the energy and the
// inventory. A step is noted after each part, the cloud's even in a run that has none.
void App::initManagers() {
    localization_->init(engine_.device().language, engine_.device().country, forcedLanguage_);
    step("Localization");
    energy_.init();
    step("energyManager");
    inventory_.init();
    step("inventory");
    hud_->init();
    step("hud");
    audio_->init();
    step("tumbrixAudio");
    // Its own draw: the game's shared generator stays the script's.
    engine::Random draw = engine_.privateRandom(0x6d75736963);
    music_->init(draw);
    step("musicManager");
    effects_->init();
    step("effectGenerator");
    services_->analytics.init();
    step("analytics");
    services_->sgs.init();
    step("sgs");
    services_->ads.init();
    step("ads");
    services_->facebook.init();
    step("facebook");
    // The cloud begins to listen for changes here, so notices sent while the energy and the
    // inventory initialise are not copied to it. Called earlier, it could overwrite the cloud's
    // copy before the merge.
    if (cloud_) cloud_->init(inventory_, energy_);
    step("GameDataCloud");
}

// Null when no overlay is up or it is of another kind. The pointer is borrowed: the shared hold
// ends with this method, so it is good just while the scene manager keeps the overlay, and should
// not be stored.
ModalScene* App::modalScene() const {
    auto overlay = engine_.scenes().overlay();
    return overlay ? dynamic_cast<ModalScene*>(overlay.get()) : nullptr;
}

// The one place that maps a target's name to its handler. openOverlay() uses it to refuse an
// unknown target, and the modal scene to find the handler that does the work, so a new kind of
// overlay needs a line here.
ModalHandler* App::handlerFor(const std::string& target) {
    if (target == "dialog") return dialogs_.get();
    if (target == "help") return help_.get();
    if (target == "shop") return shop_.get();
    if (target == "lucky-spin") return wheel_.get();
    return nullptr;
}

// Returns false for a null record, for a target without a handler, or when the scene manager does
// not show the overlay. The handler is checked beforehand, so an unknown target does not bring up
// a modal scene with nothing in it.
bool App::openOverlay(ModalRecordPtr record, OverlayStyle style) {
    if (!record) return false;
    if (!handlerFor(ModalScene::handlerTarget(record->target))) {
        engine_.log().print("the " + record->target + " screen is not part of this build");
        return false;
    }
    auto options = overlayOptions(style);
    // The record is shared with the overlay, not copied, so its callbacks and the caller see the
    // same object.
    options.params = record;
    return engine_.scenes().showOverlay(kModalScene, std::move(options));
}

// Registers factories, not scenes: the code inside runs when a scene is created. They capture the
// app, so the destructor removes the scenes while the context they were given still exists.
void App::registerScenes() {
    auto& scenes = engine_.scenes();
    scenes.registerScene(kModalScene, [this] {
        // Read when the overlay is created, so its size and centre are those of the content area
        // at that moment.
        const auto& content = engine_.content();
        return std::make_shared<ModalScene>(
            engine_.scenes(), [this](const std::string& t) { return handlerFor(t); }, content.viewableWidth(),
            content.viewableHeight(), content.centerX(), content.centerY());
    });
    scenes.registerScene(kSplashScene, [this] { return std::make_shared<SplashScene>(*context_); });
    scenes.registerScene(kMenuScene, [this] { return std::make_shared<MenuScene>(*context_); });
    scenes.registerScene(kGameScene, [this] {
        // The merge waits no longer once a game is opened: it would change
        // the holdings under a running game.
        if (cloud_) cloud_->stopPoll();
        return std::make_shared<GameScene>(*context_);
    });
}

bool App::onKey(const engine::KeyEvent& event) {
    // On the simulator the 9 key stands in for the back key; elsewhere it is an ordinary key.
    const bool back = event.keyName == "back" || (device_.isSimulator() && event.keyName == "9");
    // Acts on the release, so one press counts once. Returning false leaves the event to others,
    // and that includes the press phase of the back key.
    if (!back || event.phase != engine::KeyPhase::up) return false;
    auto& scenes = engine_.scenes();
    // The modal scene is asked for first, so a dialog over the game takes the key and the game
    // does not pause behind it. With neither a dialog nor a game, as on the splash or the menu,
    // the key asks the app to exit.
    if (auto overlay = scenes.getScene(kModalScene)) {
        if (auto* modal = dynamic_cast<ModalScene*>(overlay.get())) modal->handleBackButton();
    } else if (auto game = scenes.getScene(kGameScene)) {
        if (auto* screen = dynamic_cast<GameScene*>(game.get())) screen->showPause();
    } else {
        engine_.app().requestExit();
    }
    // The key counts as handled even if the scene found was not of the expected type.
    return true;
}

void App::onSystemEvent(engine::AppEventType type) {
    if (type == engine::AppEventType::suspend) {
        // The system may end a suspended app without another event, so the game is saved now, and
        // before the sounds are paused.
        if (context_->game.exists()) context_->game.saveGame();
        context_->sound.pauseAllSounds();
    } else if (type == engine::AppEventType::resume) {
        // Undoes the pause made at the suspend; the saved game needs no loading, since the running
        // one is still in memory.
        context_->sound.resumeAllSounds();
        services_->ads.onResume();
    }
}

// Offers a button's name to whatever lies on top and returns whether something took it. With an
// overlay up the order is help, shop, dialogs, then the wheel, and the screen beneath is not
// tried; without one the name goes to the menu or the game screen.
bool App::press(const std::string& name) {
    // The ad card's close; other names still reach the screen beneath, so
    // a script need not wait out an advertisement.
    if (name == "adClose") return services_->localAds()->close();
    if (ModalScene* modal = modalScene()) {
        // A help page over a dialog takes the presses until it closes.
        if (help_->isOpen()) return help_->press(name);
        // The shop is tested by the scene's first handler. A name it does not know is not passed
        // on to the dialogs.
        if (modal->handler() == shop_.get()) return shop_->press(name);
        // A dialog over the wheel (the welcome pack's question) takes them next.
        if (modal->handler() == dialogs_.get() || modal->secondHandler() == dialogs_.get())
            return dialogs_->press(name);
        // The prize shown over the wheel, then the wheel's own button.
        return modal->handler() == wheel_.get() && (frenzyBonus_->press(name) || wheel_->press(name));
    }
    // Reached just without a modal overlay. A scene that is neither the menu nor the game, such as
    // the splash, takes no presses.
    auto current = engine_.scenes().currentScene();
    if (auto* menu = dynamic_cast<MenuScene*>(current.get())) return menu->press(name);
    if (auto* game = dynamic_cast<GameScene*>(current.get())) return game->press(name);
    return false;
}

// Returns nothing on success and a text on failure, as driver commands do. "ready" alone means
// chartboost and "ready vungle" the other network, while "complete vungle" gets the usage text,
// because ending a video takes no network.
std::optional<std::string> App::adVideoCommand(const std::vector<std::string>& args) {
    const std::string usage = "usage: ad-video ready|unready [chartboost|vungle] | complete | skip";
    LocalAds& ads = *services_->localAds();
    if (args.empty() || args.size() > 2) return usage;
    const std::string& what = args[0];
    if (what == "ready" || what == "unready") {
        AdNetworkId network = AdNetworkId::chartboost;
        if (args.size() == 2) {
            if (args[1] == "vungle") {
                network = AdNetworkId::vungle;
            } else if (args[1] != "chartboost") {
                return usage;
            }
        }
        ads.setVideoReady(network, what == "ready");
        return std::nullopt;
    }
    // A video can be ended in two ways, and both calls report false when none is playing, which
    // becomes an error below.
    if (args.size() != 1 || (what != "complete" && what != "skip")) return usage;
    const bool played = what == "complete" ? ads.completeVideo() : ads.skipVideo();
    if (!played) return std::string("no video is playing");
    return std::nullopt;
}

// Null stands for no modal overlay, and also for one that has no record yet.
nlohmann::json App::overlayState() const {
    ModalScene* modal = modalScene();
    if (!modal || !modal->params()) return nullptr;
    return {{"target", modal->params()->target}, {"id", modal->params()->id}};
}

// Several rewards can be alive together, so the order decides which one is reported: the Frenzy
// prize, the welcome bag, the shared reveal, and the daily bonus when none of them answers. The
// first two answer null when they have nothing to show.
nlohmann::json App::rewardState() const {
    // The Frenzy prize shows over its wheel, alone.
    if (auto prize = frenzyBonus_->rewardState(); !prize.is_null()) return prize;
    if (auto bag = welcome_->rewardState(); !bag.is_null()) return bag;
    if (reveal_->isActive()) return reveal_->state();
    return daily_->state();
}

// Lists what is open from the bottom up: the shop first, then the dialogs in the order of their
// stack. Without a modal overlay it is an empty array, not null.
nlohmann::json App::dialogState() const {
    nlohmann::json kinds = nlohmann::json::array();
    ModalScene* modal = modalScene();
    if (!modal) return kinds;
    // Both tests are needed: the overlay may belong to another handler, and the shop may have
    // closed while its scene is still there.
    if (modal->handler() == shop_.get() && shop_->isOpen()) kinds.push_back("shop");
    for (const auto& kind : dialogs_->stackKinds()) kinds.push_back(kind);
    return kinds;
}

// A refused code returns before the menu is touched. After a change the menu is told just when it
// is the current scene.
bool App::selectLanguage(std::string_view code) {
    if (!localization_->selectLanguage(code)) return false;
    auto current = engine_.scenes().currentScene();
    if (auto* menu = dynamic_cast<MenuScene*>(current.get())) menu->onSelectedLanguage();
    return true;
}

nlohmann::json App::audioState() {
    // Stays null in the reply while no music is current, which a script can tell from an empty
    // name.
    nlohmann::json music = nullptr;
    if (auto piece = audio_->currentMusic()) music = *piece;
    // The settings say what is on and the reply says what is muted, so both flags are inverted:
    // music switched on is reported as false.
    return {{"music", music},
            {"sounds", audio_->takeStartedSounds()},
            {"muted", {{"music", !soundConfig_->musicOn()}, {"sfx", !soundConfig_->sfxOn()}}}};
}

// Registers what a script can read and do. The state closures look at the live parts when they are
// asked, so nothing has to be told about a change. They capture the app, which must therefore
// still exist whenever the driver asks.
void App::registerDriver(engine::DriverRegistry& driver) {
    driver.registerState("audio", [this] { return audioState(); });
    driver.registerState("migrated", [this] { return migrated_; });
    driver.registerState("cloud", [this]() -> nlohmann::json { return cloud_ ? cloud_->state() : nullptr; });
    driver.registerState("effects", [this] { return effects_->aliveEffects(); });
    driver.registerState("meters", [this] { return parts_->meterState(); });
    driver.registerState("language", [this]() -> nlohmann::json {
        // Null until a language has been chosen, which happens when initManagers() runs.
        if (!localization_->language()) return nullptr;
        return *localization_->language();
    });
    driver.registerCommand(
        "language", "language CODE", [this](const engine::DriverRegistry::Args& args) -> std::optional<std::string> {
            if (args.size() != 1) return std::string("usage: language CODE");
            if (!selectLanguage(args[0]))
                return "no interface language " + quotedForLog(args[0]) + "; one of " + interfaceLanguageList();
            return std::nullopt;
        });
    registerEconomyDriver(driver, inventory_, energy_, *grid_);
    driver.registerState("modal", [this] { return overlayState(); });
    driver.registerState("dialogs", [this] { return dialogState(); });
    driver.registerState("ads", [this] {
        nlohmann::json shown = services_->localAds()->takeShown();
        return nlohmann::json{{"shown", shown}, {"card", services_->localAds()->card().has_value()}};
    });
    driver.registerCommand("ad-video", "ad-video ready|unready [chartboost|vungle] | complete | skip",
                           [this](const engine::DriverRegistry::Args& args) { return adVideoCommand(args); });
    driver.registerCommand("social-login", "social-login success|failure|cancel",
                           [this](const engine::DriverRegistry::Args& args) -> std::optional<std::string> {
                               const std::string usage = "usage: social-login success|failure|cancel";
                               if (args.size() != 1) return usage;
                               // Starts as success, so the word "success" needs no branch of its
                               // own and just has to be told apart from unknown words, which get
                               // the usage text.
                               LoginOutcome outcome = LoginOutcome::loggedIn;
                               if (args[0] == "failure") {
                                   outcome = LoginOutcome::failed;
                               } else if (args[0] == "cancel") {
                                   outcome = LoginOutcome::cancelled;
                               } else if (args[0] != "success") {
                                   return usage;
                               }
                               // The answer goes to a login already under way; sent before one has
                               // begun, it is refused and not kept for later.
                               if (!services_->socialNetwork.answerLogin(outcome))
                                   return std::string("no login is waiting for an answer");
                               return std::nullopt;
                           });
    driver.registerState("help", [this] { return help_->state(); });
    driver.registerState("shop", [this] { return shop_->state(); });
    registerHudDriver(driver, *hud_, *banners_);
    driver.registerState("reward", [this] { return rewardState(); });
    driver.registerState("wheel", [this] { return wheel_->state(); });
    driver.registerState("achievements", [this] {
        nlohmann::json ids = nlohmann::json::array();
        // Reports the ids the game service uses, in place of the enumeration's own keys.
        for (AchievementId key : services_->sgs.unlockedAchievements()) ids.push_back(services_->sgs.idOf(key));
        return ids;
    });
    driver.registerState("leaderboard", [this] {
        nlohmann::json best = nlohmann::json::object();
        // Keys of a JSON object are text, so the mode's number is written out: a score for mode 2
        // stands under "2".
        for (const auto& [mode, score] : services_->gameService.bestScores()) best[std::to_string(mode)] = score;
        return best;
    });
    driver.registerCommand("press", "press NAME",
                           [this](const engine::DriverRegistry::Args& args) -> std::optional<std::string> {
                               if (args.size() != 1) return std::string("usage: press NAME");
                               // A false from press() can also mean that an overlay is in the way
                               // of a button on the screen beneath.
                               if (!press(args[0])) return "nothing to press named \"" + args[0] + "\"";
                               return std::nullopt;
                           });
}
