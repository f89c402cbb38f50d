#pragma once
// The saved game of one mode as the game controller builds and restores it:
// the feeder's record (FeederData), the store interface the saved-data store
// implements, and the check a loaded game passes before it is used.

#include <optional>
#include <string>

#include "player/game-data.h"

// The feeder's part of a saved game.
struct FeederData {
    int rowsCount = 0;        // rows pushed in the current level
    double speed = 300;       // the feeder's speed when saved; not used on load
    int speedIncrement = 0;   // Frenzy speed-up steps taken (may be below 0)

    Record toRecord() const;
    // Nothing when a field is missing or not a number; counts outside their
    // bounds are clamped into them, an absurd speed becomes the normal one.
    static std::optional<FeederData> fromRecord(const Record& record);
};

// Where the controller writes and reads the running game of a mode.
class SavedGameStore {
public:
    virtual ~SavedGameStore() = default;
    virtual void saveGame(int mode, const SavedGame& game) = 0;
    virtual std::optional<SavedGame> loadGame(int mode) = 0;
    virtual void saveAudit(const Record& audit) = 0;
};

// The store of files (or the cloud, on the Amazon build).
class GameDataSavedGameStore : public SavedGameStore {
public:
    explicit GameDataSavedGameStore(GameData& data) : data_(data) {}
    void saveGame(int mode, const SavedGame& game) override;
    std::optional<SavedGame> loadGame(int mode) override;
    void saveAudit(const Record& audit) override { data_.saveAudit(audit); }

private:
    GameData& data_;
};

// Bounds a loaded feeder record is held to: beyond them a record is not one
// this game wrote.
inline constexpr int SAVED_MAX_ROWS_COUNT = 1000;
inline constexpr int SAVED_MAX_SPEED_INCREMENT = 150;
inline constexpr double SAVED_MIN_SPEED = 1;
inline constexpr double SAVED_MAX_SPEED = 10000;
