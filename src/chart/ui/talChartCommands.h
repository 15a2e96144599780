// The main window's chart and opening-balance commands, with their file and
// choice dialogs; the work itself is display-free (talChartImports, talChartFile).
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

class talChartHost;
class wxWindow;

// "SET_PLAN": the chart setup dialog; OK keeps its edits, Cancel drops them.
void talClicSetPlan(wxWindow* parent, talChartHost& host);
// "EXPORT_PLAN": asks for the file, then writes the chart into it.
void talClicExportPlan(wxWindow* parent, talChartHost& host);
// Writes the chart text file; false (logged) when it cannot be written.
bool talExportPlan(talChartHost& host, const wxString& path);
// The separator box: true with the chosen character, false (unchanged) on Cancel.
bool talChooseSeparator(wxWindow* parent, char& separator);
// "IMPORT_PLAN": the files, the separator, then each file imported.
void talClicImportPlan(wxWindow* parent, talChartHost& host);
// "IMPORT_BALANCE": the files, the parameters (start date first shown: balanceDate), then each file imported.
void talClicImportBalance(wxWindow* parent, talChartHost& host, const wxDateTime& balanceDate);
// "FIRST_BALANCE": the opening-balance editor; OK saves it.
void talEditFirstBalance(wxWindow* parent, talChartHost& host, bool forecast);
