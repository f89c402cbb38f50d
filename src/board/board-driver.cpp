/*
 * Connects the headless driver to the running game. The commands turn board positions into content
 * coordinates and send touch phases with engine steps between them; the state fields read the
 * board or feeder directly. Each handler keeps its own copy of source and asks it at call time, so
 * no board pointer outlives a call. The engine is held by reference and must outlive the
 * registered commands. A command answers nothing on success and a message otherwise.
 */
#include "board/board-driver.h"

#include <string>

#include "board/tumbrix-engine.h"
#include "board/tumbrix-feeder.h"
#include "board/tumbrix-utils.h"
#include "platform/driver-registry.h"
#include "platform/engine.h"

namespace {

using Args = engine::DriverRegistry::Args;

// An empty cell is reported as 0 whatever its value field holds.
nlohmann::json boardState(const BoardEngine& board) {
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& row : board.board()) {
        nlohmann::json values = nlohmann::json::array();
        for (const auto& cell : row) values.push_back(cell.isEmpty() ? 0 : cell.value);
        rows.push_back(std::move(values));
    }
    return rows;
}

nlohmann::json feederState(PieceFeeder& feeder) {
    nlohmann::json values = nlohmann::json::array();
    for (const PiecePtr& p : feeder.getNextPiecesList()) values.push_back(p->value);
    return values;
}

// Centre-relative board units to content coordinates (origin top left).
engine::Point toContent(const engine::Engine& e, PiecePos p) {
    // With the content centre at (160, 240), a piece at (-20, 30) maps to (140, 270).
    return {p.x + e.content().centerX(), p.y + e.content().centerY()};
}

}  // namespace

void registerBoardDriver(engine::DriverRegistry& registry, engine::Engine& eng, BoardDriverSource source) {
    registry.registerCommand(
        "tap-cell", "tap-cell ROW COL", [&eng, source](const Args& args) -> std::optional<std::string> {
            const std::string usage = "usage: tap-cell ROW COL (ROW 0 to 10 from the top, COL 0 to 11)";
            if (args.size() != 2) return usage;
            const auto row = engine::parseDriverInteger(args[0]);
            const auto col = engine::parseDriverInteger(args[1]);
            // The bounds are tested before the casts to int below, so those cannot change the
            // number.
            if (!row || !col || *row < 0 || *row >= BOARD_ROWS || *col < 0 || *col >= BOARD_COLS) return usage;
            // Calling an empty std::function throws, so an unset source is treated as having no
            // board.
            const BoardDriverTarget t = source ? source() : BoardDriverTarget{};
            if (!t.board) return std::string("tap-cell: there is no game board");
            const engine::Point at =
                toContent(eng, t.board->utils().getPiecePos(static_cast<int>(*row), static_cast<int>(*col)));
            eng.touch().dispatch(engine::TouchPhase::began, at.x, at.y);
            // Runs one frame between press and release, so the game does not get both in the same
            // frame.
            eng.step();
            eng.touch().dispatch(engine::TouchPhase::ended, at.x, at.y);
            return std::nullopt;
        });
    registry.registerCommand(
        "swipe-feeder", "swipe-feeder", [&eng, source](const Args& args) -> std::optional<std::string> {
            if (!args.empty()) return std::string("usage: swipe-feeder");
            const BoardDriverTarget t = source ? source() : BoardDriverTarget{};
            if (!t.board) return std::string("swipe-feeder: there is no game board");
            const TumbrixUtils& u = t.board->utils();
            const engine::Point from = toContent(eng, u.getPiecePosOfNewRow(BOARD_DRIVER_SWIPE_FROM_SLOT));
            const engine::Point to = toContent(eng, u.getPiecePosOfNewRow(BOARD_DRIVER_SWIPE_TO_SLOT));
            eng.touch().dispatch(engine::TouchPhase::began, from.x, from.y);
            // Each pass steps first and then moves, so the press has a frame of its own. The
            // fraction runs from 1/12 to 1: pass 6 is halfway between the slots and pass 12
            // reaches the end point.
            for (int f = 1; f <= BOARD_DRIVER_SWIPE_FRAMES; ++f) {
                eng.step();
                const double k = static_cast<double>(f) / BOARD_DRIVER_SWIPE_FRAMES;
                eng.touch().dispatch(engine::TouchPhase::moved, from.x + (to.x - from.x) * k,
                                     from.y + (to.y - from.y) * k);
            }
            // Gives the last move a frame before the release, making 13 steps for the whole swipe.
            eng.step();
            eng.touch().dispatch(engine::TouchPhase::ended, to.x, to.y);
            return std::nullopt;
        });

    // Null means there is no board, which a caller can tell from a board full of zeros.
    registry.registerState("board", [source]() -> nlohmann::json {
        const BoardDriverTarget t = source ? source() : BoardDriverTarget{};
        return t.board ? boardState(*t.board) : nlohmann::json(nullptr);
    });
    registry.registerState("feeder", [source]() -> nlohmann::json {
        const BoardDriverTarget t = source ? source() : BoardDriverTarget{};
        // The feeder is tested by itself, since the target may carry one pointer without the
        // other.
        return t.feeder ? feederState(*t.feeder) : nlohmann::json(nullptr);
    });
    registry.registerState("engineState", [source]() -> nlohmann::json {
        const BoardDriverTarget t = source ? source() : BoardDriverTarget{};
        return t.board ? nlohmann::json(std::string(BoardEngine::stateName(t.board->state())))
                       : nlohmann::json(nullptr);
    });
    registry.registerState("locked", [source]() -> nlohmann::json {
        const BoardDriverTarget t = source ? source() : BoardDriverTarget{};
        return t.board ? nlohmann::json(t.board->isBoardLocked()) : nlohmann::json(nullptr);
    });
}
