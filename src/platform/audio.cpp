/*
 * Ties update() to the engine's frames; the weak token is tested before `this` is touched, so a
 * destroyed service's listener only removes itself.
 */
#include "platform/audio.h"

#include "platform/engine.h"

namespace engine {

void AudioService::attach(Engine& engine) {
    std::weak_ptr<bool> alive = alive_;
    auto id = std::make_shared<ListenerId>();
    *id = engine.addFrameListener([this, alive, id, &engine](const FrameEvent&) {
        if (alive.expired()) {
            engine.removeFrameListener(*id);
            return;
        }
        update();
    });
}

}  // namespace engine
