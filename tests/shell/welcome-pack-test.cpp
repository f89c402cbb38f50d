#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "art/sheet-library.h"
#include "levels/item-catalogue.h"
#include "platform/random.h"
#include "shell-fixture.h"
#include "shell/lucky-spin-handler.h"
#include "shell/welcome-bonus.h"

namespace {

TEST(WelcomePack, EachAngleOpensItsBag) {
    const std::vector<std::pair<double, int>> cases = {{0, 1},   {1, 2},   {90, 2},  {91, 4}, {180, 4},
                                                       {181, 3}, {270, 3}, {271, 1}, {360, 1}};
    for (const auto& [angle, pack] : cases) EXPECT_EQ(welcomePackForAngle(angle), pack) << angle;
}

TEST(WelcomePack, TheFixedPacksHoldTheirTable) {
    engine::Random random(3);
    const WelcomePackCounts red = welcomePackCounts(1, random);
    EXPECT_EQ(red.total(), 23);
    EXPECT_EQ(red.nuclearBombs, 2);
    const WelcomePackCounts brown = welcomePackCounts(4, random);
    EXPECT_EQ(brown.total(), 10);
    EXPECT_EQ(brown.nuclearBombs, 0);
    EXPECT_EQ(brown.stars, 5);
}

// Packs 2 and 3 draw every count in its range, 11 to 18 items in all, and
// each 2 of the 1-or-2 counts comes about 30 times in 100.
TEST(WelcomePack, TheDrawnPacksSpanTheirRanges) {
    for (int pack : {2, 3}) {
        SCOPED_TRACE(pack);
        engine::Random random(static_cast<std::uint64_t>(pack));
        int least = 100, most = 0, twos = 0;
        std::map<int, int> stars, bombs;
        const int draws = 3000;
        for (int i = 0; i < draws; ++i) {
            const WelcomePackCounts c = welcomePackCounts(pack, random);
            least = std::min(least, c.total());
            most = std::max(most, c.total());
            ++stars[c.stars];
            ++bombs[c.bombs];
            ASSERT_EQ(c.nuclearBombs, 1);
            for (int n : {c.leftRockets, c.slowFeeders, c.colourCrushers}) {
                ASSERT_TRUE(n == 1 || n == 2) << n;
                twos += n == 2;
            }
        }
        EXPECT_EQ(least, 11);
        EXPECT_EQ(most, 18);
        EXPECT_EQ(stars.size(), 3u);
        EXPECT_EQ(stars.begin()->first, 5);
        EXPECT_EQ(bombs.size(), 3u);
        EXPECT_EQ(bombs.begin()->first, 2);
        EXPECT_NEAR(twos / (3.0 * draws), 0.30, 0.03);
    }
}

// The list holds one id per unit of each count, in a shuffled order.
TEST(WelcomePack, ItsItemsAreItsCountsShuffled) {
    engine::Random random(11);
    const WelcomePackCounts red = welcomePackCounts(1, random);
    const std::vector<int> first = welcomePackItems(red, random);
    const std::vector<int> second = welcomePackItems(red, random);
    ASSERT_EQ(first.size(), 23u);
    EXPECT_EQ(std::count(first.begin(), first.end(), ITEM_STAR_ID), 10);
    EXPECT_EQ(std::count(first.begin(), first.end(), ITEM_BOMB_ID), 5);
    EXPECT_EQ(std::count(first.begin(), first.end(), ITEM_NUCLEAR_BOMB_ID), 2);
    EXPECT_EQ(std::count(first.begin(), first.end(), ITEM_LEFT_BLOWING_ID), 2);
    EXPECT_EQ(std::count(first.begin(), first.end(), ITEM_SLOW_FEEDER_ID), 2);
    EXPECT_EQ(std::count(first.begin(), first.end(), ITEM_COLOR_DESTROY_ID), 2);
    EXPECT_NE(first, second);
    EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), second.begin()));
}

