/*
 * Installs a two-part script bridge on a web view's engine. A page-world script gives the main
 * frame a frozen, non-writable window.wx_msg whose postMessage posts the text to that same window.
 * A listener in the program's own script world forwards those messages to the engine's handler,
 * and onMessage turns each forwarded value into a queued view event. Nothing is installed when the
 * view has no engine backend or the handler cannot be registered.
 */
#include "online/ui/talPageBridge.h"

#include <webkit2/webkit2.h>

#include <string>

#include <wx/webview.h>

#include "online/talClientXml.h"

namespace {

// Name of the isolated script world shared by the handler and the program-side listener, so page
// scripts cannot reach the handler.
constexpr const char* talBridgeWorld = "talliro-bridge";

// In the page's world of the main frame: what pages call.
constexpr const char* talPageSide =
    "(function () {"
    "  var post = window.postMessage.bind(window);"
    "  Object.defineProperty(window, 'wx_msg', {value: Object.freeze({postMessage: function (text) {"
    "    post({talliroBridge: String(text)}, '*'); }}), writable: false, configurable: false});"
    "})();";

// In the program's world of the main frame: only the frame's own messages go
// on, and of a text too long only its length.
std::string programSide()
{
    // A text longer than talClientTextLimit is sent as its length, a number, so onMessage sets
    // talPageTextTooLarge instead of copying the text out.
    return "window.addEventListener('message', function (event) {"
           "  if (event.source !== window || !event.data || typeof event.data.talliroBridge !== 'string') return;"
           "  var text = event.data.talliroBridge;"
           "  window.webkit.messageHandlers.wx_msg.postMessage(text.length > " +
           std::to_string(talClientTextLimit) + " ? text.length : text);});";
}

void addScript(WebKitUserContentManager* contents, const char* source, const char* world)
{
    WebKitUserScript* script =
        world ? webkit_user_script_new_for_world(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                 WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world, nullptr, nullptr)
              : webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(contents, script);
    webkit_user_script_unref(script);
}

void onMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data)
{
    auto* view = static_cast<wxWebView*>(data);
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    // Values other than a string or a number are not what the bridge sends, and are dropped.
    if (!value || (!jsc_value_is_string(value) && !jsc_value_is_number(value)))
        return;
    auto* event = new wxWebViewEvent(wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED, view->GetId(), view->GetCurrentURL(),
                                     wxString(), wxWEBVIEW_NAV_ACTION_NONE, "wx_msg");
    if (jsc_value_is_number(value)) {
        event->SetInt(talPageTextTooLarge);   // its length only
    } else {
        gchar* text = jsc_value_to_string(value);
        event->SetString(wxString::FromUTF8(text));
        g_free(text);
    }
    event->SetEventObject(view);
    // Handled once the engine's call has returned.
    wxQueueEvent(view, event);
}

} // namespace

void talAddPageBridge(wxWebView* view)
{
    auto* engineView = view ? static_cast<WebKitWebView*>(view->GetNativeBackend()) : nullptr;
    if (!engineView)
        return;
    WebKitUserContentManager* contents = webkit_web_view_get_user_content_manager(engineView);
    // If registration fails, no script is added, so pages get no wx_msg at all.
    if (!webkit_user_content_manager_register_script_message_handler_in_world(contents, "wx_msg", talBridgeWorld))
        return;
    g_signal_connect(contents, "script-message-received::wx_msg", G_CALLBACK(onMessage), view);
    // Without a world name this script lands in the page's default world, where page scripts can
    // call it.
    addScript(contents, talPageSide, nullptr);
    addScript(contents, programSide().c_str(), talBridgeWorld);
}
