#pragma once
// GameDataCloud: the Amazon build's cloud save. It keeps each mode's saved
// game as the developer string "game" + mode (which replaces the game files
// on that build) and a copy of the holdings (energy, stars, lives, items) as
// the latest strings of the map "data". Once a run, at the first poll tick on
// which the service is ready, it merges the cloud holdings into the local
// ones through `CloudHoldings` (the larger value wins there), refreshes the
// hud and stops polling. A conflict on a game key written in this run keeps
// the saved game of the higher level.
//
// Everything from the cloud is outside input. A saved game's text is JSON, or
// the earlier edition's script text (read as data); it counts only when it
// decodes to a record whose `levelData.level` is a number and it passes the
// saved game's check (`SavedGameCheck`): anything else is not decoded, is
// never used or written back, and is named in one log line.

#include <optional>
#include <string>
#include <vector>

#include "platform/listener-list.h"
#include "platform/timers.h"
#include "player/cloud-sync.h"
#include "player/game-data.h"
#include "player/ostrel-migration.h"

namespace engine {
class Log;
}
class TVNTimer;

// The local holdings the merge hands the cloud's values to.
class CloudHoldings {
public:
    virtual ~CloudHoldings() = default;
    // Each answers whether it changed a local value.
    virtual bool syncEnergy(const Record& energy) = 0;
    virtual bool syncHoldings(const Record& stars, const Record& lives, const Record* items) = 0;
    virtual void refreshHud() = 0;
};

struct CloudHoldingsCopy {
    Record energy;  // each a whole number of 0 or more, or null when absent or not one
    Record stars;
    Record lives;
    std::optional<Record> items;
};

class GameDataCloud : public SavedGameCloud {
public:
    static constexpr engine::Ms POLL_MS = 5000;

    GameDataCloud(CloudSyncService& service, TVNTimer& timers, engine::Log& log, SavedGameCheck check);
    ~GameDataCloud() override;
    GameDataCloud(const GameDataCloud&) = delete;
    GameDataCloud& operator=(const GameDataCloud&) = delete;

    // Listens to the service's sync events for the rest of the run.
    void init();
    // Unless a merge already changed something, polls every 5000 ms for the merge.
    void startPoll(CloudHoldings& holdings);
    void stopPoll();
    bool polling() const;
    bool loadedCloudData() const { return loadedCloudData_; }

    void saveGame(int mode, const SavedGame& game) override;
    std::optional<SavedGame> loadGame(int mode) override;
    void saveGameString(const std::string& key, const std::string& text);
    std::optional<std::string> getGameString(const std::string& key) const;

    void saveCloudData(long long energy, long long stars, long long lives, const Record& items);
    CloudHoldingsCopy loadCloudData() const;

    // The saved game a cloud text holds, or nothing (see above).
    std::optional<SavedGame> decode(const std::string& text, std::string& problem) const;

private:
    void merge();
    void checkConflicts();

    CloudSyncService& service_;
    TVNTimer& timers_;
    engine::Log& log_;
    SavedGameCheck check_;
    CloudHoldings* holdings_ = nullptr;
    std::vector<std::string> keys_;  // game keys written in this run, in order
    bool loadedCloudData_ = false;
    engine::TimerId checkTimer_;
    engine::ListenerId listener_;
};
