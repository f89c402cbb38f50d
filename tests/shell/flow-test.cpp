// The whole app with the real game controller, driven as a player would:
// menu, a game of each mode, pause, back to the menu, and continuing the
// saved game in a later run.
#include <fstream>

#include "board/game-context.h"
#include "board/tumbrix-utils.h"
#include "shell-fixture.h"
#include "shell/controller-session.h"
#include "shell/frenzy-level-bonus.h"
#include "shell/lucky-spin-handler.h"
#include "sound/recording-game-sound.h"

namespace {

// The app owns the session and the tests look into the running game through a borrowed pointer, so
// each new app needs a new session bound to it before a game starts.
class Flow : public ShellTest {
protected:
    // The help flags are set before the restart, so the app under test is made with them in place
    // and no mode help interrupts the timed steps.
    void SetUp() override {
        ShellTest::SetUp();
        markModeHelpsShown();
        restart();
    }
    // The raw pointer is taken before the move, because the unique_ptr is null once the app has
    // taken the session.
    void bindController() {
        auto owned = std::make_unique<ControllerSession>(app->context(), &app->frenzyBonus());
        controller = owned.get();
        app->setGameSession(std::move(owned));
    }
    // Stands for a later run: saves and state files in the test directory carry over, while the
    // app and its session are new. Rebinding at once keeps the controller pointer from referring
    // to the previous app's session.
    void restart() {
        makeApp();
        bindController();
    }
    // From a running game through the pause dialog to the menu, which saves it.
    void leaveForTheMenu() {
        // The pause dialog gets 400 ms to open before its menu button is pressed, and the scene
        // change gets 2100 ms to finish.
        app->press("pause");
        eng->advance(400);
        app->press("menu");
        eng->advance(2100);
    }
    // Not owned; valid as long as the app keeps the session set by bindController.
    ControllerSession* controller = nullptr;
};

TEST_F(Flow, EachModeStartsPausesAndGoesBackToTheMenu) {
    startToMenu();
    for (const char* mode : {"tumbrix", "panic", "frenzy"}) {
        SCOPED_TRACE(mode);
        startGame(mode);
        ASSERT_TRUE(controller->exists());
        eng->advance(4000);
        ASSERT_TRUE(app->press("pause"));
        eng->advance(400);
        EXPECT_EQ(dialogs(), std::vector<std::string>{"pause"});
        ASSERT_TRUE(app->press("close"));
        // Pausing a second time shows that closing the dialog really returned to a game that can
        // be paused again.
        eng->advance(1000);
        ASSERT_TRUE(app->press("pause"));
        eng->advance(400);
        ASSERT_TRUE(app->press("menu"));
        // The game ends on the press itself, before the menu scene arrives. The session outlives
        // its game, so gameMode() can still pick the save to look up below.
        EXPECT_FALSE(controller->exists());
        eng->advance(2100);
        EXPECT_EQ(eng->scenes().currentSceneName(), "scripts.menu");
        // The game was saved on the way out.
        EXPECT_TRUE(app->gameData().loadGame(gameModeNumber(controller->gameMode())));
    }
}

TEST_F(Flow, AGameLeftForTheMenuContinuesInTheNextRun) {
    startToMenu();
    startGame("tumbrix");
    eng->advance(12000);
    // Read before leaving, since the game is gone afterwards. A row above zero means the
    // comparison in the next run shows restored progress and not two games at their beginning.
    const int rows = controller->game()->controller.feeder().getRow();
    EXPECT_GT(rows, 0);
    leaveForTheMenu();
    auto saved = app->gameData().loadGame(0);
    ASSERT_TRUE(saved);
    // The default of true makes a save that lacks the key fail here.
    EXPECT_FALSE(saved->levelData.value("isGameOver", true));

    restart();
    startToMenu();
    app->press("play");
    eng->advance(400);
    ASSERT_TRUE(app->press("tumbrix"));
    // With a save present, choosing the mode starts nothing yet: the confirmation opens over the
    // mode list and waits for an answer.
    EXPECT_EQ(dialogs(), (std::vector<std::string>{"gameModes", "newGameConfirmation"}));
    ASSERT_TRUE(app->press("continue"));
    eng->advance(2200);
    ASSERT_EQ(eng->scenes().currentSceneName(), "scripts.game-scene");
    ASSERT_TRUE(controller->exists());
    EXPECT_EQ(controller->game()->controller.feeder().getRow(), rows);
}

TEST_F(Flow, ASavedGameThatCannotBeUsedStartsExactlyOneNewGame) {
    startToMenu();
    startGame("tumbrix");
    eng->advance(3000);
    leaveForTheMenu();
    auto saved = app->gameData().loadGame(0);
    ASSERT_TRUE(saved);
    saved->levelData["level"] = 0;  // no such level: the game is refused
    // The other parts go back exactly as they were read, so the level alone causes the refusal.
    app->gameData().saveGame(0, saved->levelData, saved->pointData, saved->feederData, saved->boardData);

    auto recording = std::make_unique<RecordingGameSound>();
    // The reference is taken before the recorder moves into the app. It is installed after the
    // first game, so that game's start sound is not counted and one play means one start after the
    // press on continue.
    const RecordingGameSound& sound = *recording;
    app->setGameSound(std::move(recording));
    app->press("play");
    eng->advance(400);
    ASSERT_TRUE(app->press("tumbrix"));
    ASSERT_TRUE(app->press("continue"));
    eng->advance(2200);
    ASSERT_TRUE(controller->exists());
    EXPECT_EQ(sound.plays(SoundEffect::SFX_LEVEL_START), 1);
    EXPECT_EQ(controller->game()->levels.levelManager.getCurrentLevelNo(), 1);
}

TEST_F(Flow, SuspendingDuringPlaySavesTheGame) {
    startToMenu();
    startGame("panic");
    eng->advance(3000);
    // No save exists before the suspend, so the one found afterwards comes from the suspend.
    EXPECT_FALSE(app->gameData().loadGame(1));
    eng->app().suspend();
    EXPECT_TRUE(app->gameData().loadGame(1));
}

}  // namespace

