/*
 * Keeps the pages of the journals of one kind (forecast when budget, else general) and their XML,
 * and posts their entries to the ledger. displayList() builds the pages from the exercice node,
 * and updateXml() writes them back as a fresh list element. addJrn, rename and deleteJournal
 * change the list and mark the document modified. init() gathers every page's entries into
 * m_posted and sorts them, and after resetLedger(), post() hands each one to the ledger's
 * proceed() and then calls endProcessing(); m_repostPending records that a run is owed.
 */
#include "document/talJournal.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include <wx/intl.h>
#include <wx/log.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "document/talAccountingHost.h"
#include "document/talDocumentLoading.h"
#include "document/talFileFormat.h"
#include "document/talGrandLivreData.h"
#include "document/talJournalPage.h"
#include "document/talJrnData.h"

namespace {

// The first element child of that name, skipping text and other nodes; a null parent gives null,
// so a missing exercice node reads as no list element.
wxXmlNode* firstElement(wxXmlNode* parent, const wxString& name)
{
    for (wxXmlNode* child = parent != nullptr ? parent->GetChildren() : nullptr; child != nullptr;
         child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == name)
            return child;
    return nullptr;
}

const wxString kSameName = "Another journal has the same name. Please try again with another name.";

void logInvalidJournal()
{
    wxLogError("%s", wxGetTranslation(wxString::FromUTF8("Erreur n°105c: Journal invalide")));
}

// The progress is optional: with none, nothing is shown.
void update(talProgress* progress, int value, const wxString& message)
{
    if (progress != nullptr)
        progress->update(value, message);
}

}  // namespace

talJournal::talJournal(talJournalHost& host, talFileFormat& fso, bool budget)
    : m_host(host), m_fso(fso), m_budget(budget)
{
}

// The pages are built only when the display flag of this list's kind is set, but the repost is
// owed either way, so the next init() runs even without force or filter.
void talJournal::initialize()
{
    if ((talDisplayDavoveGene && !m_budget) || (talDisplayDavovePrev && m_budget))
        displayList();
    m_repostPending = true;
}

// Rebuilds the page list from scratch; m_sigPage and m_posted are emptied first so nothing points
// into the pages of a former list. An invalid document or foreign root stops with a message and a
// missing exercice node stops silently, leaving the list empty and no instances node made.
void talJournal::displayList()
{
    m_pages.clear();
    m_sigPage = nullptr;
    m_posted.clear();
    wxXmlDocument& doc = m_fso.getXmlDoc();
    if (!doc.IsOk() || doc.GetRoot() == nullptr) {
        wxLogMessage("%s", "E343 Document invalide");
        return;
    }
    if (doc.GetRoot()->GetName() != "talliro") {
        wxLogWarning("%s", wxString::FromUTF8(
                               "Le format de votre document n'est pas pris en charge par cette version de TALLIRO."));
        return;
    }
    wxXmlNode* exercice = talFindExerciceNode(doc);
    if (exercice == nullptr)
        return;

    // Each journal's entries, found by its element once (a book may hold thousands of journals).
    std::unordered_map<const wxXmlNode*, talJrnData*> dataOf;
    for (const auto& data : m_fso.getJournals())
        dataOf.emplace(data->getNode(), data.get());
    m_instancesNode = nullptr;
    // Any number of list elements may appear, each read with its own progress; the instances child
    // is only remembered.
    for (wxXmlNode* child = exercice->GetChildren(); child != nullptr; child = child->GetNext()) {
        if (child->GetName() == "instances") {
            m_instancesNode = child;
            continue;
        }
        if (child->GetName() != m_elementName)
            continue;
        // Every child node is counted, text nodes too, as number below also advances on each, so
        // the progress ends at its maximum.
        int count = 0;
        for (wxXmlNode* node = child->GetChildren(); node != nullptr; node = node->GetNext())
            ++count;
        std::unique_ptr<talProgress> progress =
            m_host.startProgress("Chargement des journaux...", "Ceci peut durer plusieurs minutes", count);
        int number = 0;
        for (wxXmlNode* node = child->GetChildren(); node != nullptr; node = node->GetNext()) {
            ++number;
            if (node->GetType() != wxXML_ELEMENT_NODE || node->GetName() != "journal_auxiliaire")
                continue;
            // A journal without a budget attribute is logged and taken as general; one without a
            // deleted attribute is logged and still shown.
            bool budget = false;
            wxString value;
            if (node->GetAttribute("budget", &value))
                budget = value == "true";
            else
                wxLogError("%s", "E483 Attribut budget manquant sur un journal");
            if (!node->GetAttribute("deleted", &value))
                wxLogError("%s", "E483b Attribut deleted manquant sur un journal");
            else if (value == "true")
                continue;
            // Only journals of this list's kind get a page; the others stay in the XML untouched.
            if (budget != m_budget)
                continue;
            const wxString name = node->GetAttribute("nom", wxString());
            update(progress.get(), number, name);
            // A journal not among the format's data is read from its node.
            const auto known = dataOf.find(node);
            talJournalPage* page = m_host.createJournalPage(
                known != dataOf.end() ? *known->second : m_fso.retrieveJournalData(node), budget);
            if (page == nullptr) {
                logInvalidJournal();
                continue;
            }
            page->setName(name);
            m_pages.push_back(page);
            // When several pages are special, the last one found is the SIG page.
            if (page->isSpecial())
                m_sigPage = page;
        }
    }

    // A document without an instances element gets an empty one at the end of the exercice node.
    if (m_instancesNode == nullptr) {
        m_instancesNode = new wxXmlNode(wxXML_ELEMENT_NODE, "instances");
        exercice->AddChild(m_instancesNode);
        wxLogMessage("%s", wxString::FromUTF8("L'initialisation de votre liasse fiscale est achevée: Non implémentée"));
    }
}

