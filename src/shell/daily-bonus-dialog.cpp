/*
 * Lays three gift boxes across a dialog's board, each a button that takes the dialog down and
 * passes its box number to the record's onBonusBoxClick.
 */
#include "shell/daily-bonus-dialog.h"

#include "shell/game-dialogs.h"

namespace {

struct GiftBox {
    const char* name;  // the driver's press name
    const char* frame;
    int box;
};
constexpr GiftBox kBoxes[] = {
    {"giftBox", "GIFT_BOX", 1}, {"giftBoxGreen", "GIFT_BOX_GREEN", 2}, {"giftBoxBlue", "GIFT_BOX_BLUE", 3}};

}  // namespace

DialogPtr createDailyBonusDialog(DialogHandler& h, const ModalRecordPtr& params) {
    DialogPtr dialog = h.newDialog(params, "dailyBonus");
    h.addDialogFrame(*dialog);
    dialog->closeBtn->visible = false;
    auto chosen = std::make_shared<bool>(false);
    // The row is centred on 0: a board 320 wide gives boxes at x -100, 0 and 100.
    const double spacing = dialog->boardWidth() / 3.2;
    double x = -spacing;
    for (const GiftBox& gift : kBoxes) {
        const int box = gift.box;
        h.addButton(*dialog, gift.name, "dialog", gift.frame, x, 14,
                    withDialog(dialog, [&h, chosen, box](const DialogPtr& d) {
                        if (*chosen) return;
                        *chosen = true;
                        // Taking the dialog down runs its close callback and clears its buttons,
                        // so the answer comes after that and works from its own copy.
                        auto answer = d->params->onBonusBoxClick;
                        h.takeDown(d);
                        if (answer) answer(box);
                    }));
        x += spacing;
    }
    return dialog;
}

void registerDailyBonusDialog(DialogHandler& handler) { handler.registerBuilder("dailyBonus", createDailyBonusDialog); }
