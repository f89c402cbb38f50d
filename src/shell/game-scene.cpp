/*
 * Builds the game screen in four layers and acts as the view the game talks to: it draws counters,
 * messages and effects, and sends touches and button presses back. create() builds the layers, the
 * board and the game's links, the second phase of show() starts or resumes play, and destroy()
 * stops everything. Timers and tweens started through later() and tween() are recorded so they can
 * be cancelled together, because their callbacks use this scene. Texts live in a map by name, and
 * updating a counter that was never created does nothing.
 */
#include "shell/game-scene.h"

#include "levels/effect-generator.h"
#include "platform/emitter.h"

#include <algorithm>
#include <any>

#include "board/tumbrix-utils.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "platform/physics.h"
#include "platform/sprite.h"
#include "shell/datablock.h"
#include "shell/item-manager.h"
#include "shell/menu-scene.h"
#include "tvn/timer.h"
#include "tvn/tvn-utils.h"

namespace {
// The values index layers_ and give the order in which create() inserts the groups. Loops from
// kBoard to kEffects rely on the background being 0 to leave it out, as the shake does.
enum Layer { kBackground = 0, kBoard = 1, kGame = 2, kEffects = 3 };
const engine::Color kWhite{1, 1, 1, 1};
}  // namespace

GameScene::GameScene(ShellContext& context) : ctx_(context) {}

GameScene::~GameScene() {
    // A screen dropped without its destroy event still stops what it started.
    timers_.cancelAll();
    tweens_.cancelAll();
    if (shakeListener_) ctx_.engine.removeFrameListener(shakeListener_);
    if (touchListener_) ctx_.engine.touch().removeAppListener(touchListener_);
}

bool GameScene::isLive() const {
    // From create until destroy; afterwards every view operation is a no-op.
    return layers_[kEffects] && !layers_[kEffects]->isRemoved();
}

double GameScene::hudX() const { return -190 + ctx_.layout.BOARD_HUD_SHIFT_X; }
double GameScene::boardX() const { return 48 + ctx_.layout.BOARD_SHIFT_X; }

// Use this rather than ctx_.timers directly for any callback that touches the scene: the kept id
// is what lets destroy() and the destructor cancel it before `this` goes away.
engine::TimerId GameScene::later(engine::Ms delay, std::function<void()> fn) {
    return timers_.keep(ctx_.timers, ctx_.timers.startTimer(delay, std::move(fn)));
}

std::size_t GameScene::pendingTimers() const { return timers_.aliveCount(); }

// Same rule as later(): the id is kept, so an onComplete that captures `this` is cancelled with
// the scene.
engine::TweenId GameScene::tween(const std::shared_ptr<engine::DisplayObject>& target, engine::TweenParams params) {
    return tweens_.keep(ctx_.engine.tweens(), ctx_.engine.tweens().to(target, std::move(params)));
}

// Replaces any onComplete the caller set, so a tween needing its own completion step must call
// tween() and remove the target itself, as flight() does. The weak pointer keeps the callback from
// holding the object alive.
engine::TweenId GameScene::fadeAway(const std::shared_ptr<engine::DisplayObject>& target, engine::TweenParams params) {
    std::weak_ptr<engine::DisplayObject> weak = target;
    params.onComplete = [weak] {
        if (auto t = weak.lock()) t->removeSelf();
    };
    return tween(target, std::move(params));
}

std::shared_ptr<engine::Text> GameScene::makeText(const std::string& text, const std::string& font, double size,
                                                  const engine::Color& color, engine::Group& group, double x,
                                                  double y) {
    auto t = engine::Text::create(
        {.text = text, .font = font, .fontSize = size, .align = engine::TextAlign::center, .color = color},
        ctx_.engine.textMeasurer());
    t->setPosition(x, y);
    group.insert(t);
    return t;
}