// One node per page, in page order: updateXml pairs nodes[i] with m_pages[i].
std::vector<wxXmlNode*> talJournal::getXmlNodes() const
{
    std::vector<wxXmlNode*> nodes;
    nodes.reserve(m_pages.size());
    for (const talJournalPage* page : m_pages)
        nodes.push_back(page->getXmlNode());
    return nodes;
}

// The shown set holds each page's node before it is replaced, so the old list's element of a shown
// journal is neither moved nor freed here; it leaves with the old list, which is retired, not
// deleted. The fresh list goes last in the exercice node.
void talJournal::updateXml()
{
    wxXmlNode* exercice = talFindExerciceNode(m_fso.getXmlDoc());
    if (exercice == nullptr)
        return;
    auto* fresh = new wxXmlNode(wxXML_ELEMENT_NODE, m_elementName);
    std::unordered_set<const wxXmlNode*> shown;
    const std::vector<wxXmlNode*> nodes = getXmlNodes();
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        talJrnData& data = m_pages[i]->getData();
        shown.insert(data.getNode());
        fresh->AddChild(nodes[i]);
        data.setNode(nodes[i]);
    }

    wxXmlNode* old = livreJournalNode();
    if (old != nullptr) {
        // Journals no page shows (forecast ones) keep their element and their entries.
        wxXmlNode* child = old->GetChildren();
        // Taken before RemoveChild, which unlinks the child from its siblings.
        while (child != nullptr) {
            wxXmlNode* next = child->GetNext();
            if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == "journal_auxiliaire"
                && shown.count(child) == 0) {
                old->RemoveChild(child);
                // A deleted journal's data and node are freed; any other unshown journal moves to
                // the fresh list, in its former order, after the pages' nodes.
                if (child->GetAttribute("deleted", wxString()) == "true") {
                    if (const talJrnData* data = m_fso.getJournalData(child))
                        m_fso.removeJournalData(data);
                    delete child;
                } else {
                    fresh->AddChild(child);
                }
            }
            child = next;
        }
        retire(old);
    }
    exercice->AddChild(fresh);
}

wxXmlNode* talJournal::livreJournalNode() const
{
    return firstElement(talFindExerciceNode(m_fso.getXmlDoc()), m_elementName);
}

// Detaches the node from its parent, if any, and keeps it in m_retired rather than deleting it
// here.
void talJournal::retire(wxXmlNode* node)
{
    if (node->GetParent() != nullptr)
        node->GetParent()->RemoveChild(node);
    m_retired.emplace_back(node);
}

