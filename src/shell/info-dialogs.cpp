/*
 * Builds the yes/no question, the language choice and the credits, and registers each under the id
 * its dialog carries. Each builder has the handler make the dialog and its frame, then adds its
 * own texts and buttons and returns the dialog. Results go back through callbacks in the dialog's
 * params, and an empty callback is skipped. The handler's context is captured by reference in
 * button actions, so it must outlive the dialogs.
 */
#include "shell/info-dialogs.h"

#include <algorithm>
#include <cctype>

#include "platform/engine.h"
#include "platform/text.h"
#include "platform/widget-scroll-view.h"
#include "platform/widget-text-button.h"
#include "player/analytics.h"
#include "shell/game-dialogs.h"
#include "shell/localization.h"

namespace {

std::string lowerCase(std::string word) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold.
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

}  // namespace

const std::vector<LanguageFlag>& languageFlags() {
    // The order is the order on the board, three to a row. The first string is both the sheet
    // frame and, in lower case, the button's name: "FRENCH" gives "french".
    static const std::vector<LanguageFlag> flags = {
        {"AMERICAN", "en_us"}, {"CHINESE", "zh"}, {"FRENCH", "fr"},     {"GERMAN", "de"},     {"ITALIAN", "it"},
        {"JAPANESE", "ja"},    {"SPANISH", "es"}, {"VIETNAMESE", "vi"}, {"ENGLISH", "en_gb"},
    };
    return flags;
}

DialogPtr createYesNoDialog(DialogHandler& h, const ModalRecordPtr& params) {
    DialogPtr dialog = h.newDialog(params, "yesNo");
    h.addDialogFrame(*dialog);
    // The question has to be answered with one of the two buttons, so there is no cross that would
    // close it without running a callback.
    dialog->closeBtn->visible = false;
    ShellContext& ctx = h.context();
    auto text = dialogText(ctx, dialog->params->text, dialog->boardWidth() * 0.8, {1, 1, 1, 1});
    text->setPosition(0, -10);
    dialog->group->insert(text);
    // The answer is read before the dialog goes, and runs after it: an
    // answer that opens the next dialog opens it over an empty stack.
    auto answer = [&h, dialog](bool yes) {
        return withDialog(dialog, [&h, yes](const DialogPtr& d) {
            auto callback = yes ? d->params->onConfirmedYes : d->params->onConfirmedNo;
            h.closeDialog(d);
            if (callback) callback();
        });
    };
    addBottomButtons(h, *dialog,
                     {{"yes", "dialog/YES_BUTTON", answer(true)}, {"no", "dialog/NO_BUTTON", answer(false)}});
    return dialog;
}

DialogPtr createSelectLanguageDialog(DialogHandler& h, const ModalRecordPtr& params) {
    DialogPtr dialog = h.newDialog(params, "selectLanguage");
    h.addDialogFrame(*dialog);
    ShellContext& ctx = h.context();
    constexpr double kColumn = 100;
    constexpr double kRow = 52;
    const auto& flags = languageFlags();
    for (std::size_t i = 0; i < flags.size(); ++i) {
        // Column and row come from the index, shifted by one so the middle flag is centred across.
        // Index 0 lands at (-100, -40), index 5 at (100, 12) and index 8 at (100, 64). A tenth
        // flag would open a fourth row at y 116.
        const double x = (static_cast<double>(i % 3) - 1) * kColumn;
        const double y = (static_cast<double>(i / 3) - 1) * kRow + 12;
        const std::string code = flags[i].code;
        h.addButton(*dialog, lowerCase(flags[i].frame), "dialog", flags[i].frame, x, y,
                    withDialog(dialog, [&h, &ctx, code](const DialogPtr& d) {
                        // The language is switched first, so the callback already finds the new
                        // one. Unlike the yes/no dialog, this one closes after its callback, which
                        // therefore runs with the dialog still open.
                        ctx.localization.selectLanguage(code);
                        ctx.analytics.logEvent("design", {.event_id = "language:" + code});
                        auto selected = d->params->onSelectedLanguage;
                        if (selected) selected();
                        h.closeDialog(d);
                    }));
    }
    return dialog;
}

