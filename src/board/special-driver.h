#pragma once
// The headless driver's view of the special pieces, the Panic events, the
// level bonus and the saved game: the state fields `event` (the running or
// waiting Panic event, or null) and `bonus` (true while the level bonus runs),
// and the commands `place ROW COL VALUE` (a fixture piece on a cell; only
// with --test-fixtures), `save-game` and `load-game`.

namespace engine {
class DriverRegistry;
}
class GameContext;
class SavedGameStore;

void registerSpecialDriver(engine::DriverRegistry& registry, GameContext& game, SavedGameStore& store);
