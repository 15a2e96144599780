/*
 * Shows the PDF manual in a modal dialog with a web view, made on the first call and reused later.
 * It is held by a weak reference, which empties when the dialog is destroyed, so the next call
 * makes a new one. When the web view cannot be made or cannot show PDF, the file goes to the
 * external viewer, or to the desktop's default application when no viewer is set.
 */
#include "frame/ui/talManual.h"

#include <webkit2/webkit2.h>

#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/webview.h>

#include "core/talGlobals.h"

namespace {

wxWeakRef<wxDialog> manualDialog;
talFileOpener externalViewer;

bool openOutside(const wxString& path)
{
    if (externalViewer)
        return externalViewer(path);
    return wxLaunchDefaultApplication(path);
}

bool canShowPdf(wxWebView* view)
{
    // The native backend is taken as WebKit, and WEBKIT_IS_WEB_VIEW rejects anything else, so
    // another backend counts as unable to show PDF.
    auto* native = static_cast<WebKitWebView*>(view->GetNativeBackend());
    return native && WEBKIT_IS_WEB_VIEW(native) && webkit_web_view_can_show_mime_type(native, "application/pdf");
}

}   // namespace

wxString talManualPath()
{
    return talResourceDir() + wxFileName::GetPathSeparator() + "Manuel.pdf";
}

void talSetExternalViewer(talFileOpener opener)
{
    externalViewer = std::move(opener);
}

void talShowManual(wxWindow* parent)
{
    const wxString path = talManualPath();
    if (!wxFileName::FileExists(path)) {
        wxLogMessage("%s", wxString::FromUTF8("Le manuel est introuvable : ") + path);
        return;
    }
    if (!manualDialog) {
        auto* dialog = new wxDialog(parent, wxID_ANY, "Manuel", wxDefaultPosition, wxSize(800, 600),
                                    wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
        wxWebView* view = wxWebView::New(dialog, wxID_ANY, "about:blank", wxPoint(0, 0), dialog->GetClientSize());
        if (!view || !canShowPdf(view)) {
            // The dialog is destroyed and never stored, so the next call tries a web view again.
            dialog->Destroy();
            if (!openOutside(path))
                wxLogMessage("%s", wxString::FromUTF8("Impossible d'ouvrir le manuel : ") + path);
            return;
        }
        view->LoadURL(wxFileName::FileNameToURL(wxFileName(path)));
        manualDialog = dialog;
    }
    manualDialog->ShowModal();
}
