// A document's XML text written to, and read from, its container file as UTF-8
// bytes, through the program's own writers and readers (talWriteTalxData,
// talReadTalxText, ...): fixtures made as the program saves them.
#pragma once

#include <string>

#include <wx/string.h>

#include "document/talContainers.h"
#include "document/talFileFormat.h"
#include "document/talTextBuffer.h"

inline bool talWriteTalxBytes(const std::string& xml, const wxString& path)
{
    return talWriteTalxData(xml.data(), xml.size(), path);
}

inline bool talWriteTalBytes(const std::string& xml, const wxString& path)
{
    return talWriteTalData(xml.data(), xml.size(), path);
}

inline bool talReadTalxBytes(const wxString& path, std::string& xml)
{
    talTextBuffer text;
    const bool ok = talReadTalxText(path, text);
    xml.assign(text.data() ? text.data() : "", text.size());
    return ok;
}

inline bool talReadTalBytes(const wxString& path, std::string& xml)
{
    talTextBuffer text;
    const bool ok = talReadTalText(path, text);
    xml.assign(text.data() ? text.data() : "", text.size());
    return ok;
}

// The document's XML text as saving writes it (talFileFormat::getXmlBuffer),
// as bytes in a string.
inline void talXmlBytesOf(const talFileFormat& fso, std::string& out)
{
    talTextBuffer text;
    fso.getXmlBuffer(text);
    out.assign(text.data() != nullptr ? text.data() : "", text.size());
}

// The document's XML text as saving writes it, as a string.
inline wxString talXmlTextOf(const talFileFormat& fso)
{
    std::string bytes;
    talXmlBytesOf(fso, bytes);
    return wxString::FromUTF8(bytes.data(), bytes.size());
}

// The text of the document a file holds, opened and made again as saving makes
// it; empty when it does not open.
inline std::string talTextOfFile(const wxString& path)
{
    talFileFormat fso;
    std::string text;
    if (fso.openFile(path))
        talXmlBytesOf(fso, text);
    return text;
}
