// Where window tests keep their pictures: the screenshots folder beside the test
// programs, in the build folder, whatever folder a test is run from.
#pragma once

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/string.h>

// The path of a file of that name (its extension included) in the folder, which
// is made when missing.
inline wxString talScreenshotPath(const wxString& name)
{
    const wxString folder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + "/screenshots";
    wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
    return folder + "/" + name;
}
