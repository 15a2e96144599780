// Files the web engine downloads for the web shell's pages: saved under a
// plain name in the shell's download folder, then announced to the window
// as a TAL_AFTER_DOWNLOAD_EVENT whose text is the saved file's path.
// Only pages on the server's origin may download.
#pragma once

#include <functional>

#include <wx/event.h>
#include <wx/string.h>

class wxWebView;

wxDECLARE_EVENT(TAL_AFTER_DOWNLOAD_EVENT, wxCommandEvent);

// Connects a window to the engine's downloads while it lives.
class talShellDownloads {
public:
    // `viewOf` gives the window's tab of an engine view (null for a view of
    // another window); `folder` gives the folder downloads go to.
    talShellDownloads(wxEvtHandler* window, std::function<wxWebView*(void*)> viewOf,
                      std::function<wxString()> folder);
    ~talShellDownloads();
    talShellDownloads(const talShellDownloads&) = delete;
    talShellDownloads& operator=(const talShellDownloads&) = delete;

    struct Impl;   // what the engine's signals reach

private:
    Impl* m_impl;
};
