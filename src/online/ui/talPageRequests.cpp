#include "online/ui/talPageRequests.h"

#include <webkit2/webkit2.h>

#include <wx/log.h>
#include <wx/time.h>
#include <wx/webview.h>

#include "online/talServer.h"
#include "online/ui/talShellMessages.h"

namespace {

// The presses of a key or a mouse button on the pages of every view so far:
// one press, one gesture of the user.
long userPresses = 0;
wxLongLong lastPressAt = 0;

// The frame the last press went to, as the program's script in it says.
struct PressedFrame {
    long press = -1;     // the press it reported
    wxString origin;     // its own origin, "null" for a sandboxed one
};
PressedFrame pressedFrame;

// A gesture asks for a window within this long of the press.
constexpr long talGestureMs = 5000;

constexpr const char* talFramesWorld = "talliro-cadres";

// In the program's world of every frame, where no page script reaches.
// The engine reads a link's download name only once the page's own handlers
// of the click have run, and its page process ends on some names (one that
// holds "/"): the program's script takes every click on such a link before
// the page sees it, lets the page's handlers run, then starts the download
// itself under the name the link has at the end, or refuses a name that is no
// file name. (A page's own cancelling of such a click is not seen: the
// download goes all the same.)
constexpr const char* talFrameSide =
    "(function () {"
    "  var post = function (text) { window.webkit.messageHandlers.tal_frame.postMessage(text); };"
    "  var press = function (event) { if (event.isTrusted) post('p' + String(self.origin)); };"
    "  window.addEventListener('mousedown', press, true);"
    "  window.addEventListener('keydown', press, true);"
    "  window.addEventListener('click', function (event) {"
    "    var link = event.target && event.target.closest ? event.target.closest('a[download], area[download]') : null;"
    "    if (!link || event.defaultPrevented) return;"
    "    event.preventDefault();"
    "    setTimeout(function () {"
    "      var name = link.getAttribute('download');"
    "      if (name !== null && (/[\\/\\\\]/.test(name) || name === '.' || name === '..')) { post('d' + name); return; }"
    "      var again = document.createElement('a');"
    "      again.href = link.href;"
    "      if (name !== null) again.setAttribute('download', name);"
    "      else if (link.target) again.target = link.target;"
    "      again.click();"
    "    }, 0);"
    "  }, true);"
    "})();";

gboolean onPress(GtkWidget* /*widget*/, GdkEvent* /*press*/, gpointer /*data*/)
{
    ++userPresses;
    lastPressAt = wxGetLocalTimeMillis();
    return FALSE;   // the page takes it as ever
}

void onFrameMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data)
{
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (!value || !jsc_value_is_string(value))
        return;
    gchar* raw = jsc_value_to_string(value);
    const wxString text = wxString::FromUTF8(raw);
    g_free(raw);
    if (text.StartsWith("p")) {
        pressedFrame.press = userPresses;
        pressedFrame.origin = text.Mid(1);
    } else if (text.StartsWith("d")) {
        talRefuse(static_cast<wxWebView*>(data), talRefusalKind::download,
                  wxString::Format(L"Téléchargement refusé : « %s » n'est pas un nom de fichier.", text.Mid(1).Left(200)));
    }
}

// Who asked for a window: the frame of a recent press of the user, the
// Referer otherwise.
wxString windowAsker(bool gesture, WebKitURIRequest* request)
{
    if (gesture && userPresses > 0 && wxGetLocalTimeMillis() - lastPressAt < talGestureMs)
        return pressedFrame.press == userPresses ? pressedFrame.origin : wxString();
    return talAskerOf(request).referrer;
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
    const bool gesture = webkit_navigation_action_is_user_gesture(action);
    auto* event = new wxWebViewEvent(wxEVT_WEBVIEW_NEWWINDOW, view->GetId(), addressOf(request), wxString());
    event->SetEventObject(view);
    event->SetInt(gesture ? 1 : 0);
    event->SetExtraLong(userPresses);
    event->SetString(windowAsker(gesture, request));
    // Handled after the engine's call returns: a new tab is no business of its signal.
    wxQueueEvent(view, event);
    return nullptr;
}

// Asks the window; true when it lets the request or the answer go on.
bool allowed(wxWebView* view, WebKitURIRequest* request, const wxString& target, int stage)
{
    wxWebViewEvent event(wxEVT_WEBVIEW_NAVIGATING, view->GetId(), addressOf(request), target);
    event.SetEventObject(view);
    event.SetString(talAskerOf(request).referrer);
    event.SetInt(stage);
    view->HandleWindowEvent(event);
    return event.IsAllowed();
}

