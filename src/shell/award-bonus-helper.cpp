/*
 * Drives a gift reveal as a chain of engine timers, in which each step schedules the next and
 * stage_ moves from opening through throwing and granting to closing. An item's id passes from
 * pending_ to items_ when it is thrown and on to granted_ when it is paid out. Steps ask
 * stillOpen() before touching the scene, and it tears the reveal down if the overlay has gone.
 * start() has to succeed before openGiftBox() or revealBonusItems() does anything, and clear()
 * makes the helper idle again.
 */
#include "shell/award-bonus-helper.h"

#include "art/physics-shape-set.h"
#include "levels/effect-generator.h"
#include "levels/item-catalogue.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "platform/physics.h"
#include "shell/shape-fixtures.h"
#include "tvn/tvn-utils.h"

namespace {

// The floor and the items collide with each other and with nothing else.
constexpr std::uint16_t kFloorCategory = 4;
constexpr std::uint16_t kItemCategory = 8;
// The floor lies this far below the screen centre.
constexpr double kFloorY = 100;

// The draw in revealBonusItem is fixed at five entries, so a change in length here needs one
// there.
constexpr SoundEffect kThrowSounds[] = {SoundEffect::SFX_PIECE_DESTROY, SoundEffect::SFX_BOMB_EXPLODE,
                                        SoundEffect::SFX_ELECTRIC_CRACKLE, SoundEffect::SFX_FLARE,
                                        SoundEffect::SFX_SCREAMER};

std::shared_ptr<engine::Group> centredGroup(ShellContext& ctx) {
    auto group = engine::Group::create();
    ctx.tvn.setPos(group.get());
    return group;
}

}  // namespace

// The entry point's observer: one callback at the end.
class AwardBonusHelper::CallbackObserver : public AwardBonusObserver {
public:
    explicit CallbackObserver(std::function<void()> done) : done_(std::move(done)) {}
    void done() override {
        auto run = std::move(done_);
        if (run) run();
    }

private:
    std::function<void()> done_;
};

AwardBonusHelper::AwardBonusHelper(ShellContext& context) : ctx_(context) {}

AwardBonusHelper::~AwardBonusHelper() { clear(); }

bool AwardBonusHelper::reveal(std::string source, std::shared_ptr<engine::Sprite> animation, std::vector<int> items,
                              std::function<void()> done) {
    if (isActive()) return false;
    // start() keeps a plain pointer to this heap object, which stays valid when ownership moves to
    // ownObserver_. If start() refuses, the observer is freed here and a running reveal is
    // untouched.
    auto observer = std::make_unique<CallbackObserver>(std::move(done));
    if (!start(*observer, std::move(source))) return false;
    ownObserver_ = std::move(observer);
    openGiftBox(std::move(animation));
    after(OPENING_TIME, [this, list = std::move(items)] { revealBonusItems(list); });
    return true;
}

bool AwardBonusHelper::start(AwardBonusObserver& observer, std::string source) {
    auto overlay = ctx_.engine.scenes().overlay();
    if (!overlay || isActive()) return false;
    observer_ = &observer;
    source_ = std::move(source);
    stage_ = "opening";
    // Held weakly, so that the helper does not keep a closed scene alive.
    overlay_ = overlay;
    group_ = centredGroup(ctx_);
    frontGroup_ = centredGroup(ctx_);
    overlay->view().insert(group_);
    overlay->view().insert(frontGroup_);
    const auto& content = ctx_.engine.content();
    auto veil = engine::Rect::create(content.viewableWidth(), content.viewableHeight());
    veil->setFillColor(0, 0, 0, 0.7);
    group_->insert(veil);
    setupPhysics(content.viewableWidth(), content.viewableHeight());
    return true;
}

void AwardBonusHelper::setupPhysics(double width, double height) {
    ctx_.physics.start();
    ctx_.physics.setGravity(0, GRAVITY);
    // An unseen carrier for the walls' static body. It sits at the centre of the group, so the
    // chain's points count from there: a 320 by 480 view has its sides at -160 and 160, its top at
    // -240 and its floor at 100.
    baseRect_ = engine::Rect::create(10, 10);
    baseRect_->visible = false;
    group_->insert(baseRect_);
    // The top and both sides of the screen, and a floor below the centre.
    auto walls = engine::PhysicsFixture::chain(
        {{-width / 2, -height / 2}, {width / 2, -height / 2}, {width / 2, kFloorY}, {-width / 2, kFloorY}}, true);
    walls.filter.categoryBits = kFloorCategory;
    walls.filter.maskBits = kItemCategory;
    walls.friction = 100;
    walls.bounce = 0;
    ctx_.physics.addBody(baseRect_, engine::BodyType::Static, {walls});
}

