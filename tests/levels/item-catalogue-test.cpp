/*
 * Builds catalogue records with createItem and compares them with a table, field by field.
 * MarkingText puts brackets round whatever passes through the lookup, so an expected string shows
 * which words were looked up and which were joined on afterwards. In the table, ids below 1000 are
 * items and ids from 1005 to 1012 are packs. Ids outside the catalogue yield a bare record holding
 * just the id.
 */
#include "levels/item-catalogue.h"

#include <gtest/gtest.h>

#include "levels/text-lookup.h"

namespace {

// Marks every looked-up text, so the test sees which texts went through the lookup.
class MarkingText : public TextLookup {
public:
    std::string lookup(std::string_view english) const override { return "[" + std::string(english) + "]"; }
    std::string commaValue(long long number) const override { return groupThousands(number, "."); }
};

struct Row {
    int id;
    int quantity, price;
    const char* icon;
    // Differs from icon at ids 103 and 116, and is empty in the rows whose quantity and price are
    // 0.
    const char* shopIcon;
    // Written without brackets, which the test adds; empty for packs, which have just a shop
    // title.
    const char* title;
    // Items give it without brackets. Energy packs give it as the finished text, because just part
    // of it is looked up: in "5 [Energy Bolt]" the number stands outside the brackets.
    const char* shopTitle;
    bool isEnergy;
    // Set for 103 alone, whose display id is 2103.
    std::optional<int> fakeId;
};

TEST(ItemCatalogue, EveryItemHasItsRecord) {
    const Row rows[] = {
        {101, 8, 15, "BOMB", "BOMB", "Dynamite Shard", "Dynamite Shard", false, {}},
        {103, 4, 20, "COLOR_MIX_ICON", "COLOR_MIX", "Color Crusher", "Color Crusher", false, 2103},
        {104, 4, 20, "X_EXPLOSION", "X_EXPLOSION", "Horizontal Destroyer", "Horizontal Destroyer", false, {}},
        {105, 10, 5, "SLOW_DOWN", "SLOW_DOWN", "Slow Feeder", "Slow Feeder", false, {}},
        {106, 10, 10, "STOP", "STOP", "Frozen Feeder", "Frozen Feeder", false, {}},
        {107, 1, 40, "NUCLEAR_BOMB", "NUCLEAR_BOMB", "Nuclear Bomb", "Nuclear Bomb", false, {}},
        {110, 4, 20, "Y_EXPLOSION", "Y_EXPLOSION", "Vertical Vaporiser", "Vertical Vaporiser", false, {}},
        {111, 4, 20, "LEFT_BLOWING", "LEFT_BLOWING", "Left Out Rocket", "Left Out Rocket", false, {}},
        {112, 4, 20, "RIGHT_BLOWING", "RIGHT_BLOWING", "Right On Rocket", "Right On Rocket", false, {}},
        {116, 2, 25, "BACK_WARD", "BACKWARD", "Reverse Feeder", "Reverse Feeder", false, {}},
        {117, 2, 30, "RE_ARRANGE", "RE_ARRANGE", "Deadly Defrag", "Deadly Defrag", false, {}},
        {122, 4, 20, "LIGHTNING_BOMB", "LIGHTNING_BOMB", "Thunder Wrath", "Thunder Wrath", false, {}},
        {108, 0, 0, "HEART_1", "", "Life", "", false, {}},
        {109, 0, 0, "HEART_2", "", "2 Lives", "", false, {}},
        {113, 0, 0, "BRONZE_KEY", "", "Bronze Key", "", false, {}},
        {114, 0, 0, "SILVER_KEY", "", "Silver Key", "", false, {}},
        {115, 0, 0, "GOLD_KEY", "", "Gold Key", "", false, {}},
        {118, 0, 0, "STAR", "", "Lucky Star", "", false, {}},
        {119, 0, 0, "BAG", "", "Lucky Bag", "", false, {}},
        {120, 0, 0, "CHEST", "", "Wooden Chest", "", false, {}},
        {125, 0, 0, "REFRESH_TIMER", "", "Timer Reset", "", false, {}},
        {1005, 5, 20, "_5_ENERGYS", "_5_ENERGYS", "", "5 [Energy Bolt]", true, {}},
        {1006, 10, 30, "_10_ENERGYS", "_10_ENERGYS", "", "10 [Energy Bolt]", true, {}},
        {1007, 20, 50, "_20_ENERGYS", "_20_ENERGYS", "", "20 [Energy Bolt]", true, {}},
        {1008, 50, 80, "_50_ENERGYS", "_50_ENERGYS", "", "50 [Energy Bolt]", true, {}},
        {1009, 3, 10, "_3_HEARTS", "_3_HEARTS", "", "[%s Lives]", false, {}},
        {1010, 5, 15, "_5_HEARTS", "_5_HEARTS", "", "[%s Lives]", false, {}},
        {1011, 10, 20, "_10_HEARTS", "_10_HEARTS", "", "[%s Lives]", false, {}},
        {1012, 20, 30, "_20_HEARTS", "_20_HEARTS", "", "[%s Lives]", false, {}},
    };
    MarkingText text;
    for (const auto& r : rows) {
        const ItemRecord item = createItem(r.id, text);
        SCOPED_TRACE(r.id);
        EXPECT_EQ(item.id, r.id);
        EXPECT_EQ(item.quantity, r.quantity);
        EXPECT_EQ(item.price, r.price);
        EXPECT_EQ(item.iconFile, r.icon);
        EXPECT_EQ(item.shopIconFile, r.shopIcon);
        // An empty title is expected bare, not as [], so an absent text must not go through the
        // lookup.
        EXPECT_EQ(item.title, *r.title ? "[" + std::string(r.title) + "]" : "");
        // Lives titles have their count in the looked-up pattern.
        const std::string shopTitle = std::string(r.shopTitle) == "[%s Lives]"
                                          ? "[" + std::to_string(r.quantity) + " Lives]"
                                      : r.id < 1000 && *r.shopTitle ? "[" + std::string(r.shopTitle) + "]"
                                                                    : r.shopTitle;
        // Row 1009 expects "[3 Lives]", 1005 keeps "5 [Energy Bolt]" as written, and 101 gets
        // brackets round its whole title.
        EXPECT_EQ(item.shopTitle, shopTitle);
        EXPECT_EQ(item.isEnergy, r.isEnergy);
        EXPECT_EQ(item.fakeId, r.fakeId);
        // A description goes with item ids, a shop description with a shop title. The two are
        // independent: 108 has the first alone, 1005 the second alone.
        EXPECT_EQ(item.desc.empty(), r.id >= 1000);
        EXPECT_EQ(item.shopDesc.empty(), *r.shopTitle == '\0');
    }
}

TEST(ItemCatalogue, ShopTextsCarryThePackSizeWithTheThousandsSeparator) {
    MarkingText text;
    // The item's description and the pack size are looked up separately, hence two pairs of
    // brackets with the line breaks outside. The English words are the lookup key, so they must
    // agree with createItem to the letter.
    EXPECT_EQ(createItem(ITEM_BOMB_ID, text).shopDesc,
              "[One quick tap and BOOM goes the dynamite, shattering all blocks in it's immediate vicinity.]"
              "<br/><br/>[Pack of 8]");
    EXPECT_EQ(createItem(PACKAGE_50_ENERGY_ID, text).shopDesc, "[Pack of 50 Energy Bolts]");
    EXPECT_EQ(createItem(PACKAGE_20_LIVES_ID, text).shopDesc, "[Pack of 20 Lives]");
    EXPECT_EQ(createItem(ITEM_EXTRA_TIME_2_ID, text).title, "[Extra Time - 15 Seconds]");
    EXPECT_EQ(createItem(ITEM_EXTRA_TIME_3_ID, text).desc, "[Add 30 seconds to the level timer.]");
}

TEST(ItemCatalogue, IdsOutsideTheCatalogueGiveOnlyTheirId) {
    EnglishText text;
    // 1013 is one past the last pack, and 2103 serves just as the display id of 103, with no
    // record of its own.
    for (int id : {999, 900, 2103, 1000, 1013, 0, -4}) {
        const ItemRecord item = createItem(id, text);
        EXPECT_EQ(item.id, id);
        EXPECT_EQ(item.quantity, 0);
        EXPECT_TRUE(item.iconFile.empty() && item.title.empty() && item.shopTitle.empty());
    }
    EXPECT_TRUE(isPackageId(1005) && isPackageId(1012));
    // 1004 and 1013 are the neighbours of the pack range, so its ends are pinned down at 1005 and
    // 1012.
    EXPECT_FALSE(isPackageId(2103) || isPackageId(1004) || isPackageId(1013) || isItemId(2103));
}

}  // namespace
