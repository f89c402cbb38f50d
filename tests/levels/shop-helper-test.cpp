/*
 * Runs purchases through the shop helper against in-memory holdings, energy and an analytics log.
 * A case builds a fresh shop, grants stars, buys by item id and then reads the stores back, so
 * both the goods and their price are checked. Refused purchases must leave the stars as they were.
 */
#include "levels/shop-helper.h"

#include <gtest/gtest.h>

#include "levels/energy-source.h"
#include "levels/holdings.h"
#include "levels/item-catalogue.h"
#include "levels/text-lookup.h"
#include "player/analytics.h"

namespace {

// Members are constructed in declaration order, so the stores and analytics must stay above the
// helper built from them, and the log above analytics.
struct Shop {
    MemoryHoldings holdings;
    MemoryEnergy energy;
    AnalyticsLog log;
    Analytics analytics{log};
    EnglishText text;
    ShopHelper helper{holdings, energy, analytics};
    bool buy(int id) { return helper.purchasedItem(createItem(id, text)); }
};

TEST(ShopHelper, EachKindOfPurchaseAddsItsPackForItsPrice) {
    struct Case {
        int id;
        long long stars;  // before
        long long left;   // after
        int bombs, lives, bolts;
        const char* event;
    };
    // A fresh shop has 3 lives and 50 bolts, which the rows repeat where a purchase does not touch
    // them. The price is stars minus left: 31 - 1 = 30 for twenty lives, which makes 3 + 20 = 23.
    const Case cases[] = {
        {ITEM_BOMB_ID, 15, 0, 8, 3, 50, "purchase:BOMB"},
        {ITEM_NUCLEAR_BOMB_ID, 100, 60, 0, 3, 50, "purchase:NUCLEAR_BOMB"},
        {PACKAGE_5_ENERGY_ID, 20, 0, 0, 3, 55, "purchase:_5_ENERGYS"},
        {PACKAGE_50_ENERGY_ID, 100, 20, 0, 3, 100, "purchase:_50_ENERGYS"},
        {PACKAGE_3_LIVES_ID, 10, 0, 0, 6, 50, "purchase:_3_HEARTS"},
        {PACKAGE_20_LIVES_ID, 31, 1, 0, 23, 50, "purchase:_20_HEARTS"},
    };
    for (const Case& c : cases) {
        Shop shop;
        shop.holdings.addMoney(c.stars);
        EXPECT_TRUE(shop.buy(c.id)) << c.id;
        EXPECT_EQ(shop.holdings.getMoney(), c.left) << c.id;
        EXPECT_EQ(shop.holdings.getItemCount(ITEM_BOMB_ID), c.bombs) << c.id;
        EXPECT_EQ(shop.holdings.getLife(), c.lives) << c.id;
        EXPECT_EQ(shop.energy.getEnergy(), c.bolts) << c.id;
        // Comparing the whole list also proves that a purchase logs exactly one event.
        EXPECT_EQ(shop.log.eventIds(), std::vector<std::string>{c.event}) << c.id;
    }
}

TEST(ShopHelper, APurchaseTheStarsDoNotCoverChangesNothing) {
    Shop shop;
    // One star short of the bomb's price of 15.
    shop.holdings.addMoney(14);
    EXPECT_FALSE(shop.buy(ITEM_BOMB_ID));
    EXPECT_EQ(shop.holdings.getMoney(), 14);
    EXPECT_FALSE(shop.holdings.hasItem(ITEM_BOMB_ID));
    EXPECT_TRUE(shop.log.eventIds().empty());
    // The 50-bolt pack twice with 100 stars: the second is refused.
    shop.holdings.addMoney(86);
    EXPECT_TRUE(shop.buy(PACKAGE_50_ENERGY_ID));
    EXPECT_FALSE(shop.buy(PACKAGE_50_ENERGY_ID));
    // 14 + 86 = 100 stars, less 80 for the first pack, leaves 20, too few for another.
    EXPECT_EQ(shop.holdings.getMoney(), 20);
    EXPECT_EQ(shop.energy.getEnergy(), 100);
}

TEST(ShopHelper, IdsTheShopDoesNotSellAreNeverBought) {
    for (int id : {ITEM_COLOR_DESTROY_FAKE_ID, 999, 1000, 1013, ITEM_STAR_ID, ITEM_BRONZE_KEY_ID}) {
        Shop shop;
        // Ample stars, so the refusal comes from the id and not from the price.
        shop.holdings.addMoney(500);
        EXPECT_FALSE(shop.buy(id)) << id;
        EXPECT_EQ(shop.holdings.getMoney(), 500) << id;
    }
}

}  // namespace
