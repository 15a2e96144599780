// Opening a document: its "exercice" settings into the program-wide state and
// older forms brought to the current one. The main window's loading forwards here.
#pragma once

#include <functional>
#include <vector>

#include "document/talSIGDefinition.h"

class talFileFormat;
class talJrnData;
class talInstanceChooser;
class wxDateTime;
class wxXmlDocument;
class wxXmlNode;

// What loading keeps for the document (talDocument::setPlanNode, setBalanceNode).
struct talLoadedDocument {
    wxXmlNode* plan = nullptr;       // the chart element, after its repair
    wxXmlNode* balances = nullptr;   // the opening-balance element
    bool modified = false;           // something was added or converted
};

// The document's "exercice" element (the root "talliro"'s first child), or null:
// "E343 Document invalide" (message) when the tree is not loaded, the
// unsupported-format warning when the root is another element.
wxXmlNode* talGetExerciceNode(wxXmlDocument& tree);
// The same element without any message: null for any other tree.
wxXmlNode* talFindExerciceNode(wxXmlDocument& tree);

// Reads the document's settings into talCurrentSystem, the enterprise values,
// talPrecisionDecimale, talDateCloture, talNumBIC and talDenBIC, loads the
// system's configuration and repairs the chart, the journals, the opening
// balances (added, with an actual and a forecast balance, when missing) and
// the notes. False only when the tree is not loaded.
bool talLoadDocumentData(talFileFormat& fso, talInstanceChooser& chooser, talLoadedDocument& loaded);

// A chart kept in dated "version" children becomes its latest version, appended
// at the end of its parent and given back in kept; true when it was replaced.
bool talRegularisePlan(wxXmlNode* plan, wxXmlNode*& kept);

// What the journals' repair reads besides the tree: each journal's entries (by
// its element; null: none) and the closing journal's definition, which tells
// the program's closing entries from a user's (talIsProgramClosing).
struct talJournalRepairReading {
    std::function<talJrnData*(const wxXmlNode*)> entriesOf;
    // The entries of a journal element, made (empty) when it has none yet: the
    // closing journal the repair adds. Null: the closings stay where they are.
    std::function<talJrnData*(wxXmlNode*)> makeEntriesOf;
    std::vector<talSIGDefinitionArticle> definition;
};

// Completes the journals' attributes, marks the actual and the forecast SIG
// journal (special_type "sig") and adds the SIG journals a "livre_journal"
// lacks. The one marked stays the SIG journal (a mark on another journal is
// taken off). A book of an earlier version has no mark: its SIG journal is the
// last journal named "SIG" or "Journal des Soldes Significatifs de Gestion"
// that holds nothing but the program's closings (or nothing). Such a journal
// holding a user's entries is split, told: the program's closings go to the
// SIG journal, and the journal, renamed, keeps the user's entries, so that no
// closing writes over them and no two journals share a name. True when anything
// was added, moved or renamed (a mark set or taken off changes nothing the book holds).
bool talRegulariseJournal(wxXmlNode* livreJournal, const talJournalRepairReading& reading);

// Completes "balances": every "balance" gets "realisation", and an actual and a
// forecast opening balance exist, a missing one dated firstDay (the book's
// first day, talBookFirstDay); true when anything was added.
bool talUpdateBalances(wxXmlNode* balances, const wxDateTime& firstDay);
