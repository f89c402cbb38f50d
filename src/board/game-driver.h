#pragma once
// The game's part of the headless driver: the commands `new-game MODE`
// (0 classic, 1 Panic, 2 Frenzy: a game of that mode without a game screen,
// played by the driver's touches) and `seed N` (reseeds the shared random
// generator), and the state fields `mode`, `level`, `lives`, `score`,
// `points`, `combo`, `timeLeft`, `levelProgress`, `countdown` and `gameOver`.

namespace engine {
class DriverRegistry;
}
class GameContext;

void registerGameDriver(engine::DriverRegistry& registry, GameContext& game);
