// Preview and printing of the chart of accounts (commands "PREVIEW_PLAN" and
// "PRINT_PLAN"): the chart's HTML (talChartPrintout) through the toolkit's HTML
// printing, with the application's name and the title on each page's head and
// the date, time and page number at its foot.
#pragma once

#include <wx/cmndata.h>

class wxWindow;
class wxXmlNode;

// talFrame::clicPreviewPlan: a preview window "Aperçu avant impression" over
// the main window, from a copy of its print settings. Nothing without a chart
// or when the preview cannot be made.
void talPreviewChart(wxWindow* parent, const wxXmlNode* chart, const wxPrintData& settings);

// talFrame::clicPrintPlan: the print dialog, then the printout; a successful
// print stores the printer's settings back. Without a chart the printout holds
// the head only (and "Erreur n° 49" is logged). True when printed.
bool talPrintChart(wxWindow* parent, const wxXmlNode* chart, wxPrintData& settings);
