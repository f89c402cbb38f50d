/*
 * Builds the grid of power-up and key buttons beside the board, keeps their counts in step with
 * the holdings, and draws the level's collectibles. On a game screen the order is init, setFeed,
 * showItems, then destroy; init itself begins with destroy, which drops the feed, so a feed set
 * earlier is lost. A tap goes through press to onItemClick, where the running game may refuse it.
 * The holdings are the truth about counts, and an entry only remembers the number it last
 * displayed.
 */
#include "shell/item-manager.h"

#include "board/tumbrix-utils.h"
#include "grid/tumbrix-constants.h"
#include "levels/holdings.h"
#include "levels/item-catalogue.h"
#include "levels/level-manager.h"
#include "platform/engine.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "platform/widget-button.h"
#include "shell/datablock.h"
#include "shell/tutorial.h"
#include "sound/game-sound.h"

namespace {

// The level's draw of collectible power-ups: each row once per level when a
// draw from 1 to 1000 is at most its base times the factor (f for
// power-ups, k for keys).
struct CollectibleRow {
    int id;
    int base;
    bool key;
};
// A row's base is its chance in thousandths at factor 1: 400 for the bomb means 40 percent at
// factor 1 and, as 400 * 0.3 = 120, 12 percent at factor 0.3.
constexpr CollectibleRow kCollectibleRows[] = {
    {ITEM_NUCLEAR_BOMB_ID, 50, false},      {ITEM_BOARD_DEFRAGMENTER_ID, 100, false},
    {ITEM_REVERSE_FEEDER_ID, 100, false},   {ITEM_LIGHTING_BALL_ID, 250, false},
    {ITEM_VERTICAL_DESTROY_ID, 250, false}, {ITEM_HORIZONTAL_DESTROY_ID, 250, false},
    {ITEM_LEFT_BLOWING_ID, 250, false},     {ITEM_RIGHT_BLOWING_ID, 250, false},
    {ITEM_COLOR_DESTROY_ID, 250, false},    {ITEM_BOMB_ID, 400, false},
    {ITEM_STOP_FEEDER_ID, 500, false},      {ITEM_SLOW_FEEDER_ID, 600, false},
    {ITEM_BRONZE_KEY_ID, 400, true},        {ITEM_SILVER_KEY_ID, 300, true},
    {ITEM_GOLD_KEY_ID, 200, true},
};

bool isKey(int id) { return id == ITEM_BRONZE_KEY_ID || id == ITEM_SILVER_KEY_ID || id == ITEM_GOLD_KEY_ID; }

const engine::Color kCountOn{1, 1, 1, 1};
const engine::Color kCountOff{0.6, 0.4, 0.6, 0.5};

}  // namespace

// Only references are kept, so everything passed in must outlive the manager. No button exists
// until init and showItems have run.
ItemManager::ItemManager(engine::Engine& engine, Holdings& holdings, GameSound& sound, const Datablock& datablock,
                         const BoardLayout& layout, const BoardFonts& fonts)
    : engine_(engine), holdings_(holdings), sound_(sound), datablock_(datablock), layout_(layout), fonts_(fonts) {}

ItemManager::~ItemManager() { destroy(); }

// Lays out the entries without making buttons yet. Index 4, for example, falls in column 4 % 3 = 1
// and row 4 / 3 = 1, so at x -190 plus the layout's shift and y 106. ROW_Y has five rows, so the
// id list must not grow past fifteen.
void ItemManager::init(std::shared_ptr<engine::Group> boardLayer, std::shared_ptr<engine::Group> effectsLayer) {
    destroy();
    boardLayer_ = std::move(boardLayer);
    effectsLayer_ = std::move(effectsLayer);
    for (std::size_t i = 0; i < kGridItemIds.size(); ++i) {
        Entry e;
        e.id = kGridItemIds[i];
        if (e.id == ITEM_COLOR_DESTROY_ID) e.fakeId = ITEM_COLOR_DESTROY_FAKE_ID;
        e.x = COLUMN_X[i % 3] + layout_.BOARD_HUD_SHIFT_X;
        e.y = ROW_Y[i / 3];
        entries_.push_back(std::move(e));
    }
}

