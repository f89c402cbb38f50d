/*
 * Draws the menu counters and animates rewards into them. init makes the groups and subscribes to
 * the change notices, and the first show builds the panels and texts, so the refresh methods and
 * the earn effect check for them and do nothing earlier. Each counter is recomputed from the
 * holding and the amounts in flight, never counted up in place. An earn effect raises the
 * in-flight amount at its start and landed lowers it again, whether the flight arrived or was
 * cancelled. Tweens, timers and subscriptions are kept in one scope, which the destructor cancels.
 */
#include "shell/hud.h"

#include <algorithm>
#include <string>

#include "levels/energy-manager.h"
#include "levels/holdings.h"
#include "levels/item-catalogue.h"
#include "platform/engine.h"
#include "platform/group.h"
#include "platform/image.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "shell/datablock.h"
#include "sound/game-sound.h"
#include "tvn/tvn-utils.h"

namespace {

constexpr engine::Color kCounterColor{0.7, 0.7, 0.7, 1};
constexpr double kCounterSize = 14;
constexpr double kPlusSize = 13;
// The "+N" by a landed counter: its box, how far it sinks and how long it fades.
constexpr double kPlusWidth = 50;
constexpr double kPlusSink = 15;
constexpr engine::Ms kPlusFade = 1500;

// Index into inFlight_, which has four places: a further kind needs a larger array.
std::size_t slot(EarnKind kind) { return static_cast<std::size_t>(kind); }

}  // namespace

Hud::Hud(engine::Engine& engine, const TVNUtils& tvn, Datablock& datablock, Holdings& holdings, EnergyManager& energy,
         GameSound& sound, std::string scoreFont)
    : engine_(engine),
      tvn_(tvn),
      datablock_(datablock),
      holdings_(holdings),
      energy_(energy),
      sound_(sound),
      scoreFont_(std::move(scoreFont)) {}

Hud::~Hud() {
    // The kept callbacks capture this, so they are cancelled first, while the groups and texts
    // they use still exist.
    scope_.cancelAll();
    if (main_) main_->removeSelf();
}

void Hud::init() {
    // Guards against a second set of groups and doubled subscriptions.
    if (main_) return;
    main_ = engine::Group::create();
    left_ = engine::Group::create();
    right_ = engine::Group::create();
    main_->insert(left_);
    main_->insert(right_);
    tvn_.setPos(main_.get());
    engine_.stage().insert(main_);
    // The notice does not tell which holding changed, so both counters taken from the holdings are
    // rewritten.
    scope_.keep(holdings_.changed(), holdings_.changed().add([this] {
        refreshMoney();
        refreshLifeCount();
    }));
    scope_.keep(energy_.changed(), energy_.changed().add([this] { refreshEnergy(); }));
    scope_.keep(energy_.ticks(), energy_.ticks().add([this](const EnergyTick& tick) { onTick(tick); }));
}

void Hud::show() {
    if (!main_ || showing_) return;
    showing_ = true;
    // Groups put on the stage since init would otherwise cover the hud.
    engine_.stage().toFront(*main_);
    // The panels take their frames from the common sheet, so loading has to come before build.
    datablock_.loadCommonAssets();
    datablock_.loadGameAssets();
    if (!isBuilt()) build();
    // Each side starts shifted outwards by the width of its top panel. With a view 480 wide and a
    // panel of 100, the left panel rests across -240 to -140 and starts across -340 to -240, just
    // past the edge.
    left_->setPosition(-energyPanel_->width(), 0);
    right_->setPosition(starPanel_->width(), 0);
    for (const auto& side : {left_, right_})
        scope_.keep(engine_.tweens(), engine_.tweens().to(side, {.time = SLIDE_TIME, .x = 0.0, .y = 0.0}));
    // Freshly built counters are empty until this call fills them; the timer starts afterwards, so
    // its ticks find the texts in place.
    refresh();
    energy_.startEnergyTimer();
}

