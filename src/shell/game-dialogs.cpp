/*
 * Builds the game's dialogs and carries out what their buttons do. A builder makes a record with
 * newDialog, adds the frame, then the text and the buttons, whose actions are bound to that
 * dialog. Shared helpers leave for the menu, start another game, or hide a dialog under a help
 * page or a second dialog and show it again through a close callback. Choosing a mode runs from
 * chooseMode through an optional confirmation and the Frenzy energy check to the caller's
 * gameModeSelected.
 */
#include "shell/game-dialogs.h"

#include "levels/level-manager.h"
#include "platform/engine.h"
#include "platform/image-sheet.h"
#include "platform/rich-text.h"
#include "platform/text.h"
#include "platform/widget-check-box.h"
#include "player/analytics.h"
#include "shell/modal-scene.h"

namespace {

// Positions count from the board's centre with y growing downwards, so half the height is the
// bottom edge. A board 300 high gives 120.
double bottomY(const DialogRecord& d) { return d.boardHeight() / 2 - 30; }

// How far the buttons along the bottom keep inside the board's side edges,
// clear of its rim.
constexpr double kButtonInset = 20;

// A button's width in content units, from its frame: the word buttons differ
// in size between languages, so buttons placed by an edge are placed by it.
double frameWidth(DialogHandler& h, const std::string& sheetKey, std::string_view frame) {
    auto sheet = h.context().sheets.sheet(sheetKey);
    const engine::SheetFrame* f = sheet ? sheet->frame(frame) : nullptr;
    // With the sheet or frame missing the width counts as 0, and addBottomButtons then centres the
    // button on the inset line itself.
    return f ? f->contentWidth() : 0;
}

std::string lookup(DialogHandler& h, std::string_view english) { return h.context().text.lookup(english); }

void setDefaultTitle(DialogHandler& h, ModalRecord& params, std::string_view english) {
    // A title given by the caller wins. The default is written into the shared record, so it must
    // be set before addDialogFrame draws the title.
    if (params.title.empty()) params.title = lookup(h, english);
}

}  // namespace

std::shared_ptr<engine::Text> dialogText(ShellContext& ctx, const std::string& text, double width,
                                         engine::Color color) {
    return engine::Text::create({.text = text,
                                 .font = ctx.fonts.DIALOG_TEXT_FONT,
                                 .fontSize = DIALOG_TEXT_FONT_SIZE,
                                 .width = width,
                                 .align = engine::TextAlign::center,
                                 .color = color},
                                ctx.engine.textMeasurer());
}

