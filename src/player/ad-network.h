#pragma once
// AdNetwork: what the ads front asks of one ad network's client (Chartboost,
// Vungle): start it, cache, whether a rewarded video is ready, show an
// interstitial at a location, a rewarded video or the more-apps page. The
// client answers through AdNetworkListener. The default has nothing to show.

#include <string>

enum class AdNetworkId { chartboost, vungle };

class AdNetworkListener {
public:
    virtual ~AdNetworkListener() = default;
    // A rewarded video was cached (Vungle's ad-cached event).
    virtual void videoCached(AdNetworkId /*network*/) {}
    // The player earned the video's reward (Chartboost's reward event,
    // Vungle's completed view).
    virtual void videoRewarded(AdNetworkId /*network*/) {}
    // The video was closed (Chartboost's closed, Vungle's ended event).
    virtual void videoClosed(AdNetworkId /*network*/) {}
};

// The application id and signature a network starts with (settings of
// each build; none is built in).
struct AdNetworkSetup {
    std::string appId;
    std::string appSignature;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void start(const AdNetworkSetup& /*setup*/, AdNetworkListener& /*listener*/) {}
    virtual void cache() {}
    virtual bool hasRewardedVideo() { return false; }
    virtual void showInterstitial(const std::string& /*location*/) {}
    // False when no video could be played (then no event will come).
    virtual bool showRewardedVideo() { return false; }
    virtual void showMoreApps() {}
};

// The ad networks' ids and signatures of each build (settings, empty).
struct AdSettings {
    AdNetworkSetup chartboostiOS = {};
    AdNetworkSetup chartboostGooglePlay = {};
    AdNetworkSetup chartboostAmazon = {};
    // The App Store id on iOS, the package id on Google Play; none on Amazon.
    std::string vungleiOS = {};
    std::string vungleGooglePlay = {};
};
