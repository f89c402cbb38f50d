/*
 * Runs one current scene and at most one open overlay, built by name from registered factories. A
 * scene change goes from stage 0 through 1, the old scene fading out, to 2, the new one fading in,
 * and back to 0; a plain scene stays loaded afterwards, while an overlay is destroyed once closed.
 * Scene handlers may call back into the manager, so members are updated before many of these calls
 * and checked again after them. Effects end through callbacks, and the finish methods bring a
 * change or a closing to its end early.
 */
#include "platform/scenes.h"

#include "platform/touch.h"

namespace engine {

namespace {

// The event only points at the parameters, so they must outlive the handler call.
SceneEvent eventOf(ScenePhase phase, const std::any& params, Scene* parent = nullptr) {
    return SceneEvent{phase, &params, parent};
}

// Undoes what a fade or zoom left behind, as the view of a loaded scene is used again. Visibility
// is left to the caller.
void resetView(Group& view) {
    view.x = 0;
    view.y = 0;
    view.xScale = 1;
    view.yScale = 1;
    view.alpha = 1;
}

}  // namespace

SceneManager::SceneManager(const Clock& clock, std::shared_ptr<Group> sceneLayer, std::shared_ptr<Group> overlayLayer,
                           TouchDispatcher& touch, double contentWidth, double contentHeight)
    : clock_(clock),
      sceneLayer_(std::move(sceneLayer)),
      overlayLayer_(std::move(overlayLayer)),
      touch_(touch),
      contentWidth_(contentWidth),
      contentHeight_(contentHeight),
      effects_(clock) {}

SceneManager::~SceneManager() = default;

void SceneManager::registerScene(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }

bool SceneManager::isRegistered(const std::string& name) const { return factories_.count(name) != 0; }

std::shared_ptr<Scene> SceneManager::getScene(const std::string& name) const {
    auto it = loaded_.find(name);
    return it == loaded_.end() ? nullptr : it->second;
}

std::string SceneManager::currentSceneName() const { return current_ ? current_->name() : std::string(); }
std::shared_ptr<Scene> SceneManager::currentScene() const { return current_; }
std::shared_ptr<Scene> SceneManager::overlay() const { return overlay_; }
std::string SceneManager::overlayName() const { return overlay_ ? overlay_->name() : std::string(); }
bool SceneManager::isChanging() const { return sceneStage_ != 0; }

// A scene already loaded is returned as it is, without another create, so the new parameters reach
// it only through show. Null means no factory, or one that made nothing. The scene is complete and
// listed before create runs, so its handler can find it by name.
std::shared_ptr<Scene> SceneManager::load(const std::string& name, const std::any& params) {
    if (auto loaded = getScene(name)) return loaded;
    auto factory = factories_.find(name);
    if (factory == factories_.end()) return nullptr;
    std::shared_ptr<Scene> scene = factory->second();
    if (!scene) return nullptr;
    scene->name_ = name;
    scene->manager_ = this;
    scene->view_ = Group::create();
    loaded_[name] = scene;
    scene->create(eventOf(ScenePhase::did, params));
    return scene;
}

void SceneManager::destroyScene(const std::shared_ptr<Scene>& scene) {
    if (!scene) return;
    auto keep = scene;
    auto it = loaded_.find(scene->name());
    // The entry goes only if it still holds this very scene, not another of the same name. Both
    // this and current_ are cleared before the destroy handler runs, which then finds the scene
    // neither loaded nor current.
    if (it != loaded_.end() && it->second == scene) loaded_.erase(it);
    if (current_ == scene) current_ = nullptr;
    std::any none;
    scene->destroy(eventOf(ScenePhase::did, none));
    if (scene->view_) scene->view_->removeSelf();
}

// ---- scene changes ----

bool SceneManager::gotoScene(const std::string& name, SceneOptions options) {
    if (!isRegistered(name) && !getScene(name)) return false;
    // Ending a running change first gives both its scenes their did events. As current_ is already
    // the scene coming on, asking for that one again ends its fade at once and answers false.
    if (sceneStage_ != 0) finishSceneTransition();
    if (current_ && current_->name() == name) return false;
    if (overlay_ || closingOverlay_) closeOverlayNow();

    // Read only now, since the handlers run above may have changed the current scene.
    auto previous = current_;
    auto next = load(name, options.params);
    if (!next || next == previous) return false;
    if (next->view_->parent() != sceneLayer_.get()) sceneLayer_->insert(next->view_);
    sceneLayer_->toFront(*next->view_);
    currentParams_ = options.params;
    current_ = next;

    if (previous) previous->hide(eventOf(ScenePhase::will, currentParams_));
    next->show(eventOf(ScenePhase::will, currentParams_));
    if (next != current_ || !loaded_.count(name)) return true;  // a handler changed scene itself

    // Set after the will handlers, so during them the stage is still 0 and a handler that calls
    // gotoScene starts a change of its own.
    outgoing_ = previous;
    incoming_ = next;
    const std::uint64_t change = ++changeSeq_;
    if (options.effect == SceneEffect::none || options.time <= 0) {
        // A stage other than 0 is needed here, or finishSceneTransition would return without
        // sending the did events.
        sceneStage_ = 1;
        finishSceneTransition();
        return true;
    }
    // A time of 500 gives 250 to the old scene's fade and 250 to the new one's.
    const Ms half = options.time / 2;
    incoming_->view_->visible = false;
    sceneStage_ = 1;
    auto fadeIn = [this, half, change] {
        // The did hide handler, run just before this, may start another change, which is at stage
        // 1 too. Only the number tells them apart: change 5 finds changeSeq_ at 6 and stops.
        if (change != changeSeq_ || sceneStage_ != 1) return;  // another change took over
        sceneStage_ = 2;
        if (!incoming_) return;
        incoming_->view_->visible = true;
        incoming_->view_->alpha = 0;
        TweenParams p;
        p.time = half;
        p.alpha = 1;
        p.onComplete = [this] { finishSceneTransition(); };
        sceneTween_ = effects_.to(incoming_->view_, p);
        // Without a tween there is no callback to end the change, and the stage would stay at 2.
        if (!sceneTween_) finishSceneTransition();
    };
    auto hideOld = [this] {
        if (!outgoing_) return;
        // Moved out before the handler runs, so that ending the change from inside it does not
        // hide the old scene twice.
        auto old = std::move(outgoing_);
        old->view_->visible = false;
        resetView(*old->view_);
        old->hide(eventOf(ScenePhase::did, currentParams_));
    };
    if (outgoing_) {
        TweenParams p;
        p.time = half;
        p.alpha = 0;
        p.onComplete = [hideOld, fadeIn] {
            hideOld();
            fadeIn();
        };
        sceneTween_ = effects_.to(outgoing_->view_, p);
        if (!sceneTween_) p.onComplete();
    } else {
        // The old scene was removed first: its half passes over an empty
        // screen, so the new one still comes on after the whole time.
        TweenParams p;
        // The tween is only a timer here: its view is invisible, and fadeIn sets the alpha to 0
        // itself.
        p.time = half;
        p.alpha = 0;
        p.onComplete = fadeIn;
        sceneTween_ = effects_.to(incoming_->view_, p);
        if (!sceneTween_) fadeIn();
    }
    return true;
}

// Ends a change from either stage. In stage 1 the old scene still gets its did hide, before the
// new one's did show; in stage 2 it has had it and only the show is left.
void SceneManager::finishSceneTransition() {
    if (sceneStage_ == 0) return;
    effects_.cancel(sceneTween_);
    sceneTween_ = {};
    if (outgoing_) {
        auto old = std::move(outgoing_);
        old->view_->visible = false;
        resetView(*old->view_);
        old->hide(eventOf(ScenePhase::did, currentParams_));
    }
    // Back to 0 before the show handler, which may then start the next change without ending this
    // one again.
    sceneStage_ = 0;
    if (auto next = std::move(incoming_)) {
        next->view_->visible = true;
        resetView(*next->view_);
        next->show(eventOf(ScenePhase::did, currentParams_));
    }
}

bool SceneManager::removeScene(const std::string& name) {
    auto scene = getScene(name);
    if (!scene) return false;
    if (scene == overlay_ || scene == closingOverlay_) {
        closeOverlayNow();
        return true;
    }
    // A scene in the middle of a change gets its did event before it is destroyed. Removing the
    // current scene otherwise sends no hide and leaves no current scene, so the next gotoScene has
    // nothing to fade out.
    if (sceneStage_ != 0 && (scene == outgoing_ || scene == incoming_)) finishSceneTransition();
    destroyScene(scene);
    return true;
}

// ---- the overlay ----

bool SceneManager::showOverlay(const std::string& name, OverlayOptions options) {
    if (!isRegistered(name)) return false;
    if (current_ && current_->name() == name) return false;
    // The old overlay goes completely before the new one is made.
    if (overlay_ || closingOverlay_) closeOverlayNow();
    if (getScene(name)) return false;  // loaded as a plain scene

    overlayParams_ = options.params;
    Scene* parent = current_.get();
    auto factory = factories_.find(name);
    std::shared_ptr<Scene> scene = factory->second();
    if (!scene) return false;
    scene->name_ = name;
    scene->manager_ = this;
    scene->view_ = Group::create();
    loaded_[name] = scene;
    // Made the open overlay before create, so its handlers can already close it; the comparisons
    // after each handler catch that.
    overlay_ = scene;
    overlayModal_ = options.isModal;
    overlayLayer_->insert(scene->view_);
    if (options.isModal) touch_.setModalBarrier(scene->view_);
    scene->create(eventOf(ScenePhase::did, overlayParams_, parent));
    if (overlay_ != scene) return true;  // closed from its own create
    scene->show(eventOf(ScenePhase::will, overlayParams_, parent));
    if (overlay_ != scene) return true;

    auto& view = *scene->view_;
    if (options.effect == SceneEffect::none || options.time <= 0) {
        scene->show(eventOf(ScenePhase::did, overlayParams_, parent));
        return true;
    }
    TweenParams p;
    p.time = options.time;
    p.alpha = 1;
    view.alpha = 0;
    if (options.effect == SceneEffect::zoomInOutFade) {
        const double s = 0.001;
        view.xScale = view.yScale = s;
        // Scaling works from the view's origin, so this offset keeps the middle in place. With a
        // content width of 1000, x is 500 * 0.999 = 499.5, and the middle lands at 499.5 + 500 *
        // 0.001 = 500.
        view.x = contentWidth_ / 2 * (1 - s);
        view.y = contentHeight_ / 2 * (1 - s);
        p.x = 0;
        p.y = 0;
        p.xScale = 1;
        p.yScale = 1;
    }
    // Held weakly, so that a pending effect does not keep a closed overlay alive.
    std::weak_ptr<Scene> weak = scene;
    p.onComplete = [this, weak] {
        auto s = weak.lock();
        // An empty handle tells hideOverlay that the opening is over, so it does not send the did
        // show a second time.
        overlayTween_ = {};
        if (s && s == overlay_) s->show(eventOf(ScenePhase::did, overlayParams_, current_.get()));
    };
    overlayTween_ = effects_.to(scene->view_, p);
    return true;
}

void SceneManager::hideOverlay(SceneEffect effect, Ms time) {
    if (!overlay_) return;
    // There is room for one closing overlay only, so an earlier one must be gone first.
    if (closingOverlay_) finishOverlayHide();
    auto scene = overlay_;
    Scene* parent = current_.get();
    // An overlay closed before its opening effect ended still gets its show did.
    if (overlayTween_) {
        effects_.cancel(overlayTween_);
        overlayTween_ = {};
        resetView(*scene->view_);
        scene->show(eventOf(ScenePhase::did, overlayParams_, parent));
        if (overlay_ != scene) return;
    }
    // Moved from open to closing before the handler runs. If the handler opens another overlay,
    // showOverlay finishes this one, and the check below sees that it is gone.
    overlay_ = nullptr;
    closingOverlay_ = scene;
    scene->hide(eventOf(ScenePhase::will, overlayParams_, parent));
    if (closingOverlay_ != scene) return;  // its handler opened another overlay
    if (effect == SceneEffect::none || time <= 0) {
        finishOverlayHide();
        return;
    }
    TweenParams p;
    p.time = time;
    p.alpha = 0;
    if (effect == SceneEffect::zoomInOutFade) {
        const double s = 0.001;
        p.xScale = s;
        p.yScale = s;
        p.x = contentWidth_ / 2 * (1 - s);
        p.y = contentHeight_ / 2 * (1 - s);
    }
    p.onComplete = [this] {
        closingTween_ = {};
        finishOverlayHide();
    };
    closingTween_ = effects_.to(scene->view_, p);
    // Without a tween nothing would call back, and the overlay would stay half closed.
    if (!closingTween_) finishOverlayHide();
}

void SceneManager::finishOverlayHide() {
    // Taken out first, so a nested call from the handlers below finds nothing to finish.
    auto scene = std::move(closingOverlay_);
    if (!scene) return;
    effects_.cancel(closingTween_);
    closingTween_ = {};
    // A modal barrier stands through the closing effect and is lifted only here, unless another
    // overlay is open by then.
    if (!overlay_) touch_.setModalBarrier(nullptr);
    scene->hide(eventOf(ScenePhase::did, overlayParams_, current_.get()));
    destroyScene(scene);
}

// Skips the effects but not the events: an overlay still opening gets its did show, then will
// hide, did hide and destroy, before this returns.
void SceneManager::closeOverlayNow() {
    if (closingOverlay_) finishOverlayHide();
    if (overlay_) {
        hideOverlay(SceneEffect::none, 0);
        if (closingOverlay_) finishOverlayHide();
    }
}

// One set of effects carries scene changes and overlays alike, so this call moves both on.
void SceneManager::update(Ms now) { effects_.update(now); }

}  // namespace engine
