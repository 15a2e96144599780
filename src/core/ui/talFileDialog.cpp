#include "core/ui/talFileDialog.h"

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
