/*
 * Exposes the player's holdings and energy to the driver as state fields, and lets it add to them
 * or press a power-up button by command. The two state callbacks build their JSON afresh at each
 * query from the live objects. A command answers with nothing on success and with a usage or error
 * text otherwise. The registered lambdas hold references, so the inventory, the energy manager and
 * the grid must outlive their use by the registry.
 */
#include "shell/economy-driver.h"

#include "levels/energy-manager.h"
#include "levels/inventory.h"
#include "levels/item-catalogue.h"
#include "levels/power-up-grid.h"
#include "platform/driver-registry.h"
#include "shell/item-manager.h"

nlohmann::json holdingsState(const Inventory& inventory) {
    // Starting from an explicit object keeps an empty inventory as an empty JSON object rather
    // than null. Its keys must be strings, so the numeric ids are converted.
    nlohmann::json items = nlohmann::json::object();
    for (const auto& [id, entry] : inventory.getItems()) items[std::to_string(id)] = entry.quantity;
    return {{"stars", inventory.getMoney()}, {"lives", inventory.getLife()}, {"items", items}};
}

nlohmann::json energyState(EnergyManager& energy) {
    const auto next = energy.getRechargeRemainingSeconds();
    // Both arms are wrapped in json because a number and nullptr would give the conditional no
    // common type.
    return {{"bolts", energy.getEnergy()}, {"nextBoltIn", next ? nlohmann::json(*next) : nlohmann::json(nullptr)}};
}

void registerEconomyDriver(engine::DriverRegistry& registry, Inventory& inventory, EnergyManager& energy,
                           ItemManager& grid) {
    registry.registerCommand("feed", "feed ITEM_ID",
                             [&grid](const engine::DriverRegistry::Args& args) -> std::optional<std::string> {
                                 // A wrong argument count and an unreadable number both end as an
                                 // empty id, so one usage reply covers both.
                                 const auto id = args.size() == 1 ? engine::parseDriverInteger(args[0]) : std::nullopt;
                                 if (!id) return std::string("usage: feed ITEM_ID");
                                 if (!grid.isShown()) return std::string("feed: no power-up grid on the screen");
                                 if (!grid.press(static_cast<int>(*id)))
                                     return "feed: the button of " + args[0] + " is absent, hidden or disabled";
                                 return std::nullopt;
                             });
    registry.registerState("holdings", [&inventory] { return holdingsState(inventory); });
    registry.registerState("energy", [&energy] { return energyState(energy); });
    registry.registerCommand(
        "grant", "grant ITEM_ID COUNT",
        [&registry, &inventory, &energy](const engine::DriverRegistry::Args& args) -> std::optional<std::string> {
            // The flag is read when the command runs, so grant is registered either way and
            // answers with a refusal.
            if (!registry.testFixtures())
                return std::string("grant: refused (the driver runs without --test-fixtures)");
            const std::string usage = "usage: grant ITEM_ID COUNT (118 stars, 900 energy, 108 a life, or a power-up)";
            if (args.size() != 2) return usage;
            const auto id = engine::parseDriverInteger(args[0]);
            const auto count = engine::parseDriverInteger(args[1]);
            // The range is checked on the parsed value, before it is narrowed to int. A count of 0
            // passes.
            if (!id || !count || *count < 0 || *count > kMaxHolding) return usage;
            const int n = static_cast<int>(*count);
            if (*id == ITEM_STAR_ID) {
                inventory.addMoney(n);
            } else if (*id == ITEM_ENERGY_ID) {
                energy.addEnergy(n);
            } else if (*id == ITEM_ONE_LIFE_ID || *id == ITEM_TWO_LIVES_ID) {
                // A two-lives item counts double: 109 with a count of 3 adds 6 lives.
                inventory.addLife(*id == ITEM_TWO_LIVES_ID ? 2 * n : n);
            } else if (isGridItem(static_cast<int>(*id))) {
                inventory.addItem(static_cast<int>(*id), n);
            } else {
                return "grant: " + args[0] + " is no item the player can hold";
            }
            return std::nullopt;
        });
}
