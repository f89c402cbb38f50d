#pragma once
// Holdings: the player's lives, lucky stars and power-up counts as the game
// flow uses them. The inventory implements it (saved at every change);
// MemoryHoldings keeps them in memory only, with the new player's 3 lives
// and no stars or items. No operation takes a holding below 0. Every change
// is announced to the `changed` listeners after it happened (screens and the
// hud refresh their counters from there).

#include <map>

#include "platform/listener-list.h"

class Holdings {
public:
    virtual ~Holdings() = default;
    virtual int getLife() const = 0;
    virtual void addLife(int count) = 0;
    // Takes one life; false (and no change) with none left.
    virtual bool useLife() = 0;
    // Gives one life when there is none; false (and no change) otherwise.
    virtual bool resetLife() = 0;
    virtual long long getMoney() const = 0;
    // Adds stars; answers the new balance.
    virtual long long addMoney(long long stars) = 0;
    // Takes the price when the balance covers it; false (and no change) otherwise.
    virtual bool deductMoney(long long price) = 0;
    // The count of a power-up; 0 when the player never held one.
    virtual int getItemCount(int itemId) const = 0;
    // Whether the player ever held the item (an entry spent down to 0 counts).
    virtual bool hasItem(int itemId) const = 0;
    virtual void addItem(int itemId, int quantity) = 0;
    // Takes one of a held power-up; false (and no change) with none.
    virtual bool spendItem(int itemId) = 0;

    engine::ListenerList<void()>& changed() { return changed_; }

protected:
    void notifyChanged() { changed_.dispatch(); }

private:
    engine::ListenerList<void()> changed_;
};

// a + b kept within 0 and the largest count a holding may reach.
long long addCount(long long a, long long b);
inline constexpr long long kMaxHolding = 1'000'000'000;

// The holdings kept in memory, with every rule of the holdings; a subclass
// that keeps them elsewhere (the inventory saves them) hooks onChanged.
class MemoryHoldings : public Holdings {
public:
    static constexpr int DEFAULT_LIFE = 3;

    int getLife() const override { return life_; }
    void addLife(int count) override;
    bool useLife() override;
    bool resetLife() override;
    long long getMoney() const override { return money_; }
    long long addMoney(long long stars) override;
    bool deductMoney(long long price) override;
    int getItemCount(int itemId) const override;
    bool hasItem(int itemId) const override { return items_.count(itemId) != 0; }
    // Items only (ids from 1 to 999); packs and display ids are refused.
    void addItem(int itemId, int quantity) override;
    bool spendItem(int itemId) override;

    void setLife(int lives);
    // Sets the entry itself, a count of 0 included.
    void setItemCount(int itemId, int count);
    bool hasItemEntry(int itemId) const { return hasItem(itemId); }
    // The power-up counts by id, entries at 0 included.
    const std::map<int, int>& itemCounts() const { return items_; }

protected:
    // After every change: announces it (a subclass saves first).
    virtual void onChanged() { notifyChanged(); }
    // Replaces everything at once (a load), without onChanged.
    void assign(int life, long long money, std::map<int, int> items);

private:
    int life_ = DEFAULT_LIFE;
    long long money_ = 0;
    std::map<int, int> items_;
};