namespace {

// The rich-text body of the game-over, replay and message dialogs.
void addRichBody(DialogHandler& h, DialogRecord& dialog, const std::string& markup) {
    auto body = engine::RichText::create({.text = markup,
                                          .font = h.context().fonts.DIALOG_TEXT_FONT,
                                          .fontSize = DIALOG_TEXT_FONT_SIZE,
                                          .width = dialog.boardWidth() * 0.8,
                                          .color = {1, 1, 1, 1}});
    // Anchored at its top left corner, so text of any length starts at the same place and grows
    // downwards.
    body->anchorX = 0;
    body->anchorY = 0;
    body->setPosition(-130, -50);
    dialog.group->insert(body);
}

// Shows a dialog that hid itself under another again.
std::function<void()> showAgain(const DialogPtr& dialog) {
    // Weak, because the callback is stored in another dialog's or page's record and should not
    // keep the hidden dialog alive. If that dialog is gone, the call does nothing.
    std::weak_ptr<DialogRecord> weak = dialog;
    return [weak] {
        if (auto d = weak.lock()) d->group->visible = true;
    };
}

void leaveForMenu(DialogHandler& h, const DialogPtr& dialog, bool hard) {
    ShellContext& ctx = h.context();
    // The game is ended and destroyed before its scene is removed, and the dialog closes in
    // between, so the fade to the menu starts with all three gone. `hard` is passed on to endGame.
    ctx.game.endGame(hard);
    ctx.game.destroy();
    h.closeDialog(dialog);
    auto& scenes = ctx.engine.scenes();
    const std::string current = scenes.currentSceneName();
    // An empty name means that there is no current scene to remove.
    if (!current.empty()) scenes.removeScene(current);
    scenes.gotoScene(kMenuScene, {.effect = engine::SceneEffect::fade, .time = 2000});
}

void playAgain(DialogHandler& h, const DialogPtr& dialog) {
    // The dialog closes before the old game ends and the new one starts, so the new game does not
    // begin under it.
    h.closeDialog(dialog);
    h.context().game.endGame(false);
    h.context().game.newGame();
}

// Opens a help page over the dialog, which shows again when it closes.
void openHelpOver(DialogHandler& h, const DialogPtr& dialog, const std::string& id, GameMode mode) {
    // Hidden before the page opens. The page's onClose shows it again, or the branch below does
    // when no page opened.
    dialog->group->visible = false;
    auto record = std::make_shared<ModalRecord>();
    record->target = "help";
    record->id = id;
    record->mode = mode;
    record->onClose = showAgain(dialog);
    if (!h.modal || !h.modal->showScene(record, false)) {
        // No help page in this build: the dialog stays as it was.
        dialog->group->visible = true;
    }
}

const char* modeButtonFrame(GameMode mode) {
    switch (mode) {
        case GameMode::GAME_MODE_60S:
            return "FRENZY_BUTTON";
        case GameMode::GAME_MODE_RELAPSE:
            return "PANIC_BUTTON";
        // Covers the Tumbrix mode and any mode without a button of its own.
        default:
            return "TUMBRIX_BUTTON";
    }
}

bool canContinueSaved(GameData& data, GameMode mode) {
    auto saved = data.loadGame(gameModeNumber(mode));
    // A save can be continued only when its level data is an object not flagged as game over. A
    // Frenzy save must also not stand at a completed level; the other modes ignore that flag. A
    // missing flag reads as false, so it does not rule the save out.
    if (!saved || !saved->levelData.is_object()) return false;
    if (recordFlag(saved->levelData, "isGameOver", false)) return false;
    if (mode == GameMode::GAME_MODE_60S && recordFlag(saved->levelData, "levelCompleted", false)) return false;
    return true;
}

// The caller passes the closing tag together with any words that follow the value, so that the
// whole piece can fill a single placeholder.
std::string highlighted(const std::string& value, std::string_view close) {
    return std::string(TEXT_HIGHLIGHT_COLOR) + value + std::string(close);
}

std::string outOfEnergyIntro(const TextLookup& text) {
    // The 15 minutes are written out here rather than asked of the energy manager, so this text
    // does not follow a change of the recharge interval.
    return text.lookup("You have run out of energy bolts which are required to play the Frenzy mode.") + "<br/><br/>" +
           fillPlaceholder(text.lookup("Extra energy bolts are awarded every %s minutes"), "15") + ".<br/><br/>";
}

}  // namespace

// One button in the middle, or two: the first starting, the second ending
// kButtonInset inside the board's sides, whatever the language makes their
// widths.
void addBottomButtons(DialogHandler& h, DialogRecord& dialog, std::initializer_list<BottomButton> buttons) {
    const double y = bottomY(dialog);
    if (buttons.size() == 1) {
        const BottomButton& only = *buttons.begin();
        h.addButton(dialog, only.name, "localized", only.frame, 0, y, only.action);
        return;
    }
    // From here on the list must hold at least two entries: an empty one would be read past its
    // end, and a third would be ignored.
    const double half = dialog.boardWidth() / 2 - kButtonInset;
    const BottomButton& left = *buttons.begin();
    const BottomButton& right = *(buttons.begin() + 1);
    // Buttons are placed by their centre, hence half the width. On a board 300 wide, half is 130,
    // so a button 100 wide sits at -80 and spans -130 to -30.
    h.addButton(dialog, left.name, "localized", left.frame, -half + frameWidth(h, "localized", left.frame) / 2, y,
                left.action);
    h.addButton(dialog, right.name, "localized", right.frame, half - frameWidth(h, "localized", right.frame) / 2, y,
                right.action);
}

std::string noEnergyText(const TextLookup& text, const std::string& timeToNextBolt) {
    // The words after the time go into the placeholder with it, behind the closing tag, because
    // the looked-up sentence ends at its placeholder.
    return outOfEnergyIntro(text) + fillPlaceholder(text.lookup("You have about  %s "),
                                                    highlighted(timeToNextBolt, "</span>" + text.lookup(" to go...")));
}

std::string replayText(const TextLookup& text, int energy, const std::string& timeToNextBolt) {
    if (energy > 0) {
        // The whole sentence is chosen by number, so each form is looked up on its own: 1 takes
        // the singular, 2 and more the plural.
        const char* line = energy == 1 ? textKey("You have&nbsp; %s &nbsp; energy bolt remaining.")
                                       : textKey("You have&nbsp; %s &nbsp; energy bolts remaining.");
        return fillPlaceholder(text.lookup(line), highlighted(std::to_string(energy), "</span>")) + "<br/><br/>" +
               text.lookup("Would you like to use an energy bolt for a replay?");
    }
    // Without a bolt the text explains the wait instead of offering a replay, matching the missing
    // retry button in createReplay60sModeDialog.
    return outOfEnergyIntro(text) +
           fillPlaceholder(text.lookup("You have about &nbsp; %s &nbsp;"),
                           highlighted(timeToNextBolt, " </span> " + text.lookup(" to go...")));
}

