#include "online/ui/talShellDownloads.h"

#include <webkit2/webkit2.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/webview.h>
#include <wx/weakref.h>

#include "online/talServer.h"
#include "online/talShellCommands.h"
#include "online/talShellHooks.h"
#include "online/ui/talPageRequests.h"
#include "online/ui/talShellMessages.h"

wxDEFINE_EVENT(TAL_AFTER_DOWNLOAD_EVENT, wxCommandEvent);

struct talShellDownloads::Impl {
    wxWindow* window;
    std::function<wxWebView*(void*)> viewOf;
    std::function<wxString()> folder;
    std::function<unsigned long long()> limit;
    gulong handler = 0;
};

namespace {

// A download that lasts shows its progress after this long.
constexpr long talQuietDownloadMs = 300;

wxString megabytes(unsigned long long bytes)
{
    return wxString::Format("%.1f Mo", static_cast<double>(bytes) / (1024.0 * 1024.0));
}

unsigned long long expectedLength(WebKitDownload* download)
{
    WebKitURIResponse* response = webkit_download_get_response(download);
    return response ? webkit_uri_response_get_content_length(response) : 0;
}

// The progress of one download, with the button that stops it.
class talDownloadProgress : public wxDialog {
public:
    talDownloadProgress(wxWindow* parent, const wxString& name, WebKitDownload* download)
        : wxDialog(parent, wxID_ANY, wxString::FromUTF8("Téléchargement"), wxDefaultPosition, wxDefaultSize,
                   wxCAPTION)
        , m_download(download)
    {
        // Gone when its download ends: never the parent of a box the toolkit shows meanwhile.
        SetExtraStyle(GetExtraStyle() | wxWS_EX_TRANSIENT);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        m_text = new wxStaticText(this, wxID_ANY, name);
        m_gauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(360, -1));
        auto* cancel = new wxButton(this, wxID_CANCEL, "Annuler");
        sizer->Add(m_text, wxSizerFlags().Border(wxALL, 10));
        sizer->Add(m_gauge, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, 10));
        sizer->Add(cancel, wxSizerFlags().Right().Border(wxALL, 10));
        SetSizerAndFit(sizer);
        m_name = name;
        cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            if (m_onCancel)
                m_onCancel();
            webkit_download_cancel(m_download);
        });
        CentreOnParent();
    }

    // Runs when the user presses « Annuler », before the download stops.
    void onCancel(std::function<void()> then) { m_onCancel = std::move(then); }

    void show(unsigned long long received, unsigned long long expected)
    {
        if (expected > 0) {
            m_gauge->SetValue(static_cast<int>(std::min<unsigned long long>(100, received * 100 / expected)));
            m_text->SetLabel(m_name + " : " + megabytes(received) + " sur " + megabytes(expected));
        } else {
            m_gauge->Pulse();
            m_text->SetLabel(m_name + " : " + megabytes(received) + wxString::FromUTF8(" reçus"));
        }
    }

private:
    WebKitDownload* m_download;
    std::function<void()> m_onCancel;
    wxString m_name;
    wxStaticText* m_text;
    wxGauge* m_gauge;
};

wxString talEngineEnded()
{
    return wxString::FromUTF8("le moteur web s'est arrêté pendant le transfert");
}

// One download, from its start to its end; the window may be gone by then.
struct talDownloadJob {
    talDownloadJob(wxWindow* window, std::function<wxWebView*(void*)> viewOf, const wxString& folder,
                   unsigned long long limit)
        : window(window)
        , viewOf(std::move(viewOf))
        , folder(folder)
        , limit(limit)
    {
    }
    wxWeakRef<wxWindow> window;
    std::function<wxWebView*(void*)> viewOf;   // called only while the window lives
    wxString folder;
    unsigned long long limit;
    wxString path;
    wxString name;
    bool failed = false;
    bool tooLarge = false;
    bool stopped = false;   // by the program or the user: a refusal, the limit, « Annuler »
    bool finished = false;
    wxWeakRef<talDownloadProgress> progress;
    WebKitDownload* download = nullptr;
    wxTimer soon;   // shows the progress of a download that lasts, data or not

