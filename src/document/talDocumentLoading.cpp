/*
 * Checks a loaded tree's talliro root and its first exercice element, then brings the tree to the
 * current layout in place. It reads the exercice attributes into the program's globals and adds
 * the missing ones with defaults. It keeps only the newest chart version, settles the SIG journal
 * of each journal list, and makes sure balances and instances exist. Each repair returns whether
 * it changed the tree, and talLoadDocumentData ors these results into loaded.modified. The journal
 * repair reaches the entries read with the tree through talJournalRepairReading's callbacks, which
 * map journal nodes to their talJrnData held by the talFileFormat.
 */
#include "document/talDocumentLoading.h"

#include <unordered_map>
#include <vector>

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "document/talFileFormat.h"
#include "document/talJournalPage.h"
#include "document/talJrnData.h"
#include "document/talNotesInstances.h"
#include "document/talSystemsTable.h"
#include "document/talWorkingPeriod.h"

namespace {

const wchar_t kUnsupported[] = L"Le format de votre document n'est pas pris en charge par cette version de TALLIRO.";
const char kSigName[] = "Journal des Soldes Significatifs de Gestion";

bool isElement(const wxXmlNode* node, const char* name)
{
    return node && node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == name;
}

// Reads the attribute, or appends it with the default; true when it was appended.
bool readOrAdd(wxXmlNode* node, const char* name, wxString& value, const wxString& fallback)
{
    // GetAttribute fills value only when the attribute is present. Otherwise the fallback is
    // written both to the node and to value, so the caller always gets a value.
    if (node->GetAttribute(name, &value))
        return false;
    node->AddAttribute(name, fallback);
    value = fallback;
    return true;
}

bool addMissing(wxXmlNode* node, const char* name, const wxString& value)
{
    // An attribute that is present is never overwritten, even when its value is empty.
    if (node->HasAttribute(name))
        return false;
    node->AddAttribute(name, value);
    return true;
}

// A chart version's date: the document's own date format, ISO forms, or any
// date and time the free-form parser reads.
bool parseVersionDate(const wxString& text, wxDateTime& date)
{
    wxString::const_iterator end;
    // The document's own format must use up the whole text, or any trailing part would be ignored.
    // ISO is tried with a space separator and then with 'T', so "2021-05-04T08:30:00" is read by
    // the second attempt. The free-form parser's end is not checked.
    if (date.ParseFormat(text, talDateFormat, &end) && end == text.end())
        return true;
    if (date.ParseISOCombined(text, ' ') || date.ParseISOCombined(text, 'T'))
        return true;
    return date.ParseDateTime(text, &end);
}

bool readInfos(wxXmlNode* infos)
{
    bool modified = false;
    wxString value;
    // A value that is present is parsed into its global, and the parse result is ignored. Only the
    // attributes that are added count as changes.
    if (infos->GetAttribute("num_bic", &value))
        talIsCurrentLocalDouble(value, talNumBIC);
    else
        modified |= addMissing(infos, "num_bic", "0");
    if (infos->GetAttribute("den_bic", &value))
        talIsCurrentLocalDouble(value, talDenBIC);
    else
        modified |= addMissing(infos, "den_bic", "100");
    return modified;
}

} // namespace

wxXmlNode* talGetExerciceNode(wxXmlDocument& tree)
{
    // The exercice must be the root's first child: any node before it, such as a comment, gives
    // null. talFindExerciceNode does the same checks without logging anything.
    if (!tree.IsOk() || !tree.GetRoot()) {
        wxLogMessage("%s", "E343 Document invalide");
        return nullptr;
    }
    wxXmlNode* root = tree.GetRoot();
    if (root->GetName() != "talliro") {
        wxLogWarning("%s", kUnsupported);
        return nullptr;
    }
    wxXmlNode* first = root->GetChildren();
    return isElement(first, "exercice") ? first : nullptr;
}

wxXmlNode* talFindExerciceNode(wxXmlDocument& tree)
{
    wxXmlNode* root = tree.IsOk() ? tree.GetRoot() : nullptr;
    if (!isElement(root, "talliro"))
        return nullptr;
    wxXmlNode* first = root->GetChildren();
    return isElement(first, "exercice") ? first : nullptr;
}

