#pragma once
// GameData: the one place through which every saved record of the game is
// written and read. Each record is a whole file of JSON text in the documents
// directory, rewritten atomically on every save; nothing is cached, every
// load reads the file again.
//
// A missing file loads as nothing and the caller uses its defaults. A file
// that cannot be read or parsed (or is larger than MAX_RECORD_BYTES, or nests
// deeper than MAX_RECORD_DEPTH) also loads as nothing, but first it is moved
// aside (renamed with a ".corrupt" suffix) and one diagnostic line names it,
// so nothing the player had is overwritten without a trace. Loaded records
// are used as they stand: absent keys stay absent.

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/files.h"
#include "platform/log.h"

// A record as saved: a JSON object (map keys always come back as text).
using Record = nlohmann::json;

// The exact file names of the store.
struct GameDataFiles {
    static constexpr const char* STATE = "state-data.lua";
    static constexpr const char* CONFIG = "config-data.lua";
    static constexpr const char* AUDIT = "audit-data.lua";
    static constexpr const char* ENERGY = "energy-data.lua";
    static constexpr const char* INVENTORY = "inventory-data.lua";
    static constexpr const char* HALCYRA_FLAG = "halcyra-flag.lua";
    // The saved game of a mode: the mode as one digit, then "game-data.lua";
    // nothing for a mode outside 0..9.
    static std::optional<std::string> game(int mode);
};

// Written at every start so that the one-time take-over of the earlier
// edition's saves never runs twice.
struct HalcyraFlag {
    bool halcyra = false;
    bool rollback = false;
    bool stars = false;

    Record toRecord() const;
    // Absent or non-boolean fields read as false.
    static HalcyraFlag fromRecord(const Record& record);
};

// One mode's running game, as the controller assembles it.
struct SavedGame {
    Record levelData;
    Record pointData;
    Record feederData;
    Record boardData;

    Record toRecord() const;
    static SavedGame fromRecord(const Record& record);
};

// Where the Amazon build keeps the running games instead of files.
class SavedGameCloud {
public:
    virtual ~SavedGameCloud() = default;
    virtual void saveGame(int mode, const SavedGame& game) = 0;
    virtual std::optional<SavedGame> loadGame(int mode) = 0;
};

class GameData {
public:
    // Bounds of a file that can hold a record (the largest this game writes,
    // a saved game, is a few kilobytes and five levels deep).
    static constexpr std::size_t MAX_RECORD_BYTES = 1 << 20;
    static constexpr int MAX_RECORD_DEPTH = 64;

    GameData(engine::DocumentStore& store, engine::Log& log);

    // With a cloud set, the saved games go there and no game file is written.
    void setCloud(SavedGameCloud* cloud) { cloud_ = cloud; }

    void saveGame(int mode, const Record& levelData, const Record& pointData, const Record& feederData,
                  const Record& boardData);
    std::optional<SavedGame> loadGame(int mode);

    void saveState(const Record& state) { save(GameDataFiles::STATE, state); }
    std::optional<Record> loadState() { return load(GameDataFiles::STATE); }
    void saveConfig(const Record& config) { save(GameDataFiles::CONFIG, config); }
    std::optional<Record> loadConfig() { return load(GameDataFiles::CONFIG); }
    void saveAudit(const Record& audit) { save(GameDataFiles::AUDIT, audit); }
    std::optional<Record> loadAudit() { return load(GameDataFiles::AUDIT); }
    void saveEnergy(const Record& energy) { save(GameDataFiles::ENERGY, energy); }
    std::optional<Record> loadEnergy() { return load(GameDataFiles::ENERGY); }
    void saveInventory(const Record& holdings) { save(GameDataFiles::INVENTORY, holdings); }
    std::optional<Record> loadInventory() { return load(GameDataFiles::INVENTORY); }

    // Writes the flag with all three fields true.
    void saveHalcyraFlag();
    std::optional<HalcyraFlag> loadHalcyraFlag();

    // Stars found in the earlier edition's preferences, held until the
    // inventory takes them over; never saved.
    std::optional<long long> ostrelMoney;

    // The generic operations behind the named ones.
    void save(const std::string& name, const Record& record);
    std::optional<Record> load(const std::string& name);

    // The name a bad file was moved to, for the suffix ".corrupt" (then
    // ".corrupt-2", ...), the first that is free.
    std::string asideName(const std::string& name) const;

    // Moves the mode's saved game aside as a bad file is moved, for a game
    // that reads but cannot be played, so that the next save does not
    // overwrite it. Logs nothing: it answers what became of the file for the
    // caller's one line ("0game-data.lua kept as 0game-data.lua.corrupt"),
    // empty when there is no such file (a cloud game, say).
    std::string setAsideGame(int mode);

private:
    // Moves a file that exists but does not load as a record out of the way;
    // false when it could not be moved (then nothing may overwrite it).
    bool setAside(const std::string& name, const std::string& why);
    // Renames the file to its aside name: what became of it, and whether it moved.
    bool moveAside(const std::string& name, std::string& outcome);
    // Reads a file: the record, or nothing with `why` set when it exists but is bad.
    std::optional<Record> parse(const std::string& name, std::string& why) const;

    engine::DocumentStore& store_;
    engine::Log& log_;
    SavedGameCloud* cloud_ = nullptr;
};
