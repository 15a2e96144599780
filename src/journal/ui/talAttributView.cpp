#include "journal/ui/talAttributView.h"

#include <wx/dateevt.h>
#include <wx/log.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/editors.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

#include "core/talGlobals.h"
#include "core/ui/talDatePickerCtrl.h"

#include "document/talArticle.h"
#include "document/talMouvement.h"

namespace {
// Property labels are shown as written (untranslated) and serve as names.
wxString u(const char* utf8)
{
    return wxString::FromUTF8(utf8);
}

// A date property edited in the program's date field: a date is taken once
// typed whole (12/03/26 is 12 March 2026), never at each keystroke that reads
// as some date, and shown with its four-digit year.
class talDatePropertyEditor : public wxPGEditor {
public:
    wxString GetName() const override { return "talDatePickerCtrl"; }

    wxPGWindowList CreateControls(wxPropertyGrid* grid, wxPGProperty* property, const wxPoint& pos,
                                  const wxSize& size) const override
    {
        auto* field = new talDatePickerCtrl(grid->GetPanel(), wxID_ANY, startDate(*property), pos, size);
        field->reportWhenComplete();
        UpdateControl(property, field);
        return wxPGWindowList(field);
    }

    void UpdateControl(wxPGProperty* property, wxWindow* control) const override
    {
        // An empty field's start is only proposed: typed as it is, it is stored.
        auto* field = static_cast<talDatePickerCtrl*>(control);
        if (shownDate(*property).IsValid())
            field->SetValue(startDate(*property));
        else
            field->proposeDate(startDate(*property));
    }

    bool OnEvent(wxPropertyGrid*, wxPGProperty*, wxWindow*, wxEvent& event) const override
    {
        return event.GetEventType() == wxEVT_DATE_CHANGED;
    }

    bool GetValueFromControl(wxVariant& variant, wxPGProperty* property, wxWindow* control) const override
    {
        const wxDateTime date = static_cast<talDatePickerCtrl*>(control)->GetValue();
        const wxDateTime before = shownDate(*property);
        if (!date.IsValid() || (before.IsValid() && before.IsSameDate(date)))
            return false;
        variant = date;
        return true;
    }

private:
    static wxDateTime shownDate(const wxPGProperty& property)
    {
        const wxVariant value = property.GetValue();
        return value.IsType("datetime") ? value.GetDateTime() : wxDateTime();
    }
    // The date the field starts from: the property's; for an empty one (a line
    // without due date) the shown entry's date, from which a due date is
    // counted, rather than the clock's day, maybe in another year than the
    // book's; without an entry, the working period's end. Nothing is stored
    // until a date is typed or picked.
    static wxDateTime startDate(const wxPGProperty& property)
    {
        const wxDateTime date = shownDate(property);
        if (date.IsValid())
            return date;
        wxPropertyGrid* grid = property.GetGrid();
        const auto* view = grid ? dynamic_cast<const talAttributView*>(grid->GetParent()) : nullptr;
        const talArticle* entry = view ? view->getShownArticle() : nullptr;
        return entry ? entry->getValueDate() : talUserLimitDate;
    }
};

wxPGProperty* dateProperty(const wxString& label)
{
    static wxPGEditor* const editor = wxPropertyGrid::RegisterEditorClass(new talDatePropertyEditor());
    auto* property = new wxDateProperty(label, wxPG_LABEL, wxDateTime());
    property->SetAttribute(wxPG_DATE_FORMAT, "%d/%m/%Y");
    property->SetEditor(editor);
    return property;
}
}  // namespace

talAttributView::talAttributView(wxWindow* parent, talJrn* page, int id)
    : wxPropertyGridManager(parent, id, wxDefaultPosition, wxDefaultSize, wxPG_SPLITTER_AUTO_CENTER | wxPG_TOOLTIPS,
                            "wxPropertyGridManager"),
      m_page(page)
{
    // The description box once the grid has a width: made with the grid, the
    // toolkit lays it out before and GTK reports a negative size as a critical fault.
    SetWindowStyleFlag(GetWindowStyleFlag() | wxPG_DESCRIPTION);
    init();
    talWatchEntries(this);
}

