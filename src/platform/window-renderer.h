#pragma once
// The window renderer: each frame drawn by the software renderer and shown
// in the SDL window.

#include "platform/render-software.h"
#include "platform/renderer.h"

namespace engine {

class SdlWindow;

class WindowRenderer : public Renderer {
public:
    WindowRenderer(Engine& engine, SdlWindow& window) : frame_(engine), window_(window) {}

    void renderFrame() override;
    bool saveScreenshot(const std::filesystem::path& file, std::string* error) override;

    // Frames the loop runs only to catch up with real time are not drawn.
    void setDrawing(bool on) { drawing_ = on; }
    const SoftwareRenderer& frame() const { return frame_; }

private:
    SoftwareRenderer frame_;
    SdlWindow& window_;
    bool drawing_ = true;
};

}  // namespace engine