void AwardBonusHelper::openGiftBox(std::shared_ptr<engine::Sprite> animation) {
    if (!isActive() || !animation || !stillOpen()) return;
    frontGroup_->insert(animation);
    animation->play();
    // The throws start from here. The box lies in frontGroup_ and the items in itemsGroup_, but
    // centredGroup places both alike, so the coordinates carry over unchanged.
    startX_ = animation->x;
    startY_ = animation->y;
}

void AwardBonusHelper::revealBonusItems(const std::vector<int>& itemIds) {
    if (!isActive() || !stillOpen()) return;
    stage_ = "throwing";
    items_.clear();
    // Kept for state() only; the ids to throw travel inside the timers.
    pending_ = itemIds;
    leftFlag_ = true;
    itemsGroup_ = centredGroup(ctx_);
    if (auto overlay = overlay_.lock()) overlay->view().insert(itemsGroup_);
    // Three items are thrown at 100, 300 and 500 ms, and revealedItems follows at 2700 ms. An
    // empty list still runs through: revealedItems comes at 2100 ms and the first grant tick finds
    // nothing to do.
    const auto n = static_cast<engine::Ms>(itemIds.size());
    for (std::size_t k = 0; k < itemIds.size(); ++k) {
        after(THROW_START + THROW_INTERVAL * static_cast<engine::Ms>(k),
              [this, id = itemIds[k]] { revealBonusItem(id, startX_, startY_); });
    }
    after(THROW_START + THROW_INTERVAL * n + LANDING_TIME, [this] { revealedItems(); });
}

void AwardBonusHelper::revealBonusItem(int itemId, double x, double y) {
    if (!stillOpen()) return;
    // Built at the first throw and shared by later ones.
    static const art::PhysicsShapeSet shapes = art::physicsData(0.25);
    const ItemRecord item = createItem(itemId, ctx_.text);
    auto sprite = engine::Image::fromSheet(ctx_.sheets.sheet("game"), item.iconFile);
    sprite->setPosition(x, y);
    itemsGroup_->insert(sprite);
    // Throws run in list order, so the front entry is the item now on screen.
    if (!pending_.empty()) pending_.erase(pending_.begin());
    items_.push_back({sprite, itemId});

    // Items of every kind fall with the bomb's outline, whatever their icon.
    auto fixtures = physicsFixturesOf(shapes.get("BOMB"));
    for (auto& f : fixtures) f.filter = {kItemCategory, kFloorCategory | kItemCategory, 0};
    ctx_.physics.addBody(sprite, engine::BodyType::Dynamic, fixtures);
    auto& random = ctx_.engine.random();
    const int across = random.random(100, 250);
    const int up = random.random(300, 500);
    // Negative y is up. The side flips after each throw: the first item goes left, the second
    // right.
    ctx_.physics.applyLinearImpulse(*sprite, leftFlag_ ? -across : across, -up);
    leftFlag_ = !leftFlag_;

    const int fx = random.random(-200, 200);
    const int fy = random.random(-200, 200);
    ctx_.effects.createFireworkEffect(fx, fy, *itemsGroup_);
    ctx_.sound.play(kThrowSounds[random.random(5) - 1]);
}

void AwardBonusHelper::revealedItems() {
    if (!stillOpen()) return;
    frontGroup_->removeAll();
    stage_ = "granting";
    observer_->revealedItems();
    // The observer's code may have ended the reveal, and then nothing may be granted.
    if (!isActive()) return;
    commitBonusItems();
}

void AwardBonusHelper::commitBonusItems() {
    ctx_.hud.show();
    ctx_.hud.showPowerUpsPanel(true);
    // A count of 0 repeats without end; commitNext cancels the timer itself.
    scope_.keep(ctx_.engine.timers(),
                ctx_.engine.timers().start(GRANT_INTERVAL, 0, [this](const engine::TimerEvent& e) { commitNext(e); }));
}

void AwardBonusHelper::commitNext(const engine::TimerEvent& tick) {
    if (!stillOpen()) return;
    // Tested before a grant, so closing takes a tick of its own: two items are granted at 100 and
    // 200 ms, the tick at 300 ms finds the list empty, and done() runs at 2300 ms.
    if (items_.empty()) {
        ctx_.engine.timers().cancel(tick.id);
        stage_ = "closing";
        after(DONE_DELAY, [this] { done(); });
        return;
    }
    // A copy, so that the sprite outlives pop_back; its position is still needed for the hud
    // effect.
    Thrown last = items_.back();
    items_.pop_back();
    grant(last.itemId, last.sprite->x, last.sprite->y);
    granted_.push_back(last.itemId);
    ctx_.physics.removeBody(*last.sprite);
    last.sprite->removeSelf();
}

