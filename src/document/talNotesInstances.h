// The notes to the financial statements of each fiscal year, stored under the
// document's "exercice" element as instances > prevision|realisation > instance.
// The main window's notes operations forward here.
#pragma once

#include <memory>

#include <wx/arrstr.h>
#include <wx/string.h>

class talFileFormat;
class wxXmlDocument;
class wxXmlNode;

// The title of the question on the notes of a new year, and the choice of blank fields.
wxString talNotesQuestionCaption(const wxString& year);
wxString talBlankNotesChoice();

// Asks from which stored year a new year's notes are copied.
class talInstanceChooser {
public:
    virtual ~talInstanceChooser() = default;
    // The index of the chosen item, or -1 (cancelled).
    virtual int chooseYear(const wxString& caption, const wxString& message, const wxArrayString& years) = 0;
    // Whether the year's notes as they stand may be replaced (true only for
    // « Oui »); a chooser that cannot ask keeps them.
    virtual bool confirmReplace(const wxString& /*caption*/, const wxString& /*message*/) { return false; }
};

// The stored instance of that kind ("prevision", "realisation") and year, or null.
wxXmlNode* talGetInstance(wxXmlNode* exercice, const wxString& kind, const wxString& year);
// A detached copy of it (owned by the caller), or null.
wxXmlNode* talGetInstanceCopy(wxXmlNode* exercice, const wxString& kind, const wxString& year);
// The years of the stored instances of the kind, in document order, duplicates kept.
wxArrayString talGetRegisteredInstances(wxXmlNode* exercice, const wxString& kind);
// The stored years of the kind a year's notes may be copied from: those the
// book holds (talExoYears), each once, in document order.
wxArrayString talCopyableYears(wxXmlNode* exercice, const wxString& kind);
// A detached copy of the system's blank instance for the model code, or null (logged).
wxXmlNode* talGetInstanceTemplate(talFileFormat& fso, const wxString& modelCode);
// A new instance for the year (owned by the caller): a copy of a stored year's
// notes when the user picks one (talCopyableYears), else the blank template;
// its dates set for the year.
wxXmlNode* talCreateInstance(talFileFormat& fso, wxXmlNode* exercice, const wxString& kind,
                             const wxString& modelCode, const wxString& year, const wxString& previousYear,
                             talInstanceChooser& chooser);
// Appends to the parent an "instances" element with the forecast and actual
// notes of the year the book opens on (talOpeningPeriod without the balance:
// the year it was saved in, else its latest entry's; today's for a new book).
void talAddInstanceNode(talFileFormat& fso, wxXmlNode* parent, talInstanceChooser& chooser);

// The notes of the year are typed in the notes sheet: the "notes" element of an
// instance holds one "note" per note of the system (attributes "code" and
// "titre", the typed text as its content), as the system's blank instance
// lists them. Completes the instance with the blank's notes it lacks, in the
// blank's order, each stored note keeping its text and taking the blank's
// title; notes the blank does not list are kept after them. Nothing changes
// when the blank lists no note.
void talCompleteNotes(wxXmlNode& instance, const wxXmlNode& blank);

// Stores a copy of the element as the instance of that kind and year in every
// "instances" element of the exercice element, in place of the first instance of
// that year (the copy goes last). False when there is no exercice element.
bool talUpdateInstance(wxXmlNode* exercice, const wxString& kind, const wxString& year, const wxXmlNode& element);

// Notes text received from a notes page: it is kept only when it is a well-formed
// "instance" element of the year ("exercice" attribute, missing counts as empty).
// On refusal, error holds the message and the result is null.
std::unique_ptr<wxXmlDocument> talParseNotesText(const wxString& text, const wxString& year, wxString& error);

// The instance as notes text: the XML document's text (indentation 2) after the
// declaration, starting with the line break before the element.
wxString talInstanceText(const wxXmlNode& instance);

// A new instance of the year stored in place of the year's one: when notes of
// the book's years are stored, the user picks a year to copy or blank fields ("Champs vierges", the
// list's last item); notes of the year that the new ones would change are replaced
// only when the user confirms it. Its notes text, or "" when the user cancelled or
// none could be made (nothing changed).
wxString talResetInstance(talFileFormat& fso, wxXmlNode* exercice, const wxString& kind, const wxString& modelCode,
                          const wxString& year, const wxString& previousYear, talInstanceChooser& chooser);
