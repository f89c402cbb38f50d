#pragma once
// ModalHandler: the contract of the handlers the overlay hands its record to
// (dialogs, help, the wheel, the shop). Each is one shared instance, so one
// kind of handler is open at most once in the overlay.

#include <string>

#include "platform/scenes.h"
#include "shell/modal-record.h"

class ModalScene;

class ModalHandler {
public:
    virtual ~ModalHandler() = default;

    // Builds everything into the given group (the overlay's view).
    virtual void create(const ModalRecordPtr& params, engine::Group& group) = 0;
    // The overlay's scene events, each given before and after the transition.
    virtual void show(const engine::SceneEvent&, engine::Group&) {}
    virtual void hide(const engine::SceneEvent&, engine::Group&) {}
    // Removes everything (the overlay goes).
    virtual void destroy(const engine::SceneEvent&, engine::Group&) = 0;
    // What the back key does where the overlay's rules give it to this
    // handler: the help page's closeHelp, the shop's closeShop, the dialog
    // handler's handleBackButton.
    virtual void onBackKey() {}

    // Set by the overlay before create.
    bool isControlScene = false;
    std::string target;
    ModalScene* modal = nullptr;
};
