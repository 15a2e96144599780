// A dialog taken off the screen may leave its place unpainted on a web view
// under it: the web engine draws a page again only when the page changes. Once
// a modal dialog closes (or a progress window goes), every web view on the
// screen is asked to draw itself again.
#pragma once

// Registers, once, the hook that repaints the web views after each modal dialog.
void talRepaintWebViewsAfterDialogs();
// At the next idle time, every web view shown on the screen draws itself again.
void talRepaintShownWebViews();
