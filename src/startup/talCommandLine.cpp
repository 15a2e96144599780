/*
 * Registers the program's document parameter and switches on a wxCmdLineParser, turns a parsed
 * line into the start globals, and reads the line once before the toolkit starts. The early read
 * swaps in a collector for wxMessageOutput around Parse, so the usage or an error becomes the
 * returned message instead of output. talDisplayNamed supplies that read's second argument.
 */
#include "startup/talCommandLine.h"

#include <wx/cmdline.h>
#include <wx/msgout.h>
#include <wx/utils.h>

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
    // The else-if chain keeps only the first switch found; a later parameter word can still set
    // another request.
    if (parser.Found("new"))
        talRequestNewFile = true;
    else if (parser.Found("open"))
        talRequestOpenFile = true;
    else if (parser.Found("cloud"))
        talOffLine = false;

    // Any parameter that is not one of the three words becomes the document, so with several, the
    // last one wins.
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

namespace {

// Keeps what the parser prints (the usage, its errors) instead of printing it.
class talKeptMessages : public wxMessageOutput {
public:
    wxString text;

    void Output(const wxString& str) override { text += str; }
};

} // namespace

talEarlyCommandLine talReadCommandLineEarly(wxCmdLineParser& parser, bool displayNamed)
{
    talKeptMessages kept;
    // Set returns the output it replaces, which is put back right after Parse so later messages
    // reach it again.
    wxMessageOutput* const previous = wxMessageOutput::Set(&kept);
    const int result = parser.Parse(true);
    wxMessageOutput::Set(previous);

    talEarlyCommandLine early;
    // Parse gives -1 when the usage was asked and shown, another non-zero value for a refused
    // line.
    if (result == -1) {
        early.endsStart = true;
        early.status = 0;
    } else if (result != 0 && !displayNamed) {
        early.endsStart = true;
        early.status = 1;
    }
    // The kept text is only returned when the start ends; otherwise it is dropped.
    if (early.endsStart)
        early.message = kept.text;
    return early;
}

bool talDisplayNamed()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        wxString value;
        // A variable that is set but empty counts as naming no display.
        if (wxGetEnv(name, &value) && !value.empty())
            return true;
    }
    return false;
}
