// The main window's fixed command ids: the keyboard accelerators and the ids of
// the document menu, the period toolbar and the page area. All lie below 20001,
// where the ids handed out from the UI description begin.
#pragma once

#include <vector>

#include "page/talPageBase.h"
#include "ribbon/talSIdMap.h"
#include "ribbon/talUIDescription.h"

enum talKeyModifier { talKeyNone = 0, talKeyCtrl = 1, talKeyShift = 2 };

struct talAcceleratorSpec {
    int modifiers;      // talKeyModifier bits
    int keyCode;        // a letter or a WXK_ code
    int id;
    const char* command;
};

// The eighteen accelerators, in the order they are installed.
const std::vector<talAcceleratorSpec>& talAcceleratorSpecs();

// Maps every accelerator id and every further fixed id to its command.
void talMapFixedCommands(talSIdMap& commands);

// Fixed window ids used by the main window and its period toolbar.
enum talFixedId {
    talIdDocumentButton = talDocumentButtonId,
    talIdEndDate = 2117,
    talIdStartDate = 2118,
    talIdPrint = 2134,
    talIdPageSetup = 2136,
    talIdSave = 2187,
    talIdSaveAs = 2188,
    talIdSearchAccount = 2197,
    talIdSearch = 2198,
    talIdOpenFile = 2199,
    talIdNew = 2111,
    talIdOpen = 2112,
    talIdRefresh = 2180,
    talIdClose = 2181,
    talIdPrevious = 2185,
    talIdNext = 2186,
    talIdFindEntries = talPageFindEntriesId,
    talIdCostDriver = 2161,
    talIdBalancing = 3104,
    talIdPeriodChoice = 3106,
};
