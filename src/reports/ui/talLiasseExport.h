// Writing a statements workbook from the main window: the file question, the
// workbook (reports/talLiasseWorkbook.h), and the offer to open it.
#pragma once

#include <functional>

#include <wx/string.h>

class talReferenceManager;
class wxWindow;

// Asks for the file (cancel: nothing) and writes the workbook of the mode
// (1 to 5) from the statements of the ledger as last posted, with the notes of
// the notes text (the year's, as the statements page shows them); once
// written, offers to open it with the desktop's application. True when written.
bool talExportLiasse(wxWindow* parent, int mode, talReferenceManager& engine, const wxString& notesText = wxString());

// The file question (parent, message, wildcard) giving the chosen path, "" when
// cancelled: a save dialog that asks before overwriting. Window tests give
// their own answer (the toolkit's dialog reads its path from the screen);
// an empty function puts the dialog back.
using talLiasseFileQuestion = std::function<wxString(wxWindow*, const wxString&, const wxString&)>;
void talSetLiasseFileQuestion(talLiasseFileQuestion question);
