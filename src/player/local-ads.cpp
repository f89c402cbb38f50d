/*
 * Turns ad requests into one current card and answers the listeners as a network would. A Network
 * passes requests to show(), which replaces any card, draws the new one and starts the timer that
 * makes it closable and earns a video's reward. completeVideo(), skipVideo() and close() all end
 * in hide(), which reports a video's closing. Until start() hands a Network its listener, it shows
 * nothing.
 */
#include "player/local-ads.h"

#include <utility>

class LocalAds::Network : public AdNetwork {
public:
    Network(LocalAds& owner, AdNetworkId id) : owner_(owner), id_(id) {}

    void start(const AdNetworkSetup&, AdNetworkListener& listener) override {
        listener_ = &listener;
        // A video made ready before the start is announced now, as setReady() had no listener to
        // tell.
        if (ready_) listener.videoCached(id_);
    }
    bool hasRewardedVideo() override { return listener_ && ready_; }
    void showInterstitial(const std::string& location) override {
        if (listener_) owner_.show(AdCard{.kind = AdCard::Kind::interstitial, .location = location, .network = id_});
    }
    bool showRewardedVideo() override {
        if (!listener_ || !ready_) return false;
        // One readiness pays for one showing; clearing it also lets the next setReady(true) count
        // as newly cached.
        ready_ = false;
        owner_.show(AdCard{.kind = AdCard::Kind::video, .network = id_});
        return true;
    }
    void showMoreApps() override {
        if (listener_) owner_.show(AdCard{.kind = AdCard::Kind::moreApps, .network = id_});
    }

    void setReady(bool ready) {
        // Only the change from not ready to ready is announced, so repeating true stays silent.
        const bool cached = ready && !ready_;
        ready_ = ready;
        if (cached && listener_) listener_->videoCached(id_);
    }
    AdNetworkListener* listener() const { return listener_; }

private:
    LocalAds& owner_;
    AdNetworkId id_;
    AdNetworkListener* listener_ = nullptr;
    bool ready_ = false;
};

LocalAds::LocalAds(engine::Timers& timers)
    : timers_(timers),
      chartboost_(std::make_unique<Network>(*this, AdNetworkId::chartboost)),
      vungle_(std::make_unique<Network>(*this, AdNetworkId::vungle)) {}

// The timer's callback captures this and must not outlive it.
LocalAds::~LocalAds() { timers_.cancel(closeTimer_); }

AdNetwork& LocalAds::chartboost() { return *chartboost_; }
AdNetwork& LocalAds::vungle() { return *vungle_; }

void LocalAds::setView(AdCardView* view) {
    // A card on display moves from the old view to the new one, its timer running on.
    if (view_ && card_) view_->hideCard();
    view_ = view;
    if (view_ && card_) view_->showCard(*card_);
}

void LocalAds::setVideoReady(AdNetworkId network, bool ready) {
    (network == AdNetworkId::vungle ? *vungle_ : *chartboost_).setReady(ready);
}

std::vector<std::string> LocalAds::takeShown() { return std::exchange(shown_, {}); }

void LocalAds::show(AdCard card) {
    // A card over another one takes its place; the one replaced sends
    // nothing more (its request has been replaced too).
    if (card_) hide(false);
    switch (card.kind) {
        case AdCard::Kind::interstitial:
            shown_.push_back(card.location);
            break;
        case AdCard::Kind::video:
            shown_.push_back(card.network == AdNetworkId::vungle ? "video:vungle" : "video:chartboost");
            break;
        case AdCard::Kind::moreApps:
            shown_.push_back("moreApps");
            break;
    }
    card_ = std::move(card);
    rewarded_ = false;
    // Fires once, after 3000 ms. A video skipped at 2000 ms earns nothing; skipped at 4000 ms it
    // has already been rewarded.
    closeTimer_ = timers_.start(AD_CLOSE_DELAY, 1, [this](const engine::TimerEvent&) {
        if (!card_) return;
        if (card_->kind == AdCard::Kind::video) reward();
        card_->closable = true;
        if (view_) view_->showCard(*card_);
    });
    if (view_) view_->showCard(*card_);
}

void LocalAds::reward() {
    // Both the timer and completeVideo() come here, so a video completed after 3000 ms would
    // otherwise be rewarded twice.
    if (!card_ || card_->kind != AdCard::Kind::video || rewarded_) return;
    rewarded_ = true;
    Network& network = card_->network == AdNetworkId::vungle ? *vungle_ : *chartboost_;
    if (AdNetworkListener* listener = network.listener()) listener->videoRewarded(card_->network);
}

void LocalAds::hide(bool sendClosed) {
    timers_.cancel(closeTimer_);
    if (!card_) return;
    const AdCard ended = *card_;
    // Cleared before the view and listener are called, working from the copy, so an ad shown from
    // within videoClosed() starts on an empty slot and is not wiped afterwards.
    card_.reset();
    if (view_) view_->hideCard();
    if (sendClosed && ended.kind == AdCard::Kind::video) {
        Network& network = ended.network == AdNetworkId::vungle ? *vungle_ : *chartboost_;
        if (AdNetworkListener* listener = network.listener()) listener->videoClosed(ended.network);
    }
}

bool LocalAds::completeVideo() {
    if (!card_ || card_->kind != AdCard::Kind::video) return false;
    // The reward must come first: hide() clears the card that reward() looks at, and the listener
    // hears of the reward before the closing.
    reward();
    hide(true);
    return true;
}

bool LocalAds::skipVideo() {
    if (!card_ || card_->kind != AdCard::Kind::video) return false;
    hide(true);
    return true;
}

bool LocalAds::close() {
    if (!card_ || !card_->closable) return false;
    hide(true);
    return true;
}
