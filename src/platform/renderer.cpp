/*
 * Ties a renderer to the engine's frames through the render hook, and lets the null renderer
 * answer screenshot requests with a reason.
 */
#include "platform/renderer.h"

#include "platform/engine.h"

namespace engine {

bool NullRenderer::saveScreenshot(const std::filesystem::path&, std::string* error) {
    if (error) *error = "nothing is drawn without a renderer";
    return false;
}

void attachRenderer(Engine& engine, Renderer& renderer) {
    engine.setRenderHook([&renderer] { renderer.renderFrame(); });
}

void detachRenderer(Engine& engine) { engine.setRenderHook(nullptr); }

}  // namespace engine
