#include "document/ui/talFileDropTarget.h"

#include "document/ui/talDocManager.h"

bool talFileDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& files)
{
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    wxDocTemplate* docTemplate = talDocManager::documentTemplate(manager);
    if (!docTemplate)
        return false;
    for (const wxString& path : files) {
        // One document at a time: the open one closes first, or the file is skipped.
        if (!talDocManager::closeAll(manager, false))
            continue;
        talDocManager::openWithTemplate(docTemplate, path);
    }
    return true;
}
