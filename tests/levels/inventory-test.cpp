/*
 * Checks the player's lives, stars and items against a real folder, in two directions. Operations
 * on an Inventory are followed by a look at the saved record or by restart(), which reads it back;
 * and hand-written records are placed in the folder before init() to see what their fields become.
 * Further tests cover the announcements made around a change and the merging of cloud holdings.
 * The closing test covers wholeCount, which turns a record value into a count or refuses it.
 */
#include "levels/inventory.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "levels/item-catalogue.h"
#include "levels/text-lookup.h"
#include "player/record-count.h"

namespace fs = std::filesystem;

namespace {

class InventoryTest : public ::testing::Test {
protected:
    // dir gets its value here, after the members were built, so store was constructed with an
    // empty path. START, or an assignment in the test, gives it the real one.
    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() /
              ("prismora-inventory-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(dir);
        log.capture(true);
        log.setSink([](std::string_view) {});
    }
    void TearDown() override { fs::remove_all(dir); }

    void writeFile(const std::string& text) { std::ofstream(dir / GameDataFiles::INVENTORY) << text; }
    bool saved() const { return fs::exists(dir / GameDataFiles::INVENTORY); }
    Record savedRecord() { return *data.loadInventory(); }
    // A fresh inventory over the same files, as at the next start.
    std::unique_ptr<Inventory> restart() {
        // Uses data as it stands, so the store must already point at dir.
        auto next = std::make_unique<Inventory>(data);
        next->init();
        return next;
    }

