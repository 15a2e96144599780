// The main window as report pages see it: a frame with a page area, answering
// talReportHost with a search text the test sets, counting the postings asked
// for and noting the PDF outcomes that rise to it.
#pragma once

#include <vector>

#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/webview.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "document/talArticle.h"
#include "page/talReportHost.h"
#include "page/ui/talPageArea.h"
#include "page/ui/talPdfExport.h"
#include "page/ui/talReportResources.h"

// What report pages need of the program before one is made: pictures, the
// in-memory files with the report resources, the French texts.
inline void talPrepareReportPages()
{
    talResetCopiedArticle();
    wxInitAllImageHandlers();
    if (!wxFileSystem::HasHandlerForPath("memory:x"))
        wxFileSystem::AddHandler(new wxMemoryFSHandler);
    talCurrentLanguage = "fr_FR";
    updateTranslations();
    talRegisterReportResources();
}

class talReportHostFrame : public wxFrame, public talReportHost {
public:
    explicit talReportHostFrame(const wxSize& size = wxSize(1280, 860))
        : wxFrame(nullptr, wxID_ANY, "reports", wxDefaultPosition, size)
    {
        area = new talPageArea(this);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(area, 1, wxEXPAND);
        SetSizer(sizer);
        Bind(TAL_PDF_SAVED_EVENT, [this](wxWebViewEvent& event) {
            pdfFiles.push_back(event.GetURL());
            pdfOk = event.GetInt() == 1;
        });
    }
    wxString getSearchText() override { return search; }
    void postAllJournals() override { ++postings; }

    talPageArea* area = nullptr;
    wxString search;
    int postings = 0;
    std::vector<wxString> pdfFiles;
    bool pdfOk = false;
};