// Only moves the sides out. The panels, the subscriptions and the energy timer are left alone, and
// flights under way still land. Since showing_ is set only by show, which builds the panels, their
// widths can be read here.
void Hud::hide() {
    if (!showing_) return;
    showing_ = false;
    scope_.keep(engine_.tweens(),
                engine_.tweens().to(left_, {.time = SLIDE_TIME, .x = -energyPanel_->width(), .y = 0.0}));
    scope_.keep(engine_.tweens(),
                engine_.tweens().to(right_, {.time = SLIDE_TIME, .x = starPanel_->width(), .y = 0.0}));
}

std::shared_ptr<engine::Image> Hud::panel(const char* frame, engine::Group& group, double x, double y) {
    auto image = engine::Image::fromSheet(datablock_.commonSheet(), frame);
    image->setPosition(x, y);
    group.insert(image);
    return image;
}

std::shared_ptr<engine::Text> Hud::counter(engine::Group& group, double x, double y) {
    auto text = engine::Text::create(
        {.font = scoreFont_, .fontSize = kCounterSize, .align = engine::TextAlign::center, .color = kCounterColor},
        engine_.textMeasurer());
    text->setPosition(x, y);
    group.insert(text);
    return text;
}

void Hud::build() {
    const auto& content = engine_.content();
    const double W = content.viewableWidth();
    const double H = content.viewableHeight();
    energyPanel_ = panel("ENERGY_MENU", *left_, 0, 0);
    // Coordinates run from the content centre and a position is a panel's middle, so half its size
    // is added to the corner. In a 480 by 320 view a 100 by 40 panel sits at (-190, -140).
    energyPanel_->setPosition(-W / 2 + energyPanel_->width() / 2, -H / 2 + energyPanel_->height() / 2);
    energyText_ = counter(*left_, energyPanel_->x - 10, energyPanel_->y - 2);
    countdownPanel_ = panel("TIME_ENERGY", *left_, 0, 0);
    // The last term tucks the panel 3 units under the energy panel's lower edge, so no gap shows
    // between them. The lives panel does the same with 2.
    countdownPanel_->setPosition(-W / 2 + countdownPanel_->width() / 2,
                                 -H / 2 + energyPanel_->height() + countdownPanel_->height() / 2 - 3);
    countdownText_ = counter(*left_, countdownPanel_->x - 3, countdownPanel_->y - 2);
    starPanel_ = panel("STAR_RANK_MENU", *right_, 0, 0);
    starPanel_->setPosition(W / 2 - starPanel_->width() / 2, -H / 2 + starPanel_->height() / 2);
    starText_ = counter(*right_, starPanel_->x + 10, starPanel_->y - 2);
    livesPanel_ = panel("LIVES_BAR", *right_, 0, 0);
    livesPanel_->setPosition(W / 2 - livesPanel_->width() / 2,
                             -H / 2 + starPanel_->height() + livesPanel_->height() / 2 - 2);
    livesText_ = counter(*right_, livesPanel_->x + 10, livesPanel_->y - 2);
}

void Hud::buildPowerUpsPanel() {
    // Needs only init, not the first show, so the panel can be asked for before the counters
    // exist. That is why it loads the common assets itself.
    if (powerUpsPanel_ || !left_) return;
    datablock_.loadCommonAssets();
    const double W = engine_.content().viewableWidth();
    const double H = engine_.content().viewableHeight();
    // Under the energy panel, whether or not the rest is built yet.
    const double energyHeight = engine::Image::fromSheet(datablock_.commonSheet(), "ENERGY_MENU")->height();
    powerUpsPanel_ = panel("POWERUPS_BAR", *left_, 0, 0);
    powerUpsPanel_->setPosition(-W / 2 + powerUpsPanel_->width() / 2,
                                -H / 2 + energyHeight + powerUpsPanel_->height() / 2 - 2);
}

void Hud::showPowerUpsPanel(bool show) {
    if (show) {
        buildPowerUpsPanel();
        if (powerUpsPanel_) powerUpsPanel_->visible = true;
    } else if (powerUpsPanel_) {
        powerUpsPanel_->visible = false;
    }
}