class Welcome : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        resourceDir = art::builtAssetsRoot();  // the bags and the question's buttons
        startWithRewards();
    }
    // A run of the app as it ships its menu's rewards, into the menu.
    void startWithRewards() {
        makeApp();
        app->bindMenuRewards();
        startToMenu();
        eng->advance(400);
    }
    void swipe() {
        const double x = eng->content().centerX(), y = eng->content().centerY();
        eng->touch().dispatch(engine::TouchPhase::began, x, y - 60);
        eng->step();
        eng->touch().dispatch(engine::TouchPhase::ended, x, y + 60);
        eng->advance(2100);
    }
    nlohmann::json savedState() {
        std::ifstream in(dir / "state-data.lua");
        return nlohmann::json::parse(in, nullptr, false);
    }
    long long heldUnits() {
        long long units = app->holdings().getMoney();
        for (int id :
             {ITEM_BOMB_ID, ITEM_LEFT_BLOWING_ID, ITEM_SLOW_FEEDER_ID, ITEM_COLOR_DESTROY_ID, ITEM_NUCLEAR_BOMB_ID})
            units += app->holdings().getItemCount(id);
        return units;
    }
};

// The first menu opens the bags' wheel; the flag and the day are saved at
// once, before anything is granted.
TEST_F(Welcome, TheFirstMenuOpensTheBagsWheelAndSavesItsFlagAtOnce) {
    EXPECT_EQ(app->overlayState()["target"], "lucky-spin");
    EXPECT_TRUE(app->wheel().isOpen());
    const auto saved = savedState();
    EXPECT_EQ(saved["showedWelcomeBonus"], true);
    EXPECT_EQ(saved["dailyBonusAwarded"]["year"], 2023);  // the fixture's clock: 14 November 2023
    EXPECT_EQ(saved["dailyBonusAwarded"]["month"], 11);
    EXPECT_EQ(saved["dailyBonusAwarded"]["day"], 14);
    // The back key never leaves it.
    backKey();
    eng->advance(400);
    EXPECT_TRUE(app->wheel().isOpen());
}

// No puts the wheel back for another spin with the bag gone; Yes grants the
// bag's contents and closes the overlay; the menu goes on.
TEST_F(Welcome, NoSpinsAgainAndYesGrantsTheBag) {
    swipe();
    ASSERT_EQ(dialogs(), std::vector<std::string>{"welcomePackAwardConfirm"});
    const int pack = app->rewardState()["pack"].get<int>();
    EXPECT_EQ(pack, welcomePackForAngle(app->wheel().state()["result"].get<double>()));
    backKey();  // the question has no close button
    EXPECT_EQ(dialogs(), std::vector<std::string>{"welcomePackAwardConfirm"});
    ASSERT_TRUE(app->press("no"));
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(app->rewardState(), nullptr);
    EXPECT_TRUE(app->wheel().isReady());
    swipe();
    ASSERT_EQ(dialogs(), std::vector<std::string>{"welcomePackAwardConfirm"});
    const int chosen = app->rewardState()["pack"].get<int>();
    const long long before = heldUnits();
    ASSERT_TRUE(app->press("yes"));
    // The reveal throws and grants them one by one, then closes the overlay.
    eng->advance(12000);
    const long long got = heldUnits() - before;
    const long long least = chosen == 1 ? 23 : chosen == 4 ? 10 : 11;
    const long long most = chosen == 1 ? 23 : chosen == 4 ? 10 : 18;
    EXPECT_TRUE(got >= least && got <= most) << chosen << ": " << got;
    EXPECT_EQ(app->overlayState(), nullptr);
    EXPECT_FALSE(app->wheel().isOpen());
}

// Once in the life of the installation, even when the first run ended with
// the wheel still open.
TEST_F(Welcome, AnInterruptedPackNeverComesAgain) {
    ASSERT_TRUE(app->wheel().isOpen());
    startWithRewards();
    EXPECT_EQ(app->overlayState(), nullptr);
    EXPECT_FALSE(app->welcomeBonus().start([] {}));
}

}  // namespace
