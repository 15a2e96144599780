/*
 * Keeps the program to one accounting document at a time. CreateDocument makes the typed path
 * absolute and picks a visible template, silently by path or by asking the user. If the path is
 * already open, that document is activated; otherwise any open document is closed first, then the
 * new one is created, opened and added to the recent files. closeAll and settleAll put
 * talDocument's forced-close question ahead of the framework's own save question. Every change to
 * the recent files is written to the configuration store.
 */
#include "document/ui/talDocManager.h"

#include <wx/config.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "document/talContainers.h"
#include "document/ui/talDocument.h"
#include "document/ui/talView.h"

talDocManager::talDocManager(long flags, bool initialize)
    : wxDocManager(flags, initialize)
{
}

namespace {

// A document's file is known by its final extension in any letter case, as the
// containers read it ("DOC.TALX" too), not by the toolkit's exact comparison.
class talDocTemplate : public wxDocTemplate {
public:
    using wxDocTemplate::wxDocTemplate;
    // Any path whose container kind is not None matches, whatever the filter string says, so
    // "DOC.TALX" and "doc.talx" are both accepted.
    bool FileMatchesTemplate(const wxString& path) override
    {
        return talContainerKindOf(path) != talContainerKind::None;
    }
};

}  // namespace

wxDocTemplate* talDocManager::addDocumentTemplate()
{
    const wxString name = "Document comptable";
    // The filter lists both extensions and "talx" is the default one; the template is visible, so
    // documentTemplate and CreateDocument both find it.
    return new talDocTemplate(this, name, "*.tal;*.talx", wxString(), "talx", name, name, CLASSINFO(talDocument),
                              CLASSINFO(talView), wxTEMPLATE_VISIBLE);
}

wxDocTemplate* talDocManager::documentTemplate(wxDocManager* manager)
{
    if (!manager)
        return nullptr;
    // The first visible template in the manager's order wins; hidden templates are never returned.
    for (wxDocTemplate* docTemplate : manager->GetTemplatesVector())
        if (docTemplate->IsVisible())
            return docTemplate;
    return nullptr;
}

wxDocument* talDocManager::CreateDocument(const wxString& typed, long flags)
{
    // An empty path gives null before any template is looked up or any document closed.
    if (typed.empty())
        return nullptr;
    // Known by its whole path: the recent files and the window's title then
    // name it from any working folder.
    wxFileName whole(typed);
    // The path is resolved against the current working folder: "books/a.talx" typed from /home/u
    // becomes /home/u/books/a.talx.
    whole.MakeAbsolute();
    const wxString path = whole.GetFullPath();
    wxDocTemplateVector templates;
    for (wxDocTemplate* docTemplate : GetTemplatesVector())
        if (docTemplate->IsVisible())
            templates.push_back(docTemplate);
    // Without a visible template no document can be made.
    if (templates.empty())
        return nullptr;

    wxDocTemplate* docTemplate = nullptr;
    // When silent, the template is chosen by path alone, through
    // talDocTemplate::FileMatchesTemplate; otherwise the user chooses among the visible templates.
    if (flags & wxDOC_SILENT) {
        docTemplate = FindTemplateForPath(path);
        if (!docTemplate)
            wxLogWarning(_("The format of file '%s' couldn't be determined."), path);
    } else {
        docTemplate = SelectDocumentType(&templates[0], static_cast<int>(templates.size()));
    }
    if (!docTemplate)
        return nullptr;

    // A path already open is not read again: its first view is activated, its main window raised
    // and the same document returned; a document without a view falls through and is closed like
    // any other.
    if (wxDocument* open = FindDocumentByPath(path)) {
        if (wxView* view = open->GetFirstView()) {
            ActivateView(view);
            if (auto* document = dynamic_cast<talDocument*>(open); document && document->getFrame())
                document->getFrame()->getFrameWindow()->Raise();
            return open;
        }
    }

    // All of a document's state is program-wide: the open one goes first.
    if (!GetDocumentsVector().empty() && !closeAll(this, false))
        return nullptr;

    // The template builds the document and its view; the name and template are set before the file
    // is read.
    wxDocument* document = docTemplate->CreateDocument(path, flags);
    if (!document)
        return nullptr;
    document->SetDocumentName(docTemplate->GetDocumentName());
    document->SetDocumentTemplate(docTemplate);
    // wxDOC_NEW runs OnNewDocument, otherwise OnOpenDocument reads the path; on failure the
    // document's views are deleted and null is returned.
    if (!((flags & wxDOC_NEW) ? document->OnNewDocument() : document->OnOpenDocument(path))) {
        document->DeleteAllViews();
        return nullptr;
    }
    // Only files that were opened, not new documents, and only paths the template matches, join
    // the recent files.
    if (!(flags & wxDOC_NEW) && docTemplate->FileMatchesTemplate(path))
        AddFileToHistory(path);
    return document;
}

bool talDocManager::closeAll(wxDocManager* manager, bool force)
{
    if (!manager)
        return true;
    // Each talDocument first gets its forced-close question, which clears its modified flag, so
    // the framework's close finds nothing left to ask about.
    if (force) {
        for (wxDocument* document : manager->GetDocumentsVector())
            if (auto* accounting = dynamic_cast<talDocument*>(document))
                accounting->OnSaveBeforeForceClose();
    }
    return manager->CloseDocuments(force);
}

bool talDocManager::settleAll(wxDocManager* manager, bool force)
{
    if (!manager)
        return true;
    // When forced, a talDocument gets the forced-close question; otherwise OnSaveModified is
    // asked, and its refusal stops the loop with false only when not forced.
    for (wxDocument* document : manager->GetDocumentsVector()) {
        auto* accounting = dynamic_cast<talDocument*>(document);
        if (force && accounting)
            accounting->OnSaveBeforeForceClose();
        else if (!document->OnSaveModified() && !force)
            return false;
    }
    return true;
}

talDocument* talDocManager::openWithTemplate(wxDocTemplate* docTemplate, const wxString& path)
{
    if (!docTemplate)
        return nullptr;
    // Unlike CreateDocument, this neither closes the open document nor records history; null when
    // the template's document is not a talDocument.
    auto* document = dynamic_cast<talDocument*>(docTemplate->CreateDocument(path));
    if (!document)
        return nullptr;
    document->SetDocumentName(docTemplate->GetDocumentName());
    document->SetDocumentTemplate(docTemplate);
    if (!document->setup(path)) {
        document->DeleteAllViews();
        return nullptr;
    }
    return document;
}

void talDocManager::AddFileToHistory(const wxString& file)
{
    // The store is rewritten after each change, so the list survives a process that ends without
    // closing.
    wxDocManager::AddFileToHistory(file);
    storeHistory();
}

void talDocManager::RemoveFileFromHistory(size_t i)
{
    wxDocManager::RemoveFileFromHistory(i);
    storeHistory();
}

void talDocManager::storeHistory()
{
    // Get(false) creates no store; without one, the list lives only in memory.
    if (wxConfigBase* config = wxConfigBase::Get(false))
        FileHistorySave(*config);
}
