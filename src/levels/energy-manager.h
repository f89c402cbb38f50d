#pragma once
// EnergyManager: the player's energy bolts, the fuel of the Frenzy mode,
// saved whole to "energy-data.lua" at every change ({"energy",
// "genStartedTime"}). A new player has 50. While the count is below 500 a
// regeneration period runs from `genStartedTime` (the wall clock, whole
// seconds) and every whole 900 seconds of it give one bolt, up to 500; the
// part of a period already run carries over, also across restarts. Bolts
// added from outside have no cap and never touch the period.
//
// The display loop (startEnergyTimer; a game timer, so the game's pause
// holds it) credits what is due once a second and tells the `ticks`
// listeners the count, the countdown text ("05:07", "" while no bolt is
// coming) and whether bolts were just credited.

#include <cstdint>
#include <optional>
#include <string>

#include "levels/energy-source.h"
#include "platform/listener-list.h"
#include "platform/timers.h"
#include "player/game-data.h"

class TVNTimer;
namespace engine {
class Engine;
}

struct EnergyTick {
    int energy = 0;
    std::string countdown;
    bool recharged = false;
};

class EnergyManager : public EnergySource {
public:
    static constexpr int DEFAULT_ENERGY = 50;
    static constexpr int MAX_GEN_ENERGY = 500;
    static constexpr std::int64_t GEN_TIME = 900;

    // The wall clock is the engine's system time at each reading.
    EnergyManager(GameData& data, TVNTimer& timers, engine::Engine& engine);
    ~EnergyManager() override;
    EnergyManager(const EnergyManager&) = delete;
    EnergyManager& operator=(const EnergyManager&) = delete;

    // Loads the record (or the defaults) and starts a period when none runs
    // below 500, saving it then.
    void init();

    struct Update {
        // Seconds into the running period; nothing when none runs or the
        // clock stands at or before its start.
        std::optional<std::int64_t> intoPeriod;
        bool credited = false;
    };
    // Credits the whole periods that have passed.
    Update updateEnergy();

    int getEnergy() const override { return energy_; }
    void useEnergy(int bolts) override;
    void addEnergy(int bolts) override;
    std::optional<long long> getRechargeRemainingSeconds() override;
    void startEnergyTimer() override;
    // The cloud's count, larger wins (the period is not touched); true when
    // it was taken.
    bool syncCloudData(const Record& value);

    std::optional<std::int64_t> genStartedTime() const { return genStartedTime_; }
    Record toRecord() const;
    engine::ListenerList<void(const EnergyTick&)>& ticks() { return ticks_; }

private:
    void changedAndSaved();
    void loopStep();
    std::int64_t now() const;

    GameData& data_;
    TVNTimer& timers_;
    engine::Engine& engine_;
    int energy_ = DEFAULT_ENERGY;
    std::optional<std::int64_t> genStartedTime_;
    engine::TimerId loop_;
    engine::ListenerList<void(const EnergyTick&)> ticks_;
};