bool talLoadDocumentData(talFileFormat& fso, talInstanceChooser& chooser, talLoadedDocument& loaded)
{
    wxXmlDocument& tree = fso.getXmlDoc();
    // An invalid tree is the only false return. A foreign root or a missing exercice returns true
    // and leaves loaded as it was.
    if (!tree.IsOk() || !tree.GetRoot()) {
        wxLogError("%s", wxGetTranslation(wxString(L"Erreur n° 403b: Document invalide")));
        return false;
    }
    wxXmlNode* root = tree.GetRoot();
    if (root->GetName() != "talliro") {
        wxLogWarning("%s", kUnsupported);
        return true;
    }
    wxXmlNode* exercice = root->GetChildren();
    if (!isElement(exercice, "exercice"))
        return true;

    bool modified = fso.entriesWereRepaired();   // older versioned entries, converted by the reader
    talSystem system;
    wxString legacy;
    if (exercice->GetAttribute("system", &legacy)) {
        exercice->DeleteAttribute("system");
        system = getSystem(legacy);
        modified = true;
    }
    wxString planCode, modelCode;
    modified |= readOrAdd(exercice, "plan", planCode, system.getPlanCode());
    modified |= readOrAdd(exercice, "model", modelCode, system.getModelCode());
    // These read straight into the enterprise globals, adding empty attributes when they are
    // missing.
    modified |= readOrAdd(exercice, "designation_entreprise", talTheEnterpriseName, wxString());
    modified |= readOrAdd(exercice, "addresse", talTheEnterpriseAddress, wxString());
    modified |= readOrAdd(exercice, "numero_identification", talTheEnterpriseID, wxString());
    wxString text;
    // When the attribute is missing, the current global precision is written into the document.
    if (exercice->GetAttribute("precision_decimale", &text))
        talPrecisionDecimale = static_cast<int>(talStringToLong(text));
    else
        modified |= addMissing(exercice, "precision_decimale", wxString::Format("%d", talPrecisionDecimale));
    // A book that declares no closing date has none: the clock is no year's end.
    talDateCloture = exercice->GetAttribute("date_cloture", &text) ? talStringToDate(text) : wxDateTime();

    talCurrentSystem = system.isValid() ? system : talSystem(planCode, modelCode);
    talCurrentUI = "davove-gene";
    // The configuration is loaded once the system and interface globals are set.
    fso.loadConfig();

    // Only the first chart is handled. The loop stops because talRegularisePlan deletes that node,
    // and child->GetNext() would then read a freed node.
    for (wxXmlNode* child = exercice->GetChildren(); child; child = child->GetNext()) {
        if (isElement(child, "plan_comptable")) {
            loaded.plan = child;
            modified |= talRegularisePlan(child, loaded.plan);
            break;
        }
    }

    // The journals' repair tells the program's closings by the system's definition.
    std::unordered_map<const wxXmlNode*, talJrnData*> dataOf;
    // makeEntriesOf asks fso for a journal's data, for example a SIG journal just created, and
    // records it, so later lookups through entriesOf find it. Both lambdas refer to dataOf, so
    // they are only usable during this call.
    for (const auto& data : fso.getJournals())
        dataOf.emplace(data->getNode(), data.get());
    talJournalRepairReading journals;
    journals.entriesOf = [&dataOf](const wxXmlNode* journal) -> talJrnData* {
        const auto it = dataOf.find(journal);
        return it == dataOf.end() ? nullptr : it->second;
    };
    journals.makeEntriesOf = [&dataOf, &fso](wxXmlNode* journal) -> talJrnData* {
        talJrnData& data = fso.retrieveJournalData(journal);
        dataOf[journal] = &data;
        return &data;
    };
    journals.definition = talReadSIGDefinition(talFindSIGDefinition(fso.getFunc(), talCurrentSystem.getModelCode()));

    bool hasInstances = false;
    bool hasBalances = false;
    // The chart copy made above is appended at the end of exercice, so this loop meets it too and
    // skips it.
    for (wxXmlNode* child = exercice->GetChildren(); child; child = child->GetNext()) {
        if (isElement(child, "instances")) {
            hasInstances = true;
        } else if (isElement(child, "livre_journal")) {
            modified |= talRegulariseJournal(child, journals);
        } else if (isElement(child, "balances")) {
            hasBalances = true;
            loaded.balances = child;
            modified |= talUpdateBalances(child, talBookFirstDay(fso));
        } else if (isElement(child, "infos")) {
            modified |= readInfos(child);
        }
    }
    // The new balances element is appended, then completed with an actual balance and a forecast
    // balance dated the book's first day.
    if (!hasBalances) {
        // The ledger posts from the opening balances: an empty element, completed
        // as any other, so that the document is whole from now on.
        loaded.balances = new wxXmlNode(wxXML_ELEMENT_NODE, "balances");
        exercice->AddChild(loaded.balances);
        talUpdateBalances(loaded.balances, talBookFirstDay(fso));
        modified = true;
    }
    if (!hasInstances) {
        talAddInstanceNode(fso, exercice, chooser);
        modified = true;
    }
    loaded.modified = modified;
    return true;
}

