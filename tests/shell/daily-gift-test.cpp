// The daily gift and the gift reveal, on the app's own wiring, headless on
// the virtual clock with the wall clock fixed.

#include <set>

#include "levels/item-catalogue.h"
#include "platform/physics.h"
#include "shell-fixture.h"
#include "shell/award-bonus-helper.h"
#include "shell/daily-bonus-handler.h"
#include "shell/datablock.h"
#include "shell/hud.h"

namespace {

constexpr std::int64_t kDay = 86400;
// The fixture's wall clock: 14 November 2023, 22:13 UTC.
constexpr std::int64_t kFixtureNow = 1700000000;

// A gift counts as given only when year, month and day all match the date asked for. Hour and
// minute play no part, and a later day counts no more than an earlier one. A record that is
// missing, incomplete, of the wrong type or not an object reads as not given and does not throw.
TEST(DailyGiftDate, OnlyTheSavedCalendarDayCountsAsGiven) {
    struct Case {
        const char* state;
        bool given;
    };
    const Case cases[] = {
        {R"({"dailyBonusAwarded": {"year": 2023, "month": 11, "day": 14, "hour": 0, "min": 1}})", true},
        {R"({"dailyBonusAwarded": {"year": 2023, "month": 11, "day": 13}})", false},
        {R"({"dailyBonusAwarded": {"year": 2023, "month": 11, "day": 15}})", false},
        {R"({"dailyBonusAwarded": {"year": 2022, "month": 11, "day": 14}})", false},
        {R"({"dailyBonusAwarded": {"year": 2023, "month": 10, "day": 14}})", false},
        {R"({})", false},
        {R"({"dailyBonusAwarded": null})", false},
        {R"({"dailyBonusAwarded": "2023-11-14"})", false},
        {R"({"dailyBonusAwarded": {"year": 2023, "month": 11}})", false},
        {R"({"dailyBonusAwarded": {"year": -2023, "month": 11, "day": 14}})", false},
        {R"([1, 2])", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dailyBonusGivenOn(Record::parse(c.state), {2023, 11, 14}), c.given) << c.state;
    }
}

TEST(DailyGiftItems, TwoToTwelveItemsFromTheElevenIdPoolAndTheSameGiftOnTheSameSeed) {
    const auto& pool = DailyBonusHandler::itemPool();
    const std::set<int> poolIds(pool.begin(), pool.end());
    ASSERT_EQ(poolIds.size(), 11u);
    std::set<std::size_t> counts;
    std::set<int> drawn;
    // One seed proves little, so 400 draws are gathered: each must keep to 2 to 12 items from the
    // pool, and together they must reach both ends of the range and every id. The seeds are fixed,
    // so the draws are the same on each run.
    for (std::uint64_t seed = 1; seed <= 400; ++seed) {
        engine::Random random(seed);
        const auto items = DailyBonusHandler::drawItems(random);
        ASSERT_GE(items.size(), 2u) << seed;
        ASSERT_LE(items.size(), 12u) << seed;
        counts.insert(items.size());
        for (int id : items) {
            EXPECT_TRUE(poolIds.contains(id)) << id;
            drawn.insert(id);
        }
    }
    EXPECT_TRUE(counts.contains(2) && counts.contains(12));
    EXPECT_EQ(drawn, poolIds);
    engine::Random a(7), b(7);
    EXPECT_EQ(DailyBonusHandler::drawItems(a), DailyBonusHandler::drawItems(b));
}

class DailyGift : public ShellTest {
protected:
    // A run over the same data at a wall-clock second, into the menu.
    void runAt(std::int64_t seconds) {
        makeApp();
        // The clock is set after the app exists and before the menu starts, so the gift check on
        // the way into the menu sees the given second.
        eng->setSystemTime(std::make_unique<engine::ManualSystemTime>(seconds));
        startToMenu();
        eng->advance(400);
    }
    // The saved day as year, month and day, without any time of day, or null when there is no
    // state or no gift date in it.
    Record savedDate() {
        auto state = app->gameData().loadState();
        if (!state || !state->contains("dailyBonusAwarded")) return nullptr;
        const Record& d = (*state)["dailyBonusAwarded"];
        return {d["year"], d["month"], d["day"]};
    }
};

TEST_F(DailyGift, TheFirstStartUsesTheDayAndEveryOtherDayOffersTheGiftOnce) {
    runAt(kFixtureNow);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(savedDate(), Record({2023, 11, 14}));

    runAt(kFixtureNow + kDay);
    EXPECT_EQ(dialogs(), std::vector<std::string>{"dailyBonus"});
    // The day counts as used from the moment the boxes show.
    EXPECT_EQ(savedDate(), Record({2023, 11, 15}));
    EXPECT_EQ(app->rewardState()["stage"], "choose");
    backKey();  // no way out but a box
    eng->advance(400);
    EXPECT_EQ(dialogs(), std::vector<std::string>{"dailyBonus"});

    // Left before choosing: that day's gift is lost.
    runAt(kFixtureNow + kDay + 3600);
    EXPECT_TRUE(dialogs().empty());
    // A clock set back to an earlier day makes the gift due again.
    runAt(kFixtureNow - 2 * kDay);
    // The saved day is 15 November and the clock now says 12 November. The days differ, and that
    // alone makes the gift due.
    EXPECT_EQ(dialogs(), std::vector<std::string>{"dailyBonus"});
}

TEST_F(DailyGift, TheFirstBoxPressedRevealsTheGiftAndTheMenuGoesOnAfterIt) {
    // The first run uses up the fixture's day; without it the next run would be the first one and
    // offer no gift.
    runAt(kFixtureNow);
    runAt(kFixtureNow + kDay);
    ASSERT_EQ(dialogs(), std::vector<std::string>{"dailyBonus"});
    const long long stars = app->holdings().getMoney();
    const int lives = app->holdings().getLife();
    ASSERT_TRUE(app->press("giftBoxBlue"));
    EXPECT_FALSE(app->press("giftBox"));  // the dialog went, the overlay stays
    EXPECT_TRUE(dialogs().empty());
    EXPECT_NE(app->modalScene(), nullptr);
    EXPECT_EQ(app->rewardState()["stage"], "opening");
    eng->advance(1050);
    const auto items = app->rewardState()["items"].get<std::vector<int>>();
    ASSERT_GE(items.size(), 2u);
    eng->advance(15000);
    EXPECT_EQ(app->modalScene(), nullptr);
    EXPECT_TRUE(app->rewardState().is_null());
    // Each item is worth one unit. Stars and lives are counted as differences, the others by their
    // item count, which has to start at zero. The set visits a repeated id once, because its count
    // already includes the repeats: a star and two bombs give 1 + 2 = 3.
    long long units = app->holdings().getMoney() - stars + (app->holdings().getLife() - lives);
    for (int id : std::set<int>(items.begin(), items.end()))
        if (id != ITEM_STAR_ID && id != ITEM_ONE_LIFE_ID) units += app->holdings().getItemCount(id);
    EXPECT_EQ(units, static_cast<long long>(items.size()));
    EXPECT_TRUE(menuScene()->fallingPieces().isStarted());
    EXPECT_EQ(app->physics().gravity().y, AwardBonusHelper::GRAVITY);
}

class GiftReveal : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        startToMenu();
        // Only the reveal's bodies in the world.
        menuScene()->stopFallingPieces();
        // The reveal runs over an open overlay, so one is opened before a test starts it; a plain
        // message record serves.
        auto record = std::make_shared<ModalRecord>();
        record->target = "dialog";
        record->id = "message";
        ASSERT_TRUE(app->context().openOverlay(record, OverlayStyle::plain));
        eng->advance(20);
    }
    // The welcome pack's way in: a bag at (-10, 20) and a list of items.
    void startReveal(std::vector<int> items) {
        auto bag = app->context().datablock.createGiftBagOpenEffectAnim(1);
        bag->setPosition(-10, 20);
        ASSERT_TRUE(app->giftReveal().reveal("welcomePack", bag, std::move(items), [this] { ++doneCalls; }));
        started = eng->now();
    }
    // Takes a time since the start and moves the clock by what is left of it. With a start at 500
    // and the clock at 1550, advanceTo(1150) moves 100 ms. Times have to be given in rising order.
    void advanceTo(engine::Ms sinceStart) { eng->advance(started + sinceStart - eng->now()); }
    // Counts the items still in the world, so it falls again as they are granted.
    std::size_t thrown() const { return app->giftReveal().thrownItems().size(); }
    std::size_t granted() const { return app->giftReveal().state()["granted"].size(); }

    engine::Ms started = 0;
    int doneCalls = 0;
};