talAttributView::~talAttributView()
{
    talUnwatchEntries(this);
}

void talAttributView::init()
{
    SetExtraStyle(wxPG_EX_HELP_AS_TOOLTIPS);
    m_pageAttributs = AddPage("Attributs");
    m_articleCategory = m_pageAttributs->Append(new wxPropertyCategory("Article"));
    m_date = m_pageAttributs->Append(dateProperty("Date"));
    m_description = m_pageAttributs->Append(new wxLongStringProperty(u("Libellé Article")));
    m_reference = m_pageAttributs->Append(new wxLongStringProperty(u("Référence Article")));
    m_lettrage = m_pageAttributs->Append(new wxLongStringProperty("Code lettrage Article"));
    m_lineCategory = m_pageAttributs->Append(new wxPropertyCategory(u("Opération")));
    m_account = m_pageAttributs->Append(new wxLongStringProperty("Compte"));
    m_amount = m_pageAttributs->Append(new wxStringProperty("Montant"));
    wxArrayString sides;
    sides.Add(u("Débit"));
    sides.Add(u("Crédit"));
    wxArrayInt values;
    values.Add(0);
    values.Add(1);
    m_side = m_pageAttributs->Append(new wxEnumProperty("Sens", wxPG_LABEL, sides, values, 0));
    m_dueDate = m_pageAttributs->Append(dateProperty(u("Echéance")));
    m_label = m_pageAttributs->Append(new wxLongStringProperty(u("Libellé Mouvement")));
    m_lineReference = m_pageAttributs->Append(new wxLongStringProperty(u("Référence Mouvement")));
    m_lineLettrage = m_pageAttributs->Append(new wxLongStringProperty("Code lettrage Mouvement"));
}

void talAttributView::setArticleValues(const talArticle& article)
{
    m_date->SetValue(article.getValueDate());
    m_description->SetValueFromString(article.getDescription());
    m_reference->SetValueFromString(article.getReference());
    m_lettrage->SetValueFromString(article.getLettrage());
}

void talAttributView::setLineValues(const talMouvement& line)
{
    m_account->SetValueFromString(line.number());
    m_amount->SetValueFromString(line.value());
    m_side->SetValue(static_cast<long>(line.getType() == TAL_MVT_CREDIT ? 1 : 0));
    m_dueDate->SetValue(line.echeance());
    m_label->SetValueFromString(line.label());
    m_lineReference->SetValueFromString(line.getReference());
    m_lineLettrage->SetValueFromString(line.getLettrage());
}

void talAttributView::showLineCategory(bool show)
{
    m_lineCategory->Hide(!show);
}

void talAttributView::articleChanged(talArticle* article)
{
    if (!article)
        return;
    setArticleValues(*article);
    showLineCategory(false);
    Refresh();
    m_article = article;
}

void talAttributView::mvtChanged(talMouvement* line, talArticle* article)
{
    if (!article) {
        wxLogMessage("%s", wxString::FromUTF8("Erreur n°864: Article invalide"));
        return;
    }
    if (!line) {
        wxLogMessage("%s", wxString::FromUTF8("Erreur n°865: Mouvement invalide"));
        return;
    }
    setArticleValues(*article);
    setLineValues(*line);
    showLineCategory(true);
    Refresh();
    m_article = article;
    m_line = line;
}

void talAttributView::clearShown()
{
    m_article = nullptr;
    m_line = nullptr;
    for (wxPGProperty* property : {m_date, m_dueDate})
        property->SetValue(wxDateTime());
    for (wxPGProperty* property : {m_description, m_reference, m_lettrage, m_account, m_amount, m_label,
                                   m_lineReference, m_lineLettrage})
        property->SetValueFromString(wxString());
    m_side->SetValue(0L);
    showLineCategory(false);
    Refresh();
}

void talAttributView::entryDeleted(const talArticle& article)
{
    if (&article == m_article)
        clearShown();
}

void talAttributView::lineDeleted(const talMouvement& line)
{
    if (&line == m_line)
        clearShown();
}
