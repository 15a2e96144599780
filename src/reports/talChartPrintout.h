// The chart of accounts as the HTML document its preview and its printout
// show: a head identifying the enterprise and the fiscal year, one row per
// account without sub-accounts, indented by its depth, and the tail. Texts of
// the document are HTML-escaped.
#pragma once

#include <wx/string.h>

class wxXmlNode;

// The head: application name, enterprise, fiscal year, its length and the
// working period's limit (talFrame::setupHeaderCodePlan).
wxString talChartHtmlHead();
// Walks the chart depth first from node at depth: an element with child
// elements adds no row and walks them one level deeper; one without adds
// "<tr><UL>", eight non-breaking blanks per level, "num - nom", "</UL></tr>"
// (talFrame::addAccount). A null node logs "Erreur n° 49: Noeud XML non valide.".
void talAppendChartRows(wxString& html, const wxXmlNode* node, int depth);
// The tail (talFrame::setupFooterCodePlan).
wxString talChartHtmlTail();
// The whole document for the chart element (the rows from depth 0).
wxString talChartHtml(const wxXmlNode* chart);
