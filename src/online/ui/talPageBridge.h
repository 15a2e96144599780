// The script bridge of the web shell's own tabs: the page of the tab's main
// frame posts a text with window.wx_msg.postMessage(text), and the window
// receives it as a wxEVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED event from the view.
//
// The engine's message handler lives in a script world of the program's own,
// where no page script reaches it; the page's wx_msg, set in the main frame
// only, hands the text to that world through the frame's own messages, and a
// text from any other frame (a frame of another site inside the page) is not
// taken.
//
// A text longer than talClientTextLimit characters is not copied out of the
// engine: the event then carries no text and talPageTextTooLarge as its int.
#pragma once

class wxWebView;

constexpr int talPageTextTooLarge = 1;

// For a created view, before its first page loads.
void talAddPageBridge(wxWebView* view);
