// What the pages of a view ask the web engine for, as the window's events,
// with who asked.
//
// Navigations arrive as wxEVT_WEBVIEW_NAVIGATING, which the window may veto,
// before their request leaves (the event's int talBeforeRequest, its string
// the request's Referer). A navigation to an address the shell fetches itself
// (talIsFetchedNavigation) that the window lets go comes again once its answer
// is there, before anything is shown of it: its int then says whether the
// answer is for the main frame's page (talAnswerForMainFrame) or for a frame
// inside it (talAnswerForAFrame), its string is the Referer and its target the
// request's Sec-Fetch-Site; a veto then drops the answer, otherwise it is
// downloaded (read back by its name, never shown in the page).
//
// Every answer the engine would save as a file (an attachment, a type it
// cannot show), in any frame, is taken from it at the answer, before its
// network process acts on the name the answer gives (it ends on some, and
// the session's cookies with it): the program fetches it again through the
// shell's downloads (talTakeEngineAnswer), which check who asked. An answer
// to another request than a GET (a form sent) goes to the engine only under
// a plain name.
//
// A file a page made is read by the program's script in its frame, which
// sends it in parts to the shell's downloads (talBeginPageFile,
// talPageFilePart, talEndPageFile) while the page goes on.
//
// Windows that pages open (window.open, target="_blank") arrive as
// wxEVT_WEBVIEW_NEWWINDOW with the page's URL, the engine itself opening no
// window; the event's int is 1 when the user's click or key asked for it, its
// extra long counts the user's presses of a key or a mouse button on the
// pages of every view so far (one gesture, one press). Its string is who
// asked: for a window the user's press asked for, the origin of the frame the
// press went to ("null" for a sandboxed frame, empty when no frame said); for
// any other, the request's Referer.
//
// The engine names no frame for what it is asked, and a frame of a page
// (a sandboxed one included) sends its page's address as its Referer: a
// script of the program's own in every frame says which frame the user
// pressed in. It also takes every click on a link with a download name
// before the page sees it (the engine reads the name only after the page's
// handlers, which may change it, and its page process ends on a name holding
// "/"): once those handlers have run, it hands the link over to the shell's
// downloads (talTakeDownloadLink) under the name the link has then.
//
// A page's print() opens the print dialog only for a page on the server's
// origin, once for each press of the user in the server's own frames, when
// the frame that calls it is of the server's origin (the program's script
// in the frame says which frame calls it). A print whose page's process ends
// before it is done is said.
//
// Only the server's origin may ask for a password (the engine's login prompt);
// any other is refused (talRefuse).
//
// When the process that shows the view's pages ends, the view gets a
// wxEVT_WEBVIEW_ERROR whose target is talPageProcessEnded.
//
// The toolkit's own handling names no asker, and answers the engine's request
// for a new view with the requesting view itself, which this engine refuses
// with an abort; this layer takes the place of both.
#pragma once

#include "online/talShellCommands.h"

class wxWebView;
typedef struct _WebKitURIRequest WebKitURIRequest;
typedef struct _WebKitWebView WebKitWebView;

constexpr int talBeforeRequest = 0;
constexpr int talAnswerForMainFrame = 1;
constexpr int talAnswerForAFrame = 2;
constexpr const char* talPageProcessEnded = "processus-termine";

// For a created view; before its first page loads.
void talRoutePageRequests(wxWebView* view);

// Prints the view's page through the engine's print dialog; a print that its
// page's process ends before it is done is said.
void talPrintPage(wxWebView* view);

// Who asked for a request of the engine, by its headers.
talRequestAsker talAskerOf(WebKitURIRequest* request);

// True once for each answer of a navigation of that engine view to the
// address (the engine then downloads it): such a download's redirects were
// the window's to allow. A download without (a link's, started as a
// download) was redirected by the engine without a word.
bool talIsAnsweredNavigation(WebKitWebView* engineView, const wxString& address);
