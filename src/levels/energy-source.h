#pragma once
// EnergySource: the energy bolts a Frenzy game spends, as the level manager,
// the dialogs and the shop use them. The energy manager implements it;
// MemoryEnergy holds a count in memory (50, a new player's bolts) and never
// recharges. Every change of the count is announced to `changed` after it
// happened; no operation takes the count below 0.

#include <optional>
#include <string>

#include "platform/listener-list.h"

class TextLookup;

class EnergySource {
public:
    virtual ~EnergySource() = default;
    virtual int getEnergy() const = 0;
    virtual void useEnergy(int bolts) = 0;
    virtual void addEnergy(int bolts) = 0;
    // Seconds to the next bolt; nothing while none is coming. May credit
    // the bolts that are due first.
    virtual std::optional<long long> getRechargeRemainingSeconds() = 0;
    // The same as the player reads it: the whole minutes and the word for
    // minutes ("14 minutes"), under a minute the seconds ("45 seconds");
    // "" while no bolt is coming.
    std::string getRechargeRemainingTime(const TextLookup& text);
    // Starts the display loop (once a second: bolts due credited, the
    // countdown told to the listeners of the energy manager).
    virtual void startEnergyTimer() {}

    engine::ListenerList<void()>& changed() { return changed_; }

protected:
    void notifyChanged() { changed_.dispatch(); }

private:
    engine::ListenerList<void()> changed_;
};

class MemoryEnergy : public EnergySource {
public:
    int getEnergy() const override { return energy_; }
    void useEnergy(int bolts) override;
    void addEnergy(int bolts) override;
    std::optional<long long> getRechargeRemainingSeconds() override { return secondsToNext_; }

    void setEnergy(int bolts);
    // The seconds the recharge text reports.
    void setSecondsToNextBolt(long long seconds) { secondsToNext_ = seconds; }

private:
    int energy_ = 50;
    long long secondsToNext_ = 900;
};
