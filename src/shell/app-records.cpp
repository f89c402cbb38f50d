/*
 * Supplies the starting contents of the player's records, replaces them with the stored ones at
 * load, and reads flags from them.
 */
#include "shell/app-records.h"

Record defaultState() {
    return Record{{"firstRun", true},
                  {"showedTutorial", false},
                  {"showedShopWelcome", false},
                  {"showedGameContextHelp", Record::object()}};
}

Record defaultGameConfig() { return Record{{"music", true}, {"sfx", true}}; }

Record defaultAudit() {
    return Record{{"playedMode", Record::object()},
                  {"maxLevelReached", 0},
                  {"levelsPlayed", 0},
                  {"pointsAchieved", 0},
                  {"survivedSpeedDemon", false},
                  {"survivedBlockStorm", false},
                  {"survivedVirus", false},
                  {"starsCollected", 0},
                  {"secondsPlayedFrenzy", 0},
                  {"reportedReachedLevel", 0},
                  {"reportedPlayedLevel", 0},
                  {"reportedPoints", 0},
                  {"reportedStars", 0},
                  {"reportedFrenzySeconds", 0},
                  {"achievementsUnlocked", Record::object()}};
}

// Assigns into the existing members, so a reference taken to a record before the load, as the
// rater has to `state`, shows the loaded contents afterwards.
void AppRecords::load(GameData& data) {
    auto s = data.loadState();
    state = s ? *s : defaultState();
    auto c = data.loadConfig();
    gameConfig = c ? *c : defaultGameConfig();
    auto a = data.loadAudit();
    audit = a ? *a : defaultAudit();
}

// The type must match exactly: a stored 1 or "true" yields the fallback. The lookup uses find(),
// so asking for a key does not add it.
bool recordFlag(const Record& record, const std::string& key, bool fallback) {
    auto it = record.find(key);
    return it != record.end() && it->is_boolean() ? it->get<bool>() : fallback;
}
