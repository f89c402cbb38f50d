#pragma once
// The Amazon build's cloud save as the app runs it: the cloud service (a
// folder shared by the player's devices, `--cloud DIR`) and GameDataCloud,
// which takes the saved games over from the game files, merges the holdings
// once when the service is ready, and keeps a copy of them in the cloud at
// every change, so what the player spends stays spent at the next merge.

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "player/folder-cloud.h"
#include "player/game-data-cloud.h"

namespace engine {
class Engine;
}

class AppCloud {
public:
    AppCloud(engine::Engine& engine, TVNTimer& timers, GameData& data, std::filesystem::path folder);
    ~AppCloud();
    AppCloud(const AppCloud&) = delete;
    AppCloud& operator=(const AppCloud&) = delete;

    // The service's first sync begins (writes made meanwhile are kept).
    void start() { service_.start(); }
    // When the managers start: the sync events are heard and the merge polls.
    void init(CloudHoldings& holdings);
    // The game screen stops the poll when it is built.
    void stopPoll() { cloud_.stopPoll(); }
    // The copy of the holdings in the cloud.
    void saveHoldings(long long energy, long long stars, long long lives, const Record& items) {
        cloud_.saveCloudData(energy, stars, lives, items);
    }

    GameDataCloud& cloud() { return cloud_; }
    // The driver's view: {"ready", "pending"}.
    nlohmann::json state() const;

    // The folder beside the data folder that a run uses when none is named.
    static std::filesystem::path defaultFolder(const std::filesystem::path& dataFolder);

private:
    GameData& data_;
    FolderCloud service_;
    GameDataCloud cloud_;
};