    ~talDownloadJob()
    {
        closeProgress();
        // The engine lets go of a download whose network process ended
        // without saying it failed: what was written goes, and the user is told.
        if (!path.empty() && !failed && !finished && !stopped) {
            talRemovePartialDownload(path);
            tellCutShort(talEngineEnded());
        }
    }
    void tellCutShort(const wxString& why) const
    {
        talTell(wxLOG_Error, wxString::FromUTF8("Le téléchargement de «\u00A0") +
                                 (name.empty() ? wxString::FromUTF8("fichier") : name) +
                                 wxString::FromUTF8("\u00A0» n'a pas abouti\u00A0: ") + why + ".");
    }
    void showProgress()
    {
        if (failed || tooLarge || stopped || !download)
            return;
        if (path.empty()) {
            soon.StartOnce(talQuietDownloadMs);   // not taken yet: the engine has not asked where it goes
            return;
        }
        if (!progress && window) {
            progress = new talDownloadProgress(window.get(), name, download);
            progress->onCancel([this] { stopped = true; });
            progress->Show();
        }
        if (talDownloadProgress* shown = progress.get())
            shown->show(webkit_download_get_received_data_length(download), expectedLength(download));
    }
    void closeProgress()
    {
        soon.Stop();
        if (talDownloadProgress* shown = progress.get())
            shown->Destroy();
    }
};

wxString limitText(unsigned long long limit)
{
    return wxString::Format("%llu Mo", limit / (1024 * 1024));
}

// Stops a download past the limit; the user is told of the limit.
void refuse(WebKitDownload* download, talDownloadJob* job)
{
    job->tooLarge = true;
    job->stopped = true;
    webkit_download_cancel(download);
    talTell(wxLOG_Error, wxString::Format(wxString::FromUTF8("Le téléchargement de « %s » est arrêté : il dépasse "
                                                             "la limite de %s."),
                                          job->name.empty() ? wxString::FromUTF8("fichier") : job->name,
                                          limitText(job->limit)));
}

wxString uriOf(WebKitURIRequest* request)
{
    return wxString::FromUTF8(request ? webkit_uri_request_get_uri(request) : "");
}

// Why the shell does not take a download, empty when it does.
wxString refusalOf(talDownloadJob* job, WebKitDownload* download)
{
    wxWebView* view = job->window ? job->viewOf(webkit_download_get_web_view(download)) : nullptr;
    if (!view)
        return wxString::FromUTF8("son onglet est fermé");
    WebKitURIRequest* request = webkit_download_get_request(download);
    const wxString address = uriOf(request);
    // Where the file comes from, first: the server may have sent it on to
    // another site (the request and the tab's address, while it loads, are
    // then that site's).
    WebKitURIResponse* response = webkit_download_get_response(download);
    const wxString from = wxString::FromUTF8(response ? webkit_uri_response_get_uri(response) : "");
    if (!talIsServerDownload(from) || !talIsServerDownload(address))
        return wxString::Format(L"le fichier %s ne vient pas du serveur", talIsServerDownload(from) ? address : from);
    const wxString page = view->GetCurrentURL();
    // A tab the program has just opened shows no page yet.
    const bool blankTab = page.empty() || page == wxWebViewDefaultURLStr;
    if (!blankTab && !talIsOnServerOrigin(page))
        return wxString::Format(L"la page %s n'est pas une page du serveur", page);
    if (!talIsDownloadAskedByServer(talAskerOf(request), address, blankTab))
        // A frame of another site inside the server's page, going to one of the server's files.
        return wxString::Format(L"le fichier %s n'est pas demandé par une page du serveur", address);
    return wxString();
}

void stop(WebKitDownload* download, talDownloadJob* job, const wxString& why)
{
    job->stopped = true;
    webkit_download_cancel(download);
    const wxString what = job->name.empty() ? wxString::FromUTF8("Téléchargement")
                                            : wxString::FromUTF8("Téléchargement de «\u00A0") + job->name +
                                                  wxString::FromUTF8("\u00A0»");
    talRefuse(job->window.get(), talRefusalKind::download, what + wxString::FromUTF8(" refusé : ") + why + ".");
}

// The name the server gives the file, else the engine's (a link's name, the address's last part).
wxString downloadName(WebKitDownload* download, const gchar* suggested)
{
    WebKitURIResponse* response = webkit_download_get_response(download);
    const char* served = response ? webkit_uri_response_get_suggested_filename(response) : nullptr;
    return talPlainDownloadName(wxString::FromUTF8(served && *served ? served : suggested ? suggested : ""));
}

