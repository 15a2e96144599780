// talFrame as the host of the lower areas: the working period (talPeriodHost),
// the journal pages (talJrnHost), the report pages (talReportHost) and the
// accounting controller (talAccountingHost: questions, progress, indicators,
// the document's chart and balances, the pages and dialogs it opens).
#include "frame/ui/talFrame.h"

#include <wx/app.h>
#include <wx/log.h>
#include <wx/srchctrl.h>
#include <wx/statusbr.h>
#include <wx/webview.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "core/ui/talDatePickerCtrl.h"
#include "document/talAccounting.h"
#include "document/talJournal.h"
#include "document/talJournalPage.h"
#include "document/talSIG.h"
#include "document/talWorkingPeriod.h"
#include "document/ui/talAccountingDialogs.h"
#include "document/ui/talDocument.h"
#include "frame/talPeriodRules.h"
#include "frame/ui/talCageControl.h"
#include "frame/ui/talFrameEntryDialogHost.h"
#include "journal/talJrnPage.h"
#include "journal/talVoucher.h"
#include "journal/ui/talJrnOnDemand.h"
#include "journal/ui/talListeSaisieDlg.h"
#include "journal/ui/talSaisiePieceDlg.h"
#include "page/ui/talPageArea.h"
#include "reports/talReferenceManager.h"
#include "reports/ui/talReportPage.h"

wxString talFrame::getDocumentName()
{
    if (!doc) {
        wxLogError("%s", "Document invalide");
        return wxString();
    }
    return doc->GetFilename();
}

void talFrame::setStatus(int field, const wxString& text)
{
    if (!statusBar) {
        wxLogError("%s", "Barre de status invalide");
        return;
    }
    statusBar->SetStatusText(text, field);
}

void talFrame::displayNonEqInfo()
{
    setStatus(0, talXTranslate("Accounts are not balanced"));
}

void talFrame::resetEqInfo()
{
    setStatus(0, wxString());
}

void talFrame::displayNoCommentInfo()
{
    setStatus(1, talXTranslate("Each operation should have a description"));
}

void talFrame::resetCommentInfo()
{
    setStatus(1, wxString());
}

wxDateTime talFrame::getDate()
{
    if (!dateCtrl) {
        wxLogError("%s", _("Volet date invalide"));
        return wxDateTime();
    }
    return dateCtrl->GetValue();
}

wxDateTime talFrame::getStartDate()
{
    if (!startDateCtrl) {
        wxLogError("%s", _("Volet date invalide"));
        return wxDateTime();
    }
    return startDateCtrl->GetValue();
}

void talFrame::setUserLimitDate(const wxDateTime& date)
{
    if (dateCtrl)
        dateCtrl->SetValue(date);
    talUserLimitDate = date;
}

void talFrame::doDateChanged()
{
    talPeriodRules::applyLimitDate(*this);
}

bool talFrame::applyPeriod(const wxDateTime& start, const wxDateTime& end)
{
    // Only the fields take the period asked for: the program-wide period changes
    // once the rules accept it, so a refusal puts the fields back to what is in force.
    showPeriod(start, end);
    return talPeriodRules::applyLimitDate(*this);
}

void talFrame::doStartDateChanged()
{
    talPeriodRules::applyStartDate(*this);
}

void talFrame::showPeriod(const wxDateTime& start, const wxDateTime& limit)
{
    if (startDateCtrl && start.IsValid())
        startDateCtrl->SetValue(start);
    if (dateCtrl && limit.IsValid())
        dateCtrl->SetValue(limit);
}

wxDateTime talFrame::getBalanceDate()
{
    return rDavove ? rDavove->getBalanceDate() : wxDateTime();
}

wxDateTime talFrame::getLatestEntryDate()
{
    return doc ? talLatestEntryDate(*doc->getFso()) : wxDateTime();
}

bool talFrame::getBalanceDate(wxDateTime& date)
{
    if (!rDavove)
        return false;
    date = rDavove->getBalanceDate();
    return true;
}

std::vector<int> talFrame::staleClosingYears()
{
    return rDavove && rDavove->getSIG() ? rDavove->getSIG()->staleYears() : std::vector<int>();
}

void talFrame::setShouldUpdate()
{
    if (rDavove)
        rDavove->setShouldUpdate();
}

bool talFrame::integriteBilan()
{
    talReferenceManager* statements = reportPages.getStatements();
    if (!statements) {
        wxLogError("%s", wxString::FromUTF8("Contrôle du bilan impossible : aucun document comptable n'est ouvert."));
        return false;
    }
    return statements->integriteBilan();
}

