#pragma once
// EnergySource: the energy bolts a Frenzy game spends, as the level manager
// uses them. The energy manager implements it; MemoryEnergy holds a count in
// memory (50, a new player's bolts) and never recharges.

#include <string>

class EnergySource {
public:
    virtual ~EnergySource() = default;
    virtual int getEnergy() const = 0;
    virtual void useEnergy(int bolts) = 0;
    // The time to the next bolt as text ("MM:SS", or with hours).
    virtual std::string getRechargeRemainingTime(bool withHours) const = 0;
    // Starts the game screen's energy display loop.
    virtual void startEnergyTimer() {}
};

class MemoryEnergy : public EnergySource {
public:
    int getEnergy() const override { return energy_; }
    void useEnergy(int bolts) override;
    std::string getRechargeRemainingTime(bool withHours) const override;

    void setEnergy(int bolts) { energy_ = bolts; }
    // The seconds the recharge text reports.
    void setSecondsToNextBolt(long long seconds) { secondsToNext_ = seconds; }

private:
    int energy_ = 50;
    long long secondsToNext_ = 900;
};
