// Files the web shell's pages download: saved under a plain name in the
// shell's download folder, then announced to the window as a
// TAL_AFTER_DOWNLOAD_EVENT whose text is the saved file's path and whose int
// is what the file is (talDownloadKind: the server's description or a ticket,
// read back; any other file, the user's).
//
// Only pages on the server's origin may download; whether a download is
// taken, its name and its place are decided by the program before anything
// is written and before the web engine acts on a name (a refusal is said
// through talRefuse, with the file's name). The engine follows the redirects
// of a download started by a link without showing them to the program, and
// acts on the name the last one gives before the program hears of it: such a
// file (http or https) is fetched by the program itself, through the one HTTP
// client, with the page's cookies, each redirect checked as a navigation's
// is; the cookies its answers set go to the engine as if the page had
// fetched it. The engine downloads the rest (a navigation's answer, whose redirects
// the program checked; a file a page made), the program deciding where the
// engine asks for the file's name and place.
//
// A download that lasts shows its progress with "Annuler"; one past the size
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

// A link with a download name that a click in a frame asked for, as the
// program's script in that frame says: the link's address (for a file the
// page made, a copy the program's script keeps), its download name, the
// frame's own origin ("null" for a sandboxed frame) and the frame's address.
struct talDownloadLink {
    wxString address;
    wxString name;
    wxString frameOrigin;
    wxString frameAddress;
};

// Hands the link over to the shell whose tab that view is: refused and said
// at once, or fetched once the caller has returned.
void talTakeDownloadLink(wxWebView* view, const talDownloadLink& link);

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
