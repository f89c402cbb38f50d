#pragma once
// LevelContext: owns the level manager, the score, points, combo and clock
// managers of one game with the run's service fronts, wired together. The
// collaborators of other subsystems (game screen aside) are given as
// LevelPorts; each one left null is served by a default owned here: 3 lives,
// 50 energy bolts, an empty power-up grid, silence, no effects, no dialogs,
// English texts and nothing saved.

#include <memory>

#include "levels/combo-tracker.h"
#include "levels/dialog-opener.h"
#include "levels/energy-source.h"
#include "levels/holdings.h"
#include "levels/level-effects.h"
#include "levels/level-manager.h"
#include "levels/player-records.h"
#include "levels/points-manager.h"
#include "levels/power-up-grid.h"
#include "levels/score-manager.h"
#include "levels/text-lookup.h"
#include "levels/timer-manager.h"
#include "player/online-services.h"
#include "sound/game-sound.h"

class TVNTimer;
namespace engine {
class Log;
}

struct LevelPorts {
    Holdings* holdings = nullptr;
    EnergySource* energy = nullptr;
    PowerUpGrid* grid = nullptr;
    GameSound* sound = nullptr;
    LevelEffects* effects = nullptr;
    DialogOpener* dialogs = nullptr;
    const TextLookup* text = nullptr;
    PlayerRecords* records = nullptr;
    // The run's service fronts (the app's); null: an in-memory set.
    OnlineServices* services = nullptr;
    // The product's name and the running build's store page.
    AppInfo app = {};
};

class LevelContext {
public:
    LevelContext(TVNTimer& timers, engine::Log& log, LevelPorts ports = {});
    LevelContext(const LevelContext&) = delete;
    LevelContext& operator=(const LevelContext&) = delete;

    ScoreManager scoreManager;
    PointsManager pointsManager;
    ComboTracker comboTracker;

private:
    // Defaults for the ports not given (declared before their users).
    OnlineServices ownServices_;
    MemoryHoldings ownHoldings_;
    MemoryEnergy ownEnergy_;
    PowerUpGrid ownGrid_;
    GameSound ownSound_;
    LevelEffects ownEffects_;
    DialogOpener ownDialogs_;
    EnglishText ownText_;
    PlayerRecords ownRecords_;

public:
    OnlineServices& services;
    Ads& ads;
    Sgs& sgs;
    Facebook& facebook;
    Analytics& analytics;
    Holdings& holdings;
    EnergySource& energy;
    PowerUpGrid& grid;
    GameSound& sound;
    LevelEffects& effects;
    DialogOpener& dialogs;
    const TextLookup& text;
    PlayerRecords& records;

    TimerManager timerManager;
    LevelManager levelManager;
};
