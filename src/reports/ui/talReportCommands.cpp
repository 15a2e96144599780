/*
 * Connects the main window's export, find and print commands to the report pages. A page is found
 * from its web view by walking up the parents to the page area and asking it for the page
 * registered for that view. Export text and full rendering go through the page, refreshing its
 * figures first, while find renders every row before searching, so matches in rows not yet built
 * are found.
 */
#include "reports/ui/talReportCommands.h"

#include <wx/fdrepdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/webview.h>

#include "core/ui/talFileDialog.h"
#include "page/ui/talPageArea.h"
#include "reports/talCsvExport.h"
#include "reports/ui/talBalance.h"
#include "reports/ui/talBalanceAge.h"
#include "reports/ui/talGrandLivreBook.h"

// The refresh runs before the type tests, so any report page is rebuilt when stale, even one whose
// text then comes back empty.
wxString talReportExportText(talPageBase* page)
{
    // Never the figures of entries as they were: the page is made again first.
    if (auto* report = dynamic_cast<talReportPage*>(page))
        report->refreshFigures();
    if (auto* gl = dynamic_cast<talGrandLivreBook*>(page))
        return gl->exporter();
    if (auto* balance = dynamic_cast<talBalance*>(page))
        return balance->exporter();
    if (auto* age = dynamic_cast<talBalanceAge*>(page))
        return age->exporter();
    return wxString();
}

bool talSaveViewAsCsv(wxWindow* parent, const wxString& text)
{
    talFileDialog dialog(parent, "Choisissez un nom pour le fichier", wxString(), wxString(),
                         "Fichier CSV (*.csv)|*.csv", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // The path comes from the dialog's type-aware getter; an empty path after OK also counts as
    // not written.
    const wxString path = dialog.getPathOfChosenType(wxString::FromUTF8("Exporter la vue (CSV)"));
    return !path.empty() && talWriteCsvText(path, text);
}

talReportPage* talReportPageOf(wxWebView* view)
{
    // Starts at the view's parent and stops at the first page area; the area's page is cast, so a
    // page that is not a report page gives null.
    for (wxWindow* w = view ? view->GetParent() : nullptr; w; w = w->GetParent())
        if (auto* area = dynamic_cast<talPageArea*>(w))
            return dynamic_cast<talReportPage*>(area->getPageBase(view));
    return nullptr;
}

bool talRenderAllRows(wxWebView* view)
{
    if (talReportPage* page = talReportPageOf(view))
        return page->renderAllRows();
    // With no report page behind the view, the script is asked directly, with no refresh and no
    // remaining data sent.
    return talRenderRowsReceived(view);
}

bool talRenderRowsReceived(wxWebView* view)
{
    wxString result;
    // The script runs only when the page defines a talReport object; the answer must be the text
    // "true", so a failed run or any other value gives false.
    return view && view->RunScript("typeof talReport === 'object' ? talReport.renderAll() : false", &result) &&
           result == "true";
}

long talFindInWebView(wxWebView* view, const wxString& text, int findReplaceFlags)
{
    if (!view)
        return wxNOT_FOUND;
    // The render result is ignored: the search runs over whatever rows exist.
    talRenderAllRows(view);
    int flags = wxWEBVIEW_FIND_DEFAULT;
    // The find dialog marks a forward search, so its flag being clear means backwards.
    if (!(findReplaceFlags & wxFR_DOWN))
        flags |= wxWEBVIEW_FIND_BACKWARDS;
    if (findReplaceFlags & wxFR_WHOLEWORD)
        flags |= wxWEBVIEW_FIND_ENTIRE_WORD;
    if (findReplaceFlags & wxFR_MATCHCASE)
        flags |= wxWEBVIEW_FIND_MATCH_CASE;
    return view->Find(text, flags);
}
