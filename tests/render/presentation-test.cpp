// The window's presentation paths: each shows, on the video driver at hand
// (SDL's dummy driver in the suite; an X server when the Xvfb test runs this
// again under xvfb-run), the pixels the software renderer draws for the same
// tree at the window's size: the first frame, frames drawn in part, and a
// resized window with its bars.

#include <gtest/gtest.h>

#include <SDL.h>
#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/presentation.h"
#include "platform/render-software.h"
#include "platform/sdl-window.h"
#include "platform/sprite.h"
#include "platform/window-renderer.h"
#include "render/canvas.h"
#include "render/demo-scene.h"

namespace {

using engine::Presentation;

// The last case is a hardware driver whose name mentions LLVM, so that word alone must not count
// as software. "SWRAST" and "softpipe" show that matching has to cope with differing case.
TEST(Presentation, SoftwareRasterizersAreKnownByTheirNames) {
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
                 {"softpipe", true},
                 {"Mesa DRI Intel(R) UHD Graphics 620 (KBL GT2)", false},
                 {"Software Rasterizer", true},
                 {"Gallium 0.4 on SWRAST", true},
                 {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
                 {"AMD Radeon RX 580 (polaris10, LLVM 15.0.7, DRM 3.49)", false}};
    for (const auto& c : cases) EXPECT_EQ(engine::isSoftwareRasterizer(c.renderer), c.software) << c.renderer;
    EXPECT_EQ(engine::presentationNamed("surface"), Presentation::surface);
    EXPECT_EQ(engine::presentationNamed("renderer"), Presentation::renderer);
    EXPECT_FALSE(engine::presentationNamed("opengl"));
}

// Owns a decoded screenshot and reads its pixels as 0xRRGGBB.
struct Shot {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> image{nullptr, cairo_surface_destroy};
    std::uint32_t at(int x, int y) const {
        const unsigned char* data = cairo_image_surface_get_data(image.get());
        std::uint32_t word = 0;
        // Rows are stride bytes apart, which may exceed width * 4. Copying the four bytes avoids
        // reading them through a cast pointer.
        std::memcpy(&word, data + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(image.get()) + x * 4,
                    4);
        // Drops the top byte, which holds alpha or is unused depending on the surface format, so
        // colours alone are compared.
        return word & 0xFFFFFF;
    }
};

Shot readPng(const std::filesystem::path& file) {
    Shot s;
    s.image.reset(cairo_image_surface_create_from_png(file.c_str()));
    // Cairo asks for a flush before a surface's pixel data is read directly.
    cairo_surface_flush(s.image.get());
    return s;
}

// Compares channel by channel, since subtracting whole words would mix them: 0x010000 and 0x00FFFF
// are 1 apart as numbers, yet 255 apart in green and blue.
int channelDifference(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return worst;
}

class PresentationPaths : public ::testing::TestWithParam<Presentation> {
protected:
    void SetUp() override {
        dir_ = testing_canvas::tempDir(std::string("paths-") + engine::presentationName(GetParam()));
        demo::writeImages(dir_);
        engine_ = std::make_unique<engine::Engine>(demo::config(dir_));
        std::string error;
        window_ = engine::SdlWindow::open("Prismora test", 1280, 800, &error, GetParam());
        // Without a usable display the test is skipped. GTEST_SKIP returns here, so the renderer
        // and scene stay unset.
        if (!window_) GTEST_SKIP() << "no window: " << error;
        renderer_ = std::make_unique<engine::WindowRenderer>(*engine_, *window_);
        // Once attached, the renderer works from engine steps: the tests below step the engine and
        // issue no draw call of their own.
        engine::attachRenderer(*engine_, *renderer_);
        scene_ = demo::build(*engine_);
    }
    void TearDown() override {
        // Detaches while the renderer still exists; the members are destroyed after TearDown.
        if (engine_) engine::detachRenderer(*engine_);
    }