std::shared_ptr<engine::Image> GameScene::frame(const std::string& sheetKey, const std::string& name,
                                                engine::Group& group, double x, double y) {
    auto image = engine::Image::fromSheet(ctx_.sheets.sheet(sheetKey), name);
    image->setPosition(x, y);
    group.insert(image);
    return image;
}

void GameScene::create(const engine::SceneEvent& event) {
    // Stays set until the second phase of show(), so the pause and shop buttons do nothing while
    // the scene is coming in.
    notReady_ = true;
    if (event.params) {
        // The pointer form of any_cast yields null for another type instead of throwing; mode_ and
        // resume_ then keep the values they had.
        if (auto p = std::any_cast<GameSceneParams>(event.params)) {
            mode_ = p->mode;
            resume_ = p->resume;
        }
    }
    for (int i = 0; i < 4; ++i) {
        layers_[i] = engine::Group::create();
        ctx_.tvn.setPos(layers_[i].get());
        // Read after setPos() has placed the layer: these are the positions the shake offsets from
        // and returns to.
        originalX_[i] = layers_[i]->x;
        originalY_[i] = layers_[i]->y;
        view().insert(layers_[i]);
    }
    auto gameSheet = ctx_.sheets.sheet("game");
    ctx_.parts.initBackground(*layers_[kBackground]);
    // The first background change comes 2.5 seconds after creation; being a kept timer, it is
    // dropped if the screen is destroyed sooner.
    later(2500, [this] { ctx_.parts.loadBackground(); });
    // The board comes before game.init(), which receives this scene as its view: by then the score
    // text, the swipe text and the meters exist. utils_ must also be made first, since it is
    // passed in.
    createBoard();
    utils_ = TumbrixUtils::create(ctx_.engine, ctx_.timers, ctx_.layout, gameSheet);
    ctx_.grid.init(layers_[kBoard], layers_[kEffects]);
    ctx_.game.init(viewPtr(), layers_[kGame], layers_[kEffects], utils_, *this, mode_);
    ctx_.physics.start();
    ctx_.physics.setGravity(0, 20);
    touchListener_ = ctx_.engine.touch().addAppListener([this](const engine::TouchEvent& e) {
        ctx_.game.processTouch(e);
        return true;
    });
    ctx_.parts.stopCloudPoll();
}

// Called once per phase: `will` only hides the menu's HUD, and play begins in the other phase,
// when the screen is ready.
void GameScene::show(const engine::SceneEvent& event) {
    if (event.phase == engine::ScenePhase::will) {
        ctx_.menu.hideHud();
        return;
    }
    notReady_ = false;
    if (resume_) {
        auto saved = ctx_.gameData.loadGame(gameModeNumber(mode_));
        // A save is resumed only if its level data is an object and is not marked as game over. In
        // every other case, including no save at all, control falls through to a new game.
        if (saved && saved->levelData.is_object() && !recordFlag(saved->levelData, "isGameOver", false)) {
            ctx_.game.loadGame(*saved);
            return;
        }
    }
    ctx_.game.newGame();
}

// Input, timers, tweens and the frame listener stop before the layers are removed, so no callback
// runs against removed objects. Removing the effects layer is also what makes isLive() false from
// here on.
void GameScene::destroy(const engine::SceneEvent&) {
    notReady_ = true;
    if (touchListener_) ctx_.engine.touch().removeAppListener(touchListener_);
    // Cleared so that the destructor, which tests the same ids, does not remove the listeners a
    // second time.
    touchListener_ = {};
    timers_.cancelAll();
    tweens_.cancelAll();
    cleanUpEffectTimer1_ = cleanUpEffectTimer2_ = {};
    if (shakeListener_) ctx_.engine.removeFrameListener(shakeListener_);
    shakeListener_ = {};
    cleanUpStars_.clear();
    if (shopBtn_) shopBtn_->removeSelf();
    if (pauseBtn_) pauseBtn_->removeSelf();
    actions_.clear();
    texts_.clear();
    for (int i = kBoard; i <= kEffects; ++i) {
        layers_[i]->removeAll();
        layers_[i]->removeSelf();
    }
    ctx_.physics.stop();
}

