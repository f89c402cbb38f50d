#include "shell/controller-session.h"

#include "board/tumbrix-utils.h"
#include "platform/driver-registry.h"
#include "platform/engine.h"
#include "shell/datablock.h"
#include "shell/game-effects.h"
#include "shell/localization.h"
#include "tvn/timer.h"

StatePlayerRecords::StatePlayerRecords(AppRecords& records, GameData& data) : records_(records), data_(data) {
    reload();
}

void StatePlayerRecords::reload() {
    const Record& records = records_.state;
    state() = PlayerState{};
    state().showedTutorial = recordFlag(records, "showedTutorial", false);
    auto it = records.find("showedGameContextHelp");
    if (it != records.end() && it->is_object()) {
        for (auto& [mode, shown] : it->items())
            if (shown.is_boolean()) state().showedGameContextHelp[mode] = shown.get<bool>();
    }
}

void StatePlayerRecords::saveState() {
    Record& s = records_.state;
    s["showedTutorial"] = state().showedTutorial;
    if (!s.contains("showedGameContextHelp") || !s["showedGameContextHelp"].is_object())
        s["showedGameContextHelp"] = Record::object();
    for (const auto& [mode, shown] : state().showedGameContextHelp) s["showedGameContextHelp"][mode] = shown;
    data_.saveState(s);
}

void StatePlayerRecords::saveAudit() { data_.saveAudit(records_.audit); }

void OverlayDialogOpener::showOverlay(const std::string&, const OverlayOptions& options, ModalParams params) {
    const OverlayStyle style = !options.isModal         ? OverlayStyle::helpFade
                               : options.effect.empty() ? OverlayStyle::plain
                                                        : OverlayStyle::dialog;
    auto onClose = params.onClose;
    auto record = std::make_shared<ModalRecord>(std::move(params));
    if (ctx_.openOverlay(record, style)) return;
    if (onClose)
        pending_.keep(ctx_.engine.timers(),
                      ctx_.engine.timers().start(0, 1, [onClose](const engine::TimerEvent&) { onClose(); }));
}

namespace {

// The grid feeds the game screen's controller.
class ControllerFeed : public PowerUpFeed {
public:
    ControllerFeed(GameContext& game, const Tutorial& tutorial) : game_(game), tutorial_(tutorial) {}
    bool feedSpecialPiece(int itemId) override { return game_.controller.feedSpecialPiece(itemId); }
    bool isShowingTutorial() const override { return game_.controller.isShowingTutorial(); }
    int tutorialStep() const override { return tutorial_.currentStep(); }
    GameMode gameMode() const override { return game_.levels.levelManager.getGameMode(); }

private:
    GameContext& game_;
    const Tutorial& tutorial_;
};

}  // namespace

ControllerSession::ControllerSession(ShellContext& context, LevelEndRounds* rounds)
    : ctx_(context),
      records_(context.records, context.gameData),
      dialogs_(context),
      // Every save of the running game writes the lifetime counters with it.
      store_(context.gameData, [&records = context.records] { return records.audit; }),
      grid_(context.grid),
      rounds_(rounds) {}

ControllerSession::~ControllerSession() {
    // The app's context may be gone by now; its grid outlives the session.
    if (feed_) grid_.setFeed(nullptr);
    // The game uses the level effects and the tutorial: it goes first.
    game_.reset();
    levelEffects_.reset();
    tutorial_.reset();
}

bool ControllerSession::exists() const { return alive_ && game_ != nullptr; }