void addSoundSwitches(DialogHandler& h, DialogRecord& dialog) {
    ShellContext& ctx = h.context();
    struct Switch {
        const char* label;
        const char* key;
        double y;
    };
    for (const Switch& s :
         {Switch{textKey("Ambient Music"), "music", -35}, Switch{textKey("Sound Effects"), "sfx", 15}}) {
        auto label = engine::Text::create({.text = lookup(h, s.label),
                                           .font = ctx.fonts.DIALOG_TEXT_FONT,
                                           .fontSize = DIALOG_TEXT_FONT_SIZE,
                                           .align = engine::TextAlign::right,
                                           .color = DIALOG_TEXT_COLOR},
                                          ctx.engine.textMeasurer());
        label->anchorX = 1;
        label->setPosition(-10, s.y);
        dialog.group->insert(label);
        // Copied into a string that the callbacks can own, since they outlive this pass of the
        // loop.
        const std::string key = s.key;
        auto apply = [&ctx, key](bool on) {
            // Stored before the audio is told, because AppSoundConfig reads the switches back from
            // gameConfig.
            ctx.records.gameConfig[key] = on;
            ctx.sound.onSoundOptionChanged();
        };
        // The box starts from the stored switch and shows on when the configuration has none. A
        // change by the player goes through apply.
        auto box = engine::CheckBox::create(ctx.engine, ctx.sheets.sheet("dialog"),
                                            recordFlag(ctx.records.gameConfig, key, true), apply);
        box->setPosition(40, s.y);
        dialog.group->insert(box);
        std::weak_ptr<engine::CheckBox> weakBox = box;
        // Gives the driver the same switch by name. The box is held weakly, so the action does not
        // keep it alive, and apply gets the state the box reports after the change.
        h.addAction(dialog, key, [weakBox, apply] {
            if (auto b = weakBox.lock()) {
                b->setState(!b->isOn());
                apply(b->isOn());
            }
        });
    }
}

DialogPtr createOptionsDialog(DialogHandler& h, const ModalRecordPtr& params) {
    setDefaultTitle(h, *params, textKey("Options"));
    DialogPtr dialog = h.newDialog(params, "options");
    h.addDialogFrame(*dialog);
    addSoundSwitches(h, *dialog);
    return dialog;
}

DialogPtr createPauseDialog(DialogHandler& h, const ModalRecordPtr& params) {
    setDefaultTitle(h, *params, textKey("Game Paused"));
    DialogPtr dialog = h.newDialog(params, "pause");
    h.addDialogFrame(*dialog);
    addSoundSwitches(h, *dialog);
    addBottomButtons(h, *dialog,
                     {{"menu", "dialog/MENU_BUTTON",
                       withDialog(dialog,
                                  [&h](const DialogPtr& d) {
                                      // The ended game is not resumed.
                                      if (h.currentParams()) h.currentParams()->onSceneClose = nullptr;
                                      // The close callback has to be cleared before this call,
                                      // since leaveForMenu closes the dialog. Only the pause
                                      // dialog asks for the hard end; the game-over and replay
                                      // dialogs pass false.
                                      leaveForMenu(h, d, true);
                                  })},
                      {"help", "dialog/HELP_BUTTON", withDialog(dialog, [&h](const DialogPtr& d) {
                           h.context().analytics.logEvent("design", {.event_id = "Clicked:help"});
                           openHelpOver(h, d, "gameHelp", GameMode::GAME_MODE_TUMBRIX);
                       })}});
    return dialog;
}

