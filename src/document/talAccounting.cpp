#include "document/talAccounting.h"

#include <memory>

#include <wx/log.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "core/talScriptText.h"
#include "core/talSystem.h"
#include "core/talTranslate.h"
#include "core/talXmlChars.h"
#include "document/talDocumentLoading.h"
#include "document/talFileFormat.h"
#include "document/talGrandLivreData.h"
#include "document/talJournalPage.h"
#include "document/talJrnData.h"
#include "document/talNotesInstances.h"
#include "document/talSIG.h"
#include "document/talWorkingPeriod.h"

talAccounting::talAccounting(bool forecast, talFileFormat* fso, talAccountingHost* host)
    : m_forecast(forecast), m_fso(fso), m_host(host)
{
    m_journal = std::make_unique<talJournal>(*host, *fso, forecast);
    m_ledger = std::make_unique<talGrandLivreData>(forecast);
    m_journal->setLedger(m_ledger.get());
    m_title = talXTranslate(forecast ? "Budget Accounting" : "Financial Accounting");
    m_sig = std::make_unique<talSIG>(*this);
    setShouldUpdate();
}

talAccounting::~talAccounting()
{
    // The ledger goes first (members leave in reverse): it no longer asks the list.
    m_journal->setLedger(nullptr);
}

void talAccounting::display()
{
    if ((talDisplayDavoveGene && !m_forecast) || (talDisplayDavovePrev && m_forecast)) {
        m_journal->initialize();
        m_sig->initialize();
    }
}

void talOpenLedger(talGrandLivreData& ledger, const talFileFormat& fso, wxXmlNode* chart, wxXmlNode* balances)
{
    ledger.setNodes(chart, balances);
    // The book's first day when its opening balance has no date.
    ledger.setBalanceDate(talBookFirstDay(fso));
    ledger.reset();
}

void talAccounting::resetGL()
{
    talOpenLedger(*m_ledger, *m_fso, m_host->getAccountPlan(), m_host->getBalancesNode());
}

const wxDateTime& talAccounting::getBalanceDate() const { return m_ledger->getBalanceDate(); }

talJournalPage* talAccounting::getSigJrn()
{
    if (!m_journal) {
        wxLogError("%s", "E373 Livre journal invalide");
        return nullptr;
    }
    return m_journal->getSigJrn();
}

void talAccounting::initJournal(bool force) { m_journal->init(force, wxString()); }
void talAccounting::setShouldUpdate() { m_journal->setShouldCallInit(); }
talJournalPage* talAccounting::retreiveOrAddJrn(const wxString& name) { return m_journal->retreiveOrAddJrn(name); }

bool talAccounting::integriteBilan()
{
    initJournal(true);
    return m_host->integriteBilan();
}

bool talAccounting::newJournal()
{
    wxString name;
    if (!m_host->askText(talXTranslate("Journal's name"), talXTranslate("Add journal"), name) || name.empty())
        return false;
    talMakeXmlSafe(name);
    if (const wxString refusal = talJournalPage::reservedNameRefusal(name); !refusal.empty()) {
        wxLogMessage("%s", refusal);
        return false;
    }
    // A refused name (already used) adds nothing: that is no success.
    return m_journal->addJrn(name) != nullptr;
}

wxString talAccounting::journalToOffer()
{
    // The journal on screen is the one the user means; else the one last used.
    const wxString shown = m_host->getShownJournalName();
    return shown.empty() ? talUserLastJrn : shown;
}

void talAccounting::renameJournal()
{
    wxString oldName;
    wxString newName;
    // The SIG journal keeps its name: it is not offered.
    if (m_host->askJournalRename(m_journal->getJrnNameList(false), journalToOffer(), oldName, newName)
        && !newName.empty())
        m_journal->rename(oldName, talXmlSafeText(newName));
}

void talAccounting::deleteJournal()
{
    wxString name;
    if (m_host->askJournalToDelete(m_journal->getJrnNameList(false), journalToOffer(), name) && !name.empty())
        m_journal->deleteJournal(name);
}

void talAccounting::editFirstBalance() { m_host->editFirstBalance(m_forecast); }
void talAccounting::listeSaisies() { m_host->listeSaisies(m_forecast); }

void talAccounting::saisirPiece()
{
    if (m_journal->getJrnNameList(false).empty() && !newJournal())
        return;
    m_host->saisirPiece(m_forecast);
}

