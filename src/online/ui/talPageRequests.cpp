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

void talWatchPrint(WebKitWebView* engineView, WebKitPrintOperation* operation);

// The print() the program's script in a frame said last, not yet asked of
// the engine: which view and which frame's origin.
struct SaidPrint {
    const wxWebView* view = nullptr;
    wxString origin;
};
SaidPrint saidPrint;

// A gesture asks for a window within this long of the press.
constexpr long talGestureMs = 5000;

constexpr const char* talFramesWorld = "talliro-cadres";

// In the program's world of every frame, where no page script reaches.
// The engine reads a link's download name only once the page's own handlers
// of the click have run, and its page process ends on some names (one that
// holds "/"): the program's script takes every click on such a link that
// reaches the frame's window before the page sees it, lets the page's
// handlers run, then starts the download itself under the name the link has
// at the end, or refuses a name that is no file name. (A page's own
// cancelling of such a click is not seen: the download goes all the same.)
// A click the page's script makes is handed over by the program's script in
// the page's world (talPageWorldSide) once the page's handlers have run, as a
// link of its own marked "data-talliro-relais": its download starts at once,
// before the page's next statement (which may take a file it made back). A
// page's print() is said with the frame's own origin before the engine is
// asked to print.
constexpr const char* talFrameSide = R"js((function () {
  var post = function (text) { window.webkit.messageHandlers.tal_frame.postMessage(text); };
  var press = function (event) { if (event.isTrusted) post('p' + String(self.origin)); };
  window.addEventListener('mousedown', press, true);
  window.addEventListener('keydown', press, true);
  var start = function (link) {
    var name = link.getAttribute('download');
    if (name !== null && (/[\/\\]/.test(name) || name === '.' || name === '..')) { post('d' + name); return; }
    var again = document.createElement('a');
    again.href = link.href;
    if (name !== null) again.setAttribute('download', name);
    else if (link.target) again.target = link.target;
    again.click();
  };
  window.addEventListener('click', function (event) {
    var link = event.target && event.target.closest ? event.target.closest('a[download], area[download]') : null;
    if (!link || event.defaultPrevented) return;
    event.preventDefault();
    if (link.hasAttribute('data-talliro-relais')) { start(link); return; }
    if (link.hasAttribute('data-talliro-clic')) return;
    setTimeout(function () { start(link); }, 0);
  }, true);
  window.addEventListener('talliro-impression', function () { post('i' + String(self.origin)); }, true);
})();)js";