// Starts a flare at the given point and flies it to the counter of its kind. The holding should
// already include the amount, because the counter shows the holding less what is in flight: a
// grant of 5 on 100 gives 105 held, 100 shown during the flight and 105 after it. The targets are
// positions inside the side groups; they fit main_ because those groups rest at (0, 0).
void Hud::showEarnEffect(EarnKind kind, long long amount, double x, double y) {
    // Before the first show there is no counter to fly to; the grant itself
    // is shown when the hud is built.
    if (!isBuilt()) return;
    double toX = 0, toY = 0;
    switch (kind) {
        case EarnKind::powerUp:
            // The panel may never have been asked for: the flight still
            // ends where it sits, built and left hidden.
            if (!powerUpsPanel_) {
                buildPowerUpsPanel();
                // The panel exists at this point: the counters are built, so init has run and
                // buildPowerUpsPanel cannot return early for want of left_.
                powerUpsPanel_->visible = false;
            }
            toX = powerUpsPanel_->x + 15;
            toY = powerUpsPanel_->y;
            break;
        case EarnKind::money:
            toX = starText_->x - 40, toY = starText_->y;
            break;
        case EarnKind::energy:
            toX = energyText_->x + 40, toY = energyText_->y;
            break;
        case EarnKind::life:
            toX = livesText_->x - 15, toY = livesText_->y;
            break;
    }
    auto flare = datablock_.createLifeEarnedEffectAnim();
    flare->setPosition(x, y);
    main_->insert(flare);
    flare->play();
    // Raised before the refresh, so the counter drops back to its old value at once and does not
    // show the reward early.
    inFlight_[slot(kind)] += amount;
    ++flights_;
    refreshKind(kind);
    // The group owns the flare. The callbacks hold it weakly, so they do not prolong its life, and
    // landed runs even if the flare is already gone.
    std::weak_ptr<engine::Sprite> weak = flare;
    auto end = [this, weak, kind, amount, toX, toY](bool arrived) {
        if (auto f = weak.lock()) f->removeSelf();
        landed(kind, amount, toX, toY, arrived);
    };
    scope_.keep(engine_.tweens(), engine_.tweens().to(flare, {.time = FLIGHT_TIME,
                                                              .x = toX,
                                                              .y = toY,
                                                              .onComplete = [end] { end(true); },
                                                              // A hard end of a game cancels every tween: the
                                                              // amount is counted all the same, without the show.
                                                              .onCancel = [end] { end(false); }}));
}

// Ends the bookkeeping of one flight. The amount must be the one added at the start, or the
// counter stays off for good; it is subtracted before the refresh so that the new text includes
// it. A cancelled flight stops after that, without sound, "+N" or attention effect.
void Hud::landed(EarnKind kind, long long amount, double x, double y, bool arrived) {
    inFlight_[slot(kind)] -= amount;
    --flights_;
    refreshKind(kind);
    if (!arrived || !main_) return;
    sound_.playItemEarnedSound();
    // Power-ups have no counter in the hud, so their landing shows no number.
    if (kind != EarnKind::powerUp) {
        auto plus = engine::Text::create({.text = "+" + std::to_string(amount),
                                          .font = scoreFont_,
                                          .fontSize = kPlusSize,
                                          .width = kPlusWidth,
                                          .align = engine::TextAlign::center,
                                          .color = {1, 1, 1, 1}},
                                         engine_.textMeasurer());
        plus->setPosition(x, y);
        main_->insert(plus);
        std::weak_ptr<engine::Text> weakPlus = plus;
        scope_.keep(
            engine_.tweens(),
            engine_.tweens().to(plus, {.time = kPlusFade, .y = y + kPlusSink, .alpha = 0.0, .onComplete = [weakPlus] {
                                           if (auto p = weakPlus.lock()) p->removeSelf();
                                       }}));
    }
    auto attention = datablock_.createAttentionEffectAnim();
    attention->setPosition(x, y);
    main_->insert(attention);
    std::weak_ptr<engine::Sprite> weakAttention = attention;
    // The sprite holds this listener; a shared pointer in it would make the sprite keep itself
    // alive. Phases other than the end are ignored, so the animation plays out before removal.
    attention->addSpriteListener([weakAttention](const engine::SpriteEvent& e) {
        if (e.phase != engine::SpritePhase::ended) return;
        if (auto a = weakAttention.lock()) a->removeSelf();
    });
    attention->play();
}