DialogPtr createCreditsDialog(DialogHandler& h, const ModalRecordPtr& params) {
    // Set before newDialog receives the record. It changes the caller's record, not a copy.
    params->isLargeBoard = true;
    DialogPtr dialog = h.newDialog(params, "credits");
    h.addDialogFrame(*dialog);
    ShellContext& ctx = h.context();
    constexpr double kWidth = 370;
    constexpr double kHeight = 216;
    // Centred across the board, its top just below the title's rule; it ends
    // where the board's rim starts, so the lines scrolled past its bottom are
    // cut there rather than drawn over the rim.
    constexpr double kTop = -87;
    constexpr double kRim = 6;
    // The view is shortened on boards lower than 270. A board of 250 gives 125 - 6 + 87 = 206, a
    // board of 300 would give 231 and is capped at 216. A board height of zero or less takes the
    // full height.
    const double height =
        dialog->boardHeight() > 0 ? std::min(kHeight, dialog->boardHeight() / 2 - kRim - kTop) : kHeight;
    auto view = engine::ScrollView::create(ctx.engine, {.width = kWidth, .height = height});
    // The position is the view's middle, so half the height is added to keep the top at -87
    // whatever the height; at 206 it ends at 119, the rim of a 250 board.
    view->setPosition(0, kTop + height / 2);
    dialog->group->insert(view);
    const engine::Color grey{0.8, 0.8, 0.8, 1};
    auto line = [&](const std::string& text, double top, engine::Color color) {
        // Each line is centred on its distance from the view's top.
        auto t = dialogText(ctx, text, kWidth, color);
        t->setPosition(kWidth / 2, top);
        view->insertContent(t);
    };
    // Adds a web address as a text button and registers the same action under a name with the
    // dialog, so both ways play the sound and open the page. The address is captured by value, as
    // the action outlives this call.
    auto link = [&](const std::string& name, const std::string& url, double top) {
        auto open = [&ctx, url] {
            ctx.sound.playButtonSound();
            ctx.engine.urls().open(url);
        };
        auto button = engine::TextButton::create(ctx.engine,
                                                 {.text = url,
                                                  .font = ctx.fonts.DIALOG_TEXT_FONT,
                                                  .fontSize = DIALOG_TEXT_FONT_SIZE,
                                                  .align = engine::TextAlign::center,
                                                  .color = {1, 1, 1, 1}},
                                                 open);
        button->setPosition(kWidth / 2, top);
        view->insertContent(button);
        h.addAction(*dialog, name, open);
    };
    line(
        "Taliven are a small group of independant developers who enjoy making fun games.\n"
        "Feedback from our customers is very important and we'd love to hear from you, good or bad.",
        30, DIALOG_TEXT_COLOR);
    line("Our Website", 75, grey);
    link("website", ctx.app.talivenUrl, 90);
    line("Find us on Facebook", 115, grey);
    link("facebook", ctx.app.fbUrl, 130);
    line("Follow us on Twitter", 155, grey);
    link("twitter", ctx.app.twitterUrl, 170);
    line("Like Prismora", 195, grey);
    link("likePrismora", ctx.app.fbPrismoraUrl, 210);
    // Centred at 250, below the view's greatest height of 216, so it comes into view by scrolling.
    // The trailing line break adds to the text's height.
    line("Thanks for playing!\n", 250, DIALOG_TEXT_COLOR);
    return dialog;
}

// Has to run before one of these three ids is opened through the handler, which finds the builders
// by these strings.
void registerInfoDialogs(DialogHandler& h) {
    h.registerBuilder("yesNo", createYesNoDialog);
    h.registerBuilder("selectLanguage", createSelectLanguageDialog);
    h.registerBuilder("credits", createCreditsDialog);
}