namespace {

TEST_F(Flow, AnOverflowingFrenzyGameRetriesForABoltAndLeavesForTheMenu) {
    startToMenu();
    const int energy = app->energy().getEnergy();
    startGame("frenzy");
    EXPECT_EQ(app->energy().getEnergy(), energy - 1);
    // Nobody plays, so the board fills up. The loop waits at most 100 seconds in one-second steps;
    // if no dialog opens, the assertion below fails and the test does not hang.
    for (int i = 0; i < 100 && dialogs().empty(); ++i) eng->advance(1000);
    ASSERT_EQ(dialogs(), std::vector<std::string>{"gameOver"});
    ASSERT_TRUE(app->press("retry"));
    eng->advance(1000);
    // The wait below stops at any open dialog, so the first game over must be gone or it would be
    // taken for the second.
    EXPECT_TRUE(dialogs().empty());
    // The start and the retry cost one bolt each: from 5 bolts, 4 after the start and 3 here.
    EXPECT_EQ(app->energy().getEnergy(), energy - 2);
    for (int i = 0; i < 100 && dialogs().empty(); ++i) eng->advance(1000);
    ASSERT_EQ(dialogs(), std::vector<std::string>{"gameOver"});
    ASSERT_TRUE(app->press("menu"));
    eng->advance(2100);
    EXPECT_EQ(eng->scenes().currentSceneName(), "scripts.menu");
}

TEST_F(Flow, AnUnplayedClassicGameOverflowsIntoGameOverAndTheMenu) {
    startToMenu();
    startGame("tumbrix");
    std::vector<std::string> seen;
    // Each game over that can be continued is continued, until one cannot and leads to the menu. A
    // dialog of another kind also ends the loop, and the check on the last one seen then fails.
    for (int i = 0; i < 600; ++i) {
        eng->advance(1000);
        auto now = dialogs();
        if (now.empty()) continue;
        seen.push_back(now.back());
        if (now.back() != "gameOver") break;
        auto top = app->dialogHandler().getTopDialog();
        // Read before the press, which acts on this dialog and may close it.
        const bool last = !top->params->canContinue;
        ASSERT_TRUE(app->press(last ? "menu" : "continue"));
        if (last) break;
    }
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "gameOver");
    eng->advance(2100);
    EXPECT_EQ(eng->scenes().currentSceneName(), "scripts.menu");
    auto saved = app->gameData().loadGame(0);
    ASSERT_TRUE(saved);
    // Here the default is false, so a missing key fails: the save has to say that the game is
    // over.
    EXPECT_TRUE(saved->levelData.value("isGameOver", false));
}

}  // namespace

