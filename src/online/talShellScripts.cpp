/*
 * Builds the scripts the shell runs in its pages: a call-or-navigate template for pages and
 * dialogs, and a fetch that checks the answer's origin.
 */
#include "online/talShellScripts.h"

#include "core/talScriptText.h"
#include "online/talServer.h"

namespace {

// The page's own function is called when it defines one; otherwise the page is sent to the
// fallback address. The argument and the address both go in as string literals.
wxString callOrGo(const wxString& function, const wxString& argument, const wxString& fallbackUrl)
{
    return "if (typeof " + function + " === 'function') {  " + function + "(" + talJsStringLiteral(argument) +
           ");} else {   window.location.href = " + talJsStringLiteral(fallbackUrl) + ";}";
}

} // namespace

wxString talPageScript(const wxString& path)
{
    return callOrGo("getPage", path, talGetFullServerAdress(wxString()) + "#");
}

wxString talDialogScript(const wxString& link)
{
    return callOrGo("showDialog", link, talGetFullServerAdress(wxString()) + link);
}

wxString talFetchScript(const wxString& url)
{
    // An answer that came from elsewhere, the request sent on by the server,
    // is not the server's.
    return "fetch(" + talJsStringLiteral(url) +
           ").then(response => {   if (!response.ok) throw new Error(response.status);   if (new "
           "URL(response.url).origin !== new URL(" +
           talJsStringLiteral(talGetFullServerAdress(wxString())) +
           ").origin) throw new Error('origin');   return response.text();}).then(data => {   "
           "window.wx_msg.postMessage(data);});";
}
