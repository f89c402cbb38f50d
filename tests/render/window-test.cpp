// The window side: the frame loop's handling of mouse, keys and window
// events on SDL's dummy video driver, and a real window under Xvfb.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/rect.h"
#include "platform/sdl-window.h"
#include "platform/touch.h"
#include "platform/window-loop.h"
#include "platform/window-renderer.h"
#include "render/canvas.h"
#include "render/demo-scene.h"

namespace {

struct Seen {
    engine::TouchPhase phase;
    double x, y;
};

class WindowLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testing_canvas::tempDir("window");
        engine_ = std::make_unique<engine::Engine>(demo::config(dir_));
        std::string error;
        window_ = engine::SdlWindow::open("Prismora test", engine_->content().pixelWidth,
                                          engine_->content().pixelHeight, &error);
        if (!window_) GTEST_SKIP() << "no video driver: " << error;
        renderer_ = std::make_unique<engine::WindowRenderer>(*engine_, *window_);
        engine::attachRenderer(*engine_, *renderer_);
        loop_ = std::make_unique<engine::WindowLoop>(*engine_, *window_, *renderer_, [this] { return now_; });
        engine_->app().addSystemListener([this](engine::AppEventType t) { events_.push_back(t); });
        auto pad = engine::Rect::create(640, 400);
        pad->x = 320;
        pad->y = 200;
        pad->addTouchListener([this](const engine::TouchEvent& e) {
            touches_.push_back({e.phase, e.x, e.y});
            return true;
        });
        engine_->stage().insert(pad);
    }
    void TearDown() override {
        loop_.reset();
        if (engine_) engine::detachRenderer(*engine_);
    }

    // A mouse event at a content point, through the window's letterbox.
    SDL_Event mouse(Uint32 type, double cx, double cy, Uint8 button = SDL_BUTTON_LEFT) {
        const auto box = window_->mouseLetterbox();
        const int wx = static_cast<int>(box.offsetX + cx * 2 * box.scale + 0.5);
        const int wy = static_cast<int>(box.offsetY + cy * 2 * box.scale + 0.5);
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = wx;
            e.motion.y = wy;
        } else {
            e.button.x = wx;
            e.button.y = wy;
            e.button.button = button;
        }
        return e;
    }
    static SDL_Event windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        return e;
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::SdlWindow> window_;
    std::unique_ptr<engine::WindowRenderer> renderer_;
    std::unique_ptr<engine::WindowLoop> loop_;
    engine::Ms now_ = 0;
    std::vector<engine::AppEventType> events_;
    std::vector<Seen> touches_;
};

TEST_F(WindowLoopTest, TheLeftMouseButtonIsTheTouchInContentCoordinates) {
    loop_->handle(mouse(SDL_MOUSEMOTION, 10, 10));  // not pressed: no touch
    loop_->handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 50, SDL_BUTTON_RIGHT));
    loop_->handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
    loop_->handle(mouse(SDL_MOUSEMOTION, 200, 150));
    loop_->handle(mouse(SDL_MOUSEBUTTONUP, 300, 250));
    ASSERT_EQ(touches_.size(), 3u);
    const engine::TouchPhase phases[] = {engine::TouchPhase::began, engine::TouchPhase::moved,
                                         engine::TouchPhase::ended};
    const double points[][2] = {{100, 50}, {200, 150}, {300, 250}};
    // Window pixels are whole: a content point is met within one pixel.
    const double tolerance = 1 / (2 * window_->mouseLetterbox().scale);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(touches_[i].phase, phases[i]);
        EXPECT_NEAR(touches_[i].x, points[i][0], tolerance);
        EXPECT_NEAR(touches_[i].y, points[i][1], tolerance);
    }
}

TEST_F(WindowLoopTest, EscapeIsTheBackKey) {
    std::vector<std::pair<std::string, engine::KeyPhase>> keys;
    engine_->app().addKeyListener([&](const engine::KeyEvent& k) {
        keys.emplace_back(k.keyName, k.phase);
        return true;
    });
    loop_->handle(key(SDL_KEYDOWN, SDLK_ESCAPE));
    loop_->handle(key(SDL_KEYUP, SDLK_ESCAPE));
    loop_->handle(key(SDL_KEYUP, SDLK_9));
    const std::vector<std::pair<std::string, engine::KeyPhase>> expected{
        {"back", engine::KeyPhase::down}, {"back", engine::KeyPhase::up}, {"9", engine::KeyPhase::up}};
    EXPECT_EQ(keys, expected);
}

