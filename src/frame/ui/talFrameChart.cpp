// The main window's chart of accounts and opening-balance commands, and the main
// window as the chart's host. The rules are display-free (src/chart), the
// dialogs in src/chart/ui.
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/xml/xml.h>

#include "chart/talOpeningBalance.h"
#include "chart/ui/talChartCommands.h"
#include "chart/ui/talSubAccountDialog.h"
#include "core/talGlobals.h"
#include "document/talAccounting.h"
#include "document/talChartOfAccounts.h"
#include "document/talGrandLivreData.h"
#include "document/talJournalPage.h"
#include "document/talModelRules.h"
#include "document/talWorkingPeriod.h"
#include "document/ui/talAccountingDialogs.h"
#include "document/ui/talDocument.h"
#include "frame/ui/talFrame.h"
#include "frame/ui/talFrameChartHost.h"

namespace {

// The single journal that insertImportedEntry looks up, or adds when it is absent, through
// retreiveOrAddJrn, so all imported entries land in one journal of that name.
const char* const kImportsJournal = "Journal des imports";

}  // namespace

bool talFrame::canDebit(const wxString& number)
{
    return talChartOfAccounts::isLeafAccount(getAccountPlan(), number);
}

// Credit uses the same leaf test as debit, so an account either takes entries on both sides or on
// neither.
bool talFrame::canCredit(const wxString& number)
{
    return talChartOfAccounts::isLeafAccount(getAccountPlan(), number);
}

void talFrame::clicSetPlan()
{
    // The host holds only a reference to this window, so it lives on the stack for the length of
    // the call and is not kept by the command.
    talFrameChartHost host(*this);
    talClicSetPlan(this, host);
}

void talFrame::clicExportPlan()
{
    talFrameChartHost host(*this);
    talClicExportPlan(this, host);
}

void talFrame::clicImportPlan()
{
    talFrameChartHost host(*this);
    talClicImportPlan(this, host);
}

bool talFrame::chooseSeparator(char& separator)
{
    return talChooseSeparator(this, separator);
}

void talFrame::clicImportBalance()
{
    talFrameChartHost host(*this);
    // Without a controller, the import gets talUserStartDate as its default balance date instead
    // of the book's balance date.
    talClicImportBalance(this, host, rDavove ? rDavove->getBalanceDate() : talUserStartDate);
}

void talFrame::editFirstBalance(bool forecast)
{
    talFrameChartHost host(*this);
    talEditFirstBalance(this, host, forecast);
}

void talFrame::saveBalance(const talMouvementObjContainer& lines, const wxDateTime& date, bool forecast)
{
    // saveBalanceNode takes the node made here, and with no document it deletes it itself.
    saveBalanceNode(talMakeBalanceNode(lines, date, forecast), forecast);
}

void talFrame::saveBalanceNode(wxXmlNode* balance, bool forecast)
{
    // Nothing else would take the node, so it is deleted here, and the document is not marked
    // modified.
    if (!doc) {
        delete balance;
        wxLogError("%s", wxString::FromUTF8("Impossible d'accéder au document"));
        return;
    }
    wxXmlNode* balances = talStoreBalanceNode(doc->getFso()->getXmlDoc(), doc->getBalancesNode(), balance, forecast);
    // A null result from talStoreBalanceNode ends the save: the document's balances node is not
    // replaced and nothing is marked modified.
    if (!balances)
        return;
    doc->setBalanceNode(balances);
    // The window has the actual book's ledger only: a forecast balance waits in the document.
    if (!forecast && rDavove) {
        rDavove->resetGL();
        const wxDateTime first = rDavove->getBalanceDate();
        // The years are worked out again from the period end, the balance date just stored and the
        // latest entry date, and setShouldUpdate then asks for a fresh posting.
        talComputeExoYears(talUserLimitDate, first, talLatestEntryDate(*doc->getFso()));
        rDavove->setShouldUpdate();
        // The period follows a first day moved past its start: nothing shown or
        // typed is dated before the book's first day.
        if (first.IsValid() && talUserStartDate.IsValid() && talCompareDates(talUserStartDate, first) < 0) {
            // For example, with a start of 1 January, a first day of 1 March and an end of 15
            // February, the end falls before the first day, so the period becomes 1 March to 31
            // December of that year. With an end of 30 June, it becomes 1 March to 30 June.
            const bool endBefore = !talUserLimitDate.IsValid() || talCompareDates(talUserLimitDate, first) < 0;
            applyPeriod(first, endBefore ? wxDateTime(31, wxDateTime::Dec, first.GetYear()) : talUserLimitDate);
        }
    }
    // Reached for forecast and actual balances alike once the node is stored, so both mark the
    // document modified.
    theDocumentIsModified();
}

