/*
 * Calls the game screen's view operations directly and checks the texts, sprites, timers and
 * tweens they leave, while the fixture's call log shows what the screen asks of its session. Every
 * test begins in a running tumbrix game, with the scene held in a plain pointer. Time moves when a
 * test steps or advances the engine, so the moments of an effect can be bracketed closely. Leaving
 * takes the pause, then the menu button, and ends the screen; a test that goes on must fetch the
 * new scene or keep a handle on the old one.
 */
#include "shell-fixture.h"

namespace {

// Counts the calls instead of setting a flag, so a second notice for one clean-up would show as 2.
class CountingObserver : public CleanUpObserver {
public:
    void cleanUpEffectDone() override { ++calls; }
    int calls = 0;
};

class GameScreen : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        startToMenu();
        startGame("tumbrix");
        // Stands for the first game's scene. After leaving for the menu it has to be fetched
        // again, unless the test holds the scene itself.
        screen = gameScene();
        ASSERT_NE(screen, nullptr);
    }
    std::string textOf(const std::string& name) {
        auto t = screen->text(name);
        return t ? t->text() : "<none>";
    }
    GameScene* screen = nullptr;
};

TEST_F(GameScreen, CreatesTheControllerOnItsLayersAndStartsANewGame) {
    // The init must come first in the log, since the session can start a game only on layers it
    // has been given.
    EXPECT_EQ(calls.list[0], "init 0");
    EXPECT_EQ(calls.count("newGame"), 1);
    eng->touch().dispatch(engine::TouchPhase::began, 300, 200);
    EXPECT_EQ(calls.count("touch"), 1);
}

TEST_F(GameScreen, ContinueLoadsASavedGameThatIsNotOver) {
    for (const auto& [over, expected] : {std::pair{false, "loadGame 7"}, {true, "newGame"}}) {
        // The game is saved under the number that the panic button reads back later. An unfinished
        // one leads to a question and then "loadGame 7", the level telling it is this save. A
        // finished one starts a new game with no question.
        app->gameData().saveGame(1, {{"isGameOver", over}, {"level", 7}}, {}, {}, {});
        gameScene()->press("pause");
        eng->advance(400);
        app->press("menu");
        eng->advance(2100);
        app->press("play");
        eng->advance(400);
        app->press("panic");
        // Cleared after the mode is chosen, so that the last entry comes from this start and not
        // from the game just left.
        calls.list.clear();
        if (!over) app->press("continue");
        eng->advance(2200);
        EXPECT_EQ(calls.list.back(), expected);
    }
}

TEST_F(GameScreen, ScoreIsWrittenWithThousandsSeparatorsAndNeverNegative) {
    const std::pair<long long, const char*> cases[] = {{999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}};
    for (const auto& [score, shown] : cases) {
        screen->updateScore(score);
        EXPECT_EQ(textOf("score"), shown);
    }
    screen->updateScore(-5);
    // A negative score is ignored, not shown as 0: the text of the last case, 1,234,567, stays.
    EXPECT_EQ(textOf("score"), "1,234,567");
}

TEST_F(GameScreen, CountersExistOnlyInTheirModes) {
    screen->updateLevel(4);
    screen->updateEnergy(9);
    EXPECT_EQ(textOf("level"), "<none>");
    screen->createLevelText();
    screen->createLivesText();
    screen->updateLevel(4);
    screen->updateLives(2);
    screen->updateEnergy(9);
    EXPECT_EQ(textOf("level"), "4");
    EXPECT_EQ(textOf("lives"), "2");
    EXPECT_EQ(textOf("energy"), "<none>");
}

TEST_F(GameScreen, ComboPulsesOnlyOnANewCountAboveOne) {
    screen->showComboMessage(0, std::nullopt);
    // A count of 0 is still written as x1, the lowest the text goes here.
    EXPECT_EQ(textOf("combo"), "x1");
    const auto before = eng->tweens().size();
    screen->showComboMessage(3, std::nullopt);
    EXPECT_EQ(eng->tweens().size(), before + 1);
    screen->showComboMessage(3, std::nullopt);
    // The second 3 adds no tween. If it did, the same count sent again would start the pulse over.
    EXPECT_EQ(eng->tweens().size(), before + 1);
    EXPECT_EQ(textOf("combo"), "x3");
    eng->advance(250);
    // The pulse is near its peak of 1.5 at 250 ms, with room for where the frames fall, and is
    // back to exactly 1 at 600 ms.
    EXPECT_NEAR(screen->text("combo")->xScale, 1.5, 0.15);
    eng->advance(350);
    EXPECT_DOUBLE_EQ(screen->text("combo")->xScale, 1);
}

