/*
 * Writes a statements workbook. talExportLiasse checks the output mode and the workbook template,
 * asks for a file name, writes the workbook from the engine and the notes, then offers to open the
 * result. The file question goes through a replaceable function held in one static:
 * talSetLiasseFileQuestion swaps it, and an empty function brings back the toolkit's save dialog.
 */
#include "reports/ui/talLiasseExport.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "core/talGlobals.h"
#include "core/talSystem.h"
#include "page/ui/talSavedFile.h"
#include "reports/talLiasseWorkbook.h"

namespace {

// A function-local static is built on first use, so the setter and askFile share one value
// whatever order globals are initialised in.
talLiasseFileQuestion& fileQuestion()
{
    static talLiasseFileQuestion question;
    return question;
}

wxString askFile(wxWindow* parent, const wxString& message, const wxString& wildcard)
{
    // A set question takes over entirely; its empty answer counts as a cancel, just as the
    // dialog's does.
    if (fileQuestion())
        return fileQuestion()(parent, message, wildcard);
    wxFileDialog dialog(parent, message, wxString(), wxString(), wildcard, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

}  // namespace

void talSetLiasseFileQuestion(talLiasseFileQuestion question)
{
    fileQuestion() = std::move(question);
}

bool talExportLiasse(wxWindow* parent, int mode, talReferenceManager& engine, const wxString& notesText)
{
    // A system without this workbook (the associations' and projects'): said in
    // one sentence before any file is asked for; the statements page prints.
    if (mode < 1 || static_cast<size_t>(mode) >= talLiasseOutputChoices(talCurrentSystem.getModelCode()).size()) {
        // The mode is checked against the number of output choices of the current model: with
        // three choices, modes 1 and 2 pass, while 0 and 3 end here.
        wxLogMessage("%s", wxString::FromUTF8("Le système comptable « ") + talCurrentSystem.getModelName() +
                               wxString::FromUTF8(" » n'a pas de classeur Excel des états financiers : affichez les "
                                                  "états financiers pour les imprimer ou les enregistrer en PDF."));
        return false;
    }
    // A workbook the installation lacks: nothing to write, no file asked for.
    const wxString source = talLiasseTemplatePath(mode);
    if (!wxFileName::FileExists(source)) {
        wxLogError("%s", wxString::FromUTF8("Le modèle du classeur est introuvable : ") + source + ".");
        return false;
    }
    wxString path = askFile(parent, "Choisissez un nom pour le fichier", talLiasseWildcard(mode));
    if (path.empty())
        return false;
    // A name typed without an extension gets the mode's extension; a name with any extension, even
    // a different one, is kept as typed.
    if (!wxFileName(path).HasExt())
        path += talLiasseExtension(mode);
    // A failed write returns false with no message of its own and no offer to open.
    if (!talWriteLiasseWorkbook(path, mode, talCurrentLiasseIdentity(notesText), engine))
        return false;
    wxMessageDialog question(parent,
                             wxString::FromUTF8("Les états financiers ont été bien exportés.\n\nVoulez-vous ouvrir "
                                                "le classeur Microsoft Excel généré ?"),
                             wxString::FromUTF8("Exportation terminée"),
                             wxYES_NO | wxICON_INFORMATION | wxCENTRE);
    // True is returned whether or not the user opens the file.
    if (question.ShowModal() == wxID_YES)
        talOpenSavedFile(path);
    return true;
}
