#pragma once
// PowerUpGrid: what the level flow asks of the power-up grid: showing it,
// the level's collectible power-ups and star pieces still to appear, and a
// refresh after the holdings changed. The grid implements it; the default
// keeps the two lists, drawing nothing new into them.

#include <vector>

class PowerUpGrid {
public:
    virtual ~PowerUpGrid() = default;
    virtual void showItems() {}
    virtual void refresh() {}
    virtual void destroy() {}
    // Draws the level's lists anew.
    virtual void initCollectibleItems() { collectibleItems.clear(); }
    virtual void initCollectibleStarItems() { collectibleStarItems.clear(); }

    // Item ids still to appear in this level; the feeder takes from the end.
    std::vector<int> collectibleItems;
    std::vector<int> collectibleStarItems;
};
