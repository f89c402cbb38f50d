#pragma once
// Inventory: what the player owns, saved whole to "inventory-data.lua" at
// every change: a count of every power-up and key (`items`, keyed by the id
// as decimal text), the lucky stars (`money`) and the lives (`life`).
//
// It starts with the defaults (no items, 0 stars, 3 lives) and reads the file
// at init. A field of the file that is missing or no count gets its default
// (an `items` that is no map is an empty map); a count is a finite whole
// number of 0 or more (see wholeCount). Every change is saved, then
// announced to Holdings::changed; stars added are announced first to
// `starsCollected` (the star achievements count them there).

#include <map>
#include <optional>
#include <string>

#include "levels/holdings.h"
#include "platform/listener-list.h"
#include "player/game-data.h"

struct ItemRecord;

struct InventoryEntry {
    int id = 0;
    int quantity = 0;
    bool operator==(const InventoryEntry&) const = default;
};

class Inventory : public MemoryHoldings {
public:
    explicit Inventory(GameData& data) : data_(data) {}

    // Loads the holdings, then adds the earlier edition's stars once.
    void init();
    void save();

    // The cloud's holdings, larger wins: stars and lives each when larger,
    // the whole items map when its total is larger. Values that are no
    // count are ignored. True (and saved once) when anything changed.
    bool syncCloudData(const Record& stars, const Record& lives, const Record* items);

    std::map<int, InventoryEntry> getItems() const;
    std::optional<InventoryEntry> getItem(int itemId) const;
    using MemoryHoldings::addItem;
    void addItem(const ItemRecord& item);
    long long getPowerupsCount() const;
    // The record as saved.
    Record toRecord() const;

    long long addMoney(long long stars) override;

    // Positive amounts of stars, before they are added.
    engine::ListenerList<void(long long)>& starsCollected() { return starsCollected_; }

protected:
    void onChanged() override;

private:
    GameData& data_;
    engine::ListenerList<void(long long)> starsCollected_;
};
