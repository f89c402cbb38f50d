#pragma once
// ShopHandler: the overlay handler of the shop. It sells power-up packs,
// energy bolts and lives for lucky stars: one tab at a time, its items in a
// horizontally scrolling row of columns of two cells; a cell's BUY opens the
// item's detail view, whose BUY makes the purchase. Opened from the menu's
// STORE and from the game screen's cart (which pauses its game and goes on
// with it when the shop closes, through the opener's onSceneClose).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "levels/item-catalogue.h"
#include "levels/shop-helper.h"
#include "platform/group.h"
#include "platform/image.h"
#include "platform/rich-text.h"
#include "platform/text.h"
#include "platform/widget-button.h"
#include "platform/widget-scroll-view.h"
#include "platform/widget-tab-switch.h"
#include "shell/modal-handler.h"
#include "shell/shell-context.h"

enum class ShopTab { powerUps, energy, lives };

struct ShopTabInfo {
    ShopTab tab;
    // The switch's id, which is also its driver name.
    const char* id;
    // The tab switch's frame (its twin followed by "_ON" shows it selected).
    const char* frame;
    double x, y;
    std::vector<int> items;
};
// The three tabs, the power-ups first (selected at opening), with their
// items in cell order.
const std::vector<ShopTabInfo>& shopTabs();

// The detail view's texts: the item's shop description, with the count
// held for a power-up; the note on the missing stars ("" when the balance
// covers the price).
std::string shopDescription(const ItemRecord& item, const Holdings& holdings, const TextLookup& text);
std::string shopNote(const ItemRecord& item, const Holdings& holdings, const TextLookup& text);

class ShopHandler : public ModalHandler {
public:
    explicit ShopHandler(ShellContext& context);
    ~ShopHandler() override;
    ShopHandler(const ShopHandler&) = delete;
    ShopHandler& operator=(const ShopHandler&) = delete;

    void create(const ModalRecordPtr& params, engine::Group& group) override;
    void show(const engine::SceneEvent& event, engine::Group& group) override;
    void hide(const engine::SceneEvent& event, engine::Group& group) override;
    void destroy(const engine::SceneEvent& event, engine::Group& group) override;
    void onBackKey() override { closeShop(); }

    // Closes the overlay, then calls the opener's onSceneClose.
    void closeShop();
    // The open detail view's texts rebuilt for the counts now; its BUY
    // disabled when the item is no longer affordable (never enabled again).
    void refreshAfterPurchase(int itemId);
    bool isOpen() const { return group_ != nullptr && params_ != nullptr && !closing_; }

    // The driver's buttons: the tabs ("powerUps", "energy", "lives"), a
    // cell's BUY by its item ("item-101"), the detail view's "buy" and
    // "back", and "close". False when that button is not on screen or is
    // disabled.
    bool press(const std::string& name);
    // The open shop (null when closed): its tab, the items of its cells,
    // the open detail view's item (or null) and whether its BUY is enabled.
    nlohmann::json state() const;

    // For tests: the detail view's parts (null when none is open).
    const std::shared_ptr<engine::RichText>& detailDescription() const { return description_; }
    const std::shared_ptr<engine::RichText>& detailNote() const { return note_; }
    const std::shared_ptr<engine::Button>& detailBuy() const { return buy_; }
    const std::shared_ptr<engine::ScrollView>& scrollView() const { return view_; }
    // The fonts the shop was built with at its opening.
    const std::string& titleFont() const { return titleFont_; }
    const std::string& textFont() const { return textFont_; }

private:
    void showTab(ShopTab tab);
    void buildCell(engine::Group& column, int itemId, double y);
    void openDetail(int itemId);
    void closeDetail();
    void buy();
    void fillDetailTexts();
    // Never enables it again: after an energy or lives pack it stays as it was.
    void disableBuyUnlessAffordable();
    std::shared_ptr<engine::Image> image(const std::shared_ptr<const engine::ImageSheet>& sheet,
                                         const std::string& frame, engine::Group& parent, double x, double y);
    std::shared_ptr<engine::Text> text(const std::string& value, const std::string& font, double size,
                                       const engine::Color& color, double boxWidth, engine::Group& parent, double left,
                                       double top);
    // The game screen, looked up each time: null when none exists.
    void refreshGameScreen();

    ShellContext& ctx_;
    ShopHelper helper_;
    ModalRecordPtr params_;
    bool closing_ = false;
    std::shared_ptr<engine::Group> group_;
    std::shared_ptr<const engine::ImageSheet> itemSheet_, tabSheet_, wordSheet_;
    std::string titleFont_, textFont_;
    ShopTab tab_ = ShopTab::powerUps;
    std::vector<std::shared_ptr<engine::TabSwitch>> switches_;
    std::shared_ptr<engine::Image> highlight1_, highlight2_;
    std::shared_ptr<engine::ScrollView> view_;
    std::map<int, std::shared_ptr<engine::Button>> cells_;
    std::shared_ptr<engine::Group> detail_;
    ItemRecord detailItem_;
    std::shared_ptr<engine::RichText> description_, note_;
    std::shared_ptr<engine::Button> buy_;
};
