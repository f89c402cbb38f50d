/*
 * Passes the game's ad requests to two networks and turns their events into the callbacks of the
 * one pending request. showVideo picks a network, stores the request and then starts playback;
 * events from the other network are ignored. The Chartboost flag is set only by
 * hasCachedRewardedVideo, so that has to be called before showVideo for Chartboost to be chosen.
 */
#include "player/ads.h"

#include <utility>

Ads::Ads(AdNetwork& chartboost, AdNetwork& vungle, engine::Timers* timers, BuildFlavour flavour, AdSettings settings)
    : chartboost_(chartboost),
      vungle_(vungle),
      timers_(timers),
      flavour_(flavour),
      settings_(std::move(settings)),
      hasVungle_(flavour == BuildFlavour::iOS || flavour == BuildFlavour::android) {}

// The timer's callback captures this object, so it must not outlive it.
Ads::~Ads() {
    if (timers_) timers_->cancel(dismissTimer_);
}

AdNetworkSetup Ads::chartboostSetup() const {
    // The Amazon build first, then iOS, then Android (the desktop as Android).
    if (flavour_ == BuildFlavour::amazon) return settings_.chartboostAmazon;
    if (flavour_ == BuildFlavour::iOS) return settings_.chartboostiOS;
    return settings_.chartboostGooglePlay;
}

void Ads::init() {
    chartboost_.start(chartboostSetup(), *this);
    cache();
    if (hasVungle_) {
        const std::string& id = flavour_ == BuildFlavour::iOS ? settings_.vungleiOS : settings_.vungleGooglePlay;
        vungle_.start(AdNetworkSetup{id, {}}, *this);
    }
}

void Ads::onResume() { chartboost_.start(chartboostSetup(), *this); }

void Ads::cache() { chartboost_.cache(); }

bool Ads::vungleReady() { return hasVungle_ && (hasVungleCache_ || vungle_.hasRewardedVideo()); }

RewardedVideoState Ads::hasCachedRewardedVideo() {
    hasChartboostCache_ = chartboost_.hasRewardedVideo();
    const bool vungle = vungleReady();
    return RewardedVideoState{hasChartboostCache_ || vungle, vungle};
}

void Ads::showAd(const std::string& location) { chartboost_.showInterstitial(location); }

// Calls one and two only count; the third shows the ad and starts the count again.
void Ads::showLevelUpAd() {
    if (++levelUpCount_ >= 3) {
        levelUpCount_ = 0;
        showAd("levelUp");
    }
}

void Ads::showMoreApps() { chartboost_.showMoreApps(); }

void Ads::showVideo(std::function<void()> onCompleted, std::function<void()> onDismissed) {
    // A dismissal still waiting would answer whichever request is stored when it fires, and so end
    // the new one.
    if (timers_) timers_->cancel(dismissTimer_);
    AdNetwork* network = nullptr;
    AdNetworkId id = AdNetworkId::chartboost;
    if (hasChartboostCache_) {
        // One answer is good for one video: until readiness is asked again, the next call turns to
        // Vungle.
        hasChartboostCache_ = false;
        network = &chartboost_;
    } else if (vungleReady()) {
        hasVungleCache_ = false;
        network = &vungle_;
        id = AdNetworkId::vungle;
    }
    // Stored before playback starts, so an event raised during showRewardedVideo already finds its
    // request.
    request_ = Request{id, std::move(onCompleted), std::move(onDismissed)};
    if (!network || !network->showRewardedVideo()) dismissNextFrame();
}

void Ads::dismissNextFrame() {
    auto answer = [this] {
        if (!request_) return;
        auto dismissed = std::move(request_->dismissed);
        // Cleared before the callback runs, so a callback that calls showVideo does not lose its
        // new request.
        request_.reset();
        if (dismissed) dismissed();
    };
    if (!timers_) {
        answer();
        return;
    }
    dismissTimer_ = timers_->start(0, 1, [answer](const engine::TimerEvent&) { answer(); });
}

void Ads::videoCached(AdNetworkId network) {
    if (network == AdNetworkId::vungle) hasVungleCache_ = true;
}

void Ads::videoRewarded(AdNetworkId network) {
    if (!request_ || request_->network != network || !request_->completed) return;
    auto completed = std::move(request_->completed);
    // A moved-from function has no guaranteed state; null makes a second reward event do nothing.
    // The request itself stays, so closing the video still dismisses it.
    request_->completed = nullptr;
    completed();
}

void Ads::videoClosed(AdNetworkId network) {
    if (!request_ || request_->network != network) return;
    auto dismissed = std::move(request_->dismissed);
    request_.reset();
    if (dismissed) dismissed();
}
