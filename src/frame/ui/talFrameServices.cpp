// talFrame's small services: the enterprise identification, the calculator,
// the about box and the user manual.
#include "frame/ui/talFrame.h"

#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/ribbon/bar.h>
#include <wx/utils.h>

#include "core/talCalculator.h"
#include "core/talGlobals.h"
#include "document/talEnterpriseInfo.h"
#include "document/ui/talDocument.h"
#include "frame/ui/talAboutDialog.h"
#include "frame/ui/talEnterpriseInfoDialog.h"
#include "frame/ui/talManual.h"

void talFrame::clicEnterpriseBtn()
{
    talEnterpriseInfoDialog dialog(this);
    if (dialog.ShowModal() != wxID_OK)
        return;
    talEnterpriseInfo entered = dialog.getEntered();
    // A precision below the amounts the book holds would show them rounded:
    // asked first, « Non » keeping the precision.
    if (const wxString question =
            doc ? talPrecisionLoweringQuestion(*doc->getFso(), talPrecisionDecimale, entered.precision) : wxString();
        !question.empty()
        && wxMessageBox(question, wxString::FromUTF8("Précision décimale"), wxYES_NO | wxNO_DEFAULT | wxICON_WARNING,
                        this)
               != wxYES)
        entered.precision = talPrecisionDecimale;
    // Nothing that differs (« Non » to the question, nothing else typed): the
    // book stays as it was, not marked modified.
    if (!talChangesEnterpriseInfo(entered))
        return;
    // The setters mark the document modified (onSetEnterpriseAttribute).
    talApplyEnterpriseInfo(entered);
    if (doc && !talWriteEnterpriseInfo(doc->getFso()->getXmlDoc(), talCurrentEnterpriseInfo()))
        wxLogError("%s", wxString::FromUTF8("Les informations de l'entreprise n'ont pas pu être enregistrées dans le "
                                            "document : son élément \"exercice\" est introuvable."));
    // The amounts and the headers of the page shown follow at once.
    if (rDavove)
        doDateChanged();
}

void talFrame::clicCalcBtn()
{
    if (!talStartCalculator())
        wxLogMessage("%s", talNoCalculatorMessage());
}

void talFrame::clicTALBtn()
{
    talAboutDialog dialog(this);
}

void talFrame::clicHelpBtn()
{
    talShowManual(this);
}

void talFrame::onClicRibbonHelpBtn(wxRibbonBarEvent&)
{
    clicHelpBtn();
}
