/*
 * Finds, makes, copies, resets and writes out the notes instances of each year, kept under an
 * "exercice" element as instances > kind > instance. Two walkers visit the kind elements and their
 * instances in document order, and the lookup, year-list and update functions build on them.
 * makeInstance builds each new instance from a copy of a stored year or from the system's blank
 * template, then sets its dates and its "exercice" attribute. talCreateInstance and
 * talResetInstance ask a talInstanceChooser which year to copy. Reset also compares the
 * written-out texts to decide whether to ask before replacing.
 */
#include "document/talNotesInstances.h"

#include <string>
#include <vector>

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "document/talFileFormat.h"
#include "document/talWorkingPeriod.h"

namespace {

// Calls the function on every element of the kind in every "instances" element,
// in document order, until it returns false; false when it did.
template <typename F>
bool forEachKindElement(wxXmlNode* exercice, const wxString& kind, F f)
{
    // A null exercice is a finished walk with nothing visited, so callers need no check of their
    // own.
    if (!exercice)
        return true;
    for (wxXmlNode* group = exercice->GetChildren(); group; group = group->GetNext()) {
        // Only direct children named "instances" are searched, and text or comment nodes are
        // skipped.
        if (group->GetType() != wxXML_ELEMENT_NODE || group->GetName() != "instances")
            continue;
        for (wxXmlNode* byKind = group->GetChildren(); byKind; byKind = byKind->GetNext()) {
            // A false from the function leaves both loops at once, so a stop made by the instance
            // walker ends the whole walk.
            if (byKind->GetType() == wxXML_ELEMENT_NODE && byKind->GetName() == kind && !f(byKind))
                return false;
        }
    }
    return true;
}

// Calls the function on every stored instance of the kind, in document order,
// until it returns false.
template <typename F>
void forEachInstance(wxXmlNode* exercice, const wxString& kind, F f)
{
    // A false from the inner loop passes out through forEachKindElement, so a match in one kind
    // element also skips every later "instances" element.
    forEachKindElement(exercice, kind, [&](wxXmlNode* byKind) {
        for (wxXmlNode* instance = byKind->GetChildren(); instance; instance = instance->GetNext()) {
            if (instance->GetType() == wxXML_ELEMENT_NODE && instance->GetName() == "instance" && !f(instance))
                return false;
        }
        return true;
    });
}

// Removes the attribute when present and adds it again, so it comes last.
void resetAttribute(wxXmlNode* node, const wxString& name, const wxString& value)
{
    // When the attribute is absent, the delete finds nothing and the add still happens.
    node->DeleteAttribute(name);
    node->AddAttribute(name, value);
}

void setYearDates(wxXmlNode* exercice, const wxString& year, const wxString& previousYear)
{
    // Example: year "2023" and previousYear "2022" give ouverture 2023-01-01, cloture and arrete
    // 2023-12-31, and cloture-precedant 2022-12-31. The period is always the calendar year.
    resetAttribute(exercice, "ouverture", year + "-01-01");
    resetAttribute(exercice, "cloture", year + "-12-31");
    resetAttribute(exercice, "cloture-precedant", previousYear + "-12-31");
    resetAttribute(exercice, "arrete", year + "-12-31");
}

} // namespace

wxXmlNode* talGetInstance(wxXmlNode* exercice, const wxString& kind, const wxString& year)
{
    wxXmlNode* found = nullptr;
    // Stops at the first instance whose "exercice" attribute matches. A missing attribute reads as
    // empty, so an empty year finds the first undated instance.
    forEachInstance(exercice, kind, [&](wxXmlNode* instance) {
        if (instance->GetAttribute("exercice", wxString()) != year)
            return true;
        found = instance;
        return false;
    });
    return found;
}

wxXmlNode* talGetInstanceCopy(wxXmlNode* exercice, const wxString& kind, const wxString& year)
{
    const wxXmlNode* instance = talGetInstance(exercice, kind, year);
    // The copy is detached from the tree, and the caller must delete it.
    return instance ? new wxXmlNode(*instance) : nullptr;
}

wxArrayString talGetRegisteredInstances(wxXmlNode* exercice, const wxString& kind)
{
    wxArrayString years;
    forEachInstance(exercice, kind, [&](wxXmlNode* instance) {
        // Each instance adds its year, a missing one as an empty string, and repeats are kept.
        years.Add(instance->GetAttribute("exercice", wxString()));
        return true;
    });
    return years;
}

