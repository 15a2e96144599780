#include "core/talFileReaders.h"

#include <string>

#include <wx/convauto.h>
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

std::vector<wxString> talSplitLines(const wxString& text)
{
    std::vector<wxString> lines;
    if (text.empty())
        return lines;
    wxString line;
    for (auto it = text.begin(); it != text.end(); ++it) {
        const wxUniChar c = *it;
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            auto next = it + 1;
            if (c == '\r' && next != text.end() && *next == '\n')
                it = next;
            continue;
        }
        line += c;
    }
    lines.push_back(line);
    return lines;
}

wxString talDecodeImportText(const char* bytes, std::size_t size)
{
    if (size == 0)
        return wxString();
    // Without a byte-order mark the converter tries UTF-8, then falls back to ISO-8859-1.
    wxConvAuto conv(wxFONTENCODING_ISO8859_1);
    wxString text(bytes, conv, size);
    if (text.empty())
        text = wxString(bytes, wxConvISO8859_1, size);
    return text;
}

talImportFileRead talReadImportFile(const wxString& path, wxString& text)
{
    text.clear();
    wxLogNull quiet;   // the caller's message is the one the user reads
    wxFFile file;
    if (!file.Open(path, "rb"))
        return talImportFileRead::cannotOpen;
    const wxFileOffset length = file.Length();
    if (length < 0)
        return talImportFileRead::unreadable;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    if (length > 0 && file.Read(&bytes[0], bytes.size()) != bytes.size())
        return talImportFileRead::unreadable;
    text = talDecodeImportText(bytes.data(), bytes.size());
    return talImportFileRead::ok;
}
