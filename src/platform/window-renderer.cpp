/*
 * Draws the whole frame when the window's surface is new and otherwise only the changes, then has
 * the window show just that part.
 */
#include "platform/window-renderer.h"

#include "platform/sdl-window.h"

namespace engine {

void WindowRenderer::renderFrame() {
    if (!drawing_) return;
    const bool fresh = window_.prepareFrame();
    cairo_surface_t* target = window_.frame();
    if (!target) return;
    // Drawing only the changes on a replaced surface would leave the rest of it unpainted.
    if (fresh || frame_.surface() != target) {
        frame_.setTarget(target);
        frame_.renderFrame();
        window_.presentAll();
        return;
    }
    const DamageRegion& damage = frame_.renderChanges();
    if (!damage.empty()) window_.present(damage);
}

void WindowRenderer::exposed() { window_.presentAll(); }

bool WindowRenderer::saveScreenshot(const std::filesystem::path& file, std::string* error) {
    return window_.saveScreenshot(file, error);
}

}  // namespace engine
