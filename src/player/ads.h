#pragma once
// Ads: the front to the ad networks. Chartboost serves interstitials,
// rewarded videos and the more-apps page on every build; Vungle serves
// rewarded videos on the iOS and Google Play builds. The front counts the
// level-up interstitials, answers which videos are ready, plays one with a
// reward and a dismissal callback, and starts Chartboost again at each
// resume.
//
// One video request is pending at a time: a new request replaces the
// callbacks of an earlier one, which then never fire; each callback runs at
// most once; an event with no video started does nothing. A video that
// cannot be played (none ready, or the network refuses) is answered with its
// dismissal on the next frame, so the game goes on.

#include <functional>
#include <optional>
#include <string>

#include "platform/timers.h"
#include "player/ad-network.h"
#include "player/build-flavour.h"

struct RewardedVideoState {
    bool ready = false;        // any rewarded video is ready
    bool vungleReady = false;  // the ready one is of the kind offered first
    bool operator==(const RewardedVideoState&) const = default;
};

class Ads : private AdNetworkListener {
public:
    // Without timers, a video that cannot play is dismissed at once.
    Ads(AdNetwork& chartboost, AdNetwork& vungle, engine::Timers* timers, BuildFlavour flavour = BuildFlavour::desktop,
        AdSettings settings = {});
    ~Ads() override;
    Ads(const Ads&) = delete;
    Ads& operator=(const Ads&) = delete;

    // Starts both networks (Vungle only where the build has it) and caches.
    void init();
    // The app came back: Chartboost's connection is started again.
    void onResume();
    void cache();

    RewardedVideoState hasCachedRewardedVideo();
    // An interstitial at a Chartboost location ("menu", "overflow", ...).
    void showAd(const std::string& location = "Default");
    // An interstitial at every third call of the run.
    void showLevelUpAd();
    void showVideo(std::function<void()> onCompleted, std::function<void()> onDismissed);
    void showMoreApps();

    int levelUpCount() const { return levelUpCount_; }
    bool hasVungle() const { return hasVungle_; }

private:
    struct Request {
        AdNetworkId network;
        std::function<void()> completed;
        std::function<void()> dismissed;
    };

    void videoCached(AdNetworkId network) override;
    void videoRewarded(AdNetworkId network) override;
    void videoClosed(AdNetworkId network) override;
    bool vungleReady();
    void dismissNextFrame();
    AdNetworkSetup chartboostSetup() const;

    AdNetwork& chartboost_;
    AdNetwork& vungle_;
    engine::Timers* timers_;
    BuildFlavour flavour_;
    AdSettings settings_;
    bool hasVungle_;
    bool hasChartboostCache_ = false;
    bool hasVungleCache_ = false;
    int levelUpCount_ = 0;
    std::optional<Request> request_;
    engine::TimerId dismissTimer_;
};
