/*
 * Words the recharge time for display and keeps the in-memory count, where spending and adding
 * both end in setEnergy so that listeners are told.
 */
#include "levels/energy-source.h"

#include "levels/holdings.h"
#include "levels/text-lookup.h"

std::string EnergySource::getRechargeRemainingTime(const TextLookup& text) {
    // The division below drops leftover seconds: 119 reads as 1, while 59 stays in seconds.
    const auto left = getRechargeRemainingSeconds();
    if (!left) return "";
    // The plural word also for 1.
    if (*left >= 60) return std::to_string(*left / 60) + " " + text.lookup("minutes");
    return std::to_string(*left) + " " + text.lookup("seconds");
}

void MemoryEnergy::useEnergy(int bolts) {
    setEnergy(static_cast<int>(addCount(energy_, -static_cast<long long>(bolts))));
}

void MemoryEnergy::addEnergy(int bolts) { setEnergy(static_cast<int>(addCount(energy_, bolts))); }

void MemoryEnergy::setEnergy(int bolts) {
    energy_ = bolts;
    notifyChanged();
}
