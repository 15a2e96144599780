// The name tests record for a command family's operation on the window (none
// for page operations, unavailable functions and the undo keys, which reach no
// window family).
#pragma once

#include "frame/talCommandTable.h"

inline const char* talCommandFamilyName(talCommandFamily family)
{
    switch (family) {
    case talCommandFamily::pageArea: return "pageArea";
    case talCommandFamily::accounting: return "accounting";
    case talCommandFamily::sig: return "sig";
    case talCommandFamily::journalPage: return "journalPage";
    case talCommandFamily::document: return "document";
    case talCommandFamily::print: return "print";
    case talCommandFamily::chart: return "chart";
    case talCommandFamily::window: return "window";
    case talCommandFamily::page:
    case talCommandFamily::unavailable:
    case talCommandFamily::noUndo: break;
    }
    return "";
}