void ItemManager::showItems() {
    // A second call would stack a second set of buttons over the first, and without a layer from
    // init there is nowhere to put them.
    if (shown_ || !boardLayer_) return;
    shown_ = true;
    auto sheet = datablock_.gameSheet();
    for (auto& e : entries_) {
        const auto frame = TumbrixUtils::getPowerUpSpriteName(e.fakeId.value_or(e.id), false);
        // The press handler captures this copy of the id and not the entry, so it holds no
        // reference into the vector.
        const int id = e.id;
        e.icon = engine::Button::create(engine_, sheet, frame.value_or(""), [this, id] { press(id); });
        e.icon->setPosition(e.x, e.y);
        e.icon->setScale(0.8, 0.8);
        boardLayer_->insert(e.icon);
        e.qtyText = engine::Text::create({.text = "0",
                                          .font = fonts_.SCORE_FONT,  // VeraMono
                                          .fontSize = 10,
                                          .align = engine::TextAlign::center,
                                          .color = kCountOn},
                                         engine_.textMeasurer());
        e.qtyText->setPosition(e.x, e.y + ITEM_QTY_DISTANCE_HEIGHT);
        boardLayer_->insert(e.qtyText);
        // Replaces the placeholder "0" with the held count and sets the enabled look, without an
        // attention effect.
        refreshEntry(e, false);
    }
}

bool ItemManager::isKeyEnabled() const { return feed_ && feed_->gameMode() == GameMode::GAME_MODE_RELAPSE; }

// Brings one button in line with the holdings. Keys have three looks: hidden in GAME_MODE_TUMBRIX,
// usable in GAME_MODE_RELAPSE when the count is above zero, and otherwise visible but greyed out.
// Other items need only a count above zero.
void ItemManager::refreshEntry(Entry& e, bool attention) {
    if (!e.icon || e.icon->isRemoved()) return;
    const int count = holdings_.getItemCount(e.id);
    // The comparison must come before the shown count is overwritten, or no change would ever be
    // noticed.
    if (attention && count != e.shown) playAttention(e.x, e.y, *boardLayer_);
    e.shown = count;
    e.qtyText->setText(std::to_string(count));
    const bool key = isKey(e.id);
    const bool hidden = key && feed_ && feed_->gameMode() == GameMode::GAME_MODE_TUMBRIX;
    const bool enabled = count > 0 && (!key || isKeyEnabled());
    e.icon->visible = e.qtyText->visible = !hidden;
    e.icon->setEnabled(enabled && !hidden);
    if (enabled) {
        e.icon->setFillColor(1, 1, 1, 1);
        e.qtyText->setFillColor(kCountOn.r, kCountOn.g, kCountOn.b, kCountOn.a);
    } else {
        e.icon->setFillColor(0.7, 0.7, 0.7, 0.5);
        e.qtyText->setFillColor(kCountOff.r, kCountOff.g, kCountOff.b, kCountOff.a);
    }
}

void ItemManager::refresh(bool attention) {
    for (auto& e : entries_) refreshEntry(e, attention);
}

// Ends the grid for one game screen and may be called repeatedly. The collectible lists are left
// alone because they belong to the level, not to the screen.
void ItemManager::destroy() {
    for (auto& e : entries_) {
        if (e.icon) e.icon->removeSelf();
        if (e.qtyText) e.qtyText->removeSelf();
    }
    entries_.clear();
    shown_ = false;
    feed_ = nullptr;
    boardLayer_.reset();
    effectsLayer_.reset();
}

// True means that the button accepted the press, not that the item was fed: onItemClick can still
// refuse it, and its answer is dropped here.
bool ItemManager::press(int itemId) {
    const Entry* entry = findDisplayItemById(itemId);
    if (!entry || !entry->icon || !entry->icon->visible || !entry->icon->isEnabled()) return false;
    sound_.playButtonSound();
    onItemClick(itemId);
    return true;
}

bool ItemManager::onItemClick(int itemId) {
    if (!feed_) return false;
    // While the tutorial shows, every item is refused except the bomb, and that one too outside
    // its own step.
    if (feed_->isShowingTutorial() && (itemId != ITEM_BOMB_ID || feed_->tutorialStep() != Tutorial::BOMB_STEP))
        return false;
    if (holdings_.getItemCount(itemId) <= 0) return false;
    // Feeding comes before spending, so a power-up the game refuses costs the player nothing.
    if (!feed_->feedSpecialPiece(itemId)) return false;
    holdings_.spendItem(itemId);
    for (auto& e : entries_) {
        if (e.id != itemId) continue;
        // Refreshed without attention because the next line plays the effect in any case; asking
        // for it here as well would show it twice.
        refreshEntry(e, false);
        if (boardLayer_) playAttention(e.x, e.y, *boardLayer_);
    }
    return true;
}

