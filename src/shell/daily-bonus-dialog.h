#pragma once
// The daily gift's dialog: three gift boxes and no close button. The first
// box pressed takes the dialog down, leaving the overlay open for the gift
// reveal, and answers the box (1 plain, 2 green, 3 blue); later presses do
// nothing, and the back key does nothing while the boxes show.

#include "shell/dialog-handler.h"

DialogPtr createDailyBonusDialog(DialogHandler& handler, const ModalRecordPtr& params);

// Registers the builder under "dailyBonus".
void registerDailyBonusDialog(DialogHandler& handler);