// A name a page already has is refused with a message and null. Otherwise the result is the one
// page made, or null when making it failed.
talJournalPage* talJournal::addJrn(const wxString& name)
{
    for (const talJournalPage* page : m_pages) {
        if (page->getName() == name) {
            wxLogMessage("%s", talXTranslate(kSameName));
            return nullptr;
        }
    }
    return addAbsentJrns(wxArrayString(1, &name)).front();
}

// One result per name, in order, null where no page could be made. Names are not checked against
// the existing pages here: the callers pass absent ones. Each node starts general and not deleted.
std::vector<talJournalPage*> talJournal::addAbsentJrns(const wxArrayString& names)
{
    std::vector<talJournalPage*> made;
    made.reserve(names.size());
    // Each after the one before: the list's end is found once.
    wxXmlNode* livre = livreJournalNode();
    // The list's last child: each new journal goes after the one before, so they keep the order of
    // names.
    wxXmlNode* last = livre ? livre->GetChildren() : nullptr;
    while (last && last->GetNext())
        last = last->GetNext();
    for (const wxString& name : names) {
        auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, "journal_auxiliaire");
        node->AddAttribute("budget", "false");
        node->AddAttribute("id", wxString());
        node->AddAttribute("deleted", "false");
        node->AddAttribute("nom", name);
        // In the tree from the start, so a save before the next rebuild keeps it too.
        if (livre && last)
            livre->InsertChildAfter(node, last);
        else if (livre)
            livre->AddChild(node);
        else
            m_retired.emplace_back(node);
        talJrnData& data = m_fso.addJournalData(node);
        data.setName(name);
        talJournalPage* page = m_host.createJournalPage(data, false);
        // A failed journal's data goes, and its node leaves the tree; last is not moved, so the
        // next journal still follows the last good one.
        if (page == nullptr) {
            logInvalidJournal();
            m_fso.removeJournalData(&data);
            if (node->GetParent() != nullptr)
                retire(node);
            made.push_back(nullptr);
            continue;
        }
        if (livre)
            last = node;
        page->setName(name);
        m_pages.push_back(page);
        m_host.theDocumentIsModified();
        made.push_back(page);
    }
    return made;
}

// Refuses a reserved new name, the special page's name, and a new name another page holds, each
// with a message. An unknown old name is an error only when not empty. Every page of the old name
// is renamed; renaming a name to itself succeeds and still marks the document modified.
bool talJournal::rename(const wxString& oldName, const wxString& newName)
{
    if (const wxString refusal = talJournalPage::reservedNameRefusal(newName); !refusal.empty()) {
        wxLogMessage("%s", refusal);
        return false;
    }
    bool found = false;
    for (const talJournalPage* page : m_pages) {
        const wxString name = page->getName();
        if (name == oldName && page->isSpecial()) {
            wxLogMessage("%s", wxString::FromUTF8("Le journal des soldes significatifs de gestion est tenu par le "
                                                  "programme : il ne peut pas être renommé."));
            return false;
        }
        if (name == oldName) {
            found = true;
        } else if (name == newName) {
            wxLogMessage("%s", talXTranslate(kSameName));
            return false;
        }
    }
    if (!found) {
        if (!oldName.empty())
            wxLogError("%s", "Journal not found: " + oldName);
        return false;
    }
    for (talJournalPage* page : m_pages)
        if (page->getName() == oldName)
            page->setName(newName);
    m_host.theDocumentIsModified();
    return true;
}