// Buttons.

bool GameScene::canOpenOverlay() const {
    // Besides the loading phase, the tutorial blocks both buttons, since it decides what the
    // player may tap.
    if (notReady_ || ctx_.game.isTutorialShowing()) return false;
    // While any overlay is open (the first game's mode help is one that is
    // not modal) the buttons must not replace it.
    return !ctx_.engine.scenes().hasScene(kModalScene);
}

void GameScene::showPause() {
    if (!canOpenOverlay()) return;
    // Everything on the shared tween and timer lists freezes, not just this scene's own; closing
    // the dialog resumes it.
    ctx_.engine.tweens().pauseAll();
    ctx_.timers.pauseAll();
    auto record = std::make_shared<ModalRecord>();
    record->target = "dialog";
    record->id = "pause";
    auto& engine = ctx_.engine;
    auto& timers = ctx_.timers;
    // Captures the engine and timers, not `this`, so the handler still works if the game scene is
    // gone by the time the dialog closes.
    record->onSceneClose = [&engine, &timers] {
        engine.tweens().resumeAll();
        timers.resumeAll();
    };
    ctx_.openOverlay(record, OverlayStyle::dialog);
}

void GameScene::showShop() {
    if (!canOpenOverlay()) return;
    auto record = std::make_shared<ModalRecord>();
    record->target = "shop";
    auto& engine = ctx_.engine;
    auto& timers = ctx_.timers;
    auto& grid = ctx_.grid;
    // Also refreshes the grid, because a visit to the shop may have changed what it shows. As in
    // showPause(), `this` is not captured.
    record->onSceneClose = [&engine, &timers, &grid] {
        engine.tweens().resumeAll();
        timers.resumeAll();
        grid.refresh(true);
    };
    ctx_.engine.tweens().pauseAll();
    ctx_.timers.pauseAll();
    // If no overlay opened, nothing will ever close it, so the handler runs here; otherwise the
    // tweens and timers would stay paused.
    if (!ctx_.openOverlay(record, OverlayStyle::dialog)) record->onSceneClose();
}

// Runs a button's action by name, without a touch. Returns false for an unknown name; true means
// the action ran, not that an overlay opened, since canOpenOverlay() may still refuse.
bool GameScene::press(const std::string& name) {
    if (name == "tap-continue") return tapTutorialTarget();
    auto it = actions_.find(name);
    if (it == actions_.end()) return false;
    // Runs a copy, because an action that leads to destroy() clears actions_ and would delete the
    // function while it is running.
    auto run = it->second;
    run();
    return true;
}

bool GameScene::tapTutorialTarget() {
    const std::optional<PiecePos> at = ctx_.game.tutorialTarget();
    if (!at) return false;
    // A press and its release at the point, as the player's finger gives them.
    const double x = at->x + ctx_.engine.content().centerX();
    const double y = at->y + ctx_.engine.content().centerY();
    ctx_.engine.touch().dispatch(engine::TouchPhase::began, x, y);
    ctx_.engine.touch().dispatch(engine::TouchPhase::ended, x, y);
    return true;
}

void GameScene::addPauseAndShop() {
    auto common = ctx_.sheets.sheet("common");
    const double P = hudX();
    auto pause = [this] {
        ctx_.sound.playButtonSound();
        showPause();
    };
    auto shop = [this] {
        ctx_.sound.playButtonSound();
        showShop();
    };
    shopBtn_ = engine::Button::create(ctx_.engine, common, "PLAY_SCREEN_SHOP_BUTTON", shop);
    shopBtn_->setPosition(P + 29, -73);
    layers_[kBoard]->insert(shopBtn_);
    pauseBtn_ = engine::Button::create(ctx_.engine, common, "PLAY_SCREEN_MENU_BUTTON", pause);
    pauseBtn_->setPosition(P - 27, -73);
    layers_[kBoard]->insert(pauseBtn_);
    // The same closures serve the on-screen buttons and press(), so both routes play the sound and
    // pass the same checks.
    actions_["pause"] = pause;
    actions_["shop"] = shop;
}

