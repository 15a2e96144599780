// A failed check inside the toolkit, as the program tells it: one line on the
// standard error, never a box. The toolkit's own box is in English and runs an
// event loop of its own in the middle of what the toolkit was doing (a window
// being closed, a button being redrawn), which can leave a disabled main window
// behind it.
#pragma once

#include <wx/string.h>

void talTellToolkitAssertion(const wxString& file, int line, const wxString& func, const wxString& cond,
                             const wxString& msg);

// Makes talTellToolkitAssertion the process's handler; gives the one it replaces.
using talAssertHandler = void (*)(const wxString&, int, const wxString&, const wxString&, const wxString&);
talAssertHandler talTellToolkitAssertionsQuietly();