// In the page's world of every frame, before the page's own scripts: what
// the program's world cannot see. A click the page's script makes on a
// download link (click(), or a click event it sends) is taken, and handed
// over to the program's world once the page's handlers have run, whether
// the link is in the document, in a shadow root or in none; a click of the
// user in a shadow root the page's script made is taken the same way; a
// print() says its frame first. The functions it calls are those of the
// frame's start, whatever the page does to them later.
constexpr const char* talPageWorldSide = R"js((function () {
  var apply = Reflect.apply;
  var click = HTMLElement.prototype.click;
  var dispatch = EventTarget.prototype.dispatchEvent;
  var listen = EventTarget.prototype.addEventListener;
  var unlisten = EventTarget.prototype.removeEventListener;
  var closest = Element.prototype.closest;
  var rootOf = Node.prototype.getRootNode;
  var getAttribute = Element.prototype.getAttribute;
  var setAttribute = Element.prototype.setAttribute;
  var hasAttribute = Element.prototype.hasAttribute;
  var removeAttribute = Element.prototype.removeAttribute;
  var create = Document.prototype.createElement;
  var append = Node.prototype.appendChild;
  var remove = Element.prototype.remove;
  var prevent = Event.prototype.preventDefault;
  var attach = Element.prototype.attachShadow;
  var later = window.setTimeout;
  var print = window.print;
  var Mouse = MouseEvent;
  var Custom = CustomEvent;
  var tag = Object.prototype.toString;
  var linkOf = function (node) {
    return node instanceof Element ? apply(closest, node, ['a[download], area[download]']) : null;
  };
  var handOver = function (link) {
    var doc = window.document;
    var copy = apply(create, doc, ['a']);
    apply(setAttribute, copy, ['href', String(link.href)]);
    var name = apply(getAttribute, link, ['download']);
    if (name !== null) apply(setAttribute, copy, ['download', name]);
    else if (link.target) apply(setAttribute, copy, ['target', String(link.target)]);
    apply(setAttribute, copy, ['data-talliro-relais', '']);
    apply(setAttribute, copy, ['hidden', '']);
    apply(append, doc.documentElement || doc, [copy]);
    apply(click, copy, []);
    apply(remove, copy, []);
  };
  var guarded = function (node, go) {
    var link = linkOf(node);
    if (!link) return go();
    var root = apply(rootOf, node, []);
    var marked = !apply(hasAttribute, link, ['data-talliro-clic']);
    if (marked) apply(setAttribute, link, ['data-talliro-clic', '']);
    var taken = false;
    var take = function (event) { taken = true; apply(prevent, event, []); };
    apply(listen, root, ['click', take, true]);
    try {
      return go();
    } finally {
      apply(unlisten, root, ['click', take, true]);
      if (marked) apply(removeAttribute, link, ['data-talliro-clic']);
      if (taken) handOver(link);
    }
  };
  HTMLElement.prototype.click = function () {
    var self = this;
    return guarded(self, function () { return apply(click, self, []); });
  };
  EventTarget.prototype.dispatchEvent = function (event) {
    var self = this;
    var kind = apply(tag, event, []);
    if (event.type !== 'click' || (kind !== '[object MouseEvent]' && kind !== '[object PointerEvent]'))
      return apply(dispatch, self, [event]);
    var sent = event.cancelable ? event : new Mouse('click', {
      bubbles: event.bubbles, cancelable: true, composed: event.composed, view: event.view, detail: event.detail,
      screenX: event.screenX, screenY: event.screenY, clientX: event.clientX, clientY: event.clientY,
      ctrlKey: event.ctrlKey, shiftKey: event.shiftKey, altKey: event.altKey, metaKey: event.metaKey,
      button: event.button, buttons: event.buttons, relatedTarget: event.relatedTarget});
    var result = guarded(self, function () { return apply(dispatch, self, [sent]); });
    return event.cancelable ? result : true;
  };
  Element.prototype.attachShadow = function (init) {
    var root = apply(attach, this, [init]);
    apply(listen, root, ['click', function (event) {
      var link = event.isTrusted ? linkOf(event.target) : null;
      if (!link) return;
      apply(prevent, event, []);
      apply(later, window, [function () { handOver(link); }, 0]);
    }, true]);
    return root;
  };
  window.print = function () {
    apply(dispatch, window, [new Custom('talliro-impression')]);
    return apply(print, window, []);
  };
})();)js";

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
    } else if (text.StartsWith("i")) {
        saidPrint = {static_cast<wxWebView*>(data), text.Mid(1)};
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

gboolean onPrint(WebKitWebView* engineView, WebKitPrintOperation* operation, gpointer data)
{
    auto* view = static_cast<wxWebView*>(data);
    // The press the last dialog was shown for.
    static long printedPress = -1;
    const bool fresh = userPresses > 0 && userPresses != printedPress && pressedFrame.press == userPresses;
    // The engine names no frame: the frame that calls print() says so first.
    const SaidPrint said = saidPrint;
    saidPrint = SaidPrint();
    if (!fresh || !talIsOnServerOrigin(view->GetCurrentURL()) || !talIsOnServerOrigin(pressedFrame.origin) ||
        said.view != view || !talIsOnServerOrigin(said.origin)) {
        wxLogVerbose(L"Impression refusée : elle n'est pas demandée par un clic dans une page du serveur.");
        return TRUE;   // nothing is printed
    }
    printedPress = userPresses;
    talWatchPrint(engineView, operation);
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

// How often the page process of an engine view has ended.
constexpr const char* talProcessEndsKey = "talliro-fins";
gsize processEnds(WebKitWebView* engineView)
{
    return GPOINTER_TO_SIZE(g_object_get_data(G_OBJECT(engineView), talProcessEndsKey));
}

void onProcessEnded(WebKitWebView* engineView, WebKitWebProcessTerminationReason reason, gpointer data)
{
    g_object_set_data(G_OBJECT(engineView), talProcessEndsKey, GSIZE_TO_POINTER(processEnds(engineView) + 1));
    auto* view = static_cast<wxWebView*>(data);
    auto* event = new wxWebViewEvent(wxEVT_WEBVIEW_ERROR, view->GetId(), view->GetCurrentURL(), talPageProcessEnded);
    event->SetEventObject(view);
    event->SetInt(static_cast<int>(reason));
    wxQueueEvent(view, event);
}

// A print under way: its page, and how often the page's process had ended when it began.
struct PrintUnderWay {
    WebKitWebView* engineView;   // held while the print lives
    wxString title;
    gsize endsBefore;
};

void onPrintFinished(WebKitPrintOperation* /*operation*/, gpointer data)
{
    const auto* print = static_cast<const PrintUnderWay*>(data);
    if (processEnds(print->engineView) == print->endsBefore)
        return;
    // The engine ends such a print without a word, and prints nothing.
    talTell(wxLOG_Error, wxString::Format(wxString::FromUTF8("La page «\u00A0%s\u00A0» n'est pas imprimée\u00A0: "
                                                             "elle s'est arrêtée pendant l'impression. Rechargez-la "
                                                             "puis imprimez-la de nouveau."),
                                          print->title));
}

void talWatchPrint(WebKitWebView* engineView, WebKitPrintOperation* operation)
{
    const char* title = webkit_web_view_get_title(engineView);
    const char* address = webkit_web_view_get_uri(engineView);
    auto* print = new PrintUnderWay{WEBKIT_WEB_VIEW(g_object_ref(engineView)),
                                    wxString::FromUTF8(title && *title ? title : address ? address : ""),
                                    processEnds(engineView)};
    g_signal_connect_data(operation, "finished", G_CALLBACK(onPrintFinished), print,
                          [](gpointer data, GClosure*) {
                              auto* print = static_cast<PrintUnderWay*>(data);
                              g_object_unref(print->engineView);
                              delete print;
                          },
                          GConnectFlags(0));
}

} // namespace

void talPrintPage(wxWebView* view)
{
    auto* engineView = view ? static_cast<WebKitWebView*>(view->GetNativeBackend()) : nullptr;
    if (!engineView)
        return;
    WebKitPrintOperation* operation = webkit_print_operation_new(engineView);
    talWatchPrint(engineView, operation);
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(engineView));
    webkit_print_operation_run_dialog(operation, GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr);
    g_object_unref(operation);
}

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
    for (WebKitUserScript* script :
         {webkit_user_script_new_for_world(talFrameSide, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                           WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, talFramesWorld, nullptr,
                                           nullptr),
          webkit_user_script_new(talPageWorldSide, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                 WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr)}) {
        webkit_user_content_manager_add_script(contents, script);
        webkit_user_script_unref(script);
    }
}

talRequestAsker talAskerOf(WebKitURIRequest* request)
{
    return {header(request, "Sec-Fetch-Site"), header(request, "Referer")};
}