wxArrayString talCopyableYears(wxXmlNode* exercice, const wxString& kind)
{
    // Notes of a year the book does not hold (the year of the day a book got
    // its notes in, say) are not offered.
    wxArrayString years;
    // Example: stored years 2021, 2022, 2021, 2019, with talExoYears holding 2021 and 2022, give
    // 2021, 2022.
    for (const wxString& year : talGetRegisteredInstances(exercice, kind))
        if (talExoYears.Index(year) != wxNOT_FOUND && years.Index(year) == wxNOT_FOUND)
            years.Add(year);
    return years;
}

wxString talNotesQuestionCaption(const wxString& year)
{
    return "Initialisation des notes de l'exercice " + year;
}

wxString talBlankNotesChoice()
{
    return wxString::FromUTF8("Champs vierges");
}

wxXmlNode* talGetInstanceTemplate(talFileFormat& fso, const wxString& modelCode)
{
    // The configuration is loaded on first use. If it is still not OK after loading, the next
    // check logs an error and gives null.
    if (!fso.getFunc().IsOk())
        fso.loadConfig();
    const wxXmlDocument& config = fso.getFunc();
    if (!config.IsOk() || !config.GetRoot()) {
        wxLogError("%s", "Erreur 1286c Document XML invalide");
        return nullptr;
    }
    // A model is matched by an element name equal to the model code. The first "instance" child of
    // the first matching model that has one is returned.
    for (const wxXmlNode* model = config.GetRoot()->GetChildren(); model; model = model->GetNext()) {
        if (model->GetType() != wxXML_ELEMENT_NODE || model->GetName() != modelCode)
            continue;
        for (const wxXmlNode* child = model->GetChildren(); child; child = child->GetNext()) {
            if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == "instance")
                return new wxXmlNode(*child);
        }
    }
    wxLogError("%s", "E372 Impossible de trouver le noeud des instances");
    return nullptr;
}

namespace {

wxString copyQuestion(const wxString& year)
{
    // The question tells the user that Cancel means blank fields, which matches talCreateInstance:
    // -1 leaves the copied year empty.
    return wxString(L"Le logiciel peut initialiser les notes de l'exercice ") + year
           + wxString(L" en recopiant celles d'un des exercices ci-dessous.\nSélectionnez un "
                      L"exercice dans la liste ci-dessous ou cliquez sur Annuler pour "
                      L"initialiser les notes de\nl'exercice ")
           + year + wxString(L" avec des champs vierges.");
}

// The instance for the year: a copy of the stored year's notes, or the blank
// template when no year is given; its dates set for the year.
wxXmlNode* makeInstance(talFileFormat& fso, wxXmlNode* exercice, const wxString& kind, const wxString& modelCode,
                        const wxString& year, const wxString& previousYear, const wxString& copiedYear)
{
    // When the chosen year's instance cannot be found, the blank template is used instead of
    // failing.
    wxXmlNode* instance = copiedYear.empty() ? nullptr : talGetInstanceCopy(exercice, kind, copiedYear);
    if (!instance)
        instance = talGetInstanceTemplate(fso, modelCode);
    if (!instance)
        return nullptr;

    bool dated = false;
    // Dates go on an "exercice" inside a "fird" child, or on a direct "exercice" child. A direct
    // one ends the search, but a "fird" one ends only the inner loop, so a later direct "exercice"
    // sibling is dated too.
    for (wxXmlNode* child = instance->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        if (child->GetName() == "fird") {
            for (wxXmlNode* inner = child->GetChildren(); inner; inner = inner->GetNext()) {
                if (inner->GetType() == wxXML_ELEMENT_NODE && inner->GetName() == "exercice") {
                    setYearDates(inner, year, previousYear);
                    dated = true;
                    break;
                }
            }
        } else if (child->GetName() == "exercice") {
            setYearDates(child, year, previousYear);
            dated = true;
            break;
        }
    }
    // An instance with no date element is logged but still returned.
    if (!dated)
        wxLogError(L"%s", L"E267 Incohérence interne");
    // On a copy of another year, this replaces the copied year with the new one.
    resetAttribute(instance, "exercice", year);
    return instance;
}

}   // namespace

wxXmlNode* talCreateInstance(talFileFormat& fso, wxXmlNode* exercice, const wxString& kind,
                             const wxString& modelCode, const wxString& year, const wxString& previousYear,
                             talInstanceChooser& chooser)
{
    const wxArrayString years = talCopyableYears(exercice, kind);
    wxString copied;
    if (!years.empty()) {
        // The chooser is asked only when there is a year to copy. Any out-of-range answer, -1
        // included, leaves copied empty, which gives the blank template.
        const int choice = chooser.chooseYear(talNotesQuestionCaption(year), copyQuestion(year), years);
        if (choice >= 0 && choice < static_cast<int>(years.size()))
            copied = years[choice];
    }
    return makeInstance(fso, exercice, kind, modelCode, year, previousYear, copied);
}

