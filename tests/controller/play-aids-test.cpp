/*
 * These tests play a real game on a clock moved by hand and judge it by the board, the score and
 * the calls recorded by the view, sound and effects. Each PlayAids test calls start first, since
 * the controller needs a settled board, then sets up its own board or feeder state. Stopping the
 * feeder keeps new pieces from changing the counts while time is advanced. Lightning is tested
 * through its whole life: armed by a press, striking, landing its hits and being cancelled. The
 * last test builds the engine, timers and view separately so that they outlive the game.
 */
#include <gtest/gtest.h>

#include <set>

#include "game-support/game-world.h"

namespace {

struct PlayAids : ::testing::Test {
    GameWorld w;
    // Returns void because ASSERT_TRUE leaves its function with a plain return. An unsettled board
    // marks the test as failed.
    void start(GameMode mode) {
        w.game.startNewGame(mode);
        ASSERT_TRUE(w.settle());
    }
    // Counts the cells above 0; each comparison adds 1 or 0, so a full row of 12 adds 12.
    int pieces() const {
        int n = 0;
        for (const auto& row : w.board.board())
            for (const TumbrixCell& cell : row) n += cell.value > 0;
        return n;
    }
};

TEST_F(PlayAids, HelpingLightningStrikesAfterTheLevelsDelayFromTheLastPress) {
    start(GameMode::GAME_MODE_RELAPSE);
    w.c.feeder().stop();
    // Longer than the delay of about six seconds, so a timer armed by the game's start alone would
    // have struck by now.
    w.advance(10'000);
    EXPECT_EQ(w.view.calls.count("changeColor"), 0);  // none before the first press
    const int before = pieces();
    w.tapCell(2, 5);  // an empty cell: a miss, yet an accepted press
    // 5900 ms and then 200 ms more bracket the delay: no strike at 5.9 s, exactly one by 6.1 s.
    w.advance(5900);
    EXPECT_EQ(w.view.calls.count("changeColor"), 0);
    w.advance(200);
    ASSERT_EQ(w.view.calls.count("changeColor"), 1);
    EXPECT_TRUE(w.board.isBoardLocked());
    EXPECT_EQ(w.sound.plays(SoundEffect::SFX_THUNDER_STRIKE), 2);
    // The strike holds the board locked until its hits have landed; a second later the lock and
    // the tint are gone and pieces are missing.
    w.advance(1000);
    EXPECT_FALSE(w.board.isBoardLocked());
    EXPECT_EQ(w.view.calls.count("resetColor"), 1);
    EXPECT_LT(pieces(), before);
    EXPECT_EQ(w.game.levels.scoreManager.getScore(), 0);  // lightning scores nothing
    // The next strike follows the level's delay after this one.
    EXPECT_TRUE(w.c.lightning().isArmed());
}

TEST_F(PlayAids, AnEndedGameTakesItsPendingLightningHitsWithIt) {
    start(GameMode::GAME_MODE_RELAPSE);
    w.c.feeder().stop();
    w.tapCell(2, 5);
    w.advance(6100);
    ASSERT_TRUE(w.board.isBoardLocked());
    // Ending the game has to release the lock the strike took, as its hits will no longer come to
    // do so.
    w.c.endGame(false);
    EXPECT_FALSE(w.board.isBoardLocked());
    // A fresh board of 96 pieces makes a late hit visible: the wait of 1100 ms outlasts the
    // strike, and one lost piece would break the count.
    w.setBoard(std::vector<std::string>(8, "123412341234"));
    w.advance(1100);
    EXPECT_EQ(pieces(), 8 * 12);
}

TEST_F(PlayAids, NoStrikeOnALockedBoardAndNoneUntilTheNextPress) {
    start(GameMode::GAME_MODE_RELAPSE);
    w.c.feeder().stop();
    w.tapCell(2, 5);
    // The lock is set after the press, so the timer is already running and finds the board locked
    // when it fires. It then disarms instead of trying again, and only a new press arms it.
    w.board.lockBoard(true);
    w.advance(6100);
    EXPECT_EQ(w.view.calls.count("changeColor"), 0);
    w.board.lockBoard(false);
    EXPECT_FALSE(w.c.lightning().isArmed());
    w.advance(20'000);
    EXPECT_EQ(w.view.calls.count("changeColor"), 0);
    w.tapCell(2, 5);
    w.advance(6100);
    EXPECT_EQ(w.view.calls.count("changeColor"), 1);
}

TEST_F(PlayAids, FewCandidatesKeepTheTimerRunningWithoutAStrike) {
    start(GameMode::GAME_MODE_RELAPSE);
    w.c.feeder().stop();
    // Three pieces are too few for a strike. Unlike the locked board, this case leaves the timer
    // armed, so a later round can strike without a new press.
    w.setBoard({"...1........", "...1........", "....1......."});
    w.tapCell(2, 5);
    w.advance(6100);
    EXPECT_EQ(w.view.calls.count("changeColor"), 0);
    EXPECT_TRUE(w.c.lightning().isArmed());
}

TEST_F(PlayAids, NoLightningOutsidePanic) {
    start(GameMode::GAME_MODE_TUMBRIX);
    w.c.feeder().stop();
    w.tapCell(2, 5);
    // More than three times the delay that brings a strike in Panic.
    w.advance(20'000);
    EXPECT_EQ(w.view.calls.count("changeColor"), 0);
    EXPECT_FALSE(w.c.lightning().isArmed());
}

TEST_F(PlayAids, PowerUpsAreFedOnlyWhileTheFeederCanTakeThem) {
    start(GameMode::GAME_MODE_TUMBRIX);
    const auto fed = [&] { return w.c.feeder().getNextPiecesList().length(); };
    const std::size_t before = fed();
    EXPECT_TRUE(w.c.feedSpecialPiece(BOMB_PIECE_VALUE));
    EXPECT_EQ(fed(), before + 1);

    // Each refusal is tested alone: the lock, the reverse and the stop are undone before the next
    // one is set, so no earlier condition can cause a later refusal.
    w.board.lockBoard(true);
    EXPECT_FALSE(w.c.feedSpecialPiece(BOMB_PIECE_VALUE));
    w.board.lockBoard(false);
    w.c.feeder().isReverse = true;
    EXPECT_FALSE(w.c.feedSpecialPiece(BOMB_PIECE_VALUE));
    w.c.feeder().isReverse = false;
    w.c.feeder().stop();
    EXPECT_FALSE(w.c.feedSpecialPiece(BOMB_PIECE_VALUE));
    w.c.feeder().start();
    w.c.forcePushNewRow();  // the feeder is full now
    EXPECT_FALSE(w.c.feedSpecialPiece(BOMB_PIECE_VALUE));
    // Still 12 and not 13: the refused bomb was not added to the full feeder.
    EXPECT_EQ(fed(), 12u);
}

TEST_F(PlayAids, LifeStarAndTimePiecesReward) {
    start(GameMode::GAME_MODE_60S);
    w.c.lifePieceActivated(2, PiecePos{10, 20});
    w.c.moneyPieceActivated(4, PiecePos{10, 20});
    // The 2 lives come on top of the 3 a new player holds, while the stars start from 0.
    EXPECT_EQ(w.holdings.getLife(), 5);
    EXPECT_EQ(w.holdings.getMoney(), 4);
    EXPECT_EQ(w.view.calls.last("showLivePieceEffectStart"), "showLivePieceEffectStart 2 10,20");
    EXPECT_EQ(w.view.calls.last("showStarPieceEffectStart"), "showStarPieceEffectStart 4 10,20");

    w.advance(20'000);  // 20 speed-ups
    TimerManager& clock = w.game.levels.timerManager;
    const int left = clock.getRemainingTime();
    // The clock gains one second more than the 15 asked for, while the speed falls by exactly 15
    // steps, from 20 to 5.
    w.c.extraTimeActivated(15);
    EXPECT_EQ(clock.getRemainingTime(), left + 16);
    EXPECT_EQ(w.c.feeder().getSpeedIncrement(), 20 - 15);
    // Here -1 is no amount to add: it puts the clock back to 60 and leaves the speed as it was.
    w.c.extraTimeActivated(-1);
    EXPECT_EQ(clock.getRemainingTime(), 60);
    EXPECT_EQ(w.c.feeder().getSpeedIncrement(), 5);
}

TEST_F(PlayAids, SparklesLandOnReadyPiecesOffRowAndColumnZero) {
    start(GameMode::GAME_MODE_TUMBRIX);
    w.c.feeder().stop();
    std::vector<std::string> rows(BOARD_ROWS, "111111111111");
    w.setBoard(rows);
    for (int i = 0; i < 200; ++i) w.c.showShineEffect();
    const auto sparkles = w.effects.calls.all("createPieceSparkingEffect");
    EXPECT_EQ(sparkles.size(), 200u);
    // Holds the exact text the recorder would write for each barred cell, so positions are
    // compared as strings. The corner is inserted twice, which a set absorbs.
    std::set<std::string> edge;  // row 0 and column 0 are never drawn
    for (int i = 0; i < BOARD_COLS; ++i) {
        const PiecePos& top = w.board.utils().getPiecePos(0, i);
        edge.insert(line("createPieceSparkingEffect", top.x, top.y));
        if (i < BOARD_ROWS) {
            const PiecePos& left = w.board.utils().getPiecePos(i, 0);
            edge.insert(line("createPieceSparkingEffect", left.x, left.y));
        }
    }
    for (const std::string& s : sparkles) EXPECT_EQ(edge.count(s), 0u) << s;

    // The only piece stands in column 0, which is never drawn, so all 50 draws must miss.
    w.setBoard({"1"});
    w.effects.calls.clear();
    for (int i = 0; i < 50; ++i) w.c.showShineEffect();
    EXPECT_TRUE(w.effects.calls.all("createPieceSparkingEffect").empty());  // every drawn cell is empty
    w.c.prepareLevelUp();
    // The board is full again, so a missing sparkle can only come from its state, not from empty
    // cells.
    w.setBoard(rows);
    w.c.showShineEffect();
    EXPECT_TRUE(w.effects.calls.all("createPieceSparkingEffect").empty());  // the board is not ready
}

TEST_F(PlayAids, CollectiblesComeFromTheEndOfTheGridsListsNowAndThen) {
    start(GameMode::GAME_MODE_TUMBRIX);
    w.game.levels.grid.collectibleItems = {101, 105};
    w.game.levels.grid.collectibleStarItems = {118};
    std::vector<int> items, stars;
    for (int calls = 0; calls < 2000; ++calls) {
        if (auto id = w.c.getCollectiblePieceId()) items.push_back(*id);
        if (auto id = w.c.getCollectibleStarPieceId()) stars.push_back(*id);
    }
    // 105 before 101 shows that items leave from the back. Once a list is empty the remaining
    // calls yield nothing.
    EXPECT_EQ(items, (std::vector<int>{105, 101}));
    EXPECT_EQ(stars, (std::vector<int>{118}));
    // Outside Frenzy a draw of 1 to 100 must come up at most 2: about 40 in 2000.
    w.game.levels.grid.collectibleItems.assign(5000, 101);
    // With 5000 entries the list cannot run dry in 2000 calls, so its shrinkage counts the
    // successful draws. The bounds 20 and 65 lie over three standard deviations (about 6.3 each)
    // from the expected 40.
    for (int i = 0; i < 2000; ++i) w.c.getCollectiblePieceId();
    const std::size_t taken = 5000 - w.game.levels.grid.collectibleItems.size();
    EXPECT_GE(taken, 20u);
    EXPECT_LE(taken, 65u);
}

TEST_F(PlayAids, TheLevelBonusScoresByRowAndBombs) {
    start(GameMode::GAME_MODE_TUMBRIX);
    w.c.initLevelBonus();
    w.c.prepareBonus();
    // Two rows from each pay band: 0 and 3 pay 1, 4 and 6 pay 3, 7 and 8 pay 5, 9 and 10 pay 10,
    // together 38.
    for (int row : {0, 3, 4, 6, 7, 8, 9, 10}) w.c.awardBonus(row, 0);
    EXPECT_EQ(w.c.bonusScore(), 1 + 1 + 3 + 3 + 5 + 5 + 10 + 10);
    EXPECT_EQ(w.view.calls.last("showBonusScore"), "showBonusScore 38");
    w.c.awardBombBonus(9, 2);
    EXPECT_EQ(w.game.levels.scoreManager.getScore(), 38 + 450);
    EXPECT_EQ(w.game.levels.pointsManager.levelPoints(), 38 + 450);
    EXPECT_EQ(w.view.calls.count("showBombBonusEffect"), 1);
    EXPECT_EQ(w.sound.calls().back(), "play piece-drop");  // every bonus block sounds as a drop
}

}  // namespace

namespace {

// A Panic game of its own, so that it can go while the engine, its clock and
// the screen it drew on stay.
TEST(GameLifetime, APanicGameDestroyedWithAStrikePendingLeavesNothingBehind) {
    engine::Engine engine(engine::EngineConfig{7});
    engine.log().setSink([](std::string_view) {});
    engine.log().capture(true);
    TVNTimer timers(engine.timers());
    RecordingView view;
    view.answerCleanUpAtOnce = true;
    PlayerRecords records;
    records.state().showedTutorial = true;
    records.state().showedGameContextHelp["1"] = true;
    // Held by pointer so that the test can destroy the game at a chosen moment, before the objects
    // it refers to.
    auto game = std::make_unique<GameContext>(
        engine, timers,
        GameContextPorts{LevelPorts{.records = &records}, &view, nullptr, nullptr, nullptr, BoardLayout{}, true});
    game->startNewGame(GameMode::GAME_MODE_RELAPSE);
    BoardEngine& board = game->controller.boardEngine();
    // Steps until the board can take a press; the cap of 300 frames turns a board that never
    // settles into a failed check instead of an endless loop.
    for (int frame = 0; frame < 300 && !(board.isStateReady() && board.isBoardReady(true)); ++frame) engine.step();
    ASSERT_TRUE(board.isStateReady());
    game->controller.feeder().stop();
    engine::TouchEvent press;
    press.phase = engine::TouchPhase::began;
    const PiecePos& cell = board.utils().getPiecePos(2, 5);
    // Piece positions are relative to the screen's centre, so the centre is added. Equal start and
    // current points make this a press without travel.
    press.x = press.xStart = cell.x + engine.content().centerX();
    press.y = press.yStart = cell.y + engine.content().centerY();
    game->controller.processTouch(press);
    engine.advance(6050);  // struck: its hits and the tint's end still to come
    ASSERT_EQ(view.calls.count("changeColor"), 1);
    ASSERT_TRUE(board.isBoardLocked());

    game.reset();
    // Cleared after the destruction, so only calls made by a leftover timer would show up.
    view.calls.lines.clear();
    engine.advance(400);
    EXPECT_TRUE(view.calls.lines.empty());
    EXPECT_EQ(timers.registeredCount(), 0u);
    EXPECT_EQ(engine.timers().size(), 0u);
}

}  // namespace