gboolean onDecide(WebKitWebView* /*engineView*/, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                  gpointer data)
{
    auto* view = static_cast<wxWebView*>(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        // The answer of an address the shell fetches itself: now the engine
        // says for which frame it came, and who asked.
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        WebKitURIRequest* request = webkit_response_policy_decision_get_request(response);
        if (!talIsFetchedNavigation(addressOf(request)))
            return FALSE;
        const int stage = webkit_response_policy_decision_is_main_frame_main_resource(response) ? talAnswerForMainFrame
                                                                                               : talAnswerForAFrame;
        // Let go, it is saved and read back as the file it is, never shown in the page.
        if (allowed(view, request, talAskerOf(request).fetchSite, stage))
            webkit_policy_decision_download(decision);
        else
            webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    // A new window goes on to the engine's request for a view (onCreate).
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
        return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const gchar* target = webkit_navigation_action_get_frame_name(action);
    if (allowed(view, webkit_navigation_action_get_request(action), wxString::FromUTF8(target ? target : ""),
                talBeforeRequest))
        return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

gboolean onPrint(WebKitWebView* /*engineView*/, WebKitPrintOperation* /*operation*/, gpointer data)
{
    auto* view = static_cast<wxWebView*>(data);
    // The press the last dialog was shown for.
    static long printedPress = -1;
    const bool fresh = userPresses > 0 && userPresses != printedPress && pressedFrame.press == userPresses;
    if (!fresh || !talIsOnServerOrigin(view->GetCurrentURL()) || !talIsOnServerOrigin(pressedFrame.origin)) {
        wxLogVerbose(L"Impression refusée : elle n'est pas demandée par un clic dans une page du serveur.");
        return TRUE;   // nothing is printed
    }
    printedPress = userPresses;
    return FALSE;   // the engine shows its dialog
}

gboolean onAuthenticate(WebKitWebView* /*engineView*/, WebKitAuthenticationRequest* request, gpointer data)
{
    // The engine's login prompt covers the whole page: only the server may
    // ask for a password, not a frame of another site inside its page.
    WebKitSecurityOrigin* origin = webkit_authentication_request_get_security_origin(request);
    gchar* text = origin ? webkit_security_origin_to_string(origin) : nullptr;
    const wxString asker = wxString::FromUTF8(text ? text : "");
    g_free(text);
    if (origin)
        webkit_security_origin_unref(origin);
    if (talIsOnServerOrigin(asker))
        return FALSE;   // the engine's own prompt
    talRefuse(static_cast<wxWebView*>(data), talRefusalKind::authentication,
              wxString::Format(L"Demande d'authentification refusée : %s n'est pas le serveur.",
                               asker.empty() ? wxString(L"l'auteur de la demande") : asker));
    webkit_authentication_request_cancel(request);
    return TRUE;
}

void onProcessEnded(WebKitWebView* /*engineView*/, WebKitWebProcessTerminationReason reason, gpointer data)
{
    auto* view = static_cast<wxWebView*>(data);
    auto* event = new wxWebViewEvent(wxEVT_WEBVIEW_ERROR, view->GetId(), view->GetCurrentURL(), talPageProcessEnded);
    event->SetEventObject(view);
    event->SetInt(static_cast<int>(reason));
    wxQueueEvent(view, event);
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
    g_signal_connect(engineView, "print", G_CALLBACK(onPrint), view);
    g_signal_connect(engineView, "authenticate", G_CALLBACK(onAuthenticate), view);
    g_signal_connect(engineView, "web-process-terminated", G_CALLBACK(onProcessEnded), view);
    // Before the view's own handling, which passes the press on to the page.
    g_signal_connect(engineView, "button-press-event", G_CALLBACK(onPress), nullptr);
    g_signal_connect(engineView, "key-press-event", G_CALLBACK(onPress), nullptr);

    WebKitUserContentManager* contents = webkit_web_view_get_user_content_manager(engineView);
    if (!webkit_user_content_manager_register_script_message_handler_in_world(contents, "tal_frame", talFramesWorld))
        return;
    g_signal_connect(contents, "script-message-received::tal_frame", G_CALLBACK(onFrameMessage), view);
    WebKitUserScript* script =
        webkit_user_script_new_for_world(talFrameSide, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, talFramesWorld, nullptr, nullptr);
    webkit_user_content_manager_add_script(contents, script);
    webkit_user_script_unref(script);
}

talRequestAsker talAskerOf(WebKitURIRequest* request)
{
    return {header(request, "Sec-Fetch-Site"), header(request, "Referer")};
}
