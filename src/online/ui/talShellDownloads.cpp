#include "online/ui/talShellDownloads.h"

#include <webkit2/webkit2.h>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/webview.h>
#include <wx/weakref.h>

#include "online/talServer.h"
#include "online/talShellCommands.h"
#include "online/talShellHooks.h"

wxDEFINE_EVENT(TAL_AFTER_DOWNLOAD_EVENT, wxCommandEvent);

struct talShellDownloads::Impl {
    wxEvtHandler* window;
    std::function<wxWebView*(void*)> viewOf;
    std::function<wxString()> folder;
    gulong handler = 0;
};

namespace {

// One download, from its start to its end; the window may be gone by then.
struct talDownloadJob {
    wxWeakRef<wxEvtHandler> window;
    wxString folder;
    wxString path;
    bool failed = false;
};

gboolean onDecideDestination(WebKitDownload* download, gchar* suggested, gpointer data)
{
    auto* job = static_cast<talDownloadJob*>(data);
    if (!wxFileName::DirExists(job->folder) && !wxFileName::Mkdir(job->folder, 0700, wxPATH_MKDIR_FULL)) {
        wxLogError(L"Impossible de créer le dossier de téléchargement %s.", job->folder);
        webkit_download_cancel(download);
        return TRUE;
    }
    job->path = talFreeFileName(job->folder, talPlainDownloadName(wxString::FromUTF8(suggested ? suggested : "")));
    webkit_download_set_destination(download, wxFileName::FileNameToURL(wxFileName(job->path)).utf8_str());
    return TRUE;
}

void onFailed(WebKitDownload*, GError* error, gpointer data)
{
    auto* job = static_cast<talDownloadJob*>(data);
    job->failed = true;
    if (!g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER))
        wxLogError(L"Le téléchargement a échoué : %s", wxString::FromUTF8(error ? error->message : ""));
}

void onFinished(WebKitDownload*, gpointer data)
{
    auto* job = static_cast<talDownloadJob*>(data);
    if (job->failed || job->path.empty())
        return;
    if (wxEvtHandler* window = job->window.get()) {
        auto* event = new wxCommandEvent(TAL_AFTER_DOWNLOAD_EVENT);
        event->SetString(job->path);
        wxQueueEvent(window, event);
    }
}

void deleteJob(gpointer data)
{
    delete static_cast<talDownloadJob*>(data);
}

void onDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer data)
{
    auto* impl = static_cast<talShellDownloads::Impl*>(data);
    wxWebView* view = impl->viewOf(webkit_download_get_web_view(download));
    if (!view)
        return;   // another window's
    if (!talIsOnServerOrigin(view->GetCurrentURL())) {
        webkit_download_cancel(download);
        wxLogMessage(L"Téléchargement refusé : la page %s n'est pas une page du serveur.", view->GetCurrentURL());
        return;
    }
    auto* job = new talDownloadJob{impl->window, impl->folder(), wxString(), false};
    g_object_set_data_full(G_OBJECT(download), "talliro-download", job, deleteJob);
    g_signal_connect(download, "decide-destination", G_CALLBACK(onDecideDestination), job);
    g_signal_connect(download, "failed", G_CALLBACK(onFailed), job);
    g_signal_connect(download, "finished", G_CALLBACK(onFinished), job);
}

} // namespace

talShellDownloads::talShellDownloads(wxEvtHandler* window, std::function<wxWebView*(void*)> viewOf,
                                     std::function<wxString()> folder)
    : m_impl(new Impl{window, std::move(viewOf), std::move(folder)})
{
    m_impl->handler = g_signal_connect(webkit_web_context_get_default(), "download-started",
                                       G_CALLBACK(onDownloadStarted), m_impl);
}

talShellDownloads::~talShellDownloads()
{
    g_signal_handler_disconnect(webkit_web_context_get_default(), m_impl->handler);
    delete m_impl;
}
