/*
 * Builds the description of an item or shop package from its id, out of constant tables grouped by
 * kind. createItem tries the tables in turn, and the first one holding the id decides which fields
 * get filled; the rest keep the defaults of ItemRecord. The rows carry keys made from English
 * text, so wording is resolved through the given TextLookup at each call and nothing translated is
 * kept here. The id checks hold no state either.
 */
#include "levels/item-catalogue.h"

#include <array>
#include <string_view>

#include "levels/text-lookup.h"

namespace {

// pack ends up as the item's quantity and is also the number named in its shop description.
struct PowerUpRow {
    int id;
    std::string_view icon, shopIcon;
    int pack, price;
    // Looked up at run time by createItem; changing the wording changes the key that text.lookup
    // is asked for.
    std::string_view title, desc;
};

// The power-ups the shop sells; the shop's title is the title.
constexpr std::array<PowerUpRow, 12> kPowerUps{{
    {ITEM_BOMB_ID, "BOMB", "BOMB", 8, 15, textKey("Dynamite Shard"),
     textKey("One quick tap and BOOM goes the dynamite, shattering all blocks in it's immediate vicinity.")},
    {ITEM_COLOR_DESTROY_ID, "COLOR_MIX_ICON", "COLOR_MIX", 4, 20, textKey("Color Crusher"),
     textKey("An extremely useful power up which seeks out blocks that match it's color, and delivers a crushing "
             "blow, wiping them from the board.")},
    {ITEM_HORIZONTAL_DESTROY_ID, "X_EXPLOSION", "X_EXPLOSION", 4, 20, textKey("Horizontal Destroyer"),
     textKey("This piece is radioactive and gives out immense heat, totally destroying all pieces in the same "
             "horizontal line.")},
    {ITEM_SLOW_FEEDER_ID, "SLOW_DOWN", "SLOW_DOWN", 10, 5, textKey("Slow Feeder"),
     textKey("Tap this piece to cause a mini snow storm and slow down the feeding of new blocks.")},
    {ITEM_STOP_FEEDER_ID, "STOP", "STOP", 10, 10, textKey("Frozen Feeder"),
     textKey("This piece will cause ice to form in the feeder and stop the feeding of new blocks.")},
    {ITEM_NUCLEAR_BOMB_ID, "NUCLEAR_BOMB", "NUCLEAR_BOMB", 1, 40, textKey("Nuclear Bomb"),
     textKey("Causes an extremely large detonation that completely destroys everything on the board, including "
             "locked and frozen pieces.")},
    {ITEM_VERTICAL_DESTROY_ID, "Y_EXPLOSION", "Y_EXPLOSION", 4, 20, textKey("Vertical Vaporiser"),
     textKey("This Vaporiser contains bottled lightning, which ZAPS anything in the same vertical line as it.")},
    {ITEM_LEFT_BLOWING_ID, "LEFT_BLOWING", "LEFT_BLOWING", 4, 20, textKey("Left Out Rocket"),
     textKey("To the left, to the left! These rockets can destroy all pieces to their left!")},
    {ITEM_RIGHT_BLOWING_ID, "RIGHT_BLOWING", "RIGHT_BLOWING", 4, 20, textKey("Right On Rocket"),
     textKey("Right? Right! These rockets can destroy all pieces to their right.")},
    {ITEM_REVERSE_FEEDER_ID, "BACK_WARD", "BACKWARD", 2, 25, textKey("Reverse Feeder"),
     textKey("Throws the feeder into reverse gear and starts sucking blocks from the board and back into the feeder!")},
    {ITEM_BOARD_DEFRAGMENTER_ID, "RE_ARRANGE", "RE_ARRANGE", 2, 30, textKey("Deadly Defrag"),
     textKey("Completely re-arrange the board by moving all the pieces with the same color next to each other. "
             "It's your opportunity to score big time!")},
    {ITEM_LIGHTING_BALL_ID, "LIGHTNING_BOMB", "LIGHTNING_BOMB", 4, 20, textKey("Thunder Wrath"),
     textKey("With a monstrous roar and an intense flash of lighting, the thunder wrath bears down on the board, "
             "destroying any blocks that get in the way.")},
}};

// Has no pack or price, so createItem leaves quantity and price of such an item at their defaults.
struct PlainRow {
    int id;
    std::string_view icon, title, desc;
};

// Items the shop does not sell: named for the help pages and rewards.
constexpr std::array<PlainRow, 8> kPlainItems{{
    {ITEM_ONE_LIFE_ID, "HEART_1", textKey("Life"), textKey("Awards the player with an extra life.")},
    {ITEM_TWO_LIVES_ID, "HEART_2", textKey("2 Lives"), textKey("Awards the player with two extra lives.")},
    {ITEM_BRONZE_KEY_ID, "BRONZE_KEY", textKey("Bronze Key"), textKey("Breaks open every bronze lock on the board.")},
    {ITEM_SILVER_KEY_ID, "SILVER_KEY", textKey("Silver Key"),
     textKey("Forcibly opens all the silver and bronze locks on the board.")},
    {ITEM_GOLD_KEY_ID, "GOLD_KEY", textKey("Gold Key"),
     textKey("Destroys every single gold, silver and bronze lock on the board. This is a very handy key!")},
    {ITEM_STAR_ID, "STAR", textKey("Lucky Star"), textKey("A single golden Lucky Star.")},
    {ITEM_BAG_OF_STARS_ID, "BAG", textKey("Lucky Bag"), textKey("Bag stuffed with up to 5 Lucky Stars.")},
    {ITEM_CHEST_OF_STARS_ID, "CHEST", textKey("Wooden Chest"),
     textKey("An old wooden chest bursting with up to 10 Lucky Stars.")},
}};

// The seconds are kept as a number because title and description are both built from them: 15
// fills "Extra Time - %s Seconds" and "Add %s seconds to the level timer."
struct TimeRow {
    int id;
    std::string_view icon;
    int seconds;
};

// ITEM_RESET_TIME_ID has no row here since it carries no seconds; createItem handles it in a
// branch of its own.
constexpr std::array<TimeRow, 3> kTimeItems{{
    {ITEM_EXTRA_TIME_ID, "MORE_5_SECONDS", 5},
    {ITEM_EXTRA_TIME_2_ID, "MORE_15_SECONDS", 15},
    {ITEM_EXTRA_TIME_3_ID, "MORE_30_SECONDS", 30},
}};

// energy picks the wording between bolts and lives and is copied to isEnergy; frame serves as both
// the icon and the shop icon.
struct PackageRow {
    int id;
    std::string_view frame;
    int pack, price;
    bool energy;
};

// isPackageId answers from these rows, so a package added here is recognised without a further
// change.
constexpr std::array<PackageRow, 8> kPackages{{
    {PACKAGE_5_ENERGY_ID, "_5_ENERGYS", 5, 20, true},
    {PACKAGE_10_ENERGY_ID, "_10_ENERGYS", 10, 30, true},
    {PACKAGE_20_ENERGY_ID, "_20_ENERGYS", 20, 50, true},
    {PACKAGE_50_ENERGY_ID, "_50_ENERGYS", 50, 80, true},
    {PACKAGE_3_LIVES_ID, "_3_HEARTS", 3, 10, false},
    {PACKAGE_5_LIVES_ID, "_5_HEARTS", 5, 15, false},
    {PACKAGE_10_LIVES_ID, "_10_HEARTS", 10, 20, false},
    {PACKAGE_20_LIVES_ID, "_20_HEARTS", 20, 30, false},
}};

// Linear search returning a pointer into the table itself, so the table must outlive the result;
// the constexpr arrays here do.
template <typename Rows>
const auto* find(const Rows& rows, int id) {
    for (const auto& row : rows)
        if (row.id == id) return &row;
    // A bare nullptr would not let the return type be deduced; the cast gives it the same row type
    // as the return above.
    return static_cast<const typename Rows::value_type*>(nullptr);
}

}  // namespace

