#pragma once
// The headless driver's view of the special pieces, the Panic events, the
// level bonus and the saved game: the state fields `event` (the running or
// waiting Panic event, or null) and `bonus` (true while the level bonus runs),
// and the commands `place ROW COL VALUE` (a fixture piece on a cell; only
// with --test-fixtures), `save-game` and `load-game`.

#include <functional>

namespace engine {
class DriverRegistry;
}
class GameContext;

// `game` answers the running game (null while there is none, e.g. before
// the first game screen); the saved game goes through its controller's store.
void registerSpecialDriver(engine::DriverRegistry& registry, std::function<GameContext*()> game);
