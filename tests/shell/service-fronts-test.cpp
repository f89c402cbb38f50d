// The service fronts as the app wires them: the stars the holdings gain
// count towards the star achievements, and the feed post at an overflow
// links to the running build's store page.
#include "shell-fixture.h"
#include "shell/controller-session.h"

namespace {

class ServiceFronts : public ShellTest {
protected:
    // The flag is written before makeApp() because the app reads the saved state once it runs. The
    // controller session goes in after it, as makeApp() installs the recording session each time.
    // A second call in one test builds a new app over the same documents.
    void start(BuildFlavour flavour) {
        markModeHelpsShown();
        makeApp(*engine::findDeviceProfile("desktop"), flavour);
        app->setGameSession(std::make_unique<ControllerSession>(app->context()));
        startToMenu();
    }
    long long starsCollected() { return app->services().sgs.counter("starsCollected"); }
    bool reported(AchievementId key) {
        const Sgs& sgs = app->services().sgs;
        return app->services().gameService.unlocked().contains(sgs.idOf(key));
    }
};

TEST_F(ServiceFronts, StarsAddedToTheHoldingsCountAndSpendingNeverLowersTheCount) {
    start(BuildFlavour::desktop);
    const long long before = starsCollected();
    app->holdings().addMoney(600);
    EXPECT_EQ(starsCollected(), before + 600);
    EXPECT_FALSE(reported(ACHIEVEMENT_ID_COLLECTING_1K_STARS));
    // Spending 500 of the stars, then adding 0 and -50, leaves the count at 600 over `before`. The
    // 400 added next makes it 1000, which unlocks the achievement.
    ASSERT_TRUE(app->holdings().deductMoney(500));
    app->holdings().addMoney(0);
    app->holdings().addMoney(-50);
    EXPECT_EQ(starsCollected(), before + 600);
    app->holdings().addMoney(400);
    EXPECT_EQ(starsCollected(), before + 1000);
    EXPECT_TRUE(reported(ACHIEVEMENT_ID_COLLECTING_1K_STARS));
    // Kept in `audit` for the next run.
    EXPECT_EQ(app->gameData().loadAudit()->value("starsCollected", 0LL), before + 1000);
}

TEST_F(ServiceFronts, TheOverflowPostLinksToTheRunningBuildsStorePage) {
    struct Case {
        BuildFlavour flavour;
        // A pointer to member, so a row can name its setting before the app exists. It is read
        // from the running app's context once the post is made.
        std::string AppSettings::*page;
    };
    for (const Case& c : {Case{BuildFlavour::android, &AppSettings::googlePlayUrl},
                          Case{BuildFlavour::iOS, &AppSettings::appStoreUrl}}) {
        SCOPED_TRACE(std::string(flavourName(c.flavour)));
        start(c.flavour);
        startGame("frenzy");
        // Nothing is played, so the board fills by itself; the loop gives it up to 100 virtual
        // seconds and stops at the first dialog.
        for (int i = 0; i < 100 && dialogs().empty(); ++i) eng->advance(1000);
        ASSERT_EQ(dialogs(), std::vector<std::string>{"gameOver"});
        const auto posts = app->services().socialNetwork.posts();
        ASSERT_EQ(posts.size(), 1u);
        EXPECT_EQ(posts[0].link, app->context().app.*c.page);
        EXPECT_EQ(posts[0].name, "Prismora");
    }
}

}  // namespace
