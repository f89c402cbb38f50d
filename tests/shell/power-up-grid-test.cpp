/*
 * Checks the grid of power-up buttons: its layout, the counts it shows, when a press spends an
 * item, and which collectibles are drawn for a level. The grid is built on a bare engine with
 * holdings in memory, and a FakeFeed answers for the running game. show() makes it ready in a
 * fixed order of init, setFeed and showItems, and destroy() clears it so that another mode can be
 * shown. The held counts live in the holdings; a button's text catches up when the grid handles
 * the change or is refreshed.
 */
#include "shell/item-manager.h"

#include <map>

#include <gtest/gtest.h>

#include "grid/tumbrix-constants.h"
#include "levels/holdings.h"
#include "levels/item-catalogue.h"
#include "levels/level-manager.h"
#include "platform/engine.h"
#include "platform/text.h"
#include "platform/widget-button.h"
#include "shell/datablock.h"
#include "sound/game-sound.h"

namespace {

// The running game as the grid sees it: it takes what it is told to.
class FakeFeed : public PowerUpFeed {
public:
    bool feedSpecialPiece(int itemId) override {
        // Recorded before the answer is given, so refused pieces are listed too. That tells a
        // piece the game refused from one it was never offered.
        fed.push_back(itemId);
        return accepts;
    }
    bool isShowingTutorial() const override { return tutorial; }
    int tutorialStep() const override { return step; }
    GameMode gameMode() const override { return mode; }

    bool accepts = true;
    bool tutorial = false;
    int step = 0;
    GameMode mode = GameMode::GAME_MODE_RELAPSE;
    std::vector<int> fed;
};

class PowerUpGridTest : public ::testing::Test {
protected:
    PowerUpGridTest() {
        eng.log().capture(true);
        // An empty sink swallows the log lines, so they do not mix with the test output.
        eng.log().setSink([](std::string_view) {});
    }

    void show(GameMode mode) {
        // Set before the buttons are made, because whether the keys show and can be pressed
        // depends on the mode.
        feed.mode = mode;
        grid.init(board, effects);
        grid.setFeed(&feed);
        grid.showItems();
    }
    const ItemManager::Entry& entry(int id) {
        const auto* e = grid.findDisplayItemById(id);
        EXPECT_NE(e, nullptr) << id;
        return *e;
    }
    std::string count(int id) { return entry(id).qtyText->text(); }
    bool enabled(int id) { return entry(id).icon->isEnabled(); }

