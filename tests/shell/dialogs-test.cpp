/*
 * Drives the shell's dialogs the way a player does: a test starts the app to the menu, opens a
 * dialog, presses buttons by name and lets engine time pass. What happened is then read from the
 * dialog stack, the stored records, the current scene and the list of calls made to the game and
 * the sound. A ModalRecord carries flags, texts and callbacks into a dialog. Closing an overlay
 * takes engine time, so overlayState is checked for null only after an advance. The two layout
 * tests build dialogs directly, with the real art, and destroy them themselves.
 */
#include <functional>

#include "art/sheet-library.h"
#include "platform/widget-button.h"
#include "shell-fixture.h"
#include "shell/datablock.h"
#include "shell/game-dialogs.h"
#include "shell/info-dialogs.h"

namespace {

using Dialogs = ShellTest;

// Each press flips one option and stores it at once, with no need to close the dialog. Music goes
// off and on again while sfx goes off, so the record ends as music true, sfx false.
TEST_F(Dialogs, OptionsSwitchAndSaveTheSoundOptionsAndClose) {
    startToMenu();
    openDialog("options");
    ASSERT_TRUE(app->press("music"));
    EXPECT_EQ(app->records().gameConfig["music"], false);
    EXPECT_EQ(calls.count("soundOptionChanged"), 1);
    ASSERT_TRUE(app->press("sfx"));
    ASSERT_TRUE(app->press("music"));
    EXPECT_EQ(app->records().gameConfig, Record({{"music", true}, {"sfx", false}}));
    // press returns false when the dialog has no such button: opened from the menu, the options
    // have no way back to the menu.
    EXPECT_FALSE(app->press("menu"));
    ASSERT_TRUE(app->press("close"));
    eng->advance(400);
    EXPECT_EQ(app->overlayState(), nullptr);
}

// Telling the audio about the change is optional, saving it is not. The value is read back through
// loadConfig, so it is the stored one and not the app's record in memory that is checked.
TEST_F(Dialogs, WithoutBoundAudioAChangedOptionIsStillSaved) {
    startToMenu();
    app->setGameSound(nullptr);
    openDialog("options");
    ASSERT_TRUE(app->press("sfx"));
    EXPECT_EQ((*app->gameData().loadConfig())["sfx"], false);
}

// Timers registered with the app stand still while the pause dialog is open, although engine time
// goes on. The 500 ms timer therefore survives 1000 ms of pause and runs out in the second 1000
// ms, after the close.
TEST_F(Dialogs, PauseClosePausesAndResumesEveryRegisteredTimer) {
    startToMenu();
    startGame("tumbrix");
    int fired = 0;
    app->timers().startTimer(500, [&] { ++fired; });
    ASSERT_TRUE(gameScene()->press("pause"));
    eng->advance(1000);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(app->overlayState(), Record({{"target", "dialog"}, {"id", "pause"}}));
    ASSERT_TRUE(app->press("close"));
    eng->advance(1000);
    EXPECT_EQ(fired, 1);
}

// Leaving from the pause ends the game hard, which saves it, and never takes the path that resumes
// the timers. A resume here would let timers of a game already destroyed fire in the menu.
TEST_F(Dialogs, PauseMenuSavesEndsAndLeavesForTheMenuWithoutResuming) {
    startToMenu();
    startGame("tumbrix");
    int fired = 0;
    app->timers().startTimer(5000, [&] { ++fired; });
    ASSERT_TRUE(gameScene()->press("pause"));
    eng->advance(400);
    // Clears what starting and pausing recorded, so the list below holds just the calls made by
    // this press, in their order.
    calls.list.clear();
    ASSERT_TRUE(app->press("menu"));
    EXPECT_EQ(calls.list, (std::vector<std::string>{"endGame hard", "destroy"}));
    // The game scene is gone within the press itself; the 2100 ms below are for the change to the
    // menu.
    EXPECT_FALSE(eng->scenes().hasScene("scripts.game-scene"));
    eng->advance(2100);
    EXPECT_EQ(eng->scenes().currentSceneName(), "scripts.menu");
    EXPECT_EQ(app->overlayState(), nullptr);
    // The pause's resume never ran: the paused timer still waits.
    eng->advance(6000);
    EXPECT_EQ(fired, 0);
}

// With nothing saved there is nothing to ask, so the callback runs inside the press, with resume
// false, before the dialog has finished closing. The button word "panic" stands for
// GAME_MODE_RELAPSE.
TEST_F(Dialogs, GameModesWithoutASavedGameStartTheModeAtOnce) {
    startToMenu();
    std::vector<std::pair<GameMode, bool>> chosen;
    auto record = std::make_shared<ModalRecord>();
    record->gameModeSelected = [&](GameMode mode, bool resume) { chosen.emplace_back(mode, resume); };
    openDialog("gameModes", record);
    ASSERT_TRUE(app->press("panic"));
    EXPECT_EQ(chosen, (std::vector<std::pair<GameMode, bool>>{{GameMode::GAME_MODE_RELAPSE, false}}));
    eng->advance(400);
    EXPECT_EQ(app->overlayState(), nullptr);
}

// The help opens above the game modes. Closing it brings them back, which is why the next pass
// finds its button without opening the dialog again.
TEST_F(Dialogs, InformationButtonsLogTheModeWord) {
    startToMenu();
    openDialog("gameModes");
    for (const char* word : {"frenzy", "tumbrix", "panic"}) {
        ASSERT_TRUE(app->press(std::string("info-") + word));
        const auto& last = app->services().analyticsLog.events().back();
        EXPECT_EQ(last.params.event_id, "Clicked:gamemodeHelp");
        EXPECT_EQ(last.params.mode, word);
        ASSERT_TRUE(app->press("close"));
    }
}

// Continuing a saved game costs no energy: with 0 bolts the callback still runs, with resume true.
// Slot 2 is the one the frenzy button looks at.
TEST_F(Dialogs, ASavedGameIsOfferedAndContinuedWithoutAnEnergyCheck) {
    startToMenu();
    setBolts(*app, 0);
    app->gameData().saveGame(2, {{"isGameOver", false}, {"levelCompleted", false}}, {}, {}, {});
    std::vector<std::pair<GameMode, bool>> chosen;
    auto record = std::make_shared<ModalRecord>();
    record->gameModeSelected = [&](GameMode mode, bool resume) { chosen.emplace_back(mode, resume); };
    openDialog("gameModes", record);
    ASSERT_TRUE(app->press("frenzy"));
    // The confirmation is stacked on the game modes and does not replace them, which is what lets
    // the back key return there.
    EXPECT_EQ(dialogs(), (std::vector<std::string>{"gameModes", "newGameConfirmation"}));
    EXPECT_EQ(app->dialogHandler().getTopDialog()->params->title, "Frenzy");
    // The back key closes the confirmation and the game modes show again.
    EXPECT_TRUE(backKey());
    EXPECT_EQ(dialogs(), std::vector<std::string>{"gameModes"});
    EXPECT_TRUE(app->dialogHandler().getTopDialog()->group->visible);
    ASSERT_TRUE(app->press("frenzy"));
    ASSERT_TRUE(app->press("continue"));
    EXPECT_EQ(chosen, (std::vector<std::pair<GameMode, bool>>{{GameMode::GAME_MODE_60S, true}}));
}

// Every dialog's buttons, in every language (the word buttons' frames differ
// in width between languages: German "RETRY" is 159 units, English 65), lie
// inside the dialog's board clear of its rim and apart from each other.
TEST_F(Dialogs, EveryDialogsButtonsLieInsideItsBoardInEveryLanguage) {
    // Has to be set before makeApp, which builds the app that reads its art from there.
    resourceDir = art::builtAssetsRoot();  // the real frames, with their sizes
    makeApp();
    startToMenu();
    DialogHandler& h = app->dialogHandler();
    auto params = [](auto fill) {
        auto record = std::make_shared<ModalRecord>();
        fill(*record);
        return record;
    };
    // The dialog is built by a stored function and not in the table, because its frames depend on
    // the language loaded and its buttons on the energy set just before the call.
    struct Case {
        const char* name;
        int energy;
        std::function<DialogPtr()> build;
    };
    const std::vector<Case> cases = {
        {"options", 5, [&] { return createOptionsDialog(h, params([](ModalRecord&) {})); }},
        {"pause", 5, [&] { return createPauseDialog(h, params([](ModalRecord&) {})); }},
        {"gameModes", 5, [&] { return createGameModesDialog(h, params([](ModalRecord&) {})); }},
        {"newGameConfirmation", 5,
         [&] {
             return createNewGameConfirmationDialog(
                 h, params([](ModalRecord& r) { r.mode = GameMode::GAME_MODE_TUMBRIX; }));
         }},
        {"gameOver continue", 5,
         [&] { return createGameOverDialog(h, params([](ModalRecord& r) { r.canContinue = true; })); }},
        {"gameOver retry", 5,
         [&] { return createGameOverDialog(h, params([](ModalRecord& r) { r.canRetry = true; })); }},
        {"gameOver menu", 5, [&] { return createGameOverDialog(h, params([](ModalRecord&) {})); }},
        {"replay", 5, [&] { return createReplay60sModeDialog(h, params([](ModalRecord&) {})); }},
        {"replay no energy", 0, [&] { return createReplay60sModeDialog(h, params([](ModalRecord&) {})); }},
        {"yesNo", 5, [&] { return createYesNoDialog(h, params([](ModalRecord&) {})); }},
        {"selectLanguage", 5, [&] { return createSelectLanguageDialog(h, params([](ModalRecord&) {})); }},
    };
    // The board's rim is drawn about 5 units wide.
    constexpr double kRim = 6;
    // en_gb is left out because it uses the same sheet as en_us. Eight languages with eleven cases
    // make 88 dialogs.
    for (const char* language : {"en_us", "de", "es", "fr", "it", "ja", "vi", "zh"}) {
        app->context().datablock.loadLocalizedAssets(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(language) + " " + c.name);
            setBolts(*app, c.energy);
            DialogPtr dialog = c.build();
            const auto board = dialog->board->contentBounds();
            ASSERT_TRUE(board);
            std::vector<engine::Bounds> buttons;
            for (const auto& child : dialog->group->children()) {
                // The close button is exempt from both checks, and children that cannot be
                // pressed, such as texts, fail the cast and are skipped.
                if (child == dialog->closeBtn || !std::dynamic_pointer_cast<engine::PressWidget>(child)) continue;
                const auto b = child->contentBounds();
                ASSERT_TRUE(b);
                // A button whose frame is missing from the sheet has next to no width and would
                // pass the checks below unnoticed.
                EXPECT_GT(b->xMax - b->xMin, 10) << "a button without its frame";
                EXPECT_GE(b->xMin, board->xMin + kRim);
                EXPECT_LE(b->xMax, board->xMax - kRim);
                EXPECT_GE(b->yMin, board->yMin + kRim);
                EXPECT_LE(b->yMax, board->yMax - kRim);
                for (const engine::Bounds& other : buttons) {
                    // Two boxes are apart if they clear each other on either axis. Touching counts
                    // as apart: one ending at x 60 and another starting at 60 pass.
                    const bool apart = b->xMax <= other.xMin || other.xMax <= b->xMin || b->yMax <= other.yMin ||
                                       other.yMax <= b->yMin;
                    EXPECT_TRUE(apart) << "two buttons overlap";
                }
                // Added after the comparison, so a button is not compared with itself and each
                // pair is looked at once.
                buttons.push_back(*b);
            }
            // Without this a dialog that lost its buttons would pass, as the loop would have
            // nothing to check.
            EXPECT_FALSE(buttons.empty());
            h.destroyDialog(dialog);
        }
    }
}

