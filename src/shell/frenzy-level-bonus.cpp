/*
 * Runs the wheel's prize round, from opening the overlay to crediting the prize. luckySpinStopped
 * stores the wheel's two callbacks and shows the prize; a touch, a press by name or a timer then
 * leads to commit. commit clears pending_, the guard against a double grant, before commitBonus
 * credits the prize and calls done_, or calls prepareNewSpin_ for another spin. observer_ waits
 * for luckySpinClosed, but runs at once when the overlay cannot open.
 */
#include "shell/frenzy-level-bonus.h"

#include "levels/effect-generator.h"
#include "levels/item-catalogue.h"
#include "levels/menu-hud.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "platform/random.h"
#include "platform/rect.h"
#include "player/online-services.h"
#include "shell/datablock.h"
#include "tvn/timer.h"
#include "tvn/tvn-utils.h"

FrenzyPrize frenzyPrizeForAngle(double angle) {
    // Upper bounds of the sectors, clockwise from the needle.
    static constexpr FrenzyPrize kSectors[] = {
        FrenzyPrize::twoLives, FrenzyPrize::oneStar, FrenzyPrize::fiveStars, FrenzyPrize::oneStar,
        FrenzyPrize::twoStars, FrenzyPrize::oneStar, FrenzyPrize::oneBolt,   FrenzyPrize::oneStar,
        FrenzyPrize::oneLife,  FrenzyPrize::oneStar, FrenzyPrize::spinAgain, FrenzyPrize::oneStar,
    };
    // The first bound the angle does not exceed wins: 30 gives two lives, 30.5 one star, 75 five
    // stars. Anything over 330 takes the last sector. The angle is not normalised, so a negative
    // one would land in the first.
    for (int i = 0; i < 11; ++i)
        if (angle <= 30.0 * (i + 1)) return kSectors[i];
    return kSectors[11];
}

const char* frenzyPrizeFrame(FrenzyPrize prize) {
    switch (prize) {
        case FrenzyPrize::oneStar:
            return "_1_STAR";
        case FrenzyPrize::twoStars:
            return "_2_STARS";
        case FrenzyPrize::fiveStars:
            return "_5_STARS";
        case FrenzyPrize::oneBolt:
            return "ENERGY";
        case FrenzyPrize::spinAgain:
            return "RESTART";
        case FrenzyPrize::oneLife:
            return "_1_LIFE";
        case FrenzyPrize::twoLives:
            return "_2_LIVES";
    }
    // Reached only by a value outside the enumerators, since the switch handles each of them.
    return "RESTART";
}

std::vector<int> frenzyPrizeItems(FrenzyPrize prize) {
    switch (prize) {
        case FrenzyPrize::oneStar:
            return {ITEM_STAR_ID};
        case FrenzyPrize::twoStars:
            return std::vector<int>(2, ITEM_STAR_ID);
        case FrenzyPrize::fiveStars:
            return std::vector<int>(5, ITEM_STAR_ID);
        case FrenzyPrize::oneBolt:
            return {ITEM_ENERGY_ID};
        case FrenzyPrize::oneLife:
            return {ITEM_ONE_LIFE_ID};
        case FrenzyPrize::twoLives:
            // Two single lives rather than one two-lives item: commitBonus takes the length of
            // this list as the amount, so one entry would grant one life.
            return std::vector<int>(2, ITEM_ONE_LIFE_ID);
        case FrenzyPrize::spinAgain:
            break;
    }
    return {};
}

FrenzyLevelBonusHandler::FrenzyLevelBonusHandler(ShellContext& context) : ctx_(context) {}

// The timers' callbacks capture this, so they must be cancelled before the handler goes.
FrenzyLevelBonusHandler::~FrenzyLevelBonusHandler() { removePrize(); }

void FrenzyLevelBonusHandler::hideHud() { ctx_.hud.hide(); }

void FrenzyLevelBonusHandler::startFrenzyPrizeWheel(std::function<void()> onClosed) {
    observer_ = std::move(onClosed);
    auto record = std::make_shared<ModalRecord>();
    record->target = "lucky-spin";
    // Weak, so the record does not keep the handler alive. The handler must itself be owned by a
    // shared_ptr, or this pointer is empty.
    record->listener = weak_from_this();
    if (!ctx_.openOverlay(record, OverlayStyle::dialog)) {
        // No wheel to show: the level flow goes on as after one.
        auto observer = std::move(observer_);
        // The callback was moved to a local first, so it may start another round, which assigns
        // observer_, without destroying itself while it runs.
        if (observer) observer();
    }
}

void FrenzyLevelBonusHandler::luckySpinStopped(double angle, std::function<void()> prepareNewSpin,
                                               std::function<void()> done) {
    prepareNewSpin_ = std::move(prepareNewSpin);
    done_ = std::move(done);
    showPrize(frenzyPrizeForAngle(angle));
}

