#pragma once
// The renderers behind one interface:
//   - none: headless runs, logic only; nothing is drawn;
//   - software (render-software.h): Cairo onto an image surface at the
//     content scale, no display needed; saves PNG screenshots;
//   - window (window-renderer.h): the software frame shown in an SDL window.

#include <filesystem>
#include <string>

namespace engine {

class Engine;

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the engine's display tree as it stands now.
    virtual void renderFrame() = 0;
    // The last frame drawn, as a PNG file. False (with a reason) when it
    // cannot be written.
    virtual bool saveScreenshot(const std::filesystem::path& file, std::string* error) = 0;
};

class NullRenderer : public Renderer {
public:
    void renderFrame() override {}
    bool saveScreenshot(const std::filesystem::path& file, std::string* error) override;
};

// Every frame of the engine ends with renderer.renderFrame(); the renderer
// must outlive the engine's frames (detachRenderer before it goes).
void attachRenderer(Engine& engine, Renderer& renderer);
void detachRenderer(Engine& engine);

}  // namespace engine