// Two bottom buttons sit by their frames' widths: the first starts and the
// second ends 20 units inside the board's sides.
TEST_F(Dialogs, TheGermanRetrySitsByItsWidth) {
    resourceDir = art::builtAssetsRoot();
    makeApp();
    startToMenu();
    app->context().datablock.loadLocalizedAssets("de");
    auto record = std::make_shared<ModalRecord>();
    // canContinue stays false, because a game that can be continued gets one continue button
    // instead of the menu and retry pair.
    record->canRetry = true;
    DialogPtr dialog = createGameOverDialog(app->dialogHandler(), record);
    const auto board = dialog->board->contentBounds();
    ASSERT_TRUE(board);
    std::vector<engine::Bounds> buttons;
    // Children come in the order they were inserted, so the menu button is first and the retry
    // button second.
    for (const auto& child : dialog->group->children())
        if (child != dialog->closeBtn && std::dynamic_pointer_cast<engine::Button>(child))
            buttons.push_back(*child->contentBounds());
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_NEAR(buttons[0].xMin, board->xMin + 20, 0.5);
    EXPECT_NEAR(buttons[1].xMax, board->xMax - 20, 0.5);
    EXPECT_NEAR(buttons[1].xMax - buttons[1].xMin, 159, 0.5);  // "WIEDERHOLEN"
    app->dialogHandler().destroyDialog(dialog);
}

