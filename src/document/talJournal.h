// The journal list: the ordered journal pages of the open document. It loads
// one page per journal when the document opens, adds, renames and deletes
// journals, gathers every entry and posts them to the general ledger (the
// posting pass, behind the re-post-pending flag), and puts the journals back
// into the document's tree before a save. Display-free: pages, questions,
// progress and the main window come through talJournalHost.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>
#include <wx/xml/xml.h>

#include "document/talArticle.h"
#include "document/talGrandLivreData.h"

class talFileFormat;
class talGrandLivreData;
class talJournalHost;
class talJournalPage;
class talProgress;

class talJournal final : public talLedgerPoster {
public:
    using Pages = std::vector<talJournalPage*>;

    // budget: a list of forecast journals (the one controller passes false).
    talJournal(talJournalHost& host, talFileFormat& fso, bool budget);
    ~talJournal();
    talJournal(const talJournal&) = delete;
    talJournal& operator=(const talJournal&) = delete;

    // The ledger the posting pass fills (not owned); null: passes log "Erreur n°105d".
    // The list posts it when it is read stale (talLedgerPoster).
    void setLedger(talGrandLivreData* ledger);

    // Loads the pages when this kind of accounts is shown, then sets re-post pending.
    void initialize();
    // Rebuilds the page list from the document.
    void displayList();

    // One "journal_auxiliaire" element per page, in list order, attributes only,
    // owned by the caller (the entries stay in each page's talJrnData).
    std::vector<wxXmlNode*> getXmlNodes() const;
    // Before a save (talDocument::updateXml calls it): replaces the first
    // "livre_journal" of "exercice" by a new one, appended last, holding
    // getXmlNodes() with each page's data rebound to its new element, then the
    // journals no page loaded (forecast ones) moved unchanged; journals marked
    // deleted are dropped with their entries. Does nothing when the tree is not a
    // "talliro" document with "exercice" first.
    void updateXml();

    // The new page, or null (duplicate name: message, nothing added). The names
    // the program keeps are the caller's to refuse: the imports make theirs here.
    talJournalPage* addJrn(const wxString& name);
    // The same for names the caller knows no journal has (the entry import looks
    // its journals up by name once), in that order: nothing is looked through
    // again, so making thousands of journals takes time in proportion. A page
    // per name, null where it could not be made.
    std::vector<talJournalPage*> addAbsentJrns(const wxArrayString& names);
    // Refused, told, for the SIG journal and for a name the program keeps
    // (talJournalPage::reservedNameRefusal) or another journal bears.
    bool rename(const wxString& oldName, const wxString& newName);
    // Asks for confirmation; on Yes the journal leaves the list and the document.
    bool deleteJournal(const wxString& name);
    talJournalPage* retreiveOrAddJrn(const wxString& name);
    // Display names in list order; all false leaves out the special (SIG) journal.
    wxArrayString getJrnNameList(bool all) const;
    talJournalPage* getSigJrn() const { return m_sigPage; }
    const Pages& getPages() const { return m_pages; }

    // The CSV and FEC texts of every page, in list order, as UTF-8.
    std::string exportEcritures();
    std::string exportFEC(std::size_t& counter, wxChar separator);

    void setShouldCallInit() { m_repostPending = true; }
    // talLedgerPoster
    bool isPostPending() const override { return m_repostPending; }
    void postNow() override { init(true, wxString()); }
    // The posting pass: runs when force, a non-empty filter or re-post pending.
    void init(bool force, wxString filter);
    // Removes the SIG entries from the posted entries.
    void clearSigArticles();
    // Posts the gathered entries again with the SIG journal read anew.
    void updateSIG();
    const talArticleArray& getPostedArticles() const { return m_posted; }

    void displayNonEqInfo();
    void resetEqInfo();
    void displayNoCommentInfo();
    void resetCommentInfo();

private:
    // The ledger reset with the document's chart and opening balances; false without one.
    bool resetLedger();
    // Posts the posted entries in order, then finishes the ledger and sets the indicators.
    void post(talProgress* progress, bool haveLedger, const wxString& filter);
    // The first "livre_journal" of "exercice", or null.
    wxXmlNode* livreJournalNode() const;
    // Takes an element out of the tree; kept, since a page may still hold its address.
    void retire(wxXmlNode* node);

    talJournalHost& m_host;
    talFileFormat& m_fso;
    Pages m_pages;
    talJournalPage* m_sigPage = nullptr;
    const wxString m_elementName = "livre_journal";
    bool m_budget;
    wxXmlNode* m_instancesNode = nullptr;
    talArticleArray m_posted;
    bool m_repostPending = false;
    talGrandLivreData* m_ledger = nullptr;
    std::vector<std::unique_ptr<wxXmlNode>> m_retired;
};