namespace {

// The energy check of Frenzy: with no bolt left the game modes hide and the
// "No Energy!" message opens over them; true when it did.
bool energyCheckFails(DialogHandler& h, const DialogPtr& modes, GameMode mode) {
    ShellContext& ctx = h.context();
    // Only Frenzy needs a bolt, so the other modes pass without a look at the energy. One bolt is
    // enough.
    if (mode != GameMode::GAME_MODE_60S || ctx.energy.getEnergy() >= 1) return false;
    auto record = std::make_shared<ModalRecord>();
    record->title = lookup(h, "No Energy!");
    record->text = noEnergyText(ctx.text, ctx.energy.getRechargeRemainingTime(ctx.text));
    // Closing the message brings the hidden game modes back, so the player can pick another mode.
    record->dialogCloseCallback = showAgain(modes);
    DialogPtr message = createMessageDialog(h, record);
    // createMessageDialog names its dialogs "message"; the kind is changed before the push so that
    // stackKinds tells this one apart.
    message->kind = "noEnergy";
    h.pushDialog(message, modes);
    return true;
}

void proceed(DialogHandler& h, const DialogPtr& modes, const ModalRecordPtr& params, GameMode mode, bool resume,
             bool skipCheck) {
    // A resumed game needs no bolt, and chooseMode sets skipCheck when it has already made the
    // check. For a new Frenzy game with 0 bolts the message opens and gameModeSelected is not
    // called.
    if (!skipCheck && !resume && energyCheckFails(h, modes, mode)) return;
    if (params->gameModeSelected) {
        // Called from a copy, so the function stays alive even if the record's own is replaced or
        // released during the call.
        auto selected = params->gameModeSelected;
        selected(mode, resume);
    }
}

void chooseMode(DialogHandler& h, const DialogPtr& modes, GameMode mode) {
    ShellContext& ctx = h.context();
    // Keeps the record at hand for the callback and for the call after closeDialog, whatever
    // closing does to the dialog.
    const ModalRecordPtr params = modes->params;
    // With a save to continue, the question comes first and the energy check waits for the answer,
    // because continuing needs no bolt.
    if (canContinueSaved(ctx.gameData, mode)) {
        auto record = std::make_shared<ModalRecord>();
        record->mode = mode;
        record->dialogCloseCallback = showAgain(modes);
        // If the game modes dialog is gone by the time of the answer, the answer starts nothing.
        std::weak_ptr<DialogRecord> weak = modes;
        DialogHandler* handler = &h;
        record->newGameConfirmationCallback = [handler, weak, params, mode](bool resume) {
            auto d = weak.lock();
            if (d) proceed(*handler, d, params, mode, resume, false);
        };
        h.pushDialog(createNewGameConfirmationDialog(h, record), modes);
        return;
    }
    // Checked before the close, because the message is pushed over the game modes dialog and shows
    // it again afterwards.
    if (energyCheckFails(h, modes, mode)) return;
    h.closeDialog(modes);
    // The last argument skips the energy check, which has just passed; repeated here, a failure
    // would push its message over a dialog already closed.
    proceed(h, modes, params, mode, false, true);
}

}  // namespace

DialogPtr createGameModesDialog(DialogHandler& h, const ModalRecordPtr& params) {
    setDefaultTitle(h, *params, textKey("Select Game Mode"));
    DialogPtr dialog = h.newDialog(params, "gameModes");
    h.addDialogFrame(*dialog);
    const GameMode modes[] = {GameMode::GAME_MODE_60S, GameMode::GAME_MODE_TUMBRIX, GameMode::GAME_MODE_RELAPSE};
    // The rows lie 48 apart, at -35, 13 and 61.
    double y = -35;
    for (GameMode mode : modes) {
        const std::string word = gameModeWord(mode);
        // Each row has two buttons, named for the driver by the mode's word: the bare word picks
        // the mode, and "info-" before it opens the mode's help.
        h.addButton(*dialog, "info-" + word, "dialog", "INFORMATION_BUTTON", -70, y,
                    withDialog(dialog, [&h, mode, word](const DialogPtr& d) {
                        h.context().analytics.logEvent("design", {.event_id = "Clicked:gamemodeHelp", .mode = word});
                        openHelpOver(h, d, "gameModeDesc", mode);
                    }));
        h.addButton(*dialog, word, "dialog", modeButtonFrame(mode), 10, y,
                    withDialog(dialog, [&h, mode](const DialogPtr& d) { chooseMode(h, d, mode); }));
        y += 48;
    }
    return dialog;
}