// Where the engine asks for the file's name and place, before it writes
// anything: the shell decides both, from the answer and its own rules,
// whatever the page did to the link (its download name is only the
// engine's suggestion).
gboolean onDecideDestination(WebKitDownload* download, gchar* suggested, gpointer data)
{
    auto* job = static_cast<talDownloadJob*>(data);
    job->name = downloadName(download, suggested);
    const wxString refused = refusalOf(job, download);
    if (!refused.empty()) {
        stop(download, job, refused);
        return TRUE;
    }
    if (expectedLength(download) > job->limit) {
        refuse(download, job);
        return TRUE;
    }
    if (!wxFileName::DirExists(job->folder) && !wxFileName::Mkdir(job->folder, 0700, wxPATH_MKDIR_FULL)) {
        job->stopped = true;
        talTell(wxLOG_Error, wxString::Format(L"Impossible de créer le dossier de téléchargement %s.", job->folder));
        webkit_download_cancel(download);
        return TRUE;
    }
    if (talIsReadBackDownload(job->name)) {
        // Read and removed at once: it keeps its own name in a folder of its
        // own, whatever else the server sends under that name meanwhile.
        const wxString own = talMakeReadBackFolder(job->folder);
        if (own.empty()) {
            job->stopped = true;
            talTell(wxLOG_Error, wxString::Format(L"Impossible de créer le dossier de téléchargement %s.", job->folder));
            webkit_download_cancel(download);
            return TRUE;
        }
        job->path = own + "/" + job->name;
    } else {
        job->path = talFreeFileName(job->folder, job->name);
    }
    webkit_download_set_destination(download, wxFileName::FileNameToURL(wxFileName(job->path)).utf8_str());
    return TRUE;
}

void onReceivedData(WebKitDownload* download, guint64, gpointer data)
{
    auto* job = static_cast<talDownloadJob*>(data);
    if (job->tooLarge || job->failed)
        return;
    const unsigned long long received = webkit_download_get_received_data_length(download);
    if (received > job->limit) {
        refuse(download, job);
        return;
    }
    if (talDownloadProgress* shown = job->progress.get())
        shown->show(received, expectedLength(download));
}

void onFailed(WebKitDownload*, GError* error, gpointer data)
{
    auto* job = static_cast<talDownloadJob*>(data);
    job->failed = true;
    job->closeProgress();
    // What was written of it goes, under its name and the engine's name of a
    // file being written: a file cut short is no file (nor the folder of its
    // own a file read back was given).
    talRemovePartialDownload(job->path);
    if (job->stopped)
        return;   // said when it was stopped, or the user's own « Annuler »
    if (job->path.empty() && g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) {
        // Given up by the engine before it asked where the file goes: a link
        // with a download name that the server sends on to another site is
        // asked for again as a plain request, whose download is decided then.
        wxLogVerbose("%s", wxString::FromUTF8(error->message));
        return;
    }
    // Cancelled neither by the user nor by the shell: the engine stopped it.
    const bool engineEnded =
        !error || g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER);
    const bool notWritten = g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_DESTINATION);
    job->tellCutShort(engineEnded ? talEngineEnded()
                      : notWritten ? wxString::FromUTF8("le fichier n'a pas pu être écrit dans le dossier de "
                                                        "téléchargement")
                                   : wxString::FromUTF8("la connexion au serveur s'est interrompue"));
    wxLogVerbose("%s", wxString::FromUTF8(error ? error->message : ""));
}

void onFinished(WebKitDownload*, gpointer data)
{
    auto* job = static_cast<talDownloadJob*>(data);
    job->finished = true;
    job->closeProgress();
    if (job->failed || job->path.empty())
        return;
    if (wxWindow* window = job->window.get()) {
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
    if (!impl->viewOf(webkit_download_get_web_view(download)))
        return;   // another window's
    // Whether the shell takes it is decided where the engine asks for its
    // name and place: the answer is there then, and nothing is written yet.
    auto* job = new talDownloadJob(impl->window, impl->viewOf, impl->folder(), impl->limit());
    job->download = download;
    job->soon.Bind(wxEVT_TIMER, [job](wxTimerEvent&) { job->showProgress(); });
    job->soon.StartOnce(talQuietDownloadMs);
    g_object_set_data_full(G_OBJECT(download), "talliro-download", job, deleteJob);
    g_signal_connect(download, "decide-destination", G_CALLBACK(onDecideDestination), job);
    g_signal_connect(download, "received-data", G_CALLBACK(onReceivedData), job);
    g_signal_connect(download, "failed", G_CALLBACK(onFailed), job);
    g_signal_connect(download, "finished", G_CALLBACK(onFinished), job);
}

} // namespace

talShellDownloads::talShellDownloads(wxWindow* window, std::function<wxWebView*(void*)> viewOf,
                                     std::function<wxString()> folder, std::function<unsigned long long()> limit)
    : m_impl(new Impl{window, std::move(viewOf), std::move(folder), std::move(limit)})
{
    m_impl->handler = g_signal_connect(webkit_web_context_get_default(), "download-started",
                                       G_CALLBACK(onDownloadStarted), m_impl);
}

talShellDownloads::~talShellDownloads()
{
    g_signal_handler_disconnect(webkit_web_context_get_default(), m_impl->handler);
    delete m_impl;
}
