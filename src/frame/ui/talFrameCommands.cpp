// talFrame as the command target of dispatch: page-area, accounting, SIG,
// journal-page, document, print, chart and window commands. Commands reach a
// page through its page interface, or through the journal page's own logic
// (talJrnPage), never through a window class of the pages.
#include "frame/ui/talFrame.h"

#include <ctime>

#include <wx/fdrepdlg.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/webview.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "document/talAccounting.h"
#include "document/ui/talDocument.h"
#include "frame/talAccountingCommands.h"
#include "journal/talJrnPage.h"
#include "journal/ui/talJournalCheckDialog.h"
#include "journal/ui/talReportDialog.h"
#include "page/ui/talPageArea.h"
#include "page/ui/talPdfExport.h"
#include "page/ui/talPrintPreview.h"
#include "page/ui/talReportBase.h"
#include "reports/talReferenceManager.h"
#include "reports/ui/talChartPrinting.h"
#include "reports/ui/talReportCommands.h"

// Both arguments are ignored, so a command routed here shows no page from this window.
void talFrame::showPage(const wxString&, const wxString&)
{
}

talPageBase* talFrame::currentPageBase()
{
    return mainWindow->getCurrentPageBase();
}

talJrnPage* talFrame::currentJournalPage()
{
    // Null both when no page is shown and when the page shown is not a journal page, so every
    // caller tests the result.
    return dynamic_cast<talJrnPage*>(currentPageBase());
}

bool talFrame::hasAccounting()
{
    return rDavove != nullptr;
}

void talFrame::pageAreaCommand(talPageAreaOp op)
{
    switch (op) {
    case talPageAreaOp::closeCurrent: mainWindow->closeCurrent(); break;
    case talPageAreaOp::closeAll: mainWindow->closeAll(); break;
    }
}

void talFrame::accountingCommand(talAccountingOp op, const wxString& label, bool flag, const wxString& source)
{
    // Without a controller, accounting commands are dropped with no message.
    if (rDavove)
        talRunAccountingCommand(*rDavove, op, label, flag, source);
}

void talFrame::sigCommand(talSigOp op)
{
    // Unlike accountingCommand, this passes the controller even when there is none, and leaves the
    // null case to talRunSigCommand.
    talRunSigCommand(rDavove.get(), op);
}

void talFrame::journalPageCommand(talJournalPageOp op)
{
    // The entry commands belong to the journal page shown; any other page has none.
    talJrnPage* page = currentJournalPage();
    // contrePasser returns at once, so it never logs the message below, and neither do peupler and
    // eprouver outside debug mode. checkJournal with no journal page skips the dialog, breaks, and
    // then logs the message.
    switch (op) {
    case talJournalPageOp::contrePasser:
        if (page)
            page->onContrePasser();
        return;
    case talJournalPageOp::checkJournal:
        if (page) {
            talJournalCheckDialog dialog(this, *page);
            dialog.ShowModal();
        }
        break;
    case talJournalPageOp::peupler:
        // The self-tests are tools of the debug mode.
        if (!talDebuging)
            return;
        // Seeded from the current time, so each run fills the page differently.
        if (page)
            page->peupler(static_cast<unsigned>(std::time(nullptr)));
        break;
    case talJournalPageOp::eprouver:
        if (!talDebuging)
            return;
        if (page)
            runBalanceSheetTest(*page);
        break;
    }
    if (!page)
        wxLogMessage("%s", wxString::FromUTF8("Vous devez sélectionner un journal pour utiliser cette fonction"));
}

void talFrame::runBalanceSheetTest(talJrnPage& page)
{
    const wxString title = wxString::FromUTF8("Test du bilan");
    talReferenceManager* statements = reportPages.getStatements();
    // The test needs a controller and a statements manager with statement rules. Without them, a
    // report explains why and the page is left untouched.
    if (!rDavove || !statements || !statements->hasStatementRules()) {
        talShowReport(this, title,
                      wxString::FromUTF8("Test impossible : le système comptable du document n'a pas de règles "
                                         "d'états financiers."));
        return;
    }
    // The same seed goes to the test and to talStressReport, so the report can name the seed used.
    const unsigned seed = static_cast<unsigned>(std::time(nullptr));
    // The callbacks check the balance sheet and repost every journal through rDavove, which the
    // test above has found non-null.
    const auto steps = page.eprouver(
        seed, [this] { return rDavove->integriteBilan(); }, [this] { rDavove->initJournal(true); });
    talShowReport(this, title, talStressReport(seed, steps));
}

void talFrame::documentCommand(talDocumentOp op)
{
    switch (op) {
    case talDocumentOp::newDocument: clicNewBtn(); break;
    case talDocumentOp::openDocument: clicOpenBtn(); break;
    case talDocumentOp::save: clicSave(); break;
    case talDocumentOp::saveAs: clicSaveAs(); break;
    }
}

void talFrame::printCommand(talPrintOp op)
{
    switch (op) {
    case talPrintOp::printPage: clicPrintBtn(false); break;
    case talPrintOp::exportPage: clicPrintBtn(true); break;
    case talPrintOp::printPreview: clicPrintPreview(); break;
    case talPrintOp::previewPlan: clicPreviewPlan(); break;
    case talPrintOp::printPlan: clicPrintPlan(); break;
    }
}

void talFrame::chartCommand(talChartOp op)
{
    switch (op) {
    case talChartOp::accountControl: setAccountControl(); break;
    case talChartOp::setPlan: clicSetPlan(); break;
    case talChartOp::changeSystem: setCurrentSystem(); break;
    case talChartOp::exportPlan: clicExportPlan(); break;
    case talChartOp::importPlan: clicImportPlan(); break;
    case talChartOp::importBalance: clicImportBalance(); break;
    }
}

