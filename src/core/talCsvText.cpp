#include "core/talCsvText.h"

wxString talCsvField(const wxString& text)
{
    if (text.find_first_of(";\"\r\n") == wxString::npos)
        return text;
    wxString quoted(text);
    quoted.Replace("\"", "\"\"");
    return "\"" + quoted + "\"";
}
