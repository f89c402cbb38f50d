#pragma once
// The three player records of the run, `state`, `gameConfig` and `audit`,
// with their defaults for a record whose file cannot be loaded. A record
// loaded from its file is used as it stands: keys missing from the file stay
// absent, and every reader takes an absent key as its default (the `flag`,
// `number` helpers below).

#include <string>

#include "player/game-data.h"

Record defaultState();
Record defaultGameConfig();
Record defaultAudit();

struct AppRecords {
    Record state = defaultState();
    Record gameConfig = defaultGameConfig();
    Record audit = defaultAudit();

    // Loads the three records through the store, each one's defaults where
    // its file is missing or bad.
    void load(GameData& data);
};

// A boolean key of a record, or the fallback when absent or not a boolean.
bool recordFlag(const Record& record, const std::string& key, bool fallback);
