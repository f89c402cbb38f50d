#include "levels/holdings.h"

bool MemoryHoldings::useLife() {
    if (life_ <= 0) return false;
    --life_;
    return true;
}

bool MemoryHoldings::resetLife() {
    if (life_ > 0) return false;
    life_ = 1;
    return true;
}

long long MemoryHoldings::addMoney(long long stars) {
    money_ += stars;
    return money_;
}

int MemoryHoldings::getItemCount(int itemId) const {
    const auto it = items_.find(itemId);
    return it == items_.end() ? 0 : it->second;
}
