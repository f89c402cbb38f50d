/*
 * Decides whether today's gift is due and runs it from the choice of a box to the granting.
 * checkDailyBonus() compares the saved date with today's; start() records today, pauses the music
 * and opens the dialog, whose answer comes back to onBonusBoxClick(). From there the
 * AwardBonusHelper passed in plays the opening, a timer leads to openSelectedBox(), and done()
 * resumes the music and runs the caller's callback. choosing_ marks the time the boxes are up, and
 * state() reads it.
 */
#include "shell/daily-bonus-handler.h"

#include <ctime>

#include "levels/item-catalogue.h"
#include "platform/engine.h"
#include "player/record-count.h"
#include "shell/datablock.h"

namespace {

constexpr const char* kAwardedKey = "dailyBonusAwarded";

std::optional<std::int64_t> field(const Record& record, const char* key) {
    auto it = record.find(key);
    return it == record.end() ? std::nullopt : wholeCount(*it);
}

}  // namespace

Record dailyBonusRecord(const engine::CalendarDate& date, std::int64_t secondsSinceEpoch) {
    const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_wday and tm_yday count from 0, so one is added: Sunday 1 January is saved as wday 1 and
    // yday 1. A negative tm_isdst, meaning unknown, is saved as false.
    return {{"year", date.year},         {"month", date.month},       {"day", date.day},
            {"hour", local.tm_hour},     {"min", local.tm_min},       {"sec", local.tm_sec},
            {"wday", local.tm_wday + 1}, {"yday", local.tm_yday + 1}, {"isdst", local.tm_isdst > 0}};
}

bool dailyBonusGivenOn(const Record& state, const engine::CalendarDate& date) {
    if (!state.is_object()) return false;
    auto it = state.find(kAwardedKey);
    if (it == state.end() || !it->is_object()) return false;
    // An empty field never equals a number, so a record lacking year, month or day does not count
    // as given.
    return field(*it, "year") == date.year && field(*it, "month") == date.month && field(*it, "day") == date.day;
}

DailyBonusHandler::DailyBonusHandler(ShellContext& context, AwardBonusHelper& reveal)
    : ctx_(context), reveal_(reveal) {}

const std::vector<int>& DailyBonusHandler::itemPool() {
    static const std::vector<int> pool = {
        ITEM_BOMB_ID,
        ITEM_COLOR_DESTROY_ID,
        ITEM_HORIZONTAL_DESTROY_ID,
        ITEM_SLOW_FEEDER_ID,
        ITEM_STOP_FEEDER_ID,
        ITEM_ONE_LIFE_ID,
        ITEM_VERTICAL_DESTROY_ID,
        ITEM_LEFT_BLOWING_ID,
        ITEM_RIGHT_BLOWING_ID,
        ITEM_REVERSE_FEEDER_ID,
        ITEM_STAR_ID,
    };
    return pool;
}

std::vector<int> DailyBonusHandler::drawItems(engine::Random& random) {
    const auto& pool = itemPool();
    const int count = random.random(MIN_ITEMS, MAX_ITEMS);
    std::vector<int> items;
    // The draw counts from 1, so subtracting one turns 1 to 11 into indexes 0 to 10. Nothing
    // leaves the pool, so an id can come up more than once.
    for (int i = 0; i < count; ++i) items.push_back(pool[random.random(static_cast<int>(pool.size())) - 1]);
    return items;
}

bool DailyBonusHandler::checkDailyBonus() {
    if (pending_) return true;
    pending_ = !dailyBonusGivenOn(ctx_.records.state, ctx_.engine.systemTime().today());
    return pending_;
}

void DailyBonusHandler::recordToday() {
    auto& clock = ctx_.engine.systemTime();
    ctx_.records.state[kAwardedKey] = dailyBonusRecord(clock.today(), clock.secondsSinceEpoch());
    ctx_.gameData.saveState(ctx_.records.state);
}

void DailyBonusHandler::didGiveWelcomeBonus() { recordToday(); }

bool DailyBonusHandler::start(std::function<void()> done) {
    pending_ = false;
    callback_ = std::move(done);
    recordToday();
    ctx_.sound.pauseMusic();
    auto record = std::make_shared<ModalRecord>();
    record->target = "dialog";
    record->id = "dailyBonus";
    record->title = ctx_.text.lookup("Choose your Daily Bonus");
    record->onBonusBoxClick = [this](int box) { onBonusBoxClick(box); };
    record->dialogCloseCallback = [this] { choosing_ = false; };
    choosing_ = ctx_.openOverlay(record, OverlayStyle::dialog);
    return true;
}

void DailyBonusHandler::onBonusBoxClick(int box) {
    choosing_ = false;
    if (!reveal_.start(*this, "dailyBonus")) return;
    reveal_.openGiftBox(ctx_.datablock.createGiftBoxOpenEffectAnim(box));
    scope_.keep(ctx_.engine.timers(),
                ctx_.engine.timers().start(OPENING_TIME, 1, [this](const engine::TimerEvent&) { openSelectedBox(); }));
}

void DailyBonusHandler::openSelectedBox() {
    // The reveal may have ended during the 1000 ms wait, in which case no items are drawn.
    if (reveal_.isActive()) reveal_.revealBonusItems(drawItems(ctx_.engine.random()));
}

void DailyBonusHandler::done() {
    ctx_.sound.resumeMusic();
    // Moving the callback out first lets it call start() again, which sets callback_ anew, while
    // it is still running.
    auto callback = std::move(callback_);
    if (callback) callback();
}

nlohmann::json DailyBonusHandler::state() const {
    if (!choosing_) return nullptr;
    return {{"source", "dailyBonus"},
            {"stage", "choose"},
            {"items", nlohmann::json::array()},
            {"granted", nlohmann::json::array()}};
}