// Choosing a new game over the saved one does need energy. The refusal takes the place of the
// confirmation, so closing it leads straight back to the game modes.
TEST_F(Dialogs, NewGameInFrenzyWithoutEnergyShowsNoEnergy) {
    startToMenu();
    setBolts(*app, 0);
    // levelCompleted is not set at all; a missing flag counts as not completed, so the game is
    // still offered.
    app->gameData().saveGame(2, {{"isGameOver", false}}, {}, {}, {});
    bool started = false;
    auto record = std::make_shared<ModalRecord>();
    record->gameModeSelected = [&](GameMode, bool) { started = true; };
    openDialog("gameModes", record);
    app->press("frenzy");
    ASSERT_TRUE(app->press("newGame"));
    EXPECT_FALSE(started);
    EXPECT_EQ(dialogs(), (std::vector<std::string>{"gameModes", "noEnergy"}));
    auto top = app->dialogHandler().getTopDialog();
    EXPECT_EQ(top->params->title, "No Energy!");
    // The expected time is worked out right after the press with no advance between, so both texts
    // are made at the same engine time.
    EXPECT_NE(top->params->text.find("You have about  <span style='color:rgb(1, 0.84, 0);'>" +
                                     app->energy().getRechargeRemainingTime(app->context().text) + "</span> to go..."),
              std::string::npos);
    // Position 0 means that the text begins with these words.
    EXPECT_EQ(top->params->text.find("You have run out of energy bolts"), 0u);
    ASSERT_TRUE(app->press("close"));
    EXPECT_EQ(dialogs(), std::vector<std::string>{"gameModes"});
    EXPECT_TRUE(app->dialogHandler().getTopDialog()->group->visible);
    EXPECT_NE(app->overlayState(), nullptr);
}

