// What a PDF file holds, read with the poppler tools (pdfinfo, pdftotext,
// pdftoppm) for the window tests of printed pages.
#pragma once

#include <vector>

#include <wx/string.h>

#include "talScreenshotPath.h"
#include "talSpawn.h"

// A command's standard output; empty when it fails.
inline wxString talCommandOutput(const std::vector<wxString>& arguments)
{
    std::vector<std::string> argv;
    for (const wxString& argument : arguments)
        argv.push_back(argument.utf8_string());
    const talSpawnRun run = talRunProgram(argv);
    if (run.exitCode != 0)
        return wxString();
    wxString output = wxString::FromUTF8(run.out);
    if (output.EndsWith("\n"))
        output.RemoveLast();
    return output;
}

// The number of pages of the file; 0 when it cannot be read.
inline long talPdfPageCount(const wxString& path)
{
    const wxString info = talCommandOutput({"pdfinfo", path});
    const int at = info.Find("Pages:");
    long pages = 0;
    if (at == wxNOT_FOUND || !info.Mid(at + 6).BeforeFirst('\n').Trim(false).ToLong(&pages))
        return 0;
    return pages;
}

// The text of one page (from 1) laid out as printed, or of every page (0).
inline wxString talPdfText(const wxString& path, long page = 0)
{
    if (page == 0)
        return talCommandOutput({"pdftotext", "-layout", path, "-"});
    const wxString number = wxString::Format("%ld", page);
    return talCommandOutput({"pdftotext", "-layout", "-f", number, "-l", number, path, "-"});
}

// Keeps one page of the file as screenshots/<name>.png beside the test
// program; the picture's path.
inline wxString talKeepPdfPage(const wxString& path, long page, const wxString& name)
{
    const wxString number = wxString::Format("%ld", page);
    const wxString picture = talScreenshotPath(name);
    talCommandOutput({"pdftoppm", "-png", "-r", "80", "-f", number, "-l", number, "-singlefile", path, picture});
    return picture + ".png";
}
