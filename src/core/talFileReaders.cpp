#include "core/talFileReaders.h"

#include <string>

#include <wx/convauto.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include "core/talWindows1252.h"
#include "core/talXmlChars.h"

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
    const wchar_t* const chars = text.wc_str();
    const std::size_t length = text.length();
    std::size_t breaks = 0;
    for (std::size_t i = 0; i < length; ++i)
        breaks += chars[i] == '\n' || chars[i] == '\r';
    lines.reserve(breaks + 1);
    std::size_t start = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (chars[i] != '\r' && chars[i] != '\n')
            continue;
        lines.emplace_back(chars + start, i - start);
        if (chars[i] == '\r' && i + 1 < length && chars[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    lines.emplace_back(chars + start, length - start);
    return lines;
}

namespace {

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF)
// decoded into text; false at the first fault.
bool decodeUtf8(const unsigned char* bytes, std::size_t size, wxString& text)
{
    // Written straight into the text's own buffer: a large file is not copied again.
    wxStringBufferLength buffer(text, size);
    wxChar* const out = buffer;
    std::size_t written = 0;
    for (std::size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            out[written++] = static_cast<wxChar>(lead);
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned long code = 0;
        unsigned long least = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
            least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
            least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
            least = 0x10000;
        } else {
            buffer.SetLength(0);
            return false;
        }
        if (i + length > size) {
            buffer.SetLength(0);
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) {
                buffer.SetLength(0);
                return false;
            }
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            buffer.SetLength(0);
            return false;
        }
        out[written++] = static_cast<wxChar>(code);
        i += length;
    }
    buffer.SetLength(written);
    return true;
}

}   // namespace

wxString talDecodeImportText(const char* bytes, std::size_t size)
{
    if (size == 0)
        return wxString();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes);
    const bool utf8Mark = size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF;
    const bool otherMark = size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF)
                                         || (size >= 4 && data[0] == 0 && data[1] == 0 && data[2] == 0xFE
                                             && data[3] == 0xFF));
    wxString text;
    const std::size_t mark = utf8Mark ? 3 : 0;
    // The usual file, UTF-8 with or without its mark, decoded here at once; a UTF-16 or
    // UTF-32 mark: the toolkit's converter; anything else was written on Windows: "€" and
    // "œ" are bytes 0x80 and 0x9C there.
    if (otherMark || !decodeUtf8(data + mark, size - mark, text)) {
        text.clear();
        if (otherMark)
            text = wxString(bytes, wxConvAuto(), size);
        if (text.empty())
            text = talFromWindows1252(bytes + mark, size - mark);
    }
    talMakeXmlSafe(text);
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
    wxString decoded = talDecodeImportText(bytes.data(), bytes.size());
    text.swap(decoded);
    return talImportFileRead::ok;
}
