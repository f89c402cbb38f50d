#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render-software.h"
#include "render/demo-scene.h"

namespace {

std::filesystem::path tempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("prismora-render-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(DemoScene, RendersToPng) {
    auto dir = tempDir("demo");
    demo::writeImages(dir);
    engine::Engine e(demo::config(dir));
    engine::SoftwareRenderer renderer(e);
    engine::attachRenderer(e, renderer);
    auto scene = demo::build(e);
    e.advance(1000);
    std::string error;
    ASSERT_TRUE(renderer.saveScreenshot(dir / "demo.png", &error)) << error;
    std::printf("%s\n", (dir / "demo.png").c_str());
}

}  // namespace
