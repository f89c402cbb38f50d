// The menu hud on the app's own wiring: its counters follow the holdings and
// the energy, the earn effects fly into them, and the banners of the run.
#include "shell/hud.h"
#include "art/sheet-library.h"
#include "levels/energy-manager.h"
#include "platform/group.h"
#include "platform/image.h"
#include "platform/sprite.h"
#include "platform/text.h"
#include "shell-fixture.h"
#include "shell/banners.h"
#include "shell/controller-session.h"

namespace {

// Drives the real app through its menu, shop and games and checks the hud by its JSON state and by
// what hangs in its group. Two kinds of time are in play: eng->advance moves tweens and timers,
// while the wall clock that energy recharging reads moves only when a test sets it. A test brings
// the menu up before it reads counters, because the state is null while the hud is not shown. The
// group holds the two sliding sides first, so flights, "+N" texts and flashes are found by their
// place after them or by their type.
class HudTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        resourceDir = art::builtAssetsRoot();  // the panels' real sizes
        makeApp();
    }
    // Looked up through app on each call, since some tests call makeApp again and a kept reference
    // would point at the earlier app's hud.
    Hud& hud() { return app->hud(); }
    nlohmann::json hudState() { return hud().state(); }
    // Texts in the hud's own group (the "+N" of a landed flight).
    std::vector<std::string> loose() {
        std::vector<std::string> out;
        // Only direct children are looked at. The counters' own texts sit deeper, inside the
        // sides, so they are not picked up here.
        for (const auto& child : hud().getGroup()->children())
            if (auto* t = dynamic_cast<const engine::Text*>(child.get())) out.push_back(t->text());
        return out;
    }
    std::size_t sprites() {
        std::size_t n = 0;
        for (const auto& child : hud().getGroup()->children())
            if (dynamic_cast<const engine::Sprite*>(child.get())) ++n;
        return n;
    }
    // Replaces the engine's system time with a clock that stands still at the given second until
    // the next call.
    void setWallClock(std::int64_t seconds) { eng->setSystemTime(std::make_unique<engine::ManualSystemTime>(seconds)); }
    std::string banner() {
        auto text = app->banners().state()["text"];
        return text.is_null() ? "(none)" : text.get<std::string>();
    }
};

TEST_F(HudTest, TheMenuShowsTheHoldingsAndTheCountersFollowEveryChange) {
    startToMenu();
    auto s = hudState();
    ASSERT_FALSE(s.is_null());
    EXPECT_EQ(s["energy"], 50);
    EXPECT_EQ(s["stars"], 0);
    EXPECT_EQ(s["lives"], 3);
    EXPECT_EQ(s["powerups"], false);
    // The shop, a reward or the cloud merge change the holdings: no refresh call needed.
    app->holdings().addMoney(12);
    app->holdings().addLife(2);
    app->energy().addEnergy(5);
    s = hudState();
    EXPECT_EQ(s["stars"], 12);
    EXPECT_EQ(s["lives"], 5);
    EXPECT_EQ(s["energy"], 55);
}