void talAccounting::openGL(const wxString& title, bool askPeriod)
{
    m_host->openReportPage(talReportPageKind::grandLivre, title, askPeriod, m_forecast);
}

void talAccounting::openBal(const wxString& title, bool askPeriod)
{
    m_host->openReportPage(talReportPageKind::balance, title, askPeriod, m_forecast);
}

void talAccounting::openBalAge(const wxString& title, bool askPeriod)
{
    m_host->openReportPage(talReportPageKind::balanceAge, title, askPeriod, m_forecast);
}

void talAccounting::openLiasse(const wxString& title, bool showDialog)
{
    const bool hasSheets = !talCurrentSystem.getReportingSheets().empty();
    if (hasSheets && showDialog && !m_host->runStatementsDialog())
        return;
    const int mode = m_host->getStatementsOutputMode();
    if (mode >= 1) {
        initJournal(true);
        exportLiasse(mode);
    } else {
        m_host->showStatementsPage(title);
        m_host->doDateChanged();
    }
}

wxXmlNode* talAccounting::getCurrentInstanceNode()
{
    wxXmlNode* exercice = m_fso ? talFindExerciceNode(m_fso->getXmlDoc()) : nullptr;
    return talGetInstance(exercice, m_forecast ? "prevision" : "realisation", talFiscalYear(0));
}

wxString talAccounting::completeNotesText(wxXmlNode& instance)
{
    // The notes to type are those the system lists, whatever the book stored.
    if (m_fso) {
        const std::unique_ptr<wxXmlNode> blank(talGetInstanceTemplate(*m_fso, talCurrentSystem.getModelCode()));
        if (blank)
            talCompleteNotes(instance, *blank);
    }
    return talInstanceText(instance);
}

wxString talAccounting::getCurrentInstanceText()
{
    if (const wxXmlNode* stored = getCurrentInstanceNode()) {
        wxXmlNode copy(*stored);
        return completeNotesText(copy);
    }
    // Fresh notes are made (and the year to copy asked) once per year: the page
    // loads again when its period is applied, and at every period change.
    const wxString kind = m_forecast ? "prevision" : "realisation";
    const wxString year = talFiscalYear(0);
    const auto made = m_freshNotes.find(kind + "/" + year);
    if (made != m_freshNotes.end())
        return made->second;
    std::unique_ptr<wxXmlNode> notes(
        m_host->createInstance(kind, talCurrentSystem.getModelCode(), year, talFiscalYear(1)));
    const wxString text = notes ? completeNotesText(*notes) : wxString();
    m_freshNotes[kind + "/" + year] = text;
    return text;
}

wxString talAccounting::getInstanceTextEncoded(const wxString& text)
{
    // Only the line breaks of the layout go (those before a tag or at the end,
    // since a "<" of a text is written "&lt;"); one a note's text holds is kept
    // as the reference "&#10;", so a note typed on several lines reads back whole.
    wxString encoded;
    encoded.reserve(text.length());
    for (size_t i = 0; i < text.length(); ++i) {
        const wxUniChar c = text[i];
        if (c == '\r')
            continue;
        if (c == '\n') {
            size_t next = i + 1;
            while (next < text.length() && (text[next] == ' ' || text[next] == '\t' || text[next] == '\r'))
                ++next;
            if (next < text.length() && text[next] != '<')
                encoded += "&#10;";
            continue;
        }
        encoded += c == '\'' ? wxString("&apos;") : wxString(c);
    }
    return encoded;
}

wxString talAccounting::notesScript(const wxString& documentName, const wxString& year, const wxString& kind,
                                    const wxString& instanceText)
{
    // Both go in as string literals: a file name or a note cannot run script in the page.
    // A page of the program's in-memory files has no storage (the engine refuses it):
    // the statements opened again show the notes the document now holds.
    return "try { localStorage.setItem(" + talJsStringLiteral(documentName + "-" + year + "-" + kind) + ", "
           + talJsStringLiteral(getInstanceTextEncoded(instanceText)) + "); } catch (e) {}";
}

void talAccounting::initNotes()
{
    const wxString kind = m_forecast ? "prevision" : "realisation";
    const wxString year = talFiscalYear(0);
    const wxString notes = m_host->resetInstance(kind);
    if (notes.empty())
        return;   // cancelled, or no notes could be made: nothing changed
    const wxString script = notesScript(m_host->getDocumentName(), year, kind, notes);
    if (!m_host->currentPageIsWebView())
        openLiasse(wxString::FromUTF8("États financiers"), false);
    if (m_host->currentPageIsWebView())
        m_host->runScriptInCurrentPage(script);
    openLiasse(wxString::FromUTF8("États financiers"), true);
    m_host->theDocumentIsModified();
}

