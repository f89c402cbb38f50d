#pragma once
// DailyBonusHandler: once per local calendar day, when the menu is shown, a
// dialog of three gift boxes; the chosen box opens and 2 to 12 random items
// fly out of it and are granted (the gift reveal).
//
// The day counts as used from the moment the dialog opens: the date is saved
// in `state` ("dailyBonusAwarded", the local time's calendar breakdown) at
// start, so leaving the app before the grant loses that day's gift. Only its
// year, month and day are read; any other date, earlier ones included, makes
// the gift due again.

#include <cstdint>
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/clock.h"
#include "platform/random.h"
#include "platform/scope.h"
#include "shell/award-bonus-helper.h"

// The calendar breakdown saved for a moment: the wall clock's date, and the
// local time of day with the remaining calendar fields (never read).
Record dailyBonusRecord(const engine::CalendarDate& date, std::int64_t secondsSinceEpoch);
// Whether `state` records a daily gift on that date (a record without a
// readable year, month and day records none).
bool dailyBonusGivenOn(const Record& state, const engine::CalendarDate& date);

class DailyBonusHandler : public AwardBonusObserver {
public:
    static constexpr engine::Ms OPENING_TIME = 1000;
    static constexpr int MIN_ITEMS = 2;
    static constexpr int MAX_ITEMS = 12;

    DailyBonusHandler(ShellContext& context, AwardBonusHelper& reveal);

    // The eleven item ids a daily gift draws from, each as likely.
    static const std::vector<int>& itemPool();
    // One gift: a count from 2 to 12, then that many ids from the pool.
    static std::vector<int> drawItems(engine::Random& random);

    // True when a gift is due today (it stays due until it starts).
    bool checkDailyBonus();
    // The welcome pack was given: no daily gift on the same day.
    void didGiveWelcomeBonus();
    // Opens the gift boxes' dialog; `done` runs once the gift is granted.
    bool start(std::function<void()> done);
    // The dialog's answer: box 1 (plain), 2 (green) or 3 (blue).
    void onBonusBoxClick(int box);
    void done() override;

    // The driver's `reward` field while the boxes are shown, null otherwise.
    nlohmann::json state() const;

private:
    void recordToday();
    void openSelectedBox();

    ShellContext& ctx_;
    AwardBonusHelper& reveal_;
    std::function<void()> callback_;
    bool pending_ = false;
    bool choosing_ = false;
    engine::Scope scope_;
};
