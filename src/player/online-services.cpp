#include "player/online-services.h"

OnlineServices::OnlineServices(OnlineServicesSetup setup)
    : flavour_(setup.flavour),
      ownAds_(setup.timers ? std::make_unique<LocalAds>(*setup.timers) : nullptr),
      analyticsLog(setup.files, std::move(setup.now)),
      gameService(setup.files, setup.log),
      analytics(analyticsLog, setup.flavour, std::move(setup.analyticsKeys)),
      sgs(setup.audit ? *setup.audit : ownAudit_, gameService, setup.rewards ? *setup.rewards : noRewards_,
          setup.flavour),
      ads(ownAds_ ? ownAds_->chartboost() : noNetwork_, ownAds_ ? ownAds_->vungle() : noNetwork_, setup.timers,
          setup.flavour, std::move(setup.adSettings)),
      facebook(socialNetwork, setup.socialState ? *setup.socialState : ownSocialState_, setup.flavour,
               std::move(setup.facebookAppId)) {}

void OnlineServices::init() {
    analytics.init();
    sgs.init();
    ads.init();
    facebook.init();
}
