#pragma once
// A seeded game played headless by a bot that taps the largest group on the
// board (and a special piece when no group is left), on the virtual clock,
// until the game ends (the game-over or the Frenzy replay dialog opens) or a
// bound of virtual time. A game whose state stands still for too long has
// stalled. Used by the bot-game tests and the soak benchmark.

#include <set>
#include <string>
#include <tuple>

#include "special/special-world.h"

struct BotGameResult {
    bool ended = false;
    bool stalled = false;
    engine::Ms time = 0;
    int level = 0;
    long long score = 0;
    int levelsCompleted = 0;
    int groupsTapped = 0;
    int specialsTapped = 0;
    std::set<PanicEventKind> events;
    std::string endedBy;
};

struct BotGameOptions {
    GameMode mode = GameMode::GAME_MODE_TUMBRIX;
    std::uint64_t seed = 1;
    int startLevel = 1;             // above 1: continued from a saved game at that level
    engine::Ms bound = 60000;       // virtual time
    engine::Ms tapEvery = 250;      // the bot's pace
    engine::Ms stallAfter = 30000;  // no change for this long is a stall
};

inline CellIndex botLargestGroup(BoardEngine& board, std::size_t& size) {
    size = 0;
    CellIndex best{-1, -1};
    for (int r = 0; r < BOARD_ROWS; ++r)
        for (int c = 0; c < BOARD_COLS; ++c)
            if (auto m = board.checkGroupMatched({r, c}); m && m->indexList.length() > size) {
                size = m->indexList.length();
                best = {r, c};
            }
    return best;
}

inline CellIndex botSpecialPiece(BoardEngine& board) {
    for (int r = BOARD_ROWS - 1; r >= 0; --r)
        for (int c = 0; c < BOARD_COLS; ++c)
            if (board.board()[r][c].isSpecialPiece() && board.board()[r][c].isReady() &&
                !board.board()[r][c].isFrozen())
                return {r, c};
    return {-1, -1};
}

inline BotGameResult playBotGame(const BotGameOptions& o) {
    BotGameResult result;
    SpecialWorld w(o.seed);
    w.holdings.setLife(1);  // the first overflow ends the game
    w.game.startNewGame(o.mode);
    if (o.startLevel > 1) {
        w.settle();
        w.c.saveGame();
        SavedGame saved = w.store.games[o.mode];
        saved.levelData["level"] = o.startLevel;
        w.c.loadGame(saved);
    }
    const engine::Ms start = w.engine.now();
    engine::Ms lastTap = start, lastChange = start;
    int completedDialogsSeen = 0;
    auto signature = [&] {
        return std::make_tuple(w.lm.getCurrentLevelNo(), w.feeder().getRow(), w.feeder().getNextPiecesList().length(),
                               w.game.levels.scoreManager.getScore(), w.board.getFilledCellsCount(), w.board.state(),
                               w.c.levelUpDelay());
    };
    auto last = signature();
    while (w.engine.now() - start < o.bound) {
        w.engine.step();
        const engine::Ms now = w.engine.now();
        if (w.c.panicEvents().current() != PanicEventKind::none) result.events.insert(w.c.panicEvents().current());
        if (w.dialogs.countOf("gameOver") > 0 || w.dialogs.countOf("replay60sMode") > 0) {
            result.ended = true;
            result.endedBy = w.dialogs.countOf("gameOver") > 0 ? "gameOver" : "replay60sMode";
            break;
        }
        const auto now_sig = signature();
        if (now_sig != last) {
            last = now_sig;
            lastChange = now;
        } else if (now - lastChange > o.stallAfter) {
            result.stalled = true;
            break;
        }
        (void)completedDialogsSeen;
        if (now - lastTap < o.tapEvery) continue;
        lastTap = now;
        if (!w.board.isStateReady() && !w.board.isBoardLocked()) continue;
        std::size_t size = 0;
        CellIndex target = botLargestGroup(w.board, size);
        if (target.row >= 0) {
            ++result.groupsTapped;
        } else if (target = botSpecialPiece(w.board); target.row >= 0) {
            ++result.specialsTapped;
        } else {
            continue;
        }
        w.tapCell(target.row, target.col);
    }
    result.time = w.engine.now() - start;
    result.level = w.lm.getCurrentLevelNo();
    result.score = w.game.levels.scoreManager.getScore();
    // End the game as the dialogs do: saved, then everything reset.
    w.c.endGame(true);
    return result;
}
