#include "shell/app-cloud.h"

#include "board/saved-game.h"
#include "platform/engine.h"

AppCloud::AppCloud(engine::Engine& engine, TVNTimer& timers, GameData& data, std::filesystem::path folder)
    : data_(data),
      service_(std::move(folder), engine.timers()),
      cloud_(service_, timers, engine.log(), [](const SavedGame& game, std::string& problem) {
          // A game from the cloud passes the check a game file does.
          return readSavedGame(game, problem).has_value();
      }) {
    data_.setCloud(&cloud_);
}

AppCloud::~AppCloud() { data_.setCloud(nullptr); }

void AppCloud::init(CloudHoldings& holdings) {
    cloud_.init();
    cloud_.startPoll(holdings);
}

nlohmann::json AppCloud::state() const {
    return {{"ready", service_.isReady()}, {"pending", service_.pendingCount()}};
}

std::filesystem::path AppCloud::defaultFolder(const std::filesystem::path& dataFolder) {
    const auto folder = dataFolder.has_filename() ? dataFolder : dataFolder.parent_path();
    return folder.parent_path() / (folder.filename().string() + "-cloud");
}