bool talRegularisePlan(wxXmlNode* plan, wxXmlNode*& kept)
{
    // kept is set first, so the caller holds a live node on every return.
    kept = plan;
    if (!isElement(plan, "plan_comptable"))
        return false;
    wxXmlNode* chosen = nullptr;
    wxDateTime chosenDate;
    // A version without a date_modification wins outright. Otherwise the latest date wins, and
    // with equal dates the earlier version stays, since the test is a strict <. Unreadable dates
    // are logged and skipped.
    for (wxXmlNode* version = plan->GetChildren(); version; version = version->GetNext()) {
        if (!isElement(version, "version"))
            continue;
        wxString text;
        if (!version->GetAttribute("date_modification", &text)) {
            chosen = version;
            break;
        }
        wxDateTime date;
        if (!parseVersionDate(text, date)) {
            wxLogError(L"%s", L"Erreur né502: Données corrompues");
            continue;
        }
        if (!chosen || chosenDate < date) {
            chosen = version;
            chosenDate = date;
        }
    }
    if (!chosen)
        return false;

    wxXmlNode* parent = plan->GetParent();
    if (!parent) {
        wxLogError(L"%s", L"E292 Incohérence interne");
        return false;
    }
    // The chosen version is deep-copied before the chart is removed, and the copy is deleted if
    // the removal fails. The copy replaces the whole chart, with every other version, but it goes
    // to the end of the parent, not to the chart's old place.
    auto* copy = new wxXmlNode(*chosen);
    copy->DeleteAttribute("date_modification");
    copy->SetName("plan_comptable");
    if (!parent->RemoveChild(plan)) {
        delete copy;
        wxLogError(L"%s", L"E293 Incohérence interne");
        return false;
    }
    delete plan;
    parent->AddChild(copy);
    kept = copy;
    return true;
}

namespace {

void setAttribute(wxXmlNode* node, const char* name, const wxString& value)
{
    // The first attribute with the name is changed in place, which keeps the attributes' order;
    // otherwise the attribute is appended.
    for (wxXmlAttribute* attribute = node->GetAttributes(); attribute; attribute = attribute->GetNext())
        if (attribute->GetName() == name) {
            attribute->SetValue(value);
            return;
        }
    node->AddAttribute(name, value);
}

}  // namespace

namespace {

// What a journal of an older book named as the SIG journal holds.
struct talNamedJournal {
    wxXmlNode* node = nullptr;
    std::size_t closings = 0;   // the program's closing entries
    std::size_t others = 0;     // the user's
};

talNamedJournal readNamedJournal(wxXmlNode* journal, const talJournalRepairReading& reading)
{
    talNamedJournal read;
    read.node = journal;
    // Only written entries are counted. Without a callback or without read data, both counts stay
    // zero, so the journal counts as holding nothing of the user's.
    const talJrnData* data = reading.entriesOf ? reading.entriesOf(journal) : nullptr;
    for (std::size_t i = 0; data && i < data->getArticles().size(); ++i) {
        const talArticle& entry = data->getArticles()[i];
        if (!talJrnData::isWritten(entry))
            continue;
        if (talIsProgramClosing(entry, reading.definition))
            ++read.closings;
        else
            ++read.others;
    }
    return read;
}

// Moves the program's closings of a journal, each entry whole, to the SIG journal's entries.
void moveClosings(talJrnData& from, talJrnData& to, const std::vector<talSIGDefinitionArticle>& definition)
{
    // All entries are taken out, then each is adopted back into one journal or the other. The
    // user's entries keep their order in from, and the closings are appended to to in their order.
    for (auto& entry : from.getArticles().releaseAll()) {
        if (talJrnData::isWritten(*entry) && talIsProgramClosing(*entry, definition))
            to.getArticles().adopt(std::move(entry));
        else
            from.getArticles().adopt(std::move(entry));
    }
}

wxString entriesWords(std::size_t count, const char* one, const char* many)
{
    // A count of 1 takes the singular sentence. Any other count, zero included, is formatted into
    // the plural one.
    return count == 1 ? wxString::FromUTF8(one) : wxString::Format(wxString::FromUTF8(many), count);
}

// A name no journal of the list bears: the name with what it holds said after it.
wxString userJournalName(const wxXmlNode* livreJournal, const wxString& name)
{
    const wxString base = name + wxString::FromUTF8(" (écritures saisies)");
    // Every element child's nom is compared. If "X (écritures saisies)" is taken, the next names
    // tried are "X (écritures saisies) 2", then "X (écritures saisies) 3", and so on.
    const auto taken = [livreJournal](const wxString& candidate) {
        for (const wxXmlNode* journal = livreJournal->GetChildren(); journal; journal = journal->GetNext())
            if (journal->GetType() == wxXML_ELEMENT_NODE && journal->GetAttribute("nom", wxString()) == candidate)
                return true;
        return false;
    };
    wxString candidate = base;
    for (int n = 2; taken(candidate); ++n)
        candidate = base + wxString::Format(" %d", n);
    return candidate;
}

}  // namespace