TEST_F(GiftReveal, ThrowsOneItemEach200MsLandsGrantsTheLastFirstAndClosesAfterTheTimeline) {
    const long long stars = app->holdings().getMoney();
    const int lives = app->holdings().getLife();
    startReveal({ITEM_STAR_ID, ITEM_ONE_LIFE_ID, ITEM_BOMB_ID, ITEM_BOMB_ID, ITEM_COLOR_DESTROY_ID});
    struct Checkpoint {
        engine::Ms at;
        const char* stage;
        std::size_t thrown, granted;
    };
    // The times lie on either side of the changes: 950 and 1050 around the end of opening, 4050
    // and 4150 around the start of granting. One item is thrown every 200 ms, so the five are out
    // by 1950; they are then granted one every 100 ms, from 4150 to 4650.
    const Checkpoint timeline[] = {
        {950, "opening", 0, 0},   {1050, "throwing", 0, 0}, {1150, "throwing", 1, 0}, {1350, "throwing", 2, 0},
        {1950, "throwing", 5, 0}, {4050, "throwing", 5, 0}, {4150, "granting", 5, 0}, {4250, "granting", 4, 1},
        {4650, "granting", 0, 5}, {6650, "closing", 0, 0},
    };
    std::vector<std::shared_ptr<engine::DisplayObject>> sprites;
    for (const Checkpoint& c : timeline) {
        advanceTo(c.at);
        EXPECT_EQ(app->giftReveal().state()["stage"], c.stage) << c.at;
        EXPECT_EQ(thrown(), c.thrown) << c.at;
        // The closing row has 0 here, which means that the list is not checked, not that it is
        // empty.
        if (c.granted) {
            EXPECT_EQ(granted(), c.granted) << c.at;
        }
        EXPECT_EQ(app->physics().bodyCount(), 1 + c.thrown) << c.at;  // the floor and the thrown items
        if (c.at == 1350) {
            sprites = app->giftReveal().thrownItems();
            // Left first, then right.
            EXPECT_LT(app->physics().linearVelocity(*sprites[0]).x, 0);
            EXPECT_GT(app->physics().linearVelocity(*sprites[1]).x, 0);
        }
        if (c.at == 4250) {
            EXPECT_EQ(app->hud().state()["flights"], 1);  // into the hud's power-ups panel
        }
        if (c.at == 4650) {
            EXPECT_EQ(
                app->giftReveal().state()["granted"],
                nlohmann::json({ITEM_COLOR_DESTROY_ID, ITEM_BOMB_ID, ITEM_BOMB_ID, ITEM_ONE_LIFE_ID, ITEM_STAR_ID}));
        }
        EXPECT_EQ(doneCalls, 0) << c.at;
    }
    EXPECT_EQ(app->holdings().getMoney(), stars + 1);
    EXPECT_EQ(app->holdings().getLife(), lives + 1);
    EXPECT_EQ(app->holdings().getItemCount(ITEM_BOMB_ID), 2);  // one unit each, not the shop's pack
    EXPECT_EQ(app->holdings().getItemCount(ITEM_COLOR_DESTROY_ID), 1);
    advanceTo(6750);
    EXPECT_EQ(app->hud().state()["flights"], 0);
    EXPECT_EQ(doneCalls, 1);
    EXPECT_EQ(app->modalScene(), nullptr);
    EXPECT_FALSE(app->giftReveal().isActive());
    // Zero and not one: the floor goes as well when the reveal ends.
    EXPECT_EQ(app->physics().bodyCount(), 0u);
    EXPECT_EQ(app->physics().gravity().y, AwardBonusHelper::GRAVITY);
}

