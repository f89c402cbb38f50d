/*
 * Checks what the menu screen does when it comes on: which reward or prompt opens, when the
 * falling pieces start, freeze and stop, and from what moment its buttons answer. Each test drives
 * a whole app through the ShellTest fixture, moves the engine's clock by hand in milliseconds and
 * then reads the scene, the dialog and overlay states or the event log. The MenuVisits tests hand
 * the app a ScriptedMenu before the menu opens, so the test decides whether a daily bonus is due
 * and when a reward is finished.
 */
#include <fstream>

#include "shell-fixture.h"

namespace {

// Rewards that answer as a test sets them and say what was asked.
class ScriptedMenu : public MenuServices {
public:
    // Keeps a reference to the caller's list, so the list must outlive the app that comes to own
    // this object.
    explicit ScriptedMenu(Calls& calls) : calls_(calls) {}
    void startWelcomeBonus(std::function<void()> done) override {
        calls_.list.push_back("welcome");
        // Kept instead of called: the reward stays open until the test calls pendingDone, which
        // lets it look at the menu in between.
        pendingDone = std::move(done);
    }
    // Asking leaves no entry in the list; only a started reward does.
    bool checkDailyBonus() override { return dailyDue; }
    void startDailyBonus(std::function<void()> done) override {
        calls_.list.push_back("daily");
        pendingDone = std::move(done);
    }
    bool dailyDue = false;
    // Holds the callback of the last reward started, and a new start replaces it. It is empty
    // until then, and calling an empty std::function throws.
    std::function<void()> pendingDone;

private:
    Calls& calls_;
};

using Menu = ShellTest;

class MenuVisits : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        auto owned = std::make_unique<ScriptedMenu>(calls);
        // Taken before the move, because owned is null afterwards. The app owns the object, so
        // this pointer is good only while the app keeps these services.
        menu = owned.get();
        app->setMenuServices(std::move(owned));
    }
    ScriptedMenu* menu = nullptr;
};

TEST_F(MenuVisits, FirstRunOpensTheWelcomePackWithoutAnAdAndPiecesOnlyWhenItIsDone) {
    startToMenu();
    EXPECT_EQ(calls.count("welcome"), 1);
    EXPECT_TRUE(app->services().localAds()->takeShown().empty());
    EXPECT_FALSE(menuScene()->fallingPieces().isStarted());
    // Plays the part of the player finishing the pack; the callback the menu passed in is what
    // starts the pieces.
    menu->pendingDone();
    EXPECT_TRUE(menuScene()->fallingPieces().isStarted());
}

// The physics world already runs while the welcome pack holds the pieces back, so stopping it must
// not depend on the pieces having started. pendingDone is never called here.
TEST_F(MenuVisits, LeavingTheMenuBeforeThePiecesStartedStillStopsItsWorld) {
    startToMenu();
    ASSERT_FALSE(menuScene()->fallingPieces().isStarted());
    EXPECT_TRUE(app->physics().isRunning());
    eng->scenes().removeScene("scripts.menu");
    EXPECT_FALSE(app->physics().isRunning());
}

