/*
 * Lets the file dialog's choice come either from setAnswer or from the native dialog. After
 * setAnswer, getPaths returns the stored paths. Otherwise it returns the dialog's paths: all of
 * them with wxFD_MULTIPLE, or else the single path when it isn't empty. The other getters build on
 * getPath to add an extension and to confirm replacing a file.
 */
#include "core/ui/talFileDialog.h"

#include <algorithm>

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

void talFileDialog::setAnswer(const wxArrayString& paths)
{
    m_answer = paths;
    m_answered = true;
}

wxArrayString talFileDialog::getPaths() const
{
    if (m_answered)
        return m_answer;
    wxArrayString paths;
    if (HasFlag(wxFD_MULTIPLE))
        GetPaths(paths);
    else if (!GetPath().empty())
        paths.Add(GetPath());
    return paths;
}

wxString talFileDialog::getPath() const
{
    const wxArrayString paths = getPaths();
    return paths.empty() ? wxString() : paths[0];
}

wxString talFileDialog::withExtension(const wxString& typed, const wxString& extension)
{
    // The comparison ignores case: "report.PDF" with ".pdf" stays as typed, "report" becomes
    // "report.pdf", and an empty name stays empty.
    if (typed.empty() || typed.Lower().EndsWith(extension.Lower()))
        return typed;
    return typed + extension;
}

wxString talFileDialog::getPathWithExtension(const wxString& extension, const wxString& caption) const
{
    const wxString typed = getPath();
    const wxString named = withExtension(typed, extension);
    // Only a name that the extension changed is asked about; when the answer is anything but Yes,
    // the result is the empty text.
    if (named != typed && wxFileName::FileExists(named)
        && wxMessageBox(wxString::Format(wxString::FromUTF8("Le fichier «\u00A0%s\u00A0» existe déjà. Voulez-vous le remplacer\u00A0?"),
                                         wxFileName(named).GetFullName()),
                        caption, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, GetParent()) != wxYES)
        return wxString();
    return named;
}

wxString talFileDialog::getPathOfChosenType(const wxString& caption) const
{
    // A wildcard alternates descriptions and patterns, so the patterns sit at odd indices: in
    // "PDF|*.pdf|CSV|*.csv" they are 1 and 3, and AfterLast('*') gives ".pdf".
    const wxArrayString parts = wxSplit(GetWildcard(), '|');
    const wxString typed = getPath().Lower();
    for (std::size_t i = 1; i < parts.size(); i += 2)
        if (typed.EndsWith(parts[i].AfterLast('*').Lower()))
            return getPath();
    // Filter k maps to pattern 2k+1, and a negative filter index counts as 0. An index past the
    // list keeps the name as typed.
    const std::size_t pattern = 2 * static_cast<std::size_t>(std::max(GetFilterIndex(), 0)) + 1;
    if (pattern >= parts.size())
        return getPath();
    return getPathWithExtension(parts[pattern].AfterLast('*'), caption);
}
