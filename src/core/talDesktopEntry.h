// The program's entry in the desktop's applications menu (registered categories
// Office and Finance; a book the file manager opens is given to the program),
// with the actions new, open and cloud that start it again with those words.
#pragma once

#include <wx/string.h>

class wxTextFile;

// Writes ~/.local/share/applications/<talAppCode>.desktop for the running
// executable, and beside it the books' file types (~/.local/share/mime/packages/
// <talAppCode>.xml: *.tal and *.talx) and, when a text or mode changed, asks the
// desktop to refresh its menus and file types (skipped when the environment
// variable TALLIRO_NO_DESKTOP_REFRESH is set).
void talAutoRegisterDesktopEntry();

// The same for a given executable path; false when the file could not be written.
// An entry already holding that text with mode 0755 is left untouched; `changed`
// (when given) tells whether the file was written.
bool talWriteDesktopEntry(const wxString& executablePath, bool* changed = nullptr);

// The path as one quoted argument of an Exec key: a blank, "%", quote,
// backquote, dollar or backslash in it cannot change the command.
wxString talDesktopExecArgument(const wxString& path);

// Lines 11 to 20 of the entry: the action list and the three actions.
void AppendDesktopActions(wxTextFile& file, const wxString& commandPath);