// Building and counters.

void GameScene::createBoard() {
    // Everything for the HUD is placed around P, its centre line, so a layout shift moves the
    // column as one. The board has its own shift through boardX().
    auto& g = *layers_[kBoard];
    const double P = hudX();
    frame("game", "hud", g, P, 0);
    frame("game", "power-up-grid", g, P, 70);
    board_ = frame("game", "BOARD", g, boardX(), 0);
    addPauseAndShop();
    frame("game", "SCORE_BOARD_SCORE_TEXT", g, P, -162);
    texts_["score"] = makeText("0", ctx_.fonts.SCORE_FONT, 12, TEXT_SCORE_COLOR, g, P, -150);
    createSwipeMessage();
    ctx_.parts.initMeters(g);
}

// Takes away only the meters; the board's images and texts stay until destroy() empties the
// layers.
void GameScene::removeBoard() { ctx_.parts.destroyMeters(); }

void GameScene::updateGameMode(GameMode mode) {
    if (!isLive()) return;
    if (modeTitle_) modeTitle_->removeSelf();
    // Any mode other than the two tested gets the Tumbrix title.
    const char* name = mode == GameMode::GAME_MODE_60S       ? "FRENZY_MODE"
                       : mode == GameMode::GAME_MODE_RELAPSE ? "PANIC_MODE"
                                                             : "TUMBRIX_MODE";
    modeTitle_ = frame("game", name, *layers_[kBoard], hudX(), -93);
}

// Built at most once, on request, because not every mode shows a level. The map entry is the
// guard: while "level" is in texts_, further calls return at once.
void GameScene::createLevelText() {
    if (texts_.count("level") || !isLive()) return;
    auto& g = *layers_[kBoard];
    const double x = hudX() - 27;
    frame("game", "SCORE_BOARD_LEVEL_TEXT", g, x, -125);
    texts_["level"] = makeText("1", ctx_.fonts.LEVEL_FONT, 12, TEXT_LEVEL_COLOR, g, x, -112);
}

void GameScene::createLivesText() {
    if (texts_.count("lives") || !isLive()) return;
    auto& g = *layers_[kBoard];
    const double x = hudX() + 29;
    lifeIcon_ = frame("game", "SCORE_BOARD_HEART", g, x, -125);
    texts_["lives"] = makeText("0", ctx_.fonts.LIFE_FONT, 12, TEXT_LIVES_COLOR, g, x, -112);
}

// Uses the same left-hand spot as the level counter, hudX() - 27, so showing both would draw one
// over the other.
void GameScene::createEnergyText() {
    if (texts_.count("energy") || !isLive()) return;
    auto& g = *layers_[kBoard];
    const double x = hudX() - 27;
    energyIcon_ = frame("game", "SCORE_BOARD_ENERGY", g, x, -125);
    texts_["energy"] = makeText("0", ctx_.fonts.LIFE_FONT, 12, TEXT_ENERGY_COLOR, g, x, -112);
}

// Shares the right-hand spot, hudX() + 29, with the lives counter in the same way.
void GameScene::createStarText() {
    if (texts_.count("money") || !isLive()) return;
    auto& g = *layers_[kBoard];
    const double x = hudX() + 29;
    moneyIcon_ = frame("game", "SCORE_BOARD_STAR_ICON", g, x, -125);
    texts_["money"] = makeText("0", ctx_.fonts.MONEY_FONT, 12, TEXT_MONEY_COLOR, g, x, -112);
}

std::shared_ptr<engine::Text> GameScene::text(const std::string& name) const {
    auto it = texts_.find(name);
    return it == texts_.end() ? nullptr : it->second;
}

// A counter that was not created or is already removed is skipped, which lets updateScoreBoard()
// push all its values without knowing the mode.
void GameScene::setCounter(const char* name, long long value) {
    if (auto t = text(name); t && !t->isRemoved()) t->setText(std::to_string(value));
}

