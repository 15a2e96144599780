// A document's XML text written to, and read from, its container file as UTF-8
// bytes, through the program's own writers and readers (talWriteTalxData,
// talReadTalxText, ...): fixtures made as the program saves them.
#pragma once

#include <string>

#include <wx/string.h>

#include "document/talContainers.h"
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
