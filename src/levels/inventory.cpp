/*
 * Ties the in-memory holdings to the saved record. init reads each field on its own, so one
 * unusable field does not cost the others, and hands the result to assign; from then on the base
 * class's changes reach onChanged, which saves before announcing. syncCloudData works on copies
 * and applies them in one go, giving a single save and a single announcement however many fields
 * grew.
 */
#include "levels/inventory.h"

#include <charconv>

#include "levels/item-catalogue.h"
#include "player/record-count.h"

namespace {

std::optional<std::int64_t> field(const Record& record, const char* key) {
    auto it = record.find(key);
    if (it == record.end()) return std::nullopt;
    return wholeCount(*it, kMaxHolding);
}

// An item id written as decimal text, as the items map keys it.
std::optional<int> itemKey(const std::string& key) {
    int id = 0;
    auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), id);
    // from_chars stops at the first character that is no digit, so "12a" yields 12 with end short
    // of the key's end and is refused; empty text fails through ec.
    if (ec != std::errc() || end != key.data() + key.size() || !isItemId(id)) return std::nullopt;
    return id;
}

// The entries of an items map that name an item and hold a count.
std::map<int, int> readItems(const Record& items) {
    std::map<int, int> out;
    if (!items.is_object()) return out;
    for (auto& [key, entry] : items.items()) {
        const auto id = itemKey(key);
        if (!id || !entry.is_object()) continue;
        auto quantity = entry.find("quantity");
        if (quantity == entry.end()) continue;
        if (auto n = wholeCount(*quantity, kMaxHolding)) out[*id] = static_cast<int>(*n);
    }
    return out;
}

long long total(const std::map<int, int>& items) {
    // Summed wider than int: three items at 1,000,000,000 already exceed a 32-bit range.
    long long sum = 0;
    for (const auto& [id, quantity] : items) sum += quantity;
    return sum;
}

}  // namespace

void Inventory::init() {
    long long money = 0;
    int life = DEFAULT_LIFE;
    std::map<int, int> items;
    if (auto record = data_.loadInventory(); record && record->is_object()) {
        if (auto n = field(*record, "money")) money = *n;
        if (auto n = field(*record, "life")) life = static_cast<int>(*n);
        if (auto it = record->find("items"); it != record->end()) items = readItems(*it);
    }
    // Does not call onChanged, so loading alone neither saves nor announces.
    assign(life, money, std::move(items));
    if (data_.ostrelMoney) {
        const long long stars = *data_.ostrelMoney;
        // Cleared before adding, so another init cannot credit the same stars again.
        data_.ostrelMoney.reset();
        // Taken over quietly: these stars were counted by the earlier edition.
        if (stars > 0) MemoryHoldings::addMoney(stars);
    }
}

Record Inventory::toRecord() const {
    Record items = Record::object();
    for (const auto& [id, quantity] : itemCounts()) items[std::to_string(id)] = {{"id", id}, {"quantity", quantity}};
    return {{"items", items}, {"money", getMoney()}, {"life", getLife()}};
}

void Inventory::save() { data_.saveInventory(toRecord()); }

void Inventory::onChanged() {
    save();
    notifyChanged();
}

bool Inventory::syncCloudData(const Record& stars, const Record& lives, const Record* items) {
    long long money = getMoney();
    int life = getLife();
    std::map<int, int> counts = itemCounts();
    bool changed = false;
    if (auto n = wholeCount(stars, kMaxHolding); n && money < *n) {
        money = *n;
        changed = true;
    }
    if (auto n = wholeCount(lives, kMaxHolding); n && life < *n) {
        life = static_cast<int>(*n);
        changed = true;
    }
    if (items) {
        auto cloud = readItems(*items);
        // The maps are not merged: local counts of 5 and 1 lose to a cloud map holding 7 of one
        // other item, which then is all that remains.
        if (total(counts) < total(cloud)) {
            counts = std::move(cloud);
            changed = true;
        }
    }
    if (changed) {
        assign(life, money, std::move(counts));
        onChanged();
    }
    return changed;
}

std::map<int, InventoryEntry> Inventory::getItems() const {
    std::map<int, InventoryEntry> out;
    for (const auto& [id, quantity] : itemCounts()) out[id] = {id, quantity};
    return out;
}

std::optional<InventoryEntry> Inventory::getItem(int itemId) const {
    if (!hasItem(itemId)) return std::nullopt;
    // An entry spent down to 0 is still returned, with quantity 0.
    return InventoryEntry{itemId, getItemCount(itemId)};
}

void Inventory::addItem(const ItemRecord& item) { addItem(item.id, item.quantity); }

long long Inventory::getPowerupsCount() const { return total(itemCounts()); }

long long Inventory::addMoney(long long stars) {
    // Zero and negative amounts skip this signal but still go through the base method, which ends
    // in onChanged.
    if (stars > 0) starsCollected_.dispatch(stars);
    return MemoryHoldings::addMoney(stars);
}