    fs::path dir;
    engine::Log log;
    engine::DocumentStore store{dir};
    GameData data{store, log};
};

// Assigns to the existing store so that data, built over it, works in the folder. It declares inv
// in the caller's scope and so fits once per scope; the final semicolon is left to the caller.
#define START()                         \
    store = engine::DocumentStore(dir); \
    Inventory inv(data);                \
    inv.init()

TEST_F(InventoryTest, ANewPlayerHasThreeLivesAndNothingElseAndNothingIsWrittenUntilAChange) {
    START();
    EXPECT_EQ(inv.getLife(), 3);
    EXPECT_EQ(inv.getMoney(), 0);
    EXPECT_TRUE(inv.getItems().empty());
    EXPECT_FALSE(saved());
    inv.addMoney(0);  // still a change: saved
    EXPECT_TRUE(saved());
    EXPECT_EQ(savedRecord(), (Record{{"items", Record::object()}, {"money", 0}, {"life", 3}}));
}

TEST_F(InventoryTest, EveryChangeIsSavedWholeAndComesBackAtTheNextStart) {
    START();
    inv.addItem(ITEM_BOMB_ID, 8);
    inv.addItem(ITEM_BOMB_ID, 8);
    inv.addMoney(40);
    EXPECT_TRUE(inv.deductMoney(15));
    EXPECT_TRUE(inv.useLife());
    inv.addLife(5);
    EXPECT_TRUE(inv.spendItem(ITEM_BOMB_ID));
    // 8 + 8 - 1 = 15 bombs, 40 - 15 = 25 stars, 3 - 1 + 5 = 7 lives.
    auto next = restart();
    EXPECT_EQ(next->getItem(ITEM_BOMB_ID), (InventoryEntry{ITEM_BOMB_ID, 15}));
    EXPECT_EQ(next->getMoney(), 25);
    EXPECT_EQ(next->getLife(), 7);
    EXPECT_EQ(savedRecord()["items"]["101"], (Record{{"id", 101}, {"quantity", 15}}));
}

TEST_F(InventoryTest, RefusedOperationsChangeNothing) {
    START();
    inv.addMoney(14);
    EXPECT_FALSE(inv.deductMoney(15));
    EXPECT_EQ(inv.getMoney(), 14);
    EXPECT_TRUE(inv.deductMoney(14));
    EXPECT_EQ(inv.getMoney(), 0);
    EXPECT_FALSE(inv.resetLife());  // lives left
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(inv.useLife());
    EXPECT_FALSE(inv.useLife());
    // Works at 0 lives and gives back a single one, not the starting three.
    EXPECT_TRUE(inv.resetLife());
    EXPECT_EQ(inv.getLife(), 1);
    EXPECT_FALSE(inv.spendItem(ITEM_BOMB_ID));  // never held
    EXPECT_FALSE(inv.getItem(ITEM_BOMB_ID));
    inv.addItem(ITEM_BOMB_ID, 1);
    EXPECT_TRUE(inv.spendItem(ITEM_BOMB_ID));
    EXPECT_FALSE(inv.spendItem(ITEM_BOMB_ID));
    // An entry spent down to 0 stays.
    EXPECT_EQ(inv.getItem(ITEM_BOMB_ID), (InventoryEntry{ITEM_BOMB_ID, 0}));
}

TEST_F(InventoryTest, NoOperationTakesAHoldingBelowZero) {
    START();
    inv.addMoney(5);
    // 5 - 20 stops at 0, and the new balance is returned. Lives are held the same way at 3 - 10.
    EXPECT_EQ(inv.addMoney(-20), 0);
    inv.addLife(-10);
    EXPECT_EQ(inv.getLife(), 0);
    inv.addItem(ITEM_BOMB_ID, 2);
    inv.addItem(ITEM_BOMB_ID, -5);
    EXPECT_EQ(inv.getItemCount(ITEM_BOMB_ID), 0);
    // A negative deduction would add money, so it is refused.
    EXPECT_FALSE(inv.deductMoney(-3));
    EXPECT_EQ(inv.getMoney(), 0);
}

TEST_F(InventoryTest, PacksAndTheCrushersDisplayIdAreNeverHeldAsItems) {
    START();
    inv.addItem(ITEM_COLOR_DESTROY_FAKE_ID, 3);
    inv.addItem(PACKAGE_5_LIVES_ID, 3);
    EXPECT_TRUE(inv.getItems().empty());
    EXPECT_FALSE(saved());
}

TEST_F(InventoryTest, ChangesAreAnnouncedAfterTheyHappenAndStarsBeforeTheyAreAdded) {
    START();
    std::vector<std::string> heard;
    inv.changed().add([&] { heard.push_back("changed " + std::to_string(inv.getMoney())); });
    // The handlers read the balance while they run, which is how the order shows: the stars
    // handler sees 0, the changed handler 5. addMoney(0) gives no stars message, and the refused
    // deduction gives no message of either kind.
    inv.starsCollected().add(
        [&](long long n) { heard.push_back("stars " + std::to_string(n) + " at " + std::to_string(inv.getMoney())); });
    inv.addMoney(5);
    inv.addMoney(0);
    EXPECT_FALSE(inv.deductMoney(50));
    EXPECT_EQ(heard, (std::vector<std::string>{"stars 5 at 0", "changed 5", "changed 5"}));
}

TEST_F(InventoryTest, TheEarlierEditionsStarsAreAddedOnceAndSavedAtInit) {
    store = engine::DocumentStore(dir);
    writeFile(R"({"items": {}, "money": 7, "life": 2})");
    data.ostrelMoney = 30;
    Inventory inv(data);
    // init adds 30 to the saved 7, clears the pending amount and saves; the restart below
    // therefore finds 37, not 67.
    inv.init();
    EXPECT_EQ(inv.getMoney(), 37);
    EXPECT_FALSE(data.ostrelMoney);
    EXPECT_EQ(savedRecord()["money"], 37);
    EXPECT_EQ(restart()->getMoney(), 37);
}

// A record read back: a missing or broken field takes its default, the
// others stand. Counts are whole numbers of 0 or more (fractions floored).
TEST_F(InventoryTest, EachFieldOfASavedRecordStandsOrTakesItsDefault) {
    struct Case {
        const char* file;
        long long money;
        int life;
        std::map<int, int> items;
    };
    // A refused count takes the default, 0 for money and 3 for lives, while a saved 0 stands. In
    // the item map the key gives the id, so 105 is kept without an id field. A quantity of -1, a
    // key that is not a number, the display id 2103, a bare 7 and a missing quantity lose their
    // entries.
    const Case cases[] = {
        {R"({"money": 12})", 12, 3, {}},
        {R"({"life": 0, "items": {"101": {"id": 101, "quantity": 4}}})", 0, 0, {{101, 4}}},
        {R"({"money": 9.7, "life": 2.2})", 9, 2, {}},
        {R"({"money": -5, "life": "lots"})", 0, 3, {}},
        {R"({"money": 1e300, "life": 1e300})", 0, 3, {}},
        {R"({"money": "0x10", "life": "4"})", 0, 4, {}},
        {R"({"money": 5, "items": [1, 2, 3]})", 5, 3, {}},
        {R"({"items": {"101": {"quantity": -1}, "abc": {"quantity": 2}, "2103": {"quantity": 2},)"
         R"( "105": {"quantity": 2.5}, "106": 7, "110": {"id": 110}}})",
         0,
         3,
         {{105, 2}}},
        {R"([1, 2])", 0, 3, {}},
    };
    for (const auto& c : cases) {
        writeFile(c.file);
        START();
        EXPECT_EQ(inv.getMoney(), c.money) << c.file;
        EXPECT_EQ(inv.getLife(), c.life) << c.file;
        std::map<int, int> items;
        for (const auto& [id, entry] : inv.getItems()) items[id] = entry.quantity;
        EXPECT_EQ(items, c.items) << c.file;
    }
}

TEST_F(InventoryTest, TheCloudsHoldingsWinOnlyWhereLarger) {
    START();
    inv.addMoney(10);
    inv.addItem(ITEM_BOMB_ID, 4);
    const Record fiveSlow = {{"105", {{"id", 105}, {"quantity", 5}}}};
    const Record fourSlow = {{"105", {{"id", 105}, {"quantity", 4}}}};
    // 8 stars, 2 lives and a map of four do not exceed the local 10, 3 and four; a tie keeps the
    // local side.
    EXPECT_FALSE(inv.syncCloudData("8", 2, &fourSlow));
    EXPECT_EQ(inv.getItemCount(ITEM_BOMB_ID), 4);
    EXPECT_FALSE(inv.syncCloudData("inf", "abc", nullptr));
    EXPECT_TRUE(inv.syncCloudData("20", 5, &fiveSlow));
    EXPECT_EQ(inv.getMoney(), 20);
    EXPECT_EQ(inv.getLife(), 5);
    // The whole map is replaced, not merged.
    EXPECT_FALSE(inv.getItem(ITEM_BOMB_ID));
    EXPECT_EQ(inv.getItemCount(ITEM_SLOW_FEEDER_ID), 5);
    EXPECT_EQ(restart()->getMoney(), 20);
}

// In text, "12.5" counts as 12, but exponents, hex, a minus sign and a leading space are refused.
// -0.5 is refused rather than rounded to 0, and the twenty-digit text is past the 64-bit range.
TEST(RecordCount, OnlyFiniteWholeNumbersOfZeroOrMoreCount) {
    const std::pair<Record, std::optional<std::int64_t>> cases[] = {
        {0, 0},
        {12, 12},
        {12.9, 12},
        {"12", 12},
        {"12.5", 12},
        {-1, std::nullopt},
        {-0.5, std::nullopt},
        {1e300, std::nullopt},
        {"1e3", std::nullopt},
        {"inf", std::nullopt},
        {"0x1F", std::nullopt},
        {"", std::nullopt},
        {"-3", std::nullopt},
        {" 3", std::nullopt},
        {true, std::nullopt},
        {nullptr, std::nullopt},
        {Record::array(), std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(wholeCount(value), expected) << value.dump();
    EXPECT_EQ(wholeCount(Record(std::numeric_limits<double>::quiet_NaN())), std::nullopt);
    // The second argument is the largest count accepted: 11 is over 10.
    EXPECT_EQ(wholeCount(11, 10), std::nullopt);
}

}  // namespace
