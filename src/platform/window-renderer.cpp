#include "platform/window-renderer.h"

#include "platform/sdl-window.h"

namespace engine {

void WindowRenderer::renderFrame() {
    if (!drawing_) return;
    frame_.renderFrame();
    window_.present(frame_.surface());
}

bool WindowRenderer::saveScreenshot(const std::filesystem::path& file, std::string* error) {
    return window_.saveScreenshot(file, error);
}

}  // namespace engine
