// The shop through its buttons, as the app opens it: from the menu's STORE
// and over a running game from the cart.
#include "shell-fixture.h"

#include "art/sheet-library.h"
#include "levels/item-catalogue.h"
#include "shell/shop-handler.h"

namespace {

// Writes the HUD calls into the fixture's shared list, where the tests count them beside the
// session's and the sounds' calls.
class RecordingHud : public MenuServices {
public:
    explicit RecordingHud(Calls& calls) : calls_(calls) {}
    void showHud() override { calls_.list.push_back("showHud"); }
    void hideHud() override { calls_.list.push_back("hideHud"); }

private:
    Calls& calls_;
};

class Shop : public ShellTest {
protected:
    // The base SetUp() comes first because it creates the directory that markModeHelpsShown()
    // writes into. Its app was made without art, and resourceDir only counts for apps made after
    // it is set, hence the second makeApp(). The HUD belongs to one app, so it is set on the new
    // one, before the menu opens.
    void SetUp() override {
        ShellTest::SetUp();
        resourceDir = art::builtAssetsRoot();  // the catalogues and the sheets
        markModeHelpsShown();
        makeApp();
        app->setMenuServices(std::make_unique<RecordingHud>(calls));
        startToMenu();
    }

    ShopHandler& shop() { return app->shopHandler(); }
    nlohmann::json state() { return shop().state(); }
    // Empties the purse before adding, so the amount is exact whatever earlier rounds left or
    // spent.
    void setStars(long long stars) {
        app->holdings().deductMoney(app->holdings().getMoney());
        app->holdings().addMoney(stars);
    }
    // Leaves the shop fully open: the 400 ms let the overlay finish appearing before the dialog is
    // checked.
    void openFromMenu() {
        ASSERT_TRUE(app->press("shop"));
        eng->advance(400);
        ASSERT_EQ(dialogs(), std::vector<std::string>{"shop"});
    }
    std::string note() { return shop().detailNote() ? shop().detailNote()->layoutText() : "<none>"; }
    std::string description() {
        return shop().detailDescription() ? shop().detailDescription()->layoutText() : "<none>";
    }
};

TEST_F(Shop, OpensOnThePowerUpsTabAndEachTabShowsItsItemsInColumnsOfTwo) {
    openFromMenu();
    EXPECT_EQ(state()["tab"], "powerUps");
    struct Case {
        const char* tab;
        std::vector<int> items;
        std::size_t columns;
    };
    // The items are listed column by column, upper cell first, so 4 items make 2 columns and 12
    // make 6. The power-ups come last so that the shop leaves their tab and returns to it, and so
    // that the energy item tried after the loop belongs to a tab that is not showing.
    const Case cases[] = {
        {"energy", {1005, 1006, 1007, 1008}, 2},
        {"lives", {1009, 1010, 1011, 1012}, 2},
        {"powerUps", {101, 105, 107, 103, 111, 112, 117, 122, 110, 104, 106, 116}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        ASSERT_TRUE(app->press(c.tab));
        EXPECT_EQ(state()["tab"], c.tab);
        EXPECT_EQ(state()["items"].get<std::vector<int>>(), c.items);
        EXPECT_EQ(shop().scrollView()->content().numChildren(), c.columns);
        // Every cell of the tab opens its own detail view, and BACK returns.
        for (int id : c.items) {
            ASSERT_TRUE(app->press("item-" + std::to_string(id))) << id;
            EXPECT_EQ(state()["detail"], id);
            EXPECT_FALSE(shop().scrollView()->visible);
            ASSERT_TRUE(app->press("back"));
            EXPECT_TRUE(shop().scrollView()->visible);
        }
    }
    // A cell of another tab is not on screen.
    EXPECT_FALSE(app->press("item-1005"));
    // BUY can be pressed only in a detail view, and the last BACK closed that.
    EXPECT_FALSE(app->press("buy"));
}

TEST_F(Shop, TheLastPowerUpColumnHoldsTheFrozenFeederAboveTheReverseFeeder) {
    openFromMenu();
    auto& columns = shop().scrollView()->content();
    const auto& last = columns.children().back();
    // The sixth column has index 5, so it stands at 80 + 1050 = 1130.
    EXPECT_EQ(last->x, 80 + 210 * 5);
    auto* column = dynamic_cast<engine::Group*>(last.get());
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->numChildren(), 2u);
    // y grows downwards, so the smaller value is the upper cell.
    EXPECT_LT(column->children()[0]->y, column->children()[1]->y);
    // Their titles are the catalogue's, in that order.
    auto titleOf = [](engine::DisplayObject& cell) {
        // Takes the first text among the cell's parts as its title; an empty string means the cell
        // has none.
        for (const auto& part : dynamic_cast<engine::Group&>(cell).children())
            if (auto* text = dynamic_cast<engine::Text*>(part.get())) return text->text();
        return std::string();
    };
    EXPECT_EQ(titleOf(*column->children()[0]), "Frozen Feeder");
    EXPECT_EQ(titleOf(*column->children()[1]), "Reverse Feeder");
}

TEST_F(Shop, ADragScrollsTheRowOfCellsAndATapOnACellsBuyOpensItsDetail) {
    openFromMenu();
    auto& view = *shop().scrollView();
    // The view's own origin in content coordinates, the reference for its left edge further down.
    const engine::Point middle = view.localToContent(0, 0);
    // Started on a cell's BUY, the drag goes to the view: no detail opens.
    const engine::Point buy = view.content().children()[1]->localToContent(50, -65 + 30);
    // Raw touches are sent instead of press(), because the question is whether the button or the
    // view gets the gesture.
    auto& touch = eng->touch();
    touch.dispatch(engine::TouchPhase::began, buy.x, buy.y);
    // Ten moves of 20 add up to 200 to the left, with an engine step before each so that the drag
    // is spread over time rather than one jump.
    for (int i = 1; i <= 10; ++i) {
        eng->step();
        touch.dispatch(engine::TouchPhase::moved, buy.x - 20 * i, buy.y);
    }
    touch.dispatch(engine::TouchPhase::ended, buy.x - 200, buy.y);
    // The cells' places are read only after this second, when the row has had time to come to
    // rest; a tap aimed at a moving row could miss.
    eng->advance(1000);
    EXPECT_LT(view.scrollPosition(), -100);
    EXPECT_TRUE(state()["detail"].is_null());
    // A tap on the first upper BUY now wholly on screen opens that item.
    const auto& columns = view.content().children();
    std::size_t c = 0;
    engine::Point cell;
    for (; c < columns.size(); ++c) {
        cell = columns[c]->localToContent(50, -65 + 30);
        // The button reaches 34 to the left of its middle and the view 207 to the left of its own.
        // The first column whose button starts right of the view's edge is the one to tap; a
        // button partly cut off is passed over.
        if (cell.x - 34 > middle.x - 207) break;
    }
    ASSERT_LT(c, columns.size());
    // The first column no longer qualifies, which confirms that the drag moved the row.
    EXPECT_GT(c, 0u);
    touch.dispatch(engine::TouchPhase::began, cell.x, cell.y);
    eng->step();
    touch.dispatch(engine::TouchPhase::ended, cell.x, cell.y);
    // With two items to a column, the upper one of column c is entry 2c: column 1 would give entry
    // 2, item 107.
    EXPECT_EQ(state()["detail"], state()["items"][2 * c]);
}

TEST_F(Shop, TheDetailViewSaysWhatIsHeldAndHowManyStarsAreMissing) {
    struct Case {
        long long stars;
        int item;
        bool buy;
        std::string note;
    };
    // Each item is tried one step either side of what is affordable: the bomb pack costs 15, so 14
    // stars leave 1 missing and 15 enable BUY. The energy pack costs 80, and with no stars the
    // note asks for all 80.
    const Case cases[] = {
        {14, ITEM_BOMB_ID, false, "You don't have enough lucky stars. (1 more needed)"},
        {15, ITEM_BOMB_ID, true, ""},
        {0, PACKAGE_50_ENERGY_ID, false, "You don't have enough lucky stars. (80 more needed)"},
        {80, PACKAGE_50_ENERGY_ID, true, ""},
    };
    // Four digits, so that the count shown later needs a separator.
    app->holdings().addItem(ITEM_BOMB_ID, 1234);
    openFromMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stars) + " stars, item " + std::to_string(c.item));
        setStars(c.stars);
        // From the second round on, the previous detail view is still open; the tab button leaves
        // it and brings back the cells.
        ASSERT_TRUE(app->press(c.item == ITEM_BOMB_ID ? "powerUps" : "energy"));
        ASSERT_TRUE(app->press("item-" + std::to_string(c.item)));
        EXPECT_EQ(state()["buy"], c.buy);
        EXPECT_EQ(note(), c.note);
        // This press really buys when it is allowed. The one bomb pack bought here turns the 1234
        // held into the 1,242 looked for below.
        EXPECT_EQ(app->press("buy"), c.buy);
    }
    // A power-up's description ends with the count held, with separators.
    setStars(0);
    ASSERT_TRUE(app->press("powerUps"));
    ASSERT_TRUE(app->press("item-101"));
    EXPECT_NE(description().find("Pack of 8 / You have: 1,242"), std::string::npos) << description();
    ASSERT_TRUE(app->press("energy"));
    ASSERT_TRUE(app->press("item-1005"));
    // An energy pack's description carries no count of what is held.
    EXPECT_EQ(description().find("You have"), std::string::npos) << description();
}

