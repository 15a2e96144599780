/*
 * Decides, without touching any window, what the web shell does with commands, shortcuts, script
 * results, downloads and requests, and builds the texts it shows about them. Command strings map
 * to talShellAction, and the shortcuts come from one static table. Download names are cleaned and
 * bounded. The origin checks go through talIsOnServerOrigin, so the server's address decides which
 * pages and files belong to the server. The language helpers list the languages whose resource
 * folder holds .lang files and name them through the translation table.
 */
#include "online/talShellCommands.h"

#include <algorithm>
#include <map>

#include <wx/defs.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/uri.h>

#include "core/talGlobals.h"
#include "core/talTextDirection.h"
#include "core/talTranslate.h"
#include "online/talServer.h"

talShellAction talClassifyShellCommand(const wxString& command)
{
    using A = talShellAction;
    // Built once on the first call; keys match exactly and are case-sensitive.
    static const std::map<wxString, A> keywords = {
        {"ADD_TAB", A::addTab},
        {"CALC", A::calculator},
        {"CLOSE_CURRENT_TAB", A::closeCurrentTab},
        {"CLOSE_ALL_TABS", A::closeAllTabs},
        {"CUT", A::cut},
        {"COPY", A::copy},
        {"PASTE", A::paste},
        {"HELP", A::help},
        {"PRINT", A::print},
        {"PRINT_PDF", A::printPdf},
        {"SETUP", A::setup},
        {"CLEAN_CACHE", A::cleanCache},
        {"CLEAN_CLIENT_CACHE", A::cleanClientCache},
        {"LANG", A::language},
        {"START_SERVER", A::startServer},
        {"UPDATE_SERVER", A::updateServer},
        {"STOP_SERVER", A::stopServer},
        {"CHANGE_SERVER", A::changeServer},
        {"CONFIG_BACKUP", A::configBackup},
        {"EXPORT", A::exportData},
        {"RESTORE", A::restore},
    };
    if (command.empty())
        return A::none;
    // The prefix tests come before the lookup: "/..." is a page path and "#..." a dialog, whatever
    // follows; an unknown keyword gives none, as an empty command does.
    if (command.StartsWith("/"))
        return A::showPage;
    if (command.StartsWith("#"))
        return A::openDialog;
    const auto it = keywords.find(command);
    return it == keywords.end() ? A::none : it->second;
}

const std::vector<talShellAccelerator>& talShellAccelerators()
{
    // CLOSE_CURRENT_TAB and CLOSE_ALL_TABS share 'W' and differ only in the second flag.
    static const std::vector<talShellAccelerator> table = {
        {true, false, 'P', 2103, "PRINT"},
        {true, false, 'C', 2101, "COPY"},
        {true, false, 'X', 2100, "CUT"},
        {true, false, 'V', 2102, "PASTE"},
        {false, false, WXK_F1, 5009, "HELP"},
        {true, false, 'W', 2105, "CLOSE_CURRENT_TAB"},
        {true, true, 'W', 2106, "CLOSE_ALL_TABS"},
        {true, false, 'N', 2104, "ADD_TAB"},
        {true, false, 'M', 2107, "SETUP"},
        {true, false, 'L', 2108, "CLEAN_CACHE"},
    };
    return table;
}

bool talIsIgnoredScriptResult(const wxString& result)
{
    // Results that carry nothing to show: an empty object, undefined, or any text starting with
    // "http", such as an address.
    return result == "{}" || result == "undefined" || result.StartsWith("http");
}

talDownloadKind talDownloadKindOf(const wxString& path)
{
    // An empty path also counts as the client description.
    if (path.empty() || path.EndsWith("client-c.xml"))
        return talDownloadKind::clientDescription;
    if (path.EndsWith("preview2.fact.txt"))
        return talDownloadKind::ticketPreview;
    if (path.EndsWith("print.fact.txt"))
        return talDownloadKind::ticketPrint;
    return talDownloadKind::other;
}

bool talIsFetchedNavigation(const wxString& url)
{
    return url.EndsWith("client-c.xml") || url.EndsWith(".txt");
}

namespace {

// The path of an http or https address, without its query and fragment;
// empty for another address.
wxString addressPath(const wxString& url)
{
    const wxString address = url.BeforeFirst('#').BeforeFirst('?');
    const int scheme = address.Find("://");
    if (scheme == wxNOT_FOUND)
        return wxString();
    const wxString rest = address.Mid(static_cast<size_t>(scheme) + 3);
    return rest.Contains("/") ? "/" + rest.AfterFirst('/') : wxString();
}

bool isAsciiLowerLetter(wxUniChar c)
{
    return c >= 'a' && c <= 'z';
}

} // namespace

