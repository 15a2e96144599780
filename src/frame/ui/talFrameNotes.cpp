// talFrame and the notes: storing the notes a notes page sends back, the notes
// of the year the statements page embeds, a fresh instance for the year on
// show, the design mode of the page shown and the working notes file. Only the
// program's own pages ("memory:" addresses it loaded itself) may store notes.
#include "frame/ui/talFrame.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/textfile.h>
#include <wx/webview.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "core/talSystem.h"
#include "document/talAccounting.h"
#include "document/talNotesInstances.h"
#include "document/talWorkingPeriod.h"
#include "document/ui/talDocument.h"
#include "reports/ui/talLiasse.h"

void talFrame::updateInstance(const wxString& kind, const wxString& year, const wxXmlNode& element)
{
    // The page sends the notes again as they stand (after a save, when a field
    // is left): the same notes leave the document as saved.
    if (const wxXmlNode* stored = talGetInstance(getExerciceNode(), kind, year))
        if (talInstanceText(*stored) == talInstanceText(element))
            return;
    talUpdateInstance(getExerciceNode(), kind, year, element);
    // The notes change no figure: the page they are typed in stays as it is.
    if (doc)
        doc->Modify(true);
}

void talFrame::updateInstance(const wxString& kind, const wxString& year, const wxXmlDocument& document)
{
    if (const wxXmlNode* root = document.GetRoot())
        updateInstance(kind, year, *root);
}

bool talFrame::updateInstance(const wxString& kind, const wxString& year, const wxString& text)
{
    wxString error;
    const auto document = talParseNotesText(text, year, error);
    if (!document) {
        wxLogError("%s", error);
        return false;
    }
    updateInstance(kind, year, *document);
    return true;
}

wxString talFrame::resetInstance(const wxString& kind)
{
    if (!doc)
        return wxString();
    std::unique_ptr<talInstanceChooser> chooser = createInstanceChooser();
    const wxString text = talResetInstance(*doc->getFso(), getExerciceNode(), kind,
                                           talCurrentSystem.getModelCode(), talFiscalYear(0), talFiscalYear(1), *chooser);
    if (!text.empty())
        theDocumentIsModified();
    return text;
}

wxXmlNode* talFrame::createInstance(const wxString& kind, const wxString& modelCode, const wxString& year,
                                    const wxString& previousYear)
{
    if (!doc)
        return nullptr;
    std::unique_ptr<talInstanceChooser> chooser = createInstanceChooser();
    return talCreateInstance(*doc->getFso(), getExerciceNode(), kind, modelCode, year, previousYear, *chooser);
}

void talFrame::storeTypedWork()
{
    // The page sends a note a moment after the last key: a save made sooner
    // takes the fields as they are.
    talReport* page = reportPages.madeStatements();
    wxWebView* view = page ? page->getWebView() : nullptr;
    if (!view || !view->GetCurrentURL().StartsWith("memory:"))
        return;
    wxString text;
    if (view->RunScript("typeof talStatements === 'object' && talStatements.typedText ? talStatements.typedText() : ''",
                        &text)
        && !text.empty())
        updateInstance("realisation", talFiscalYear(0), text);
}

bool talFrame::currentPageIsWebView()
{
    return dynamic_cast<wxWebView*>(getCurrentPage()) != nullptr;
}

void talFrame::runScriptInCurrentPage(const wxString& script)
{
    if (auto* view = dynamic_cast<wxWebView*>(getCurrentPage()))
        view->RunScript(script);
}

bool talFrame::isProgramPage(const wxWebViewEvent& event) const
{
    // The event rose from a web view of this window. Its address is the one the
    // web view shows now (the toolkit fills it from the view), not what the page says.
    auto* view = dynamic_cast<wxWebView*>(event.GetEventObject());
    if (view && wxGetTopLevelParent(view) != this)
        return false;
    const wxString address = view ? view->GetCurrentURL() : event.GetURL();
    return address.StartsWith("memory:");
}

bool talFrame::storePostedNotes(const wxWebViewEvent& event)
{
    if (!isProgramPage(event))
        return false;
    return updateInstance("realisation", talFiscalYear(0), event.GetString());
}

void talFrame::onScriptMessage(wxWebViewEvent& event)
{
    // Said on the status line: the notes sheet sends the notes as they are typed.
    if (storePostedNotes(event))
        wxLogStatus(this, "%s", wxString::FromUTF8("Vos modifications ont été prises en compte."));
}

void talFrame::onScriptResult(wxWebViewEvent& event)
{
    const wxString result = event.GetString();
    if (result == "{}" || result == "undefined" || result.StartsWith("http"))
        return;
    if (storePostedNotes(event))
        wxLogMessage("%s", wxString::FromUTF8("Les modifications ont été prises en compte."));
}

void talFrame::clicEditHtmlBtn(bool on)
{
    if (auto* view = dynamic_cast<wxWebView*>(getCurrentPage()))
        view->RunScript(wxString("document.designMode = \"") + (on ? "on" : "off") + "\"");
}

wxString talFrame::workingNotesFile()
{
    return wxStandardPaths::Get().GetUserDataDir() + wxFileName::GetPathSeparator() + "instance.xml";
}

void talFrame::clicPutInstanceBtn()
{
    wxTextFile file(workingNotesFile());
    if (!file.Exists() || !file.Open(wxConvAuto())) {
        wxLogError("%s", "E366 Error");
        return;
    }
    wxString text;
    for (size_t i = 0; i < file.GetLineCount(); ++i)
        text << file[i] << "\n";
    onPutInstance(text);
}

void talFrame::onPutInstance(const wxString&)
{
    theDocumentIsModified();
}
