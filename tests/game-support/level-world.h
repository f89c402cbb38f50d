#pragma once
// A level manager with its managers and fronts on a virtual clock, the game
// screen, dialogs, audio and effects recorded, and the hooks into the game
// controller counted.

#include "game-support/recording-ports.h"
#include "levels/level-context.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/timers.h"
#include "tvn/timer.h"

struct CountingHooks : LevelFlowHooks {
    int levelUpDelays = 0;
    int speedUps = 0;
    int multipliers = 0;
    void prepareDelayForLevelUp() override { ++levelUpDelays; }
    void speedUpFeeder() override { ++speedUps; }
    void increaseScoreMultiplier() override { ++multipliers; }
};

struct CountingRecords : PlayerRecords {
    int auditSaves = 0;
    int stateSaves = 0;
    void saveAudit() override { ++auditSaves; }
    void saveState() override { ++stateSaves; }
};

struct LevelWorld {
    engine::Clock clock;
    engine::Timers timers{clock};
    TVNTimer tvn{timers};
    engine::Log log;
    RecordingView view;
    RecordingDialogs dialogs;
    RecordingGameSound sound;
    RecordingEffects effects;
    MemoryHoldings holdings;
    MemoryEnergy energy;
    CountingRecords records;
    CountingHooks hooks;
    // An iOS build: both ad networks, so the video offer asks first.
    OnlineServices services{OnlineServicesSetup{.flavour = BuildFlavour::iOS, .timers = &timers}};
    LocalAds& ads = *services.localAds();
    LevelContext ctx{tvn, log,
                     LevelPorts{&holdings, &energy, nullptr, &sound, &effects, &dialogs, nullptr, &records, &services}};
    LevelManager& lm = ctx.levelManager;

    LevelWorld() {
        log.setSink([](std::string_view) {});
        log.capture(true);
        services.init();
        records.state().showedTutorial = true;
        lm.setGameBoard(&view);
        lm.setFlowHooks(&hooks);
        lm.init();
    }

    void advance(engine::Ms ms) {
        const engine::Ms end = clock.now() + ms;
        while (clock.now() < end - 1e-9) {
            clock.advanceFrame();
            timers.fire(clock.now());
        }
    }

    // A game of the mode up to its first level's start.
    void startGame(GameMode mode) {
        lm.setGameMode(mode);
        lm.reset();
        lm.newGame();
        lm.startLevel();
    }
};