void talFrame::windowCommand(talWindowOp op)
{
    switch (op) {
    case talWindowOp::showHideMenuBar: showHideMenuBar(); break;
    case talWindowOp::changeSkin: changeSkin(); break;
    case talWindowOp::support: clicSupportBtn(); break;
    case talWindowOp::help: clicHelpBtn(); break;
    case talWindowOp::searchDocument: clicSearchDocumentBtn(); break;
    case talWindowOp::exportView: clicExporter(); break;
    case talWindowOp::editHtmlOn: clicEditHtmlBtn(true); break;
    case talWindowOp::editHtmlOff: clicEditHtmlBtn(false); break;
    case talWindowOp::putInstance: clicPutInstanceBtn(); break;
    case talWindowOp::about: clicTALBtn(); break;
    case talWindowOp::enterprise: clicEnterpriseBtn(); break;
    case talWindowOp::calculator: clicCalcBtn(); break;
    }
}

void talFrame::clicPrintBtn(bool flag)
{
    wxWindow* page = getCurrentPage();
    // A page with a page interface prints itself. Otherwise only a web view is handled (true
    // exports it to PDF, false prints it), and any other page gets nothing.
    if (talPageBase* base = getPageBase(page)) {
        base->print(flag);
        return;
    }
    if (auto* webView = dynamic_cast<wxWebView*>(page)) {
        if (flag)
            talExportWebViewToPdf(webView);
        else
            talPrintWebView(webView, false);
    }
}

void talFrame::clicPrintPreview()
{
    wxWindow* page = getCurrentPage();
    // Same order as printing: the page interface first, then a web view, and otherwise nothing.
    if (talPageBase* base = getPageBase(page))
        base->printPreview();
    else if (auto* webView = dynamic_cast<wxWebView*>(page))
        talPreviewWebView(webView, false);
}

void talFrame::clicPreviewPlan()
{
    // With no document a null plan is passed, and this path does not need a current view.
    talPreviewChart(this, doc ? doc->getAccountPlan() : nullptr, printData);
}

void talFrame::clicPrintPlan()
{
    // Printing needs the manager's current document to have at least one view, which the preview
    // above does not ask for.
    wxDocument* current = docManager ? docManager->GetCurrentDocument() : nullptr;
    if (!current || !current->GetFirstView())
        return;
    talPrintChart(this, doc ? doc->getAccountPlan() : nullptr, printData);
}

void talFrame::clicExporter()
{
    // The report's export text comes first, then the journal page's own export. The message shows
    // only when both are empty.
    wxString text = talReportExportText(currentPageBase());
    if (text.empty()) {
        if (talJrnPage* journal = currentJournalPage())
            text = journal->exporter();
    }
    if (!text.empty()) {
        toCSV(text);
        return;
    }
    wxMessageBox(wxString::FromUTF8("Cette page n'a pas de tableau à exporter en CSV."),
                 wxString::FromUTF8("Exporter la vue (CSV)"), wxOK | wxICON_INFORMATION, this);
}

bool talFrame::toCSV(const wxString& text)
{
    return talSaveViewAsCsv(this, text);
}

void talFrame::clicSearchDocumentBtn()
{
    // A new record is added for each dialog opened, so several find dialogs can be open at once,
    // each with its own settings.
    findRecords.push_back(std::make_unique<wxFindReplaceData>(wxFR_DOWN));
    auto* dialog = new wxFindReplaceDialog(this, findRecords.back().get(), talXTranslate("Find"), 0);
    dialog->Show(true);
}

void talFrame::onFind(wxFindDialogEvent& event)
{
    // A web view gets a text search with the dialog's flags. A journal page is filtered by the
    // find string through init, and any other page ignores the search.
    if (auto* view = dynamic_cast<wxWebView*>(getCurrentPage()))
        talFindInWebView(view, event.GetFindString(), event.GetFlags());
    else if (talJrnPage* journal = currentJournalPage())
        journal->init(event.GetFindString());
}

void talFrame::onSearch(wxCommandEvent& event)
{
    onSearchAccount(event);
}

void talFrame::onCancelSearch(wxCommandEvent& event)
{
    // Cancel clears nothing itself: it runs the same search again with whatever getSearchText then
    // returns.
    onSearch(event);
}

void talFrame::onSearchAccount(wxCommandEvent&)
{
    if (!docManager) {
        wxLogError("%s", wxString::FromUTF8("Erreur n°18b: Erreur interne."));
        return;
    }
    // With no document open, the search does nothing and gives no message.
    if (docManager->GetDocuments().empty())
        return;
    // A report page reloads its template, and a journal page is filtered again by the current
    // search text.
    if (auto* report = dynamic_cast<talReportBase*>(currentPageBase()))
        report->loadTemplate();
    else if (talJrnPage* journal = currentJournalPage())
        journal->init(getSearchText());
}

void talFrame::clicSave()
{
    // Without a document, both Save and Save As do nothing.
    if (doc)
        doc->Save();
}

void talFrame::clicSaveAs()
{
    if (doc)
        doc->SaveAs();
}

void talFrame::clicNewBtn()
{
    // New and Open do not act in this window: both hand over to talStartProgramAgain with "new" or
    // "open", and this window's document stays as it is.
    talStartProgramAgain("new");
}

void talFrame::clicOpenBtn()
{
    talStartProgramAgain("open");
}
