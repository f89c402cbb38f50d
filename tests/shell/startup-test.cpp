/*
 * Checks how the app starts and how it answers the platform: the content area for a device, the
 * timed steps from splash to menu, saved records, the claim on the data folder, the back key,
 * suspending and closing, and the splash's fit. The device tests need no app. The others use
 * ShellTest, whose SetUp() builds an app without starting it, so a test can put files in place
 * first, then start it and move the virtual clock. What reaches the game session and the sounds is
 * read from the shared list of calls.
 */
#include <fstream>
#include <sstream>

#include "shell-fixture.h"
#include "shell/device-config.h"

namespace {

// Sets only the fields that the choice of content area is tested on and leaves the rest at their
// defaults.
engine::DeviceRecord deviceOf(const char* model, const char* platform, int w, int h) {
    engine::DeviceRecord d;
    d.model = model;
    d.platform = platform;
    d.pixelWidth = w;
    d.pixelHeight = h;
    return d;
}

TEST(ContentArea, TableByDevice) {
    const struct {
        engine::DeviceRecord device;
        ContentSize size;
    } cases[] = {
        {deviceOf("iPad", "iPhone OS", 768, 1024), {384, 512}},
        {deviceOf("iPhone", "iPhone OS", 640, 1136), {400, 600}},
        {deviceOf("Phone", "iPhone OS", 1080, 1920), {512, 640}},
        {deviceOf("iPhone", "iPhone OS", 640, 960), {384, 512}},           // aspect exactly 1.5
        {deviceOf("iPhone Simulator", "Android", 640, 1136), {400, 600}},  // the model decides too
        {deviceOf("Nexus", "Android", 320, 480), {384, 512}},
        {deviceOf("Nexus", "Android", 480, 800), {340, 640}},
        {deviceOf("Nexus", "Android", 540, 960), {400, 600}},
        {deviceOf("Nexus", "Android", 720, 1280), {400, 640}},
        {deviceOf("Desktop", "Linux", 1280, 800), {400, 640}},
        {deviceOf("Desktop", "Linux", 640, 400), {400, 640}},  // a small window only scales
    };
    // The expected sizes are upright even for the desktop, whose window is wider than tall: 1280
    // by 800 gives 400 by 640. An aspect of exactly 1.5, as 960 / 640 or 480 / 320, still falls to
    // the squarer 384 by 512.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device.model + " " + std::to_string(c.device.pixelWidth));
        EXPECT_EQ(chooseContentSize(DeviceConfig::fromDevice(c.device)), c.size);
    }
}

TEST(ContentArea, LandscapeDesktopAtScaleTwoWithSuffixes) {
    const auto area = appContentArea(*engine::findDeviceProfile("desktop"));
    // The same 400 by 640 as in the table, turned on its side for the landscape screen.
    EXPECT_EQ(area.width, 640);
    EXPECT_EQ(area.height, 400);
    EXPECT_DOUBLE_EQ(area.scale(), kDesktopDefaultScale);
    EXPECT_EQ(area.suffix(), "@2x");
    // A resized window scales the content evenly, cropping the overflow.
    auto wide = makeContentArea(DeviceConfig::fromDevice(*engine::findDeviceProfile("desktop")), 1920, 800);
    // 1920 / 640 is 3 and 800 / 400 is 2; the larger one is used, so the full width shows and the
    // height is cropped to 800 / 3 = 266.67.
    EXPECT_DOUBLE_EQ(wide.scale(), 3);
    EXPECT_DOUBLE_EQ(wide.viewableWidth(), 640);
    EXPECT_NEAR(wide.viewableHeight(), 266.67, 0.01);
    // "@4x" from 2.5 off iOS, from 3 on it.
    auto android = makeContentArea(DeviceConfig::fromDevice(deviceOf("N", "Android", 1100, 1760)), 1760, 1100);
    EXPECT_EQ(android.suffix(), "@4x");
    auto ipad = makeContentArea(DeviceConfig::fromDevice(deviceOf("iPad", "iPhone OS", 1050, 1400)), 1400, 1050);
    // With the iPad's 384 by 512 the scale is 1050 / 384, about 2.73: past the limit of 2.5 but
    // short of the 3 that holds here.
    EXPECT_EQ(ipad.suffix(), "@2x");
}

