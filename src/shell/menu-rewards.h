#pragma once
// MenuRewards: the rewards the menu starts, as the app binds them: the daily
// gift. Until the welcome pack has its own handler, its start only marks the
// day used (no daily gift on the day of the first start) and ends at once.

#include "shell/daily-bonus-handler.h"
#include "shell/shell-services.h"
#include "shell/welcome-bonus.h"

class MenuRewards : public MenuServices {
public:
    // Without a welcome pack (or once it was given) the first menu only
    // marks its day used, so no daily gift comes that day.
    explicit MenuRewards(DailyBonusHandler& daily, WelcomeBonusHandler* welcome = nullptr)
        : daily_(daily), welcome_(welcome) {}
    void startWelcomeBonus(std::function<void()> done) override {
        if (welcome_ && welcome_->start(done)) return;
        daily_.didGiveWelcomeBonus();
        done();
    }
    bool checkDailyBonus() override { return daily_.checkDailyBonus(); }
    void startDailyBonus(std::function<void()> done) override { daily_.start(std::move(done)); }

private:
    DailyBonusHandler& daily_;
    WelcomeBonusHandler* welcome_;
};
