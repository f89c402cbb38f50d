/*
 * Builds the shop inside the overlay's group and carries out its purchases. create() lays out the
 * backdrop, the tab switches and the close button, then showTab() fills a scroll view with cells;
 * a cell's button leads to openDetail(), whose own button leads to buy(). The buttons on screen
 * and press() end in the same private methods, so both routes behave alike. The lists of
 * shopTabs() decide which cells exist, and the shared holdings decide what can be afforded. The
 * shop counts as open from create() until closeShop() or destroy().
 */
#include "shell/shop-handler.h"

#include "levels/holdings.h"
#include "levels/text-lookup.h"
#include "platform/driver-registry.h"
#include "platform/engine.h"
#include "platform/text.h"
#include "shell/game-scene.h"
#include "shell/localization.h"
#include "shell/modal-scene.h"
#include "tvn/tvn-utils.h"

namespace {

constexpr double kViewWidth = 414;
constexpr double kViewHeight = 244;
constexpr double kColumnX = 80;
constexpr double kColumnStep = 210;
constexpr double kCellOffsetY = 65;
// The backdrop's dark well ends 7.5 units inside the view's sides: the
// right column's titles wrap short of it, with a little room to spare.
constexpr double kWellMargin = 10;
// 414 - 290 - 20 - 10 = 94: the right column is centred at 290 and its titles start 20 to the
// right of that, so they run from 310 to 404 at most.
constexpr double kCellTitleWrap = kViewWidth - (kColumnX + kColumnStep) - 20 - kWellMargin;
constexpr engine::Color kCellTitleColor{0.9, 0.9, 0.9, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kDisabledTint{0.5, 0.5, 0.5, 1};
constexpr std::string_view kBlueSpan = "<span style='color:rgb(0.26, 0.43, 0.93);'>";
constexpr std::string_view kSpanEnd = "</span>";
const std::string kItemPrefix = "item-";

// Indexes by the enum's value, so the entries of shopTabs() must stand in the order of ShopTab.
const ShopTabInfo& tabInfo(ShopTab tab) { return shopTabs()[static_cast<std::size_t>(tab)]; }

// A price equal to the balance counts as affordable.
bool affordable(const ItemRecord& item, const Holdings& holdings) { return item.price <= holdings.getMoney(); }

}  // namespace

// Built at the first call and kept for the run, so references into it stay valid. The order
// matters twice: tabInfo() indexes by the enum, and showTab() pairs entry i with switch i. Within
// a tab, items fill the cells column by column, upper cell first.
const std::vector<ShopTabInfo>& shopTabs() {
    static const std::vector<ShopTabInfo> tabs{
        {ShopTab::powerUps,
         "powerUps",
         "POWERUPS_SHOP_BAR",
         -177,
         -103,
         {ITEM_BOMB_ID, ITEM_SLOW_FEEDER_ID, ITEM_NUCLEAR_BOMB_ID, ITEM_COLOR_DESTROY_ID, ITEM_LEFT_BLOWING_ID,
          ITEM_RIGHT_BLOWING_ID, ITEM_BOARD_DEFRAGMENTER_ID, ITEM_LIGHTING_BALL_ID, ITEM_VERTICAL_DESTROY_ID,
          ITEM_HORIZONTAL_DESTROY_ID, ITEM_STOP_FEEDER_ID, ITEM_REVERSE_FEEDER_ID}},
        {ShopTab::energy,
         "energy",
         "ENERGY_SHOP_BAR",
         -119,
         -103,
         {PACKAGE_5_ENERGY_ID, PACKAGE_10_ENERGY_ID, PACKAGE_20_ENERGY_ID, PACKAGE_50_ENERGY_ID}},
        {ShopTab::lives,
         "lives",
         "EXTRA_LIVES_SHOP_BAR",
         -59,
         -102,
         {PACKAGE_3_LIVES_ID, PACKAGE_5_LIVES_ID, PACKAGE_10_LIVES_ID, PACKAGE_20_LIVES_ID}},
    };
    return tabs;
}

std::string shopDescription(const ItemRecord& item, const Holdings& holdings, const TextLookup& text) {
    std::string out = item.shopDesc;
    if (isItemId(item.id)) {
        // " You have: " is shown as it stands in every language.
        out += " / ";
        // Opens the coloured span that kSpanEnd closes; the two have to stay paired around the
        // count.
        out += TEXT_HIGHLIGHT_COLOR;
        out += " You have: " + text.commaValue(holdings.getItemCount(item.id));
        out += kSpanEnd;
    }
    return out;
}

std::string shopNote(const ItemRecord& item, const Holdings& holdings, const TextLookup& text) {
    if (affordable(item, holdings)) return "";
    std::string out(TEXT_HIGHLIGHT_COLOR);
    out += text.lookup("You don't have enough lucky stars.");
    out += kSpanEnd;
    out += kBlueSpan;
    // The difference is positive here, since an affordable item has already returned: a price of
    // 50 with 30 stars held gives 20.
    out += " (" + fillPlaceholder(text.lookup("%s more needed"), std::to_string(item.price - holdings.getMoney()));
    out += ")";
    out += kSpanEnd;
    return out;
}

ShopHandler::ShopHandler(ShellContext& context)
    : ctx_(context), helper_(context.holdings, context.energy, context.analytics) {}

ShopHandler::~ShopHandler() {
    // The parent holds the group too, so dropping group_ alone would leave the shop on screen with
    // buttons whose callbacks point to a dead handler. After destroy() group_ is null and nothing
    // is left to do.
    if (group_) group_->removeSelf();
}

std::shared_ptr<engine::Image> ShopHandler::image(const std::shared_ptr<const engine::ImageSheet>& sheet,
                                                  const std::string& frame, engine::Group& parent, double x, double y) {
    auto img = engine::Image::fromSheet(sheet, frame);
    img->setPosition(x, y);
    parent.insert(img);
    return img;
}

// Callers write left and top as the centre minus half the box: 50 - 150 places a 300-unit box
// centred on x = 50.
std::shared_ptr<engine::Text> ShopHandler::text(const std::string& value, const std::string& font, double size,
                                                const engine::Color& color, double boxWidth, engine::Group& parent,
                                                double left, double top) {
    auto t = engine::Text::create({.text = value,
                                   .font = font,
                                   .fontSize = size,
                                   .width = boxWidth,
                                   .align = engine::TextAlign::left,
                                   .color = color},
                                  ctx_.engine.textMeasurer());
    // The box's top-left corner: the text starts at the top of its box.
    t->anchorX = 0;
    t->anchorY = 0;
    t->setPosition(left, top);
    parent.insert(t);
    return t;
}

void ShopHandler::create(const ModalRecordPtr& params, engine::Group& parent) {
    // A second create() without a destroy() between them must not leave two shops in the parent.
    if (group_) group_->removeSelf();
    // A null record is replaced by an empty one, because isOpen() requires params_ and closeShop()
    // reads its callback without a further test.
    params_ = params ? params : std::make_shared<ModalRecord>();
    closing_ = false;
    // Asked at each opening, so a language picked since reaches the shop.
    const GameFont fonts = GameFont::forDevice(ctx_.device);
    titleFont_ = fonts.getFontName(ctx_.localization.getTitleFont());
    textFont_ = fonts.getFontName(ctx_.localization.getTextFont());
    itemSheet_ = ctx_.sheets.sheet("shop");
    tabSheet_ = ctx_.sheets.sheet("shop-tabs");
    wordSheet_ = ctx_.sheets.sheet("localized");

    group_ = engine::Group::create();
    ctx_.tvn.setPos(group_.get());
    parent.insert(group_);
    auto backdrop = engine::Image::fromFile("images/shop/shop-board.png", 423, 285);
    backdrop->setPosition(0, 20);
    group_->insert(backdrop);

    // The highlights join the selected tab to the board from behind it, so
    // its icon stays in sight.
    highlight1_ = image(tabSheet_, "SHOP_BAR_PEICE_1", *group_, -170, -102);
    highlight2_ = image(tabSheet_, "SHOP_BAR_PEICE_2", *group_, -117, -102);
    // The switches share a group of their own: one of them is on.
    auto tabs = engine::Group::create();
    group_->insert(tabs);
    // Refilled in the order of shopTabs(), which showTab() relies on when it sets the switches by
    // index.
    switches_.clear();
    for (const ShopTabInfo& info : shopTabs()) {
        const ShopTab tab = info.tab;
        auto sw = engine::TabSwitch::create(ctx_.engine, tabSheet_, info.frame, tab == ShopTab::powerUps, [this, tab] {
            ctx_.sound.playButtonSound();
            showTab(tab);
        });
        sw->setPosition(info.x, info.y);
        tabs->insert(sw);
        switches_.push_back(sw);
    }
    auto close = engine::Button::create(ctx_.engine, tabSheet_, "CLOSE_BUTTON", [this] {
        ctx_.sound.playButtonSound();
        closeShop();
    });
    close->setPosition(210, -90);
    group_->insert(close);
    // Has to come last: it uses the group, both highlights and the switches made above.
    showTab(ShopTab::powerUps);
}

void ShopHandler::show(const engine::SceneEvent& event, engine::Group&) {
    // The hud comes in once the overlay has finished opening, not at the start of its transition.
    if (event.phase == engine::ScenePhase::did) ctx_.menu.showHud();
}

void ShopHandler::hide(const engine::SceneEvent& event, engine::Group&) {
    // From the menu the hud stays: the menu shows it too.
    if (event.phase == engine::ScenePhase::did && params_ && !params_->fromMenu) ctx_.menu.hideHud();
}

// Takes the shop off screen and lets go of the widgets, the sheets and the record. With group_ and
// params_ null, isOpen() is false, so press() and closeShop() do nothing and state() gives null
// until the next create().
void ShopHandler::destroy(const engine::SceneEvent&, engine::Group&) {
    closeDetail();
    if (group_) group_->removeSelf();
    group_.reset();
    view_.reset();
    cells_.clear();
    switches_.clear();
    highlight1_.reset();
    highlight2_.reset();
    itemSheet_.reset();
    tabSheet_.reset();
    wordSheet_.reset();
    params_.reset();
}

// Rebuilds the tab from nothing, even when it is already the selected one: an open detail view
// closes and a new scroll view replaces the old.
void ShopHandler::showTab(ShopTab tab) {
    if (!group_) return;
    tab_ = tab;
    for (std::size_t i = 0; i < switches_.size(); ++i) switches_[i]->setState(shopTabs()[i].tab == tab);
    highlight1_->visible = tab == ShopTab::powerUps;
    highlight2_->visible = tab != ShopTab::powerUps;
    // One image serves two tabs: it sits at -117 for energy and at -56 for lives, near those
    // switches' own x of -119 and -59.
    highlight2_->setPosition(tab == ShopTab::lives ? -56 : -117, -102);

    // The detail view is a sibling of the scroll view in group_, so removing the scroll view would
    // not take it away.
    closeDetail();
    if (view_) view_->removeSelf();
    cells_.clear();
    view_ = engine::ScrollView::create(
        ctx_.engine, {.width = kViewWidth, .height = kViewHeight, .axis = engine::ScrollAxis::horizontal});
    view_->setPosition(0, 36);
    group_->insert(view_);
    const std::vector<int>& items = tabInfo(tab).items;
    // Column c holds items 2c above and 2c + 1 below: twelve items make six columns at x = 80, 290
    // and so on to 1130. With an odd count the last column has only its upper cell.
    for (std::size_t c = 0; 2 * c < items.size(); ++c) {
        auto column = engine::Group::create();
        column->setPosition(kColumnX + kColumnStep * static_cast<double>(c), kViewHeight / 2);
        view_->insertContent(column);
        buildCell(*column, items[2 * c], -kCellOffsetY);
        if (2 * c + 1 < items.size()) buildCell(*column, items[2 * c + 1], kCellOffsetY);
    }
}

void ShopHandler::buildCell(engine::Group& column, int itemId, double y) {
    const ItemRecord item = createItem(itemId, ctx_.text);
    auto cell = engine::Group::create();
    cell->setPosition(0, y);
    column.insert(cell);
    image(itemSheet_, item.shopIconFile, *cell, -30, 0);
    // Wrapped short of its 120-unit box: the right column's box would reach
    // past the backdrop's well and the view's edge, over the frame.
    text(item.shopTitle, titleFont_, 13, kCellTitleColor, kCellTitleWrap, *cell, 80 - 60, -15 - 25);
    text(std::to_string(item.price), textFont_, 13, DIALOG_TITLE_COLOR, 120, *cell, 97 - 60, 15 - 15);
    image(itemSheet_, "STAR", *cell, 28, 7);
    // This button only opens the detail view, so it stays enabled when the stars fall short; the
    // price is checked there.
    auto buyButton = engine::Button::create(ctx_.engine, wordSheet_, "shop/BUY_BUTTON", [this, itemId] {
        ctx_.sound.playButtonSound();
        openDetail(itemId);
    });
    buyButton->setPosition(50, 30);
    cell->insert(buyButton);
    // press() looks item buttons up here, so it accepts only the items of the tab now shown.
    cells_[itemId] = buyButton;
}

void ShopHandler::openDetail(int itemId) {
    if (!group_ || !view_) return;
    closeDetail();
    // Must follow closeDetail(), which makes the scroll view visible again.
    view_->visible = false;
    detailItem_ = createItem(itemId, ctx_.text);
    detail_ = engine::Group::create();
    group_->insert(detail_);
    image(itemSheet_, detailItem_.shopIconFile, *detail_, -150, -25);
    text(detailItem_.shopTitle, titleFont_, 20, DIALOG_TITLE_COLOR, 300, *detail_, 50 - 150, -50 - 15);
    text(std::to_string(detailItem_.price), textFont_, 13, DIALOG_TITLE_COLOR, 120, *detail_, -23 - 60, 8 - 15);
    image(itemSheet_, "STAR", *detail_, -92, 0);
    buy_ = engine::Button::create(ctx_.engine, wordSheet_, "shop/BUY_BUTTON", [this] {
        ctx_.sound.playButtonSound();
        buy();
    });
    buy_->setPosition(-10, 0);
    detail_->insert(buy_);
    auto back = engine::Button::create(ctx_.engine, wordSheet_, "dialog/BACK_BUTTON", [this] {
        ctx_.sound.playButtonSound();
        closeDetail();
    });
    back->setPosition(0, 145);
    detail_->insert(back);
    // Both calls read detailItem_; the first also needs detail_ and the second buy_, and each
    // returns without effect when its part is missing. They therefore run after all three are set.
    fillDetailTexts();
    disableBuyUnlessAffordable();
}

void ShopHandler::disableBuyUnlessAffordable() {
    if (!buy_ || affordable(detailItem_, ctx_.holdings)) return;
    buy_->setEnabled(false);
    buy_->setFillColor(kDisabledTint.r, kDisabledTint.g, kDisabledTint.b, kDisabledTint.a);
}

// The counts are baked into the strings, so both texts are removed and made anew. Without the
// removal the old ones would stay in detail_ under the new.
void ShopHandler::fillDetailTexts() {
    if (!detail_) return;
    if (description_) description_->removeSelf();
    if (note_) note_->removeSelf();
    description_ = engine::RichText::create({.text = shopDescription(detailItem_, ctx_.holdings, ctx_.text),
                                             .font = textFont_,
                                             .fontSize = 13,
                                             .width = kViewWidth * 0.9,
                                             .color = kWhite});
    description_->setPosition(-190, 30);
    detail_->insert(description_);
    note_ = engine::RichText::create({.text = shopNote(detailItem_, ctx_.holdings, ctx_.text),
                                      .font = textFont_,
                                      .fontSize = 9,
                                      .width = kViewWidth * 0.7,
                                      .color = kWhite});
    note_->setPosition(-98, -35);
    detail_->insert(note_);
}

// Does no harm when no detail view is open, so other methods call it freely. detailItem_ keeps its
// last value, which is why detail_, not the item, tells whether a view is open.
void ShopHandler::closeDetail() {
    if (detail_) detail_->removeSelf();
    detail_.reset();
    description_.reset();
    note_.reset();
    buy_.reset();
    if (view_) {
        view_->visible = true;
    }
}

void ShopHandler::buy() {
    if (!detail_) return;
    // A fresh record: the purchase may not change the one the view shows.
    const ItemRecord item = createItem(detailItem_.id, ctx_.text);
    // When the helper reports no purchase, the hud, the game screen and the detail view are left
    // as they are.
    if (!helper_.purchasedItem(item)) return;
    ctx_.hud.showPurchased(item);
    // Any purchase moves the stars the game screen shows in Frenzy.
    refreshGameScreen();
    if (isItemId(item.id)) {
        // Only a power-up has a held count to update in the view, and only while this handler is
        // still the modal scene's own. After an energy or lives pack, the note and the button keep
        // their state until the view is opened again.
        if (modal && modal->handler() == this) refreshAfterPurchase(item.id);
    }
}

void ShopHandler::refreshGameScreen() {
    auto scene = ctx_.engine.scenes().getScene(kGameScene);
    // The cast gives null both for a missing scene and for one of another type, and then there is
    // no score board to update.
    if (auto* screen = dynamic_cast<GameScene*>(scene.get())) screen->updateScoreBoard();
}

void ShopHandler::refreshAfterPurchase(int itemId) {
    // A call for an item other than the one on view is ignored, as its counts are not shown.
    if (!detail_ || detailItem_.id != itemId) return;
    fillDetailTexts();
    disableBuyUnlessAffordable();
}

// The order is fixed: mark as closing, start closing the overlay, run the opener's callback, then
// tell the modal scene that this handler is done. isOpen() also vouches for params_, which is read
// below.
void ShopHandler::closeShop() {
    if (!isOpen()) return;
    // Closed at once: a second press while the overlay fades does nothing.
    closing_ = true;
    if (modal) modal->close();
    if (params_->onSceneClose) {
        // Run from a copy, so the function stays alive even if the callback leads to the record
        // being dropped.
        auto resume = params_->onSceneClose;
        resume();
    }
    // Tested again because the opener's code has run in between.
    if (modal) modal->onHandlerClosed(this);
}

// Names are tried in layers. Tabs and "close" answer at any time while the shop is open; "back"
// and "buy" need a detail view, and item names need the detail view closed.
bool ShopHandler::press(const std::string& name) {
    if (!isOpen()) return false;
    for (const ShopTabInfo& info : shopTabs()) {
        if (name != info.id) continue;
        ctx_.sound.playButtonSound();
        showTab(info.tab);
        return true;
    }
    if (name == "close") {
        ctx_.sound.playButtonSound();
        closeShop();
        return true;
    }
    if (detail_) {
        if (name == "back") {
            ctx_.sound.playButtonSound();
            closeDetail();
            return true;
        }
        if (name == "buy" && buy_ && buy_->isEnabled()) {
            ctx_.sound.playButtonSound();
            buy();
            return true;
        }
        // The cells are hidden behind the detail view, so an item name ends here, as does "buy"
        // while its button is disabled.
        return false;
    }
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: "item-101" passes and leaves "101" to parse.
    if (name.rfind(kItemPrefix, 0) != 0) return false;
    const auto id = engine::parseDriverInteger(name.substr(kItemPrefix.size()));
    if (!id || !cells_.count(static_cast<int>(*id))) return false;
    ctx_.sound.playButtonSound();
    openDetail(static_cast<int>(*id));
    return true;
}

nlohmann::json ShopHandler::state() const {
    if (!isOpen()) return nullptr;
    nlohmann::json detail = nullptr;
    if (detail_) detail = detailItem_.id;
    // The library reads a list of pairs that each begin with a string as an object. For "buy",
    // null means no detail view is open, while false means its button is disabled.
    return {{"tab", tabInfo(tab_).id},
            {"items", tabInfo(tab_).items},
            {"detail", detail},
            {"buy", buy_ ? nlohmann::json(buy_->isEnabled()) : nlohmann::json(nullptr)}};
}
