#pragma once
// The dialogs that ask or tell and go: the yes-or-no question, the language
// picker and the credits with their links.

#include <string>
#include <vector>

#include "shell/dialog-handler.h"

// Registers every builder of this file with the handler.
void registerInfoDialogs(DialogHandler& handler);

DialogPtr createYesNoDialog(DialogHandler& handler, const ModalRecordPtr& params);
DialogPtr createSelectLanguageDialog(DialogHandler& handler, const ModalRecordPtr& params);
DialogPtr createCreditsDialog(DialogHandler& handler, const ModalRecordPtr& params);

// A flag of the picker: its frame on the dialog sheet (also its driver name,
// lower-cased) and the language it selects.
struct LanguageFlag {
    const char* frame;
    const char* code;
};
// The picker's flags in their order, three to a row.
const std::vector<LanguageFlag>& languageFlags();
