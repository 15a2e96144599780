// The main window's part in the entry import and the CSV and FEC exports: the
// file dialogs, the progress the user may stop, the trial balance's FEC rows and
// the closing message. The work is the controller's (talAccountingExchange.cpp).

#include <wx/msgdlg.h>

#include "core/ui/talFileDialog.h"
#include "core/ui/talSummaryDialog.h"
#include "document/talAccounting.h"
#include "frame/ui/talFrame.h"
#include "reports/talBalanceReport.h"
#include "reports/ui/talStoppableProgressDialog.h"

bool talFrame::askOpenFiles(const wxString& title, const wxString& wildcard, wxArrayString& paths)
{
    talFileDialog dialog(this, title, wxString(), wxString(), wildcard,
                         wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST | wxFD_PREVIEW);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    paths = dialog.getPaths();
    return !paths.empty();
}

wxString talFrame::askSavePath(const wxString& message, const wxString& defaultName, const wxString& wildcard)
{
    talFileDialog dialog(this, message, wxString(), defaultName, wildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return wxString();
    // A name typed bare gets the extension of the file type chosen.
    return dialog.getPathOfChosenType(message);
}

std::unique_ptr<talStoppableProgress> talFrame::startStoppableProgress()
{
    return std::make_unique<talStoppableProgressDialog>(this);
}

bool talFrame::fecOpeningRows(std::size_t& counter, wxChar separator, wxString& rows)
{
    if (!rDavove || !rDavove->getGrandLivre())
        return false;
    talBalanceReport balance(*rDavove->getGrandLivre());
    talStoppableProgressDialog progress(this);
    return balance.exportFEC(counter, separator, &progress, rows, getAccountPlan());
}

int talFrame::askDateOrder(const wxString& caption, const wxString& question)
{
    wxMessageDialog box(this, question, caption, wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_QUESTION | wxCENTRE);
    box.SetYesNoCancelLabels(wxString::FromUTF8("Jour/mois"), wxString::FromUTF8("Mois/jour"),
                             wxString::FromUTF8("Annuler"));
    const int answer = box.ShowModal();
    return answer == wxID_YES ? wxYES : answer == wxID_NO ? wxNO : wxCANCEL;
}

bool talFrame::askImportAgain(const wxString& caption, const wxString& question)
{
    return wxMessageBox(question, caption, wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, this) == wxYES;
}

void talFrame::showMessage(const wxString& caption, const wxString& text)
{
    // An import's summary may list hundreds of lines: it scrolls, its button in sight.
    talSummaryDialog box(this, caption, text);
    box.ShowModal();
}