// Only logs a message naming the model of talCurrentSystem, and nothing in the document or the
// window changes.
void talFrame::setCurrentSystem()
{
    // A book's chart, journals, statements and notes are those of its system.
    wxLogMessage("%s", wxString::FromUTF8("Ce document garde le système comptable avec lequel il a été créé («\u00A0") +
                           talCurrentSystem.getModelName() +
                           wxString::FromUTF8("\u00A0»)\u00A0: son plan des comptes, ses journaux et ses états financiers en "
                                              "dépendent. Pour tenir des comptes dans un autre système, créez un "
                                              "nouveau document."));
}

// ---------------------------------------------------------------- the host

wxXmlNode* talFrameChartHost::getAccountPlan() { return m_frame.getAccountPlan(); }
wxXmlNode* talFrameChartHost::getBalancesNode() { return m_frame.getBalancesNode(); }

talFileFormat* talFrameChartHost::getDocumentData()
{
    // Null when the window has no document, so chart code must test the result before use.
    talDocument* doc = m_frame.getDoc();
    return doc ? doc->getFso() : nullptr;
}

void talFrameChartHost::theDocumentIsModified() { m_frame.theDocumentIsModified(); }

int talFrameChartHost::askYesNoCancel(const wxString& caption, const wxString& message)
{
    // Returns the wxMessageBox answer, which is wxYES, wxNO or wxCANCEL, with No as the default
    // button.
    return wxMessageBox(message, caption, wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_QUESTION, &m_frame);
}

bool talFrameChartHost::askYesNo(const wxString& caption, const wxString& message)
{
    // Only an explicit Yes gives true. No, which is the default button, gives false.
    return wxMessageBox(message, caption, wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, &m_frame) == wxYES;
}

bool talFrameChartHost::askSubAccounts(const wxString& caption, const wxString& head, const wxString& ask,
                                       std::vector<talSubAccountChoice>& choices)
{
    return talAskSubAccounts(&m_frame, caption, head, ask, choices);
}

void talFrameChartHost::showSummary(const wxString& caption, const wxString& text)
{
    // A trial balance's summary names its lines: whole, in a box that scrolls.
    m_frame.showMessage(caption, text);
}

std::unique_ptr<talProgress> talFrameChartHost::startProgress(const wxString& title, const wxString& message,
                                                              int range)
{
    return m_frame.startProgress(title, message, range);
}

void talFrameChartHost::readOpeningBalance(bool forecast, wxStringToStringHashMap& debit,
                                           wxStringToStringHashMap& credit, wxDateTime& date)
{
    talAccounting* accounting = m_frame.getRDavove();
    // A forecast balance is never read back from the ledger: the editor then starts with empty
    // maps, dated today. The same happens when there is no controller.
    if (forecast || !accounting) {
        debit.clear();
        credit.clear();
        date = talToday();
        return;
    }
    // The ledger is reset before its initial balances are read, and both maps are then assigned
    // into the caller's maps.
    accounting->resetGL();
    debit = accounting->getGrandLivre()->getDebitSoldesInitiaux();
    credit = accounting->getGrandLivre()->getCreditSoldesInitiaux();
    date = accounting->getBalanceDate();
    // The reset emptied the ledger of its entries: the next report posts them again.
    accounting->setShouldUpdate();
}

void talFrameChartHost::saveBalance(const talMouvementObjContainer& lines, const wxDateTime& date, bool forecast)
{
    m_frame.saveBalance(lines, date, forecast);
}

bool talFrameChartHost::insertImportedEntry(const talArticle& entry)
{
    talAccounting* accounting = m_frame.getRDavove();
    // False, with nothing marked modified, when there is no controller or no journal page could be
    // had.
    talJournalPage* page = accounting ? accounting->retreiveOrAddJrn(kImportsJournal) : nullptr;
    if (!page)
        return false;
    page->insertArticle(entry, false);
    // Each entry inserted marks the document modified, so an import of many entries marks it once
    // per entry.
    m_frame.theDocumentIsModified();
    return true;
}

void talFrameChartHost::postAllJournals()
{
    // Without a controller nothing is posted and no error is given.
    if (talAccounting* accounting = m_frame.getRDavove())
        accounting->initJournal(true);
}
