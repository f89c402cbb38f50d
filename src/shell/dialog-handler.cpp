/*
 * Builds dialogs, draws them in an overlay's group and keeps them on a stack whose last entry is
 * the top dialog. create() looks up a builder by the record's id; the builder can use newDialog(),
 * addDialogFrame() and addButton(), and its result is pushed. A dialog leaves by closeDialog(),
 * which also sees to the overlay once the stack is empty, by takeDown(), which leaves the overlay
 * up, or by destroy(), when the overlay itself goes; all three end in destroyDialog(). Stack
 * positions count from 1, and 0 means not found.
 */
#include "shell/dialog-handler.h"

#include "platform/engine.h"
#include "platform/image.h"
#include "platform/text.h"
#include "shell/modal-scene.h"
#include "tvn/tvn-utils.h"

// 0 until addDialogFrame() has set the board, so a builder adds the frame before it lays out by
// these sizes.
double DialogRecord::boardWidth() const { return board ? board->width() : 0; }
double DialogRecord::boardHeight() const { return board ? board->height() : 0; }

DialogHandler::DialogHandler(ShellContext& context) : ctx_(context) {}

DialogHandler::~DialogHandler() = default;

void DialogHandler::registerBuilder(const std::string& id, Builder builder) { builders_[id] = std::move(builder); }

void DialogHandler::create(const ModalRecordPtr& params, engine::Group& group) {
    current_ = params;
    group_ = &group;
    auto it = builders_.find(params ? params->id : std::string());
    const Builder& build = it != builders_.end() ? it->second : fallback_;
    if (!build) return;
    DialogPtr dialog = build(*this, params);
    if (!dialog) return;
    dialog->id = params ? params->id : std::string();
    push(dialog);
}

void DialogHandler::push(const DialogPtr& dialog) {
    stack_.push(dialog);
    if (group_) group_->insert(dialog->group);
}

void DialogHandler::destroy(const engine::SceneEvent&, engine::Group& group) {
    // Only the overlay the dialogs are drawn in takes them down: an old
    // overlay going late never pops the stack of a newer one.
    if (&group != group_) return;
    while (auto top = stack_.pop()) destroyDialog(*top);
    group_ = nullptr;
    current_.reset();
}

DialogPtr DialogHandler::getTopDialog() const {
    auto top = stack_.getLast();
    return top ? *top : nullptr;
}

void DialogHandler::handleBackButton() {
    DialogPtr top = getTopDialog();
    if (top && top->closeBtn && top->closeBtn->visible) closeDialog(top);
}

DialogPtr DialogHandler::newDialog(ModalRecordPtr params, std::string kind) {
    auto dialog = std::make_shared<DialogRecord>();
    dialog->group = engine::Group::create();
    ctx_.tvn.setPos(dialog->group.get());
    // Builders read params without a check, so a null record is replaced by a default one.
    dialog->params = params ? std::move(params) : std::make_shared<ModalRecord>();
    dialog->kind = std::move(kind);
    return dialog;
}

void DialogHandler::addDialogFrame(DialogRecord& dialog) {
    const bool large = dialog.params->isLargeBoard;
    auto sheet = ctx_.sheets.sheet(large ? "help" : "dialog");
    auto board = engine::Image::fromSheet(sheet, large ? "HELP_BOARD" : "DIALOG_BOARD");
    dialog.group->insert(board);
    dialog.board = board;
    const double w = board->width();
    const double h = board->height();
    if (!dialog.params->title.empty()) {
        auto title = engine::Text::create({.text = dialog.params->title,
                                           .font = ctx_.fonts.DIALOG_TITLE_FONT,
                                           .fontSize = DIALOG_TITLE_FONT_SIZE,
                                           .align = engine::TextAlign::center,
                                           .color = DIALOG_TITLE_COLOR},
                                          ctx_.engine.textMeasurer());
        // Offsets run from the board's centre: a board 400 high puts a normal title at y -174.
        title->setPosition(0, -h / 2 + (large ? 20 : 26));
        dialog.group->insert(title);
    }
    dialog.closeBtn = addButton(dialog, "close", "dialog", "CLOSE_BUTTON", w / 2 - 12, -h / 2 + 12, nullptr);
}

