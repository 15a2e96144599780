// The accounting, SIG and New/Open commands of the main window, display-free:
// talFrame's accountingCommand, sigCommand and documentCommand forward here.
// (Dispatch has already checked the accounting mode for the accounting family.)
#pragma once

#include <vector>

#include <wx/string.h>

#include "frame/talCommandTarget.h"

class talAccounting;

// Calls the controller operation of the command: label is the clicked button's,
// flag asks for a period first (ledger and balances), source is the entry-import layout.
void talRunAccountingCommand(talAccounting& controller, talAccountingOp op, const wxString& label, bool flag,
                             const wxString& source);

// WRITE_SIG and CLEAR_SIG: nothing without a controller.
void talRunSigCommand(talAccounting* controller, talSigOp op);

// The arguments that start the program again with a start request ("new" or
// "open"): the absolute path of the running executable, then the word.
std::vector<wxString> talProgramArguments(const wxString& word);
// Starts another process of the program without waiting for it (no shell);
// false with "Impossible de lancer l'application." when none could be started.
bool talStartProgramAgain(const wxString& word);
bool talStartProcess(const std::vector<wxString>& arguments);
