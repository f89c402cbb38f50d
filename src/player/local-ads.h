#pragma once
// LocalAds: our own stand-in for both ad networks. Whatever they would show
// becomes a card (an interstitial at its location, a rewarded video, the
// more-apps page) that an AdCardView draws and the player closes; its close
// button comes after AD_CLOSE_DELAY, and a video watched that long has
// earned its reward. Tests and the driver make a network's video ready or
// not, and complete or skip the one playing. Time runs on the engine's
// timers, so the virtual clock drives it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/timers.h"
#include "player/ad-network.h"

struct AdCard {
    enum class Kind { interstitial, video, moreApps };
    Kind kind = Kind::interstitial;
    std::string location = {};  // the interstitial's location
    AdNetworkId network = AdNetworkId::chartboost;
    bool closable = false;  // the close button is shown
};

class AdCardView {
public:
    virtual ~AdCardView() = default;
    virtual void showCard(const AdCard& /*card*/) {}
    virtual void hideCard() {}
};

class LocalAds {
public:
    // The wait for the card's close button, and the length of a video.
    static constexpr engine::Ms AD_CLOSE_DELAY = 3000;

    explicit LocalAds(engine::Timers& timers);
    ~LocalAds();
    LocalAds(const LocalAds&) = delete;
    LocalAds& operator=(const LocalAds&) = delete;

    AdNetwork& chartboost();
    AdNetwork& vungle();
    void setView(AdCardView* view);

    void setVideoReady(AdNetworkId network, bool ready);
    // The video on the card watched to its end (the reward), then closed;
    // false when no video plays.
    bool completeVideo();
    // The video on the card closed before its end; false when none plays.
    bool skipVideo();
    // The card's close button; false when no card shows one.
    bool close();

    const std::optional<AdCard>& card() const { return card_; }
    // What was shown since the last call: an interstitial's location,
    // "video:chartboost", "video:vungle" or "moreApps".
    std::vector<std::string> takeShown();

private:
    class Network;
    void show(AdCard card);
    void hide(bool sendClosed);
    // The video on the card earned its reward (once).
    void reward();

    engine::Timers& timers_;
    std::unique_ptr<Network> chartboost_;
    std::unique_ptr<Network> vungle_;
    AdCardView* view_ = nullptr;
    std::optional<AdCard> card_;
    bool rewarded_ = false;
    engine::TimerId closeTimer_;
    std::vector<std::string> shown_;
};
