#include "player/online-services.h"

OnlineServices::OnlineServices(OnlineServicesSetup setup)
    : flavour_(setup.flavour),
      analyticsLog(setup.files, std::move(setup.now)),
      gameService(setup.files, setup.log),
      analytics(analyticsLog, setup.flavour, std::move(setup.analyticsKeys)),
      sgs(setup.audit ? *setup.audit : ownAudit_, gameService, setup.rewards ? *setup.rewards : noRewards_,
          setup.flavour) {}

void OnlineServices::init() {
    analytics.init();
    sgs.init();
}
