#pragma once
// ModalScene: the overlay scene "scripts.modal". It darkens the screen and
// hands its record to the handler its `target` picks; a second handler can
// open over the first inside the same overlay.

#include <functional>
#include <memory>

#include "platform/rect.h"
#include "platform/scenes.h"
#include "shell/modal-handler.h"

class ModalScene : public engine::Scene {
public:
    // The handler of a target ("dialog" for every target but "help", "shop"
    // and "lucky-spin"); null when the build has none.
    using HandlerLookup = std::function<ModalHandler*(const std::string& target)>;

    ModalScene(engine::SceneManager& scenes, HandlerLookup handlers, double viewWidth, double viewHeight,
               double centerX, double centerY);

    void create(const engine::SceneEvent& event) override;
    void show(const engine::SceneEvent& event) override;
    void hide(const engine::SceneEvent& event) override;
    void destroy(const engine::SceneEvent& event) override;

    // Opens the record's handler in this overlay, as the control handler or
    // as the second one; null when there is none for its target.
    ModalHandler* showScene(const ModalRecordPtr& params, bool isControl);
    void onHandlerClosed(ModalHandler* handler);
    void handleBackButton();
    // Closes the overlay with the zoom-and-fade over 300 ms.
    void close();
    bool isClosing() const { return closing_; }

    ModalHandler* handler() const { return handler_; }
    ModalHandler* secondHandler() const { return secondHandler_; }
    const ModalRecordPtr& params() const { return params_; }

    // The handler module's name for a target.
    static std::string handlerTarget(const std::string& target);

private:
    engine::SceneManager& scenes_;
    HandlerLookup handlers_;
    double viewWidth_, viewHeight_, centerX_, centerY_;
    std::shared_ptr<engine::Rect> darkBg_;
    ModalHandler* handler_ = nullptr;
    ModalHandler* secondHandler_ = nullptr;
    ModalRecordPtr params_;
    bool closing_ = false;
};

// The record an overlay was opened with (null when none was given).
ModalRecordPtr modalRecordOf(const engine::SceneEvent& event);
