// Housekeeping hooks of the web shell's commands, and its own folders.
#pragma once

#include <atomic>
#include <functional>

#include <wx/string.h>

// The server keeps its own cache: nothing to do here.
void clearServerCache();
// Removes the program's own cache folder "cache_<name>" (talClientCacheFolder)
// with everything in it; true when it is gone.
bool clearClientCache(const wxString& name);
// Nothing to do on this side; kept for the commands that call them.
bool exportation(bool full);
void restoration();

// "cache_<name>" in the program's folder under the user's cache directory
// (an absolute path); empty when the name is not a plain name or the cache
// directory is not absolute.
wxString talClientCacheFolder(const wxString& name);

// Removes a file or a folder with its content without following symbolic
// links: a link is removed as a link. True when nothing is left at the path.
bool talRemoveTree(const wxString& path);

// Where downloads are saved: a folder named after the application in the
// user's downloads folder.
wxString talShellDownloadFolder();

// A free name in the folder: the name itself, else "name (2).ext", "name (3).ext", ...
// A name is free when nothing is there, nor the file the engine writes a
// download into before it takes that name, and `taken` (when given) does not
// hold it for a download under way.
wxString talFreeFileName(const wxString& folder, const wxString& name,
                         const std::function<bool(const wxString& path)>& taken = {});

// The ending of the file the web engine writes a download into, renamed to
// the download's name once it has all come.
constexpr const char* talPartialDownloadEnding = ".wkdownload";

// Removes what the engine wrote of a download that did not end: the file
// under its name, the file being written and the folder of its own a file
// read back was given.
void talRemovePartialDownload(const wxString& path);

// A new folder of its own in the download folder, for a file that is read
// and removed at once (".lecture-XXXXXX"); empty when it cannot be made.
wxString talMakeReadBackFolder(const wxString& folder);
// Removes such a file, and its folder when it is one of those.
void talRemoveReadBack(const wxString& path);
// Keeps such a file that could not be used: moved out of its folder of its
// own into the download folder, under a free name, and that folder removed.
// The path it is kept at (the path itself when it cannot be moved).
wxString talKeepReadBack(const wxString& path);

// The text of such a file (a description or a ticket): only a regular file of
// at most talClientTextLimit bytes, read by pieces until `cancel` is set, in
// the encoding its byte-order mark or its bytes show. Runs on any thread.
enum class talReadBackOutcome { read, tooLarge, unreadable, cancelled };
talReadBackOutcome talReadBackText(const wxString& path, const std::atomic<bool>& cancel, wxString& text);
