/*
 * Wires up one game by binding each collaborator reference to the port the caller gave or to the
 * default owned by the context. The level manager is built last, from references bound before it.
 */
#include "levels/level-context.h"

#include "tvn/timer.h"

namespace {
// T may be a base class of U, as with Holdings and MemoryHoldings; the result is a reference, so
// the chosen object must outlive the context.
template <typename T, typename U>
T& pick(T* given, U& own) {
    return given ? *given : own;
}
}  // namespace

LevelContext::LevelContext(TVNTimer& timers, engine::Log& log, LevelPorts ports)
    : ownServices_(OnlineServicesSetup{.timers = &timers.engineTimers()}),
      services(pick(ports.services, ownServices_)),
      ads(services.ads),
      sgs(services.sgs),
      facebook(services.facebook),
      analytics(services.analytics),
      holdings(pick(ports.holdings, ownHoldings_)),
      energy(pick(ports.energy, ownEnergy_)),
      grid(pick(ports.grid, ownGrid_)),
      sound(pick(ports.sound, ownSound_)),
      effects(pick(ports.effects, ownEffects_)),
      dialogs(pick(ports.dialogs, ownDialogs_)),
      text(pick(ports.text, ownText_)),
      records(pick(ports.records, ownRecords_)),
      timerManager(timers, sgs),
      levelManager(LevelManagerServices{timers, scoreManager, timerManager, holdings, energy, grid, sound, effects,
                                        dialogs, text, records, sgs, ads, facebook, analytics, log,
                                        std::move(ports.app)}) {
    // The in-memory services are constructed in either case but initialised only when they are the
    // ones in use.
    if (!ports.services) ownServices_.init();
}