std::shared_ptr<engine::Button> DialogHandler::addButton(DialogRecord& dialog, const std::string& name,
                                                         const std::string& sheetKey, const std::string& frame,
                                                         double x, double y, std::function<void()> action) {
    if (name == "close" && !action) {
        // The frame's close button closes its own dialog.
        DialogRecord* raw = &dialog;
        // The raw pointer is only compared: the button belongs to the dialog, and a shared pointer
        // here would form a cycle that keeps both alive. The search finds the owning pointer, or
        // does nothing if the dialog has left the stack.
        action = [this, raw] {
            for (std::size_t i = 1; i <= stack_.length(); ++i) {
                DialogPtr d = *stack_.objectAtIndex(i);
                if (d.get() == raw) {
                    closeDialog(d);
                    return;
                }
            }
        };
    }
    auto sound = [this] { ctx_.sound.playButtonSound(); };
    // Both the button and the list press() reads get this one function, so a press by name also
    // plays the sound.
    auto run = [sound, action] {
        sound();
        if (action) action();
    };
    auto button = engine::Button::create(ctx_.engine, ctx_.sheets.sheet(sheetKey), frame, run);
    button->setPosition(x, y);
    dialog.group->insert(button);
    addAction(dialog, name, run);
    return button;
}

void DialogHandler::addAction(DialogRecord& dialog, const std::string& name, std::function<void()> action) {
    dialog.buttons.emplace_back(name, std::move(action));
}

void DialogHandler::destroyDialog(const DialogPtr& dialog) {
    if (!dialog) return;
    dialog->group->removeAll();
    dialog->buttons.clear();
    if (dialog->params && dialog->params->dialogCloseCallback) {
        auto callback = dialog->params->dialogCloseCallback;
        callback();
    }
    dialog->group->removeSelf();
}

void DialogHandler::closeDialog(const DialogPtr& dialog) {
    if (!dialog || stack_.indexOf(dialog) == 0) return;
    // Off the stack before its callback runs, so a nested close of the same dialog stops at the
    // check above and the callback runs once.
    stack_.remove(dialog);
    destroyDialog(dialog);
    if (!stack_.empty()) return;
    // Copied first, because destroy() clears current_ and may run while the overlay closes.
    ModalRecordPtr params = current_;
    ModalScene* overlay = modal;
    if (isControlScene && overlay) overlay->close();
    if (params && params->onSceneClose) {
        auto onClose = params->onSceneClose;
        onClose();
    }
    if (overlay) overlay->onHandlerClosed(this);
}

void DialogHandler::takeDown(const DialogPtr& dialog) {
    if (!dialog || stack_.indexOf(dialog) == 0) return;
    stack_.remove(dialog);
    destroyDialog(dialog);
}

void DialogHandler::pushDialog(const DialogPtr& dialog, const DialogPtr& below) {
    if (below) below->group->visible = false;
    stack_.push(dialog);
    // The new dialog joins the group the lower one is drawn in; group_ serves when there is no
    // lower dialog or it has no parent.
    if (below && below->group->parent()) {
        below->group->parent()->insert(dialog->group);
    } else if (group_) {
        group_->insert(dialog->group);
    }
}

std::vector<std::string> DialogHandler::stackKinds() const {
    std::vector<std::string> kinds;
    for (std::size_t i = 1; i <= stack_.length(); ++i) kinds.push_back((*stack_.objectAtIndex(i))->kind);
    return kinds;
}

bool DialogHandler::press(const std::string& name) {
    DialogPtr top = getTopDialog();
    if (!top) return false;
    for (const auto& [buttonName, action] : top->buttons) {
        if (buttonName != name) continue;
        auto run = action;  // the dialog may go while it runs
        run();
        // The loop must end here, as the action may have cleared the list it walks.
        return true;
    }
    return false;
}