TEST_F(MenuVisits, LaterVisitsGiveTheDailyBonusOrTheRatingPromptOrThePieces) {
    // One row for each later visit. The pieces start only in the row where nothing else opens, and
    // an ad is expected in the two rows without the daily bonus.
    const struct {
        bool daily, rating;
        const char* shown;
        bool pieces;
        int ads;
    } cases[] = {{true, false, "daily", false, 0}, {false, true, "rating", false, 1}, {false, false, "", true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // A count carried over from the earlier edition makes the prompt due.
        std::ofstream(dir / "state-data.lua")
            << (c.rating ? R"({"showedWelcome": true, "rewardCheckCount": 20})" : R"({"showedWelcome": true})");
        makeApp();
        // The services from SetUp went to the earlier app, so each new app gets its own, with
        // dailyDue set before the menu can ask.
        auto scripted = std::make_unique<ScriptedMenu>(calls);
        scripted->dailyDue = c.daily;
        app->setMenuServices(std::move(scripted));
        // The list lives longer than each app, so what the earlier row left is dropped before this
        // visit is counted.
        calls.list.clear();
        startToMenu();
        if (c.daily) {
            EXPECT_EQ(calls.count(c.shown), 1);
        }
        eng->advance(400);
        // Braces around one string make a JSON array with one element, so both branches compare a
        // list of open dialogs.
        EXPECT_EQ(app->dialogState(), c.rating ? nlohmann::json{"appRater"} : nlohmann::json::array());
        EXPECT_EQ(calls.count("welcome"), 0);
        EXPECT_EQ(app->services().localAds()->takeShown().size(), static_cast<std::size_t>(c.ads));
        EXPECT_EQ(menuScene()->fallingPieces().isStarted(), c.pieces);
    }
}

// Nothing in this test holds the pack open, so the pieces must have started without any further
// step.
TEST_F(Menu, FirstVisitSetsShowedWelcomeAndStartsThePiecesAfterThePack) {
    startToMenu();
    EXPECT_EQ(app->records().state["showedWelcome"], true);
    // Read back through loadState too, so the flag has to be in the saved state and not just in
    // memory.
    EXPECT_EQ((*app->gameData().loadState())["showedWelcome"], true);
    EXPECT_TRUE(menuScene()->fallingPieces().isStarted());
}

TEST_F(Menu, PiecesFallForFortySecondsAndThePileFreezesAtFifty) {
    // The count is 100 at @2x and doubles to 200 at @4x, while a true first argument brings the
    // @4x count down to 50.
    EXPECT_EQ(FallingPieces::pieceCount(false, "@2x"), 100);
    EXPECT_EQ(FallingPieces::pieceCount(false, "@4x"), 200);
    EXPECT_EQ(FallingPieces::pieceCount(true, "@4x"), 50);
    EXPECT_EQ(FallingPieces::pieceCount(false, ""), 100);
    EXPECT_DOUBLE_EQ(FallingPieces::widthFactor(1.6, 640), 1.25);
    EXPECT_DOUBLE_EQ(FallingPieces::widthFactor(1.5, 640), 1);
    startToMenu();
    const auto& pieces = menuScene()->fallingPieces();
    const double start = app->startupSteps().back().time;
    // advance takes a span, not a point in time, so the time already passed since start is
    // subtracted. With the clock at start + 39900, the next call moves it by 40110 - 39900 = 210
    // ms.
    eng->advance(39900 - (eng->now() - start));
    EXPECT_LT(pieces.piecesCreated(), 100u);
    eng->advance(40110 - (eng->now() - start));
    // A hundred pieces in 40 seconds average one every 400 ms, which is why the last is still
    // missing at 39900 ms.
    EXPECT_EQ(pieces.piecesCreated(), 100u);
    EXPECT_FALSE(pieces.isFrozen());
    eng->advance(50020 - (eng->now() - start));
    EXPECT_TRUE(pieces.isFrozen());
    EXPECT_GT(pieces.landingSounds(), 0);
}

TEST_F(Menu, LeavingTheMenuCancelsThePiecesAndTheFreezeAndResetsThem) {
    startToMenu();
    eng->advance(5000);
    // Holding the scene keeps it alive after the game screen replaces it; pieces refers into it
    // and is read until the end of the test.
    auto keep = eng->scenes().getScene("scripts.menu");
    auto* menu = menuScene();
    const auto& pieces = menu->fallingPieces();
    EXPECT_GT(pieces.pendingTimers(), 1u);
    startGame("tumbrix");
    EXPECT_EQ(pieces.pendingTimers(), 0u);
    EXPECT_FALSE(pieces.isStarted());
    EXPECT_EQ(pieces.piecesCreated(), 0u);
    // Besides the game screen's, only the energy loop the menu started runs on.
    EXPECT_EQ(app->timers().registeredCount(), gameScene()->pendingTimers() + 1);
    // Goes well past the 50 seconds at which the pile would freeze, so a freeze timer that
    // survived would show.
    eng->advance(60000);
    EXPECT_FALSE(pieces.isFrozen());
}

TEST_F(Menu, ButtonsDoNothingBeforeTheMenuIsOn) {
    startToMenu();
    startGame("tumbrix");
    // The way back to the menu leads through the pause dialog, whose menu button replaces the game
    // screen with a new menu.
    gameScene()->press("pause");
    eng->advance(400);
    app->press("menu");
    eng->advance(500);  // the new menu is loaded but not on screen yet
    auto* menu = menuScene();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->isReady());
    menu->press("play");
    EXPECT_EQ(app->overlayState(), nullptr);
    // Together with the 500 ms before, this passes the end of the 2000 ms fade, when the menu
    // becomes ready.
    eng->advance(2000);
    EXPECT_TRUE(menu->isReady());
    menu->press("play");
    eng->advance(400);
    EXPECT_EQ(dialogs(), std::vector<std::string>{"gameModes"});
}