talDownloadKind talReadBackKind(const wxString& address, const wxString& name)
{
    if (name == "client-c.xml") {
        // "/default/" then a language of two letters.
        const wxString path = addressPath(address);
        wxString rest;
        // The path must be exactly "/default/xx/client-c.xml" on the server's origin: two letters
        // plus the 13 characters of "/client-c.xml" make 15, so "/default/fr/client-c.xml" passes,
        // while "/default/fr_FR/client-c.xml" and "/default/FR/client-c.xml" fail.
        if (talIsOnServerOrigin(address) && path.StartsWith("/default/", &rest) && rest.length() == 15 &&
            rest.Mid(2) == "/client-c.xml" && isAsciiLowerLetter(rest[0]) && isAsciiLowerLetter(rest[1]))
            return talDownloadKind::clientDescription;
        return talDownloadKind::other;
    }
    // Ticket files count only when they come from the server's origin, or from a blob made under
    // it.
    if (!talIsServerDownload(address))
        return talDownloadKind::other;
    if (name.EndsWith("preview2.fact.txt"))
        return talDownloadKind::ticketPreview;
    if (name.EndsWith("print.fact.txt"))
        return talDownloadKind::ticketPrint;
    return talDownloadKind::other;
}

wxString talReadBackFileName(talDownloadKind kind, const wxString& plainName)
{
    // A name that already reads as the kind is kept; otherwise the kind's usual name is returned,
    // and other kinds keep the name as given.
    if (talDownloadKindOf(plainName) == kind)
        return plainName;
    switch (kind) {
    case talDownloadKind::clientDescription: return "client-c.xml";
    case talDownloadKind::ticketPreview: return "preview2.fact.txt";
    case talDownloadKind::ticketPrint: return "print.fact.txt";
    default: return plainName;
    }
}

bool talIsPlainName(const wxString& name)
{
    // An empty name passes this test.
    return !name.Contains("/") && !name.Contains("\\") && name != "." && name != "..";
}

wxString talPlainDownloadName(const wxString& suggested)
{
    // Only the last segment is kept, whichever separator comes before it.
    wxString name = suggested.AfterLast('/').AfterLast('\\');
    wxString plain;
    for (const wxUniChar c : name) {
        // Control characters, DEL and direction marks are dropped, so none of them reaches the
        // file name.
        if (c.GetValue() >= 0x20 && c.GetValue() != 0x7F && !talIsDirectionMark(c))
            plain += c;
    }
    plain.Trim(true).Trim(false);
    // Leading dots go: "..x" gives "x", and "..." gives an empty name and so the fallback name.
    while (plain.StartsWith("."))
        plain.Remove(0, 1);
    if (plain.empty())
        return "telechargement";
    // A file system takes names of at most 255 bytes, and a free name may
    // take " (2)": a longer name loses the end of its stem, not its ending.
    if (plain.utf8_str().length() <= talDownloadNameBytes)
        return plain;
    const wxFileName file(plain);
    wxString ending = file.HasExt() ? "." + file.GetExt() : wxString();
    // An ending longer than 16 bytes is not treated as an ending, and the whole name is shortened
    // as a stem.
    if (ending.utf8_str().length() > 16)
        ending.clear();
    wxString stem = file.HasExt() && !ending.empty() ? file.GetName() : plain;
    // Whole characters are removed until the UTF-8 size fits, so no multibyte character is split.
    while (!stem.empty() && (stem + ending).utf8_str().length() > talDownloadNameBytes)
        stem.RemoveLast();
    return stem + ending;
}

bool talIsServerDownload(const wxString& url)
{
    // A file a page of the server makes in place (blob:<its origin>/...) is the server's too.
    const wxString address = url.StartsWith("blob:") ? url.Mid(5) : url;
    // Removing "blob:" leaves the URL of the origin the blob was made under, which is then
    // compared with the server's.
    return talIsOnServerOrigin(address);
}

bool talIsFetchAskedByServerPage(const talRequestAsker& asker, bool mainFrame)
{
    // A request from a subframe never counts.
    if (!mainFrame)
        return false;
    // A fetch-site value, when given, decides on its own; the referrer is used only when it is
    // missing.
    if (!asker.fetchSite.empty())
        return asker.fetchSite == "same-origin";
    return talIsOnServerOrigin(asker.referrer);
}

