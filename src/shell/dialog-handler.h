#pragma once
// DialogHandler: the overlay handler of every dialog. It keeps the stack of
// dialogs (a dialog can push another over itself and hide until that one
// closes), builds the frame all dialogs share, and closes the overlay when
// its last dialog closes.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/group.h"
#include "platform/widget-button.h"
#include "shell/modal-handler.h"
#include "shell/shell-context.h"
#include "tvn/tvn-list.h"

struct DialogRecord {
    std::shared_ptr<engine::Group> group;
    ModalRecordPtr params;
    std::shared_ptr<engine::DisplayObject> board;
    std::shared_ptr<engine::Button> closeBtn;
    // The opening's `id` (for dialogs built by create), else empty.
    std::string id;
    // The builder's name ("pause", "newGameConfirmation", "noEnergy", ...).
    std::string kind;
    // The dialog's buttons by name, in order, with what a release does.
    std::vector<std::pair<std::string, std::function<void()>>> buttons;

    double boardWidth() const;
    double boardHeight() const;
};
using DialogPtr = std::shared_ptr<DialogRecord>;

class DialogHandler : public ModalHandler {
public:
    using Builder = std::function<DialogPtr(DialogHandler&, const ModalRecordPtr&)>;

    explicit DialogHandler(ShellContext& context);
    ~DialogHandler() override;

    ShellContext& context() { return ctx_; }

    // The builder of a dialog id; ids without one get the fallback (the
    // message dialog).
    void registerBuilder(const std::string& id, Builder builder);
    void setFallbackBuilder(Builder builder) { fallback_ = std::move(builder); }

    void create(const ModalRecordPtr& params, engine::Group& group) override;
    void destroy(const engine::SceneEvent& event, engine::Group& group) override;
    void onBackKey() override { handleBackButton(); }

    DialogPtr getTopDialog() const;
    // Closes the top dialog when it shows its close button.
    void handleBackButton();

    // A record with a new group at the screen centre.
    DialogPtr newDialog(ModalRecordPtr params, std::string kind);
    // The board (large with `isLargeBoard`), the title and the close button.
    void addDialogFrame(DialogRecord& dialog);
    // An image button of the dialog that plays the button sound and acts on
    // release; `name` is how the driver presses it.
    std::shared_ptr<engine::Button> addButton(DialogRecord& dialog, const std::string& name,
                                              const std::string& sheetKey, const std::string& frame, double x, double y,
                                              std::function<void()> action);
    // Names an action of the dialog for the driver without a button of its own.
    void addAction(DialogRecord& dialog, const std::string& name, std::function<void()> action);
    void destroyDialog(const DialogPtr& dialog);
    void closeDialog(const DialogPtr& dialog);
    // Takes the dialog off the stack and destroys it, leaving the overlay
    // open for whatever draws into it next.
    void takeDown(const DialogPtr& dialog);
    // Hides `below`, pushes `dialog` over it in the same group.
    void pushDialog(const DialogPtr& dialog, const DialogPtr& below);
    // Pushes a dialog built by create.
    void push(const DialogPtr& dialog);

    const ModalRecordPtr& currentParams() const { return current_; }
    // The stack's dialogs' kinds, bottom first.
    std::vector<std::string> stackKinds() const;
    std::size_t stackSize() const { return stack_.length(); }
    // Runs the named button of the top dialog; false when it has none.
    bool press(const std::string& name);

private:
    ShellContext& ctx_;
    std::map<std::string, Builder> builders_;
    Builder fallback_;
    TVNList<DialogPtr> stack_;
    ModalRecordPtr current_;
    // The overlay view the dialogs are drawn into (null while closed).
    engine::Group* group_ = nullptr;
};