TEST_F(WindowLoopTest, FramesFollowRealTimeInWholeStepsAndStopWhileMinimised) {
    now_ = 50;
    ASSERT_TRUE(loop_->tick());
    EXPECT_EQ(engine_->clock().frame(), 3);
    loop_->handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(engine_->app().isSuspended());
    now_ = 5050;
    loop_->tick();
    EXPECT_EQ(engine_->clock().frame(), 3);  // nothing runs while minimised
    loop_->handle(windowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(engine_->app().isSuspended());
    now_ = 5100;
    loop_->tick();
    // The five minimised seconds never reach the game clock.
    EXPECT_EQ(engine_->clock().frame(), 6);
    EXPECT_NEAR(engine_->now(), 100, 1e-6);
    const std::vector<engine::AppEventType> expected{engine::AppEventType::suspend, engine::AppEventType::resume};
    EXPECT_EQ(events_, expected);
}

TEST_F(WindowLoopTest, AStallIsNotRunAtFullSpeed) {
    now_ = 10000;
    loop_->tick();
    EXPECT_EQ(engine_->clock().frame(), 4);
    now_ = 10000 + 3 * engine::kFrameMs;
    loop_->tick();
    EXPECT_EQ(engine_->clock().frame(), 7);
}

// A still screen: after half a second of frames that showed nothing the loop
// sleeps three frames at a time until an event, and still runs every frame;
// a change on the screen or an event brings it back to every frame.
TEST_F(WindowLoopTest, AStillScreenWakesTheLoopEveryThirdFrame) {
    auto runFrames = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            now_ += engine::kFrameMs;
            loop_->tick();
        }
    };
    runFrames(1);  // the first frame is shown whole
    EXPECT_FALSE(loop_->nextWait().untilEvent);
    runFrames(28);
    EXPECT_FALSE(loop_->nextWait().untilEvent) << "28 still frames: not yet";
    runFrames(3);
    ASSERT_TRUE(loop_->nextWait().untilEvent);
    EXPECT_NEAR(loop_->nextWait().ms, 3 * engine::kFrameMs, 1e-6);

    // Woken three frames on, the loop runs all three.
    const auto frame = engine_->clock().frame();
    now_ += 3 * engine::kFrameMs;
    loop_->tick();
    EXPECT_EQ(engine_->clock().frame(), frame + 3);
    EXPECT_TRUE(loop_->nextWait().untilEvent);

    // Something moves: every frame again.
    engine_->stage().child(0)->x += 10;
    now_ += 3 * engine::kFrameMs;
    loop_->tick();
    EXPECT_FALSE(loop_->nextWait().untilEvent);
    EXPECT_NEAR(loop_->nextWait().ms, engine::kFrameMs, 1e-6);

    // An event (a key nobody listens to) does the same.
    runFrames(32);
    ASSERT_TRUE(loop_->nextWait().untilEvent);
    loop_->handle(key(SDL_KEYDOWN, SDLK_9));
    loop_->tick();
    EXPECT_FALSE(loop_->nextWait().untilEvent);

    // A change every sixth frame (a slow sprite) rests after a few; a change
    // every frame never does.
    auto changeEvery = [&](int frames, int times) {
        for (int i = 0; i < times; ++i) {
            engine_->stage().child(0)->x += 1;
            runFrames(frames);
        }
    };
    changeEvery(6, 1);
    EXPECT_FALSE(loop_->nextWait().untilEvent);
    changeEvery(6, 3);
    EXPECT_TRUE(loop_->nextWait().untilEvent);
    changeEvery(1, 40);
    EXPECT_FALSE(loop_->nextWait().untilEvent);
}

TEST_F(WindowLoopTest, ClosingTheWindowSuspendsThenExits) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    loop_->handle(quit);
    EXPECT_FALSE(loop_->tick());
    const std::vector<engine::AppEventType> expected{engine::AppEventType::suspend, engine::AppEventType::exit};
    EXPECT_EQ(events_, expected);
}