TEST_F(Shop, EachPurchaseThroughTheButtonsAddsItsPackOrBuysNothing) {
    struct Case {
        const char* tab;
        int item;
        long long stars;
        long long starsAfter;
        int bombs, lives, bolts;  // added
        bool buyAfter;
    };
    // After a bomb pack, BUY depends on the stars left: 31 - 15 = 16 pays for another pack, while
    // 15 - 15 = 0 does not. The row with 29 stars is refused, so nothing in it changes. The three
    // lives for 10 stars leave none, yet BUY stays enabled.
    const Case cases[] = {
        {"powerUps", ITEM_BOMB_ID, 15, 0, 8, 0, 0, false},
        {"powerUps", ITEM_BOMB_ID, 31, 16, 8, 0, 0, true},
        {"lives", PACKAGE_3_LIVES_ID, 10, 0, 0, 3, 0, true},
        {"lives", PACKAGE_20_LIVES_ID, 29, 29, 0, 0, 0, false},
        // An energy or lives pack leaves its BUY as it was.
        {"energy", PACKAGE_50_ENERGY_ID, 100, 20, 0, 0, 50, true},
    };
    openFromMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.item) + " with " + std::to_string(c.stars));
        setStars(c.stars);
        // Purchases add up over the rounds, so each round compares with the amounts it started
        // from.
        const int bombs = app->holdings().getItemCount(ITEM_BOMB_ID);
        const int lives = app->holdings().getLife();
        const int bolts = app->energy().getEnergy();
        ASSERT_TRUE(app->press(c.tab));
        ASSERT_TRUE(app->press("item-" + std::to_string(c.item)));
        // A refused BUY is disabled: the press finds nothing to press.
        EXPECT_EQ(app->press("buy"), c.starsAfter != c.stars);
        EXPECT_EQ(app->holdings().getMoney(), c.starsAfter);
        EXPECT_EQ(app->holdings().getItemCount(ITEM_BOMB_ID) - bombs, c.bombs);
        EXPECT_EQ(app->holdings().getLife() - lives, c.lives);
        EXPECT_EQ(app->energy().getEnergy() - bolts, c.bolts);
        EXPECT_EQ(state()["buy"], c.buyAfter);
        if (c.item == ITEM_BOMB_ID) {
            const std::string held = "You have: " + std::to_string(bombs + 8);
            EXPECT_NE(description().find(held), std::string::npos) << description();
            // The note is empty exactly when the stars left pay for one more pack: with 16 left it
            // is blank, with 0 it says how many are missing.
            EXPECT_EQ(note().empty(), c.buyAfter) << note();
        }
        if (c.item == PACKAGE_50_ENERGY_ID) {
            // The second press finds 20 stars and buys nothing.
            EXPECT_TRUE(app->press("buy"));
            EXPECT_EQ(app->holdings().getMoney(), 20);
            EXPECT_EQ(app->energy().getEnergy() - bolts, 50);
        }
    }
    // What was bought is saved: the next run has it.
    const long long stars = app->holdings().getMoney();
    const int bombs = app->holdings().getItemCount(ITEM_BOMB_ID);
    const int lives = app->holdings().getLife();
    const int bolts = app->energy().getEnergy();
    // The same directory is kept, so the new app can know these amounts only from the saved
    // documents.
    makeApp();
    app->start();
    // The holdings and the energy are loaded by the start-up steps at 1000 ms; the menu at 3000 is
    // not needed.
    eng->advance(1100);
    EXPECT_EQ(app->holdings().getMoney(), stars);
    EXPECT_EQ(app->holdings().getItemCount(ITEM_BOMB_ID), bombs);
    EXPECT_EQ(app->holdings().getLife(), lives);
    EXPECT_EQ(app->energy().getEnergy(), bolts);
}

