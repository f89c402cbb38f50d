// The whole game in a real window on an X server (Xvfb): mouse clicks take
// it from the menu into a game, pause it, go back to the menu and continue
// the saved game; screenshots of the menu, the game screen and the pause
// dialog are kept. The window's clock is driven by the test, so every step
// lands on the same frame each run. The test runs itself again under
// xvfb-run.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/driver-launch.h"
#include "platform/engine.h"
#include "platform/sdl-window.h"
#include "platform/text-pango.h"
#include "platform/window-loop.h"
#include "platform/window-renderer.h"
#include "shell/app.h"
#include "shell/controller-session.h"
#include "shell/help-handler.h"
#include "shell/shop-handler.h"

namespace fs = std::filesystem;

namespace {

class PlayedWindow {
public:
    explicit PlayedWindow(const fs::path& dir) {
        const auto& device = *engine::findDeviceProfile("desktop");
        engine::EngineConfig config;
        config.device = device;
        config.content = appContentArea(device);
        config.documentsDir = dir / "data";
        config.cachesDir = dir / "caches";
        config.resourceDir = engine::installedResourceDir();
        engine_ = std::make_unique<engine::Engine>(config);
        engine_->setTextMeasurer(std::make_shared<engine::PangoTextMeasurer>());
        std::string error;
        window_ = engine::SdlWindow::open("Prismora", 1280, 800, &error);
        if (!window_) throw std::runtime_error(error);
        renderer_ = std::make_unique<engine::WindowRenderer>(*engine_, *window_);
        engine::attachRenderer(*engine_, *renderer_);
        app_ = std::make_unique<App>(*engine_);
        app_->setGameSession(std::make_unique<ControllerSession>(app_->context()));
        loop_ = std::make_unique<engine::WindowLoop>(*engine_, *window_, *renderer_, [this] { return now_; });
        app_->start();
    }
    ~PlayedWindow() {
        app_.reset();
        loop_.reset();
        engine::detachRenderer(*engine_);
    }

    // Real time moves on by `ms`; the loop catches up frame by frame.
    void wait(double ms) {
        const double until = now_ + ms;
        while (now_ < until) {
            now_ = std::min(until, now_ + engine::kFrameMs);
            loop_->tick();
        }
    }

    // A left click at a content point, through the window's letterbox.
    void click(double cx, double cy) {
        const auto box = window_->mouseLetterbox();
        const int wx = static_cast<int>(box.offsetX + cx * 2 * box.scale + 0.5);
        const int wy = static_cast<int>(box.offsetY + cy * 2 * box.scale + 0.5);
        for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = window_->windowId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = wx;
            e.button.y = wy;
            SDL_PushEvent(&e);
            wait(50);
        }
    }

    bool quit() {
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        return loop_->tick();
    }

    std::string scene() const { return engine_->scenes().currentSceneName(); }
    std::string dialogs() const { return app_->dialogState().dump(); }
    void shot(const fs::path& file) {
        std::string error;
        if (!renderer_->saveScreenshot(file, &error)) ADD_FAILURE() << error;
    }
    App& app() { return *app_; }
    engine::Engine& engine() { return *engine_; }

private:
    double now_ = 0;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::SdlWindow> window_;
    std::unique_ptr<engine::WindowRenderer> renderer_;
    std::unique_ptr<App> app_;
    std::unique_ptr<engine::WindowLoop> loop_;
};

// Content points of the controls (the content is 640 x 400, its centre at
// 320, 200; the dialogs are centred on it).
constexpr double kPlayX = 320, kPlayY = 150;
constexpr double kTumbrixX = 330, kTumbrixY = 213;
constexpr double kDialogLeftX = 320 - 157 + 70;
constexpr double kContinueX = 320 - 157 + 60, kDialogBottomY = 200 + 98 - 30;
constexpr double kCloseX = 320 + 157 - 12, kCloseY = 200 - 98 + 12;
constexpr double kAdCloseX = 320, kAdCloseY = 200 + 400 * 0.2;