void GameScene::updateScore(long long score) {
    if (score < 0) return;
    auto t = text("score");
    if (!t || t->isRemoved()) return;
    // Separators start at four digits: 999 is written as it is, 1000 goes through commaValue(). A
    // negative score was turned away above and leaves the old text standing.
    t->setText(score > 999 ? ctx_.text.commaValue(score) : std::to_string(score));
}

void GameScene::updateLevel(int level) { setCounter("level", level); }
void GameScene::updateLives(int lives) { setCounter("lives", lives); }
void GameScene::updateStars(long long stars) { setCounter("money", stars); }
void GameScene::updateEnergy(int energy) { setCounter("energy", energy); }

void GameScene::updateScoreBoard() {
    updateStars(ctx_.holdings.getMoney());
    updateLives(ctx_.holdings.getLife());
    updateEnergy(ctx_.energy.getEnergy());
}

void GameScene::setProgressMeterVisible(bool visible) { ctx_.parts.showProgressMeter(visible); }
void GameScene::setTimerMeterVisible(bool visible) { ctx_.parts.showTimerMeter(visible); }
void GameScene::progressUpdate(int percentage) { ctx_.parts.progressUpdate(percentage); }
void GameScene::timerUpdate(int percentage, int seconds) { ctx_.parts.timerUpdate(percentage, seconds); }

// Messages and effects.

void GameScene::showComboMessage(int combo, std::optional<PiecePos>) {
    if (!isLive()) return;
    // Zero and negative combos are shown as x1.
    const int n = combo <= 0 ? 1 : combo;
    auto msg = text("combo");
    if (!msg) {
        msg = makeText("x1", ctx_.fonts.COMBO_FONT, 14, TEXT_GET_READY_MESSAGE_COLOR, *layers_[kBoard], hudX(), -46);
        texts_["combo"] = msg;
        lastCombo_ = 0;
    }
    msg->setText("x" + std::to_string(n));
    // Pulses only when the combo is above 1 and differs from the last one shown. The sequence 2,
    // 2, 3 pulses on the first and third calls; 2, 1, 2 pulses on both 2s, because the 1 is
    // remembered too.
    if (n > 1 && n != lastCombo_) {
        std::weak_ptr<engine::DisplayObject> weak = msg;
        tween(
            msg,
            {.time = 250, .easing = engine::Easing::inCubic, .xScale = 1.5, .yScale = 1.5, .onComplete = [this, weak] {
                 // The second half of the pulse shrinks the text back to normal size, so the whole
                 // pulse takes 500 ms. It goes through tween() so it is cancelled with the scene
                 // as well.
                 if (auto m = weak.lock())
                     tween(m, {.time = 250, .easing = engine::Easing::outCubic, .xScale = 1, .yScale = 1});
             }});
    }
    lastCombo_ = n;
}

void GameScene::createSwipeMessage() {
    // The number of times the hint may still appear on this screen; showSwipeMessage() counts it
    // down.
    showSwipeMessageCount_ = 5;
    auto t = makeText(ctx_.text.lookup("Swipe Along Here"), ctx_.fonts.TEXT_FONT, 18, TEXT_SWIPE_MESSAGE_COLOR,
                      *layers_[kEffects], boardX(), NEW_ROW_Y);
    // Made invisible up front and reused: each showing sets alpha to 1 and fades it out again, so
    // the text is never removed in between.
    t->alpha = 0;
    texts_["swipe"] = t;
}

void GameScene::showSwipeMessage() {
    if (!isLive()) return;
    auto t = text("swipe");
    if (!t || t->isRemoved() || showSwipeMessageCount_ <= 0) return;
    t->alpha = 1;
    tween(t, {.time = 1000, .alpha = 0});
    --showSwipeMessageCount_;
}

