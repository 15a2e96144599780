// What the web shell does with a command text: a server page ("/..."), a page
// dialog ("#..."), or one of its keywords (exact, case-sensitive); anything
// else does nothing. Also the fixed accelerators and the routing of what pages
// send back.
#pragma once

#include <cstddef>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

enum class talShellAction {
    none,
    showPage,
    openDialog,
    addTab,
    calculator,
    closeCurrentTab,
    closeAllTabs,
    cut,
    copy,
    paste,
    help,
    print,
    printPdf,
    setup,
    cleanCache,
    cleanClientCache,
    language,
    startServer,
    updateServer,
    stopServer,
    changeServer,
    configBackup,
    exportData,
    restore,
};

talShellAction talClassifyShellCommand(const wxString& command);

// The most tabs the shell keeps open at once: each has a process of the web
// engine of its own, with its memory and its connection to the display.
constexpr size_t talMostTabs = 16;

// The ten accelerators of the web shell, in the order they are installed.
struct talShellAccelerator {
    bool ctrl;
    bool shift;
    int key;   // a letter, or WXK_F1
    int id;
    const char* command;
};
const std::vector<talShellAccelerator>& talShellAccelerators();

// Script results that carry nothing for the shell: "{}", "undefined" and
// addresses (texts beginning with "http").
bool talIsIgnoredScriptResult(const wxString& result);

// What a text that came back from a page, or a downloaded file, is, by its
// path (case-sensitive endings): the server's client UI description
// ("client-c.xml"; an empty path is a page's message), a ticket to show
// ("preview2.fact.txt") or to print ("print.fact.txt"), or any other file.
enum class talDownloadKind { other, clientDescription, ticketPreview, ticketPrint };
talDownloadKind talDownloadKindOf(const wxString& path);

// A navigation the shell stops and fetches itself: a client UI description or a text file.
bool talIsFetchedNavigation(const wxString& url);

// What a downloaded file is to the shell, by the address that answered and
// the name the server sent (before the shell makes it a plain name, which may
// shorten it): the server's description (named "client-c.xml" exactly, from
// the address the server serves it at, "/default/<language>/client-c.xml" on
// its origin), a ticket (a name ending with "preview2.fact.txt" or
// "print.fact.txt", from the server or a file a page of the server made),
// both read back and removed; or any other file, the user's, saved and kept
// whatever its ending (an FEC, an XML invoice, a file named like a
// description from elsewhere).
talDownloadKind talReadBackKind(const wxString& address, const wxString& name);

// The name a file read back is saved under in its folder of its own: its
// plain name when that still ends as its kind's (talDownloadKindOf), else the
// kind's ending alone.
wxString talReadBackFileName(talDownloadKind kind, const wxString& plainName);

// A name the engine or the shell may take as a file name as it is: neither
// "/" nor "\\" in it, neither "." nor "..". An empty name names nothing and
// is plain.
bool talIsPlainName(const wxString& name);

// The name a download is saved under: the last part of the name the server
// suggests, without control characters, direction marks or leading dots;
// "telechargement" when nothing is left. A name past talDownloadNameBytes
// bytes is cut at the end of its stem, its ending kept.
constexpr size_t talDownloadNameBytes = 200;
wxString talPlainDownloadName(const wxString& suggested);

// A download the shell takes: from an address on the server's origin, or a
// file a page of the server made in place ("blob:" and the server's origin).
bool talIsServerDownload(const wxString& url);

// Who asked the web engine for a request, as its headers say.
struct talRequestAsker {
    // "Sec-Fetch-Site": how the document that asked stands to the address
    // ("same-origin", "same-site", "cross-site"), or "none" when no document
    // asked (the program, or the user's own action). The engine sets it on
    // the requests of every navigation to a secure address (https, or this
    // machine), once the navigation is decided; no page can set or hide it.
    wxString fetchSite;
    // "Referer": the address of the document that asked, unless that
    // document's policy hides it; none from a frame of no site (data:, a
    // sandbox) nor when the program asked.
    wxString referrer;
};

// A file the shell fetches for a page that went to its address (a
// description, a ticket): only when the answer came for the main frame's own
// page (`mainFrame`, as the engine says once the answer is there), asked by a
// document of the server's origin. Sec-Fetch-Site, where the engine set it,
// must say "same-origin" (a sandboxed frame that takes the page there is
// "cross-site" however its Referer reads); without it the Referer must name
// the server.
bool talIsFetchAskedByServerPage(const talRequestAsker& asker, bool mainFrame);

// A download the shell takes by who asked for it: a document of the server's
// origin, or the program in a tab it opened. Without Sec-Fetch-Site (a link's
// download attribute, a file a page made in place, a server over plain http)
// the Referer names the document; without either, only a "blob:" (which only
// a document of its origin makes) or the first load of a tab that shows no
// page yet (`blankTab`: the program's own) is taken.
bool talIsDownloadAskedByServer(const talRequestAsker& asker, const wxString& url, bool blankTab);

// False when the last part of the address, decoded, is no plain file name (it
// holds a "/" or a "\", or is "." or ".."): the web engine would name the file
// outside any folder, and aborts on such a name.
bool talAddressNamesAPlainFile(const wxString& url);

// What the shell says when it refuses an address that names no file, and a
// download name that is no file name; the address or the name isolated
// (talIsolated), so that it cannot turn the sentence.
wxString talNoFileAddressRefusal(const wxString& url);
wxString talNoFileNameRefusal(const wxString& name);

// Files offered for opening once saved: PDF, CSV, spreadsheets and text.
bool talIsDataFile(const wxString& path);

// What is said of files saved one after the other while the user was busy
// with a question: how many, their names (the first talSavedNamesShown), and
// the one folder they are all in (empty when they are in several, each then
// named with its folder).
constexpr size_t talSavedNamesShown = 8;
struct talSavedFiles {
    wxString text;
    wxString folder;
};
talSavedFiles talSummariseSavedFiles(const std::vector<wxString>& paths);

// A language the program can be set to: its code and its French name (UTF-8).
struct talShellLanguage {
    const char* code;
    const char* name;
};
// The languages whose texts are installed (a folder of ".lang" files under
// the resource folder's "langs"), in the order they are offered.
std::vector<talShellLanguage> talInstalledLanguages();
// The name of a language the program knows, installed or not, as the
// translation table gives its French name (the French name when the table has
// none); the code itself for a language the program does not know.
wxString talLanguageName(const wxString& code);

// The installed languages as a choice: their names as shown, and the current
// language's place (the first when it is none of them).
struct talLanguageChoice {
    std::vector<talShellLanguage> languages;
    wxArrayString names;
    int current = 0;
};
talLanguageChoice talInstalledLanguageChoice();
