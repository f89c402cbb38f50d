/*
 * Checks which ads appear, and how often a video's callbacks run, on a clock that moves when a
 * test steps it. Most tests build a world around the local networks, mark videos ready, ask
 * hasCachedRewardedVideo, show a video and then finish it through the local card. The tests ask
 * before they show, as the answer and the showing are separate steps that can disagree. The last
 * two tests use scripted networks instead, to send events in orders a real video would not
 * produce.
 */
#include "player/ads.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "player/local-ads.h"

namespace {

// Members are built in declaration order: the timers need the clock, the local networks need the
// timers, and the ads need both. Keep that order, or a constructor receives an object that does
// not exist yet.
struct AdsWorld {
    explicit AdsWorld(BuildFlavour flavour = BuildFlavour::iOS)
        : ads(local.chartboost(), local.vungle(), &timers, flavour) {
        ads.init();
    }
    engine::Clock clock;
    engine::Timers timers{clock};
    LocalAds local{timers};
    Ads ads;
    int completed = 0;
    int dismissed = 0;

    // The clock moves before the timers fire, so a timer due on the new frame runs in that same
    // step.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.advanceFrame();
            timers.fire(clock.now());
        }
    }
    // The division drops a partial frame, so one is added: 5000 ms gives 300 + 1 = 301 frames. A
    // timer due exactly at the end has then fired.
    void advance(engine::Ms ms) { frames(static_cast<int>(ms * 60 / 1000) + 1); }
    // The callbacks capture this world, so it must outlive any video it shows.
    void showVideo() {
        ads.showVideo([this] { ++completed; }, [this] { ++dismissed; });
    }
};

TEST(Ads, EveryThirdLevelUpShowsAnInterstitial) {
    AdsWorld w;
    std::vector<std::vector<std::string>> shown;
    for (int i = 1; i <= 7; ++i) {
        w.ads.showLevelUpAd();
        // Taking the list after every call splits it by level-up; left to the end, it would show
        // how many ads appeared but not when.
        shown.push_back(w.local.takeShown());
    }
    const std::vector<std::string> none, one{"levelUp"};
    EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{none, none, one, none, none, one, none}));
    // The count starts over at each ad: calls 3 and 6 show one, so the seventh leaves it at 1.
    EXPECT_EQ(w.ads.levelUpCount(), 1);
}

TEST(Ads, AnInterstitialCardClosesOnlyOnceItsCloseButtonShows) {
    AdsWorld w;
    w.ads.showAd("menu");
    ASSERT_TRUE(w.local.card());
    EXPECT_EQ(w.local.card()->location, "menu");
    // Too early: the card refuses to close and stays up until the delay has passed.
    EXPECT_FALSE(w.local.close());
    w.advance(LocalAds::AD_CLOSE_DELAY);
    EXPECT_TRUE(w.local.card()->closable);
    EXPECT_TRUE(w.local.close());
    EXPECT_FALSE(w.local.card());
    w.ads.showMoreApps();
    EXPECT_EQ(w.local.takeShown(), (std::vector<std::string>{"menu", "moreApps"}));
}

TEST(Ads, WhichVideosAreReadyPerBuild) {
    struct Case {
        BuildFlavour flavour;
        bool chartboost, vungle;
        RewardedVideoState answer;
    };
    // The Amazon and desktop rows with Vungle ready still expect false for it, so the build
    // decides as well as the network.
    for (const Case& c :
         {Case{BuildFlavour::iOS, false, true, {true, true}}, Case{BuildFlavour::android, true, false, {true, false}},
          Case{BuildFlavour::amazon, false, true, {false, false}},
          Case{BuildFlavour::amazon, true, true, {true, false}},
          Case{BuildFlavour::desktop, false, true, {false, false}},
          Case{BuildFlavour::desktop, true, false, {true, false}}}) {
        SCOPED_TRACE(std::string(flavourName(c.flavour)));
        AdsWorld w(c.flavour);
        w.local.setVideoReady(AdNetworkId::chartboost, c.chartboost);
        w.local.setVideoReady(AdNetworkId::vungle, c.vungle);
        EXPECT_EQ(w.ads.hasCachedRewardedVideo(), c.answer);
    }
}