// Credits one item, then sends a flare from the given point to its button. An id without an entry,
// or a call when no screen is set up, returns before anything is added.
void ItemManager::collectItem(int itemId, double x, double y) {
    const Entry* entry = findDisplayItemById(itemId);
    if (!entry || !effectsLayer_) return;
    // Added at once: leaving the screen during the flight loses nothing.
    holdings_.addItem(itemId, 1);
    auto flare = datablock_.createLifeEarnedEffectAnim();
    flare->setPosition(x, y);
    effectsLayer_->insert(flare);
    flare->play();
    std::weak_ptr<engine::Sprite> weak = flare;
    // Copied out because the entry pointer leads into the vector, which destroy may clear before
    // the flight ends.
    const double toX = entry->x, toY = entry->y;
    // The tween holds the flare weakly: a screen that goes first ends it unheard.
    engine_.tweens().to(flare, {.time = 500, .x = toX, .y = toY, .onComplete = [this, weak, itemId, toX, toY] {
                                    if (auto f = weak.lock()) f->removeSelf();
                                    sound_.playItemEarnedSound();
                                    // The entry is looked up again by id on landing, and its count
                                    // is brought up to date only now, although the holdings grew
                                    // at take-off.
                                    for (auto& e : entries_)
                                        if (e.id == itemId) refreshEntry(e, false);
                                    if (effectsLayer_) playAttention(toX, toY, *effectsLayer_);
                                }});
}

// Plays a one-shot effect that removes itself when its animation ends. The listener lives in the
// sprite, so a strong pointer in it would form a cycle and keep the sprite alive.
void ItemManager::playAttention(double x, double y, engine::Group& group) {
    auto sprite = datablock_.createAttentionEffectAnim();
    sprite->setPosition(x, y);
    group.insert(sprite);
    std::weak_ptr<engine::Sprite> weak = sprite;
    sprite->addSpriteListener([weak](const engine::SpriteEvent& e) {
        if (e.phase != engine::SpritePhase::ended) return;
        if (auto s = weak.lock()) s->removeSelf();
    });
    sprite->play();
}

// The pointer leads into the entry list and is good only until the next init or destroy; null when
// no entry has the id.
const ItemManager::Entry* ItemManager::findDisplayItemById(int itemId) const {
    for (const auto& e : entries_)
        if (e.id == itemId) return &e;
    return nullptr;
}

// Repeats init's formula for index 0, so it answers even before the entries exist; a change to one
// must be made in the other.
PiecePos ItemManager::getBombIconPosForTutorial() const { return {COLUMN_X[0] + layout_.BOARD_HUD_SHIFT_X, ROW_Y[0]}; }

void ItemManager::initCollectibleItems(GameMode mode) {
    collectibleItems.clear();
    const double f = mode == GameMode::GAME_MODE_60S ? 1 : 0.3;
    const double k = mode == GameMode::GAME_MODE_TUMBRIX ? 0 : 1;
    for (const auto& row : kCollectibleRows) {
        // Drawn for each row even when the threshold is 0, so the shared generator advances by
        // fifteen draws in every mode. The lowest draw is 1, so a factor of 0 rules keys out
        // completely.
        const int draw = engine_.random().random(1, 1000);
        if (draw <= row.base * (row.key ? k : f)) collectibleItems.push_back(row.id);
    }
}

// Stars appear only in GAME_MODE_60S; other modes return before touching the generator. The three
// chances are independent: 50 percent for one or two stars, 30 for a bag, 15 for a chest, so a
// level gets from none to four entries.
void ItemManager::initCollectibleStarItems(GameMode mode) {
    collectibleStarItems.clear();
    if (mode != GameMode::GAME_MODE_60S) return;
    auto& random = engine_.random();
    if (random.random(1, 100) <= 50) {
        const int stars = random.random(1, 2);
        for (int i = 0; i < stars; ++i) collectibleStarItems.push_back(ITEM_STAR_ID);
    }
    if (random.random(1, 100) <= 30) collectibleStarItems.push_back(ITEM_BAG_OF_STARS_ID);
    if (random.random(1, 100) <= 15) collectibleStarItems.push_back(ITEM_CHEST_OF_STARS_ID);
}
