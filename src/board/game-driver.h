#pragma once
// The game's part of the headless driver: the commands `new-game MODE`
// (0 classic, 1 Panic, 2 Frenzy) and `seed N` (reseeds the shared random
// generator), and the state fields `mode`, `level`, `lives`, `score`,
// `points`, `combo`, `timeLeft`, `levelProgress`, `countdown` and `gameOver`
// of the running game (null while none runs).

#include <functional>
#include <optional>
#include <string>

#include "levels/game-mode.h"

namespace engine {
class DriverRegistry;
class Engine;
}  // namespace engine
class GameContext;

struct GameDriverHooks {
    // The running game, or null.
    std::function<GameContext*()> current;
    // Starts a new game of a valid mode; an error text when it cannot.
    std::function<std::optional<std::string>(GameMode mode)> newGame;
};

void registerGameDriver(engine::DriverRegistry& registry, engine::Engine& engine, GameDriverHooks hooks);

// A game played without any game screen: `new-game` starts it on this
// context and hands it the driver's touches.
void registerGameDriver(engine::DriverRegistry& registry, GameContext& game);