namespace {

TEST_F(Flow, AStateFileWithoutTheHelpMapGetsItWhenTheFirstModeHelpShows) {
    // Replaces the state file from SetUp, and the restart has to follow for the new app to start
    // from it. The gift constant is spliced in as the last member, between the comma and the
    // closing brace.
    std::ofstream(dir / "state-data.lua")
        << R"({"showedWelcome": true, "showedTutorial": true, )" << kTodaysGiftGiven << "}";
    restart();
    startToMenu();
    startGame("panic");
    eng->advance(2000);  // the help page is due about 1640 ms after the game starts
    auto state = app->gameData().loadState();
    ASSERT_TRUE(state);
    EXPECT_EQ((*state)["showedWelcome"], true);
    // The map's keys are mode numbers as strings, and panic is mode 1.
    EXPECT_EQ((*state)["showedGameContextHelp"], Record({{"1", true}}));
    // The feeder waits for the page to close.
    auto& feeder = controller->game()->controller.feeder();
    // Counted while the page is open: the count must stay the same for three seconds, then grow
    // within three seconds of closing it.
    const auto fed = feeder.getNextPiecesList().length();
    eng->advance(3000);
    EXPECT_EQ(feeder.getNextPiecesList().length(), fed);
    ASSERT_TRUE(app->press("close"));
    eng->advance(3000);
    EXPECT_GT(feeder.getNextPiecesList().length(), fed);
}

}  // namespace