void ControllerSession::init(const std::shared_ptr<engine::Group>& sceneGroup,
                             const std::shared_ptr<engine::Group>& gameGroup,
                             const std::shared_ptr<engine::Group>& effectsGroup, const std::shared_ptr<TumbrixUtils>&,
                             GameBoardView& view, GameMode mode) {
    ctx_.grid.setFeed(nullptr);
    feed_.reset();
    dialogs_.endPending();  // the game going now asked for them
    game_.reset();
    levelEffects_.reset();
    tutorial_.reset();
    // The session is made before the app loads `state`: take the flags as
    // they stand now.
    records_.reload();
    GameContextPorts ports;
    ports.levels.holdings = &ctx_.holdings;
    ports.levels.grid = &ctx_.grid;
    ports.levels.energy = &ctx_.energy;
    ports.levels.dialogs = &dialogs_;
    ports.levels.text = &ctx_.text;
    ports.levels.records = &records_;
    levelEffects_ = std::make_unique<GameLevelEffects>(ctx_.timers, ctx_.device.isSmallAndroidDevice(), ctx_.effects,
                                                       ctx_.parts, [this] {
                                                           if (game_) game_->controller.showShineEffect();
                                                       });
    ports.levels.effects = levelEffects_.get();
    ports.levels.sound = &ctx_.sound;
    ports.levels.services = &ctx_.services;
    // The feed post at an overflow links to the running build's store page.
    ports.levels.app = AppInfo{ctx_.app.name, ctx_.app.storeUrl(ctx_.services.flavour())};
    ports.view = &view;
    // The coach marks lie above the game screen, in the hud's group.
    tutorial_ = std::make_unique<Tutorial>(TutorialScreen{
        .engine = ctx_.engine,
        .text = ctx_.text,
        .textFont = [this] { return GameFont::forDevice(ctx_.device).getFontName(ctx_.localization.getTextFont()); },
        .layout = ctx_.layout,
        .bombButton = [this] { return ctx_.grid.getBombIconPosForTutorial(); },
        .layer = [this] { return ctx_.hud.getGroup(); }});
    ports.tutorial = tutorial_.get();
    ports.rounds = rounds_;
    ports.gameSheet = ctx_.sheets.sheet("game");
    ports.layout = ctx_.layout;
    // The special pieces' sprites go onto the effects layer; the nuclear
    // bomb's shake reaches the screen through the level manager.
    ports.withBoardExtras = true;
    auto effects = std::make_shared<GameEffects>(ctx_.datablock, ctx_.effects, [this] {
        if (game_) game_->levels.levelManager.shakeScreen();
    });
    // Collected pieces go to the grid.
    effects->setGrid(&ctx_.grid);
    ports.specialEffects = effects;
    // The lock-break and attention sprites go into the board's piece group.
    ports.boardEffects = std::make_shared<GameBoardEffects>(ctx_.datablock, ctx_.effects);
    ports.panicArt = panicEventsArt(ctx_.datablock);
    ports.savedGames = &store_;
    ports.sceneLayer = sceneGroup;
    ports.gameLayer = gameGroup;
    ports.effectsLayer = effectsGroup;
    game_ = std::make_unique<GameContext>(ctx_.engine, ctx_.timers, ports);
    // The grid feeds this game (its buttons appear as the mode is set).
    feed_ = std::make_unique<ControllerFeed>(*game_, *tutorial_);
    ctx_.grid.setFeed(feed_.get());
    game_->open(mode);
    alive_ = true;
}

void ControllerSession::newGame() {
    if (exists()) game_->startNewGame(game_->levels.levelManager.getGameMode());
}

void ControllerSession::loadGame(const SavedGame& saved) {
    if (exists()) game_->continueGame(saved);
}

void ControllerSession::endGame(bool hard) {
    if (exists()) game_->endGame(hard);
}

void ControllerSession::destroy() {
    if (!exists()) return;
    game_->destroy();
    // A game left before its tutorial ended takes the coach marks with it.
    tutorial_->done();
    alive_ = false;
}

void ControllerSession::saveGame() {
    if (exists()) game_->controller.saveGame();
}

void ControllerSession::processTouch(const engine::TouchEvent& event) {
    if (exists()) game_->controller.processTouch(event);
}

GameMode ControllerSession::gameMode() const {
    return game_ ? game_->levels.levelManager.getGameMode() : GameMode::GAME_MODE_TUMBRIX;
}

// The coach marks block the pause and the shop while they show.
bool ControllerSession::isTutorialShowing() const {
    return exists() && game_->controller.isShowingTutorial() && tutorial_->isShowing();
}

std::optional<PiecePos> ControllerSession::tutorialTarget() const {
    return isTutorialShowing() ? tutorial_->target() : std::nullopt;
}

void registerTutorialDriver(engine::DriverRegistry& driver, const ControllerSession& session) {
    driver.registerState("tutorial", [&session]() -> nlohmann::json {
        if (!session.isTutorialShowing()) return nullptr;
        return session.tutorial()->currentStep();
    });
}
