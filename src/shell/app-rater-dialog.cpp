/*
 * Builds the rating prompt's dialog and keeps its list of options current. The builder registered
 * with the handler makes the frame once, while the list inside it is removed and built again at
 * each refresh. A press on an option goes to the record's click callback together with a closure
 * that leads back to the same list builder.
 */
#include "shell/app-rater-dialog.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/rect.h"
#include "platform/widget-scroll-view.h"

namespace {

constexpr double kListWidth = 370;
constexpr double kListHeight = 216;

void refreshOptions(DialogHandler& h, const std::weak_ptr<DialogRecord>& weak);

// Builds the option list anew, from the options left now.
void buildOptions(DialogHandler& h, const DialogPtr& dialog) {
    // Walks a copy of the child list, since removeSelf() changes the group's own list during the
    // loop.
    for (const auto& child : std::vector(dialog->group->children()))
        if (std::dynamic_pointer_cast<engine::ScrollView>(child)) child->removeSelf();
    // The previous list's buttons leave the driver's names too.
    auto& buttons = dialog->buttons;
    // The frame's "close" button is not part of the list, so it stays through a rebuild.
    buttons.erase(std::remove_if(buttons.begin(), buttons.end(), [](const auto& b) { return b.first != "close"; }),
                  buttons.end());
    ShellContext& ctx = h.context();
    auto list = engine::ScrollView::create(ctx.engine, {.width = kListWidth, .height = kListHeight});
    list->setPosition(0, 20);
    dialog->group->insert(list);
    const ModalRecord& params = *dialog->params;
    // The live query is preferred, so that a rebuild sees the flags set since the prompt opened;
    // the fixed list serves a record without one.
    const auto options = params.availableRaterOptions ? params.availableRaterOptions() : params.raterOptions;
    double n = 0;
    std::weak_ptr<DialogRecord> weak = dialog;
    for (const AppRaterOption& option : options) {
        ++n;
        const int id = option.id;
        auto onClick = params.onClick;
        // Buttons stand 55 apart: the first at 35, the second at 90.
        auto button = h.addButton(*dialog, option.frame, "dialog", option.frame, kListWidth / 2, 55 * n - 20,
                                  [&h, onClick, id, weak] {
                                      // The button belongs to the dialog it would refresh; holding
                                      // that dialog strongly here would keep both alive for good.
                                      if (onClick) onClick(id, [&h, weak] { refreshOptions(h, weak); });
                                  });
        list->insertContent(button);
    }
    auto spacer = engine::Rect::create(100, 50);
    spacer->visible = false;
    spacer->setPosition(kListWidth / 2, 55 * n + 25);
    list->insertContent(spacer);
}

// The refresh holds its dialog weakly: once the prompt is closed (a page
// opened, the refresh still a second away) it does nothing.
void refreshOptions(DialogHandler& h, const std::weak_ptr<DialogRecord>& weak) {
    auto dialog = weak.lock();
    // A dialog that is still held but has no buttons left counts as closed too.
    if (!dialog || dialog->buttons.empty()) return;
    buildOptions(h, dialog);
}

}  // namespace

DialogPtr createAppRaterDialog(DialogHandler& h, const ModalRecordPtr& params) {
    params->isLargeBoard = true;
    params->title = "Thank you";
    DialogPtr dialog = h.newDialog(params, "appRater");
    h.addDialogFrame(*dialog);
    buildOptions(h, dialog);
    return dialog;
}

void registerAppRaterDialog(DialogHandler& h) { h.registerBuilder("appRater", createAppRaterDialog); }
