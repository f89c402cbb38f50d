#pragma once
// The saved game of one mode as the game controller builds and restores it:
// the feeder's record (FeederData), the store interface the saved-data store
// implements, and the check a loaded game passes before it is used.

#include <functional>
#include <optional>
#include <string>

#include "board/board-data.h"
#include "levels/level-manager.h"
#include "levels/points-manager.h"
#include "player/game-data.h"

namespace engine {
class Log;
}

// The feeder's part of a saved game.
struct FeederData {
    int rowsCount = 0;       // rows pushed in the current level
    double speed = 300;      // the feeder's speed when saved; not used on load
    int speedIncrement = 0;  // Frenzy speed-up steps taken (may be below 0)

    Record toRecord() const;
    // Nothing when a field is missing or not a number; counts outside their
    // bounds are clamped into them, an absurd speed becomes the normal one.
    static std::optional<FeederData> fromRecord(const Record& record);
};

// Where the controller writes and reads the running game of a mode. Saving
// a game also writes the lifetime counters and hands the holdings to the
// cloud save; the defaults of those two do nothing.
class SavedGameStore {
public:
    virtual ~SavedGameStore() = default;
    virtual void saveAudit() {}
    virtual void saveGame(GameMode mode, const SavedGame& game) = 0;
    virtual std::optional<SavedGame> loadGame(GameMode mode) = 0;
    virtual void saveCloudHoldings() {}
    // Keeps the mode's stored game out of the way of the next save, for a
    // game that was loaded but refused; answers what became of it for the
    // refusal's line (empty: nothing was kept).
    virtual std::string setAsideRefused(GameMode /*mode*/) { return {}; }
};

// The store of files (or the cloud, on the Amazon build).
class GameDataSavedGameStore : public SavedGameStore {
public:
    // `audit` answers the counters to write with each save (empty: none).
    explicit GameDataSavedGameStore(GameData& data, std::function<Record()> audit = {})
        : data_(data), audit_(std::move(audit)) {}
    void saveAudit() override {
        if (audit_) data_.saveAudit(audit_());
    }
    // The files and the cloud know a mode by its number.
    void saveGame(GameMode mode, const SavedGame& game) override;
    std::optional<SavedGame> loadGame(GameMode mode) override;
    std::string setAsideRefused(GameMode mode) override { return data_.setAsideGame(gameModeNumber(mode)); }

private:
    GameData& data_;
    std::function<Record()> audit_;
};

// The level's and the points' records in a saved game.
Record levelDataToRecord(const LevelData& data);
Record pointDataToRecord(const PointData& data);

// Highest level a saved game may hold.
inline constexpr int SAVED_MAX_LEVEL = 100000;

// A saved game as the controller restores it.
struct SavedGameParts {
    LevelData level;
    PointData points;
    FeederData feeder;
    std::optional<BoardData> board;  // absent only for a game whose level was completed
};

// Reads and checks a loaded saved game of a mode. A part that cannot be used
// (missing, of the wrong shape, a level below 1, no board for a level still
// in play) refuses the whole game: nothing is answered and `problem` says
// why. Counts beyond what the mode and the level allow are clamped (the
// Frenzy clock to its length, the rows pushed to the level's required rows),
// collectible ids that do not belong in their list (the grid's power-ups and
// keys; the three star pieces) are dropped, and the board's own check makes
// unknown cells empty.
std::optional<SavedGameParts> readSavedGame(const SavedGame& game, GameMode mode, std::string& problem);

// Bounds a loaded feeder record is held to: beyond them a record is not one
// this game wrote.
inline constexpr int SAVED_MAX_ROWS_COUNT = 1000;
inline constexpr int SAVED_MAX_SPEED_INCREMENT = 150;
inline constexpr double SAVED_MIN_SPEED = 1;
inline constexpr double SAVED_MAX_SPEED = 10000;
