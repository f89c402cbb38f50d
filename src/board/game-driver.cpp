#include "board/game-driver.h"

#include <nlohmann/json.hpp>

#include "board/game-context.h"
#include "platform/driver-registry.h"
#include "platform/engine.h"

using Args = engine::DriverRegistry::Args;

void registerGameDriver(engine::DriverRegistry& registry, GameContext& game) {
    registry.registerCommand("new-game", "new-game MODE", [&game](const Args& args) -> std::optional<std::string> {
        const std::string usage = "usage: new-game MODE (0 classic, 1 Panic, 2 Frenzy)";
        if (args.size() != 1) return usage;
        const auto mode = engine::parseDriverInteger(args[0]);
        if (!mode || *mode < GAME_MODE_TUMBRIX || *mode > GAME_MODE_60S) return usage;
        game.listenToTouches();
        game.startNewGame(static_cast<int>(*mode));
        return std::nullopt;
    });
    registry.registerCommand("seed", "seed N", [&game](const Args& args) -> std::optional<std::string> {
        const std::string usage = "usage: seed N (a whole number, 0 or more)";
        if (args.size() != 1) return usage;
        const auto seed = engine::parseDriverInteger(args[0]);
        if (!seed || *seed < 0) return usage;
        game.engine.random().seed(static_cast<std::uint64_t>(*seed));
        return std::nullopt;
    });

    LevelContext& levels = game.levels;
    TumbrixEngine& controller = game.controller;
    registry.registerState("mode", [&levels] { return nlohmann::json(levels.levelManager.getGameMode()); });
    registry.registerState("level", [&levels] { return nlohmann::json(levels.levelManager.getCurrentLevelNo()); });
    registry.registerState("lives", [&levels] { return nlohmann::json(levels.holdings.getLife()); });
    registry.registerState("score", [&levels] { return nlohmann::json(levels.scoreManager.getScore()); });
    registry.registerState("points", [&levels] { return nlohmann::json(levels.pointsManager.levelPoints()); });
    registry.registerState("combo", [&levels] { return nlohmann::json(levels.comboTracker.getComboCount()); });
    registry.registerState("timeLeft", [&levels]() -> nlohmann::json {
        if (!levels.levelManager.isIn60sMode()) return nullptr;
        return levels.timerManager.getRemainingTime();
    });
    registry.registerState("levelProgress", [&levels, &controller]() -> nlohmann::json {
        if (levels.levelManager.isIn60sMode()) return nullptr;
        return controller.getProgress();
    });
    registry.registerState("countdown", [&controller]() -> nlohmann::json {
        if (controller.levelUpDelay() <= 0) return nullptr;
        return controller.levelUpDelay();
    });
    registry.registerState("gameOver", [&levels] { return nlohmann::json(levels.levelManager.isGameOver()); });
}
