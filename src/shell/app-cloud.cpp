#include "shell/app-cloud.h"

#include "board/saved-game.h"
#include "levels/energy-manager.h"
#include "levels/inventory.h"
#include "platform/engine.h"

AppCloud::AppCloud(engine::Engine& engine, TVNTimer& timers, GameData& data, std::filesystem::path folder)
    : data_(data),
      service_(std::move(folder), engine.timers()),
      cloud_(service_, timers, engine.log(), [](const SavedGame& game, std::string& problem) {
          // A game from the cloud passes the check a game file does (what
          // refuses a game is the same in every mode).
          return readSavedGame(game, GameMode::GAME_MODE_TUMBRIX, problem).has_value();
      }) {
    data_.setCloud(&cloud_);
}

AppCloud::~AppCloud() { data_.setCloud(nullptr); }

void AppCloud::init(Inventory& inventory, EnergyManager& energy) {
    inventory_ = &inventory;
    energy_ = &energy;
    // Written at every change, not only with a saved game: stars spent in the
    // menu would otherwise come back at the next merge.
    scope_.keep(inventory.changed(), inventory.changed().add([this] { saveHoldings(); }));
    scope_.keep(energy.changed(), energy.changed().add([this] { saveHoldings(); }));
    cloud_.init();
    cloud_.startPoll(*this);
}

void AppCloud::saveHoldings() {
    if (!inventory_ || !energy_) return;
    Record items = Record::object();
    for (const auto& [id, entry] : inventory_->getItems())
        items[std::to_string(id)] = {{"id", entry.id}, {"quantity", entry.quantity}};
    cloud_.saveCloudData(energy_->getEnergy(), inventory_->getMoney(), inventory_->getLife(), items);
}

bool AppCloud::syncEnergy(const Record& energy) { return energy_->syncCloudData(energy); }

bool AppCloud::syncHoldings(const Record& stars, const Record& lives, const Record* items) {
    return inventory_->syncCloudData(stars, lives, items);
}

// The hud's counters follow the holdings' own change notices, which a merge
// that took anything has already sent.
void AppCloud::refreshHud() {}

nlohmann::json AppCloud::state() const { return {{"ready", service_.isReady()}, {"pending", service_.pendingCount()}}; }

std::filesystem::path AppCloud::defaultFolder(const std::filesystem::path& dataFolder) {
    const auto folder = dataFolder.has_filename() ? dataFolder : dataFolder.parent_path();
    return folder.parent_path() / (folder.filename().string() + "-cloud");
}
