/*
 * Writes a property the user changed in the attribute grid back into the shown entry or line.
 * onModifyAttribute runs through the event table on each grid change and turns dates, the amount
 * and the side into the text the page's setters take; any other property passes its text as shown.
 * writeBack then picks the entry or the line setter by the property's label and, when the setter
 * refuses, puts the stored values back into the grid.
 */
#include "journal/ui/talPAttributView.h"

#include <wx/log.h>
#include <wx/propgrid/propgrid.h>

#include "core/talConversions.h"
#include "journal/talAttributeNames.h"
#include "journal/ui/talJrn.h"

wxBEGIN_EVENT_TABLE(talPAttributView, talAttributView)
    EVT_PG_CHANGED(wxID_ANY, talPAttributView::onModifyAttribute)
wxEND_EVENT_TABLE()

void talPAttributView::onModifyAttribute(wxPropertyGridEvent& event)
{
    const wxPGProperty* property = event.GetProperty();
    if (!property)
        return;
    const wxVariant value = property->GetValue();
    wxString text;
    // A null date value becomes a default-constructed wxDateTime instead of a date read out of an
    // empty variant.
    if (property == m_date || property == m_dueDate)
        text = talDateToString(value.IsNull() ? wxDateTime() : value.GetDateTime());
    else if (property == m_amount)
        text = talCurrentToCLocale(value.GetString());
    else if (property == m_side)
        text = talSideOfChoice(value.GetLong());
    else
        text = property->GetValueAsString();
    writeBack(property, text);
}

void talPAttributView::writeBack(const wxPGProperty* property, const wxString& text)
{
    if (!m_page) {
        wxLogError("%s", wxString::FromUTF8("Erreur interne n° 76653, journal invalide"));
        return;
    }
    if (!m_article) {
        wxLogError("%s", wxString::FromUTF8("Erreur interne n° 76654, article invalide"));
        return;
    }
    wxString name;
    bool taken = true;
    // The label chooses the owner and fills name with the attribute name; a label of no known
    // attribute (none) writes nothing and leaves taken true, so nothing is redisplayed.
    switch (talAttributeOfProperty(property->GetLabel(), name)) {
    case talAttributeOwner::entry:
        taken = m_page->setArticleAttribute(name, text, m_article);
        break;
    case talAttributeOwner::line:
        taken = m_page->setMvtAttribute(name, text, m_line);
        break;
    case talAttributeOwner::none:
        break;
    }
    // Refused (a date outside the book's years, an account the line may not use):
    // the field shows again what is stored, never a value that is not in force.
    if (!taken) {
        // The entry's values are always shown again, the line's only when a line is shown.
        setArticleValues(*m_article);
        if (m_line)
            setLineValues(*m_line);
    }
}
