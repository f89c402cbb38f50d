/*
 * Backs the render tests with a small engine and software renderer over freshly written demo
 * images. Probes go through a content point, to a device pixel, to a tolerant colour comparison. A
 * probe reads what the last render left, so a test changes the tree, renders, then probes.
 */
#include <gtest/gtest.h>

#include "render/canvas.h"

#include <unistd.h>
#include <cmath>
#include <cstdlib>

#include "render/demo-scene.h"

namespace testing_canvas {

// The process id keeps parallel test runs apart. Within one process, reusing a name deletes the
// earlier directory's files.
std::filesystem::path tempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("prismora-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

Canvas::Canvas(double scale, const std::string& name) : dir_(tempDir(name)), scale_(scale) {
    demo::writeImages(dir_);
    engine::EngineConfig cfg = demo::config(dir_);
    cfg.content.width = 100;
    cfg.content.height = 100;
    cfg.content.pixelWidth = static_cast<int>(100 * scale);
    cfg.content.pixelHeight = static_cast<int>(100 * scale);
    engine_ = std::make_unique<engine::Engine>(cfg);
    renderer_ = std::make_unique<engine::SoftwareRenderer>(*engine_);
}

engine::Rgba Canvas::at(double x, double y) const {
    // At scale 2, content x 17.3 becomes 34.6 and reads pixel column 34.
    return renderer_->pixel(static_cast<int>(std::floor(x * scale_)), static_cast<int>(std::floor(y * scale_)));
}

::testing::AssertionResult near(engine::Rgba a, int r, int g, int b) {
    if (std::abs(a.r - r) <= 3 && std::abs(a.g - g) <= 3 && std::abs(a.b - b) <= 3) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << int(a.r) << ", " << int(a.g) << ", " << int(a.b)
                                         << "), expected (" << r << ", " << g << ", " << b << ")";
}

::testing::AssertionResult pixelsAre(const Canvas& canvas, std::initializer_list<Probe> probes) {
    bool ok = true;
    std::string failures;
    // Goes on after a mismatch, so one run reports all the wrong points.
    for (const Probe& p : probes) {
        auto one = near(canvas.at(p.x, p.y), p.r, p.g, p.b);
        if (!one) {
            ok = false;
            failures += "at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + "): " + one.message() + "\n";
        }
    }
    return ok ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << failures;
}

}  // namespace testing_canvas