TEST(DeviceConfigTests, SmallAndroidAndTests) {
    // The two widths, 600 and 480, lie on either side of the limit for a small device.
    EXPECT_FALSE(DeviceConfig::fromDevice(deviceOf("N", "Android", 600, 1024)).isSmallAndroidDevice());
    EXPECT_TRUE(DeviceConfig::fromDevice(deviceOf("N", "Android", 480, 800)).isSmallAndroidDevice());
    const auto kindle = DeviceConfig::fromDevice(*engine::findDeviceProfile("kindle"));
    EXPECT_TRUE(kindle.isAmazonStore());
    EXPECT_TRUE(kindle.isMobile());
    const auto desktop = DeviceConfig::fromDevice(*engine::findDeviceProfile("desktop"));
    EXPECT_FALSE(desktop.isMobile());
    EXPECT_FALSE(desktop.iOS);
}

using Startup = ShellTest;

TEST_F(Startup, RunsInItsFixedOrderOnTheVirtualClock) {
    app->start();
    // The steps at time 0 run inside start() itself, so the splash is up before the clock moves.
    EXPECT_EQ(eng->scenes().currentSceneName(), "scripts.splash");
    // Stops at 2950 and then at 3050, 50 ms either side of the menu's step at 3000, to pin the
    // moment of the change.
    eng->advance(2950);
    EXPECT_EQ(eng->scenes().currentSceneName(), "scripts.splash");
    eng->advance(100);
    EXPECT_EQ(eng->scenes().currentSceneName(), "scripts.menu");
    // The splash stays loaded behind the menu.
    EXPECT_TRUE(eng->scenes().hasScene("scripts.splash"));

    std::vector<std::string> names;
    // Adding 0.5 before the cast rounds the time to the nearest millisecond, so a value a hair
    // below 1000 does not print as 999.
    for (const auto& s : app->startupSteps()) names.push_back(s.name + "@" + std::to_string(int(s.time + 0.5)));
    // Order counts as well as time: a step that moves within its own moment fails the comparison
    // too. The records are loaded before the splash appears, and the services follow together one
    // second in.
    const std::vector<std::string> expected = {"hideStatusBar@0",
                                               "checkFilesSavedFromOstrel@0",
                                               "checkStarsSavedFromOstrel@0",
                                               "saveHalcyraFlag@0",
                                               "loadRecords@0",
                                               "splash@0",
                                               "Localization@1000",
                                               "energyManager@1000",
                                               "inventory@1000",
                                               "hud@1000",
                                               "tumbrixAudio@1000",
                                               "musicManager@1000",
                                               "effectGenerator@1000",
                                               "analytics@1000",
                                               "sgs@1000",
                                               "ads@1000",
                                               "facebook@1000",
                                               "GameDataCloud@1000",
                                               "menu@3000"};
    EXPECT_EQ(names, expected);
}

TEST_F(Startup, PausingEveryGameTimerDoesNotHoldTheStartUp) {
    app->start();
    // Paused after start(), when the later steps are already waiting. The menu must still come at
    // 3000, so the start-up may depend on neither the game's timers nor the tweens.
    app->timers().pauseAll();
    eng->tweens().pauseAll();
    eng->advance(3000);
    EXPECT_EQ(eng->scenes().currentSceneName(), "scripts.menu");
}

TEST_F(Startup, WritesTheFlagAndTakesDefaultsForMissingRecords) {
    app->start();
    // Read back through the saved document, which shows that the flag was written and not merely
    // set in memory.
    auto flag = app->gameData().loadHalcyraFlag();
    ASSERT_TRUE(flag);
    EXPECT_TRUE(flag->halcyra && flag->rollback && flag->stars);
    // The directory is empty at this point, so each record has to come from its defaults.
    EXPECT_EQ(app->records().state, defaultState());
    EXPECT_EQ(app->records().gameConfig, Record({{"music", true}, {"sfx", true}}));
    EXPECT_EQ(app->records().audit["maxLevelReached"], 0);
    EXPECT_TRUE(app->records().audit["playedMode"].is_object());
}

