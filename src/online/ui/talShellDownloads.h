// Files the web engine downloads for the web shell's pages: saved under a
// plain name in the shell's download folder, then announced to the window
// as a TAL_AFTER_DOWNLOAD_EVENT whose text is the saved file's path.
// Only pages on the server's origin may download; whether a download is
// taken, its name and its place are decided where the engine asks for them,
// before anything is written (a refusal is said through talRefuse). A
// download that lasts shows its progress with "Annuler"; one past the size
// limit is stopped (at once when the server announces its length) and the
// user is told the limit. What was written of a download that did not end is
// removed, the file being written included, and the user told why in French
// (the engine's network process ending, the connection lost, the file not
// written); « Annuler » and the shell's own refusals say nothing more.
#pragma once

#include <functional>

#include <wx/event.h>
#include <wx/string.h>

class wxWebView;
class wxWindow;

// The most a download may weigh, unless the window says otherwise.
constexpr unsigned long long talDownloadLimit = 200ULL * 1024 * 1024;

wxDECLARE_EVENT(TAL_AFTER_DOWNLOAD_EVENT, wxCommandEvent);

// Connects a window to the engine's downloads while it lives.
class talShellDownloads {
public:
    // `viewOf` gives the window's tab of an engine view (null for a view of
    // another window); `folder` gives the folder downloads go to, `limit` the
    // most bytes one may hold.
    talShellDownloads(wxWindow* window, std::function<wxWebView*(void*)> viewOf, std::function<wxString()> folder,
                      std::function<unsigned long long()> limit);
    ~talShellDownloads();
    talShellDownloads(const talShellDownloads&) = delete;
    talShellDownloads& operator=(const talShellDownloads&) = delete;

    struct Impl;   // what the engine's signals reach

private:
    Impl* m_impl;
};
