// The main window's commands on the page on show, as far as the report pages
// go: the CSV of the view ("EXPORT"), the text search of the find dialog
// ("SEARCH_DOCUMENT") and making every row before printing.
#pragma once

#include <wx/string.h>

class talPageBase;
class talReportPage;
class wxWebView;
class wxWindow;

// The ";" text of the page: the general ledger's, the trial balance's or the
// aged balance's, in that order of tests, made again first when
// the entries changed since the page was made; empty for any other page or
// none. (A journal page's text is the journal page's business.)
wxString talReportExportText(talPageBase* page);

// talFrame::toCSV: asks for the file ("Choisissez un nom pour le fichier",
// "Fichier CSV (*.csv)|*.csv", confirming an overwrite) and writes the text
// (talWriteCsvText) to that name, ".csv" added when it lacks it. False when
// cancelled or not written.
bool talSaveViewAsCsv(wxWindow* parent, const wxString& text);

// Makes the rows a report page's script has not made yet, its remaining data
// sent first (talReportPage::renderAllRows); false when the page has no such
// script or not every row could be made.
bool talRenderAllRows(wxWebView* view);
// The rows the data the page has received allows; false when the page has no
// such script or part of its data has not arrived.
bool talRenderRowsReceived(wxWebView* view);
// The report page showing that web view in its page area, or null.
talReportPage* talReportPageOf(wxWebView* view);

// talFrame::onFind on a web view: every row made first, then the web view's
// search with the find dialog's flags (wxFR_DOWN clear: backwards; wxFR_WHOLEWORD;
// wxFR_MATCHCASE). Gives the web view's answer.
long talFindInWebView(wxWebView* view, const wxString& text, int findReplaceFlags);
