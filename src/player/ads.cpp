#include "player/ads.h"

#include <utility>

void Ads::setCachedVideos(bool chartboost, bool vungle) {
    hasChartboostCache_ = chartboost;
    hasVungleCache_ = vungle;
}

RewardedVideoState Ads::hasCachedRewardedVideo() const {
    return RewardedVideoState{hasChartboostCache_ || hasVungleCache_, hasVungleCache_};
}

void Ads::showAd() { ++interstitials_; }

void Ads::showLevelUpAd() {
    if (++levelUpCount_ >= 3) {
        levelUpCount_ = 0;
        showAd();
    }
}

void Ads::showVideo(std::function<void()> onCompleted, std::function<void()> onDismissed) {
    bool played = false;
    if (hasChartboostCache_) {
        hasChartboostCache_ = false;
        played = true;
    } else if (hasVungleCache_) {
        hasVungleCache_ = false;
        played = true;
    }
    if (played) {
        ++videosPlayed_;
        if (answer_ == VideoAnswer::rewarded && onCompleted) onCompleted();
    }
    if (onDismissed) onDismissed();
}