// With no saved game the confirmation is skipped and the energy check comes directly on the mode
// button.
TEST_F(Dialogs, FrenzyWithoutEnergyOrSavedGameShowsNoEnergyAtOnce) {
    startToMenu();
    setBolts(*app, 0);
    openDialog("gameModes");
    ASSERT_TRUE(app->press("frenzy"));
    EXPECT_EQ(dialogs(), (std::vector<std::string>{"gameModes", "noEnergy"}));
    EXPECT_FALSE(app->dialogHandler().stackKinds().empty());
}

// What counts as finished depends on the mode. Slot 0 is over, so tumbrix starts anew. A completed
// level finishes the frenzy game in slot 2, but the panic game in slot 1 is still offered with the
// same flags.
TEST_F(Dialogs, FinishedSavedGamesAreNotOffered) {
    startToMenu();
    app->gameData().saveGame(0, {{"isGameOver", true}}, {}, {}, {});
    app->gameData().saveGame(2, {{"isGameOver", false}, {"levelCompleted", true}}, {}, {}, {});
    app->gameData().saveGame(1, {{"isGameOver", false}, {"levelCompleted", true}}, {}, {}, {});
    for (const auto& [word, offered] : {std::pair{"tumbrix", false}, {"frenzy", false}, {"panic", true}}) {
        SCOPED_TRACE(word);
        std::vector<GameMode> chosen;
        auto record = std::make_shared<ModalRecord>();
        record->gameModeSelected = [&](GameMode mode, bool) { chosen.push_back(mode); };
        openDialog("gameModes", record);
        app->press(word);
        // An offer leaves two dialogs open and chooses nothing; a direct start empties the stack
        // and chooses once.
        EXPECT_EQ(dialogs().size(), offered ? 2u : 0u);
        EXPECT_EQ(chosen.size(), offered ? 0u : 1u);
        eng->scenes().hideOverlay();
    }
}

struct GameOverCase {
    bool canContinue;
    bool canRetry;
    std::vector<std::string> buttons;
};

