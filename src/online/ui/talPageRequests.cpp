#include "online/ui/talPageRequests.h"

#include <webkit2/webkit2.h>

#include <algorithm>
#include <deque>
#include <iterator>

#include <cstring>

#include <wx/base64.h>
#include <wx/log.h>
#include <wx/time.h>
#include <wx/webview.h>

#include "online/talServer.h"
#include "online/ui/talShellDownloads.h"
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
// reaches the frame's window before the page sees it (its listener is the
// first there, and nothing the page does to its own objects is seen in this
// world), lets the page's handlers run, then hands the link over to the
// program, which checks it and downloads the file. (A page's own cancelling
// of such a click is not seen: the download goes all the same.) A click the
// page's script makes is cancelled before it goes by the program's script in
// the page's world (talPageWorldSide), which hands the link over once the
// page's handlers have run, as a link of its own marked
// "data-talliro-relais": it goes to the program at once, before the page's
// next statement (which may take a file it made back: the program's world
// starts reading such a file at once). A file the page made is read here
// while the page goes on and sent to the program in parts of a megabyte,
// each once the program has written the one before ("tal_fichier"). A link
// whose download name the page took away is followed as a plain link. A
// page's print() is said with the frame's own origin before the engine is
// asked to print.
constexpr const char* talFrameSide = R"js((function () {
  var post = function (message) { window.webkit.messageHandlers.tal_frame.postMessage(message); };
  var press = function (event) { if (event.isTrusted) post('p' + String(self.origin)); };
  window.addEventListener('mousedown', press, true);
  window.addEventListener('keydown', press, true);
  var file = function (message) { return window.webkit.messageHandlers.tal_fichier.postMessage(message); };
  var part = 1048576;
  // The bytes in base64, encoded by the engine itself (a copy is taken at once).
  var base64 = function (bytes) {
    return new Promise(function (done, failed) {
      var reader = new FileReader();
      reader.onload = function () { var text = String(reader.result); done(text.slice(text.indexOf(',') + 1)); };
      reader.onerror = function () { failed(reader.error); };
      reader.readAsDataURL(new Blob([bytes]));
    });
  };
  // A file the page made, read from now on (the page's next statement may
  // take it back) and sent in parts, each once the program has taken the
  // one before: the page goes on meanwhile.
  var sendMade = function (address, name) {
    var link = {lien: address, nom: name, origine: String(self.origin), page: String(location.href)};
    var began = false;
    var transfer = 0;
    fetch(address).then(function (answer) {
      if (!answer.ok || !answer.body) throw new Error(String(answer.status));
      var length = answer.headers.get('Content-Length');
      link.taille = length === null || !isFinite(Number(length)) ? -1 : Number(length);
      return file(link).then(function (given) {
        began = true;
        transfer = Number(given) || 0;
        if (!transfer) return answer.body.cancel();
        var reader = answer.body.getReader();
        var buffer = new Uint8Array(part);
        var filled = 0;
        var flush = function () {
          var encoded = base64(buffer.subarray(0, filled));
          filled = 0;
          return encoded.then(function (text) {
            return file({morceau: transfer, donnees: text});
          }).then(function (goOn) {
            if (!goOn) { transfer = 0; reader.cancel(); }
            return goOn;
          });
        };
        var take = function (bytes, at) {
          while (at < bytes.length) {
            var n = Math.min(part - filled, bytes.length - at);
            buffer.set(bytes.subarray(at, at + n), filled);
            filled += n;
            at += n;
            if (filled === part) {
              var from = at;
              return flush().then(function (goOn) { if (goOn) return take(bytes, from); });
            }
          }
          return next();
        };
        var next = function () {
          return reader.read().then(function (read) {
            if (!read.done) return take(read.value, 0);
            var end = function () { return file({fin: transfer}); };
            return filled ? flush().then(function (goOn) { if (goOn) return end(); }) : end();
          });
        };
        return next();
      });
    }).catch(function () {
      if (began && !transfer) return;
      link.echec = transfer;
      file(link);
    });
  };
  var start = function (link) {
    var name = link.getAttribute('download');
    var address = String(link.href);
    if (name === null) {
      var again = document.createElement('a');
      again.href = address;
      if (link.target) again.target = link.target;
      again.click();
      return;
    }
    var tell = function (what) {
      post({lien: what, nom: name, origine: String(self.origin), page: String(location.href)});
    };
    if (/^blob:/i.test(address)) sendMade(address, name);
    else tell(address);
  };
  window.addEventListener('click', function (event) {
    var link = event.target && event.target.closest ? event.target.closest('a[download], area[download]') : null;
    if (!link || event.defaultPrevented) return;
    event.preventDefault();
    if (link.hasAttribute('data-talliro-relais')) { start(link); return; }
    setTimeout(function () { start(link); }, 0);
  }, true);
  window.addEventListener('talliro-impression', function () { post('i' + String(self.origin)); }, true);
})();)js";