// Only a special page of that name stops the deletion; all pages of the name go together, after
// the user answers yes.
bool talJournal::deleteJournal(const wxString& name)
{
    bool found = false;
    for (const talJournalPage* page : m_pages) {
        if (page->getName() != name)
            continue;
        found = true;
        if (page->isSpecial()) {
            wxLogMessage("%s", talXTranslate("This is a system journal. It cannot be deleted."));
            return false;
        }
    }
    if (!found) {
        if (!name.empty())
            wxLogError("%s", "Journal not found: " + name);
        return false;
    }
    // The question says what goes: the entries the journal holds.
    std::size_t entries = 0;
    // Only written entries (isWritten) are counted for the question, across every page of that
    // name.
    for (const talJournalPage* page : m_pages)
        if (page->getName() == name)
            for (const auto& entry : page->getData().getArticles())
                entries += talJrnData::isWritten(*entry) ? 1 : 0;
    // journal.Mid(3) drops the leading "le ", so "le journal « Achats »" turns into "du journal «
    // Achats »" in the two questions about entries.
    const wxString journal = wxString::FromUTF8("le journal «\u00A0") + name + wxString::FromUTF8("\u00A0»");
    wxString question;
    if (entries == 0)
        question = wxString::FromUTF8("Supprimer ") + journal + wxString::FromUTF8(", qui ne contient aucune écriture ?");
    else if (entries == 1)
        question = wxString::FromUTF8("L'écriture du ") + journal.Mid(3)
                   + wxString::FromUTF8(" sera perdue avec lui. Cette opération est irréversible. Voulez-vous continuer ?");
    else
        question = wxString::Format(wxString::FromUTF8("Les %zu écritures du "), entries) + journal.Mid(3)
                   + wxString::FromUTF8(" seront perdues avec lui. Cette opération est irréversible. "
                                        "Voulez-vous continuer ?");
    // Any answer but yes, cancel included, leaves everything as it was.
    if (m_host.askYesNoCancel(talXTranslate("Confirm journal deletion"), question) != wxYES)
        return false;

    // The kept pages keep their order, and the dropped ones are disposed. Their entries are taken
    // off m_posted, so the posting list holds no pointer into data about to be removed.
    Pages kept;
    std::unordered_set<const talArticle*> gone;
    std::vector<talJrnData*> dropped;
    for (talJournalPage* page : m_pages) {
        if (page->getName() != name) {
            kept.push_back(page);
            continue;
        }
        talJrnData& data = page->getData();
        for (const auto& entry : data.getArticles())
            gone.insert(entry.get());
        dropped.push_back(&data);
        if (page == m_sigPage)
            m_sigPage = nullptr;
        page->dispose();
    }
    m_pages.swap(kept);
    m_posted.erase(std::remove_if(m_posted.begin(), m_posted.end(),
                                  [&gone](const talArticle* entry) { return gone.count(entry) > 0; }),
                   m_posted.end());
    // Deleting the entries also clears the editor's selection when it pointed into them.
    for (talJrnData* data : dropped) {
        if (wxXmlNode* node = data->getNode(); node != nullptr && node->GetParent() != nullptr)
            retire(node);
        m_fso.removeJournalData(data);
    }
    m_repostPending = true;
    m_host.theDocumentIsModified();
    return true;
}

// The first page of that name, else a new journal, which may be null when it is refused or fails.
talJournalPage* talJournal::retreiveOrAddJrn(const wxString& name)
{
    for (talJournalPage* page : m_pages)
        if (page->getName() == name)
            return page;
    return addJrn(name);
}

// Names in page order; all adds the special pages.
wxArrayString talJournal::getJrnNameList(bool all) const
{
    wxArrayString names;
    for (const talJournalPage* page : m_pages)
        if (all || !page->isSpecial())
            names.Add(page->getName());
    return names;
}

// The ledger is left without a poster, so it never calls back into a destroyed list.
talJournal::~talJournal()
{
    setLedger(nullptr);
}

// The former ledger loses this poster before the new one gets it.
void talJournal::setLedger(talGrandLivreData* ledger)
{
    if (m_ledger)
        m_ledger->setPoster(nullptr);
    m_ledger = ledger;
    if (m_ledger)
        m_ledger->setPoster(this);
}

// The chart and balances nodes are handed over before reset(), which reads them. Without a ledger
// the error is logged and false returned, and the caller still walks the entries but posts
// nothing.
bool talJournal::resetLedger()
{
    if (m_ledger == nullptr) {
        wxLogError("%s", wxGetTranslation(wxString::FromUTF8("Erreur n°105d: Grand-livre invalide")));
        return false;
    }
    m_ledger->setNodes(m_host.getAccountPlan(), m_host.getBalancesNode());
    m_ledger->reset();
    return true;
}

