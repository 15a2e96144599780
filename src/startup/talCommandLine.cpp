#include "startup/talCommandLine.h"

#include <wx/cmdline.h>

#include "core/talGlobals.h"

void talAddCommandLineOptions(wxCmdLineParser& parser)
{
    parser.AddParam(L"Fichier à ouvrir", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
    parser.AddSwitch("n", "new", "Nouveau document");
    parser.AddSwitch("o", "open", "Ouvrir document");
    parser.AddSwitch("c", "cloud", "Travailler en ligne");
}

void talApplyCommandLine(const wxCmdLineParser& parser)
{
    if (parser.Found("new"))
        talRequestNewFile = true;
    else if (parser.Found("open"))
        talRequestOpenFile = true;
    else if (parser.Found("cloud"))
        talOffLine = false;

    for (size_t i = 0; i < parser.GetParamCount(); ++i) {
        const wxString param = parser.GetParam(i);
        if (param == "new")
            talRequestNewFile = true;
        else if (param == "open")
            talRequestOpenFile = true;
        else if (param == "cloud")
            talOffLine = false;
        else
            talUserDocument = param;
    }
}
