#pragma once
// Holdings: the player's lives, lucky stars and power-up counts as the game
// flow uses them. The inventory implements it; MemoryHoldings keeps them in
// memory only, with the new player's 3 lives and no stars or items.

#include <map>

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
    // The count of a power-up; 0 when the player never held one.
    virtual int getItemCount(int itemId) const = 0;
    virtual void addItem(int itemId, int quantity) = 0;
};

class MemoryHoldings : public Holdings {
public:
    int getLife() const override { return life_; }
    void addLife(int count) override { life_ += count; }
    bool useLife() override;
    bool resetLife() override;
    long long getMoney() const override { return money_; }
    long long addMoney(long long stars) override;
    int getItemCount(int itemId) const override;
    void addItem(int itemId, int quantity) override { items_[itemId] += quantity; }

    void setLife(int lives) { life_ = lives; }
    // Sets the entry itself, a count of 0 included.
    void setItemCount(int itemId, int count) { items_[itemId] = count; }
    bool hasItemEntry(int itemId) const { return items_.count(itemId) != 0; }

private:
    int life_ = 3;
    long long money_ = 0;
    std::map<int, int> items_;
};
