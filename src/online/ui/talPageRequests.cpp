#include "online/ui/talPageRequests.h"

#include <webkit2/webkit2.h>

#include <wx/webview.h>

namespace {

// The presses of a key or a mouse button on the pages of every view so far:
// one press, one gesture of the user.
long userPresses = 0;

gboolean onPress(GtkWidget* /*widget*/, GdkEvent* /*press*/, gpointer /*data*/)
{
    ++userPresses;
    return FALSE;   // the page takes it as ever
}

wxString header(WebKitURIRequest* request, const char* name)
{
    SoupMessageHeaders* headers = request ? webkit_uri_request_get_http_headers(request) : nullptr;
    const char* value = headers ? soup_message_headers_get_one(headers, name) : nullptr;
    return wxString::FromUTF8(value ? value : "");
}

wxString addressOf(WebKitURIRequest* request)
{
    return wxString::FromUTF8(request ? webkit_uri_request_get_uri(request) : "");
}

WebKitWebView* onCreate(WebKitWebView* /*engineView*/, WebKitNavigationAction* action, gpointer data)
{
    auto* view = static_cast<wxWebView*>(data);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    auto* event = new wxWebViewEvent(wxEVT_WEBVIEW_NEWWINDOW, view->GetId(), addressOf(request), wxString());
    event->SetEventObject(view);
    event->SetInt(webkit_navigation_action_is_user_gesture(action) ? 1 : 0);
    event->SetExtraLong(userPresses);
    event->SetString(talAskerOf(request).referrer);
    // Handled after the engine's call returns: a new tab is no business of its signal.
    wxQueueEvent(view, event);
    return nullptr;
}

gboolean onDecide(WebKitWebView* /*engineView*/, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                  gpointer data)
{
    // A new window goes on to the engine's request for a view (onCreate), a
    // response to the engine's own handling (displayed, or downloaded).
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
        return FALSE;
    auto* view = static_cast<wxWebView*>(data);
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const gchar* target = webkit_navigation_action_get_frame_name(action);
    wxWebViewEvent event(wxEVT_WEBVIEW_NAVIGATING, view->GetId(), addressOf(request),
                         wxString::FromUTF8(target ? target : ""));
    event.SetEventObject(view);
    event.SetString(talAskerOf(request).referrer);
    view->HandleWindowEvent(event);
    if (event.IsAllowed())
        return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

} // namespace

void talRoutePageRequests(wxWebView* view)
{
    auto* engineView = view ? static_cast<WebKitWebView*>(view->GetNativeBackend()) : nullptr;
    if (!engineView)
        return;
    // The toolkit's handlers are those connected with the view object as their data.
    const auto takeOver = [&](const char* signal, GCallback handler) {
        g_signal_handlers_block_matched(engineView, GSignalMatchType(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA),
                                        g_signal_lookup(signal, WEBKIT_TYPE_WEB_VIEW), 0, nullptr, nullptr,
                                        dynamic_cast<void*>(view));
        g_signal_connect(engineView, signal, handler, view);
    };
    takeOver("create", G_CALLBACK(onCreate));
    takeOver("decide-policy", G_CALLBACK(onDecide));
    // Before the view's own handling, which passes the press on to the page.
    g_signal_connect(engineView, "button-press-event", G_CALLBACK(onPress), nullptr);
    g_signal_connect(engineView, "key-press-event", G_CALLBACK(onPress), nullptr);
}

talRequestAsker talAskerOf(WebKitURIRequest* request)
{
    return {header(request, "Sec-Fetch-Site"), header(request, "Referer")};
}