TEST_F(HudTest, TheSidesSlideInFromTheirEdgesAndOutAgain) {
    startToMenu();
    auto group = hud().getGroup();
    // Exactly two children means no flight is under way. The index order is relied on below: 0 is
    // the left side, 1 the right.
    ASSERT_EQ(group->numChildren(), 2u);
    auto left = group->child(0);
    auto right = group->child(1);
    // The left side travels exactly this width: x is 0 when shown and -energyWidth when hidden.
    const double energyWidth = engine::Image::fromSheet(app->context().sheets.sheet("common"), "ENERGY_MENU")->width();
    ASSERT_GT(energyWidth, 0);
    eng->advance(600);
    EXPECT_DOUBLE_EQ(left->x, 0);
    EXPECT_DOUBLE_EQ(right->x, 0);
    // The counters sit in the corners of the visible area.
    const auto& content = eng->content();
    const auto* stars = hud().counterText(EarnKind::money);
    const auto* energy = hud().counterText(EarnKind::energy);
    // Positions count from the middle of the screen, so the left edge is at minus half the
    // viewable width, and the energy text must lie within one panel width of it.
    EXPECT_LT(energy->x, -content.viewableWidth() / 2 + energyWidth);
    EXPECT_GT(stars->x, content.viewableWidth() / 2 - energyWidth);
    EXPECT_LT(stars->y, -content.viewableHeight() / 2 + 23);
    // A second show neither slides nor starts another energy loop.
    const std::size_t timers = app->timers().registeredCount();
    hud().show();
    EXPECT_DOUBLE_EQ(left->x, 0);
    EXPECT_EQ(app->timers().registeredCount(), timers);
    hud().hide();
    // The state turns null at the call itself, while the sides still need time to slide out.
    EXPECT_TRUE(hudState().is_null());
    eng->advance(600);
    EXPECT_DOUBLE_EQ(left->x, -energyWidth);
    EXPECT_GT(right->x, 0);
    // A hide while hidden does nothing; the next show slides in from the edge.
    hud().hide();
    hud().show();
    EXPECT_DOUBLE_EQ(left->x, -energyWidth);
    // Stops partway through the slide, so x must lie strictly between the hidden and the shown
    // position.
    eng->advance(250);
    EXPECT_GT(left->x, -energyWidth);
    EXPECT_LT(left->x, 0);
}

TEST_F(HudTest, AnEarnedAmountReachesItsCounterOnlyWhenItsFlightLands) {
    struct Case {
        EarnKind kind;
        const char* field;
        std::function<void(App&)> grant;
        double offsetX;  // where the flight ends, from the counter's text
    };
    const std::vector<Case> cases = {
        {EarnKind::money, "stars", [](App& a) { a.holdings().addMoney(5); }, -40},
        {EarnKind::energy, "energy", [](App& a) { a.energy().addEnergy(5); }, 40},
        {EarnKind::life, "lives", [](App& a) { a.holdings().addLife(5); }, -15},
    };
    startToMenu();
    eng->advance(600);
    // The cases share one app, so each pass has to leave the group with just its two sides; a
    // leftover child would shift the child(2) lookup of the next pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const int before = hudState()[c.field].get<int>();
        // The holdings grow first and the effect then holds the amount back from the counter. For
        // money the holdings go from 0 to 5 while the hud still says 0, and it says 5 once the
        // flight lands, between 400 and 520 ms.
        c.grant(*app);
        hud().showEarnEffect(c.kind, 5, -150, -50);
        EXPECT_EQ(hudState()[c.field], before);
        EXPECT_EQ(sprites(), 1u);
        eng->advance(400);
        EXPECT_EQ(hudState()[c.field], before) << "still flying";
        EXPECT_EQ(hudState()["flights"], 1);
        eng->advance(120);
        EXPECT_EQ(hudState()[c.field], before + 5);
        // The "+5" by the counter, and the attention flash at the same point.
        ASSERT_EQ(loose(), std::vector<std::string>{"+5"});
        // Index 2 is the first child after the sides. The shared pointer keeps the text alive
        // after it leaves the group, so its final y can still be read.
        auto plus = std::dynamic_pointer_cast<engine::Text>(hud().getGroup()->child(2));
        ASSERT_TRUE(plus);
        const auto* text = hud().counterText(c.kind);
        EXPECT_NEAR(plus->x, text->x + c.offsetX, 1e-9);
        // Not an exact match, because the text may already have begun its 15 unit drift down.
        EXPECT_GE(plus->y, text->y);
        EXPECT_EQ(sprites(), 1u);
        eng->advance(1600);
        EXPECT_NEAR(plus->y, text->y + 15, 1e-9);
        EXPECT_TRUE(loose().empty());
        EXPECT_EQ(sprites(), 0u);
        EXPECT_EQ(hud().getGroup()->numChildren(), 2u);
    }
}