void GameScene::showFeederBonusScore(long long points) {
    if (!isLive()) return;
    // A player who earns the feeder bonus has no more need of the swipe hint, so its remaining
    // showings are dropped.
    showSwipeMessageCount_ = 0;
    auto t = makeText(std::to_string(points) + " " + ctx_.text.lookup("Bonus Points!"), ctx_.fonts.BONUS_FONT, 18,
                      TEXT_GET_READY_MESSAGE_COLOR, *layers_[kEffects], boardX(), NEW_ROW_Y);
    std::weak_ptr<engine::DisplayObject> weak = t;
    // Stays readable for a second, then grows sixfold while fading for another and is removed.
    later(1000, [this, weak] {
        if (auto m = weak.lock()) fadeAway(m, {.time = 1000, .xScale = 6, .yScale = 6, .alpha = 0});
    });
}

void GameScene::showDelayForLevelUp(int count, bool frenzy) {
    if (count <= 0 || !isLive()) return;
    // Counts 4 and 2 ask the player to keep tapping, other positive counts announce the level.
    // Counting down from 4 outside Frenzy gives Keep Tapping, Level Up, Keep Tapping, Level Up.
    const char* english = (count == 4 || count == 2) ? textKey("Keep Tapping")
                          : frenzy                   ? textKey("Level Completing")
                                                     : textKey("Level Up");
    auto t = makeText(ctx_.text.lookup(english), ctx_.fonts.TEXT_FONT, 18, TEXT_SWIPE_MESSAGE_COLOR, *layers_[kEffects],
                      boardX(), NEW_ROW_Y);
    t->alpha = 0;
    std::weak_ptr<engine::DisplayObject> weak = t;
    // Appears after 250 ms and has faded 700 ms later, so it is gone 950 ms after the call and
    // messages a second apart do not overlap.
    later(250, [this, weak] {
        if (auto m = weak.lock()) {
            m->alpha = 1;
            fadeAway(m, {.time = 700, .alpha = 0});
        }
    });
}

void GameScene::showLevelUpEffect() {
    if (!isLive()) return;
    auto t = makeText(ctx_.text.lookup("Level Up"), ctx_.fonts.TEXT_FONT, 18, TEXT_GET_READY_MESSAGE_COLOR,
                      *layers_[kEffects], boardX(), NEW_ROW_Y);
    std::weak_ptr<engine::DisplayObject> weak = t;
    // Holds for two seconds before the one-second fade, longer than the feeder bonus.
    later(2000, [this, weak] {
        if (auto m = weak.lock()) fadeAway(m, {.time = 1000, .xScale = 6, .yScale = 6, .alpha = 0});
    });
}

void GameScene::showBonusScore(long long points) {
    if (!isLive()) return;
    // The label and the number are made on the first call; later calls only change the number, so
    // it can count up in place.
    if (!text("bonus")) {
        texts_["bonusLabel"] =
            makeText(ctx_.text.lookup("Bonus") + " : ", ctx_.fonts.BONUS_FONT, 18, TEXT_GET_READY_MESSAGE_COLOR,
                     *layers_[kEffects], 32 + ctx_.layout.BOARD_SHIFT_X, NEW_ROW_Y);
        texts_["bonus"] = makeText("0", ctx_.fonts.SCORE_FONT, 18, TEXT_GET_READY_MESSAGE_COLOR, *layers_[kEffects],
                                   90 + ctx_.layout.BOARD_SHIFT_X, NEW_ROW_Y);
    }
    text("bonus")->setText(std::to_string(points));
}

void GameScene::hideBonusScore() {
    for (const char* name : {"bonusLabel", "bonus"}) {
        if (auto t = text(name)) t->removeSelf();
        // Erasing the names matters as much as removing the texts: showBonusScore() looks for
        // "bonus" and would otherwise write into a removed text.
        texts_.erase(name);
    }
}