void FrenzyLevelBonusHandler::showPrize(FrenzyPrize prize) {
    // Clears an earlier prize with its timers, so its automatic grant cannot fire for the new one.
    removePrize();
    auto overlay = ctx_.engine.scenes().overlay();
    if (!overlay) return;
    pending_ = prize;
    const auto& content = ctx_.engine.content();
    prizeGroup_ = engine::Group::create();
    ctx_.tvn.setPos(prizeGroup_.get());
    overlay->view().insert(prizeGroup_);
    // Inserted before the prize's image, so that the veil lies behind it.
    auto veil = engine::Rect::create(content.viewableWidth(), content.viewableHeight());
    veil->setFillColor(0, 0, 0, 0.7);
    prizeGroup_->insert(veil);
    auto frame = engine::Image::fromSheet(ctx_.datablock.wheelSheet(), frenzyPrizeFrame(prize));
    frame->isHitTestable = true;
    // Any phase of a touch grants, the first one only.
    frame->addTouchListener([this](const engine::TouchEvent&) {
        commit();
        return true;
    });
    prizeGroup_->insert(frame);

    const int fireworks = ctx_.engine.random().random(5, 7);
    for (int i = 1; i <= fireworks; ++i) {
        // The five to seven fireworks start 300 ms apart, the last at 1500 to 2100 ms, before the
        // automatic grant at 3000.
        prizeTimers_.keep(ctx_.timers, ctx_.timers.startTimer(i * FIREWORK_INTERVAL, [this] {
            if (!prizeGroup_) return;
            auto& random = ctx_.engine.random();
            const int x = random.random(-FIREWORK_SPREAD, FIREWORK_SPREAD);
            const int y = random.random(-FIREWORK_SPREAD, FIREWORK_SPREAD);
            ctx_.effects.createFireworkEffect(x, y, *prizeGroup_);
        }));
    }
    prizeTimers_.keep(ctx_.timers, ctx_.timers.startTimer(AUTO_COMMIT_TIME, [this] { commit(); }));
}

void FrenzyLevelBonusHandler::commit() {
    // The touch and the timer both lead here; the prize is granted once.
    if (!pending_) return;
    // Copied and cleared before anything else runs, so that a call leading back here during the
    // removal or the grant finds nothing pending.
    const FrenzyPrize prize = *pending_;
    pending_.reset();
    removePrize();
    commitBonus(prize);
}

void FrenzyLevelBonusHandler::removePrize() {
    // The automatic grant and every firework still waiting go with the prize.
    prizeTimers_.cancelAll();
    if (prizeGroup_) prizeGroup_->removeSelf();
    prizeGroup_.reset();
}

void FrenzyLevelBonusHandler::commitBonus(FrenzyPrize prize) {
    if (prize == FrenzyPrize::spinAgain) {
        // Runs from a copy, because the callback may lead to luckySpinStopped, which replaces
        // prepareNewSpin_. Another spin credits nothing and does not call done_.
        if (auto again = prepareNewSpin_) again();
        return;
    }
    // The amount is the number of items: five stars gives 5, a bolt 1.
    const int count = static_cast<int>(frenzyPrizeItems(prize).size());
    // Granted first, then flown from the screen's centre into its counter.
    switch (prize) {
        case FrenzyPrize::oneBolt:
            ctx_.energy.addEnergy(count);
            ctx_.hud.showEarnEnergyEffect(count, 0, 0);
            break;
        case FrenzyPrize::oneLife:
        case FrenzyPrize::twoLives:
            ctx_.holdings.addLife(count);
            ctx_.hud.showEarnLifeEffect(count, 0, 0);
            break;
        // Only the three star prizes get here, since spin again has returned above.
        default:
            ctx_.holdings.addMoney(count);  // so they count as collected stars
            ctx_.hud.showEarnMoneyEffect(count, 0, 0);
            break;
    }
    // Called after the grant, again from a copy, as the callback may replace done_.
    if (auto done = done_) done();
}

void FrenzyLevelBonusHandler::luckySpinClosed() {
    auto observer = std::move(observer_);
    // A moved-from std::function has an unspecified value, so it is cleared by hand; a second
    // close then has no observer to run.
    observer_ = nullptr;
    if (observer) observer();
    ctx_.services.ads.showAd();
}

bool FrenzyLevelBonusHandler::press(const std::string& name) {
    // False both for another name and when no prize is waiting, so a repeated press after the
    // grant fails.
    if (name != "prize" || !pending_) return false;
    commit();
    return true;
}

nlohmann::json FrenzyLevelBonusHandler::rewardState() const {
    // The granted list below is always empty, because commit clears pending_ before it credits
    // anything, and the state is null from then on.
    if (!pending_) return nullptr;
    return {{"source", "wheel"},
            {"stage", "prize"},
            {"items", frenzyPrizeItems(*pending_)},
            {"granted", nlohmann::json::array()}};
}
