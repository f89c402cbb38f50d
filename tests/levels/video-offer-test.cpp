/*
 * Plays the rewarded-video offer through a whole level world: which network is ready decides
 * whether the player is asked first, then the video is finished or skipped, and stars and a
 * thank-you message follow only a finished one. The parameterised test walks every such path and
 * counts how often the caller's continuation runs. The separate flow tests cover no video at all,
 * both networks ready, and a game over that has to wait for the offer.
 */
#include <gtest/gtest.h>

#include "game-support/level-world.h"

namespace {

enum class Press { none, yes, no };
enum class Watch { toTheEnd, skipped };

// One path through the offer: what is ready, what the player does, and what must come of it. Watch
// matters only where a video actually opens; with press no it is ignored.
struct VideoCase {
    const char* name;
    bool chartboost;
    bool vungle;
    Watch watch;
    Press press;
    bool goneBeforeYes;  // the video is no longer ready when the player says yes
    bool offered;        // a yes-or-no dialog opened
    long long stars;
    bool thankYou;
};

class VideoOffer : public ::testing::TestWithParam<VideoCase> {};

// Follows the path in the order the player meets it: offer, answer, video, reward, message. The
// continuation must run once at the end of each path, and not earlier while a video or message is
// still up.
TEST_P(VideoOffer, ContinuesExactlyOnceAndThanksOnlyForStars) {
    const VideoCase& c = GetParam();
    LevelWorld w;
    w.ads.setVideoReady(AdNetworkId::chartboost, c.chartboost);
    w.ads.setVideoReady(AdNetworkId::vungle, c.vungle);
    int continued = 0;
    ASSERT_TRUE(w.lm.checkVideoAds([&] { ++continued; }));

    // Must be an ASSERT: the result of lastOf is dereferenced right after, so the test has to end
    // here if no dialog was opened.
    ASSERT_EQ(w.dialogs.countOf("yesNo"), c.offered ? 1 : 0);
    if (c.offered) {
        const ModalParams& offer = w.dialogs.lastOf("yesNo")->params;
        EXPECT_EQ(offer.title, "Free Stars");
        EXPECT_EQ(offer.text, "Watch a video to earn 5 Stars?");
        // Both networks lose their video between the question and the answer, so yes finds nothing
        // to play.
        if (c.goneBeforeYes) {
            w.ads.setVideoReady(AdNetworkId::chartboost, false);
            w.ads.setVideoReady(AdNetworkId::vungle, false);
        }
        if (c.press == Press::yes) offer.onConfirmedYes();
        if (c.press == Press::no) offer.onConfirmedNo();
    }
    // No card is up after a no, or after a yes that came too late; those paths go straight on to
    // the final counts.
    if (w.ads.card()) {
        EXPECT_EQ(w.ads.card()->kind, AdCard::Kind::video);
        EXPECT_EQ(continued, 0);  // the video plays first
        if (c.watch == Watch::toTheEnd) w.ads.completeVideo();
        if (c.watch == Watch::skipped) w.ads.skipVideo();
    }
    // A video that could not play is answered on the next frame.
    w.advance(20);
    EXPECT_EQ(w.holdings.getMoney(), c.stars);
    ASSERT_EQ(w.dialogs.countOf("messege"), c.thankYou ? 1 : 0);
    if (c.thankYou) {
        const ModalParams& thanks = w.dialogs.lastOf("messege")->params;
        EXPECT_EQ(thanks.title, "Thank you");
        EXPECT_EQ(thanks.text, "You\u2019ve earned 5 Stars");
        EXPECT_EQ(continued, 0);  // not before the message closes
        // Closing the message twice must still continue only once, as the count below shows.
        thanks.onSceneClose();
        thanks.onSceneClose();
    }
    EXPECT_EQ(continued, 1);
    if (c.offered && c.press == Press::yes && !c.goneBeforeYes) {
        // Saying yes again (a second tap) continues no further.
        w.dialogs.lastOf("yesNo")->params.onConfirmedNo();
        // The call above is the dialog's no answer, given after yes had already led to a video;
        // the count stays at 1.
        EXPECT_EQ(continued, 1);
    }
}

// The values fill VideoCase by position, and goneBeforeYes and offered are neighbouring bools, so
// swapping them would still compile. Chartboost alone plays without asking, while Vungle, alone or
// beside it, brings up the question. The names become test names, so they must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryAnswer, VideoOffer,
    ::testing::Values(
        VideoCase{"chartboostRewarded", true, false, Watch::toTheEnd, Press::none, false, false, 5, true},
        VideoCase{"chartboostClosedEarly", true, false, Watch::skipped, Press::none, false, false, 0, false},
        VideoCase{"vungleYesRewarded", false, true, Watch::toTheEnd, Press::yes, false, true, 5, true},
        VideoCase{"vungleYesClosedEarly", false, true, Watch::skipped, Press::yes, false, true, 0, false},
        VideoCase{"vungleNo", false, true, Watch::toTheEnd, Press::no, false, true, 0, false},
        VideoCase{"vungleGoneBeforeYes", false, true, Watch::toTheEnd, Press::yes, true, true, 0, false},
        VideoCase{"bothYesPlaysChartboost", true, true, Watch::toTheEnd, Press::yes, false, true, 5, true}),
    [](const auto& test) { return std::string(test.param.name); });

// With false the callback is dropped, so it is the caller who has to go on.
TEST(VideoOfferFlow, NoVideoAnswersFalseAndContinuesNothing) {
    LevelWorld w;
    int continued = 0;
    EXPECT_FALSE(w.lm.checkVideoAds([&] { ++continued; }));
    EXPECT_EQ(continued, 0);
    EXPECT_TRUE(w.dialogs.opened.empty());
}

TEST(VideoOfferFlow, BothReadyPlaysChartboostAndKeepsVungle) {
    LevelWorld w;
    w.ads.setVideoReady(AdNetworkId::chartboost, true);
    w.ads.setVideoReady(AdNetworkId::vungle, true);
    w.lm.checkVideoAds([] {});
    w.dialogs.lastOf("yesNo")->params.onConfirmedYes();
    EXPECT_EQ(w.ads.takeShown(), std::vector<std::string>{"video:chartboost"});
    // The video is neither completed nor skipped at this point, and both networks still report one
    // ready.
    EXPECT_EQ(w.ctx.ads.hasCachedRewardedVideo(), (RewardedVideoState{true, true}));
}

// Chartboost alone plays without a question, so completing the card is enough to reach the
// thank-you message. Only closing that message starts the half-second wait for the game-over
// dialog.
TEST(VideoOfferFlow, OverflowWithVideoOpensTheDialogHalfASecondAfterTheThanks) {
    LevelWorld w;
    w.startGame(GameMode::GAME_MODE_TUMBRIX);
    w.ads.setVideoReady(AdNetworkId::chartboost, true);
    w.lm.gameOver();
    w.ads.completeVideo();
    EXPECT_EQ(w.ads.takeShown(), std::vector<std::string>{"video:chartboost"});  // no interstitial
    ASSERT_EQ(w.dialogs.countOf("gameOver"), 0);
    w.dialogs.lastOf("messege")->params.onSceneClose();
    w.advance(400);
    EXPECT_EQ(w.dialogs.countOf("gameOver"), 0);
    // 400 ms after the close is too early, 600 ms is past the half second. The further 2000 ms
    // show that no second dialog follows.
    w.advance(200);
    EXPECT_EQ(w.dialogs.countOf("gameOver"), 1);
    w.advance(2000);
    EXPECT_EQ(w.dialogs.countOf("gameOver"), 1);
}

}  // namespace