void GameScene::showPointEarnedEffect(long long points, PiecePos position, int pieces) {
    if (!isLive()) return;
    auto t =
        makeText(std::to_string(points), ctx_.fonts.COMBO_FONT, 14, kWhite, *layers_[kEffects], position.x, position.y);
    // More pieces make the number rise higher, up to 100: 3 pieces give 25 + 21 = 46, 10 give 95,
    // and 11 would give 102 and are held at 100. A bomb bonus passes 0 and rises 25.
    const double rise = std::min(100.0, 25.0 + 7.0 * pieces);
    fadeAway(t, {.time = 1000, .y = position.y - rise, .alpha = 0});
}

void GameScene::showBombBonusEffect(long long points, PiecePos position) { showPointEarnedEffect(points, position, 0); }

// Sends a flare to a HUD icon in 500 ms, then plays the sound, a flash and a label that drops 40
// units while fading for a second. Without a start position the flare leaves from the middle of
// the board. `life` decides when the counters change: stars refresh them on arrival, lives only
// once the label has faded.
void GameScene::flight(const std::string& label, double toX, double toY, std::optional<PiecePos> from, bool life) {
    if (!isLive()) return;
    auto flare = ctx_.datablock.createLifeEarnedEffectAnim();
    const PiecePos start = from.value_or(PiecePos{boardX(), 0});
    flare->setPosition(start.x, start.y);
    layers_[kEffects]->insert(flare);
    flare->play();
    std::weak_ptr<engine::Sprite> weak = flare;
    // Sets its own onComplete, so it goes through tween() and removes the flare by hand. Capturing
    // `this` is fine because destroy() cancels kept tweens.
    tween(flare, {.time = 500, .x = toX, .y = toY, .onComplete = [this, weak, label, toX, toY, life] {
                      if (auto f = weak.lock()) f->removeSelf();
                      ctx_.sound.playItemEarnedSound();
                      if (!life) updateScoreBoard();
                      auto& effects = *layers_[kEffects];
                      auto attention = ctx_.datablock.createAttentionEffectAnim();
                      attention->setPosition(toX, toY);
                      effects.insert(attention);
                      std::weak_ptr<engine::Sprite> weakAttention = attention;
                      // The sprite holds this listener, so a strong pointer in it would make the
                      // sprite keep itself alive.
                      attention->addSpriteListener([weakAttention](const engine::SpriteEvent& e) {
                          if (e.phase != engine::SpritePhase::ended) return;
                          if (auto a = weakAttention.lock()) a->removeSelf();
                      });
                      attention->play();
                      auto t = makeText(label, ctx_.fonts.COMBO_FONT, 14, kWhite, effects, toX, toY);
                      engine::TweenParams p{.time = 1000, .y = toY + 40, .alpha = 0};
                      std::weak_ptr<engine::DisplayObject> wt = t;
                      p.onComplete = [this, wt, life] {
                          if (auto m = wt.lock()) m->removeSelf();
                          if (life) updateLives(ctx_.holdings.getLife());
                      };
                      tween(t, std::move(p));
                  }});
}

void GameScene::showLivePieceEffectStart(int lives, std::optional<PiecePos> position) {
    const std::string label = lives == 1 ? "+1 life" : "+" + std::to_string(lives) + " lives";
    // Aims at the icon if there is one and otherwise at the place it would have, since the lives
    // counter may not have been created. The height, -125, is the icons' own.
    const double x = lifeIcon_ ? lifeIcon_->x : hudX() + 29;
    flight(label, x, -125, position, true);
}

void GameScene::showStarPieceEffectStart(int stars, std::optional<PiecePos> position) {
    const std::string label = stars == 1 ? "+1 star" : "+" + std::to_string(stars) + " stars";
    const double x = moneyIcon_ ? moneyIcon_->x : hudX() + 29;
    flight(label, x, -125, position, false);
}

