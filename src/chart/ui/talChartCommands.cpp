/*
 * Runs the chart and opening-balance commands from the user's side. Each command asks through a
 * dialog (files, separator, import parameters, chart setup or opening balance) and hands the
 * answers to display-free functions that read or write the book. Cancelling a file, separator or
 * parameters dialog ends the command before any import or export. The balance import passes its
 * file count to the parameters dialog, so several files force entries.
 */
#include "chart/ui/talChartCommands.h"

#include <vector>

#include <wx/choicdlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/translation.h>

#include "chart/talChartFile.h"
#include "chart/talChartHost.h"
#include "chart/talChartImports.h"
#include "chart/ui/talBalanceImportDialog.h"
#include "chart/ui/talFirstBalanceDlg.h"
#include "chart/ui/talPlanSetupDialog.h"
#include "core/talGlobals.h"
#include "core/ui/talDialogFit.h"
#include "core/ui/talFileDialog.h"

namespace {

// The files chosen to import; empty when the dialog was cancelled.
std::vector<wxString> chooseFilesToImport(wxWindow* parent, const wxString& message, const wxString& wildcard)
{
    // The dialog allows multiple selection of existing files only. An empty path list is how
    // callers learn that the user cancelled.
    talFileDialog dialog(parent, message, wxString(), wxString(), wildcard,
                         wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST | wxFD_PREVIEW);
    std::vector<wxString> paths;
    if (dialog.ShowModal() != wxID_OK)
        return paths;
    for (const wxString& path : dialog.getPaths())
        paths.push_back(path);
    return paths;
}

}  // namespace

void talClicSetPlan(wxWindow* parent, talChartHost& host)
{
    // Whatever the dialog returns, exactly one of applyChanges or discardChanges is called, so its
    // edits are either kept or dropped.
    talPlanSetupDialog dialog(parent, host);
    if (dialog.ShowModal() == wxID_OK)
        dialog.applyChanges();
    else
        dialog.discardChanges();
}

void talClicExportPlan(wxWindow* parent, talChartHost& host)
{
    talFileDialog dialog(parent, "Choisissez un nom pour le fichier", wxString(), wxString(),
                         "Fichier CSV (*.csv)|*.csv", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // An empty path writes nothing and logs nothing.
    const wxString path = dialog.getPathOfChosenType(wxString::FromUTF8("Exporter le plan"));
    // The message names only the file, not its folder, set between French quotes with non-breaking
    // spaces.
    if (!path.empty() && talExportPlan(host, path))
        wxLogMessage("%s", wxString::FromUTF8("Le plan comptable a été exporté dans «\u00A0") + wxFileName(path).GetFullName()
                               + wxString::FromUTF8("\u00A0»."));
}

bool talExportPlan(talChartHost& host, const wxString& path)
{
    return talWriteChartFile(host.getAccountPlan(), path);
}

bool talChooseSeparator(wxWindow* parent, char& separator)
{
    wxSingleChoiceDialog dialog(parent, wxString::FromUTF8("Veuillez choisir le séparateur de champ."),
                                wxString::FromUTF8("Choix du séparateur"), talSeparatorLabels(), nullptr,
                                wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxOK | wxCANCEL | wxCENTRE);
    talShowEveryItem(dialog);
    // The first separator is preselected. OK returns the selected index mapped to its character.
    dialog.SetSelection(0);
    if (dialog.ShowModal() == wxID_CANCEL)
        return false;
    separator = talSeparatorAt(dialog.GetSelection());
    return true;
}

void talClicImportPlan(wxWindow* parent, talChartHost& host)
{
    const std::vector<wxString> paths =
        chooseFilesToImport(parent, wxGetTranslation("Importation du plan comptable"),
                            "Fichier de plan comptable (*.*)|*.*");
    if (paths.empty())
        return;
    // This starting value is overwritten whenever talChooseSeparator returns true.
    char separator = ';';
    if (!talChooseSeparator(parent, separator))
        return;
    talImportChartFiles(host, paths, separator);
}

void talClicImportBalance(wxWindow* parent, talChartHost& host, const wxDateTime& balanceDate)
{
    // Any interface other than "davove-gene" counts as forecast. talFirstBalanceDlg::save chooses
    // its side with the same test.
    const bool forecast = talCurrentUI != "davove-gene";
    const std::vector<wxString> paths =
        chooseFilesToImport(parent, wxGetTranslation("Importation de la balance"), "Fichier de balance (*.*)|*.*");
    if (paths.empty())
        return;
    // More than one path locks the parameters dialog to entry generation with no reference.
    talBalanceImportDialog dialog(parent, forecast, paths.size() > 1, balanceDate);
    if (dialog.ShowModal() != wxID_OK)
        return;
    talImportTrialBalanceFiles(host, dialog.getImport(forecast), paths);
}

void talEditFirstBalance(wxWindow* parent, talChartHost& host, bool forecast)
{
    // The loop shows the dialog again, with its sheet as typed, each time save returns false.
    // Cancel or a true from save ends it.
    talFirstBalanceDlg dialog(parent, host, forecast);
    // A date the user would not keep leaves the sheet as typed, shown again.
    while (dialog.ShowModal() == wxID_OK && !dialog.save()) {
    }
}