TEST_F(Startup, UsesSavedRecordsAsTheyStandAndSetsABadOneAside) {
    // One good document and one that does not parse, written before a new app is made over them.
    std::ofstream(dir / "state-data.lua") << R"({"showedWelcome": true})";
    std::ofstream(dir / "config-data.lua") << "{not json";
    makeApp();
    app->start();
    // A saved record replaces the defaults as a whole and is not merged with them: the help flags,
    // absent from the file, stay absent.
    EXPECT_EQ(app->records().state, Record({{"showedWelcome", true}}));
    EXPECT_FALSE(app->records().state.contains("showedGameContextHelp"));
    EXPECT_EQ(app->records().gameConfig, defaultGameConfig());
    // The unreadable file remains under a new name instead of being lost, and the log mentions it.
    EXPECT_TRUE(std::filesystem::exists(dir / "config-data.lua.corrupt"));
    EXPECT_TRUE(eng->log().contains("config-data.lua"));
}

TEST_F(Startup, AnotherRunningGameOnTheDataFolderStopsItBeforeAnythingIsWritten) {
    // A second store in this process plays the other running game. It can take the claim because
    // the fixture's app has not been started, and it has to live to the end of the test to keep
    // it.
    engine::DocumentStore running(dir);
    ASSERT_EQ(running.claim(), engine::DocumentStore::Claim::owned);
    std::ostringstream err;
    std::vector<std::string> boxes;
    // The refusal is told twice, on the error stream with the folder's path and in a message box;
    // both are caught here.
    eng->messages().setStream(&err);
    eng->messages().setHandler(
        [&](const std::string& title, const std::string& text) { boxes.push_back(title + ": " + text); });
    EXPECT_FALSE(app->start());
    EXPECT_NE(err.str().find("Prismora is already running with the saved games in " + dir.string()), std::string::npos)
        << err.str();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Prismora is already running: ", 0), 0u) << boxes[0];
    // The claim comes before the first start-up step, so a refused start leaves the list empty.
    EXPECT_TRUE(app->startupSteps().empty());
    EXPECT_EQ(eng->scenes().currentSceneName(), "");
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
    // The lock file comes from the claim made above; any other name would be something the refused
    // app wrote.
    EXPECT_EQ(names, std::vector<std::string>{".lock"});
    // Past the time the menu would appear, to show that no step was left scheduled.
    eng->advance(3100);
    EXPECT_EQ(eng->scenes().currentSceneName(), "");
}

TEST_F(Startup, ClaimsTheDataFolderForTheRunAndClearsWhatAKilledRunLeft) {
    // A half-written temporary file, as a run killed in the middle of saving would leave it.
    std::ofstream(dir / ".state-data.lua.123-4-5.tmp") << "{\"half\": ";
    ASSERT_TRUE(app->start());
    EXPECT_FALSE(std::filesystem::exists(dir / ".state-data.lua.123-4-5.tmp"));
    engine::DocumentStore second(dir);
    // The app holds its claim after start() has returned, not just while it starts.
    EXPECT_EQ(second.claim(), engine::DocumentStore::Claim::busy);
}

using BackKey = ShellTest;

TEST_F(BackKey, OnTheSplashAndTheMenuAsksToExit) {
    app->start();
    EXPECT_TRUE(backKey());
    EXPECT_TRUE(eng->app().exitRequested());
    // The exit request stays set on the old engine, so the menu's half of the test needs a new
    // one.
    makeApp();
    startToMenu();
    EXPECT_FALSE(eng->app().exitRequested());
    EXPECT_TRUE(backKey());
    EXPECT_TRUE(eng->app().exitRequested());
}

TEST_F(BackKey, OtherKeysAndPressesAreLeftToThePlatform) {
    startToMenu();
    // key() returns false when the app does not take the key. The back key acts on its release, so
    // pressing it down is left alone.
    EXPECT_FALSE(eng->app().key({"back", engine::KeyPhase::down}));
    EXPECT_FALSE(eng->app().key({"a", engine::KeyPhase::up}));
    EXPECT_FALSE(eng->app().key({"9", engine::KeyPhase::up}));  // only in the simulator
    EXPECT_FALSE(eng->app().exitRequested());
}

