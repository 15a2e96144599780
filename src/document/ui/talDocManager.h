// The document manager: one accounting document per process, since all of a
// document's state is program-wide.
#pragma once

#include <wx/docview.h>

class talDocument;

class talDocManager : public wxDocManager {
public:
    explicit talDocManager(long flags = 0, bool initialize = true);

    // Opens the file as the document (flags: wxDOC_NEW, wxDOC_SILENT). The open
    // document is closed first (asking to save it); null when that is refused,
    // when the path is empty or has no template, or when the file gives no
    // document. A path already open activates its document. A relative path is
    // taken from the working folder and the document known by its whole path.
    wxDocument* CreateDocument(const wxString& path, long flags = 0) override;

    // The one template of accounting documents, made on this manager.
    wxDocTemplate* addDocumentTemplate();

    // The recent-files list is kept in the configuration store when there is one.
    void AddFileToHistory(const wxString& file) override;
    void RemoveFileFromHistory(size_t i) override;

    // Closes every document; false when a save question was answered "&Ne pas
    // fermer". When forced, each modified document is asked the forced-close
    // question instead and the close cannot be refused.
    static bool closeAll(wxDocManager* manager, bool force);
    // Asks the same questions as closeAll and saves what the user asks to save,
    // but leaves the documents open (the process is about to end with them).
    static bool settleAll(wxDocManager* manager, bool force);

    // A document of the template for the path, opened with talDocument::setup; a
    // file that gives no document is deleted again and null returned.
    static talDocument* openWithTemplate(wxDocTemplate* docTemplate, const wxString& path);
    // The first visible template of the manager, or null.
    static wxDocTemplate* documentTemplate(wxDocManager* manager);

private:
    void storeHistory();
};