// Ids listed twice are granted twice, since each entry is thrown and paid out by itself.
void AwardBonusHelper::grant(int itemId, double x, double y) {
    // Each item is one unit, whatever pack size its catalogue row names.
    if (itemId == ITEM_STAR_ID) {
        ctx_.holdings.addMoney(1);
        ctx_.hud.showEarnMoneyEffect(1, x, y);
    } else if (itemId == ITEM_ONE_LIFE_ID) {
        ctx_.holdings.addLife(1);
        ctx_.hud.showEarnLifeEffect(1, x, y);
    } else {
        ctx_.holdings.addItem(itemId, 1);
        ctx_.hud.showEarnPowerUpEffect(1, x, y);
    }
}

void AwardBonusHelper::done() {
    if (!stillOpen()) return;
    // clear() nulls observer_, so the pointer is saved first, and keepObserver holds reveal()'s
    // own observer alive through its callback. With start() keepObserver is empty and the caller
    // owns the observer. The helper must survive the callback, because ctx_ is read after it.
    AwardBonusObserver* observer = observer_;
    auto keepObserver = std::move(ownObserver_);
    auto overlay = overlay_.lock();
    clear();
    ctx_.hud.showPowerUpsPanel(false);
    observer->done();
    // Only the overlay this reveal drew into, if the observer left it open.
    if (overlay && ctx_.engine.scenes().overlay() == overlay) ctx_.engine.scenes().hideOverlay();
}

// An expired overlay, a different one on show, or a back layer taken out of its parent all count
// as gone. Callers must return at once on false, because the groups and the observer are already
// reset.
bool AwardBonusHelper::stillOpen() {
    auto overlay = overlay_.lock();
    if (overlay && ctx_.engine.scenes().overlay() == overlay && group_ && group_->parent()) return true;
    abandon();
    return false;
}

void AwardBonusHelper::abandon() {
    // clear() leaves the owned observer alone, so it is dropped here without its callback being
    // run.
    ownObserver_.reset();
    clear();
}

// Works at any stage and may be repeated, since absent parts are skipped. The destructor comes
// through here too, so the context must outlive the helper.
void AwardBonusHelper::clear() {
    // Timers end first: their steps capture this and use the members reset below.
    scope_.cancelAll();
    for (auto& thrown : items_) {
        if (ctx_.physics.hasBody(*thrown.sprite)) ctx_.physics.removeBody(*thrown.sprite);
        thrown.sprite->removeSelf();
    }
    items_.clear();
    if (baseRect_) {
        if (ctx_.physics.hasBody(*baseRect_)) ctx_.physics.removeBody(*baseRect_);
        baseRect_->removeSelf();
    }
    for (auto* layer : {&itemsGroup_, &frontGroup_}) {
        if (*layer) (*layer)->removeSelf();
        layer->reset();
    }
    // The back layer goes with the overlay's view.
    group_.reset();
    baseRect_.reset();
    overlay_.reset();
    observer_ = nullptr;
    pending_.clear();
    granted_.clear();
    stage_.clear();
    source_.clear();
}

// Runs the step once. Keeping the timer in scope_ is what lets clear() stop a step that is still
// waiting.
engine::TimerId AwardBonusHelper::after(engine::Ms delay, std::function<void()> step) {
    return scope_.keep(
        ctx_.engine.timers(),
        ctx_.engine.timers().start(delay, 1, [run = std::move(step)](const engine::TimerEvent&) { run(); }));
}

std::vector<std::shared_ptr<engine::DisplayObject>> AwardBonusHelper::thrownItems() const {
    std::vector<std::shared_ptr<engine::DisplayObject>> out;
    for (const auto& thrown : items_) out.push_back(thrown.sprite);
    return out;
}

nlohmann::json AwardBonusHelper::state() const {
    if (!isActive()) return nullptr;
    nlohmann::json items = nlohmann::json::array();
    // Thrown items come before waiting ones, which keeps the original order: with 5, 6, 7 and one
    // throw made, items_ holds 5 and pending_ holds 6 and 7. The list is empty during the opening.
    for (const auto& thrown : items_) items.push_back(thrown.itemId);
    for (int id : pending_) items.push_back(id);
    return {{"source", source_}, {"stage", stage_}, {"items", items}, {"granted", granted_}};
}
