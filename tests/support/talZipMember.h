// One member of a zip archive on disk (a workbook the program wrote, a .talx),
// for tests that read what a command wrote.
#pragma once

#include <memory>
#include <string>

#include <wx/wfstream.h>
#include <wx/zipstrm.h>

// The member's bytes; empty when the archive or the member is missing.
inline std::string talZipMember(const wxString& path, const wxString& name)
{
    wxFFileInputStream in(path, "rb");
    if (!in.IsOk())
        return std::string();
    wxZipInputStream zip(in);
    std::unique_ptr<wxZipEntry> entry;
    while (entry.reset(zip.GetNextEntry()), entry) {
        if (entry->GetName(wxPATH_UNIX) != name)
            continue;
        std::string bytes;
        char buffer[8192];
        do {
            zip.Read(buffer, sizeof buffer);
            bytes.append(buffer, zip.LastRead());
        } while (zip.LastRead() > 0);
        return bytes;
    }
    return std::string();
}
