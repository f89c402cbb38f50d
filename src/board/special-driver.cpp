/*
 * Adds two state readers and three commands to the driver registry, all acting on the running
 * game. Each callback asks `game` again when it runs, so a game that starts or ends after
 * registration is noticed, and a null answer is handled. A command answers nothing on success and
 * a line of text when it refuses: the usage for bad arguments, or a reason when the game is not in
 * a fitting state. `place` writes straight into the board's cells, while saving and loading go
 * through the controller and its store.
 */
#include "board/special-driver.h"

#include <string>

#include <nlohmann/json.hpp>

#include "board/game-context.h"
#include "board/saved-game.h"
#include "board/tumbrix-utils.h"
#include "platform/driver-registry.h"

using Args = engine::DriverRegistry::Args;

namespace {

// Puts a piece of any known value (0 empties the cell) at rest on a cell.
void placePiece(BoardEngine& board, int row, int col, int value) {
    TumbrixCell& cell = board.cells()[row][col];
    cell.reset();
    if (value == 0) return;
    const PiecePos& at = board.utils().getPiecePos(row, col);
    const int skin = board.levelRules().piecesGroup;
    PiecePtr piece = board.utils().createPiece(value, &at, board.group(), skin);
    // A crusher destroys the pieces whose value equals its `colorValue`, so without one it would
    // clear nothing. The fixture gets colour 1 and the tint that goes with it.
    if (value == COLOR_DESTROY_PIECE_VALUE) {
        piece->colorValue = 1;
        if (piece->sprite) piece->sprite->tint = TumbrixUtils::getPieceBlendColor(1);
    }
    cell.take(piece);
}

}  // namespace

void registerSpecialDriver(engine::DriverRegistry& registry, std::function<GameContext*()> game) {
    registry.registerState("event", [game]() -> nlohmann::json {
        GameContext* g = game();
        if (!g) return nullptr;
        const PanicEventKind kind = g->controller.panicEvents().current();
        if (kind == PanicEventKind::none) return nullptr;
        return std::string(panicEventName(kind));
    });
    registry.registerState("bonus", [game]() -> nlohmann::json {
        GameContext* g = game();
        if (!g) return false;
        return g->controller.boardEngine().isGivingBonus();
    });

    registry.registerCommand(
        "place", "place ROW COL VALUE", [&registry, game](const Args& args) -> std::optional<std::string> {
            if (!registry.testFixtures())
                return std::string("place: refused (the driver runs without --test-fixtures)");
            const std::string usage = "usage: place ROW COL VALUE (row 0-10, column 0-11, a piece value or 0)";
            if (args.size() != 3) return usage;
            const auto row = engine::parseDriverInteger(args[0]);
            const auto col = engine::parseDriverInteger(args[1]);
            const auto value = engine::parseDriverInteger(args[2]);
            // With 11 rows and 12 columns the last cell is 10 11. Row and column are narrowed to
            // int only after this test.
            if (!row || !col || !value || *row < 0 || *row >= BOARD_ROWS || *col < 0 || *col >= BOARD_COLS)
                return usage;
            if (*value != 0 && !isKnownPieceValue(static_cast<int>(*value))) return usage;
            GameContext* g = game();
            if (!g || g->controller.boardEngine().isStateInit()) return std::string("place: no game on the board");
            placePiece(g->controller.boardEngine(), static_cast<int>(*row), static_cast<int>(*col),
                       static_cast<int>(*value));
            return std::nullopt;
        });

    registry.registerCommand("save-game", "save-game", [game](const Args& args) -> std::optional<std::string> {
        if (!args.empty()) return std::string("usage: save-game");
        GameContext* g = game();
        // `didInit` is asked first, so the controller's state is read only once the controller has
        // been set up.
        if (!g || !g->controller.didInit() || g->controller.isStateInit())
            return std::string("save-game: no game in progress");
        if (!g->controller.savedGameStore()) return std::string("save-game: no store for saved games");
        g->controller.saveGame();
        return std::nullopt;
    });

    registry.registerCommand("load-game", "load-game", [game](const Args& args) -> std::optional<std::string> {
        if (!args.empty()) return std::string("usage: load-game");
        GameContext* g = game();
        if (!g || !g->controller.savedGameStore()) return std::string("load-game: no game screen");
        const GameMode mode = g->levels.levelManager.getGameMode();
        std::optional<SavedGame> saved = g->controller.savedGameStore()->loadGame(mode);
        // Leaving here, before `startNewGame`, keeps the current game untouched when its mode has
        // nothing stored.
        if (!saved) return "load-game: no saved game of mode " + std::to_string(gameModeNumber(mode));
        // The game screen's controller must exist before a game is continued.
        if (!g->controller.didInit()) g->startNewGame(mode);
        g->listenToTouches();
        g->continueGame(*saved);
        return std::nullopt;
    });
}