TEST(Ads, BothReadyPlaysChartboostAndKeepsVungleForNextTime) {
    AdsWorld w;
    w.local.setVideoReady(AdNetworkId::chartboost, true);
    w.local.setVideoReady(AdNetworkId::vungle, true);
    ASSERT_EQ(w.ads.hasCachedRewardedVideo(), (RewardedVideoState{true, true}));
    w.showVideo();
    EXPECT_EQ(w.local.card()->network, AdNetworkId::chartboost);
    EXPECT_TRUE(w.local.completeVideo());
    // Chartboost still reports ready after its video, so the next choice of Vungle is a matter of
    // turns and not of Chartboost having run out.
    EXPECT_EQ(w.ads.hasCachedRewardedVideo(), (RewardedVideoState{true, true}));
    w.showVideo();
    EXPECT_EQ(w.local.card()->network, AdNetworkId::vungle);
    EXPECT_EQ(w.local.takeShown(), (std::vector<std::string>{"video:chartboost", "video:vungle"}));
}

TEST(Ads, AVideoWatchedOrSkippedAnswersEachCallbackAtMostOnce) {
    struct Case {
        const char* how;
        int completed;
    };
    // The three ways a video ends: left to run on the clock, completed at once, or skipped.
    // Skipping earns no reward, but all three dismiss exactly once.
    for (const Case& c : {Case{"watched", 1}, Case{"complete", 1}, Case{"skip", 0}}) {
        SCOPED_TRACE(c.how);
        AdsWorld w;
        w.local.setVideoReady(AdNetworkId::chartboost, true);
        w.ads.hasCachedRewardedVideo();
        w.showVideo();
        const std::string how = c.how;
        if (how == "watched") {
            w.advance(LocalAds::AD_CLOSE_DELAY);
            EXPECT_EQ(w.completed, 1);  // the reward at the video's end, before it is closed
            EXPECT_EQ(w.dismissed, 0);
            EXPECT_TRUE(w.local.close());
        } else if (how == "complete") {
            EXPECT_TRUE(w.local.completeVideo());
        } else {
            EXPECT_TRUE(w.local.skipVideo());
        }
        EXPECT_EQ(w.completed, c.completed);
        EXPECT_EQ(w.dismissed, 1);
        // Nothing more comes of it.
        EXPECT_FALSE(w.local.completeVideo());
        // Five more seconds would bring out a callback still waiting on a timer.
        w.advance(5000);
        EXPECT_EQ(w.completed, c.completed);
        EXPECT_EQ(w.dismissed, 1);
    }
}

TEST(Ads, AVideoThatCannotPlayIsDismissedOnTheNextFrame) {
    struct Case {
        const char* name;
        bool readyWhenAsked;
        bool readyWhenShown;
    };
    for (const Case& c : {Case{"none ready", false, false}, Case{"gone before it is shown", true, false}}) {
        SCOPED_TRACE(c.name);
        AdsWorld w;
        w.local.setVideoReady(AdNetworkId::vungle, c.readyWhenAsked);
        w.ads.hasCachedRewardedVideo();
        // In the second case the video vanishes between the question and the showing, so the
        // earlier "ready" answer is out of date by the time showVideo runs.
        w.local.setVideoReady(AdNetworkId::vungle, c.readyWhenShown);
        w.showVideo();
        EXPECT_EQ(w.dismissed, 0);  // not inside the call: the caller's flow is still running
        EXPECT_FALSE(w.local.card());
        w.frames(1);
        EXPECT_EQ(w.dismissed, 1);
        EXPECT_EQ(w.completed, 0);
        // Ten further frames show that the dismissal is not repeated.
        w.frames(10);
        EXPECT_EQ(w.dismissed, 1);
    }
}

