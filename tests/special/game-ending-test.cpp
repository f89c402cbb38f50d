// The controller's saved game and the ways a game ends: save then load
// reproduces the game, a record that cannot be used starts a new game, an
// overflow costs a life or ends the game, and every overflow reaches its
// dialog.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "board/tumbrix-difficulty.h"
#include "special/special-world.h"

namespace {

// The saved game of a new game of the mode, once its board has settled.
SavedGame savedFreshGame(GameMode mode) {
    SpecialWorld a;
    a.openGameScreen(mode);
    a.c.newGame();
    EXPECT_TRUE(a.settled());
    a.c.saveGame();
    return a.store.games[mode];
}

// A row push under way: its wait has run out and the pieces are on their way up.
void startRowPush(SpecialWorld& w) {
    w.board.willPushNewRow();
    for (int i = 0; i < 60 && !w.board.isStatePushingNewRow(); ++i) w.advance(engine::kFrameMs);
    ASSERT_TRUE(w.board.isStatePushingNewRow());
    ASSERT_GT(w.board.pushingPiecesCount(), 0);
}

TEST(SavedGameFlow, SaveThenLoadReproducesBoardFeederLevelAndPoints) {
    for (GameMode mode : {GameMode::GAME_MODE_TUMBRIX, GameMode::GAME_MODE_RELAPSE, GameMode::GAME_MODE_60S}) {
        SCOPED_TRACE(gameModeWord(mode));
        SpecialWorld a(11);
        a.openGameScreen(mode);
        a.c.newGame();
        ASSERT_TRUE(a.settled());
        a.feeder().setRow(5);
        a.feeder().setSpeedIncrement(-2);
        a.game.levels.pointsManager.trackPoints(1234);
        a.game.levels.scoreManager.setScore(98765);
        const BoardData board = a.c.getSaveBoardData();
        a.c.endGame(false);  // the dialogs' end saves the game
        ASSERT_EQ(a.store.games.count(mode), 1u);
        EXPECT_EQ(a.store.audits, 1);
        EXPECT_EQ(a.store.cloudSaves, 1);

        SpecialWorld b(99);
        b.openGameScreen(mode);
        ASSERT_TRUE(b.c.loadGame(a.store.games[mode]));
        EXPECT_TRUE(b.c.isLoadingGame());
        ASSERT_TRUE(b.settled());
        EXPECT_FALSE(b.c.isLoadingGame());
        EXPECT_EQ(b.c.getSaveBoardData(), board);
        EXPECT_EQ(b.feeder().getRow(), 5);
        EXPECT_EQ(b.feeder().getSpeedIncrement(), -2);
        EXPECT_EQ(b.lm.getCurrentLevelNo(), a.lm.getCurrentLevelNo());
        EXPECT_EQ(b.game.levels.pointsManager.levelPoints(), 1234);
        EXPECT_EQ(b.game.levels.scoreManager.getScore(), 98765);
        EXPECT_EQ(b.game.levels.comboTracker.getComboCount(), 0);
        EXPECT_FALSE(b.c.isLifePieceAvailable());
    }
}

TEST(SavedGameFlow, NothingIsSavedBeforeAGameWasStartedOrLoaded) {
    SpecialWorld w;
    w.store.games[GameMode::GAME_MODE_TUMBRIX] = SavedGame{};  // the mode's saved game from an earlier run
    w.store.games[GameMode::GAME_MODE_TUMBRIX].levelData = Record{{"level", 7}};
    w.openGameScreen(GameMode::GAME_MODE_TUMBRIX);
    w.c.saveGame();  // a suspend on the game screen before new or continue
    EXPECT_EQ(w.store.games[GameMode::GAME_MODE_TUMBRIX].levelData["level"], 7);
    EXPECT_EQ(w.store.audits, 0);
    w.c.endGame(false);
    EXPECT_EQ(w.store.games[GameMode::GAME_MODE_TUMBRIX].levelData["level"], 7);
}

TEST(SavedGameFlow, AContinuedLevelShowsItsRestoredProgress) {
    SavedGame saved = savedFreshGame(GameMode::GAME_MODE_TUMBRIX);
    saved.feederData["rowsCount"] = 5;  // half of level 1's ten rows
    SpecialWorld b;
    b.openGameScreen(GameMode::GAME_MODE_TUMBRIX);
    ASSERT_TRUE(b.c.loadGame(saved));
    ASSERT_TRUE(b.settled());
    ASSERT_FALSE(b.c.isLoadingGame());  // the level went on (continueLevel)
    EXPECT_EQ(b.view.calls.all("progressUpdate"), std::vector<std::string>{"progressUpdate 50"});
    EXPECT_EQ(b.feeder().getRow(), 5);
    // A new level still starts its meter at 0.
    SpecialWorld fresh;
    fresh.openGameScreen(GameMode::GAME_MODE_TUMBRIX);
    fresh.c.newGame();
    ASSERT_TRUE(fresh.settled());
    EXPECT_EQ(fresh.view.calls.last("progressUpdate"), "progressUpdate 0");
}

// A game loaded over one still running resets what that game left running,
// as a new game does.
TEST(SavedGameFlow, LoadingEndsWhatTheGameBeforeItLeftRunning) {
    SavedGame saved = savedFreshGame(GameMode::GAME_MODE_RELAPSE);
    saved.levelData["level"] = 30;

    // The helping lightning's hits still pending: their count must not
    // outlive the board reset, or the next strike locks the board for good.
    SpecialWorld b;
    b.openGameScreen(GameMode::GAME_MODE_RELAPSE);
    b.c.newGame();
    ASSERT_TRUE(b.settled());
    b.c.lightning().destroyRandomPieceOnBoard();
    ASSERT_TRUE(b.board.isBoardLocked());
    ASSERT_TRUE(b.c.loadGame(saved));
    ASSERT_TRUE(b.settled());
    EXPECT_FALSE(b.board.isBoardLocked());
    b.c.lightning().destroyRandomPieceOnBoard();
    b.advance(3000);
    EXPECT_FALSE(b.board.isBoardLocked());

    // A level's end waiting to clear the board, and a running Panic event.
    SpecialWorld w;
    w.openGameScreen(GameMode::GAME_MODE_RELAPSE);
    w.c.newGame();
    ASSERT_TRUE(w.settled());
    w.c.panicEvents().begin(PanicEventKind::speedDemon);
    w.c.readyForLevelUp();  // clears the board 500 ms later
    ASSERT_TRUE(w.c.loadGame(saved));
    EXPECT_FALSE(w.c.panicEvents().hasNPC());
    ASSERT_TRUE(w.settled());
    w.advance(1000);
    EXPECT_EQ(w.board.getFilledCellsCount(), 4 * BOARD_COLS);
    EXPECT_EQ(w.lm.getCurrentLevelNo(), 30);
    EXPECT_FALSE(w.c.isLevelUpFlow());
}

TEST(SavedGameFlow, AGameSavedAfterItsLevelWasCompletedContinuesAtTheNextLevel) {
    SavedGame saved = savedFreshGame(GameMode::GAME_MODE_TUMBRIX);
    saved.levelData["levelCompleted"] = true;
    saved.levelData["level"] = 4;
    saved.boardData = Record();  // not needed for a completed level
    SpecialWorld b;
    b.openGameScreen(GameMode::GAME_MODE_TUMBRIX);
    ASSERT_TRUE(b.c.loadGame(saved));
    EXPECT_EQ(b.lm.getCurrentLevelNo(), 5);
    ASSERT_TRUE(b.settled());
    EXPECT_GT(b.board.getFilledCellsCount(), 0);
}

TEST(SavedGameFlow, AnEmptySavedBoardIsReadyAtOnceWithoutADropIn) {
    SavedGame saved = savedFreshGame(GameMode::GAME_MODE_TUMBRIX);
    saved.boardData = BoardData{}.toRecord();
    SpecialWorld b;
    b.openGameScreen(GameMode::GAME_MODE_TUMBRIX);
    ASSERT_TRUE(b.c.loadGame(saved));
    EXPECT_TRUE(b.board.isStateReady());
    EXPECT_FALSE(b.c.isLoadingGame());  // the level continued at once
    EXPECT_TRUE(b.feeder().isRunning());
}

struct BadRecord {
    const char* name;
    std::function<void(SavedGame&)> spoil;
};

class RefusedSavedGames : public ::testing::TestWithParam<BadRecord> {};

TEST_P(RefusedSavedGames, StartANewGameWithOneLogLine) {
    SavedGame saved = savedFreshGame(GameMode::GAME_MODE_RELAPSE);
    GetParam().spoil(saved);
    SpecialWorld b;
    b.engine.log().clear();
    b.openGameScreen(GameMode::GAME_MODE_RELAPSE);
    EXPECT_FALSE(b.c.loadGame(saved));
    int lines = 0;
    for (const auto& l : b.engine.log().lines()) lines += l.find("ERROR: invalid game data!") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(b.lm.getCurrentLevelNo(), 1);  // a new game
    ASSERT_TRUE(b.settled());
    EXPECT_EQ(b.board.getFilledCellsCount(), 4 * BOARD_COLS);
}

INSTANTIATE_TEST_SUITE_P(
    Records, RefusedSavedGames,
    ::testing::Values(BadRecord{"levelZero", [](SavedGame& g) { g.levelData["level"] = 0; }},
                      BadRecord{"levelNegative", [](SavedGame& g) { g.levelData["level"] = -5; }},
                      BadRecord{"levelAbsurd", [](SavedGame& g) { g.levelData["level"] = 1e12; }},
                      BadRecord{"levelText", [](SavedGame& g) { g.levelData["level"] = "3"; }},
                      BadRecord{"noBoard", [](SavedGame& g) { g.boardData = Record(); }},
                      BadRecord{"missingRow", [](SavedGame& g) { g.boardData["board"].erase("4"); }},
                      BadRecord{"missingCell", [](SavedGame& g) { g.boardData["board"]["10"].erase("11"); }},
                      BadRecord{"noFeeder", [](SavedGame& g) { g.feederData = Record(); }},
                      BadRecord{"noPoints", [](SavedGame& g) { g.pointData = Record::array(); }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SavedGameFlow, UnknownCellsLoadEmptyAndAbsurdCountsAreClamped) {
    SavedGame saved = savedFreshGame(GameMode::GAME_MODE_TUMBRIX);
    saved.boardData["board"]["10"]["0"]["value"] = 999;
    saved.boardData["board"]["10"]["1"] =
        Record{{"value", COLOR_DESTROY_PIECE_VALUE}, {"colorValue", 42}, {"collectible", false}};
    saved.feederData["rowsCount"] = 1e9;
    saved.levelData["collectibleItems"] = Record::array({101, 5000, -1, 104});
    SpecialWorld b;
    b.openGameScreen(GameMode::GAME_MODE_TUMBRIX);
    ASSERT_TRUE(b.c.loadGame(saved));
    ASSERT_TRUE(b.settled());
    EXPECT_EQ(b.feeder().getRow(), TumbrixDifficulty::calcRequiredRowsForLevel(1));
    // The unknown cell came back empty (its column closed up); the crusher
    // keeps no colour and so destroys nothing when tapped.
    EXPECT_EQ(b.board.getFilledCellsCount(), 4 * BOARD_COLS - 1);
    int crusherRow = -1;
    for (int r = 0; r < BOARD_ROWS; ++r)
        if (b.board.board()[r][1].value == COLOR_DESTROY_PIECE_VALUE) crusherRow = r;
    ASSERT_GE(crusherRow, 0);
    b.extras().specials().activateSpecialPieceAtIndex({crusherRow, 1});
    EXPECT_EQ(b.board.getFilledCellsCount(), 4 * BOARD_COLS - 2);
}

// A record holding more than its mode and level allow is held to them: the
// Frenzy clock to its 60 seconds and its one level, the rows pushed to the
// level's required rows (so the progress never passes 100 %).
struct ModeBoundsCase {
    const char* name;
    GameMode mode;
    Record level;   // fields put into the saved levelData
    int rowsCount;  // put into the saved feederData
    int wantLevel, wantRows, wantTimeLeft;
};

class ModeBounds : public ::testing::TestWithParam<ModeBoundsCase> {};

TEST_P(ModeBounds, ALoadedGameIsHeldToWhatItsModeAndLevelAllow) {
    const auto& c = GetParam();
    SavedGame saved = savedFreshGame(c.mode);
    for (const auto& [key, value] : c.level.items()) saved.levelData[key] = value;
    saved.feederData["rowsCount"] = c.rowsCount;
    SpecialWorld b;
    b.openGameScreen(c.mode);
    ASSERT_TRUE(b.c.loadGame(saved));
    EXPECT_EQ(b.lm.getCurrentLevelNo(), c.wantLevel);
    // The board plays the loaded level, in its skin.
    EXPECT_EQ(b.c.levelRules().level, c.wantLevel);
    engine::Random unused;
    if (c.mode != GameMode::GAME_MODE_60S) {
        EXPECT_EQ(b.c.levelRules().piecesGroup,
                  TumbrixDifficulty::calcPiecesGroup(c.mode == GameMode::GAME_MODE_TUMBRIX, false, c.wantLevel, unused));
    }
    EXPECT_EQ(b.feeder().getRow(), c.wantRows);
    ASSERT_TRUE(b.settled());
    EXPECT_LE(b.c.getProgress(), 100);
    if (c.mode == GameMode::GAME_MODE_60S) {
        EXPECT_EQ(b.game.levels.timerManager.getRemainingTime(), c.wantTimeLeft);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Records, ModeBounds,
    ::testing::Values(
        ModeBoundsCase{
            "frenzyHourLongClock", GameMode::GAME_MODE_60S, {{"remainingTime", 3600}, {"elapseTime", 5}}, 3, 1, 3, 60},
        ModeBoundsCase{
            "frenzyClockAsSaved", GameMode::GAME_MODE_60S, {{"remainingTime", 25}, {"elapseTime", 35}}, 3, 1, 3, 25},
        ModeBoundsCase{
            "frenzyIsOneLevel", GameMode::GAME_MODE_60S, {{"level", 50}, {"remainingTime", 30}}, 0, 1, 0, 30},
        ModeBoundsCase{"classicRowsPastTheLevel", GameMode::GAME_MODE_TUMBRIX, {{"level", 1}}, 1000, 1, 10, 0},
        ModeBoundsCase{"panicRowsOfItsLevel", GameMode::GAME_MODE_RELAPSE, {{"level", 50}}, 1000, 50, 20, 0},
        ModeBoundsCase{"classicRowsAsSaved", GameMode::GAME_MODE_TUMBRIX, {{"level", 5}}, 7, 5, 7, 0}),
    [](const auto& test) { return std::string(test.param.name); });

// --- Overflows -------------------------------------------------------------

struct OverflowCase {
    GameMode mode;
    int lives;
    const char* title;
    bool over;
};

class Overflows : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(Overflows, CostALifeOrEndTheGame) {
    const OverflowCase c = GetParam();
    SpecialWorld w;
    w.openGameScreen(c.mode);
    w.c.newGame();
    ASSERT_TRUE(w.settled());
    w.holdings.setLife(c.lives);
    w.c.prepareGameOver();
    w.advance(1000);
    auto* dialog = w.dialogs.lastOf("gameOver");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->params.title, c.title);
    EXPECT_EQ(w.lm.isGameOver(), c.over);
    EXPECT_EQ(w.dialogs.countOf("gameOver"), 1);
}

INSTANTIATE_TEST_SUITE_P(Paths, Overflows,
                         ::testing::Values(OverflowCase{GameMode::GAME_MODE_TUMBRIX, 3, "Life Lost!", false},
                                           OverflowCase{GameMode::GAME_MODE_RELAPSE, 2, "Life Lost!", false},
                                           OverflowCase{GameMode::GAME_MODE_TUMBRIX, 1, "Game Over!", true},
                                           OverflowCase{GameMode::GAME_MODE_60S, 3, "Game Over!", true}));

// Quitting while an overflow is pending or its dialog is open saves what
// the dialog's Continue would play: the same level and score on a fresh
// board (rows, level points and the board of the lost try gone); an overflow
// that ends the game saves a game that is over.
struct QuitOnOverflowCase {
    const char* name;
    GameMode mode;
    int lives, level;
    bool waitForDialog;
    bool over;
};

class QuitOnOverflow : public ::testing::TestWithParam<QuitOnOverflowCase> {};

TEST_P(QuitOnOverflow, SavesTheGameAsItsContinueGoesOn) {
    const auto& c = GetParam();
    SpecialWorld a;
    a.openGameScreen(c.mode);
    a.c.newGame();
    ASSERT_TRUE(a.settled());
    for (int l = 1; l < c.level; ++l) a.lm.newLevel();
    a.holdings.setLife(c.lives);
    a.feeder().setRow(5);
    a.game.levels.pointsManager.trackPoints(700);
    a.game.levels.scoreManager.setScore(4321);
    // The board still moving keeps the overflow pending until it settles.
    if (!c.waitForDialog) startRowPush(a);
    a.c.prepareGameOver();
    if (c.waitForDialog) {
        a.advance(1000);
        ASSERT_EQ(a.dialogs.countOf("gameOver"), 1);
    } else {
        ASSERT_EQ(a.dialogs.countOf("gameOver"), 0);
    }
    a.c.saveGame();  // the app closed (suspend) on the dialog
    const SavedGame saved = a.store.games[c.mode];
    EXPECT_EQ(saved.levelData.value("isGameOver", false), c.over);
    if (c.over) return;
    SpecialWorld b;
    b.openGameScreen(c.mode);
    ASSERT_TRUE(b.c.loadGame(saved));
    ASSERT_TRUE(b.settled());
    EXPECT_EQ(b.lm.getCurrentLevelNo(), c.level);
    EXPECT_EQ(b.game.levels.scoreManager.getScore(), 4321);
    EXPECT_EQ(b.game.levels.pointsManager.levelPoints(), 0);
    EXPECT_EQ(b.feeder().getRow(), 0);
    EXPECT_EQ(b.board.getFilledCellsCount(), 4 * BOARD_COLS);  // a fresh board, not the overflowed one
    for (int col = 0; col < BOARD_COLS; ++col) EXPECT_EQ(b.board.board()[0][col].value, 0);
    b.advance(8000);
    EXPECT_EQ(b.dialogs.countOf("gameOver"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, QuitOnOverflow,
    ::testing::Values(QuitOnOverflowCase{"lifeLostDialog", GameMode::GAME_MODE_TUMBRIX, 3, 3, true, false},
                      QuitOnOverflowCase{"lifeLostOnTheFirstLevel", GameMode::GAME_MODE_RELAPSE, 2, 1, true, false},
                      QuitOnOverflowCase{"pendingWithLivesLeft", GameMode::GAME_MODE_TUMBRIX, 3, 2, false, false},
                      QuitOnOverflowCase{"gameOverDialog", GameMode::GAME_MODE_TUMBRIX, 1, 2, true, true},
                      QuitOnOverflowCase{"pendingLastLife", GameMode::GAME_MODE_RELAPSE, 1, 1, false, true},
                      QuitOnOverflowCase{"frenzy", GameMode::GAME_MODE_60S, 3, 1, true, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Overflow, ALockedBoardStillReachesTheDialogOnce) {
    SpecialWorld w;
    w.openGameScreen(GameMode::GAME_MODE_RELAPSE);
    w.c.newGame();
    ASSERT_TRUE(w.settled());
    w.board.lockBoard(true);  // an effect holds the board; its unlock is refused from now on
    w.c.prepareGameOver();
    EXPECT_TRUE(w.board.isStatePreGameOver());
    w.advance(3000);
    EXPECT_EQ(w.dialogs.countOf("gameOver"), 1);
    w.advance(8000);
    EXPECT_EQ(w.dialogs.countOf("gameOver"), 1);
}

TEST(Overflow, APushThatNeverEndsStillReachesTheDialog) {
    SpecialWorld w;
    w.openGameScreen(GameMode::GAME_MODE_TUMBRIX);
    w.c.newGame();
    ASSERT_TRUE(w.settled());
    // The push is under way and never reports its end: its moves are dropped
    // midway, as cancelling every tween does.
    startRowPush(w);
    w.engine.tweens().cancelAll();
    w.c.prepareGameOver();
    w.advance(6000);
    EXPECT_EQ(w.dialogs.countOf("gameOver"), 1);
}

TEST(GameEnd, EachDialogPathSavesAndTheGameContinuesInItsMode) {
    for (GameMode mode : {GameMode::GAME_MODE_TUMBRIX, GameMode::GAME_MODE_RELAPSE, GameMode::GAME_MODE_60S}) {
        for (bool cancelAll : {false, true}) {
            SpecialWorld a;
            a.openGameScreen(mode);
            a.c.newGame();
            ASSERT_TRUE(a.settled());
            a.c.endGame(cancelAll);
            EXPECT_FALSE(a.c.didInit());
            ASSERT_EQ(a.store.games.size(), 1u);
            ASSERT_EQ(a.store.games.count(mode), 1u);
            a.c.saveGame();  // the menu's suspend saves nothing more
            EXPECT_EQ(a.store.audits, 1);
            SpecialWorld b;
            b.openGameScreen(mode);
            ASSERT_TRUE(b.c.loadGame(a.store.games[mode]));
            ASSERT_TRUE(b.settled());
            EXPECT_EQ(b.lm.getGameMode(), mode);
            EXPECT_TRUE(b.feeder().isRunning());
        }
    }
}

}  // namespace

namespace {

TEST(SpecialPoints, ABombTappedInAGameScoresItsPiecesAtTheCombo) {
    SpecialWorld w;
    w.openGameScreen(GameMode::GAME_MODE_TUMBRIX);
    w.c.newGame();
    ASSERT_TRUE(w.settled());
    w.setBoard({"121212121212", "212121212121", "121212121212", "212121212121"});
    const PiecePos& at = w.board.utils().getPiecePos(8, 5);
    w.board.cells()[8][5].take(w.board.utils().createPiece(BOMB_PIECE_VALUE, &at, w.board.group()));
    const long long before = w.game.levels.scoreManager.getScore();
    w.tapCell(8, 5);
    // Eight pieces around it, 10 points each, at combo 1.
    EXPECT_EQ(w.game.levels.scoreManager.getScore() - before, 80);
    EXPECT_EQ(w.game.levels.comboTracker.getComboCount(), 1);
    ASSERT_TRUE(w.settled());
}

}  // namespace

namespace {

TEST(SavedGameFiles, ARefusedGameIsKeptAsideWithOneLineNamingItsFile) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("prismora-special-refused-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::DocumentStore documents(dir);
    engine::Log log;
    log.capture(true);
    log.setSink([](std::string_view) {});
    GameData data(documents, log);
    GameDataSavedGameStore files(data);
    SavedGame saved = savedFreshGame(GameMode::GAME_MODE_TUMBRIX);
    saved.levelData["score"] = 123456;
    saved.boardData["board"]["10"]["5"]["collectible"] = "yes";  // parses, but no game wrote it
    files.saveGame(GameMode::GAME_MODE_TUMBRIX, saved);
    const auto fileText = [&](const char* name) { return documents.read(name).value_or(""); };
    const std::string kept = fileText("0game-data.lua");

    SpecialWorld b;
    b.c.setSavedGameStore(&files);
    b.engine.log().clear();
    b.openGameScreen(GameMode::GAME_MODE_TUMBRIX);
    EXPECT_FALSE(b.c.loadGame(*files.loadGame(GameMode::GAME_MODE_TUMBRIX)));
    std::vector<std::string> lines;
    for (const auto& l : b.engine.log().lines())
        if (l.find("0game-data.lua") != std::string::npos) lines.push_back(l);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("ERROR: invalid game data! (", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("0game-data.lua kept as 0game-data.lua.corrupt"), std::string::npos) << lines[0];
    // The new game's save leaves the player's record where it was put.
    ASSERT_TRUE(b.settled());
    b.c.saveGame();
    EXPECT_EQ(fileText("0game-data.lua.corrupt"), kept);
    EXPECT_EQ(files.loadGame(GameMode::GAME_MODE_TUMBRIX)->levelData["score"], 0);
    std::filesystem::remove_all(dir);
}

TEST(SavedGameFiles, AGameSavedThroughTheStoreFilesLoadsBackWhole) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("prismora-special-saved-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::DocumentStore documents(dir);
    engine::Log log;
    GameData data(documents, log);
    GameDataSavedGameStore files(data, [] { return Record{{"levelsCompleted", 3}}; });

    SpecialWorld a;
    a.c.setSavedGameStore(&files);
    a.openGameScreen(GameMode::GAME_MODE_RELAPSE);
    a.c.newGame();
    ASSERT_TRUE(a.settled());
    a.feeder().setRow(4);
    const BoardData board = a.c.getSaveBoardData();
    a.c.saveGame();
    EXPECT_TRUE(std::filesystem::exists(dir / "1game-data.lua"));
    EXPECT_EQ(data.loadAudit().value_or(Record())["levelsCompleted"], 3);

    SpecialWorld b;
    b.c.setSavedGameStore(&files);
    b.openGameScreen(GameMode::GAME_MODE_RELAPSE);
    auto saved = files.loadGame(GameMode::GAME_MODE_RELAPSE);
    ASSERT_TRUE(saved.has_value());
    ASSERT_TRUE(b.c.loadGame(*saved));
    ASSERT_TRUE(b.settled());
    EXPECT_EQ(b.c.getSaveBoardData(), board);
    EXPECT_EQ(b.feeder().getRow(), 4);
    std::filesystem::remove_all(dir);
}

TEST(SavedGameFlow, CollectibleListsKeepOnlyTheIdsThatBelongInThem) {
    SavedGame saved = savedFreshGame(GameMode::GAME_MODE_60S);
    saved.levelData["collectibleItems"] = Record::array({101, 108, 2103, 113, 118, 122, 1005});
    saved.levelData["collectibleStarItems"] = Record::array({118, 101, 120, 2103, 119});
    std::string problem;
    const auto parts = readSavedGame(saved, GameMode::GAME_MODE_60S, problem);
    ASSERT_TRUE(parts) << problem;
    EXPECT_EQ(parts->level.collectibleItems, (std::vector<int>{101, 113, 122}));
    EXPECT_EQ(parts->level.collectibleStarItems, (std::vector<int>{118, 120, 119}));
}

}  // namespace
