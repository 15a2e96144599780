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
#include <string>

#include <wx/event.h>
#include <wx/string.h>

class wxWebView;
class wxWindow;
struct talRequestAsker;
typedef struct _WebKitURIResponse WebKitURIResponse;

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

// An answer of an http(s) address that the engine would save as a file (an
// attachment, a type it cannot show), for any frame of that view, taken from
// the engine before it acts on the name: refused at once when the name the
// answer gives (`named`) is no file name, else fetched by the program once
// the caller has returned, with the checks of a link's download (who asked,
// by the request's headers), under the name its own answer gives, else
// `named`.
void talTakeEngineAnswer(wxWebView* view, const wxString& address, const talRequestAsker& asker,
                         const wxString& named);

// The file name an answer of the engine gives (its Content-Disposition), read
// by the program's own reader: the engine's (suggested-filename) reads freed
// memory on a name such as "../../evil.csv". Empty without one.
wxString talServedFileName(WebKitURIResponse* response);

// A file a page made (a "blob:"), sent by the program's script in the frame
// in parts, while the page goes on: its link (a "blob:" address) and its size
// in bytes (negative when unknown). Returns the number of the transfer, 0
// when the shell refuses it (said).
long talBeginPageFile(wxWebView* view, const talDownloadLink& link, long long size);
// The next bytes of that transfer: false when the script should stop sending
// (cancelled, refused, failed: said, nothing kept).
bool talPageFilePart(wxWebView* view, long transfer, const std::string& bytes);
// All sent: the file is saved under its name and announced.
void talEndPageFile(wxWebView* view, long transfer);
// The script could not read the file the page made (transfer 0 when it
// failed before the transfer began): the user is told, with the file's name.
void talPageFileFailed(wxWebView* view, long transfer, const talDownloadLink& link);

// The program's own fetches of the downloads: how many threads run, and,
// for those who watch, each fetch as its thread starts ("depart"), as it is
// told to stop ("arret") and as its thread is waited for ("attente").
int talRunningDownloadFetches();
// How many of a window's own fetches run at once; the others wait their turn.
constexpr int talFetchesAtOnce = 8;
extern std::function<void(const char* step)> talDownloadFetchSteps;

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
