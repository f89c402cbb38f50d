// The achievement rewards as the app grants them through the game service
// front: once per device, with their two banners.

#include "shell/achievement-rewards.h"
#include "levels/item-catalogue.h"
#include "shell-fixture.h"
#include "shell/banners.h"

namespace {

TEST(AchievementRewardTable, EachKindAndQuantityReadsAsTheBannerSaysIt) {
    EnglishText english;
    struct Case {
        AchievementId key;
        int itemId;
        int quantity;
        const char* title;
        const char* icon;
        std::string message;
    };
    // The power-up's title comes from the catalogue, so the expected messages follow a change of
    // its wording.
    const std::string nuke = createItem(ITEM_NUCLEAR_BOMB_ID, english).title;
    // Stars, power-ups, energies and lives all appear, and the power-up in both number forms: 1
    // reads "power-up" and 3 reads "power-ups".
    const Case cases[] = {
        {ACHIEVEMENT_ID_PLAYED_TUMBRIX_MODE, ITEM_STAR_ID, 5, "Chilled", "STAR", "You received 5 stars"},
        {ACHIEVEMENT_ID_REACHED_LEVEL_10, ITEM_NUCLEAR_BOMB_ID, 1, "Beginner", "NUCLEAR_BOMB",
         "You received 1 '" + nuke + "' power-up"},
        {ACHIEVEMENT_ID_REACHED_LEVEL_30, ITEM_NUCLEAR_BOMB_ID, 3, "Rookie", "NUCLEAR_BOMB",
         "You received 3 '" + nuke + "' power-ups"},
        {ACHIEVEMENT_ID_PLAYED_1000_LEVELS, ITEM_ENERGY_ID, 20, "Veteran", "SCORE_BOARD_ENERGY",
         "You received 20 energies"},
        {ACHIEVEMENT_ID_ACHIEVING_100_MIL_POINTS, ITEM_STAR_ID, 50, "Leader", "STAR", "You received 50 stars"},
        {ACHIEVEMENT_ID_SURVIVING_VIRUS, ITEM_ONE_LIFE_ID, 2, "Doctor in the House", "HEART_1", "You received 2 lives"},
        {ACHIEVEMENT_ID_PLAY_240S_FRENZY, ITEM_ENERGY_ID, 5, "Time Traveller", "SCORE_BOARD_ENERGY",
         "You received 5 energies"},
    };
    for (const Case& c : cases) {
        const auto entry = getReward(c.key, "id");
        ASSERT_TRUE(entry) << c.title;
        EXPECT_EQ(entry->itemId, c.itemId) << c.title;
        EXPECT_EQ(entry->quantity, c.quantity) << c.title;
        EXPECT_EQ(entry->achievement, c.title);
        EXPECT_EQ(entry->icon, c.icon) << c.title;
        EXPECT_EQ(rewardMessage(*entry, english), c.message);
    }
    // A quantity of one reads in the singular for every kind.
    for (auto [itemId, message] :
         {std::pair{ITEM_STAR_ID, "You received 1 star"}, std::pair{ITEM_ENERGY_ID, "You received 1 energy"},
          std::pair{ITEM_ONE_LIFE_ID, "You received 1 life"}}) {
        EXPECT_EQ(rewardMessage({"id", itemId, 1, "", ""}, english), message);
    }
    // -1 lies before the first key, ACHIEVEMENT_COUNT is one past the last and 99 is farther out;
    // the lookup has to return nothing for each of them.
    for (int bad : {-1, ACHIEVEMENT_COUNT, 99}) EXPECT_FALSE(getReward(static_cast<AchievementId>(bad), "id")) << bad;
}

class AchievementRewardsInApp : public ShellTest {
protected:
    // makeApp comes after the marks, so the app taken to the menu is one made when they were
    // already in place.
    void SetUp() override {
        ShellTest::SetUp();
        markModeHelpsShown();
        makeApp();
        startToMenu();
    }
    // Looked up through app on each call, because makeApp replaces the app and a kept reference
    // would point into the old one.
    Sgs& sgs() { return app->services().sgs; }
    nlohmann::json banner() { return app->banners().state(); }
};

TEST_F(AchievementRewardsInApp, TheFirstUnlockGrantsOncePerDeviceWithTheUnlockBannerThenTheRewardBanner) {
    const long long stars = app->holdings().getMoney();
    const int bolts = app->energy().getEnergy();
    const int lives = app->holdings().getLife();
    // The second round reports the same four achievements again, so the sums below have to come
    // from the first round alone. Each pays into a different stock: stars, energy, lives and
    // nuclear bombs.
    for (int i = 0; i < 2; ++i) {
        sgs().reportAchievement(sgs().idOf(ACHIEVEMENT_ID_PLAYED_PANIC_MODE));
        sgs().reportAchievement(sgs().idOf(ACHIEVEMENT_ID_PLAYED_50_LEVELS));
        sgs().reportAchievement(sgs().idOf(ACHIEVEMENT_ID_SURVIVING_BLOCK_STORM));
        sgs().reportAchievement(sgs().idOf(ACHIEVEMENT_ID_REACHED_LEVEL_20));
    }
    EXPECT_EQ(app->holdings().getMoney(), stars + 5);
    EXPECT_EQ(app->energy().getEnergy(), bolts + 2);
    EXPECT_EQ(app->holdings().getLife(), lives + 2);
    EXPECT_EQ(app->holdings().getItemCount(ITEM_NUCLEAR_BOMB_ID), 2);
    // Four unlocks bring two banners each, 8 in all; one is on show, which leaves 7 waiting. The
    // repeated reports add none.
    EXPECT_EQ(banner(), nlohmann::json({{"text", "Achievement 'Don't Panic!' unlocked"}, {"waiting", 7}}));
    // After 4.1 seconds the first banner has given way to the reward for the same achievement, so
    // the other unlocks do not come between the two banners of a pair.
    eng->advance(4100);
    EXPECT_EQ(banner()["text"], "You received 5 stars");

    // Another run on the same device grants nothing again.
    makeApp();
    startToMenu();
    const long long starsBefore = app->holdings().getMoney();
    sgs().reportAchievement(sgs().idOf(ACHIEVEMENT_ID_PLAYED_PANIC_MODE));
    EXPECT_EQ(app->holdings().getMoney(), starsBefore);
    EXPECT_EQ(banner()["waiting"], 0);
    EXPECT_TRUE(banner()["text"].is_null());
}

TEST_F(AchievementRewardsInApp, AnIdOutsideTheTwentySevenGrantsNothingAndShowsNoBanner) {
    const auto before = app->holdings().getMoney();
    const int bolts = app->energy().getEnergy();
    sgs().reportAchievement("no.such.achievement");
    AchievementRewards rewards(app->context());
    // The first call goes in through sgs with an unknown id. This one goes straight to the rewards
    // with a key one past the last, so their own handling of it is tested without sgs in front.
    rewards.unlockedAchievement(static_cast<AchievementId>(ACHIEVEMENT_COUNT), "no.such.achievement");
    EXPECT_EQ(app->holdings().getMoney(), before);
    EXPECT_EQ(app->energy().getEnergy(), bolts);
    EXPECT_TRUE(banner()["text"].is_null());
    EXPECT_EQ(banner()["waiting"], 0);
}

}  // namespace