TEST_F(HudTest, APowerUpFlightEndsAtItsPanelWithNoPlusAndNoCounterChanged) {
    startToMenu();
    eng->advance(600);
    const auto before = hudState();
    // Never asked for: the panel is built where it belongs and stays hidden.
    hud().showEarnEffect(EarnKind::powerUp, 1, 0, 0);
    ASSERT_TRUE(hud().powerUpsPanel());
    EXPECT_FALSE(hud().powerUpsPanel()->visible);
    auto flare = hud().getGroup()->child(2);
    // Just short of the landing, while the flare still exists; hence the tolerance of one unit.
    eng->advance(490);
    EXPECT_NEAR(flare->x, hud().powerUpsPanel()->x + 15, 1);
    EXPECT_NEAR(flare->y, hud().powerUpsPanel()->y, 1);
    eng->advance(100);
    EXPECT_TRUE(flare->isRemoved());
    EXPECT_TRUE(loose().empty());
    auto after = hudState();
    // The flight count is left out of the comparison, so only the other fields have to be
    // unchanged.
    after["flights"] = before["flights"];
    EXPECT_EQ(after, before);
    hud().showPowerUpsPanel(true);
    EXPECT_EQ(hudState()["powerups"], true);
    hud().showPowerUpsPanel(false);
    EXPECT_EQ(hudState()["powerups"], false);
}

TEST_F(HudTest, AShopPurchaseFliesIntoItsCounterFromBesideThePicture) {
    struct Case {
        const char* tab;
        int item;
        const char* field;  // null: a power-up pack
        int gained;
    };
    const std::vector<Case> cases = {
        {"energy", 1005, "energy", 5}, {"lives", 1009, "lives", 3}, {"powerUps", 101, nullptr, 0}};
    startToMenu();
    app->holdings().addMoney(100);
    ASSERT_TRUE(app->press("shop"));
    eng->advance(600);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const auto before = hudState();
        ASSERT_TRUE(app->press(c.tab));
        ASSERT_TRUE(app->press("item-" + std::to_string(c.item)));
        ASSERT_TRUE(app->press("buy"));
        // The newest child is the last one. It is taken before any time passes, so it still stands
        // at its starting point.
        auto flare = hud().getGroup()->child(hud().getGroup()->numChildren() - 1);
        EXPECT_DOUBLE_EQ(flare->x, -150);
        EXPECT_DOUBLE_EQ(flare->y, -50);
        EXPECT_LT(hudState()["stars"], before["stars"]);  // paid at once
        if (c.field) {
            EXPECT_EQ(hudState()[c.field], before[c.field]);
            eng->advance(600);
            EXPECT_EQ(hudState()[c.field], before[c.field].get<int>() + c.gained);
        } else {
            EXPECT_EQ(hudState()["powerups"], true);
            // The panel appears with the purchase and outlasts the flight: it is still up at 1400
            // ms and gone by 1600 ms.
            eng->advance(1400);
            EXPECT_EQ(hudState()["powerups"], true);
            eng->advance(200);
            EXPECT_EQ(hudState()["powerups"], false);
        }
        ASSERT_TRUE(app->press("back"));
    }
}

TEST_F(HudTest, BeforeTheFirstShowRefreshesAndFlightsDoNothing) {
    app->start();
    eng->advance(1500);  // initialised, not yet shown
    ASSERT_TRUE(hud().getGroup());
    app->holdings().addMoney(9);
    app->energy().addEnergy(1);
    hud().refresh();
    hud().showEarnEffect(EarnKind::money, 9, 0, 0);
    hud().showEarnEffect(EarnKind::powerUp, 1, 0, 0);
    EXPECT_EQ(hud().counterText(EarnKind::money), nullptr);
    EXPECT_EQ(sprites(), 0u);
    EXPECT_TRUE(hudState().is_null());
    eng->advance(1600);  // the menu shows it
    // The first show reads the holdings as they are. The flights refused earlier hold nothing
    // back, so all 9 stars count, and energy is 50 + 1.
    EXPECT_EQ(hudState()["stars"], 9);
    EXPECT_EQ(hudState()["energy"], 51);
}

TEST_F(HudTest, AHardEndOfAGameCountsWhatWasStillFlying) {
    startToMenu();
    app->holdings().addMoney(3);
    hud().showEarnEffect(EarnKind::money, 3, 0, 0);
    eng->advance(200);
    EXPECT_EQ(hudState()["stars"], 0);
    // Cancelling the tween finishes the flight's bookkeeping within the call: the 3 stars held
    // back are counted and the sprite is removed, with no further advance.
    eng->tweens().cancelAll();
    EXPECT_EQ(hudState()["stars"], 3);
    EXPECT_EQ(hudState()["flights"], 0);
    EXPECT_EQ(sprites(), 0u);
}

