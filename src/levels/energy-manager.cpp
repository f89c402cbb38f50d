/*
 * Keeps a count of bolts that refills with wall-clock time, worked out from a stored start second
 * rather than counted up tick by tick. init restores the count and the start; after that
 * updateEnergy turns elapsed time into bolts, whether asked by the once-a-second loop or by a
 * recharge query. Later changes to the count go through changedAndSaved, so the record is handed
 * over for saving before listeners hear of them.
 */
#include "levels/energy-manager.h"

#include "common/utils.h"
#include "levels/holdings.h"
#include "platform/engine.h"
#include "player/record-count.h"
#include "tvn/timer.h"

EnergyManager::EnergyManager(GameData& data, TVNTimer& timers, engine::Engine& engine)
    : data_(data), timers_(timers), engine_(engine) {}

std::int64_t EnergyManager::now() const { return engine_.systemTime().secondsSinceEpoch(); }

// The loop's callback captures this, so it has to be cancelled before the object goes.
EnergyManager::~EnergyManager() { timers_.cancel(loop_); }

void EnergyManager::init() {
    energy_ = DEFAULT_ENERGY;
    genStartedTime_.reset();
    if (auto record = data_.loadEnergy(); record && record->is_object()) {
        // Without a count the record is not used at all.
        auto energy = record->find("energy");
        if (energy != record->end()) {
            if (auto n = wholeCount(*energy, kMaxHolding)) {
                energy_ = static_cast<int>(*n);
                if (auto start = record->find("genStartedTime"); start != record->end())
                    genStartedTime_ = wholeCount(*start);
            }
        }
    }
    if (!genStartedTime_ && energy_ < MAX_GEN_ENERGY) {
        genStartedTime_ = now();
        data_.saveEnergy(toRecord());
    }
    notifyChanged();
}

Record EnergyManager::toRecord() const {
    Record record = {{"energy", energy_}};
    if (genStartedTime_) record["genStartedTime"] = *genStartedTime_;
    return record;
}

void EnergyManager::changedAndSaved() {
    data_.saveEnergy(toRecord());
    notifyChanged();
}

EnergyManager::Update EnergyManager::updateEnergy() {
    // At 500 or more nothing accrues, even with a start still set after addEnergy or
    // syncCloudData.
    if (!genStartedTime_ || energy_ >= MAX_GEN_ENERGY) return {};
    const std::int64_t t = now();
    // A clock set back before the start credits nothing and leaves the start where it is.
    if (*genStartedTime_ >= t) return {};
    const std::int64_t elapsed = t - *genStartedTime_;
    const std::int64_t periods = elapsed / GEN_TIME;
    if (periods == 0) return {elapsed, false};
    if (energy_ + periods >= MAX_GEN_ENERGY) {
        energy_ = MAX_GEN_ENERGY;
        genStartedTime_.reset();
        changedAndSaved();
        return {0, false};
    }
    // Moves the start forward by whole periods only: 2000 seconds elapsed give 2 bolts and a
    // remainder of 200, so the new start is t - 200 and the next bolt is 700 seconds away.
    const std::int64_t remainder = elapsed - periods * GEN_TIME;
    genStartedTime_ = t - remainder;
    energy_ += static_cast<int>(periods);
    changedAndSaved();
    return {remainder, true};
}

void EnergyManager::useEnergy(int bolts) {
    // Widened before negating, as the lowest int has no positive counterpart; addCount stops the
    // result at 0.
    energy_ = static_cast<int>(addCount(energy_, -static_cast<long long>(bolts)));
    if (energy_ >= MAX_GEN_ENERGY)
        genStartedTime_.reset();
    else if (!genStartedTime_)
        genStartedTime_ = now();
    changedAndSaved();
}

void EnergyManager::addEnergy(int bolts) {
    energy_ = static_cast<int>(addCount(energy_, bolts));
    changedAndSaved();
}

std::optional<long long> EnergyManager::getRechargeRemainingSeconds() {
    const Update u = updateEnergy();
    // A credit that just reached 500 ends the period: no bolt is coming.
    if (!u.intoPeriod || !genStartedTime_) return std::nullopt;
    return GEN_TIME - *u.intoPeriod;
}

bool EnergyManager::syncCloudData(const Record& value) {
    const auto n = wholeCount(value, kMaxHolding);
    if (!n || energy_ >= *n) return false;
    energy_ = static_cast<int>(*n);
    changedAndSaved();
    return true;
}

void EnergyManager::startEnergyTimer() {
    // A second call replaces the running loop instead of ticking twice a second.
    timers_.cancel(loop_);
    loop_ = timers_.startTimer(
        1000, [this] { loopStep(); }, 0);
}

void EnergyManager::loopStep() {
    const Update u = updateEnergy();
    EnergyTick tick{.energy = energy_, .countdown = "", .recharged = false};
    if (u.intoPeriod && *u.intoPeriod > 0) tick.countdown = utils::formatTime(GEN_TIME - *u.intoPeriod, false);
    // A credit that reached 500 answers 0: recharged all the same.
    tick.recharged = u.credited || (u.intoPeriod && *u.intoPeriod <= 0);
    ticks_.dispatch(tick);
}
