/*
 * Checks when the rating prompt opens, which options it lists and what each of them does. startDue
 * writes a saved state, makes an app of one build flavour from it and goes to the menu, where a
 * prompt that is due opens by itself as the appRater dialog. The tests then press options by name.
 * Using one sets its flag in the saved state, and the list drops it at the next refresh, which
 * comes after REFRESH_DELAY or, for a successful share, at once.
 */
#include <fstream>

#include "shell-fixture.h"
#include "shell/app-rater.h"

namespace {

struct RatingPrompt : ShellTest {
    // A run of a build with the prompt due (a count carried over).
    void startDue(BuildFlavour flavour,
                  const std::string& state = R"({"showedWelcome": true, "rewardCheckCount": 10})") {
        // A returning player whose gift of the day is behind them.
        Record saved = Record::parse(state);
        // Without this the daily bonus could open in place of the prompt. The constant is a bare
        // key and value, so the braces are added here, and update overwrites a key the state
        // already has.
        saved.update(Record::parse(std::string("{") + kTodaysGiftGiven + "}"));
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before makeApp starts an app on it.
        std::ofstream(dir / "state-data.lua") << saved.dump();
        makeApp(*engine::findDeviceProfile("desktop"), flavour);
        eng->urls().setHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        startToMenu();
        eng->advance(400);
    }
    // Asks the rater for its current options instead of reading the screen, and keeps their order.
    std::vector<std::string> frames() {
        std::vector<std::string> out;
        for (const AppRaterOption& o : app->rater().getAvailableOptions()) out.push_back(o.frame);
        return out;
    }
    std::vector<std::string> opened;
};

TEST_F(RatingPrompt, IsDueOnlyAtANonZeroMultipleOfTenAndEveryTimeItIsAsked) {
    struct Case {
        const char* state;
        bool due;
        nlohmann::json countAfter;
    };
    // A count of 20 divides by ten and prompts, while 15 leaves 5 and does not. Zero is excluded
    // although it divides too, and a missing count or one that is text ends up as the number 0.
    for (const Case& c : {Case{R"({"showedWelcome": true})", false, 0},
                          Case{R"({"showedWelcome": true, "rewardCheckCount": 0})", false, 0},
                          Case{R"({"showedWelcome": true, "rewardCheckCount": 15})", false, 15},
                          Case{R"({"showedWelcome": true, "rewardCheckCount": "ten"})", false, 0},
                          Case{R"({"showedWelcome": true, "rewardCheckCount": 20})", true, 20}}) {
        SCOPED_TRACE(c.state);
        startDue(BuildFlavour::desktop, c.state);
        EXPECT_EQ(app->dialogState(), c.due ? nlohmann::json{"appRater"} : nlohmann::json::array());
        EXPECT_EQ(app->rater().checkOptions().has_value(), c.due);
        // Asked a second time on purpose: asking must not use the prompt up or move the count.
        EXPECT_EQ(app->rater().checkOptions().has_value(), c.due);
        EXPECT_EQ(app->records().state["rewardCheckCount"], c.countAfter);
    }
}

TEST_F(RatingPrompt, OffersSharingOnlyWhereTheSocialNetworkIs) {
    const std::vector<std::string> four{"rate-app", "like-taliven", "like-game", "follow-taliven"};
    std::vector<std::string> five = four;
    // Sharing comes last where it is offered, and comparing whole lists checks the order as well.
    five.push_back("share-facebook");
    for (auto [flavour, expected] : {std::pair{BuildFlavour::desktop, four}, std::pair{BuildFlavour::amazon, four},
                                     std::pair{BuildFlavour::iOS, five}, std::pair{BuildFlavour::android, five}}) {
        SCOPED_TRACE(std::string(flavourName(flavour)));
        startDue(flavour);
        EXPECT_EQ(frames(), expected);
    }
}

TEST_F(RatingPrompt, EachPageOptionOpensItsPageOnceAndLeavesTheListASecondLater) {
    startDue(BuildFlavour::iOS);
    // Stays valid through the loop because this test makes no further app after startDue.
    const AppSettings& s = app->context().app;
    struct Case {
        const char* option;
        const char* flag;
        std::string page;
    };
    for (const Case& c :
         {Case{"rate-app", "didRateApp", s.rateAppUrl}, Case{"like-taliven", "didLikeTaliven", s.fbUrl},
          Case{"like-game", "didLikeApp", s.fbPrismoraUrl}, Case{"follow-taliven", "didFollowTwitter", s.twitterUrl}}) {
        SCOPED_TRACE(c.option);
        ASSERT_TRUE(app->press(c.option));
        EXPECT_EQ(opened.back(), c.page);
        // Saved at the press and not at the refresh, so the use is kept even if the prompt is
        // closed in between.
        EXPECT_EQ((*app->gameData().loadState())[c.flag], true);
        EXPECT_TRUE(app->press(c.option));  // still listed until the refresh
        // Goes 20 ms past the delay, so the refresh has surely run before the option is pressed
        // again.
        eng->advance(AppRater::REFRESH_DELAY + 20);
        EXPECT_FALSE(app->press(c.option));
    }
    // The four page options are used up by now, and only the one that needs a login is left.
    EXPECT_EQ(frames(), std::vector<std::string>{"share-facebook"});
}

TEST_F(RatingPrompt, ClosingThePromptEndsItsPendingRefresh) {
    startDue(BuildFlavour::desktop);
    const std::size_t timersBefore = app->timers().registeredCount();
    ASSERT_TRUE(app->press("rate-app"));
    EXPECT_TRUE(opened.empty());  // no store on the desktop
    // The press adds exactly one timer, the refresh; the count taken before it shows below that
    // closing removes it again.
    EXPECT_EQ(app->timers().registeredCount(), timersBefore + 1);
    ASSERT_TRUE(app->press("close"));
    EXPECT_EQ(app->timers().registeredCount(), timersBefore);
    // Runs past the moment the refresh was due, so one that was still alive could bring the dialog
    // or the overlay back.
    eng->advance(AppRater::REFRESH_DELAY + 400);
    EXPECT_EQ(app->dialogState(), nlohmann::json::array());
    EXPECT_EQ(app->overlayState(), nullptr);
}

TEST_F(RatingPrompt, SharingLogsInFirstAndPostsOnlyOnSuccess) {
    startDue(BuildFlavour::android);
    auto& network = app->services().socialNetwork;
    // Both ways of not logging in run in one session. The option has to survive each refresh, or
    // the next press on it would fail.
    for (LoginOutcome failed : {LoginOutcome::failed, LoginOutcome::cancelled}) {
        ASSERT_TRUE(app->press("share-facebook"));
        // The login waits for an answer from the test, and nothing may be posted before a
        // successful one.
        ASSERT_TRUE(network.answerLogin(failed));
        eng->advance(AppRater::REFRESH_DELAY + 20);
        EXPECT_TRUE(network.posts().empty());
        EXPECT_EQ(frames().back(), "share-facebook");
    }
    ASSERT_TRUE(app->press("share-facebook"));
    ASSERT_TRUE(network.answerLogin(LoginOutcome::loggedIn));
    EXPECT_FALSE(app->press("share-facebook"));  // refreshed at once
    const auto posts = network.posts();
    ASSERT_EQ(posts.size(), 1u);
    const FeedPost& post = posts[0];
    EXPECT_EQ(post.message, "Checkout this fun and challenging Prismora.");
    // This run is the Android build, so the post links to that build's store page.
    EXPECT_EQ(post.link, app->context().app.googlePlayUrl);
    EXPECT_EQ(post.picture, Facebook::DEFAULT_IMAGE_URL);
    EXPECT_EQ(app->records().state["didShareFB"], true);
    EXPECT_EQ(app->records().state["didEnableFacebook"], true);
}

TEST_F(RatingPrompt, WithEveryOptionUsedItNoLongerOpens) {
    // A count of 30 would make the prompt due, but the four flags cover all the options of the
    // desktop build. With nothing left to offer, checkOptions gives no value and the menu opens no
    // dialog.
    startDue(BuildFlavour::desktop,
             R"({"showedWelcome": true, "rewardCheckCount": 30, "didRateApp": true, "didLikeTaliven": true,
                 "didLikeApp": true, "didFollowTwitter": true})");
    EXPECT_EQ(app->dialogState(), nlohmann::json::array());
    EXPECT_FALSE(app->rater().checkOptions());
}

}  // namespace
