/*
 * Tests item ids against the grid's list and the star range.
 */
#include "levels/power-up-grid.h"

#include <algorithm>

bool isGridItem(int id) { return std::find(kGridItemIds.begin(), kGridItemIds.end(), id) != kGridItemIds.end(); }

bool isCollectibleStar(int id) { return id >= 118 && id <= 120; }