DialogPtr createNewGameConfirmationDialog(DialogHandler& h, const ModalRecordPtr& record) {
    // Set outright, not as a default, so a title already in the record is replaced by the mode's
    // name.
    record->title = record->mode == GameMode::GAME_MODE_60S       ? "Frenzy"
                    : record->mode == GameMode::GAME_MODE_RELAPSE ? "Panic"
                                                                  : "Tumbrix";
    DialogPtr dialog = h.newDialog(record, "newGameConfirmation");
    h.addDialogFrame(*dialog);
    ShellContext& ctx = h.context();
    auto text = dialogText(ctx, lookup(h, "Continue the previous game\nor start a new game?"), dialog->boardWidth() * 0.8);
    text->setPosition(0, -10);
    dialog->group->insert(text);
    auto answerWith = [&h, dialog](bool resume) {
        // The returned action holds the dialog weakly, because the dialog's own button list stores
        // it; a strong pointer there would form a cycle and the dialog would never be freed.
        std::weak_ptr<DialogRecord> weak = dialog;
        return [&h, weak, resume] {
            auto d = weak.lock();
            if (!d) return;
            // Copied before the close and called after it, so the confirmation is out of the way
            // when proceed may push the energy message over the game modes.
            auto callback = d->params->newGameConfirmationCallback;
            h.closeDialog(d);
            if (callback) callback(resume);
        };
    };
    // New Game ends 20 units inside the board's right edge, and Continue
    // starts as far inside its left edge, off the rim.
    addBottomButtons(h, *dialog,
                     {{"continue", "dialog/CONTINUE_BUTTON", answerWith(true)},
                      {"newGame", "dialog/NEW_GAME_BUTTON", answerWith(false)}});
    return dialog;
}

DialogPtr createGameOverDialog(DialogHandler& h, const ModalRecordPtr& params) {
    DialogPtr dialog = h.newDialog(params, "gameOver");
    h.addDialogFrame(*dialog);
    // handleBackButton closes a dialog only when its close button shows, so hiding it also stops
    // the back key and leaves the player the buttons below. The frame must exist first, as it
    // creates the button.
    dialog->closeBtn->visible = false;
    addRichBody(h, *dialog, params->text);
    auto again = withDialog(dialog, [&h](const DialogPtr& d) { playAgain(h, d); });
    auto menu = withDialog(dialog, [&h](const DialogPtr& d) { leaveForMenu(h, d, false); });
    // canContinue wins over canRetry when both are set. Continue and retry run the same action,
    // which ends the old game and starts a new one; only the frame and the choice of a menu button
    // differ.
    if (params->canContinue) {
        addBottomButtons(h, *dialog, {{"continue", "dialog/CONTINUE_BUTTON", again}});
    } else if (params->canRetry) {
        addBottomButtons(h, *dialog, {{"menu", "dialog/MENU_BUTTON", menu}, {"retry", "dialog/RETRY_BUTTON", again}});
    } else {
        addBottomButtons(h, *dialog, {{"menu", "dialog/MENU_BUTTON", menu}});
    }
    return dialog;
}

DialogPtr createReplay60sModeDialog(DialogHandler& h, const ModalRecordPtr& params) {
    DialogPtr dialog = h.newDialog(params, "replay60sMode");
    h.addDialogFrame(*dialog);
    // As in the game-over dialog, this leaves the buttons as the way out, for the back key as
    // well.
    dialog->closeBtn->visible = false;
    ShellContext& ctx = h.context();
    // Read once, so that the text and the choice of buttons rest on the same number even if a bolt
    // arrives in between.
    const int energy = ctx.energy.getEnergy();
    addRichBody(h, *dialog, replayText(ctx.text, energy, ctx.energy.getRechargeRemainingTime(ctx.text)));
    auto menu = withDialog(dialog, [&h](const DialogPtr& d) { leaveForMenu(h, d, false); });
    if (energy > 0) {
        addBottomButtons(
            h, *dialog,
            {{"menu", "dialog/MENU_BUTTON", menu},
             {"retry", "dialog/RETRY_BUTTON", withDialog(dialog, [&h](const DialogPtr& d) { playAgain(h, d); })}});
    } else {
        // Without a bolt there is no retry, and the menu button stands alone in the middle.
        addBottomButtons(h, *dialog, {{"menu", "dialog/MENU_BUTTON", menu}});
    }
    return dialog;
}

DialogPtr createMessageDialog(DialogHandler& h, const ModalRecordPtr& record) {
    DialogPtr dialog = h.newDialog(record, "message");
    h.addDialogFrame(*dialog);
    // Without a record the body is empty text.
    addRichBody(h, *dialog, record ? record->text : std::string());
    return dialog;
}

// The confirmation is not registered: chooseMode builds it and pushes it over the game modes
// itself, as energyCheckFails does with its message. An id not named here gets the message dialog.
void registerGameDialogs(DialogHandler& h) {
    h.registerBuilder("options", createOptionsDialog);
    h.registerBuilder("pause", createPauseDialog);
    h.registerBuilder("gameModes", createGameModesDialog);
    h.registerBuilder("gameOver", createGameOverDialog);
    h.registerBuilder("replay60sMode", createReplay60sModeDialog);
    h.setFallbackBuilder(createMessageDialog);
}