bool talRegulariseJournal(wxXmlNode* livreJournal, const talJournalRepairReading& reading)
{
    if (!livreJournal) {
        wxLogError("%s", "E3232 Noeud journal invalide");
        return false;
    }
    bool modified = false;
    // Per kind (actual, forecast): the SIG journal marked, and the journals
    // bearing one of its names, in the book's order.
    wxXmlNode* marked[2] = {nullptr, nullptr};
    std::vector<wxXmlNode*> named[2];
    for (wxXmlNode* journal = livreJournal->GetChildren(); journal; journal = journal->GetNext()) {
        if (journal->GetType() != wxXML_ELEMENT_NODE)
            continue;
        // The missing attributes are added first, so the budget flag can always be read. Kind 1 is
        // budget="true" and kind 0 is everything else.
        modified |= addMissing(journal, "budget", "false");
        modified |= addMissing(journal, "deleted", "false");
        modified |= addMissing(journal, "special_type", wxString());
        const int kind = journal->GetAttribute("budget", wxString()) == "true" ? 1 : 0;
        // A journal that is marked and carries a SIG name is the marked one; if several are, the
        // last one wins. A journal that only carries the name becomes a candidate.
        if (talJournalPage::isClosingJournal(journal) && talJournalPage::isSIGName(journal->GetAttribute("nom", wxString())))
            marked[kind] = journal;
        else if (talJournalPage::isSIGName(journal->GetAttribute("nom", wxString())))
            named[kind].push_back(journal);
        // Versioned entries never reach the tree: the reader converts them into the
        // journal's entries and reports it (talFileFormat::entriesWereRepaired).
    }
    // The SIG journal is found by its mark alone from now on. A journal marked but
    // renamed since is one that earlier versions took for an ordinary journal, and
    // stays so. Neither changes what the book holds.
    for (int kind = 0; kind < 2; ++kind) {
        wxXmlNode* closing = marked[kind];
        // An older book's: the last one holding nothing of the user's. One that
        // holds the user's entries is theirs; the closings must never replace
        // them: its closings go to the SIG journal, its user's entries stay.
        std::vector<talNamedJournal> read;
        // read stays empty when a journal is marked, so the renaming below only happens for older
        // books. Going from the end, the first candidate with no entries of the user's is chosen.
        if (!closing) {
            for (wxXmlNode* journal : named[kind])
                read.push_back(readNamedJournal(journal, reading));
            for (auto it = read.rbegin(); it != read.rend() && !closing; ++it)
                if (it->others == 0)
                    closing = it->node;
        }
        // Every other journal of this kind that counts as closing loses its special_type, so that
        // only the chosen journal carries "sig".
        for (wxXmlNode* journal = livreJournal->GetChildren(); journal; journal = journal->GetNext())
            if (journal->GetType() == wxXML_ELEMENT_NODE && journal != closing
                && (journal->GetAttribute("budget", wxString()) == "true" ? 1 : 0) == kind
                && talJournalPage::isClosingJournal(journal))
                setAttribute(journal, "special_type", wxString());
        if (closing) {
            setAttribute(closing, "special_type", "sig");
        } else {
            // When no journal fits, a new SIG journal is appended with the fixed name and the
            // kind's budget flag.
            closing = new wxXmlNode(wxXML_ELEMENT_NODE, "journal_auxiliaire");
            closing->AddAttribute("nom", kSigName);
            closing->AddAttribute("budget", kind == 1 ? "true" : "false");
            closing->AddAttribute("deleted", "false");
            closing->AddAttribute("special_type", "sig");
            livreJournal->AddChild(closing);
            modified = true;
        }
        for (const talNamedJournal& users : read) {
            // The chosen journal has no entries of the user's and is skipped, so only candidates
            // holding the user's entries are renamed.
            if (users.others == 0)
                continue;
            const wxString name = users.node->GetAttribute("nom", wxString());
            const wxString renamed = userJournalName(livreJournal, name);
            setAttribute(users.node, "nom", renamed);
            // The read entries are renamed too, so that they follow the node's new name.
            talJrnData* data = reading.entriesOf ? reading.entriesOf(users.node) : nullptr;
            if (data)
                data->setName(renamed);
            modified = true;
            // The program's closings are the SIG journal's: « Écrire les SIG » replaces them there.
            talJrnData* closings = users.closings > 0 && data && reading.makeEntriesOf ? reading.makeEntriesOf(closing)
                                                                                      : nullptr;
            if (closings)
                moveClosings(*data, *closings, reading.definition);
            // With 3 entries of the user's, the plural sentence reads "contient 3 écritures que
            // vous avez saisies". The SIG journal's name shown is either the chosen older
            // journal's or the fixed name.
            wxString notice = wxString::FromUTF8("Le journal «\u00A0") + name + wxString::FromUTF8("\u00A0»")
                              + (kind == 1 ? wxString::FromUTF8(" du budget") : wxString())
                              + entriesWords(users.others, " contient une écriture que vous avez saisie",
                                             " contient %zu écritures que vous avez saisies")
                              + wxString::FromUTF8(" : il reste le vôtre, renommé «\u00A0") + renamed
                              + wxString::FromUTF8("\u00A0». Les écritures de clôture («\u00A0Écrire les SIG\u00A0») "
                                                   "vont dans le journal «\u00A0")
                              + closing->GetAttribute("nom", wxString())
                              + wxString::FromUTF8("\u00A0», tenu par le programme.");
            // When the closings could not be moved, the notice says instead that they stay in the
            // renamed journal.
            if (closings)
                notice += entriesWords(users.closings,
                                       " Son écriture de clôture y est passée.",
                                       " Ses %zu écritures de clôture y sont passées.");
            else if (users.closings > 0)
                notice += entriesWords(users.closings,
                                       " Il contient aussi une écriture de clôture d'une version précédente, qui "
                                       "y reste comme les vôtres.",
                                       " Il contient aussi %zu écritures de clôture d'une version précédente, qui "
                                       "y restent comme les vôtres.");
            wxLogMessage("%s", notice);
        }
    }
    return modified;
}

