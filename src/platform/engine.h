#pragma once
// The engine: one instance per app run (and per test; there are no globals).
//
// Each frame (step), in this fixed order:
//   1. the clock advances one frame;
//   2. due timers fire (by due time, ties by creation order);
//   3. tweens advance and those that end complete (in start order), then
//      scene and overlay transitions;
//   4. sprite animations in the display tree advance;
//   5. per-frame listeners run (given the frame time);
//   6. the physics step (when a physics module has set one);
//   7. the render hook (when a renderer has set one).
//
// Display layers, bottom to top: the scenes' views, the overlay's view, then
// the stage, a top-level group above every scene and overlay.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/app-events.h"
#include "platform/clock.h"
#include "platform/content-area.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/group.h"
#include "platform/listener-list.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scenes.h"
#include "platform/text-measurer.h"
#include "platform/texture-cache.h"
#include "platform/timers.h"
#include "platform/touch.h"
#include "platform/tweens.h"
#include "platform/user-messages.h"

namespace engine {

struct FrameEvent {
    Ms time = 0;   // the frame time
    Ms delta = 0;  // since the previous frame
    std::int64_t frame = 0;
};

struct EngineConfig {
    std::uint64_t seed = 1;
    DeviceRecord device{};
    ContentArea content = desktopContentArea();
    std::filesystem::path documentsDir{};  // empty: the XDG default
    std::filesystem::path cachesDir{};     // empty: the XDG default
    std::filesystem::path resourceDir{};   // empty: the working directory
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Clock& clock() { return clock_; }
    Ms now() const { return clock_.now(); }
    Timers& timers() { return timers_; }
    Tweens& tweens() { return tweens_; }
    SceneManager& scenes() { return *scenes_; }
    TouchDispatcher& touch() { return touch_; }
    AppEvents& app() { return app_; }

    // The whole tree (what renderers draw and touch walks).
    const std::shared_ptr<Group>& root() const { return root_; }
    // The top-level group above every scene and overlay.
    Group& stage() { return *stage_; }
    const std::shared_ptr<Group>& stagePtr() const { return stage_; }

    ListenerId addFrameListener(std::function<void(const FrameEvent&)> fn);
    bool removeFrameListener(ListenerId id);
    void setPhysicsStep(std::function<void(Ms delta)> step) { physicsStep_ = std::move(step); }
    void setRenderHook(std::function<void()> render) { render_ = std::move(render); }

    // One exact frame.
    void step();
    // One frame ending at a real time (window loop).
    void stepTo(Ms realNow);
    // Whole frames until `ms` more milliseconds have passed.
    void advance(Ms ms);

    Random& random() { return random_; }
    // A private generator seeded from the engine seed and a salt; drawing from
    // it never moves the shared generator.
    Random privateRandom(std::uint64_t salt) const;
    std::uint64_t seed() const { return config_.seed; }
    Log& log() { return log_; }
    SystemTime& systemTime() { return *systemTime_; }
    void setSystemTime(std::unique_ptr<SystemTime> time);

    const DeviceRecord& device() const { return config_.device; }
    const ContentArea& content() const { return config_.content; }
    UrlOpener& urls() { return urls_; }
    UserMessages& messages() { return messages_; }
    DocumentStore& documents() { return documents_; }
    const std::filesystem::path& cachesDir() const { return config_.cachesDir; }
    ResourceReader& resources() { return resources_; }
    TextureCache& textures() { return textures_; }
    const std::shared_ptr<const TextMeasurer>& textMeasurer() const { return measurer_; }
    void setTextMeasurer(std::shared_ptr<const TextMeasurer> m);

private:
    void runFrame();
    void updateSprites(Ms now);

    EngineConfig config_;
    Clock clock_;
    Timers timers_{clock_};
    Tweens tweens_{clock_};
    TouchDispatcher touch_{clock_};
    AppEvents app_;
    std::shared_ptr<Group> root_;
    std::shared_ptr<Group> sceneLayer_;
    std::shared_ptr<Group> overlayLayer_;
    std::shared_ptr<Group> stage_;
    std::unique_ptr<SceneManager> scenes_;
    ListenerList<void(const FrameEvent&)> frameListeners_;
    std::function<void(Ms)> physicsStep_;
    std::function<void()> render_;
    Random random_;
    Log log_;
    std::unique_ptr<SystemTime> systemTime_;
    UrlOpener urls_;
    UserMessages messages_;
    DocumentStore documents_;
    ResourceReader resources_;
    TextureCache textures_;
    std::shared_ptr<const TextMeasurer> measurer_;
};

}  // namespace engine
