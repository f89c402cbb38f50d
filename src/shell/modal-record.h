#pragma once
// ModalRecord: the record of one opening of the overlay, or of a dialog a
// dialog pushes over itself: the shared ModalParams and the fields and
// callbacks of the shell's own openers.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "levels/dialog-opener.h"

// One option of the rating prompt: its id and its frame on the dialog sheet.
struct AppRaterOption {
    int id = 0;
    std::string frame;
    bool operator==(const AppRaterOption&) const = default;
};

namespace engine {
class DisplayObject;
}

// What the prize wheel reports to: where it stopped (the listener answers
// with prepareNewSpin for another spin or done to end), and Continue.
class LuckySpinListener {
public:
    virtual ~LuckySpinListener() = default;
    virtual void luckySpinStopped(double angle, std::function<void()> prepareNewSpin, std::function<void()> done) = 0;
    // The player pressed Continue (a wheel that never finishes has none).
    virtual void luckySpinClosed() {}
};

struct ModalRecord : ModalParams {
    ModalRecord() = default;
    explicit ModalRecord(ModalParams base) : ModalParams(std::move(base)) {}

    // Called whenever the dialog built from this record is destroyed.
    std::function<void()> dialogCloseCallback;
    // The game-modes dialog's answer: the mode and whether to continue.
    std::function<void(GameMode mode, bool resume)> gameModeSelected;
    // The new-game confirmation's answer: continue (true) or a new game.
    std::function<void(bool resume)> newGameConfirmationCallback;
    std::function<void()> onSelectedLanguage;
    // The rating prompt: the options it opened with, the options left now,
    // and the answer to a used option with the prompt's refresh.
    std::vector<AppRaterOption> raterOptions;
    std::function<std::vector<AppRaterOption>()> availableRaterOptions;
    std::function<void(int id, std::function<void()> refresh)> onClick;
    // The daily gift's dialog: the box chosen (1, 2 or 3).
    std::function<void(int box)> onBonusBoxClick;
    bool fromMenu = false;
    bool isLargeBoard = false;
    // The prize wheel's listener (its owner keeps it), and whether it shows
    // the welcome pack's bags.
    std::weak_ptr<LuckySpinListener> listener;
    bool bonusPack = false;
    // The welcome pack's confirmation: the bag it shows (its opener's, kept
    // when Yes hands it on) and the two answers.
    std::shared_ptr<engine::DisplayObject> packIcon;
    std::function<void()> onAwardConfirmedYes;
    std::function<void()> onAwardConfirmedNo;
};

using ModalRecordPtr = std::shared_ptr<ModalRecord>;