TEST_F(WindowLoopTest, TheGamesExitRequestEndsTheLoopTheSameWay) {
    engine_->app().requestExit();
    EXPECT_FALSE(loop_->tick());
    const std::vector<engine::AppEventType> expected{engine::AppEventType::suspend, engine::AppEventType::exit};
    EXPECT_EQ(events_, expected);
}

// Reads a PNG back through our own drawing: shown at its pixel size on a
// canvas of scale 1, probed at a pixel.
engine::Rgba pngPixel(const std::filesystem::path& file, int w, int h, int x, int y) {
    engine::EngineConfig cfg;
    cfg.resourceDir = file.parent_path();
    cfg.documentsDir = file.parent_path();
    cfg.content.width = w;
    cfg.content.height = h;
    cfg.content.pixelWidth = w;
    cfg.content.pixelHeight = h;
    engine::Engine e(cfg);
    auto img = engine::Image::fromFile(file.filename().string(), w, h);
    img->anchorX = 0;
    img->anchorY = 0;
    e.stage().insert(img);
    engine::SoftwareRenderer r(e);
    r.renderFrame();
    return r.pixel(x, y);
}

TEST_F(WindowLoopTest, ScreenshotsReadTheWindowBack) {
    auto red = engine::Rect::create(640, 400);
    red->x = 320;
    red->y = 200;
    red->setFillColor(1, 0, 0);
    engine_->stage().insert(red);
    now_ = 20;
    loop_->tick();
    std::string error;
    const auto file = dir_ / "window.png";
    ASSERT_TRUE(renderer_->saveScreenshot(file, &error)) << error;
    EXPECT_TRUE(testing_canvas::near(pngPixel(file, 64, 40, 32, 20), 255, 0, 0));
}

// The real thing: a window on an X server (Xvfb), the demo drawn for half
// a second, a screenshot, and the quit event closing it. The test runs
// itself again under xvfb-run.
TEST(XvfbWindow, OpensDrawsAndClosesOnQuit) {
    if (const char* shot = std::getenv("PRISMORA_XVFB_SHOT")) {
        const auto dir = std::filesystem::path(shot).parent_path();
        demo::writeImages(dir);
        engine::Engine e(demo::config(dir));
        std::string error;
        auto window = engine::SdlWindow::open("Prismora", 1280, 800, &error);
        ASSERT_TRUE(window) << error;
        engine::WindowRenderer renderer(e, *window);
        engine::attachRenderer(e, renderer);
        auto scene = demo::build(e);
        engine::WindowLoop loop(e, *window, renderer);
        const Uint64 until = SDL_GetTicks64() + 500;
        while (SDL_GetTicks64() < until && loop.tick()) SDL_Delay(5);
        EXPECT_GT(e.clock().frame(), 10);
        ASSERT_TRUE(renderer.saveScreenshot(shot, &error)) << error;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        EXPECT_FALSE(loop.tick());
        EXPECT_TRUE(e.app().hasExited());
        engine::detachRenderer(e);
        return;
    }
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const auto dir = testing_canvas::tempDir("xvfb");
    const auto shot = dir / "window.png";
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The X and D-Bus client libraries SDL loads keep buffers to the end; the
    // window code's own leaks are checked by the dummy-driver tests above.
    const std::string command =
        "xvfb-run -a -s '-screen 0 1600x1000x24' env SDL_VIDEODRIVER=x11 "
        "ASAN_OPTIONS=detect_leaks=0 PRISMORA_XVFB_SHOT='" +
        shot.string() + "' '" + self + "' --gtest_filter=XvfbWindow.*:Paths/PresentationPaths.* > '" +
        (dir / "log.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_EQ(status, 0) << "the window run failed; see " << (dir / "log.txt");
    ASSERT_TRUE(std::filesystem::exists(shot));
    // The window kept the frame's size: the "@2x" red frame is orange at (120, 120).
    EXPECT_TRUE(testing_canvas::near(pngPixel(shot, 1280, 800, 120, 120), 255, 128, 0));
}

}  // namespace
