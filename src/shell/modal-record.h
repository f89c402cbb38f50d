#pragma once
// ModalRecord: the record of one opening of the overlay, or of a dialog a
// dialog pushes over itself: the shared ModalParams and the fields and
// callbacks of the shell's own openers.

#include <functional>
#include <memory>

#include "levels/dialog-opener.h"

struct ModalRecord : ModalParams {
    ModalRecord() = default;
    explicit ModalRecord(ModalParams base) : ModalParams(std::move(base)) {}

    // Called whenever the dialog built from this record is destroyed.
    std::function<void()> dialogCloseCallback;
    // The game-modes dialog's answer: the mode and whether to continue.
    std::function<void(int mode, bool resume)> gameModeSelected;
    // The new-game confirmation's answer: continue (true) or a new game.
    std::function<void(bool resume)> newGameConfirmationCallback;
    std::function<void()> onSelectedLanguage;
    bool fromMenu = false;
    bool isLargeBoard = false;
};

using ModalRecordPtr = std::shared_ptr<ModalRecord>;