TEST_F(GiftReveal, ARevealWhoseOverlayGoesEarlyGrantsNothingMoreAndCallsNothingBack) {
    for (engine::Ms teardown : {1500, 4350, 5500}) {
        SCOPED_TRACE(teardown);
        startReveal({ITEM_STAR_ID, ITEM_STAR_ID, ITEM_STAR_ID, ITEM_STAR_ID});
        advanceTo(teardown);
        // Read just before the overlay goes, so stars granted up to then are in the figure and
        // only later ones would show.
        const long long stars = app->holdings().getMoney();
        eng->scenes().hideOverlay();
        // Longer than a whole reveal takes, so a timer left running would fire within it and be
        // noticed.
        eng->advance(8000);
        EXPECT_EQ(app->holdings().getMoney(), stars);
        EXPECT_EQ(doneCalls, 0);
        EXPECT_FALSE(app->giftReveal().isActive());
        EXPECT_TRUE(app->rewardState().is_null());
        EXPECT_EQ(app->physics().bodyCount(), 0u);
        // The next reveal runs whole.
        auto record = std::make_shared<ModalRecord>();
        record->target = "dialog";
        record->id = "message";
        ASSERT_TRUE(app->context().openOverlay(record, OverlayStyle::plain));
        eng->advance(20);
    }
    startReveal({ITEM_BOMB_ID});
    advanceTo(8000);
    // The three reveals cut short left the count at 0, so the 1 is from this one.
    EXPECT_EQ(doneCalls, 1);
    EXPECT_EQ(app->modalScene(), nullptr);
}

}  // namespace
