// The program's command line: an optional document path and the start
// requests new, open and cloud, as switches or as bare words.
#pragma once

#include <wx/string.h>

class wxCmdLineParser;

// Adds, after the toolkit's own switches, the document parameter and the
// switches -n/--new, -o/--open and -c/--cloud.
void talAddCommandLineOptions(wxCmdLineParser& parser);

// Sets the start request from a parsed line: the first of the switches new,
// open, cloud found (in that order); then each parameter: the words "new",
// "open", "cloud" act as their switch, anything else is the document path.
void talApplyCommandLine(const wxCmdLineParser& parser);

// What the command line decides before the window toolkit starts, so that the
// usage and a wrong switch need no display.
struct talEarlyCommandLine {
    bool endsStart = false;   // the process ends now, with `status`
    int status = 0;
    wxString message;         // the usage (status 0), or the error and the usage
};

// Reads a line whose parser holds every option (the toolkit's and the
// program's), printing nothing. The usage asked ends the start with status 0.
// A line the parser refuses (unknown switch, second document) ends it with
// status 1 only when no display is named: the window toolkit reads its own
// switches (--display, --g-fatal-warnings...) when it starts, which it can
// only do on a display; with one, the line is left to the normal start.
talEarlyCommandLine talReadCommandLineEarly(wxCmdLineParser& parser, bool displayNamed);

// True when the environment names a display (DISPLAY or WAYLAND_DISPLAY).
bool talDisplayNamed();
