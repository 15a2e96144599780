// The program's command line: an optional document path and the start
// requests new, open and cloud, as switches or as bare words.
#pragma once

class wxCmdLineParser;

// Adds, after the toolkit's own switches, the document parameter and the
// switches -n/--new, -o/--open and -c/--cloud.
void talAddCommandLineOptions(wxCmdLineParser& parser);

// Sets the start request from a parsed line: the first of the switches new,
// open, cloud found (in that order); then each parameter: the words "new",
// "open", "cloud" act as their switch, anything else is the document path.
void talApplyCommandLine(const wxCmdLineParser& parser);