    // The window's screenshot against the software renderer's whole frame of
    // the window's frame size, placed in the letterbox: the largest channel
    // difference, and the bars black.
    void expectSoftwarePixels(const std::string& what) {
        const auto file = dir_ / (what + ".png");
        std::string error;
        // A failed ASSERT leaves this helper only; the calling test carries on.
        ASSERT_TRUE(window_->saveScreenshot(file, &error)) << error;
        const Shot shot = readPng(file);
        const int w = cairo_image_surface_get_width(shot.image.get());
        const int h = cairo_image_surface_get_height(shot.image.get());
        cairo_surface_t* frame = window_->frame();
        const int fw = cairo_image_surface_get_width(frame), fh = cairo_image_surface_get_height(frame);
        // In a 900 x 700 window the scale is 900 / 1280, so the frame is 562.5 high. The spare
        // 137.5 splits into bars of 68.75, and the frame starts at row 69.
        const engine::Letterbox box = engine::fitLetterbox(1280, 800, w, h);
        const int fx = static_cast<int>(std::lround(box.offsetX)), fy = static_cast<int>(std::lround(box.offsetY));

        std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> expected(
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, fw, fh), cairo_surface_destroy);
        // Draws the same tree with no step in between, so both images show the same moment.
        engine::SoftwareRenderer reference(*engine_);
        reference.setTarget(expected.get());
        reference.renderFrame();
        int worst = 0;
        for (int y = 0; y < fh; ++y) {
            for (int x = 0; x < fw; ++x) {
                const auto p = reference.pixel(x, y);
                const std::uint32_t want = (p.r << 16) | (p.g << 8) | p.b;
                worst = std::max(worst, channelDifference(shot.at(fx + x, fy + y), want));
            }
        }
        // Edges of partly redrawn areas may round differently, hence the allowance of 2.
        EXPECT_LE(worst, 2) << what << " (" << w << " x " << h << ")";
        // Samples the middle column. At 1280 x 800 there is no bar and the loop does not run.
        for (int y = 0; y < fy; ++y) EXPECT_EQ(shot.at(w / 2, y), 0u) << what << ": the top bar at " << y;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine_->step();
    }

    std::filesystem::path dir_;
    // Members are destroyed in reverse order, so the renderer goes before the window and engine it
    // was built on.
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::SdlWindow> window_;
    std::unique_ptr<engine::WindowRenderer> renderer_;
    demo::DemoScene scene_;
};

TEST_P(PresentationPaths, ShowWhatTheSoftwareRendererDraws) {
    // Catches a window that opened with another presentation, which would leave the requested path
    // untested.
    ASSERT_EQ(window_->presentation(), GetParam());
    steps(1);
    expectSoftwarePixels("first");
    steps(30);  // the mover slides, the sprite cycles: drawn in part
    expectSoftwarePixels("moving");
    auto& kids = scene_.root->children();
    // Hides the last text and must precede the removal, which shortens the list and would make
    // size - 2 pick another child.
    kids[kids.size() - 2]->visible = false;
    kids[6]->removeSelf();
    steps(2);
    expectSoftwarePixels("changed");

    // A still scene presents nothing.
    scene_.mover->removeSelf();
    for (const auto& kid : scene_.root->children()) {
        if (auto sprite = std::dynamic_pointer_cast<engine::Sprite>(kid)) sprite->pause();
    }
    // This step shows the removal and the paused sprite, so the count taken next starts from a
    // settled scene.
    steps(1);
    const auto presents = window_->presentCount();
    steps(10);
    EXPECT_EQ(window_->presentCount(), presents);

    // Another size: the frame drawn at it, letterboxed with even bars.
    SDL_SetWindowSize(window_->native(), 900, 700);
    // A window system may apply the new size later, so this polls for up to 50 x 10 ms.
    for (int i = 0; i < 50; ++i) {
        SDL_PumpEvents();
        int w = 0, h = 0;
        SDL_GetWindowSize(window_->native(), &w, &h);
        if (w == 900 && h == 700) break;
        SDL_Delay(10);
    }
    steps(1);
    EXPECT_EQ(cairo_image_surface_get_width(window_->frame()), 900);
    // 800 * 900 / 1280 is 562.5, rounded up to 563.
    EXPECT_EQ(cairo_image_surface_get_height(window_->frame()), 563);
    expectSoftwarePixels("resized");
}

INSTANTIATE_TEST_SUITE_P(Paths, PresentationPaths, ::testing::Values(Presentation::surface, Presentation::renderer),
                         [](const auto& test) { return std::string(engine::presentationName(test.param)); });

}  // namespace
