// talFrame's part of the statements: the statements dialog, the page in the
// page area with the notes of the year (talFrameNotes.cpp), and the workbooks.
#include <optional>

#include <wx/utils.h>
#include <wx/webview.h>

#include "document/talAccounting.h"
#include "document/ui/talDocument.h"
#include "frame/ui/talFrame.h"
#include "page/ui/talPageArea.h"
#include "reports/talReferenceManager.h"
#include "reports/ui/talLiasse.h"
#include "reports/ui/talLiasseDialog.h"
#include "reports/ui/talLiasseExport.h"

talReport* talFrame::getStatementsPage()
{
    // Its web view takes the web engine a while to make (the first one of the
    // program seconds).
    std::optional<wxBusyCursor> busy;
    if (!reportPages.madeStatements())
        busy.emplace();
    talReport* page = reportPages.statements();
    if (page)
        page->setInstanceProvider([this] { return rDavove ? rDavove->getCurrentInstanceText() : wxString(); });
    return page;
}

bool talFrame::runStatementsDialog()
{
    // The dialog needs only the choices the page keeps: a page not made yet is
    // made once the dialog is answered (its web view takes a while), and the
    // dialog starts from a new page's choices.
    const talReport* made = reportPages.madeStatements();
    talLiasseDialog dialog(this, made ? made->getSelections() : talReport::everySheet());
    if (made) {
        dialog.setOutputMode(made->getOutputMode());
        dialog.setEnableEdition(made->shouldEnableEdition());
        dialog.setDisplayLargeTitle(made->shouldDisplayLargeTitle());
    }
    if (dialog.ShowModal() != wxID_OK)
        return false;
    talReport* page = getStatementsPage();
    if (!page)
        return false;
    page->setSelections(dialog.getSelections());
    page->setOutputMode(dialog.getOutputMode());
    page->setEnableEdition(dialog.shouldEnableEdition());
    page->setDisplayLargeTitle(dialog.shouldDisplayLargeTitle());
    return true;
}

int talFrame::getStatementsOutputMode()
{
    talReport* page = getStatementsPage();
    return page ? page->getOutputMode() : 0;
}

void talFrame::exportLiasse(int outputMode)
{
    // The window's statements engine: writing a workbook needs no page. The
    // notes are the year's, as the statements page shows them.
    if (talReferenceManager* engine = reportPages.getStatements())
        talExportLiasse(this, outputMode, *engine, rDavove ? rDavove->getCurrentInstanceText() : wxString());
}

void talFrame::showStatementsPage(const wxString& title)
{
    talReport* page = getStatementsPage();
    if (!page || !page->getWebView() || !mainWindow)
        return;
    page->loadTemplate();
    mainWindow->selectPage(page->getWebView(), title);
}
