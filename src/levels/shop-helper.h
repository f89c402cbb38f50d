#pragma once
// ShopHelper: a purchase with lucky stars. The price comes off the balance
// first; a balance that does not cover it buys nothing. An energy pack adds
// its bolts, a lives pack its lives, a power-up its pack to the holdings;
// then the purchase is logged as the analytics event "purchase:" followed by
// the item's icon frame. Ids that are neither an item nor one of the shop's
// packs (the crusher's display id 2103 among them) are never sold.

struct ItemRecord;
class Analytics;
class EnergySource;
class Holdings;

class ShopHelper {
public:
    ShopHelper(Holdings& holdings, EnergySource& energy, Analytics& analytics)
        : holdings_(holdings), energy_(energy), analytics_(analytics) {}

    // True when the item was bought.
    bool purchasedItem(const ItemRecord& item);

private:
    Holdings& holdings_;
    EnergySource& energy_;
    Analytics& analytics_;
};