bool talUpdateBalances(wxXmlNode* balances, const wxDateTime& firstDay)
{
    if (!balances) {
        wxLogError(L"%s", L"Erreur interne né3673b");
        return false;
    }
    if (balances->GetName() != "balances") {
        wxLogError(L"%s", L"E635 Incohérence interne");
        return false;
    }
    bool modified = false;
    bool actual = false;
    bool forecast = false;
    // A balance without realisation gets "true". Any value other than "true" or "false" is logged
    // and counts as neither kind.
    for (wxXmlNode* balance = balances->GetChildren(); balance; balance = balance->GetNext()) {
        if (!isElement(balance, "balance"))
            continue;
        modified |= addMissing(balance, "realisation", "true");
        const wxString realisation = balance->GetAttribute("realisation", wxString());
        if (realisation == "true")
            actual = true;
        else if (realisation == "false")
            forecast = true;
        else
            wxLogError(L"%s", L"Incohérence interne 8282");
    }
    // The kind is told by its first letter. For example, with only a realisation="false" balance
    // present, one "true" balance dated firstDay is appended.
    for (const char* realisation : {"true", "false"}) {
        if ((realisation[0] == 't' && actual) || (realisation[0] == 'f' && forecast))
            continue;
        auto* balance = new wxXmlNode(wxXML_ELEMENT_NODE, "balance");
        balance->AddAttribute("date", talDateToString(firstDay));
        balance->AddAttribute("realisation", realisation);
        balances->AddChild(balance);
        modified = true;
    }
    return modified;
}