TEST_F(Shop, OverAGameThePauseHoldsUntilTheShopClosesAndTheGridSparkles) {
    // Closed by its close button and by the back key alike.
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "close button");
        startGame("tumbrix");
        int fired = 0;
        // A probe for the pause: due after 200 ms, it would fire during the first wait below if
        // the game's timers still ran.
        app->timers().startTimer(200, [&] { ++fired; });
        // Both rounds record into one list, so it is emptied here to let each expect a single
        // showHud and a single hideHud.
        calls.list.clear();
        ASSERT_TRUE(gameScene()->press("shop"));
        eng->advance(400);
        EXPECT_EQ(dialogs(), std::vector<std::string>{"shop"});
        EXPECT_EQ(calls.count("showHud"), 1);
        // A purchase reaches the game screen's counters.
        gameScene()->createLivesText();
        setStars(10);
        ASSERT_TRUE(app->press("lives"));
        ASSERT_TRUE(app->press("item-1009"));
        ASSERT_TRUE(app->press("buy"));
        // The text is compared with the holdings as they are now, so the counter must have
        // followed the purchase without the scene being rebuilt.
        EXPECT_EQ(gameScene()->text("lives")->text(), std::to_string(app->holdings().getLife()));
        // A power-up's price reaches the star counter too (Frenzy shows it).
        gameScene()->createStarText();
        setStars(20);
        // Puts the 20 stars on the counter first; the 5 read after the purchase is then 20 - 15.
        gameScene()->updateScoreBoard();
        ASSERT_TRUE(app->press("powerUps"));
        ASSERT_TRUE(app->press("item-101"));
        ASSERT_TRUE(app->press("buy"));
        EXPECT_EQ(gameScene()->text("money")->text(), "5");
        eng->advance(1000);
        // 1400 virtual ms have gone by since the shop was pressed, and the 200 ms timer has not
        // fired.
        EXPECT_EQ(fired, 0);
        if (byBackKey) {
            EXPECT_TRUE(backKey());
        } else {
            ASSERT_TRUE(app->press("close"));
        }
        // A second close while the overlay fades does nothing more.
        EXPECT_FALSE(shop().isOpen());
        // The shop counts as closed at once, while its overlay is still there for a moment; the
        // button must not answer in between.
        EXPECT_FALSE(app->press("close"));
        eng->advance(400);
        // Once the shop is gone the held timer runs on and fires, once.
        EXPECT_EQ(fired, 1);
        EXPECT_EQ(app->overlayState(), nullptr);
        EXPECT_EQ(calls.count("hideHud"), 1);
        EXPECT_EQ(eng->scenes().currentSceneName(), "scripts.game-scene");
        // Goes back to the menu by way of the pause dialog, because startGame() in the next round
        // begins there.
        gameScene()->press("pause");
        eng->advance(400);
        app->press("menu");
        eng->advance(2100);
    }
}

