#pragma once
// Scenes and the overlay.
//
// Scenes are registered by name ("scripts.splash", ...) with a factory. A
// scene gets create (its view built), show (will, then did), hide (will, then
// did) and destroy events. gotoScene hides the current scene and shows the
// new one, with a "fade" (the old view fades out over half the time, then the
// new one fades in over the other half; with no scene on screen the first
// half is empty, so the new one still comes on after the whole time) or at
// once; the old scene stays
// loaded until removeScene. Changing scene closes the overlay.
//
// One overlay at a time over the current scene: showOverlay creates it and
// shows it with a zoom-and-fade, a fade or at once, modal or not; hideOverlay
// hides and destroys it. Opening an overlay while one is open or closing
// destroys the old one synchronously before the new one is created. An overlay
// opening or closing sends nothing to the scene below.
//
// Every scene and its view are kept alive until the event that reaches them
// returns, so a scene may remove itself from its own handlers.

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/group.h"
#include "platform/tweens.h"

namespace engine {

class SceneManager;
class TouchDispatcher;

enum class ScenePhase { will, did };

enum class SceneEffect { none, fade, zoomInOutFade };

struct SceneEvent {
    ScenePhase phase = ScenePhase::did;
    const std::any* params = nullptr;  // the params of the gotoScene/showOverlay (may be empty)
    class Scene* parent = nullptr;     // for an overlay: the scene below
};

class Scene {
public:
    virtual ~Scene() = default;

    virtual void create(const SceneEvent&) {}
    virtual void show(const SceneEvent&) {}
    virtual void hide(const SceneEvent&) {}
    virtual void destroy(const SceneEvent&) {}

    const std::string& name() const { return name_; }
    // The scene's display group (valid from create until destroy).
    Group& view() const { return *view_; }
    const std::shared_ptr<Group>& viewPtr() const { return view_; }
    SceneManager* manager() const { return manager_; }

private:
    friend class SceneManager;
    std::string name_;
    std::shared_ptr<Group> view_;
    SceneManager* manager_ = nullptr;
};

struct SceneOptions {
    SceneEffect effect = SceneEffect::none;
    Ms time = 500;
    std::any params{};
};

struct OverlayOptions {
    SceneEffect effect = SceneEffect::none;
    Ms time = 500;
    bool isModal = false;
    std::any params{};
};

class SceneManager {
public:
    using Factory = std::function<std::shared_ptr<Scene>()>;

    // sceneLayer and overlayLayer are the groups the views go into; the
    // overlay layer must be drawn above the scene layer.
    SceneManager(const Clock& clock, std::shared_ptr<Group> sceneLayer, std::shared_ptr<Group> overlayLayer,
                 TouchDispatcher& touch, double contentWidth, double contentHeight);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void registerScene(const std::string& name, Factory factory);
    bool isRegistered(const std::string& name) const;

    // Unknown names log nothing and answer false.
    bool gotoScene(const std::string& name, SceneOptions options = {});
    // The loaded scene of that name (current, hidden or overlay), or null.
    std::shared_ptr<Scene> getScene(const std::string& name) const;
    bool hasScene(const std::string& name) const { return getScene(name) != nullptr; }
    // Destroys a loaded scene (the current one too, leaving no current scene).
    bool removeScene(const std::string& name);

    bool showOverlay(const std::string& name, OverlayOptions options = {});
    // With an effect, hides over the time and then destroys; without, at once.
    void hideOverlay(SceneEffect effect = SceneEffect::none, Ms time = 0);

    std::string currentSceneName() const;
    std::shared_ptr<Scene> currentScene() const;
    // The open overlay (null when none, or once it is closing).
    std::shared_ptr<Scene> overlay() const;
    std::string overlayName() const;
    bool isChanging() const;

    // Runs the transitions (the engine calls this once a frame after tweens).
    void update(Ms now);

private:
    std::shared_ptr<Scene> load(const std::string& name, const std::any& params);
    void finishSceneTransition();
    void finishOverlayHide();
    void destroyScene(const std::shared_ptr<Scene>& scene);
    void closeOverlayNow();

    const Clock& clock_;
    std::shared_ptr<Group> sceneLayer_;
    std::shared_ptr<Group> overlayLayer_;
    TouchDispatcher& touch_;
    double contentWidth_;
    double contentHeight_;
    Tweens effects_;  // private, so the game's pause-all never stops a scene change
    std::map<std::string, Factory> factories_;
    std::map<std::string, std::shared_ptr<Scene>> loaded_;
    std::shared_ptr<Scene> current_;
    std::shared_ptr<Scene> overlay_;
    std::shared_ptr<Scene> closingOverlay_;
    std::shared_ptr<Scene> outgoing_;
    std::any currentParams_;
    std::any overlayParams_;
    TweenId sceneTween_;
    TweenId overlayTween_;
    TweenId closingTween_;
    bool overlayModal_ = false;
    std::uint64_t changeSeq_ = 0;
    int sceneStage_ = 0;  // 0 idle, 1 fading out, 2 fading in
    std::shared_ptr<Scene> incoming_;
};

}  // namespace engine
