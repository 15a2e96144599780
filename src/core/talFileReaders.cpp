#include "core/talFileReaders.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

wxString getFileContent(const wxString& path)
{
    if (!wxFileName::FileExists(path))
        return wxString();
    wxFileInputStream stream(path);
    if (!stream.IsOk()) {
        wxLogError("%s", "Impossible de lire le fichier: " + path);
        return wxString();
    }
    wxMemoryOutputStream bytes;
    stream.Read(bytes);
    const size_t size = bytes.GetSize();
    wxString text;
    if (size > 0) {
        const wxStreamBuffer* buffer = bytes.GetOutputStreamBuffer();
        text = wxString::FromUTF8(static_cast<const char*>(buffer->GetBufferStart()), size);
    }
    return text.Trim(true).Trim(false);
}

wxString getFileContent2(const wxString& path)
{
    wxString text;
    wxFFile file(path, "rb");
    if (!file.IsOpened() || !file.ReadAll(&text, wxConvAuto()))
        return wxString();
    return text;
}
