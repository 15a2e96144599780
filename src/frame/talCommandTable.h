// The command keywords of the main window and the operation each one names.
// Every ribbon button, menu item, toolbar tool and accelerator ends here as a
// numeric id, turned into its command through the window's command map.
#pragma once

#include <vector>

#include <wx/string.h>

#include "frame/talCommandTarget.h"
#include "ribbon/talSIdMap.h"

enum class talCommandFamily {
    page, pageArea, accounting, sig, journalPage, document, print, chart, window, unavailable, noUndo,
};

// Ctrl+Z and Ctrl+Y: there is no undo, and what to do instead is said.
enum class talNoUndoOp { undo, redo };

struct talCommandRow {
    const char* keyword;
    talCommandFamily family;
    int op;               // value of the family's operation enum
    bool flag = false;    // accounting: ask for a period first
    const char* source = "";   // accounting: entry-import layout
};

class talCommandTable {
public:
    // Every keyword, in the order the window compares them.
    static const std::vector<talCommandRow>& rows();
    // The row of a keyword (exact, case-sensitive), null when none matches.
    static const talCommandRow* find(const wxString& command);

    // The dispatcher: the command of the id, then the title with its label,
    // then the action. An id without command does nothing at all.
    static void dispatch(int id, const talSIdMap& commands, const talSIdMap& labels, talCommandTarget& target);

    // Runs one command as a click on a button with that label would.
    static void run(const wxString& command, const wxString& label, talCommandTarget& target);
};
