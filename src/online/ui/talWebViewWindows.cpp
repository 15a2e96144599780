#include "online/ui/talWebViewWindows.h"

#include <webkit2/webkit2.h>

#include <wx/webview.h>

namespace {

WebKitWebView* onCreate(WebKitWebView* /*engineView*/, WebKitNavigationAction* action, gpointer data)
{
    auto* view = static_cast<wxWebView*>(data);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const wxString url = wxString::FromUTF8(request ? webkit_uri_request_get_uri(request) : "");
    auto* event = new wxWebViewEvent(wxEVT_WEBVIEW_NEWWINDOW, view->GetId(), url, wxString());
    event->SetEventObject(view);
    event->SetInt(webkit_navigation_action_is_user_gesture(action) ? 1 : 0);
    // Handled after the engine's call returns: a new tab is no business of its signal.
    wxQueueEvent(view, event);
    return nullptr;
}

} // namespace

void talRouteNewWindows(wxWebView* view)
{
    auto* engineView = view ? static_cast<WebKitWebView*>(view->GetNativeBackend()) : nullptr;
    if (!engineView)
        return;
    // The toolkit's handler is the one connected with the view object as its data.
    const guint createSignal = g_signal_lookup("create", WEBKIT_TYPE_WEB_VIEW);
    g_signal_handlers_block_matched(engineView, GSignalMatchType(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA),
                                    createSignal, 0, nullptr, nullptr, dynamic_cast<void*>(view));
    g_signal_connect(engineView, "create", G_CALLBACK(onCreate), view);
}
