/*
 * Registers text files in the wxWidgets memory file system, where pages load them as "memory:"
 * plus the bare name, always as UTF-8 bytes. Registering first removes any file already under the
 * name, and talMemoryTable reads the handler's table so that removal only happens for a name that
 * is there. addMemoryRessource reads a file from disk, translates its markers for xml and js
 * names, then registers it.
 */
#include "page/talMemoryResources.h"

#include <wx/filename.h>
#include <wx/fs_mem.h>
#include <wx/log.h>

#include "core/talFileReaders.h"
#include "page/talReportTemplate.h"

namespace {

// The memory file system's table is only reachable from a handler class.
class talMemoryTable : public wxMemoryFSHandlerBase {
public:
    // m_Hash is the handler base's protected static table, so a derived class can look a name up
    // without an instance.
    static bool has(const wxString& name) { return m_Hash.find(name) != m_Hash.end(); }
};

}   // namespace

bool talMemoryFileExists(const wxString& name)
{
    return talMemoryTable::has(name);
}

void talRemoveMemoryFile(const wxString& name)
{
    if (talMemoryTable::has(name))
        wxMemoryFSHandlerBase::RemoveFile(name);
}

void talAddMemoryText(const wxString& name, const wxString& text, const wxString& mimeType)
{
    // Bytes, not text: the text overload converts with the process's encoding.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    // Removing first lets a name be registered again, such as a page's template filled anew.
    talRemoveMemoryFile(name);
    wxMemoryFSHandlerBase::AddFileWithMimeType(name, utf8.data(), utf8.length(), mimeType);
}

void addMemoryRessource(const wxString& dir, const wxString& name, const wxString& mimeType)
{
    const wxString path = dir + wxFileName::GetPathSeparator() + name;
    if (!wxFileName::FileExists(path)) {
        wxLogError("%s", "Impossible de trouver " + path);
        return;
    }
    wxString content = getFileContent(path);
    // Only the suffix is tested: "report.xml" and "app.js" are translated, while "style.css" is
    // registered as read.
    if (name.EndsWith("xml") || name.EndsWith("js"))
        talTranslateMarkers(content);
    talAddMemoryText(name, content, mimeType);
}