// Plays the earn effect of a bought item from the shop picture. Packages fly to the energy or the
// lives counter; other items are power-ups and fly to their panel.
void Hud::showPurchased(const ItemRecord& item) {
    // Where the shop's picture of the item sits, from the content centre.
    constexpr double fromX = -150, fromY = -50;
    if (isPackageId(item.id)) {
        showEarnEffect(item.isEnergy ? EarnKind::energy : EarnKind::life, item.quantity, fromX, fromY);
        return;
    }
    // Shown before the effect, which would otherwise build a missing panel hidden. The flight
    // takes 500 ms of the panel's 1500, leaving a second to see it landed.
    showPowerUpsPanel(true);
    // A plain engine timer: the game's pause (the shop over the game screen) does not hold it.
    scope_.keep(engine_.timers(), engine_.timers().start(PURCHASE_PANEL_TIME, 1, [this](const engine::TimerEvent&) {
        showPowerUpsPanel(false);
    }));
    showEarnEffect(EarnKind::powerUp, item.quantity, fromX, fromY);
}

// Clamped because a holding can be smaller than what is in flight, for example when it is spent
// meanwhile: 3 held with 5 in flight shows 0, not -2.
long long Hud::shownCount(EarnKind kind, long long held) const { return std::max(0LL, held - inFlight_[slot(kind)]); }

void Hud::refreshKind(EarnKind kind) {
    switch (kind) {
        case EarnKind::energy:
            refreshEnergy();
            break;
        case EarnKind::money:
            refreshMoney();
            break;
        case EarnKind::life:
            refreshLifeCount();
            break;
        // The power-ups panel carries no number, so there is nothing to rewrite.
        case EarnKind::powerUp:
            break;
    }
}

void Hud::refresh() {
    refreshEnergy();
    refreshMoney();
    refreshLifeCount();
}

// Each refresh does nothing before the first show builds the counters.
void Hud::refreshEnergy() {
    if (energyText_) energyText_->setText(std::to_string(shownCount(EarnKind::energy, energy_.getEnergy())));
}

void Hud::refreshMoney() {
    if (starText_) starText_->setText(std::to_string(shownCount(EarnKind::money, holdings_.getMoney())));
}

void Hud::refreshLifeCount() {
    if (livesText_) livesText_->setText(std::to_string(shownCount(EarnKind::life, holdings_.getLife())));
}

void Hud::onTick(const EnergyTick& tick) {
    // The energy loop can tick before the first show, when there is no countdown text yet.
    if (!isBuilt()) return;
    countdownText_->setText(tick.countdown);
    // The bolt count is rewritten only on a tick that added energy; other ticks change just the
    // countdown.
    if (tick.recharged) refreshEnergy();
}

const engine::Text* Hud::counterText(EarnKind kind) const {
    switch (kind) {
        case EarnKind::energy:
            return energyText_.get();
        case EarnKind::money:
            return starText_.get();
        case EarnKind::life:
            return livesText_.get();
        case EarnKind::powerUp:
            break;
    }
    return nullptr;
}

nlohmann::json Hud::state() const {
    // Null from the moment hide is called, even while the sides are still sliding out.
    if (!showing_ || !isBuilt()) return nullptr;
    auto number = [](const engine::Text& t) -> nlohmann::json {
        // A counter not yet filled reads as null; std::stoll would throw on an empty text.
        if (t.text().empty()) return nullptr;
        return std::stoll(t.text());
    };
    return {{"energy", number(*energyText_)},
            {"countdown", countdownText_->text()},
            {"stars", number(*starText_)},
            {"lives", number(*livesText_)},
            {"powerups", powerUpsPanel_ != nullptr && powerUpsPanel_->visible},
            {"flights", flights_}};
}
