// Filling the HTML templates of the report pages: translation markers, the
// placeholders of the period and of the enterprise, the page's data, and the
// statement sheets. Text from the document is HTML-escaped on its way in.
#pragma once

#include <wx/string.h>

class wxXmlNode;

// Replaces every "~key~" by the key's translation (the key itself when it has
// none). Tildes pair in order of appearance; two adjacent tildes, a tilde
// without partner, or a key that its own translation brings back end the
// translation: the rest stays as written.
void talTranslateMarkers(wxString& content);

// Fills "@data" (with the given data text), "@appName", the enterprise's name,
// address and identification (escaped), the working period's dates and its
// length in days, in that order.
void talFillReportPlaceholders(wxString& content, const wxString& data);

// The data text of a page: the element written as an indented UTF-8 XML
// document, without its declaration. Takes ownership of the element; null
// gives the empty text.
wxString talReportDataText(wxXmlNode* element);

// Fills a statement sheet: the large page title when asked, the enterprise
// (escaped), the period the statements cover (the current fiscal year's first
// day to the end of the period shown) and its length in months.
void talFillSheetPlaceholders(wxString& content, const wxString& sheetName, bool largeTitle);

// Replaces every occurrence of key by value, except for the six keys that name
// columns of the statements (".net", ".old", ".brut", ".amort", ".emplois",
// ".ressources"), which leave the content unchanged.
void talReplaceReportKey(wxString& content, const wxString& key, const wxString& value);

// Reads a template file line by line (encoding detected), each line followed
// by "\n". False when the file cannot be opened.
bool talReadTemplateFile(const wxString& path, wxString& content);

// The same text HTML-escaped (& " ' < >).
wxString talHtmlEscaped(const wxString& text);
