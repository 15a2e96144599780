/*
 * Keeps the shell's files on disk: the program's cache folder, free names in the download folder,
 * and the folders of their own that hold files read back. A file read back goes into a folder from
 * talMakeReadBackFolder and is read by talReadBackText. It is then either removed with its folder
 * (talRemoveReadBack) or moved into the download folder (talKeepReadBack). Read-back folders are
 * recognised only by their name prefix.
 */
#include "online/talShellHooks.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/convauto.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

#include "core/talFileReaders.h"
#include "core/talGlobals.h"
#include "online/talClientXml.h"
#include "online/talShellCommands.h"

namespace {

bool removeTree(const std::string& path)
{
    struct stat info;
    // lstat, not stat: a symbolic link to a folder is seen as a link and unlinked, so nothing
    // outside the tree is touched. A path already gone counts as removed.
    if (::lstat(path.c_str(), &info) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(info.st_mode))
        return ::unlink(path.c_str()) == 0;
    bool emptied = true;
    if (DIR* dir = ::opendir(path.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            // The recursive call comes first, so every entry is tried even after one has failed;
            // the result still records the failure.
            emptied = removeTree(path + "/" + name) && emptied;
        }
        ::closedir(dir);
    }
    // When the folder cannot be opened nothing is emptied, and rmdir then fails on a folder that
    // still holds anything.
    return emptied && ::rmdir(path.c_str()) == 0;
}

bool isPlainName(const wxString& name)
{
    return !name.empty() && !name.Contains("/") && !name.Contains("\\") && name != "." && name != "..";
}

} // namespace

void clearServerCache() {}

bool clearClientCache(const wxString& name)
{
    const wxString folder = talClientCacheFolder(name);
    if (folder.empty())
        return false;
    const bool removed = talRemoveTree(folder);
    if (!removed)
        wxLogWarning(L"Impossible de supprimer entièrement le dossier %s.", folder);
    return removed;
}

bool exportation(bool /*full*/)
{
    return false;
}

void restoration() {}

wxString talClientCacheFolder(const wxString& name)
{
    const wxString cache = wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Cache);
    // Both parts must be plain names so that the result stays one folder below the cache
    // directory; with name "x" it is <cache>/<talAppCode>/cache_x.
    if (!isPlainName(name) || !isPlainName(talAppCode) || !wxIsAbsolutePath(cache))
        return wxString();
    return cache + "/" + talAppCode + "/cache_" + name;
}

bool talRemoveTree(const wxString& path)
{
    if (path.empty())
        return false;
    return removeTree(std::string(path.fn_str()));
}

wxString talShellDownloadFolder()
{
    return wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Downloads) + "/" + talPlainDownloadName(talAppName);
}

wxString talFreeFileName(const wxString& folder, const wxString& name,
                         const std::function<bool(const wxString& path)>& taken)
{
    const auto isTaken = [&taken](const wxString& path) {
        // A name is also taken while the engine's partial file for it exists, so a download under
        // way is not overwritten when it finishes.
        return wxFileName::Exists(path) || wxFileName::Exists(path + talPartialDownloadEnding) ||
               (taken && taken(path));
    };
    const wxFileName file(folder, name);
    wxString path = file.GetFullPath();
    // With "facture.pdf" taken, tries "facture (2).pdf", then "facture (3).pdf"; a name without
    // ending gives "facture (2)". The loop runs until a name is free.
    for (int n = 2; isTaken(path); ++n) {
        const wxString numbered = file.GetName() + wxString::Format(" (%d)", n) +
                                  (file.HasExt() ? "." + file.GetExt() : wxString());
        path = wxFileName(folder, numbered).GetFullPath();
    }
    return path;
}

namespace {

const char talReadBackPrefix[] = ".lecture-";

} // namespace

wxString talMakeReadBackFolder(const wxString& folder)
{
    // mkdtemp replaces the six X in place, so the pattern must be a writable buffer of bytes in
    // the file system's encoding.
    std::string pattern(wxString(folder + "/" + talReadBackPrefix + "XXXXXX").fn_str());
    return ::mkdtemp(&pattern[0]) ? wxString(pattern.c_str(), wxConvFile) : wxString();
}

void talRemoveReadBack(const wxString& path)
{
    if (wxFileName::FileExists(path))
        wxRemoveFile(path);
    const wxFileName folder(wxFileName(path).GetPath(), wxString());
    // The folder is removed only when its name has the read-back prefix, and rmdir removes it only
    // once it is empty.
    if (folder.GetDirs().empty() || !folder.GetDirs().Last().StartsWith(talReadBackPrefix))
        return;
    ::rmdir(folder.GetPath().fn_str());
}

wxString talKeepReadBack(const wxString& path)
{
    const wxFileName file(path);
    const wxFileName folder(file.GetPath(), wxString());
    if (folder.GetDirs().empty() || !folder.GetDirs().Last().StartsWith(talReadBackPrefix))
        return path;
    wxFileName downloads = folder;
    downloads.RemoveLastDir();
    const wxString kept = talFreeFileName(downloads.GetPath(), file.GetFullName());
    // No overwrite: talFreeFileName gave a name free at that moment. On failure the file and its
    // folder stay where they are.
    if (!wxRenameFile(path, kept, false))
        return path;
    ::rmdir(folder.GetPath().fn_str());
    return kept;
}

void talRemovePartialDownload(const wxString& path)
{
    if (path.empty())
        return;
    if (wxFileName::FileExists(path + talPartialDownloadEnding))
        wxRemoveFile(path + talPartialDownloadEnding);
    talRemoveReadBack(path);
}

talReadBackOutcome talReadBackText(const wxString& path, const std::atomic<bool>& cancel, wxString& text)
{
    text.clear();
    std::uint64_t size = 0;
    wxString problem;
    const int fd = talOpenRegularFile(path, size, problem);
    if (fd < 0)
        return talReadBackOutcome::unreadable;
    // The size the file says is checked first, the bytes read after: a file
    // that grows meanwhile is still bound.
    std::string bytes;
    talReadBackOutcome outcome = size > talClientTextLimit ? talReadBackOutcome::tooLarge : talReadBackOutcome::read;
    char piece[64 * 1024];
    while (outcome == talReadBackOutcome::read) {
        if (cancel) {
            outcome = talReadBackOutcome::cancelled;
            break;
        }
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            outcome = talReadBackOutcome::unreadable;
        else if (n == 0)
            break;
        else if (bytes.size() + static_cast<std::size_t>(n) > talClientTextLimit)
            outcome = talReadBackOutcome::tooLarge;
        else
            bytes.append(piece, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // On any outcome but read the text stays empty; an empty file is read with an empty text.
    if (outcome == talReadBackOutcome::read && !bytes.empty())
        text = wxString(bytes.data(), wxConvAuto(), bytes.size());
    return outcome;
}