// canContinue outranks canRetry: with both set, the retry button is not built. With neither, the
// menu is the one way out.
TEST_F(Dialogs, GameOverButtonsFollowItsFlags) {
    startToMenu();
    const GameOverCase cases[] = {
        {true, true, {"close", "continue"}},
        {false, true, {"close", "menu", "retry"}},
        {false, false, {"close", "menu"}},
    };
    for (const auto& c : cases) {
        auto record = std::make_shared<ModalRecord>();
        record->title = "Game Over";
        record->text = "Score<br/>100";
        record->canContinue = c.canContinue;
        record->canRetry = c.canRetry;
        openDialog("gameOver", record);
        auto top = app->dialogHandler().getTopDialog();
        std::vector<std::string> names;
        for (auto& b : top->buttons) names.push_back(b.first);
        EXPECT_EQ(names, c.buttons);
        // The close button is in the table of buttons but hidden, so the player has to pick one of
        // the others; the back key is ignored for the same effect.
        EXPECT_FALSE(top->closeBtn->visible);
        // The back key leaves the dialog as it is.
        backKey();
        EXPECT_EQ(dialogs(), std::vector<std::string>{"gameOver"});
        eng->scenes().hideOverlay();
    }
}

// Both buttons end the round softly and start the next in the same scene: no destroy appears
// between the two calls. canRetry is set in both passes, so the first also shows continue being
// chosen over retry.
TEST_F(Dialogs, GameOverContinueAndRetryPlayAgainOnTheSameScreen) {
    startToMenu();
    startGame("tumbrix");
    for (bool canContinue : {true, false}) {
        auto record = std::make_shared<ModalRecord>();
        record->canContinue = canContinue;
        record->canRetry = true;
        openDialog("gameOver", record);
        calls.list.clear();
        ASSERT_TRUE(app->press(canContinue ? "continue" : "retry"));
        EXPECT_EQ(calls.list, (std::vector<std::string>{"endGame soft", "newGame"}));
        eng->advance(400);
        EXPECT_EQ(eng->scenes().currentSceneName(), "scripts.game-scene");
        EXPECT_EQ(app->overlayState(), nullptr);
    }
}

// Ends the game softly, where the pause menu ends it hard, but the scene is destroyed either way.
TEST_F(Dialogs, GameOverMenuLeavesSoftly) {
    startToMenu();
    startGame("panic");
    openDialog("gameOver");
    calls.list.clear();
    ASSERT_TRUE(app->press("menu"));
    EXPECT_EQ(calls.list, (std::vector<std::string>{"endGame soft", "destroy"}));
    eng->advance(2100);
    EXPECT_EQ(eng->scenes().currentSceneName(), "scripts.menu");
}

TEST_F(Dialogs, ReplayOffersRetryWhileEnergyLasts) {
    const EnglishText english;
    // The time passed in is used only when no energy is left: with 1 bolt the "5 minutes" does not
    // appear in the text. The number also picks the word, "bolt" for 1 and "bolts" for 3.
    EXPECT_EQ(replayText(english, 1, "5 minutes"),
              "You have&nbsp; <span style='color:rgb(1, 0.84, 0);'>1</span> &nbsp; energy bolt remaining."
              "<br/><br/>Would you like to use an energy bolt for a replay?");
    EXPECT_NE(replayText(english, 3, "").find("3</span> &nbsp; energy bolts remaining."), std::string::npos);
    EXPECT_NE(
        replayText(english, 0, "40 seconds")
            .find("You have about &nbsp; <span style='color:rgb(1, 0.84, 0);'>40 seconds </span>  to go... &nbsp;"),
        std::string::npos);
    startToMenu();
    // Retry is built only while there is a bolt to spend; with 0 the menu button is what remains
    // beside close.
    for (int energy : {1, 0}) {
        setBolts(*app, energy);
        openDialog("replay60sMode");
        std::vector<std::string> names;
        for (auto& b : app->dialogHandler().getTopDialog()->buttons) names.push_back(b.first);
        EXPECT_EQ(names, (energy ? std::vector<std::string>{"close", "menu", "retry"}
                                 : std::vector<std::string>{"close", "menu"}));
        eng->scenes().hideOverlay();
    }
}

// An id that matches no dialog, here a misspelt one, ends at the message dialog and still uses the
// record given. Its onSceneClose runs once, during the back key press, with no advance needed.
TEST_F(Dialogs, AnUnknownIdGivesTheMessageDialog) {
    startToMenu();
    auto record = std::make_shared<ModalRecord>();
    record->title = "Thank you";
    int closed = 0;
    record->onSceneClose = [&] { ++closed; };
    openDialog("messege", record);
    EXPECT_EQ(dialogs(), std::vector<std::string>{"message"});
    EXPECT_TRUE(backKey());
    EXPECT_EQ(closed, 1);
}

}  // namespace