TEST_F(HudTest, TheCountdownShowsTheTimeToTheNextBoltAndIsEmptyWhenNoneIsComing) {
    startToMenu();
    eng->advance(1000);
    // The wall clock still stands at the period's start: nothing to count yet.
    EXPECT_EQ(hudState()["countdown"], "");
    setWallClock(1700000000 + 65);
    eng->advance(1000);
    // A bolt takes 900 seconds, so 65 seconds in, 835 remain, which is 13:55.
    EXPECT_EQ(hudState()["countdown"], "13:55");
    setBolts(*app, 600);
    eng->advance(1000);
    EXPECT_EQ(hudState()["countdown"], "");
    EXPECT_EQ(hudState()["energy"], 600);
}

TEST_F(HudTest, ARechargedBoltIsAnnouncedWithABannerOverTheMenu) {
    startToMenu();
    eng->advance(1000);
    EXPECT_EQ(banner(), "(none)");
    // One second past the 900 second period, so exactly one bolt is due and energy goes from 50 to
    // 51.
    setWallClock(1700000000 + 901);
    eng->advance(1000);
    EXPECT_EQ(banner(), "Energy recharged");
    EXPECT_EQ(hudState()["energy"], 51);
    // In the hud's group, above the scenes.
    const auto& shown = app->banners().queue().banner();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->parent(), hud().getGroup().get());
    eng->advance(4100);
    EXPECT_EQ(banner(), "(none)");
}

TEST_F(HudTest, LeavingAGameForTheMenuDoesNotStopTheBannerQueue) {
    markModeHelpsShown();
    markAchievementsRewarded();
    makeApp();
    // The session is set on the newly made app before it starts, since makeApp has replaced the
    // one from SetUp.
    app->setGameSession(std::make_unique<ControllerSession>(app->context()));
    startToMenu();
    startGame("tumbrix");
    EXPECT_TRUE(hudState().is_null());  // the game screen hides it
    app->banners().announce("first", 12);
    app->banners().announce("second", 11, BannerIcon{"STAR", 1});
    eng->advance(1500);
    ASSERT_TRUE(app->press("pause"));
    eng->advance(400);
    ASSERT_TRUE(app->press("menu"));  // every tween and game timer cancelled
    eng->advance(50);
    // "first" was still on screen when its tweens were cancelled. The cancel has to end it and
    // bring up the waiting banner, or the queue would stay stuck behind it.
    EXPECT_EQ(banner(), "second");
    EXPECT_EQ(app->banners().state()["waiting"], 0);
    eng->advance(4000);
    EXPECT_EQ(banner(), "(none)");
    EXPECT_EQ(eng->scenes().currentSceneName(), "scripts.menu");
    EXPECT_FALSE(hudState().is_null());
}

TEST_F(HudTest, TheMenuRunsTheEnergyLoopEvenWhenAGameLeftTheHudShowing) {
    markModeHelpsShown();
    markAchievementsRewarded();
    makeApp();
    app->setGameSession(std::make_unique<ControllerSession>(app->context()));
    startToMenu();
    startGame("tumbrix");
    // With the hud already showing, the menu's own show finds nothing to slide in and starts no
    // loop by itself, so the menu has to restart the cancelled energy loop separately.
    hud().show();  // as a reward over the game screen does
    ASSERT_TRUE(app->press("pause"));
    eng->advance(400);
    ASSERT_TRUE(app->press("menu"));  // cancels every game timer, the loop's too
    eng->advance(2100);
    ASSERT_EQ(eng->scenes().currentSceneName(), "scripts.menu");
    setWallClock(1700000000 + 901);
    // Long enough for one pass of the one-second energy loop, which notices the new wall clock and
    // grants the bolt.
    eng->advance(1100);
    EXPECT_EQ(hudState()["energy"], 51);
    EXPECT_EQ(banner(), "Energy recharged");
}

}  // namespace
