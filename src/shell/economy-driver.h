#pragma once
// The headless driver's view of the player's economy: the `holdings` and
// `energy` fields, and `grant ITEM_ID COUNT` (test fixtures only), which adds
// to the holdings as the catalogue names them: 118 stars, 900 energy bolts,
// 108 one life (109 two), any power-up or key that many of it; and
// `feed ITEM_ID`, which presses that power-up's button of the grid.

#include <nlohmann/json.hpp>

namespace engine {
class DriverRegistry;
}
class EnergyManager;
class Inventory;
class ItemManager;

void registerEconomyDriver(engine::DriverRegistry& registry, Inventory& inventory, EnergyManager& energy,
                           ItemManager& grid);

// {"stars", "lives", "items": {"101": 8, ...}}
nlohmann::json holdingsState(const Inventory& inventory);
// {"bolts", "nextBoltIn": seconds or null}; credits the bolts that are due.
nlohmann::json energyState(EnergyManager& energy);
