// The accounting controller of the open document: one per main window, created
// by talFrame::initialize right after the document is read. It holds the
// journal list, the posted ledger and the SIG writer, and carries out the
// accounting commands the window's handlers pass on.
//
// The main window implements talAccountingHost (document/talAccountingHost.h):
//   controller = new talAccounting(false, doc->getFso(), this);   // this: talFrame
//   controller->resetGL(); ... controller->display(); ... controller->setup();
// and before a save talDocument::updateXml calls controller->getJournal()->updateXml().
// Display-free: dialogs and pages come through the host.
#pragma once

#include <map>
#include <memory>

#include <wx/datetime.h>
#include <wx/string.h>

#include "document/talAccountingHost.h"
#include "document/talJournal.h"

class talFileFormat;
class talGrandLivreData;
class talJournalPage;
class talSIG;
class wxXmlNode;

class talAccounting {
public:
    // forecast: a forecast ("budget") controller; the main window passes false.
    // fso and host must outlive the controller.
    talAccounting(bool forecast, talFileFormat* fso, talAccountingHost* host);
    talAccounting(const talAccounting&) = delete;
    talAccounting& operator=(const talAccounting&) = delete;
    virtual ~talAccounting();

    // Loads the journal pages and prepares the SIG writer, when this kind of accounts is shown.
    void display();
    void setup() {}

    talJournal* getJournal() { return m_journal.get(); }
    talGrandLivreData* getGrandLivre() { return m_ledger.get(); }
    // Empties the ledger and loads the opening balances (the document's chart and
    // "balances"), through talOpenLedger.
    void resetGL();
    talSIG* getSIG() { return m_sig.get(); }
    talAccountingHost* getHost() { return m_host; }
    talFileFormat* getFso() { return m_fso; }
    const wxString& getTitle() const { return m_title; }

    // The opening balance's date (today until the ledger reads one).
    const wxDateTime& getBalanceDate() const;

    // The SIG journal page; null without one.
    talJournalPage* getSigJrn();
    // The posting pass (forced or when pending), empty filter.
    void initJournal(bool force);
    // The journals will be posted again before the ledger is next used.
    void setShouldUpdate();
    talJournalPage* retreiveOrAddJrn(const wxString& name);
    // Posts every journal, then the statements engine's balance-sheet check.
    bool integriteBilan();

    // Commands (the window checks the accounting mode first).
    // True only when a journal was really added.
    bool newJournal();
    void renameJournal();
    void deleteJournal();
    void editFirstBalance();
    void listeSaisies();
    void saisirPiece();
    void openGL(const wxString& title, bool askPeriod);
    void openBal(const wxString& title, bool askPeriod);
    void openBalAge(const wxString& title, bool askPeriod);
    void openLiasse(const wxString& title, bool showDialog);
    void initNotes();
    void writeSIG();
    void clearSIG();
    void openJrn(const wxString& /*name*/, bool /*flag*/) {}
    // Entry import from delimited text (source "talliro", "perfecto" or "ccmx"),
    // the CSV export of every entry and the FEC (talAccountingExchange.cpp); the
    // statements workbook.
    void importEcritures(const wxString& source);
    void exportEcritures();
    void exportFEC();
    void exportLiasse(int outputMode);

    // The notes of the current fiscal year (element 0 of talExoYears) for this
    // kind of accounts ("realisation", or "prevision" for a forecast controller):
    // the stored "instance" element, or null.
    wxXmlNode* getCurrentInstanceNode();
    // Those notes as XML text without declaration: the stored ones, else fresh
    // notes from the main window (talFrame::createInstance, not stored, made once
    // per year for this controller, so the question on the notes to copy is
    // asked once); "" when there are none.
    wxString getCurrentInstanceText();
    // The notes text as stored in the page: each "'" as "&apos;", the line breaks
    // of the layout removed, those of a note's text written "&#10;".
    static wxString getInstanceTextEncoded(const wxString& text);
    // The script initNotes runs: the instance stored under "<document>-<year>-<kind>".
    static wxString notesScript(const wxString& documentName, const wxString& year, const wxString& kind,
                                const wxString& instanceText);

private:
    // The journal the rename and delete dialogs open on.
    wxString journalToOffer();
    // importEcritures' files one after the other; `stored` counts the entries that went in.
    void importEntryFiles(const wxString& source, std::size_t& stored);
    // The instance as notes text, completed with the notes the system lists (talCompleteNotes).
    wxString completeNotesText(wxXmlNode& instance);

    bool m_forecast;
    talFileFormat* m_fso;
    talAccountingHost* m_host;
    std::unique_ptr<talJournal> m_journal;
    std::unique_ptr<talGrandLivreData> m_ledger;
    wxString m_title;
    std::unique_ptr<talSIG> m_sig;
    // The fresh notes made for a kind and year ("realisation/2024") not stored yet.
    std::map<wxString, wxString> m_freshNotes;
};

// The ledger of a book as the main window opens it: the book's chart and
// opening balances, the book's first day (talBookFirstDay) as the balance date
// when its opening balance has none, emptied for a posting.
void talOpenLedger(talGrandLivreData& ledger, const talFileFormat& fso, wxXmlNode* chart, wxXmlNode* balances);
