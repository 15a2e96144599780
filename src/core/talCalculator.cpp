/*
 * Searches PATH for each known calculator in list order and launches the first executable match
 * without waiting.
 */
#include "core/talCalculator.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

const std::vector<wxString>& talCalculatorPrograms()
{
    static const std::vector<wxString> programs = {"gnome-calculator", "kcalc", "xcalc", "mate-calculator"};
    return programs;
}

wxString talFindCalculator()
{
    wxPathList path;
    // Splits the PATH variable into the directories that are searched.
    path.AddEnvList("PATH");
    for (const wxString& program : talCalculatorPrograms()) {
        const wxString found = path.FindAbsoluteValidPath(program);
        // A name found on PATH may still not be executable, so that is checked before it is
        // accepted.
        if (!found.empty() && wxFileName::IsFileExecutable(found))
            return found;
    }
    return wxString();
}

bool talStartCalculator()
{
    const wxString program = talFindCalculator();
    if (program.empty())
        return false;
    // By its full path, as its own argument vector: no shell reads it.
    const wxScopedCharBuffer bytes = program.fn_str();
    const char* const argv[] = {bytes.data(), nullptr};
    // An asynchronous wxExecute returns the new process id, or 0 when it fails.
    return wxExecute(argv, wxEXEC_ASYNC) > 0;
}

wxString talNoCalculatorMessage()
{
    return wxString::FromUTF8(
        "La calculatrice standard n'est pas installée ou n'a pas pu être démarrée sur cet ordinateur.");
}
