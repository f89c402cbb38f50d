#pragma once
// A small engine to draw on in tests: content 100 x 100 at a chosen scale,
// with the demo's image files as its resources, and pixel probes in content
// coordinates.

#include <filesystem>
#include <initializer_list>
#include <memory>

#include <gtest/gtest.h>
#include "platform/engine.h"

#include "platform/render-software.h"

namespace testing_canvas {

std::filesystem::path tempDir(const std::string& name);

class Canvas {
public:
    explicit Canvas(double scale = 2, const std::string& name = "canvas");

    engine::Engine& engine() { return *engine_; }
    engine::Group& stage() { return engine_->stage(); }
    // Draws the current tree.
    void render() { renderer_->renderFrame(); }
    // The pixel at a content point.
    engine::Rgba at(double x, double y) const;
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    double scale_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::SoftwareRenderer> renderer_;
};

// Colour channels within a tolerance of 3 (of 255).
::testing::AssertionResult near(engine::Rgba actual, int r, int g, int b);

// The colour expected at a content point.
struct Probe {
    double x, y;
    int r, g, b;
};
// Every probe matches (the failures name their points).
::testing::AssertionResult pixelsAre(const Canvas& canvas, std::initializer_list<Probe> probes);

}  // namespace testing_canvas
