// The Panic events in a running game: what each does to the feeder and the
// board, and an overflow reached by a real row push.
#include <gtest/gtest.h>

#include "special/special-world.h"

namespace {

struct PanicGame : ::testing::Test {
    SpecialWorld w{21};
    // A Panic game continued at a level, settled with its feeder running.
    void startAt(int level) {
        w.openGameScreen(GameMode::GAME_MODE_RELAPSE);
        w.c.newGame();
        ASSERT_TRUE(w.settled());
        w.c.saveGame();
        SavedGame saved = w.store.games[GameMode::GAME_MODE_RELAPSE];
        saved.levelData["level"] = level;
        ASSERT_TRUE(w.c.loadGame(saved));
        ASSERT_TRUE(w.settled());
        w.game.engine.random().seed(3);
    }
};

TEST_F(PanicGame, SpeedDemonRacesTheFeederThenGivesItBack) {
    startAt(30);
    const double levelSpeed = w.feeder().getSpeed();
    w.c.panicEvents().begin(PanicEventKind::speedDemon);
    w.advance(2600);
    EXPECT_TRUE(w.feeder().isInSpeedDemon);
    EXPECT_DOUBLE_EQ(w.feeder().getSpeed(), FEEDER_DEMON_SPEED);
    w.advance(4100);
    EXPECT_FALSE(w.c.panicEvents().hasNPC());
    EXPECT_FALSE(w.feeder().isInSpeedDemon);
    EXPECT_DOUBLE_EQ(w.feeder().getSpeed(), levelSpeed);
}

TEST_F(PanicGame, BlockStormLocksTheBoardAndRainsPieces) {
    startAt(30);
    w.c.panicEvents().begin(PanicEventKind::blockStorm);
    w.advance(2600);
    ASSERT_TRUE(w.c.panicEvents().isBlockStormRunning());
    EXPECT_TRUE(w.board.isBoardLocked());
    const int before = w.board.getFilledCellsCount();
    const auto fed = w.feeder().getNextPiecesList().length();
    w.advance(1300);  // the first loop tick, 1000 ms after the storm began, and the landings
    EXPECT_GE(w.board.getFilledCellsCount(), before + 3);     // the first tick's rain
    EXPECT_EQ(w.feeder().getNextPiecesList().length(), fed);  // the feeder stands still
    w.advance(5600);
    EXPECT_FALSE(w.c.panicEvents().hasNPC());
    EXPECT_FALSE(w.board.isBoardLocked());
}

TEST_F(PanicGame, VirusFreezesTheSpecialPiecesOnTheBoard) {
    startAt(45);
    // A bomb on top of column 0.
    int top = 0;
    while (top < BOARD_ROWS && w.board.board()[top][0].isEmpty()) ++top;
    ASSERT_GT(top, 0);
    const PiecePos& at = w.board.utils().getPiecePos(top - 1, 0);
    w.board.cells()[top - 1][0].take(w.board.utils().createPiece(BOMB_PIECE_VALUE, &at, w.board.group()));
    w.c.panicEvents().begin(PanicEventKind::virus);
    w.advance(1100);
    EXPECT_TRUE(w.board.board()[top - 1][0].isFrozen());
    EXPECT_TRUE(w.c.panicEvents().isVirusRunning());
}

TEST(OverflowByPush, AFullColumnEndsTheLevelAtTheNextPush) {
    SpecialWorld w;
    w.openGameScreen(GameMode::GAME_MODE_TUMBRIX);
    w.c.newGame();
    ASSERT_TRUE(w.settled());
    std::vector<std::string> rows(BOARD_ROWS, "121212121212");
    rows[0] = "3...........";
    for (int r = 1; r < BOARD_ROWS; ++r) rows[r][0] = r % 2 ? '4' : '5';
    w.setBoard(rows);
    w.advance(6000);  // twelve ticks fill the feeder; the push finds row 0 taken
    ASSERT_EQ(w.dialogs.countOf("gameOver"), 1);
    EXPECT_EQ(w.dialogs.lastOf("gameOver")->params.title, "Life Lost!");
}

}  // namespace
