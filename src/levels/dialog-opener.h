#pragma once
// DialogOpener: opens the overlay scene with its record. The overlay and its
// dialogs implement it; the default opens nothing.

#include <functional>
#include <string>

#include "levels/game-mode.h"

// The record every opening of the overlay carries. `target` picks the
// handler ("help", "dialog", ...), `id` the dialog.
struct ModalParams {
    std::string target;
    std::string id;
    std::string title;
    std::string text;
    GameMode mode = GameMode::GAME_MODE_TUMBRIX;
    bool canContinue = false;
    bool canRetry = false;
    std::function<void()> onConfirmedYes;
    std::function<void()> onConfirmedNo;
    std::function<void()> onSceneClose;
    std::function<void()> onClose;
};

struct OverlayOptions {
    std::string effect;  // empty: no effect
    int time = 0;        // ms
    bool isModal = true;
};

inline const OverlayOptions kDialogOverlay{"zoomInOutFade", 300, true};
inline const OverlayOptions kPlainModalOverlay{"", 0, true};

class DialogOpener {
public:
    virtual ~DialogOpener() = default;
    virtual void showOverlay(const std::string& /*scene*/, const OverlayOptions& /*options*/, ModalParams /*params*/) {}
};
