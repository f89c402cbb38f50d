#pragma once
// PowerUpGrid: what the level flow asks of the power-up grid: showing it,
// the level's collectible power-ups and star pieces still to appear, and a
// refresh after the holdings changed. The grid implements it; the default
// keeps the two lists, drawing nothing new into them.

#include <array>
#include <vector>

#include "levels/game-mode.h"

// The fifteen power-ups and keys of the grid, row by row of its layout;
// the same ids are the ones a level may bring as collectibles.
inline constexpr std::array<int, 15> kGridItemIds{101, 103, 104, 105, 106, 107, 110, 111,
                                                  112, 113, 114, 115, 116, 117, 122};
bool isGridItem(int id);
// The lucky star, the bag and the chest.
bool isCollectibleStar(int id);

class PowerUpGrid {
public:
    virtual ~PowerUpGrid() = default;
    virtual void showItems() {}
    // Shows the counts of the holdings; with attention, a sparkle on each
    // button whose count changed.
    virtual void refresh(bool /*attention*/) {}
    virtual void destroy() {}
    // Draws the level's lists anew for the mode.
    virtual void initCollectibleItems(GameMode /*mode*/) { collectibleItems.clear(); }
    virtual void initCollectibleStarItems(GameMode /*mode*/) { collectibleStarItems.clear(); }

    // Item ids still to appear in this level; the feeder takes from the end.
    std::vector<int> collectibleItems;
    std::vector<int> collectibleStarItems;
};