    // Members are built in the order they are declared. The grid is constructed from the six above
    // it, so they must stay ahead of it.
    engine::Engine eng;
    MemoryHoldings holdings;
    GameSound sound;
    Datablock datablock{eng};
    BoardLayout layout{};
    BoardFonts fonts{};
    ItemManager grid{eng, holdings, sound, datablock, layout, fonts};
    FakeFeed feed;
    std::shared_ptr<engine::Group> board = engine::Group::create();
    std::shared_ptr<engine::Group> effects = engine::Group::create();
};

TEST_F(PowerUpGridTest, FifteenButtonsInTheirRowsAndColumnsShowTheHeldCounts) {
    holdings.addItem(ITEM_BOMB_ID, 8);
    holdings.addItem(ITEM_COLOR_DESTROY_ID, 2);
    show(GameMode::GAME_MODE_RELAPSE);
    EXPECT_EQ(board->numChildren(), 30u);  // a button and its count each
    // The count is the held number as plain text, and a button is enabled only with something to
    // spend: 8 bombs can be pressed, 0 slow feeders cannot.
    EXPECT_EQ(count(ITEM_BOMB_ID), "8");
    EXPECT_TRUE(enabled(ITEM_BOMB_ID));
    EXPECT_EQ(count(ITEM_SLOW_FEEDER_ID), "0");
    EXPECT_FALSE(enabled(ITEM_SLOW_FEEDER_ID));
    EXPECT_EQ(entry(ITEM_COLOR_DESTROY_ID).fakeId, ITEM_COLOR_DESTROY_FAKE_ID);
    // Row 1 at y 146, row 4 (the keys) at -13; columns at -227, -190, -152.
    EXPECT_EQ(entry(ITEM_BOMB_ID).x, -227);
    EXPECT_EQ(entry(ITEM_BOMB_ID).y, 146);
    EXPECT_EQ(entry(ITEM_GOLD_KEY_ID).x, -152);
    EXPECT_EQ(entry(ITEM_GOLD_KEY_ID).y, -13);
    EXPECT_EQ(entry(ITEM_LIGHTING_BALL_ID).y, 26);
    // The count has its own place 18 units from its button, so in the first row it stands at y
    // 164.
    EXPECT_EQ(entry(ITEM_BOMB_ID).qtyText->y, 146 + 18);
    EXPECT_EQ(grid.getBombIconPosForTutorial(), (PiecePos{-227, 146}));
    grid.showItems();  // once per screen
    EXPECT_EQ(board->numChildren(), 30u);
    // Empties the board group and also forgets the entries, so a lookup afterwards gives null
    // instead of a stale button.
    grid.destroy();
    EXPECT_EQ(board->numChildren(), 0u);
    EXPECT_EQ(grid.findDisplayItemById(ITEM_BOMB_ID), nullptr);
}

TEST_F(PowerUpGridTest, AFeedSpendsOneOnlyWhenTheGameTakesIt) {
    holdings.addItem(ITEM_BOMB_ID, 1);
    show(GameMode::GAME_MODE_TUMBRIX);
    feed.accepts = false;
    // True means that the button took the press, not that an item was spent: the game refuses
    // here, and count and button stay as they were.
    EXPECT_TRUE(grid.press(ITEM_BOMB_ID));
    EXPECT_EQ(holdings.getItemCount(ITEM_BOMB_ID), 1);
    EXPECT_EQ(count(ITEM_BOMB_ID), "1");
    EXPECT_TRUE(enabled(ITEM_BOMB_ID));
    feed.accepts = true;
    EXPECT_TRUE(grid.press(ITEM_BOMB_ID));
    EXPECT_EQ(holdings.getItemCount(ITEM_BOMB_ID), 0);
    EXPECT_EQ(count(ITEM_BOMB_ID), "0");
    EXPECT_FALSE(enabled(ITEM_BOMB_ID));
    EXPECT_FALSE(grid.press(ITEM_BOMB_ID));  // disabled now
    // Two offers, the refused one and the accepted one; the press on the disabled button never
    // reached the game.
    EXPECT_EQ(feed.fed, (std::vector<int>{ITEM_BOMB_ID, ITEM_BOMB_ID}));
    // A direct call goes round the button and its disabled state, so the held count has to be
    // checked here as well.
    EXPECT_FALSE(grid.onItemClick(ITEM_SLOW_FEEDER_ID));  // none held: the game is not asked
    EXPECT_EQ(feed.fed.size(), 2u);
}

TEST_F(PowerUpGridTest, DuringTheTutorialOnlyTheBombFeedsAndOnlyAtItsStep) {
    holdings.addItem(ITEM_BOMB_ID, 1);
    // One of each is held, so a refusal below comes from the tutorial and not from an empty count.
    holdings.addItem(ITEM_SLOW_FEEDER_ID, 1);
    feed.tutorial = true;
    show(GameMode::GAME_MODE_TUMBRIX);
    for (int step : {0, 1, 2, 3}) {
        feed.step = step;
        EXPECT_FALSE(grid.onItemClick(ITEM_BOMB_ID)) << step;
    }
    feed.step = 4;
    // Even at the bomb's own step another held item is refused.
    EXPECT_FALSE(grid.onItemClick(ITEM_SLOW_FEEDER_ID));
    EXPECT_TRUE(grid.onItemClick(ITEM_BOMB_ID));
    // The refused clicks left no entry, so they were turned away before the game was asked.
    EXPECT_EQ(feed.fed, (std::vector<int>{ITEM_BOMB_ID}));
}

TEST_F(PowerUpGridTest, KeysAreHiddenInClassicGreyInFrenzyAndPlayableInPanic) {
    holdings.addItem(ITEM_BRONZE_KEY_ID, 2);
    struct Case {
        GameMode mode;
        bool visible, enabled;
    };
    // Two keys are held in each row, so what differs comes from the mode alone. In Frenzy the
    // button shows but stays disabled in spite of them.
    for (const Case c : {Case{GameMode::GAME_MODE_TUMBRIX, false, false}, Case{GameMode::GAME_MODE_60S, true, false},
                         Case{GameMode::GAME_MODE_RELAPSE, true, true}}) {
        show(c.mode);
        EXPECT_EQ(entry(ITEM_BRONZE_KEY_ID).icon->visible, c.visible) << gameModeWord(c.mode);
        EXPECT_EQ(entry(ITEM_BRONZE_KEY_ID).qtyText->visible, c.visible) << gameModeWord(c.mode);
        EXPECT_EQ(enabled(ITEM_BRONZE_KEY_ID), c.enabled) << gameModeWord(c.mode);
        // The text is right even while hidden: the mode changes how the keys are shown, not how
        // many are held.
        EXPECT_EQ(count(ITEM_BRONZE_KEY_ID), "2");
        // Needed before the next show(), since showItems does nothing on a screen that already has
        // its buttons.
        grid.destroy();
    }
}

TEST_F(PowerUpGridTest, ACollectedPieceIsHeldAtOnceAndItsButtonCountsItWhenTheFlightArrives) {
    show(GameMode::GAME_MODE_TUMBRIX);
    grid.collectItem(ITEM_NUCLEAR_BOMB_ID, 50, 20);
    // The holdings change at the moment of collecting and do not wait for the animation, so the
    // item cannot be lost with the flight.
    EXPECT_EQ(holdings.getItemCount(ITEM_NUCLEAR_BOMB_ID), 1);
    EXPECT_EQ(effects->numChildren(), 1u);  // the flight
    EXPECT_EQ(count(ITEM_NUCLEAR_BOMB_ID), "0");
    eng.advance(520);
    EXPECT_EQ(count(ITEM_NUCLEAR_BOMB_ID), "1");
    EXPECT_TRUE(enabled(ITEM_NUCLEAR_BOMB_ID));

    // Leaving the screen mid-flight loses nothing and touches nothing gone.
    grid.collectItem(ITEM_NUCLEAR_BOMB_ID, 50, 20);
    grid.destroy();
    // Now both ends of the flight are gone, the button and the group it was drawn in. The clock
    // then runs 600 ms, longer than the 520 ms that were enough for the first flight.
    effects->removeSelf();
    eng.advance(600);
    EXPECT_EQ(holdings.getItemCount(ITEM_NUCLEAR_BOMB_ID), 2);

    // A piece with no button (a star) is neither flown nor held.
    show(GameMode::GAME_MODE_60S);
    grid.collectItem(ITEM_STAR_ID, 0, 0);
    EXPECT_FALSE(holdings.hasItem(ITEM_STAR_ID));
}

TEST_F(PowerUpGridTest, AnAttentionRefreshSparklesOnlyTheChangedButtons) {
    show(GameMode::GAME_MODE_RELAPSE);
    const auto before = board->numChildren();
    // Added behind the grid's back: the buttons still show the old counts until refresh compares
    // them with the holdings.
    holdings.addItem(ITEM_BOMB_ID, 8);
    holdings.addItem(ITEM_STOP_FEEDER_ID, 10);
    grid.refresh(true);
    // One sparkle for each of the two changed buttons, so 30 children become 32; the other
    // thirteen buttons get none.
    EXPECT_EQ(board->numChildren(), before + 2);
    EXPECT_EQ(count(ITEM_STOP_FEEDER_ID), "10");
    // Now the shown counts match the held ones, so nothing is added. The clock has not moved, so
    // the first two sparkles are still there.
    grid.refresh(true);
    EXPECT_EQ(board->numChildren(), before + 2);
}

// The level's collectibles on the shared generator: per mode, how often each
// id comes in 4000 levels (the bases over 1000, times 0.3 outside Frenzy;
// keys only outside the classic mode).
TEST_F(PowerUpGridTest, EachLevelDrawsItsCollectiblesAtTheModesChances) {
    struct Case {
        GameMode mode;
        int id;
        // The share of levels in which the id comes. The slow feeder shows the factor: 0.6 in
        // Frenzy and 0.6 * 0.3 = 0.18 in the classic mode.
        double chance;
    };
    const Case cases[] = {
        {GameMode::GAME_MODE_TUMBRIX, ITEM_NUCLEAR_BOMB_ID, 0.015},
        {GameMode::GAME_MODE_TUMBRIX, ITEM_SLOW_FEEDER_ID, 0.18},
        {GameMode::GAME_MODE_TUMBRIX, ITEM_BRONZE_KEY_ID, 0},
        {GameMode::GAME_MODE_RELAPSE, ITEM_BOMB_ID, 0.12},
        {GameMode::GAME_MODE_RELAPSE, ITEM_BRONZE_KEY_ID, 0.4},
        {GameMode::GAME_MODE_60S, ITEM_LIGHTING_BALL_ID, 0.25},
        {GameMode::GAME_MODE_60S, ITEM_GOLD_KEY_ID, 0.2},
        {GameMode::GAME_MODE_60S, ITEM_SLOW_FEEDER_ID, 0.6},
    };
    constexpr int levels = 4000;
    for (GameMode mode : {GameMode::GAME_MODE_TUMBRIX, GameMode::GAME_MODE_RELAPSE, GameMode::GAME_MODE_60S}) {
        // Seeded again for each mode, so its draws repeat in every run and do not depend on the
        // modes before it.
        eng.random().seed(7);
        std::map<int, int> seen;
        int stars = 0;
        for (int i = 0; i < levels; ++i) {
            grid.initCollectibleItems(mode);
            grid.initCollectibleStarItems(mode);
            for (int id : grid.collectibleItems) ++seen[id];
            stars += static_cast<int>(grid.collectibleStarItems.size());
            // Each id at most once, in the table's order: the last is taken first.
            EXPECT_TRUE(std::adjacent_find(grid.collectibleItems.begin(), grid.collectibleItems.end()) ==
                        grid.collectibleItems.end());
        }
        for (const Case& c : cases) {
            if (c.mode != mode) continue;
            // With a chance of 0.6 over 4000 levels the standard deviation is about 0.008, so
            // 0.025 leaves room for about three of them. An id that never came is read as 0 from
            // the map, which is what the bronze key needs in the classic mode.
            EXPECT_NEAR(seen[c.id] / double(levels), c.chance, 0.025) << gameModeWord(mode) << " " << c.id;
        }
        // Compares two truth values, so stars must come in Frenzy and must not come in the other
        // two modes.
        EXPECT_EQ(stars > 0, mode == GameMode::GAME_MODE_60S) << gameModeWord(mode);
    }
    // The same seed draws the same level.
    eng.random().seed(99);
    grid.initCollectibleItems(GameMode::GAME_MODE_60S);
    // A copy, because the next call fills the same member again.
    const auto first = grid.collectibleItems;
    eng.random().seed(99);
    grid.initCollectibleItems(GameMode::GAME_MODE_60S);
    EXPECT_EQ(grid.collectibleItems, first);
}

}  // namespace