namespace {

// The entries of the SIG journal (its closing entries); 0 without the journal.
std::size_t closingEntries(talJournalPage* page)
{
    if (!page)
        return 0;
    std::size_t count = 0;
    const talArticleObjContainer& entries = page->getData().getArticles();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].hasMouvement() && !entries[i].isDeleted())
            ++count;
    return count;
}

// « 3 écritures <what>s », « 1 écriture <what> », « aucune écriture <what> ».
wxString entriesText(std::size_t count, const wxString& what)
{
    if (count == 0)
        return wxString::FromUTF8("aucune écriture ") + what;
    return wxString::Format(count == 1 ? wxString::FromUTF8("%zu écriture ") : wxString::FromUTF8("%zu écritures "), count)
           + what + (count == 1 ? "" : "s");
}

// What became of the user's entries found in the SIG journal, after a blank; empty without any.
wxString movedText(std::size_t moved)
{
    if (moved == 0)
        return wxString();
    return wxString::Format(wxString::FromUTF8("\n%zu écriture(s) saisie(s) dans le journal des SIG, qui ne tient "
                                               "que les clôtures du programme : déplacée(s) telle(s) quelle(s) dans le "
                                               "journal «\u00A0%s\u00A0»."),
                            moved, wxString::FromUTF8(talJournalPage::closingUsersJournal));
}

}  // namespace

void talAccounting::writeSIG()
{
    if (!m_sig) {
        wxLogWarning("%s", wxString::FromUTF8("E3627a Incohérence interne"));
        return;
    }
    // Only the program's closings are replaced; the user's entries move out.
    const std::size_t before = m_sig->programClosings();
    m_sig->write();
    const std::size_t after = closingEntries(getSigJrn());
    wxString text = wxString::FromUTF8("Journal des SIG\u00A0: ") + entriesText(after, wxString::FromUTF8("de clôture écrite"));
    if (before > 0)
        text += wxString::FromUTF8(" ; ") + entriesText(before, wxString::FromUTF8("remplacée"));
    m_host->showMessage(wxString::FromUTF8("Écrire les SIG"), text + "." + movedText(m_sig->movedEntries()));
}

void talAccounting::clearSIG()
{
    if (!m_sig) {
        wxLogWarning("%s", wxString::FromUTF8("E3627b Incohérence interne"));
        return;
    }
    // The journal is emptied at once: its entries go only when the user says so.
    // Only the program's closings are erased; the user's entries move out, whole.
    const std::size_t before = m_sig->programClosings();
    const std::size_t users = m_sig->usersEntries();
    if (before > 0
        && m_host->askYesNoCancel(wxString::FromUTF8("Effacer les SIG"),
                                  (before == 1 ? wxString::FromUTF8("L'écriture de clôture du journal des SIG sera effacée")
                                               : wxString::Format(wxString::FromUTF8("Les %zu écritures de clôture du "
                                                                                     "journal des SIG seront effacées"),
                                                                  before))
                                      + wxString::FromUTF8(" ; seules les clôtures des exercices terminés y seront "
                                                           "écrites de nouveau.")
                                      + (users == 0 ? wxString()
                                                    : wxString::Format(wxString::FromUTF8(" Les %zu écriture(s) que vous "
                                                                                          "y avez saisie(s) iront dans "
                                                                                          "le journal «\u00A0%s\u00A0»."),
                                                                       users,
                                                                       wxString::FromUTF8(talJournalPage::closingUsersJournal)))
                                      + wxString::FromUTF8("\n\nVoulez-vous effacer les SIG\u00A0?"))
               != wxYES)
        return;
    m_sig->writeAndIgnoreLast();
    const std::size_t after = closingEntries(getSigJrn());
    wxString text = wxString::FromUTF8("Journal des SIG\u00A0: ") + entriesText(before, wxString::FromUTF8("effacée"));
    if (after > 0)
        text += wxString::FromUTF8(" ; ")
                + entriesText(after, wxString::FromUTF8("de clôture des exercices terminés écrite"));
    m_host->showMessage(wxString::FromUTF8("Effacer les SIG"), text + "." + movedText(m_sig->movedEntries()));
}

void talAccounting::exportLiasse(int outputMode) { m_host->exportLiasse(outputMode); }