TEST_F(BackKey, WithAnOverlayGoesToTheOverlayOnly) {
    startToMenu();
    openDialog("options");
    EXPECT_EQ(dialogs(), std::vector<std::string>{"options"});
    EXPECT_TRUE(backKey());
    // The overlay takes the key, so the menu's request to exit must not happen as well.
    EXPECT_FALSE(eng->app().exitRequested());
    eng->advance(400);
    EXPECT_EQ(eng->scenes().overlayName(), "");
    EXPECT_EQ(eng->scenes().currentSceneName(), "scripts.menu");
}

TEST_F(BackKey, OnTheGameScreenPausesAndThenResumes) {
    startToMenu();
    startGame("tumbrix");
    EXPECT_TRUE(backKey());
    eng->advance(400);
    EXPECT_EQ(dialogs(), std::vector<std::string>{"pause"});
    // The same key now meets the pause dialog, which closes and lets the game go on.
    EXPECT_TRUE(backKey());
    eng->advance(400);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_FALSE(eng->app().exitRequested());
}

using AppEvents = ShellTest;

TEST_F(AppEvents, SuspendInTheMenuSavesNothingAndPausesTheSounds) {
    startToMenu();
    eng->app().suspend();
    // No game is running in the menu, so there is nothing to save.
    EXPECT_EQ(calls.count("saveGame"), 0);
    EXPECT_EQ(calls.count("pauseAllSounds"), 1);
    eng->app().resume();
    EXPECT_EQ(calls.count("resumeAllSounds"), 1);
}

TEST_F(AppEvents, SuspendDuringPlaySavesTheGame) {
    startToMenu();
    startGame("panic");
    eng->app().suspend();
    EXPECT_EQ(calls.count("saveGame"), 1);
    EXPECT_EQ(calls.count("pauseAllSounds"), 1);
}

TEST_F(AppEvents, ClosingTheWindowSavesTheRunningGameBeforeItExits) {
    startToMenu();
    startGame("tumbrix");
    std::vector<std::string> order;
    // Notes how many saves had been made when the exit event arrives. Checking the count after
    // close() alone would not show which came first: a save made too late would read "exit after
    // 0".
    eng->app().addSystemListener([&](engine::AppEventType t) {
        if (t == engine::AppEventType::exit) order.push_back("exit after " + std::to_string(calls.count("saveGame")));
    });
    eng->app().close();
    EXPECT_EQ(calls.count("saveGame"), 1);
    EXPECT_EQ(order, std::vector<std::string>{"exit after 1"});
}

}  // namespace

namespace {

using Splash = ShellTest;

TEST_F(Splash, CoversTheVisibleAreaWithItsBottomOnTheScreensBottom) {
    // Each device profile gets an app of its own, because the viewable area is fixed when the
    // engine is made.
    for (const auto& name : engine::deviceProfileNames()) {
        SCOPED_TRACE(name);
        makeApp(*engine::findDeviceProfile(name));
        app->start();
        auto splash = eng->scenes().getScene("scripts.splash");
        ASSERT_TRUE(splash);
        // The splash's view holds a group, and the image is that group's first child.
        auto group = std::dynamic_pointer_cast<engine::Group>(splash->view().child(0));
        ASSERT_TRUE(group);
        auto image = group->child(0);
        const double W = eng->content().viewableWidth(), H = eng->content().viewableHeight();
        // The image is 640 by 400 before scaling and may overlap the visible area but not fall
        // short of it; the tiny margin allows for rounding.
        EXPECT_GE(640 * image->xScale, W - 1e-9);
        EXPECT_GE(400 * image->yScale, H - 1e-9);
        // The origin is the screen's centre and y grows downwards, so the bottom edge is at H / 2.
        // An image scaled by 1.2 on a height of 400 would have to sit at y = 200 - 240 = -40, with
        // the overlap cut off at the top.
        EXPECT_NEAR(image->y + 200 * image->yScale, H / 2, 1e-9);
        EXPECT_EQ(image->x, 0);
    }
}

}  // namespace