namespace {

wxXmlNode* firstChildNamed(const wxXmlNode& parent, const wxString& name)
{
    for (wxXmlNode* child = parent.GetChildren(); child; child = child->GetNext())
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == name)
            return child;
    return nullptr;
}

}   // namespace

void talCompleteNotes(wxXmlNode& instance, const wxXmlNode& blank)
{
    // The blank must list at least one "note" in its first "notes" child. Otherwise the instance
    // is left untouched, without even an added "notes" element.
    const wxXmlNode* listed = firstChildNamed(blank, "notes");
    if (!listed || !firstChildNamed(*listed, "note"))
        return;
    wxXmlNode* notes = firstChildNamed(instance, "notes");
    if (!notes) {
        notes = new wxXmlNode(wxXML_ELEMENT_NODE, "notes");
        instance.AddChild(notes);
    }
    // The stored notes taken out, then put back in the blank's order.
    std::vector<wxXmlNode*> stored;
    // Every child is detached, text nodes included. The vector holds them until each is added back
    // below.
    while (wxXmlNode* child = notes->GetChildren()) {
        notes->RemoveChild(child);
        stored.push_back(child);
    }
    // Takes the first stored note with the code and clears its slot, so when the blank repeats a
    // code, the repeat gets a fresh copy and the same node is never added twice.
    const auto take = [&](const wxString& code) -> wxXmlNode* {
        for (wxXmlNode*& node : stored)
            if (node && node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == "note"
                && node->GetAttribute("code", wxString()) == code) {
                wxXmlNode* found = node;
                node = nullptr;
                return found;
            }
        return nullptr;
    };
    for (const wxXmlNode* note = listed->GetChildren(); note; note = note->GetNext()) {
        if (note->GetType() != wxXML_ELEMENT_NODE || note->GetName() != "note")
            continue;
        wxXmlNode* kept = take(note->GetAttribute("code", wxString()));
        if (!kept) {
            kept = new wxXmlNode(*note);
        } else {
            // The stored note keeps its content and its other attributes. Only the title changes,
            // and it becomes the last attribute.
            kept->DeleteAttribute("titre");
            kept->AddAttribute("titre", note->GetAttribute("titre", wxString()));
        }
        notes->AddChild(kept);
    }
    // Leftovers go after the blank's notes, in stored order: notes with codes the blank does not
    // list, and non-note nodes such as whitespace text.
    for (wxXmlNode* node : stored)
        if (node)
            notes->AddChild(node);
}

void talAddInstanceNode(talFileFormat& fso, wxXmlNode* parent, talInstanceChooser& chooser)
{
    // Both kind elements are created even when an instance cannot be made, so either may stay
    // empty.
    auto* instances = new wxXmlNode(wxXML_ELEMENT_NODE, "instances");
    auto* prevision = new wxXmlNode(wxXML_ELEMENT_NODE, "prevision");
    auto* realisation = new wxXmlNode(wxXML_ELEMENT_NODE, "realisation");
    instances->AddChild(prevision);
    instances->AddChild(realisation);

    // The year the book opens on (saved in, else of its latest entry; a new book's: the clock's).
    const int thisYear = talBookOpeningPeriod(fso, wxDateTime()).limit.GetYear();
    const wxString year = wxString::Format("%d", thisYear);
    const wxString previousYear = wxString::Format("%d", thisYear - 1);
    const wxString model = talCurrentSystem.getModelCode();
    // The chooser may be asked twice, once per kind, with the forecast first.
    if (wxXmlNode* instance = talCreateInstance(fso, parent, "prevision", model, year, previousYear, chooser))
        prevision->AddChild(instance);
    if (wxXmlNode* instance = talCreateInstance(fso, parent, "realisation", model, year, previousYear, chooser))
        realisation->AddChild(instance);
    // The new element is attached only at the end, so while the instances are made, the copyable
    // years come only from instances already under parent.
    parent->AddChild(instances);
}

bool talUpdateInstance(wxXmlNode* exercice, const wxString& kind, const wxString& year, const wxXmlNode& element)
{
    if (!exercice)
        return false;
    // Each "instances" element's kind element is handled on its own: the first instance of the
    // year is deleted and a copy of the element appended, even when no instance of the year was
    // there.
    forEachKindElement(exercice, kind, [&](wxXmlNode* byKind) {
        for (wxXmlNode* instance = byKind->GetChildren(); instance; instance = instance->GetNext()) {
            if (instance->GetType() == wxXML_ELEMENT_NODE && instance->GetName() == "instance"
                && instance->GetAttribute("exercice", wxString()) == year) {
                byKind->RemoveChild(instance);
                delete instance;
                break;
            }
        }
        byKind->AddChild(new wxXmlNode(element));
        return true;
    });
    // True whenever exercice is non-null, even when no kind element was found and nothing was
    // stored.
    return true;
}

