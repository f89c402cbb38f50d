/*
 * Registers the driver's commands and its readable state fields for a game. Commands check their
 * arguments and answer with an error text, or with nothing on success. Each field looks up the
 * game through the `current` hook at the moment it is read, so the registration outlasts any
 * single game. The second overload supplies hooks for one fixed context and leaves the rest to the
 * first.
 */
#include "board/game-driver.h"

#include <nlohmann/json.hpp>

#include "board/game-context.h"
#include "platform/driver-registry.h"
#include "platform/engine.h"

using Args = engine::DriverRegistry::Args;
using nlohmann::json;

namespace {

// A state field of the running game: null while no game runs.
void registerGameState(engine::DriverRegistry& registry, const std::function<GameContext*()>& current, const char* name,
                       std::function<json(GameContext&)> read) {
    // The lambda owns copies of both functions, as it is called long after this registration has
    // returned.
    registry.registerState(name, [current, read = std::move(read)]() -> json {
        GameContext* game = current();
        return game ? read(*game) : json(nullptr);
    });
}

}  // namespace

void registerGameDriver(engine::DriverRegistry& registry, engine::Engine& engine, GameDriverHooks hooks) {
    registry.registerCommand(
        "new-game", "new-game MODE", [newGame = hooks.newGame](const Args& args) -> std::optional<std::string> {
            const std::string usage = "usage: new-game MODE (0 classic, 1 Panic, 2 Frenzy)";
            if (args.size() != 1) return usage;
            const auto number = engine::parseDriverInteger(args[0]);
            // Both a word that is no whole number and a number without a mode end up as an empty
            // mode, so one test answers them with the usage text.
            const std::optional<GameMode> mode = number ? gameModeFromNumber(*number) : std::nullopt;
            if (!mode) return usage;
            return newGame(*mode);
        });
    // The engine is held by reference and has to outlive the registry's commands.
    registry.registerCommand("seed", "seed N", [&engine](const Args& args) -> std::optional<std::string> {
        const std::string usage = "usage: seed N (a whole number, 0 or more)";
        if (args.size() != 1) return usage;
        const auto seed = engine::parseDriverInteger(args[0]);
        // Negative numbers are turned away before the cast, which would wrap -1 to the largest
        // 64-bit value.
        if (!seed || *seed < 0) return usage;
        engine.random().seed(static_cast<std::uint64_t>(*seed));
        return std::nullopt;
    });

    // A reference is enough, because each field's lambda copies the function; none of them points
    // into hooks after the return.
    const auto& current = hooks.current;
    registerGameState(registry, current, "mode",
                      [](GameContext& g) { return json(gameModeNumber(g.levels.levelManager.getGameMode())); });
    registerGameState(registry, current, "level",
                      [](GameContext& g) { return json(g.levels.levelManager.getCurrentLevelNo()); });
    registerGameState(registry, current, "lives", [](GameContext& g) { return json(g.levels.holdings.getLife()); });
    registerGameState(registry, current, "score",
                      [](GameContext& g) { return json(g.levels.scoreManager.getScore()); });
    registerGameState(registry, current, "points",
                      [](GameContext& g) { return json(g.levels.pointsManager.levelPoints()); });
    registerGameState(registry, current, "combo",
                      [](GameContext& g) { return json(g.levels.comboTracker.getComboCount()); });
    // The timed mode reports its remaining time here and null for levelProgress; the other modes
    // do the reverse.
    registerGameState(registry, current, "timeLeft", [](GameContext& g) -> json {
        if (!g.levels.levelManager.isIn60sMode()) return nullptr;
        return g.levels.timerManager.getRemainingTime();
    });
    registerGameState(registry, current, "levelProgress", [](GameContext& g) -> json {
        if (g.levels.levelManager.isIn60sMode()) return nullptr;
        return g.controller.getProgress();
    });
    // Null rather than 0 when no countdown is running, so a reader can tell the two apart.
    registerGameState(registry, current, "countdown", [](GameContext& g) -> json {
        if (g.controller.levelUpDelay() <= 0) return nullptr;
        return g.controller.levelUpDelay();
    });
    registerGameState(registry, current, "gameOver",
                      [](GameContext& g) { return json(g.levels.levelManager.isGameOver()); });
}

// Here `current` gives the context at all times, between games too. The context must outlive the
// registry's use of it.
void registerGameDriver(engine::DriverRegistry& registry, GameContext& game) {
    registerGameDriver(registry, game.engine,
                       {.current = [&game] { return &game; },
                        .newGame = [&game](GameMode mode) -> std::optional<std::string> {
                            // May run before each game: a listener already in place makes it
                            // return at once. Touches that arrive before the controller is
                            // initialised are not passed on.
                            game.listenToTouches();
                            game.startNewGame(mode);
                            return std::nullopt;
                        }});
}