// The menu and the game screen replace each other with a fade of 2000 ms
// after the old scene was removed: the new screen comes on, and the game
// starts or the menu answers, only at its end.
TEST_F(Menu, TheNewScreenComesOnAtTheEndOfTheWholeFade) {
    startToMenu();
    ASSERT_TRUE(app->press("play"));
    eng->advance(400);
    // Emptied so that a newGame counted below can only come from this start.
    calls.list.clear();
    ASSERT_TRUE(app->press("tumbrix"));
    eng->advance(1900);
    ASSERT_NE(gameScene(), nullptr);
    EXPECT_FALSE(gameScene()->isReady());
    EXPECT_EQ(calls.count("newGame"), 0);
    // The two checks stand on either side of the fade's end: 1900 ms is too early, and 1900 + 150
    // = 2050 ms is just past it.
    eng->advance(150);
    EXPECT_TRUE(gameScene()->isReady());
    EXPECT_EQ(calls.count("newGame"), 1);

    gameScene()->press("pause");
    eng->advance(400);
    app->press("menu");
    eng->advance(1900);
    ASSERT_NE(menuScene(), nullptr);
    EXPECT_FALSE(menuScene()->isReady());
    eng->advance(150);
    EXPECT_TRUE(menuScene()->isReady());
}

// Counts the button sounds.
class CountingSound : public GameSound {
public:
    explicit CountingSound(int& count) : count_(count) {}
    void play(SoundEffect effect) override {
        // Other effects are dropped, and the base class is not called, so the count is all that
        // play leaves behind.
        if (effect == SoundEffect::SFX_HIT_BUTTON) ++count_;
    }

private:
    int& count_;
};

TEST_F(Menu, TheGlobeIsSilentBeforeTheMenuIsOn) {
    int sounds = 0;
    app->setGameSound(std::make_unique<CountingSound>(sounds));
    startToMenu();
    startGame("tumbrix");
    gameScene()->press("pause");
    eng->advance(400);
    app->press("menu");
    eng->advance(500);  // the new menu is loaded but not on screen yet
    ASSERT_FALSE(menuScene()->isReady());
    const auto& content = eng->content();
    // Aims 40 units inside the right edge of the viewable area at mid height. With a viewable
    // width of 320 that is 160 - 40 = 120 to the right of the centre.
    const double x = content.centerX() + content.viewableWidth() / 2 - 40;
    const double y = content.centerY();
    // Goes through the touch dispatcher instead of calling press by name, so whatever lies over
    // the globe can take the touch first. Both phases use the same point, which makes it a tap.
    auto tapGlobe = [&] {
        eng->touch().dispatch(engine::TouchPhase::began, x, y);
        eng->touch().dispatch(engine::TouchPhase::ended, x, y);
    };
    // The buttons pressed on the way here may have counted as well, so the count starts afresh.
    sounds = 0;
    tapGlobe();
    EXPECT_EQ(sounds, 0);
    EXPECT_EQ(app->overlayState(), nullptr);
    eng->advance(2000);
    ASSERT_TRUE(menuScene()->isReady());
    // The second menu of the run shows an interstitial, which takes the
    // touches until the player closes it.
    ASSERT_TRUE(app->services().localAds()->card());
    tapGlobe();
    EXPECT_EQ(sounds, 0);
    eng->advance(LocalAds::AD_CLOSE_DELAY);
    ASSERT_TRUE(app->press("adClose"));
    tapGlobe();
    EXPECT_EQ(sounds, 1);
}

TEST_F(Menu, ButtonsLogTheirEventsAndOpenTheirPages) {
    std::vector<std::string> opened;
    startToMenu();
    eng->urls().setHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    for (const char* name : {"options", "facebook", "twitter", "leaderboard"}) {
        ASSERT_TRUE(menuScene()->press(name));
        // Clears whatever the button opened, so that each press starts from the bare menu.
        eng->scenes().hideOverlay();
    }
    const auto ids = app->services().analyticsLog.eventIds();
    // Only the last four ids are compared, as start-up may have logged others before them. The ids
    // are not always the button names: leaderboard is logged with a capital B.
    EXPECT_EQ(
        std::vector<std::string>(ids.end() - 4, ids.end()),
        (std::vector<std::string>{"Clicked:options", "Clicked:facebook", "Clicked:twitter", "Clicked:leaderBoard"}));
    // Just two of the four buttons go through the URL handler.
    EXPECT_EQ(opened.size(), 2u);
}

}  // namespace