TEST_F(GameScreen, CountdownTexts) {
    auto& effects = *screen->layer(3);
    const std::pair<int, const char*> cases[] = {
        {5, "Level Up"}, {4, "Keep Tapping"}, {3, "Level Up"}, {2, "Keep Tapping"}, {1, "Level Up"}};
    for (bool frenzy : {false, true}) {
        for (const auto& [count, english] : cases) {
            const auto n = effects.numChildren();
            screen->showDelayForLevelUp(count, frenzy);
            ASSERT_EQ(effects.numChildren(), n + 1);
            // The new text is appended, so the old number of children is its index.
            auto text = std::dynamic_pointer_cast<engine::Text>(effects.child(n));
            // Frenzy changes one of the two wordings: counts 5, 3 and 1 become "Level Completing",
            // while 4 and 2 remain "Keep Tapping".
            const std::string expected = (frenzy && std::string(english) == "Level Up") ? "Level Completing" : english;
            EXPECT_EQ(text->text(), expected);
            // The text starts invisible and fades in, so it is already a child before it can be
            // seen.
            EXPECT_EQ(text->alpha, 0);
            eng->advance(1100);
            EXPECT_TRUE(text->isRemoved());
        }
    }
    const auto n = effects.numChildren();
    // The countdown ends at 0 without a text of its own.
    screen->showDelayForLevelUp(0, false);
    EXPECT_EQ(effects.numChildren(), n);
}

TEST_F(GameScreen, SwipeHintShowsFiveTimesAndNeverAfterAFeederBonus) {
    auto hint = screen->text("swipe");
    for (int i = 0; i < 6; ++i) {
        // Hiding the hint by hand stands for its fading, so alpha 1 afterwards can come just from
        // this call. Rounds 0 to 4 show it and round 5 leaves it at 0.
        hint->alpha = 0;
        screen->showSwipeMessage();
        EXPECT_EQ(hint->alpha, i < 5 ? 1 : 0) << i;
    }
    // A new screen: one bonus ends the hints.
    screen->press("pause");
    eng->advance(400);
    app->press("menu");
    eng->advance(2100);
    startGame("tumbrix");
    screen = gameScene();
    screen->showFeederBonusScore(250);
    // The new screen has its own text and its own count. Its first hint would normally show, so
    // alpha 0 here is due to the bonus.
    hint = screen->text("swipe");
    screen->showSwipeMessage();
    EXPECT_EQ(hint->alpha, 0);
}

TEST_F(GameScreen, FlightsOfLivesAndStarsSayHowMany) {
    auto& effects = *screen->layer(3);
    for (const auto& [lives, label] : {std::pair{1, "+1 life"}, {2, "+2 lives"}}) {
        screen->showLivePieceEffectStart(lives, PiecePos{0, 0});
        // The label follows the flight and is not there from the start. Once it is there it is the
        // newest child, hence the last index; the longer wait below lets it go before the next
        // round.
        eng->advance(520);
        auto text = std::dynamic_pointer_cast<engine::Text>(effects.child(effects.numChildren() - 1));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text(), label);
        eng->advance(1100);
    }
    screen->createStarText();
    screen->showStarPieceEffectStart(5, PiecePos{0, 0});
    eng->advance(520);
    auto text = std::dynamic_pointer_cast<engine::Text>(effects.child(effects.numChildren() - 1));
    EXPECT_EQ(text->text(), "+5 stars");
}

TEST_F(GameScreen, CleanUpTellsTheObserverAt1500AndRemovesTheStarsAt3000) {
    CountingObserver observer;
    auto& effects = *screen->layer(3);
    const auto n = effects.numChildren();
    screen->showCleanUpEffect(observer);
    EXPECT_EQ(effects.numChildren(), n + 5);
    // Brackets both moments: no call at 1480 ms, one at 1520 ms, and the five stars gone at 3020
    // ms.
    eng->advance(1480);
    EXPECT_EQ(observer.calls, 0);
    eng->advance(40);
    EXPECT_EQ(observer.calls, 1);
    eng->advance(1500);
    EXPECT_EQ(effects.numChildren(), n);
}

TEST_F(GameScreen, ShakeMovesTheLayersAndPutsThemBack) {
    const double x0 = screen->layer(1)->x, y0 = screen->layer(1)->y;
    const double bx = screen->layer(0)->x;
    screen->shake();
    bool moved = false;
    for (int frame = 0; frame < 19; ++frame) {
        eng->step();
        // Collected over the frames, because no single frame has to show a displacement. Layer 0
        // must hold still in each of them.
        moved = moved || screen->layer(1)->x != x0 || screen->layer(1)->y != y0;
        EXPECT_EQ(screen->layer(0)->x, bx);
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(screen->isShaking());
    // The shake lasts exactly twenty frames: it is still on after nineteen. The positions are then
    // compared without tolerance, so no offset may remain.
    eng->step();
    EXPECT_FALSE(screen->isShaking());
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(screen->layer(i)->x, x0);
        EXPECT_EQ(screen->layer(i)->y, y0);
    }
}

