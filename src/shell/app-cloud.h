#pragma once
// The Amazon build's cloud save as the app runs it: the cloud service (a
// folder shared by the player's devices, `--cloud DIR`) and GameDataCloud,
// which takes the saved games over from the game files, merges the holdings
// once when the service is ready, and keeps a copy of them in the cloud at
// every change, so what the player spends stays spent at the next merge.

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/scope.h"
#include "player/folder-cloud.h"
#include "player/game-data-cloud.h"

namespace engine {
class Engine;
}
class EnergyManager;
class Inventory;

class AppCloud : private CloudHoldings {
public:
    AppCloud(engine::Engine& engine, TVNTimer& timers, GameData& data, std::filesystem::path folder);
    ~AppCloud();
    AppCloud(const AppCloud&) = delete;
    AppCloud& operator=(const AppCloud&) = delete;

    // The service's first sync begins (writes made meanwhile are kept).
    void start() { service_.start(); }
    // When the managers start: the sync events are heard, the merge polls,
    // and every change of the holdings or the energy is copied to the cloud.
    void init(Inventory& inventory, EnergyManager& energy);
    // The game screen stops the poll when it is built.
    void stopPoll() { cloud_.stopPoll(); }
    // The copy of the holdings in the cloud, as they are now.
    void saveHoldings();

    GameDataCloud& cloud() { return cloud_; }
    // The driver's view: {"ready", "pending"}.
    nlohmann::json state() const;

    // The folder beside the data folder that a run uses when none is named.
    static std::filesystem::path defaultFolder(const std::filesystem::path& dataFolder);

private:
    bool syncEnergy(const Record& energy) override;
    bool syncHoldings(const Record& stars, const Record& lives, const Record* items) override;
    void refreshHud() override;

    GameData& data_;
    FolderCloud service_;
    GameDataCloud cloud_;
    Inventory* inventory_ = nullptr;
    EnergyManager* energy_ = nullptr;
    engine::Scope scope_;
};
