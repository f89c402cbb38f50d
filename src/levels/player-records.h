#pragma once
// PlayerRecords: the one-time flags of `state` the level flow reads and sets,
// and the saving of `state` and `audit`. The saved-data store implements the
// saving; the defaults keep the flags in memory and save nothing.

#include <map>
#include <string>

struct PlayerState {
    bool showedTutorial = false;
    // Keyed by the mode number written as text.
    std::map<std::string, bool> showedGameContextHelp;
};

class PlayerRecords {
public:
    virtual ~PlayerRecords() = default;
    PlayerState& state() { return state_; }
    const PlayerState& state() const { return state_; }
    virtual void saveState() {}
    virtual void saveAudit() {}

private:
    PlayerState state_;
};
