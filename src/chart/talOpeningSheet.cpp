#include "chart/talOpeningSheet.h"

#include <wx/xml/xml.h>

#include "core/talConversions.h"
#include "core/talTranslate.h"
#include "document/talModelRules.h"

namespace {

wxString valueIn(const wxStringToStringHashMap& map, const wxString& number)
{
    const auto found = map.find(number);
    return found == map.end() ? wxString() : found->second;
}

}  // namespace

void talOpeningSheet::load(const wxXmlNode* chart, const wxStringToStringHashMap& debit,
                           const wxStringToStringHashMap& credit)
{
    m_rows.clear();
    parcourtPrefixe(chart, debit, credit);
}

void talOpeningSheet::parcourtPrefixe(const wxXmlNode* node, const wxStringToStringHashMap& debit,
                                      const wxStringToStringHashMap& credit)
{
    if (!node)
        return;
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
        walk(child, debit, credit);
}

void talOpeningSheet::walk(const wxXmlNode* node, const wxStringToStringHashMap& debit,
                           const wxStringToStringHashMap& credit)
{
    if (node->GetChildren()) {
        for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
            walk(child, debit, credit);
        return;
    }
    const wxString number = node->GetAttribute("num", wxString());
    m_rows.push_back({number, node->GetAttribute("nom", wxString()), valueIn(debit, number), valueIn(credit, number)});
}

const wxString& talOpeningSheet::cell(std::size_t row, Column column) const
{
    const Row& r = m_rows.at(row);
    switch (column) {
    case NUMBER: return r.number;
    case TITLE: return r.title;
    case DEBIT: return r.debit;
    case CREDIT: break;
    }
    return r.credit;
}

double talOpeningSheet::total(Column column) const
{
    double sum = 0;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        double value = 0;
        if (talIsCurrentLocalDouble(cell(i, column), value))
            sum += value;
    }
    return sum;
}

double talOpeningSheet::totalDebit() const { return total(DEBIT); }
double talOpeningSheet::totalCredit() const { return total(CREDIT); }

bool talOpeningSheet::isEquilibre() const
{
    return talIsBalancedSum(totalDebit() - totalCredit());
}

void talOpeningSheet::startEdit(std::size_t row, Column column)
{
    Row& r = m_rows.at(row);
    if (column == DEBIT && r.debit.empty())
        r.credit.clear();
    else if (column == CREDIT && r.credit.empty())
        r.debit.clear();
}

bool talOpeningSheet::setAmount(std::size_t row, Column column, const wxString& text, wxString& message)
{
    Row& r = m_rows.at(row);
    wxString& target = column == DEBIT ? r.debit : r.credit;
    double value = 0;
    if (!talIsCurrentLocalDouble(text, value)) {
        message = talXTranslate("This amount is not valid");
        target.clear();
        return false;
    }
    if (value < 0) {
        message = talXTranslate("Negative values are not accepted. Please us Debit or Credit");
        target.clear();
        return false;
    }
    target = text;
    return true;
}

talMouvementObjContainer talOpeningSheet::lines() const
{
    talMouvementObjContainer lines;
    const wxArrayString noTags;
    // Exactly the cells the totals count: an amount that does not read is no line.
    auto counts = [](const wxString& text) { return !text.empty() && talIsCurrentLocalDouble(text); };
    for (const Row& r : m_rows) {
        if (counts(r.debit))
            lines.add(talMouvement(-1, TAL_MVT_DEBIT, r.number, talCurrentToCLocale(r.debit), wxString(), wxString(),
                                   wxString(), noTags, wxDateTime()));
        if (counts(r.credit))
            lines.add(talMouvement(-1, TAL_MVT_CREDIT, r.number, talCurrentToCLocale(r.credit), wxString(),
                                   wxString(), wxString(), noTags, wxDateTime()));
    }
    return lines;
}
