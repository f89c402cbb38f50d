#pragma once
// OnlineServices: the fronts to the outside services of one run (ads,
// analytics, the social network, the game service) with our own stand-ins
// behind them. The app makes one for the run over its data folder and
// `audit`; a game or a test without one gets an in-memory set.

#include "player/achievement-reward.h"
#include "player/ads.h"
#include "player/analytics.h"
#include "player/build-flavour.h"
#include "player/facebook.h"
#include "player/game-service.h"
#include "player/local-ads.h"
#include "player/sgs.h"

namespace engine {
class DocumentStore;
class Log;
class Timers;
}  // namespace engine

struct OnlineServicesSetup {
    BuildFlavour flavour = BuildFlavour::desktop;
    // Where the stand-ins keep their files (null: in memory).
    engine::DocumentStore* files = nullptr;
    engine::Log* log = nullptr;
    // The engine's timers (the ads' cards and answers run on them).
    engine::Timers* timers = nullptr;
    // `audit` and its saving (null: in memory).
    AuditStore* audit = nullptr;
    // The `state` flag of the social network (null: in memory).
    SocialState* socialState = nullptr;
    // The social network's application id (a setting; none is built in).
    std::string facebookAppId = {};
    // The in-game rewards of achievements (null: none granted).
    AchievementReward* rewards = nullptr;
    // The time of an analytics event, in ms (none: 0).
    std::function<double()> now = {};
    AnalyticsKeys analyticsKeys = {};
    AdSettings adSettings = {};
};

class OnlineServices {
public:
    // Without timers there are no ad cards (nothing would close them) and
    // a video that cannot play is dismissed at once.
    explicit OnlineServices(OnlineServicesSetup setup = {});
    OnlineServices(const OnlineServices&) = delete;
    OnlineServices& operator=(const OnlineServices&) = delete;

    BuildFlavour flavour() const { return flavour_; }
    // Starts the fronts, in the start-up's order: analytics, the game
    // service, ads, the social network.
    void init();
    // The ad networks' stand-in (null without timers).
    LocalAds* localAds() { return ownAds_.get(); }

private:
    BuildFlavour flavour_;
    MemoryAudit ownAudit_;
    AchievementReward noRewards_;
    AdNetwork noNetwork_;
    SocialState ownSocialState_;
    std::unique_ptr<LocalAds> ownAds_;

public:
    AnalyticsLog analyticsLog;
    LocalGameService gameService;
    LocalSocialNetwork socialNetwork;
    Analytics analytics;
    Sgs sgs;
    Ads ads;
    Facebook facebook;
};
