// talFrame's part of the statements: the statements dialog, the page in the
// page area with the notes of the year, and the workbooks.
#include <wx/webview.h>

#include "core/talGlobals.h"
#include "core/talSystem.h"
#include "document/talAccounting.h"
#include "document/talNotesInstances.h"
#include "document/ui/talDocument.h"
#include "frame/ui/talFrame.h"
#include "page/ui/talPageArea.h"
#include "reports/talLiasseNotes.h"
#include "reports/talReferenceManager.h"
#include "reports/ui/talLiasse.h"
#include "reports/ui/talLiasseDialog.h"
#include "reports/ui/talLiasseExport.h"

talReport* talFrame::getStatementsPage()
{
    talReport* page = reportPages.statements();
    if (page)
        page->setInstanceProvider([this] { return getCurrentInstanceText(); });
    return page;
}

wxString talFrame::getCurrentInstanceText()
{
    wxXmlNode* exercice = doc ? getExerciceNode() : nullptr;
    if (!exercice)
        return wxString();
    const wxString kind = rDavove && rDavove->isForecast() ? "prevision" : "realisation";
    const wxString year = talExoYears.IsEmpty() ? wxString() : talExoYears[0];
    const wxString previous = talExoYears.GetCount() > 1 ? talExoYears[1] : wxString();
    wxXmlNode* node = talGetInstanceCopy(exercice, kind, year);
    if (!node) {
        std::unique_ptr<talInstanceChooser> chooser = createInstanceChooser();
        node = talCreateInstance(*doc->getFso(), exercice, kind, talCurrentSystem.getModelCode(), year, previous,
                                 *chooser);
    }
    return talInstanceXmlText(node);
}

bool talFrame::runStatementsDialog()
{
    talReport* page = getStatementsPage();
    if (!page)
        return false;
    talLiasseDialog dialog(this, page->getSelections());
    dialog.setOutputMode(page->getOutputMode());
    dialog.setEnableEdition(page->shouldEnableEdition());
    dialog.setDisplayLargeTitle(page->shouldDisplayLargeTitle());
    if (dialog.ShowModal() != wxID_OK)
        return false;
    page->setSelections(dialog.getSelections());
    page->setOutputMode(dialog.getOutputMode());
    page->setEnableEdition(dialog.shouldEnableEdition());
    page->setDisplayLargeTitle(dialog.shouldDisplayLargeTitle());
    return true;
}

void talFrame::setShouldCallDisplayReporting()
{
    if (talReport* page = getStatementsPage())
        page->setShouldCallDisplayReporting();
}

int talFrame::getStatementsOutputMode()
{
    talReport* page = getStatementsPage();
    return page ? page->getOutputMode() : 0;
}

void talFrame::exportLiasse(int outputMode)
{
    // The window's statements engine: writing a workbook needs no page.
    if (talReferenceManager* engine = reportPages.getStatements())
        talExportLiasse(this, outputMode, *engine);
}

void talFrame::showStatementsPage(const wxString& title)
{
    talReport* page = getStatementsPage();
    if (!page || !page->getWebView() || !mainWindow)
        return;
    page->loadTemplate();
    mainWindow->selectPage(page->getWebView(), title);
}
