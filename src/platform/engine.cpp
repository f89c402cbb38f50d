/*
 * Wires the engine's parts together and runs them in a fixed order each frame. step and stepTo
 * differ only in how they move the clock; both then call runFrame, which reads the time once so
 * that timers, tweens, scenes, sprites and listeners all see the same value. The layers are built
 * before the scene manager, which is handed two of them.
 */
#include "platform/engine.h"

#include <cstdlib>
#include <typeinfo>
#include <vector>

#include "platform/sprite.h"

namespace engine {

namespace {

EngineConfig withDefaults(EngineConfig c) {
    if (c.documentsDir.empty()) {
        c.documentsDir = defaultDocumentsDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    }
    if (c.cachesDir.empty()) {
        c.cachesDir = defaultCachesDirectory(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
    }
    if (c.resourceDir.empty()) c.resourceDir = ".";
    return c;
}

void collectSprites(const DisplayObject& node, std::vector<std::weak_ptr<Sprite>>& out) {
    if (node.isGroup()) {
        for (const auto& child : static_cast<const Group&>(node).children()) collectSprites(*child, out);
    } else if (typeid(node) == typeid(Sprite)) {
        // Sprite is final: its type alone tells, without a cast's walk of
        // the class tree for every object every frame.
        if (static_cast<const Sprite&>(node).isPlaying()) {
            out.push_back(
                std::static_pointer_cast<Sprite>(std::const_pointer_cast<DisplayObject>(node.shared_from_this())));
        }
    }
}

}  // namespace

Engine::Engine(EngineConfig config)
    : config_(withDefaults(std::move(config))),
      random_(config_.seed),
      systemTime_(std::make_unique<SystemTime>()),
      documents_(config_.documentsDir),
      resources_(config_.resourceDir),
      measurer_(std::make_shared<ApproximateTextMeasurer>()) {
    root_ = Group::create();
    sceneLayer_ = Group::create();
    overlayLayer_ = Group::create();
    stage_ = Group::create();
    root_->insert(sceneLayer_);
    root_->insert(overlayLayer_);
    root_->insert(stage_);
    touch_.setRoot(root_);
    scenes_ = std::make_unique<SceneManager>(clock_, sceneLayer_, overlayLayer_, touch_, config_.content.width,
                                             config_.content.height);
}

Engine::~Engine() {
    // Scenes first: their destroy handlers may still use timers and tweens.
    scenes_.reset();
    frameListeners_.clear();
    tweens_.cancelAll();
    timers_.cancelAll();
}

ListenerId Engine::addFrameListener(std::function<void(const FrameEvent&)> fn) {
    return frameListeners_.add(std::move(fn));
}

bool Engine::removeFrameListener(ListenerId id) { return frameListeners_.remove(id); }

// Null is ignored, so systemTime() has an object to dereference at all times.
void Engine::setSystemTime(std::unique_ptr<SystemTime> time) {
    if (time) systemTime_ = std::move(time);
}

void Engine::setTextMeasurer(std::shared_ptr<const TextMeasurer> m) {
    if (m) measurer_ = std::move(m);
}

// Starts from the configured seed and not from the shared generator's state, so a salt gives the
// same stream whenever it is asked for.
Random Engine::privateRandom(std::uint64_t salt) const {
    // SplitMix64 of seed and salt: unrelated streams for unrelated salts.
    std::uint64_t z = config_.seed + 0x9E3779B97F4A7C15ull * (salt + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return Random(z ^ (z >> 31));
}

// Collects first and updates afterwards, so a change to the tree during an update cannot disturb
// the walk; a sprite destroyed meanwhile is skipped.
void Engine::updateSprites(Ms now) {
    std::vector<std::weak_ptr<Sprite>> sprites;
    collectSprites(*root_, sprites);
    for (const auto& weak : sprites) {
        if (auto sprite = weak.lock()) sprite->update(now);
    }
}

void Engine::runFrame() {
    const Ms now = clock_.now();
    timers_.fire(now);
    tweens_.update(now);
    scenes_->update(now);
    updateSprites(now);
    frameListeners_.dispatch(FrameEvent{now, clock_.delta(), clock_.frame()});
    if (physicsStep_) physicsStep_(clock_.delta());
    if (render_) render_();
}

void Engine::step() {
    clock_.advanceFrame();
    runFrame();
}

void Engine::stepTo(Ms realNow) {
    clock_.advanceFrameTo(realNow);
    runFrame();
}

// Runs whole frames, so it may end past the target: with 20 ms frames, 50 ms takes three and ends
// at 60. The small tolerance keeps rounding in the summed clock from adding an extra frame.
void Engine::advance(Ms ms) {
    const Ms target = clock_.now() + ms;
    while (clock_.now() < target - 1e-6) step();
}

}  // namespace engine
