/*
 * Replaces the toolkit's assertion box with one French line on standard error, giving the failed
 * condition, the message if there is one, and the function, file and line.
 */
#include "core/talToolkitAssertions.h"

#include <wx/debug.h>
#include <wx/msgout.h>

void talTellToolkitAssertion(const wxString& file, int line, const wxString& func, const wxString& cond,
                             const wxString& msg)
{
    wxString text = wxString::FromUTF8("Vérification interne en échec : ") + cond;
    if (!msg.empty())
        text += " (" + msg + ")";
    text += wxString::Format(" dans %s, %s:%d\n", func, file, line);
    wxMessageOutputStderr().Output(text);
}

talAssertHandler talTellToolkitAssertionsQuietly()
{
    return wxSetAssertHandler(talTellToolkitAssertion);
}
