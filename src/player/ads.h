#pragma once
// Ads: the front to the ad networks (interstitials, rewarded videos, the
// more-apps page). This build has no network client: whether a video is
// cached and how the player leaves it are set from outside (a test, the
// headless driver), and a video "plays" at once. It always answers a video
// with its dismissal callback, also when nothing could be played.

#include <functional>

struct RewardedVideoState {
    bool ready = false;          // any rewarded video is ready
    bool vungleReady = false;    // the ready one is of the kind offered first
    bool operator==(const RewardedVideoState&) const = default;
};

class Ads {
public:
    enum class VideoAnswer { rewarded, closedWithoutReward };

    // What the networks hold: a Chartboost video, a Vungle video.
    void setCachedVideos(bool chartboost, bool vungle);
    // How the next videos end.
    void setVideoAnswer(VideoAnswer answer) { answer_ = answer; }

    RewardedVideoState hasCachedRewardedVideo() const;
    void showAd();
    // An interstitial at every third call.
    void showLevelUpAd();
    // Plays the ready video (Chartboost's first). onCompleted when the reward
    // was earned, then onDismissed; with no video left only onDismissed.
    void showVideo(std::function<void()> onCompleted, std::function<void()> onDismissed);
    void showMoreApps() {}

    int interstitialsShown() const { return interstitials_; }
    int videosPlayed() const { return videosPlayed_; }
    int levelUpCount() const { return levelUpCount_; }

private:
    bool hasChartboostCache_ = false;
    bool hasVungleCache_ = false;
    VideoAnswer answer_ = VideoAnswer::rewarded;
    int levelUpCount_ = 0;
    int interstitials_ = 0;
    int videosPlayed_ = 0;
};
