// The statements workbooks: the outputs each accounting system offers beside
// the statements page, and the filling of a workbook template (a zip archive
// in the Office Open XML format) with the enterprise and every value of the
// statements. Display-free; the file dialog and the question around it are in
// reports/ui/talLiasseExport.h.
#pragma once

#include <map>
#include <string>

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

class talReferenceManager;

// The output choices of a model: index 0 is the integrated display, each
// further index a workbook (mode n uses liasse<n>.xlsx, liasse2.xlsm).
wxArrayString talLiasseOutputChoices(const wxString& modelCode);

// "liasse<n>.xlsx", or "liasse2.xlsm" for mode 2.
wxString talLiasseTemplateName(int mode);
// The template of the mode in the current system's folder of davove-res.
wxString talLiasseTemplatePath(int mode);
// The save dialog's wildcard and the file's extension (".xlsm" for mode 2).
wxString talLiasseWildcard(int mode);
wxString talLiasseExtension(int mode);

// What the workbook says of the enterprise, as the document stores it, and
// the notes of the year typed for it, by their code.
struct talLiasseIdentity {
    wxString name;
    wxString address;
    wxString id;
    wxDateTime closing;
    std::map<wxString, wxString> notes;
};

// The identity of the open document and the working period's limit, with the
// notes of the notes text given (talNoteTexts).
talLiasseIdentity talCurrentLiasseIdentity(const wxString& notesText = wxString());

// Whether an XML member is filled in that mode: every one in mode 1, only
// those holding "#NAME?" in the others.
bool talLiasseMemberIsFilled(int mode, const wxString& text);

// Fills one XML member: the error values removed, the statement keys filled
// with the engine's last run, then the identity placeholders (TALNAME,
// TALADDRESS, TALCLOTURE, TALYEAR), each note's TALNOTE[code] (its text, empty
// for a note not typed) and, in mode 1, the identity labels. The enterprise's
// texts and the notes are XML-escaped, and within the formulas the quotes
// doubled; what they hold is never taken for a placeholder. Last, each cell
// whose formula is then a constant stores the value it gives, in its style: a
// number, or an inline text; a formula left to compute loses the error type of
// the template's cached result. unfilled, when given, gets the statement keys
// no value filled.
void talFillLiasseMember(wxString& text, int mode, const talLiasseIdentity& identity,
                         const talReferenceManager& engine, wxArrayString* unfilled = nullptr);

// The placeholders a text still holds ("__ref.col__" keys and, with identity,
// the TAL names and the notes' TALNOTE[code]), each once.
wxArrayString talLiasseUnfilled(const wxString& text, bool identity = true);

// Writes the workbook of the mode from the template into bytes: every XML
// member filled (talLiasseMemberIsFilled), every other copied byte for byte.
// The engine must have run (generate). False with a French message when the
// template cannot be read or is no workbook, and with an empty one when the
// archive could not be made; unfilled gets "member: key" for each placeholder
// left in a member.
bool talBuildLiasseWorkbook(const wxString& templatePath, int mode, const talLiasseIdentity& identity,
                            const talReferenceManager& engine, std::string& out, wxString& error,
                            wxArrayString& unfilled);

// Recomputes the statements (generate) and writes the workbook of the mode at
// path from the current system's template, whole or not at all. False, with
// the reason logged as an error ("Impossible de créer le fichier: " and the
// path when the archive could not be made), when nothing was written; a
// placeholder left in a member is logged as a warning.
bool talWriteLiasseWorkbook(const wxString& path, int mode, const talLiasseIdentity& identity,
                            talReferenceManager& engine);
