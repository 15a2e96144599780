// What a window tells once it has saved a file for the user, the same in the
// main window and the web shell: where the file is, whether to open it, and a
// PDF that could not be written.
#pragma once

#include <functional>

#include <wx/string.h>

class wxWebViewEvent;

// How a window asks a yes-or-no question: the caption, the text, what « Oui »
// does. Empty: asked at once in a modal box.
using talYesNoAsker = std::function<void(const wxString& caption, const wxString& text, std::function<void()> onYes)>;

// Opens a file saved for the user with the desktop's opener (xdg-open, found on
// the search path); when there is no opener, or no program of the desktop takes
// the file, that is said in French with the file's folder.
void talOpenSavedFile(const wxString& path);

// Says where the file was saved; a file a viewer can show (offerToOpen) is
// offered to be opened with the desktop's program for its kind, and when none
// opens it, that is said.
void talAnnounceSavedFile(const wxString& path, bool offerToOpen, const talYesNoAsker& ask = {});

// The outcome a TAL_PDF_SAVED_EVENT brings: the saved file announced and
// offered to be opened, the work cancelled or the failure said in French.
void talAnnouncePdfSaved(const wxWebViewEvent& event, const talYesNoAsker& ask = {});