// Throws five stars up from the new row and lets gravity bring them down. The observer is told
// after 1.5 seconds, while the stars may still be flying, and they are removed after 3 seconds.
void GameScene::showCleanUpEffect(CleanUpObserver& observer) {
    if (!isLive()) return;
    const PiecePos slot = utils_ ? utils_->getPiecePosOfNewRow(5) : PiecePos{boardX(), NEW_ROW_Y};
    // Mirrored left and right, with the middle star thrown straight up and hardest. Negative y is
    // up, against the gravity of +20 set in create().
    const engine::Point impulses[] = {{-15, -25}, {-10, -30}, {0, -35}, {10, -30}, {15, -25}};
    for (const auto& impulse : impulses) {
        auto star = engine::Group::create();
        if (utils_) {
            auto image = utils_->createPieceSprite(STAR_PIECE_VALUE);
            image->setScale(0.75, 0.75);
            star->insert(image);
        }
        // Its sparks and little stars fly with it; they go when it goes.
        ClearBonusEmitters trail = ctx_.effects.createClearBonusEffect();
        if (trail.spark) star->insert(trail.spark);
        if (trail.star) star->insert(trail.star);
        star->setPosition(slot.x + 12, slot.y - 24);
        layers_[kEffects]->insert(star);
        auto fixture = engine::PhysicsFixture::circle(24);
        fixture.density = 1;
        // A sensor reports contacts without being pushed by them, so the stars fly through each
        // other and anything else.
        fixture.sensor = true;
        ctx_.physics.addBody(star, engine::BodyType::Dynamic, {fixture});
        ctx_.physics.applyLinearImpulse(*star, impulse.x, impulse.y);
        cleanUpStars_.push_back(star);
    }
    // Only the address is kept, so the observer must live until the timer fires or the scene
    // cancels it.
    CleanUpObserver* target = &observer;
    cleanUpEffectTimer1_ = later(1500, [target] { target->cleanUpEffectDone(); });
    cleanUpEffectTimer2_ = later(3000, [this] {
        for (auto& star : cleanUpStars_) {
            // The body goes first, while the star is still a whole object for the physics to look
            // up.
            ctx_.physics.removeBody(*star);
            star->removeSelf();
        }
        cleanUpStars_.clear();
    });
}

void GameScene::showCleanupScore(long long points) {
    if (!isLive()) return;
    auto t = makeText(ctx_.text.commaValue(points) + " " + ctx_.text.lookup("Bonus Points!"), ctx_.fonts.BONUS_FONT, 18,
                      kWhite, *layers_[kEffects], boardX(), -80);
    // Stands still for a second before fading, so the score can be read.
    fadeAway(t, {.time = 1000, .delay = 1000, .alpha = 0});
}

void GameScene::changeColor(const engine::Color& tint) {
    if (isLive() && board_) board_->tint = tint;
}

void GameScene::resetColor() { changeColor(kWhite); }

void GameScene::shake() {
    // One shake at a time: a second request restarts the running one.
    if (!isLive()) return;
    // The widest offset allowed, lowered by one each frame. A request during a shake only resets
    // it to 20, since the listener is already running.
    shakeBound_ = 20;
    if (shakeListener_) return;
    shakeListener_ = ctx_.engine.addFrameListener([this](const engine::FrameEvent&) {
        if (shakeBound_ <= 0) return;
        // The shake dies down over 20 frames: the first picks k from 1 to 20, the nineteenth from
        // 1 to 2, and the twentieth puts the layers back. Each shaken frame takes seven numbers
        // from engine.random(), one for k and two per layer, so changing that count changes what
        // later users of the generator get.
        const int k = ctx_.engine.random().random(1, shakeBound_);
        --shakeBound_;
        for (int i = kBoard; i <= kEffects; ++i) {
            if (shakeBound_ == 0) {
                // The last frame restores the exact starting positions, so no offset is left over
                // however the random steps fell.
                layers_[i]->setPosition(originalX_[i], originalY_[i]);
            } else {
                layers_[i]->setPosition(originalX_[i] + ctx_.engine.random().random(-k, k),
                                        originalY_[i] + ctx_.engine.random().random(-k, k));
            }
        }
        if (shakeBound_ == 0) {
            ctx_.engine.removeFrameListener(shakeListener_);
            shakeListener_ = {};
        }
    });
}
