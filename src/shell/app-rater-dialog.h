#pragma once
// The rating prompt's dialog ("appRater"): one button per option still
// offered, in a scroll view that the prompt rebuilds once an option is used.

#include "shell/dialog-handler.h"

// Registers "appRater" with the handler.
void registerAppRaterDialog(DialogHandler& handler);

DialogPtr createAppRaterDialog(DialogHandler& handler, const ModalRecordPtr& params);