bool talIsDownloadAskedByServer(const talRequestAsker& asker, const wxString& url, bool blankTab)
{
    // "none", a download started directly rather than by a page, also passes here, unlike in
    // talIsFetchAskedByServerPage.
    if (!asker.fetchSite.empty())
        return asker.fetchSite == "same-origin" || asker.fetchSite == "none";
    if (!asker.referrer.empty())
        return talIsOnServerOrigin(asker.referrer);
    // With neither a fetch-site value nor a referrer, only a blob of the server's origin or a
    // download into a blank tab counts.
    return (url.StartsWith("blob:") && talIsServerDownload(url)) || blankTab;
}

bool talAddressNamesAPlainFile(const wxString& url)
{
    wxString path = url.BeforeFirst('#').BeforeFirst('?');
    const int scheme = path.Find("://");
    if (scheme != wxNOT_FOUND) {
        path = path.Mid(static_cast<size_t>(scheme) + 3);
        path = path.Contains("/") ? path.AfterFirst('/') : wxString();
    }
    return talIsPlainName(wxURI::Unescape(path.AfterLast('/')));
}

wxString talNoFileAddressRefusal(const wxString& url)
{
    return wxString::FromUTF8("Adresse refusée : ") + talIsolated(url) + " ne nomme pas un fichier.";
}

wxString talNoFileNameRefusal(const wxString& name)
{
    return wxString::FromUTF8("Téléchargement refusé : ") + talQuoted(name) + " n'est pas un nom de fichier.";
}

bool talIsDataFile(const wxString& path)
{
    static const char* const extensions[] = {"pdf", "csv", "xls", "xlsx", "xlsm", "ods", "txt"};
    // The match ignores case: "Report.PDF" counts.
    const wxString extension = wxFileName(path).GetExt().Lower();
    for (const char* known : extensions) {
        if (extension == known)
            return true;
    }
    return false;
}

talSavedFiles talSummariseSavedFiles(const std::vector<wxString>& paths)
{
    talSavedFiles summary;
    if (paths.empty())
        return summary;
    summary.folder = wxFileName(paths.front()).GetPath();
    for (const wxString& path : paths) {
        // The folder is named only when every file shares it; any difference clears it, and full
        // paths are listed instead.
        if (wxFileName(path).GetPath() != summary.folder)
            summary.folder.clear();
    }
    const auto quoted = talQuoted;
    wxString names;
    const size_t shown = std::min(paths.size(), talSavedNamesShown);
    for (size_t i = 0; i < shown; ++i) {
        if (i > 0)
            names += i + 1 == shown && shown == paths.size() ? " et " : ", ";
        names += quoted(summary.folder.empty() ? paths[i] : wxFileName(paths[i]).GetFullName());
    }
    if (shown < paths.size())
        names += wxString::Format(" et %zu autres", paths.size() - shown);
    summary.text = wxString::Format(wxString::FromUTF8("%zu fichiers ont été enregistrés"), paths.size());
    if (!summary.folder.empty())
        summary.text += " dans le dossier " + quoted(summary.folder);
    // A non-breaking space comes before the colon, as French typography asks.
    summary.text += wxString::FromUTF8("\u00A0: ") + names + ".";
    return summary;
}

namespace {

// Named in French, the program's own language: a table of another language
// may translate the names, and without one they still read French.
const talShellLanguage talKnownLanguages[] = {{"en_US", "Anglais"}, {"fr_FR", "Français"}, {"ar_AR", "Arabe"}};

} // namespace

std::vector<talShellLanguage> talInstalledLanguages()
{
    std::vector<talShellLanguage> installed;
    for (const talShellLanguage& language : talKnownLanguages) {
        const wxString folder = talResourceDir() + "/langs/" + language.code;
        wxArrayString texts;
        // A language counts as installed only when its folder holds at least one .lang file; the
        // table's order is kept.
        if (wxDir::Exists(folder) && wxDir::GetAllFiles(folder, &texts, "*.lang", wxDIR_FILES) > 0)
            installed.push_back(language);
    }
    return installed;
}

wxString talLanguageName(const wxString& code)
{
    for (const talShellLanguage& language : talKnownLanguages) {
        if (code == language.code)
            return talXTranslate(wxString::FromUTF8(language.name));
    }
    // A code outside the table comes back unchanged.
    return code;
}

talLanguageChoice talInstalledLanguageChoice()
{
    talLanguageChoice choice;
    choice.languages = talInstalledLanguages();
    for (const talShellLanguage& language : choice.languages) {
        // current is set to the index the language is about to take in names, before the Add; when
        // the current language is not installed it keeps its initial value.
        if (talCurrentLanguage == language.code)
            choice.current = static_cast<int>(choice.names.size());
        choice.names.Add(talLanguageName(language.code));
    }
    return choice;
}
