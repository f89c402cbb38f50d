#pragma once
// The window renderer: the software renderer draws into the window's frame
// at the window's pixel size, and the window shows what changed. The first
// frame, and the first after a resize, is drawn and shown whole; a frame in
// which nothing changed draws and shows nothing.

#include "platform/render-software.h"
#include "platform/renderer.h"

namespace engine {

class SdlWindow;

class WindowRenderer : public Renderer {
public:
    WindowRenderer(Engine& engine, SdlWindow& window) : frame_(engine), window_(window) {}

    void renderFrame() override;
    bool saveScreenshot(const std::filesystem::path& file, std::string* error) override;

    // Frames the loop runs only to catch up with real time are not drawn
    // (what they changed is drawn with the next one).
    void setDrawing(bool on) { drawing_ = on; }
    // The window was uncovered: shows its pixels again, unchanged.
    void exposed();
    const SoftwareRenderer& frame() const { return frame_; }

private:
    SoftwareRenderer frame_;
    SdlWindow& window_;
    bool drawing_ = true;
};

}  // namespace engine