void play(const fs::path& dir) {
    // The first game's tutorial seen: the game plays from its start.
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "state-data.lua") << R"({"showedTutorial": true})";
    PlayedWindow w(dir);
    w.wait(3100);
    ASSERT_EQ(w.scene(), "scripts.menu");
    w.wait(2000);
    w.shot(dir / "menu.png");

    w.click(kPlayX, kPlayY);
    w.wait(400);
    ASSERT_EQ(w.dialogs(), R"(["gameModes"])");
    w.click(kTumbrixX, kTumbrixY);
    w.wait(2200);
    ASSERT_EQ(w.scene(), "scripts.game-scene");
    w.wait(6000);
    w.shot(dir / "game.png");
    // The first classic game's mode help: its close at the help board's
    // top-right corner (384 by 256 units).
    if (w.app().helpHandler().isOpen()) {
        w.shot(dir / "help.png");
        w.click(320 + 192 - 12, 200 - 128 + 12);
        w.wait(400);
        ASSERT_FALSE(w.app().helpHandler().isOpen());
    }

    const auto& layout = w.app().context().layout;
    const double pauseX = 320 - 190 + layout.BOARD_HUD_SHIFT_X - 27, pauseY = 200 - 73;
    w.click(pauseX, pauseY);
    w.wait(400);
    ASSERT_EQ(w.dialogs(), R"(["pause"])");
    w.shot(dir / "pause.png");
    w.click(kCloseX, kCloseY);
    w.wait(400);
    ASSERT_EQ(w.dialogs(), "[]");
    w.wait(2000);

    // The cart opens the shop over the game; its tabs and close answer clicks.
    w.click(pauseX + 56, pauseY);
    w.wait(400);
    ASSERT_EQ(w.dialogs(), R"(["shop"])");
    w.click(320 - 59, 200 - 103);  // the lives tab
    w.wait(100);
    EXPECT_EQ(w.app().shopHandler().state()["tab"], "lives");
    w.shot(dir / "shop.png");
    w.click(320 + 210, 200 - 90);
    w.wait(400);
    ASSERT_EQ(w.dialogs(), "[]");

    w.click(pauseX, pauseY);
    w.wait(400);
    w.click(kDialogLeftX, kDialogBottomY);  // Menu
    w.wait(2200);
    ASSERT_EQ(w.scene(), "scripts.menu");
    // The second menu shows the ad stand-in's card; its close button comes
    // after its delay, below the card's middle.
    w.wait(LocalAds::AD_CLOSE_DELAY);
    w.shot(dir / "ad.png");
    w.click(kAdCloseX, kAdCloseY);
    w.wait(100);

    w.click(kPlayX, kPlayY);
    w.wait(400);
    w.click(kTumbrixX, kTumbrixY);
    ASSERT_EQ(w.dialogs(), R"(["gameModes","newGameConfirmation"])");
    w.click(kContinueX, kDialogBottomY);
    w.wait(2200);
    ASSERT_EQ(w.scene(), "scripts.game-scene");

    // Closing the window saves the running game before the app ends.
    fs::remove(dir / "data" / "0game-data.lua");
    EXPECT_FALSE(w.quit());
    EXPECT_TRUE(w.engine().app().hasExited());
    EXPECT_TRUE(fs::exists(dir / "data" / "0game-data.lua"));
}

TEST(PlayWindow, MenuGamePauseMenuAndContinueByMouse) {
    if (const char* out = std::getenv("PRISMORA_PLAY_DIR")) {
        play(out);
        return;
    }
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::random_device rd;
    const fs::path dir = fs::temp_directory_path() / ("prismora-play-" + std::to_string(rd()));
    fs::create_directories(dir);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    // The X and D-Bus client libraries SDL loads keep buffers to the end.
    const std::string command =
        "xvfb-run -a -s '-screen 0 1600x1000x24' env SDL_VIDEODRIVER=x11 "
        "ASAN_OPTIONS=detect_leaks=0 PRISMORA_PLAY_DIR='" +
        dir.string() + "' '" + self + "' --gtest_filter=PlayWindow.* > '" + (dir / "log.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "the window run failed; see " << (dir / "log.txt");
    for (const char* shot : {"menu.png", "game.png", "pause.png", "shop.png"}) {
        ASSERT_TRUE(fs::exists(dir / shot)) << shot;
        EXPECT_GT(fs::file_size(dir / shot), 20000u) << shot;
    }
    std::printf("screenshots in %s\n", dir.string().c_str());
}

}  // namespace
