/*
 * Validates the item, takes the price, grants the goods and logs the purchase, in that order.
 */
#include "levels/shop-helper.h"

#include "levels/energy-source.h"
#include "levels/holdings.h"
#include "levels/item-catalogue.h"
#include "player/analytics.h"

bool ShopHelper::purchasedItem(const ItemRecord& item) {
    const bool pack = isPackageId(item.id);
    // Checked before any money moves, so a refused item costs nothing; a price of 0 passes.
    if ((!pack && !isItemId(item.id)) || item.quantity <= 0 || item.price < 0) return false;
    if (!holdings_.deductMoney(item.price)) return false;
    if (pack && item.isEnergy)
        energy_.addEnergy(item.quantity);
    else if (pack)
        holdings_.addLife(item.quantity);
    else
        holdings_.addItem(item.id, item.quantity);
    analytics_.logEvent("design", {.event_id = "purchase:" + item.iconFile});
    return true;
}