namespace {

// Taps the largest group on the board, as a player keeping it clear would.
bool tapLargestGroup(engine::Engine& eng, BoardEngine& board) {
    std::optional<CellIndex> best;
    std::size_t bestSize = 0;
    for (int r = 0; r < BOARD_ROWS; ++r) {
        for (int c = 0; c < BOARD_COLS; ++c) {
            // A cell may have no group, and groups under three are passed over. Since only a
            // larger group replaces the best, a tie keeps the first cell in row order: with groups
            // of 4 first met in rows 2 and 7, row 2 is tapped.
            auto match = board.checkGroupMatched({r, c});
            if (match && match->indexList.length() >= 3 && match->indexList.length() > bestSize) {
                best = CellIndex{r, c};
                bestSize = match->indexList.length();
            }
        }
    }
    if (!best) return false;
    const PiecePos at = board.utils().getPiecePos(best->row, best->col);
    // Piece positions are relative to the content's centre, while touches are dispatched in
    // content coordinates: with a centre of (160, 240), a piece at (-20, 30) is touched at (140,
    // 270).
    const double x = at.x + eng.content().centerX(), y = at.y + eng.content().centerY();
    eng.touch().dispatch(engine::TouchPhase::began, x, y);
    eng.step();
    eng.touch().dispatch(engine::TouchPhase::ended, x, y);
    return true;
}

TEST_F(Flow, APlayedFrenzyLevelEndsInThePrizeWheelThenTheReplayDialog) {
    // One bolt pays for the start and the other is left for the retry, whatever the wheel gives.
    setBolts(*app, 2);
    startToMenu();
    startGame("frenzy");
    // Four tries a second for up to 100 seconds. A board without a group to tap just waits for the
    // next try.
    for (int i = 0; i < 400 && !app->wheel().isOpen(); ++i) {
        tapLargestGroup(*eng, controller->game()->controller.boardEngine());
        eng->advance(250);
    }
    ASSERT_TRUE(app->wheel().isOpen());
    eng->advance(400);
    // Spun until a prize other than spin again ends the wheel; each prize
    // shown is granted once, on the tap.
    const double x = eng->content().centerX(), y = eng->content().centerY();
    // The condition itself presses continue: it fails while the button is not on offer, which
    // leads to another spin, and the first success ends the loop.
    for (int spins = 0; spins < 10 && !app->press("continue"); ++spins) {
        // A swipe of 200 across the wheel's centre, with one frame between its ends; the wheel
        // then has 2100 ms to stop.
        eng->touch().dispatch(engine::TouchPhase::began, x - 100, y);
        eng->step();
        eng->touch().dispatch(engine::TouchPhase::ended, x + 100, y);
        eng->advance(2100);
        // The reward and the balances are read before the tap, which grants the prize and ends the
        // reward state.
        const auto reward = app->rewardState();
        ASSERT_EQ(reward["source"], "wheel");
        const long long stars = app->holdings().getMoney();
        const int lives = app->holdings().getLife(), bolts = app->energy().getEnergy();
        ASSERT_TRUE(app->press("prize"));
        const auto gained = (app->holdings().getMoney() - stars) + (app->holdings().getLife() - lives) +
                            (app->energy().getEnergy() - bolts);
        // Each item shown is worth one star, life or bolt: five stars show five items and raise
        // the sum by 5, while spin again shows none and adds 0.
        EXPECT_EQ(gained, static_cast<long long>(reward["items"].size()));
    }
    eng->advance(400);
    ASSERT_EQ(dialogs(), std::vector<std::string>{"replay60sMode"});
    EXPECT_NE(app->dialogHandler().getTopDialog()->params->title.find("Level Complete"), std::string::npos);
    // A bolt was left after the game's start, and the wheel may have added one.
    const int bolts = app->energy().getEnergy();
    ASSERT_TRUE(app->press("retry"));
    eng->advance(500);
    EXPECT_EQ(app->energy().getEnergy(), bolts - 1);
    EXPECT_TRUE(controller->exists());
}

}  // namespace

namespace {

TEST_F(Flow, TheSavedTutorialAndHelpFlagsHoldInTheNextRun) {
    std::ofstream(dir / "state-data.lua")
        << R"({"showedWelcome": true, "showedTutorial": true, "showedGameContextHelp": {"1": true}, )"
        << kTodaysGiftGiven << "}";
    restart();
    startToMenu();
    startGame("panic");
    eng->advance(1000);
    // Neither the tutorial's board nor the mode's help comes again.
    EXPECT_FALSE(controller->game()->controller.isShowingTutorial());
    for (const auto& line : eng->log().lines()) EXPECT_EQ(line.find("help"), std::string::npos) << line;
    auto state = app->gameData().loadState();
    ASSERT_TRUE(state);
    EXPECT_EQ((*state)["showedTutorial"], true);
    EXPECT_EQ((*state)["showedGameContextHelp"], Record({{"1", true}}));
}

TEST_F(Flow, TheMenuTheLevelFlowAndTheAppEventsSoundThroughTheOneSoundPort) {
    auto recording = std::make_unique<RecordingGameSound>();
    const RecordingGameSound& sound = *recording;
    // Set before the start so that the menu's music is recorded as well.
    app->setGameSound(std::move(recording));
    startToMenu();
    EXPECT_EQ(sound.calls(), std::vector<std::string>{"music menu"});
    startGame("panic");
    eng->advance(4000);
    eng->app().suspend();
    eng->app().resume();
    const std::vector<std::string> expected = {"music menu", "stop-music fade", "play level-start", "stop level-start",
                                               "music game", "pause-all",       "resume-all"};
    // Calls outside the list, such as sounds of play, are dropped. Order and repeats still count:
    // menu music started twice would stay in and fail the comparison.
    std::vector<std::string> seen;
    for (const auto& call : sound.calls())
        if (std::find(expected.begin(), expected.end(), call) != expected.end()) seen.push_back(call);
    EXPECT_EQ(seen, expected);
}

}  // namespace