std::unique_ptr<wxXmlDocument> talParseNotesText(const wxString& text, const wxString& year, wxString& error)
{
    // The text is parsed as UTF-8 bytes from memory, and an empty text is refused before the
    // parser runs.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    wxMemoryInputStream input(utf8.data(), utf8.length());
    auto document = std::make_unique<wxXmlDocument>();
    {
        wxLogNull quiet;   // the toolkit's own parse message would come before ours
        if (utf8.length() == 0 || !document->Load(input, "UTF-8")) {
            error = "E4558 Doc invailde";
            return nullptr;
        }
    }
    const wxXmlNode* root = document->GetRoot();
    if (!root) {
        error = "E4557 Noeud invailde";
        return nullptr;
    }
    const wxString shownYear = year.empty() ? wxString(L"en cours") : year;
    // The root must be an "instance" whose year equals year exactly. With an empty year, a root
    // without the attribute passes, and the message shows "en cours".
    if (root->GetName() != "instance" || root->GetAttribute("exercice", wxString()) != year) {
        error = wxString(L"Les notes reçues ne sont pas celles de l'exercice ") + shownYear
                + wxString(L" : elles n'ont pas été enregistrées.");
        return nullptr;
    }
    return document;
}

wxString talInstanceText(const wxXmlNode& instance)
{
    wxXmlDocument document;
    document.SetRoot(new wxXmlNode(instance));
    wxMemoryOutputStream output;
    // The saved text begins with the XML declaration. Example: "<?xml ...?>\n<instance ...>" gives
    // "\n<instance ...>" below.
    document.Save(output, 2);
    const size_t size = output.GetSize();
    std::string bytes(size, '\0');
    output.CopyTo(bytes.data(), size);
    const wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    const int end = text.Find('>');
    // When the text holds no '>', it is returned whole.
    return end == wxNOT_FOUND ? text : text.Mid(end + 1);
}

wxString talResetInstance(talFileFormat& fso, wxXmlNode* exercice, const wxString& kind, const wxString& modelCode,
                          const wxString& year, const wxString& previousYear, talInstanceChooser& chooser)
{
    // Stored notes are replaced only on an answer: blank notes are a choice of
    // the list, and Cancel keeps them as they are.
    const wxArrayString years = talCopyableYears(exercice, kind);
    wxString copied;
    if (!years.empty()) {
        wxArrayString choices = years;
        choices.Add(talBlankNotesChoice());
        const wxString question =
            wxString(L"Le logiciel peut réinitialiser les notes de l'exercice ") + year
            + wxString(L" en recopiant celles d'un des exercices ci-dessous, ou avec des champs vierges.\n"
                       L"Cliquez sur Annuler pour garder les notes telles qu'elles sont.");
        const int choice = chooser.chooseYear(talNotesQuestionCaption(year), question, choices);
        // Here Cancel returns "" and nothing changes, unlike talCreateInstance. The added last
        // choice, at index years.size(), leaves copied empty and so gives the blank template.
        if (choice < 0 || choice >= static_cast<int>(choices.size()))
            return wxString();
        if (choice < static_cast<int>(years.size()))
            copied = years[choice];
    }
    // The owner deletes the new instance on every return, since talUpdateInstance stores copies of
    // it.
    std::unique_ptr<wxXmlNode> instance(makeInstance(fso, exercice, kind, modelCode, year, previousYear, copied));
    if (!instance)
        return wxString();
    // The year's notes as they stand are typed work: they give way only when the user says so.
    const wxString text = talInstanceText(*instance);
    // Confirmation is asked only when the year already has stored notes whose text differs.
    // Identical text, or no stored notes, is replaced without a question. With no copyable years,
    // the chooser is never asked and the blank template is used.
    if (const wxXmlNode* stored = talGetInstance(exercice, kind, year); stored && talInstanceText(*stored) != text) {
        const wxString replacement = copied.empty() ? wxString::FromUTF8("des champs vierges")
                                                    : wxString::FromUTF8("celles de l'exercice ") + copied;
        const wxString question = wxString::FromUTF8("Les notes saisies pour l'exercice ") + year
                                  + wxString::FromUTF8(" seront remplacées par ") + replacement
                                  + wxString::FromUTF8(".\n\nVoulez-vous vraiment remplacer les notes saisies\u00A0?");
        if (!chooser.confirmReplace(talNotesQuestionCaption(year), question))
            return wxString();
    }
    talUpdateInstance(exercice, kind, year, *instance);
    // The returned text is the new instance's, computed before it was stored.
    return text;
}
