#include "levels/energy-source.h"

#include <algorithm>

#include "common/utils.h"

void MemoryEnergy::useEnergy(int bolts) { energy_ = std::max(0, energy_ - bolts); }

std::string MemoryEnergy::getRechargeRemainingTime(bool withHours) const {
    return utils::formatTime(secondsToNext_, withHours);
}
