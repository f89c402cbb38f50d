/*
 * Darkens the screen and passes the overlay's scene events to handlers it looks up but does not
 * own. create opens the record's handler as the control one, which alone receives show and hide; a
 * handler opened later with isControl false becomes the second and comes first for the back key.
 * When the overlay goes, the second is destroyed before the first.
 */
#include "shell/modal-scene.h"

#include <any>

ModalRecordPtr modalRecordOf(const engine::SceneEvent& event) {
    if (!event.params) return nullptr;
    // The pointer form of any_cast gives null for another type instead of throwing, so parameters
    // such as GameSceneParams also end in a null record.
    if (auto p = std::any_cast<ModalRecordPtr>(event.params)) return *p;
    return nullptr;
}

ModalScene::ModalScene(engine::SceneManager& scenes, HandlerLookup handlers, double viewWidth, double viewHeight,
                       double centerX, double centerY)
    : scenes_(scenes),
      handlers_(std::move(handlers)),
      viewWidth_(viewWidth),
      viewHeight_(viewHeight),
      centerX_(centerX),
      centerY_(centerY) {}

std::string ModalScene::handlerTarget(const std::string& target) {
    if (target == "help" || target == "shop" || target == "lucky-spin") return target;
    return "dialog";
}

void ModalScene::create(const engine::SceneEvent& event) {
    params_ = modalRecordOf(event);
    darkBg_ = engine::Rect::create(viewWidth_, viewHeight_);
    darkBg_->setFillColor(0, 0, 0, 0.7);
    darkBg_->setPosition(centerX_, centerY_);
    view().insert(darkBg_);
    if (params_) showScene(params_, true);
}

ModalHandler* ModalScene::showScene(const ModalRecordPtr& params, bool isControl) {
    if (!params) return nullptr;
    ModalHandler* h = handlers_ ? handlers_(handlerTarget(params->target)) : nullptr;
    if (!h) return nullptr;
    h->isControlScene = isControl;
    h->target = params->target;
    h->modal = this;
    // The slot is filled before create runs, so a call back into this scene from there, such as
    // onHandlerClosed, already finds the handler.
    if (isControl) {
        handler_ = h;
    } else {
        secondHandler_ = h;
    }
    h->create(params, view());
    return h;
}

void ModalScene::show(const engine::SceneEvent& event) {
    if (handler_) handler_->show(event, view());
}

void ModalScene::hide(const engine::SceneEvent& event) {
    if (handler_) handler_->hide(event, view());
}

void ModalScene::destroy(const engine::SceneEvent& event) {
    if (darkBg_) darkBg_->removeSelf();
    darkBg_.reset();
    ModalHandler* h = handler_;
    ModalHandler* second = secondHandler_;
    // Emptied before the handlers are told, so an onHandlerClosed made from inside their destroy
    // matches nothing.
    handler_ = nullptr;
    secondHandler_ = nullptr;
    // The overlay goes with both its handlers: a question left open over the
    // wheel would otherwise stay on the dialog stack into the next opening.
    if (second && second != h) {
        second->destroy(event, view());
        // Handlers are shared instances: the pointer is cleared only while it still names this
        // overlay, not one that has taken the handler since.
        if (second->modal == this) second->modal = nullptr;
    }
    if (h) {
        h->destroy(event, view());
        if (h->modal == this) h->modal = nullptr;
    }
}

// Frees only the second slot, after which the back key reaches the control handler again. The
// control handler keeps its slot until destroy.
void ModalScene::onHandlerClosed(ModalHandler* h) {
    if (h && h == secondHandler_) {
        secondHandler_ = nullptr;
        if (h->modal == this) h->modal = nullptr;
    }
}

// A second handler keeps the key from the first even when it ignores it, as all but help do. As
// control handlers, help and the wheel get no back key.
void ModalScene::handleBackButton() {
    if (secondHandler_) {
        if (secondHandler_->target == "help") secondHandler_->onBackKey();
        return;
    }
    if (!handler_) return;
    if (handler_->target == "shop") {
        handler_->onBackKey();
    } else if (handlerTarget(handler_->target) == "dialog") {
        handler_->onBackKey();
    }
}

void ModalScene::close() {
    // closing_ is not reset, so a repeated call during the 300 ms transition does nothing.
    if (closing_) return;
    closing_ = true;
    // Only close the overlay this scene still is.
    if (scenes_.overlay().get() == this) {
        scenes_.hideOverlay(engine::SceneEffect::zoomInOutFade, 300);
    }
}
