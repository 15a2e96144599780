#include "core/talDesktopEntry.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/textfile.h>
#include <wx/utils.h>

#include "core/talGlobals.h"

namespace {

// Escapes of a string value of a desktop entry, which readers undo before anything else.
wxString escapeDesktopString(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    for (const wxUniChar c : text) {
        switch (c.GetValue()) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += c; break;
        }
    }
    return out;
}

void startMenuRefresh()
{
    if (wxGetEnv("TALLIRO_NO_DESKTOP_REFRESH", nullptr))
        return;
    // Not waited for: its outcome does not matter to the program.
    const char* argv[] = {"xdg-desktop-menu", "forceupdate", nullptr};
    wxExecute(argv, wxEXEC_ASYNC);
    const wxString types = wxGetHomeDir() + "/.local/share/mime";
    const wxScopedCharBuffer folder = types.fn_str();
    const char* mime[] = {"update-mime-database", folder.data(), nullptr};
    wxExecute(mime, wxEXEC_ASYNC);
}

} // namespace

wxString talDesktopExecArgument(const wxString& path)
{
    // Inside double quotes the quote, backquote, dollar and backslash take a
    // backslash; a literal "%" is written "%%" anywhere in Exec.
    wxString quoted = "\"";
    for (const wxUniChar c : path) {
        switch (c.GetValue()) {
        case '"':
        case '`':
        case '$':
        case '\\': quoted += '\\'; quoted += c; break;
        case '%': quoted += "%%"; break;
        default: quoted += c; break;
        }
    }
    quoted += "\"";
    return escapeDesktopString(quoted);
}

void AppendDesktopActions(wxTextFile& file, const wxString& commandPath)
{
    file.AddLine("Actions=new;open;cloud");
    file.AddLine("");
    file.AddLine("[Desktop Action new]");
    file.AddLine("Name=Nouveau Document");
    file.AddLine("Exec=" + commandPath + " new");
    file.AddLine("");
    file.AddLine("[Desktop Action open]");
    file.AddLine("Name=Ouvrir un document");
    file.AddLine("Exec=" + commandPath + " open");
    file.AddLine("");
    file.AddLine("[Desktop Action cloud]");
    file.AddLine("Name=Travailler en ligne");
    file.AddLine("Exec=" + commandPath + " cloud");
}

namespace {

// The entry as it stands on disk, or an empty text when it cannot be read.
std::string readEntryBytes(const wxString& path)
{
    std::ifstream in(path.fn_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines as the file writes them: each one followed by a line feed, in UTF-8.
std::string entryBytes(const wxTextFile& file)
{
    wxString text;
    for (size_t i = 0; i < file.GetLineCount(); ++i)
        text << file.GetLine(i) << '\n';
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

bool hasEntryMode(const wxString& path)
{
    struct stat info {};
    return ::stat(path.fn_str(), &info) == 0 && (info.st_mode & 07777) == 0755;
}

// The book's two kinds of file, as the desktop's file-type database reads them
// (shared-mime-info): the Base64 text and the zip archive.
std::string mimeInfoBytes()
{
    const wxString code = talAppCode;
    const wxString text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"application/x-" + code + "-book\">\n"
        "    <comment>" + wxString::FromUTF8("Livre comptable") + "</comment>\n"
        "    <glob pattern=\"*.tal\"/>\n"
        "  </mime-type>\n"
        "  <mime-type type=\"application/x-" + code + "-book-zip\">\n"
        "    <comment>" + wxString::FromUTF8("Livre comptable (archive)") + "</comment>\n"
        "    <sub-class-of type=\"application/zip\"/>\n"
        "    <glob pattern=\"*.talx\" weight=\"60\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n";
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

// Writes ~/.local/share/mime/packages/<code>.xml unless it already holds those
// bytes; false when it could not be written.
bool writeMimeInfo(bool& changed)
{
    const wxString folder = wxGetHomeDir() + "/.local/share/mime/packages";
    const wxString path = folder + "/" + talAppCode + ".xml";
    const std::string bytes = mimeInfoBytes();
    if (readEntryBytes(path) == bytes)
        return true;
    if (!wxFileName::DirExists(folder) && !wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL))
        return false;
    wxTempFile file(path);
    if (!file.IsOpened() || !file.Write(bytes.data(), bytes.size()) || !file.Commit())
        return false;
    changed = true;
    return true;
}

} // namespace

bool talWriteDesktopEntry(const wxString& executablePath, bool* changed)
{
    if (changed)
        *changed = false;
    const wxString sep = wxFileName::GetPathSeparator();
    const wxString commandPath = talDesktopExecArgument(executablePath);
    const wxString iconPath = talResourceDir() + sep + "img" + sep + talAppCode + ".png";
    const wxString folder = wxGetHomeDir() + "/.local/share/applications";
    const wxString entryPath = folder + sep + talAppCode + ".desktop";

    if (!wxFileName::DirExists(folder))
        wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);

    wxTextFile file;
    bool ready;
    if (wxFileName::FileExists(entryPath)) {
        ready = file.Open(entryPath);
        file.Clear();
    } else {
        ready = file.Create(entryPath);   // created empty; the toolkit does not count it as opened
    }
    if (!ready)
        return false;

    file.AddLine("[Desktop Entry]");
    file.AddLine("Version=1.0");
    file.AddLine("Type=Application");
    file.AddLine("Name=" + escapeDesktopString(talAppName));
    // "%f": the book the file manager opens with the program.
    file.AddLine("Exec=" + commandPath + " %f");
    file.AddLine("TryExec=" + escapeDesktopString(executablePath));
    file.AddLine("Icon=" + escapeDesktopString(iconPath));
    // Registered desktop categories: an office program for finance.
    file.AddLine("Categories=Office;Finance;");
    // The books' file types (written beside the entry): a file manager opens a book with the program.
    file.AddLine("MimeType=application/x-" + talAppCode + "-book;application/x-" + talAppCode + "-book-zip;");
    file.AddLine("Terminal=false");
    file.AddLine("StartupNotify=true");
    AppendDesktopActions(file, commandPath);
    bool typesChanged = false;
    if (!writeMimeInfo(typesChanged))
        return false;
    if (changed)
        *changed = typesChanged;
    // An entry already as it should be is left alone: no write, no menu refresh.
    if (file.IsOpened() && readEntryBytes(entryPath) == entryBytes(file) && hasEntryMode(entryPath))
        return true;
    const bool written = file.Write(wxTextFileType_Unix, wxConvUTF8);
    if (file.IsOpened())
        file.Close();
    if (!written)
        return false;
    wxFileName(entryPath).SetPermissions(0755);
    if (changed)
        *changed = true;
    return true;
}

void talAutoRegisterDesktopEntry()
{
    bool changed = false;
    if (talWriteDesktopEntry(wxStandardPaths::Get().GetExecutablePath(), &changed) && changed)
        startMenuRefresh();
}
