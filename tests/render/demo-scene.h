#pragma once
// The demo scene: a test fixture (not part of the game) that shows what the
// renderers draw: a gradient backdrop, images from a sheet (a trimmed frame,
// a tinted one, a file at a content size), a clipping container, a line, a
// sprite, Latin and CJK text and a running tween.

#include <filesystem>
#include <memory>

#include "platform/engine.h"
#include "platform/image-sheet.h"
#include "platform/rect.h"

namespace demo {

// Writes the demo's image files into `dir`: "sheet.png" and "sheet@2x.png"
// (four 16 x 16 frames: red, green, blue, and a white square drawn as a
// trimmed 8 x 8 frame), "badge.png" (a 2 x 2 checker of yellow and magenta).
// The "@2x" file's red frame is orange, so a test sees which file was drawn.
void writeImages(const std::filesystem::path& dir);

// The demo's sheet over "sheet.png": frames "RED", "GREEN", "BLUE" (16 x 16)
// and "DOT" (8 x 8 pixels trimmed out of a 16 x 16 frame, at (4, 4)).
std::shared_ptr<engine::ImageSheet> sheet();

struct DemoScene {
    std::shared_ptr<engine::Group> root;
    std::shared_ptr<engine::Rect> mover;  // the tweened square
};

// Builds the scene on the engine's stage (content area 640 x 400) and starts
// the tween (the mover slides from x 40 to 600 over 2000 ms); texts are measured
// with Pango.
DemoScene build(engine::Engine& engine);

// An engine for the demo: the desktop content area, resources from `dir`,
// documents in `dir`/docs.
engine::EngineConfig config(const std::filesystem::path& dir);

}  // namespace demo