TEST_F(GameScreen, PauseAndShopDoNothingWhileAnyOverlayIsOpen) {
    // The first game's mode help is an overlay that is not modal.
    auto help = std::make_shared<ModalRecord>();
    help->target = "dialog";
    help->id = "message";
    int closed = 0;
    help->onSceneClose = [&] { ++closed; };
    ASSERT_TRUE(app->context().openOverlay(help, OverlayStyle::helpFade));
    eng->advance(1100);
    int fired = 0;
    // A probe for the pause: had the press paused the game, this timer would not fire within the
    // 300 ms below.
    app->timers().startTimer(200, [&] { ++fired; });
    // The buttons still take the press and return true. It is their action that does nothing.
    EXPECT_TRUE(screen->press("pause"));
    EXPECT_TRUE(screen->press("shop"));
    // The help is still the one open, with its close callback, and nothing paused.
    EXPECT_EQ(dialogs(), std::vector<std::string>{"message"});
    EXPECT_TRUE(backKey());
    eng->advance(300);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(closed, 1);  // the back key closed the help itself
}

TEST_F(GameScreen, PauseDoesNothingWhileTheTutorialShowsOrBeforeTheScreenIsOn) {
    session->tutorial = true;
    screen->showPause();
    EXPECT_EQ(app->overlayState(), nullptr);
    // Given back so that the pause button works again and the test can leave for its second half.
    session->tutorial = false;
    screen->press("pause");
    eng->advance(400);
    app->press("menu");
    eng->advance(2100);
    app->press("play");
    eng->advance(400);
    app->press("tumbrix");
    eng->step();  // created, still fading in
    ASSERT_NE(gameScene(), nullptr);
    EXPECT_FALSE(gameScene()->isReady());
    gameScene()->showPause();
    EXPECT_EQ(app->overlayState(), nullptr);
}

TEST_F(GameScreen, DestroyingTheScreenCancelsEverythingItStarted) {
    CountingObserver observer;
    screen->showCleanUpEffect(observer);
    screen->showFeederBonusScore(100);
    screen->showDelayForLevelUp(5, false);
    screen->showLevelUpEffect();
    screen->shake();
    // Holds the scene so that the screen pointer can still be read after the app has left it.
    auto keep = eng->scenes().getScene("scripts.game-scene");
    EXPECT_GT(screen->pendingTimers(), 0u);
    const auto registered = app->timers().registeredCount();
    EXPECT_GT(registered, 0u);
    screen->press("pause");
    eng->advance(400);
    app->press("menu");
    // Checked right after the press, before any time passes: the timers are cancelled as the
    // leaving starts and not when the menu has come.
    EXPECT_EQ(screen->pendingTimers(), 0u);
    EXPECT_FALSE(screen->isShaking());
    eng->advance(5000);
    EXPECT_EQ(observer.calls, 0);
}

}  // namespace

namespace {

TEST_F(GameScreen, ViewOperationsAfterTheScreenIsGoneChangeNothing) {
    auto keep = eng->scenes().getScene("scripts.game-scene");
    screen->press("pause");
    eng->advance(400);
    app->press("menu");
    // Both counts are taken after leaving and compared before the next frame, so a difference can
    // come just from the calls between them.
    const auto registered = app->timers().registeredCount();
    const auto tweens = eng->tweens().size();
    CountingObserver observer;
    screen->createLevelText();
    screen->createStarText();
    screen->updateGameMode(GameMode::GAME_MODE_60S);
    screen->updateScore(5000);
    screen->showComboMessage(4, std::nullopt);
    screen->showSwipeMessage();
    screen->showFeederBonusScore(10);
    screen->showDelayForLevelUp(3, false);
    screen->showLevelUpEffect();
    screen->showBonusScore(10);
    screen->showPointEarnedEffect(10, {0, 0}, 3);
    screen->showLivePieceEffectStart(1, PiecePos{0, 0});
    screen->showCleanUpEffect(observer);
    screen->showCleanupScore(10);
    screen->changeColor({1, 0, 0, 1});
    screen->shake();
    EXPECT_EQ(app->timers().registeredCount(), registered);
    EXPECT_EQ(eng->tweens().size(), tweens);
    EXPECT_FALSE(screen->isShaking());
    EXPECT_EQ(screen->text("level"), nullptr);
    // Long enough for the 1500 ms notice and the 3000 ms removal of a clean-up, had one been
    // started.
    eng->advance(4000);
    EXPECT_EQ(observer.calls, 0);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(screen->layer(i)->numChildren(), 0u);
}

}  // namespace
