/*
 * Implements the in-memory holdings: a successful change keeps its result in bounds, then calls
 * onChanged, while refused calls return early without it. assign is the exception, replacing
 * everything silently.
 */
#include "levels/holdings.h"

#include <algorithm>

long long addCount(long long a, long long b) {
    // Both inputs are clamped before the sum, so it stays within two billion and cannot overflow:
    // 3 and -5 give 0, and a full holding plus 10 stays full.
    return std::clamp(std::clamp(a, 0LL, kMaxHolding) + std::clamp(b, -kMaxHolding, kMaxHolding), 0LL, kMaxHolding);
}

void MemoryHoldings::addLife(int count) {
    life_ = static_cast<int>(addCount(life_, count));
    onChanged();
}

bool MemoryHoldings::useLife() {
    if (life_ <= 0) return false;
    --life_;
    onChanged();
    return true;
}

bool MemoryHoldings::resetLife() {
    if (life_ > 0) return false;
    life_ = 1;
    onChanged();
    return true;
}

long long MemoryHoldings::addMoney(long long stars) {
    money_ = addCount(money_, stars);
    onChanged();
    return money_;
}

bool MemoryHoldings::deductMoney(long long price) {
    // A negative price would raise the balance, so it is refused.
    if (price < 0 || price > money_) return false;
    money_ -= price;
    onChanged();
    return true;
}

int MemoryHoldings::getItemCount(int itemId) const {
    const auto it = items_.find(itemId);
    return it == items_.end() ? 0 : it->second;
}

void MemoryHoldings::addItem(int itemId, int quantity) {
    if (itemId <= 0 || itemId >= 1000) return;
    // Creates the entry if absent, so hasItem turns true even for a quantity of 0.
    int& count = items_[itemId];
    count = static_cast<int>(addCount(count, quantity));
    onChanged();
}

bool MemoryHoldings::spendItem(int itemId) {
    auto it = items_.find(itemId);
    if (it == items_.end() || it->second <= 0) return false;
    --it->second;
    onChanged();
    return true;
}

void MemoryHoldings::setLife(int lives) {
    life_ = static_cast<int>(addCount(lives, 0));
    onChanged();
}

void MemoryHoldings::setItemCount(int itemId, int count) {
    items_[itemId] = static_cast<int>(addCount(count, 0));
    onChanged();
}

void MemoryHoldings::assign(int life, long long money, std::map<int, int> items) {
    // Values are stored unclamped; the caller passes counts already in range.
    life_ = life;
    money_ = money;
    items_ = std::move(items);
}
