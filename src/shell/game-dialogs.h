#pragma once
// The dialogs that start, pause, end and restart games: options, pause,
// game modes (with its new-game confirmation and the "No Energy!" message),
// game over and the Frenzy replay; and the plain message dialog that any
// unknown id gets.

#include "platform/color.h"
#include "shell/dialog-handler.h"

namespace engine {
class Text;
}

// Registers every builder of this file with the handler.
void registerGameDialogs(DialogHandler& handler);

DialogPtr createOptionsDialog(DialogHandler& handler, const ModalRecordPtr& params);
DialogPtr createPauseDialog(DialogHandler& handler, const ModalRecordPtr& params);
DialogPtr createGameModesDialog(DialogHandler& handler, const ModalRecordPtr& params);
DialogPtr createNewGameConfirmationDialog(DialogHandler& handler, const ModalRecordPtr& record);
DialogPtr createGameOverDialog(DialogHandler& handler, const ModalRecordPtr& params);
DialogPtr createReplay60sModeDialog(DialogHandler& handler, const ModalRecordPtr& params);
DialogPtr createMessageDialog(DialogHandler& handler, const ModalRecordPtr& record);

// A word button ("dialog/..." of the localized sheet) along the bottom.
struct BottomButton {
    const char* name;
    const char* frame;
    std::function<void()> action;
};

// One button in the middle, or two: the first starting, the second ending
// inside the board's sides, whatever the language makes their widths.
void addBottomButtons(DialogHandler& handler, DialogRecord& dialog, std::initializer_list<BottomButton> buttons);

// Finds the dialog again from a button (the dialog owns its buttons, so they
// hold it weakly).
template <typename Fn>
std::function<void()> withDialog(const DialogPtr& dialog, Fn fn) {
    std::weak_ptr<DialogRecord> weak = dialog;
    return [weak, fn] {
        if (auto d = weak.lock()) fn(d);
    };
}

// A dialog's centred text in the dialog font, wrapped at `width`.
std::shared_ptr<engine::Text> dialogText(ShellContext& ctx, const std::string& text, double width,
                                         engine::Color color = {1, 1, 1, 1});

// The two sound check boxes ("music" and "sfx" for the driver).
void addSoundSwitches(DialogHandler& handler, DialogRecord& dialog);

// The texts the dialogs build, for their tests.
std::string noEnergyText(const TextLookup& text, const std::string& timeToNextBolt);
std::string replayText(const TextLookup& text, int energy, const std::string& timeToNextBolt);