void talFrame::openReportPage(talReportPageKind kind, const wxString& title, bool askPeriod, bool forecast)
{
    talReportPage* page = getReportPage(kind);
    if (!page || !page->getWebView())
        return;
    // A page reads the ledger as last posted: post it first when a posting is pending.
    if (rDavove)
        rDavove->initJournal(false);
    reportPages.show(*page, title, askPeriod, forecast, this, doc, *mainWindow);
}

wxString talFrame::getSearchText()
{
    return cageControl ? cageControl->getSearchCtrl()->GetValue() : wxString();
}

void talFrame::postAllJournals()
{
    if (talAccounting* accounting = getDavove())
        accounting->initJournal(true);
}

void talFrame::showFirstJournal()
{
    talJournal* journal = rDavove ? rDavove->getJournal() : nullptr;
    if (!journal)
        return;
    const wxArrayString names = journal->getJrnNameList(false);
    const int shown = talVoucher::defaultJournal(names, talUserLastJrn);
    if (shown < 0)
        return;
    const wxString& name = names[shown];
    if (talJournalPage* page = journal->retreiveOrAddJrn(name))
        talFrameEntryDialogHost(*this).showJournalPage(page, name);
}

talJournalPage* talFrame::createJournalPage(talJrnData& data, bool budget)
{
    // The journal's window, a child of the page area, is made when the journal is first shown.
    journalPages.push_back(std::make_unique<talJrnOnDemand>(mainWindow, data, budget, this));
    return journalPages.back().get();
}

void talFrame::theDocumentIsModified()
{
    if (!doc) {
        wxLogError("%s", wxString::FromUTF8("Impossible d'accéder au document"));
        return;
    }
    doc->Modify(true);
    // A change is work on the year shown: the book opens on it next time.
    if (talUserLimitDate.IsValid())
        doc->noteWorkedYear(talUserLimitDate.GetYear());
    // Whatever changed the entries, the reports must not show the ledger as it was:
    // marked for posting, and the report page on show made again once the change is done.
    setShouldUpdate();
    reportFiguresChanged = true;
    indicatorsChanged = true;
    wxWakeUpIdle();
}

void talFrame::showPresentState()
{
    const wxWindow* shown = mainWindow->getCurrentPage();
    if (!indicatorsChanged && shown == indicatorsPage)
        return;
    // Another page shown: the title names it.
    if (shown != indicatorsPage)
        updateTitle(wxString());
    indicatorsChanged = false;
    indicatorsPage = shown;
    // The status bar speaks of the entries of the journal page shown, as they are now; of nothing on another page.
    if (talJrnPage* page = currentJournalPage()) {
        page->showIndicators();
        return;
    }
    resetEqInfo();
    resetCommentInfo();
}

void talFrame::onIdle(wxIdleEvent& event)
{
    event.Skip();
    if (IsBeingDeleted() || !mainWindow)
        return;
    if (statusBar)
        showPresentState();
    if (!reportFiguresChanged)
        return;
    reportFiguresChanged = false;
    if (auto* page = dynamic_cast<talReportPage*>(currentPageBase()))
        page->refreshFigures();
}

wxXmlNode* talFrame::getAccountPlan()
{
    return doc ? doc->getAccountPlan() : nullptr;
}

wxXmlNode* talFrame::getBalancesNode()
{
    return doc ? doc->getBalancesNode() : nullptr;
}

int talFrame::askYesNoCancel(const wxString& caption, const wxString& message)
{
    return talAskYesNoCancel(this, caption, message);
}

bool talFrame::askStoreOutsideYears(const wxString& caption, const wxString& question)
{
    return talAskStoreOutsideYears(this, caption, question);
}

std::unique_ptr<talProgress> talFrame::startProgress(const wxString& title, const wxString& message, int range)
{
    return talProgressDialog::forLongWork(title, message, range);
}

bool talFrame::askText(const wxString& message, const wxString& caption, wxString& answer)
{
    return talAskJournalName(this, message, caption, answer);
}

bool talFrame::askJournalRename(const wxArrayString& names, const wxString& current, wxString& oldName,
                                wxString& newName)
{
    return talAskJournalRename(this, names, current, oldName, newName);
}

bool talFrame::askJournalToDelete(const wxArrayString& names, const wxString& current, wxString& name)
{
    return talAskJournalToDelete(this, names, current, name);
}

wxString talFrame::getShownJournalName()
{
    const talJrnPage* page = mainWindow ? currentJournalPage() : nullptr;
    return page ? page->getName() : wxString();
}

void talFrame::listeSaisies(bool forecast)
{
    talListeSaisieDlg dialog(this, doc, forecast);
    if (dialog.ShowModal() == wxID_OK)
        dialog.afficher();
}

void talFrame::saisirPiece(bool forecast)
{
    talSaisiePieceDlg dialog(this, doc, forecast);
    dialog.ShowModal();
}