TEST_F(Shop, FromTheMenuTheHudStaysWhenTheShopCloses) {
    // Drops the calls recorded on the way to the menu, so the counts cover this one opening and
    // closing.
    calls.list.clear();
    openFromMenu();
    ASSERT_TRUE(app->press("close"));
    eng->advance(400);
    EXPECT_EQ(app->overlayState(), nullptr);
    EXPECT_EQ(calls.count("showHud"), 1);
    // Unlike a shop opened over a game, this one leaves the HUD showing.
    EXPECT_EQ(calls.count("hideHud"), 0);
}

TEST_F(Shop, EachOpeningTakesTheFontsAndTextsOfTheLanguageInUse) {
    openFromMenu();
    // Kept as a copy, since the next opening is to replace the handler's font.
    const std::string englishTitle = shop().titleFont();
    ASSERT_TRUE(app->press("item-101"));
    EXPECT_NE(description().find("Pack of 8"), std::string::npos);
    ASSERT_TRUE(app->press("close"));
    eng->advance(400);
    // The language changes while the shop is closed, so the new font and texts must come from the
    // opening that follows.
    ASSERT_TRUE(app->selectLanguage("ja"));
    openFromMenu();
    EXPECT_NE(shop().titleFont(), englishTitle);
    ASSERT_TRUE(app->press("item-101"));
    EXPECT_NE(description().find("8個パック"), std::string::npos) << description();
    EXPECT_EQ(shop().detailDescription()->params().font, shop().textFont());
}

}  // namespace