TEST(Ads, ALaterRequestReplacesTheCallbacksOfAnEarlierOne) {
    AdsWorld w;
    int firstCompleted = 0, firstDismissed = 0;
    w.local.setVideoReady(AdNetworkId::chartboost, true);
    w.ads.hasCachedRewardedVideo();
    w.ads.showVideo([&] { ++firstCompleted; }, [&] { ++firstDismissed; });
    // The first video is never finished. Readiness is set again so that the second request has a
    // video to play.
    w.local.setVideoReady(AdNetworkId::chartboost, true);
    w.ads.hasCachedRewardedVideo();
    w.showVideo();
    EXPECT_TRUE(w.local.completeVideo());
    w.advance(5000);
    // Neither of the first pair may run, even though a video was shown for it; the finished video
    // answers the second pair.
    EXPECT_EQ(firstCompleted + firstDismissed, 0);
    EXPECT_EQ(w.completed, 1);
    EXPECT_EQ(w.dismissed, 1);
}

// A network that sends whatever events the test asks for.
struct ScriptedNetwork : AdNetwork {
    // Keeps the listener so a test can send events through it. The pointer is null until init has
    // run and is not owned, so the Ads object must still be alive when it is used.
    void start(const AdNetworkSetup& s, AdNetworkListener& l) override {
        listener = &l;
        setup = s;
        ++starts;
    }
    // Always ready and always able to show, yet it sends nothing by itself: any callback counted
    // comes from an event the test sent.
    bool hasRewardedVideo() override { return true; }
    bool showRewardedVideo() override { return true; }
    AdNetworkListener* listener = nullptr;
    AdNetworkSetup setup;
    int starts = 0;
};

TEST(Ads, EventsWithNoVideoStartedOrFromAnotherNetworkDoNothing) {
    engine::Clock clock;
    engine::Timers timers{clock};
    ScriptedNetwork chartboost, vungle;
    AdSettings settings;
    settings.chartboostiOS = {"cb-id", "cb-sig"};
    settings.vungleiOS = "12345";
    Ads ads(chartboost, vungle, &timers, BuildFlavour::iOS, settings);
    ads.init();
    EXPECT_EQ(chartboost.setup.appId, "cb-id");
    EXPECT_EQ(vungle.setup.appId, "12345");
    // No video has been requested yet, so there is no callback to run; these events must also
    // leave nothing behind for the request below.
    chartboost.listener->videoRewarded(AdNetworkId::chartboost);
    chartboost.listener->videoClosed(AdNetworkId::chartboost);
    int completed = 0, dismissed = 0;
    ads.hasCachedRewardedVideo();
    ads.showVideo([&] { ++completed; }, [&] { ++dismissed; });
    // Both networks are ready and the first turn is Chartboost's, so Vungle's events do not belong
    // to the video being played.
    vungle.listener->videoRewarded(AdNetworkId::vungle);
    vungle.listener->videoClosed(AdNetworkId::vungle);
    EXPECT_EQ(completed + dismissed, 0);
    chartboost.listener->videoRewarded(AdNetworkId::chartboost);
    // Reward and close are each sent twice, and the counts below must still be one.
    chartboost.listener->videoRewarded(AdNetworkId::chartboost);
    chartboost.listener->videoClosed(AdNetworkId::chartboost);
    chartboost.listener->videoClosed(AdNetworkId::chartboost);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(dismissed, 1);
    // Each resume starts Chartboost's connection again.
    ads.onResume();
    EXPECT_EQ(chartboost.starts, 2);
    // Resuming leaves Vungle alone: its one start is the one from init.
    EXPECT_EQ(vungle.starts, 1);
}

TEST(Ads, TheAmazonBuildNeverStartsVungle) {
    engine::Clock clock;
    engine::Timers timers{clock};
    ScriptedNetwork chartboost, vungle;
    Ads ads(chartboost, vungle, &timers, BuildFlavour::amazon);
    ads.init();
    EXPECT_EQ(vungle.starts, 0);
    // Chartboost's start proves that init did its work, so Vungle's zero is a choice made for this
    // build.
    EXPECT_EQ(chartboost.starts, 1);
}

}  // namespace