// Skipped when not forced, with no filter and nothing owed. Each page adds its entries, as
// regularize makes them for the filter; they are sorted and the ledger is reset, then they replace
// m_posted before posting.
void talJournal::init(bool force, wxString filter)
{
    if (!force && filter.empty() && !m_repostPending)
        return;
    talArticleArray entries;
    for (talJournalPage* page : m_pages) {
        if (page == nullptr) {
            logInvalidJournal();
            continue;
        }
        page->regularize(entries, filter);
    }
    sortArticles(entries);
    const bool haveLedger = resetLedger();
    std::unique_ptr<talProgress> progress = m_host.startProgress(
        wxString::FromUTF8("Vérification des articles..."), "Ceci peut durer plusieurs minutes",
        static_cast<int>(entries.size()));
    m_posted.swap(entries);
    post(progress.get(), haveLedger, filter);
    progress.reset();
}

// balanced and described start true and only proceed() clears them, so without a ledger both
// notices are reset. The step makes about a hundred progress updates: 250 entries give a step of
// 2, updating on every second entry and on the last, while 50 give 50 / 100 = 0, raised to 1, so
// every entry.
void talJournal::post(talProgress* progress, bool haveLedger, const wxString& filter)
{
    bool balanced = true;
    bool described = true;
    // The progress moves by the hundredth: the entry's description is made only for those steps.
    const std::size_t step = std::max<std::size_t>(m_posted.size() / 100, 1);
    for (std::size_t i = 0; i < m_posted.size(); ++i) {
        talArticle* entry = m_posted[i];
        if (progress != nullptr && ((i + 1) % step == 0 || i + 1 == m_posted.size()))
            progress->update(static_cast<int>(i + 1), entry->getDescription());
        // A deleted entry is never posted, only reported.
        if (entry->isDeleted()) {
            wxLogMessage("%s", "This should not happen");
            continue;
        }
        if (haveLedger) {
            talPrefetchForPosting(m_posted, i);
            m_ledger->proceed(*entry, balanced, described);
        }
    }
    if (haveLedger)
        m_ledger->endProcessing(filter);
    if (balanced)
        resetEqInfo();
    else
        displayNonEqInfo();
    if (described)
        resetCommentInfo();
    else
        displayNoCommentInfo();
    // The run is no longer owed, even when no ledger took it.
    m_repostPending = false;
}

// Keeps every entry not made for the SIG, in its order.
void talJournal::clearSigArticles()
{
    m_posted.erase(std::remove_if(m_posted.begin(), m_posted.end(),
                                  [](const talArticle* entry) { return entry->getIsSIGArticle(); }),
                   m_posted.end());
}

// The SIG page's entries are made again into m_posted and the whole list re-sorted, then posted
// without progress or filter; with no SIG page the list is posted without SIG entries.
void talJournal::updateSIG()
{
    clearSigArticles();
    if (m_sigPage != nullptr)
        m_sigPage->regularize(m_posted, wxString());
    sortArticles(m_posted);
    const bool haveLedger = resetLedger();
    post(nullptr, haveLedger, wxString());
}

void talJournal::displayNonEqInfo() { m_host.displayNonEqInfo(); }
void talJournal::resetEqInfo() { m_host.resetEqInfo(); }
void talJournal::displayNoCommentInfo() { m_host.displayNoCommentInfo(); }
void talJournal::resetCommentInfo() { m_host.resetCommentInfo(); }

// The pages' texts in page order, null pages logged and skipped; the entry count runs over all
// pages but is not returned.
std::string talJournal::exportEcritures()
{
    std::string text;
    std::size_t entries = 0;
    for (talJournalPage* page : m_pages) {
        if (!page) {
            logInvalidJournal();
            continue;
        }
        page->exportEcritures(text, entries);
    }
    return text;
}

// The caller's counter keeps running from page to page and still holds the last value on return.
std::string talJournal::exportFEC(std::size_t& counter, wxChar separator)
{
    std::string text;
    for (talJournalPage* page : m_pages) {
        if (!page) {
            logInvalidJournal();
            continue;
        }
        page->exportFEC(counter, separator, text);
    }
    return text;
}