// In the page's world of every frame, before the page's own scripts: what
// the program's world cannot see. A click the page's script makes on a
// download link (click(), or a click event it sends), whether the link is in
// the document, in a shadow root or in none, is cancelled before it goes,
// and the link handed over to the program's world once the page's handlers
// have run; a click of the user in a shadow root the page's script made is
// taken the same way; a print() says its frame first. It calls the
// functions of the frame's start and reads the page's objects through them
// (an own property of an event, an instanceof or a name of a kind of the
// page's making change nothing), whatever the page does to them later.
constexpr const char* talPageWorldSide = R"js((function () {
  var apply = Reflect.apply;
  var describe = Object.getOwnPropertyDescriptor;
  var click = HTMLElement.prototype.click;
  var dispatch = EventTarget.prototype.dispatchEvent;
  var listen = EventTarget.prototype.addEventListener;
  var closest = Element.prototype.closest;
  var getAttribute = Element.prototype.getAttribute;
  var setAttribute = Element.prototype.setAttribute;
  var create = Document.prototype.createElement;
  var append = Node.prototype.appendChild;
  var remove = Element.prototype.remove;
  var prevent = Event.prototype.preventDefault;
  var attach = Element.prototype.attachShadow;
  var later = window.setTimeout;
  var print = window.print;
  var Mouse = MouseEvent;
  var Plain = Event;
  var Custom = CustomEvent;
  var typeOf = describe(Event.prototype, 'type').get;
  var targetOf = describe(Event.prototype, 'target').get;
  var cancelableOf = describe(Event.prototype, 'cancelable').get;
  var bubblesOf = describe(Event.prototype, 'bubbles').get;
  var composedOf = describe(Event.prototype, 'composed').get;
  var buttonOf = describe(MouseEvent.prototype, 'button').get;
  var rootElementOf = describe(Document.prototype, 'documentElement').get;
  var hrefs = [describe(HTMLAnchorElement.prototype, 'href').get, describe(HTMLAreaElement.prototype, 'href').get];
  var read = function (getter, object) { try { return apply(getter, object, []); } catch (e) { return undefined; } };
  var linkOf = function (node) {
    try { return apply(closest, node, ['a[download], area[download]']); } catch (e) { return null; }
  };
  var hrefOf = function (link) {
    for (var i = 0; i < hrefs.length; i++) {
      var href = read(hrefs[i], link);
      if (href !== undefined) return String(href);
    }
    return '';
  };
  var handOver = function (link) {
    var doc = window.document;
    var copy = apply(create, doc, ['a']);
    apply(setAttribute, copy, ['href', hrefOf(link)]);
    var name = apply(getAttribute, link, ['download']);
    var target = apply(getAttribute, link, ['target']);
    if (name !== null) apply(setAttribute, copy, ['download', name]);
    else if (target !== null) apply(setAttribute, copy, ['target', target]);
    apply(setAttribute, copy, ['data-talliro-relais', '']);
    apply(setAttribute, copy, ['hidden', '']);
    apply(append, read(rootElementOf, doc) || doc, [copy]);
    apply(click, copy, []);
    apply(remove, copy, []);
  };
  // The nodes whose click is being sent: a click() within its own click does
  // nothing, as the engine's does.
  var sending = [];
  var isSending = function (node) {
    for (var i = 0; i < sending.length; i++) if (sending[i] === node) return true;
    return false;
  };
  // Sends the click cancelled before it goes, whatever the page's handlers
  // do with it; hands the link over once they have run.
  var send = function (node, link, event) {
    if (isSending(node)) return;
    apply(prevent, event, []);
    var depth = sending.length;
    sending[depth] = node;
    try {
      apply(dispatch, node, [event]);
    } finally {
      sending.length = depth;
    }
    handOver(link);
  };
  HTMLElement.prototype.click = function () {
    var link = linkOf(this);
    if (!link) return apply(click, this, []);
    send(this, link, new Mouse('click', {bubbles: true, cancelable: true, composed: true, view: window, detail: 1}));
  };
  EventTarget.prototype.dispatchEvent = function (event) {
    var link = read(typeOf, event) === 'click' ? linkOf(this) : null;
    if (!link) return apply(dispatch, this, [event]);
    var sent = event;
    if (!read(cancelableOf, event)) {
      var init = {bubbles: read(bubblesOf, event), cancelable: true, composed: read(composedOf, event)};
      if (read(buttonOf, event) === undefined) {
        sent = new Plain('click', init);
      } else {
        var fields = ['view', 'detail', 'screenX', 'screenY', 'clientX', 'clientY', 'ctrlKey', 'shiftKey', 'altKey',
                      'metaKey', 'button', 'buttons', 'relatedTarget'];
        for (var i = 0; i < fields.length; i++) init[fields[i]] = event[fields[i]];
        sent = new Mouse('click', init);
      }
    }
    send(this, link, sent);
    return sent === event ? false : true;
  };
  Element.prototype.attachShadow = function (init) {
    var root = apply(attach, this, [init]);
    apply(listen, root, ['click', function (event) {
      var link = event.isTrusted ? linkOf(read(targetOf, event)) : null;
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

// The addresses of a view whose answers the engine was last asked about
// (the latest at the back): a download of one of them comes from a
// navigation, whose redirects the window was asked about too.
constexpr const char* talAnswersKey = "talliro-reponses";
constexpr size_t talAnswersKept = 32;
using talAnswers = std::deque<wxString>;

talAnswers& answersOf(WebKitWebView* engineView)
{
    auto* answers = static_cast<talAnswers*>(g_object_get_data(G_OBJECT(engineView), talAnswersKey));
    if (!answers) {
        answers = new talAnswers;
        g_object_set_data_full(G_OBJECT(engineView), talAnswersKey, answers,
                               [](gpointer kept) { delete static_cast<talAnswers*>(kept); });
    }
    return *answers;
}

void noteAnswer(WebKitWebView* engineView, const wxString& address)
{
    talAnswers& answers = answersOf(engineView);
    answers.push_back(address);
    if (answers.size() > talAnswersKept)
        answers.pop_front();
}

gboolean onPress(GtkWidget* /*widget*/, GdkEvent* /*press*/, gpointer /*data*/)
{
    ++userPresses;
    lastPressAt = wxGetLocalTimeMillis();
    return FALSE;   // the page takes it as ever
}

// A text property of a message of the program's script.
wxString textOf(JSCValue* message, const char* name)
{
    JSCValue* value = jsc_value_object_get_property(message, name);
    wxString text;
    if (value && jsc_value_is_string(value)) {
        gchar* raw = jsc_value_to_string(value);
        text = wxString::FromUTF8(raw);
        g_free(raw);
    }
    if (value)
        g_object_unref(value);
    return text;
}

void onFrameMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data)
{
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (value && jsc_value_is_object(value)) {
        // A link with a download name, clicked: the program decides.
        talTakeDownloadLink(static_cast<wxWebView*>(data), {textOf(value, "lien"), textOf(value, "nom"),
                                                            textOf(value, "origine"), textOf(value, "page")});
        return;
    }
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
    }
}

// A number property of a message of the program's script, 0 without one.
double numberOf(JSCValue* message, const char* name)
{
    JSCValue* value = jsc_value_object_get_property(message, name);
    const double number = value && jsc_value_is_number(value) ? jsc_value_to_double(value) : 0;
    if (value)
        g_object_unref(value);
    return number;
}

// The bytes a base64 text property of a message stands for.
std::string bytesOf(JSCValue* message, const char* name)
{
    JSCValue* value = jsc_value_object_get_property(message, name);
    std::string bytes;
    if (value && jsc_value_is_string(value)) {
        gchar* text = jsc_value_to_string(value);
        const wxMemoryBuffer decoded = wxBase64Decode(text, std::strlen(text));
        bytes.assign(static_cast<const char*>(decoded.GetData()), decoded.GetDataLen());
        g_free(text);
    }
    if (value)
        g_object_unref(value);
    return bytes;
}

// A file a page made, as the program's script in its frame sends it: its
// start (the link and its size), its parts, its end, or its failure. The
// answer says whether the script goes on.
gboolean onFileMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data)
{
    auto* view = static_cast<wxWebView*>(data);
    JSCValue* answer = nullptr;
    JSCContext* context = jsc_value_get_context(message);
    if (jsc_value_is_object(message)) {
        const talDownloadLink link{textOf(message, "lien"), textOf(message, "nom"), textOf(message, "origine"),
                                   textOf(message, "page")};
        if (jsc_value_object_has_property(message, "morceau")) {
            const bool goOn = talPageFilePart(view, static_cast<long>(numberOf(message, "morceau")),
                                              bytesOf(message, "donnees"));
            answer = jsc_value_new_boolean(context, goOn);
        } else if (jsc_value_object_has_property(message, "fin")) {
            talEndPageFile(view, static_cast<long>(numberOf(message, "fin")));
        } else if (jsc_value_object_has_property(message, "echec")) {
            talPageFileFailed(view, static_cast<long>(numberOf(message, "echec")), link);
        } else {
            const long transfer = talBeginPageFile(view, link, static_cast<long long>(numberOf(message, "taille")));
            answer = jsc_value_new_number(context, static_cast<double>(transfer));
        }
    }
    if (!answer)
        answer = jsc_value_new_boolean(context, FALSE);
    webkit_script_message_reply_return_value(reply, answer);
    g_object_unref(answer);
    return TRUE;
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

// Whether the engine would save the answer as a file: an attachment, or a
// type it cannot show.
bool wouldDownload(WebKitResponsePolicyDecision* response)
{
    WebKitURIResponse* answer = webkit_response_policy_decision_get_response(response);
    SoupMessageHeaders* headers = answer ? webkit_uri_response_get_http_headers(answer) : nullptr;
    const char* disposition = headers ? soup_message_headers_get_one(headers, "Content-Disposition") : nullptr;
    if (disposition && wxString::FromUTF8(disposition).Strip(wxString::both).Lower().StartsWith("attachment"))
        return true;
    return !webkit_response_policy_decision_is_mime_type_supported(response);
}

// An answer the engine would save as a file, in any frame: taken from the
// engine before its network process acts on the name the answer gives (it
// ends on some, taking the session's cookies with it). An http(s) address
// asked for with GET is fetched again by the program, with the checks of a
// download; one asked for otherwise (a form sent) cannot be, and goes to the
// engine only under a plain name. True when taken.
bool takeDownloadAnswer(wxWebView* view, WebKitResponsePolicyDecision* response, bool forced)
{
    if (!forced && !wouldDownload(response))
        return false;
    WebKitURIRequest* request = webkit_response_policy_decision_get_request(response);
    WebKitURIResponse* answer = webkit_response_policy_decision_get_response(response);
    const char* answeredBy = answer ? webkit_uri_response_get_uri(answer) : nullptr;
    const wxString address = answeredBy && *answeredBy ? wxString::FromUTF8(answeredBy) : addressOf(request);
    const wxString lower = address.Lower();
    if (!lower.StartsWith("http://") && !lower.StartsWith("https://"))
        return false;   // a file a page made: no name of a server's
    const wxString name = talServedFileName(answer);
    const char* method = request ? webkit_uri_request_get_http_method(request) : nullptr;
    if (!method || wxString(method).Upper() == "GET") {
        webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(response));
        talTakeEngineAnswer(view, address, talAskerOf(request), name);
        return true;
    }
    if (talIsPlainName(name)) {
        webkit_policy_decision_download(WEBKIT_POLICY_DECISION(response));   // decided where it asks for its place
        return true;
    }
    webkit_policy_decision_ignore(WEBKIT_POLICY_DECISION(response));
    talRefuse(view, talRefusalKind::download, talNoFileNameRefusal(name));
    return true;
}

gboolean onDecide(WebKitWebView* engineView, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                  gpointer data)
{
    auto* view = static_cast<wxWebView*>(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        WebKitURIRequest* request = webkit_response_policy_decision_get_request(response);
        noteAnswer(engineView, addressOf(request));
        if (!talIsFetchedNavigation(addressOf(request)))
            return takeDownloadAnswer(view, response, false) ? TRUE : FALSE;
        // The answer of an address the shell fetches itself: now the engine
        // says for which frame it came, and who asked.
        const int stage = webkit_response_policy_decision_is_main_frame_main_resource(response) ? talAnswerForMainFrame
                                                                                               : talAnswerForAFrame;
        // Let go, it is saved and read back as the file it is, never shown in the page.
        if (!allowed(view, request, talAskerOf(request).fetchSite, stage) || !takeDownloadAnswer(view, response, true))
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
    if (webkit_user_content_manager_register_script_message_handler_with_reply(contents, "tal_fichier",
                                                                                talFramesWorld))
        g_signal_connect(contents, "script-message-with-reply-received::tal_fichier", G_CALLBACK(onFileMessage), view);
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

bool talIsAnsweredNavigation(WebKitWebView* engineView, const wxString& address)
{
    talAnswers& answers = answersOf(engineView);
    const auto found = std::find(answers.rbegin(), answers.rend(), address);
    if (found == answers.rend())
        return false;
    answers.erase(std::next(found).base());
    return true;
}

talRequestAsker talAskerOf(WebKitURIRequest* request)
{
    return {header(request, "Sec-Fetch-Site"), header(request, "Referer")};
}