// The range is 1 to 999, with 0 and 1000 both refused. MemoryHoldings::addItem tests the same
// bounds itself, so the two have to change together, or the inventory could hold items that
// readItems drops on load.
bool isItemId(int id) { return id > 0 && id < 1000; }

bool isPackageId(int id) { return find(kPackages, id) != nullptr; }

// An id found in no table is no error: the caller gets a record with just the id set.
ItemRecord createItem(int id, const TextLookup& text) {
    ItemRecord item;
    item.id = id;
    if (const auto* p = find(kPowerUps, id)) {
        item.quantity = p->pack;
        item.price = p->price;
        item.iconFile = p->icon;
        item.shopIconFile = p->shopIcon;
        item.title = item.shopTitle = text.lookup(p->title);
        item.desc = text.lookup(p->desc);
        // Needs desc filled in first, as it repeats it. For a pack of 8 the text for "Pack of %s"
        // receives the 8 as commaValue formats it.
        item.shopDesc = item.desc + "<br/><br/>" + fillPlaceholder(text.lookup("Pack of %s"), text.commaValue(p->pack));
        if (id == ITEM_COLOR_DESTROY_ID) item.fakeId = ITEM_COLOR_DESTROY_FAKE_ID;
    } else if (const auto* plain = find(kPlainItems, id)) {
        item.iconFile = plain->icon;
        item.title = text.lookup(plain->title);
        item.desc = text.lookup(plain->desc);
    } else if (const auto* time = find(kTimeItems, id)) {
        const std::string seconds = std::to_string(time->seconds);
        item.iconFile = time->icon;
        item.title = fillPlaceholder(text.lookup("Extra Time - %s Seconds"), seconds);
        item.desc = fillPlaceholder(text.lookup("Add %s seconds to the level timer."), seconds);
    } else if (id == ITEM_RESET_TIME_ID) {
        item.iconFile = "REFRESH_TIMER";
        item.title = text.lookup("Timer Reset");
        item.desc = text.lookup("Reset the level timer back to the start!");
    } else if (const auto* pack = find(kPackages, id)) {
        // title and desc are left alone for packages; the wording goes into shopTitle and
        // shopDesc.
        item.quantity = pack->pack;
        item.price = pack->price;
        item.iconFile = item.shopIconFile = pack->frame;
        item.isEnergy = pack->energy;
        const std::string count = std::to_string(pack->pack);
        if (pack->energy) {
            // The singular whatever the count.
            item.shopTitle = count + " " + text.lookup("Energy Bolt");
            item.shopDesc = fillPlaceholder(text.lookup("Pack of %s Energy Bolts"), text.commaValue(pack->pack));
        } else {
            item.shopTitle = fillPlaceholder(text.lookup("%s Lives"), count);
            item.shopDesc = fillPlaceholder(text.lookup("Pack of %s Lives"), text.commaValue(pack->pack));
        }
    }
    return item;
}
