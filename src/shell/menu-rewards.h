#pragma once
// MenuRewards: the rewards the menu starts, as the app binds them: the daily
// gift. Until the welcome pack has its own handler, its start only marks the
// day used (no daily gift on the day of the first start) and ends at once.

#include "shell/daily-bonus-handler.h"
#include "shell/shell-services.h"

class MenuRewards : public MenuServices {
public:
    explicit MenuRewards(DailyBonusHandler& daily) : daily_(daily) {}
    void startWelcomeBonus(std::function<void()> done) override {
        daily_.didGiveWelcomeBonus();
        done();
    }
    bool checkDailyBonus() override { return daily_.checkDailyBonus(); }
    void startDailyBonus(std::function<void()> done) override { daily_.start(std::move(done)); }

private:
    DailyBonusHandler& daily_;
};
