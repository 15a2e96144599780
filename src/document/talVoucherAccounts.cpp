/*
 * Keeps the chart's leaf accounts as two parallel lists plus a hash set of the numbers, so
 * checking a typed account is one exact-text lookup. The refusal and absence texts build on that
 * check. absenceNote asks groupRefusal first, so a group never reads as missing.
 */
#include "document/talVoucherAccounts.h"

#include <wx/arrstr.h>

talVoucherAccounts::talVoucherAccounts(const wxArrayString& numbers, const wxArrayString& titles)
    : m_numbers(numbers), m_titles(titles)
{
    // Pads the titles so listItem can index both lists with the same i; surplus titles are kept,
    // and size() counts only numbers.
    while (m_titles.size() < m_numbers.size())
        m_titles.Add(wxString());
    m_index.reserve(m_numbers.size());
    for (const wxString& number : m_numbers)
        m_index.insert(number);
}

wxString talVoucherAccounts::listItem(std::size_t i) const
{
    return m_numbers[i] + " - " + m_titles[i];
}

wxString talVoucherAccounts::accountOfListItem(const wxString& item)
{
    return item.BeforeFirst(' ');
}

wxString talVoucherAccounts::groupRefusal(const wxString& number) const
{
    if (number.empty() || isUsable(number))
        return wxString();
    const std::size_t shown = 12;
    wxArrayString under;
    std::size_t count = 0;
    // count keeps rising past twelve while only the first twelve leaves are added, so it tells
    // below whether the list was cut.
    for (const wxString& leaf : m_numbers)
        if (leaf.StartsWith(number) && count++ < shown)
            under.Add(leaf);
    // No leaf begins with the number, so it is unknown rather than a group, and absenceNote takes
    // it.
    if (under.empty())
        return wxString();
    wxString list = wxJoin(under, ',', '\0');
    list.Replace(",", ", ");
    if (count > shown)
        list += wxString::FromUTF8(", …");
    return wxString::Format(wxString::FromUTF8("Le compte %s regroupe d'autres comptes et ne reçoit pas d'écriture. "
                                               "Saisissez l'un des comptes de ce groupe : %s."),
                            number, list);
}

wxString talVoucherAccounts::absenceNote(const wxString& number) const
{
    if (number.empty() || isUsable(number) || !groupRefusal(number).empty())
        return wxString();
    wxString nearest;
    for (const wxString& leaf : m_numbers)
        if (leaf.length() > nearest.length() && number.StartsWith(leaf))
            nearest = leaf;
    if (nearest.empty())
        return wxString::FromUTF8("Compte absent du plan comptable");
    return wxString::FromUTF8("Compte absent du plan comptable (le plan a le compte ") + nearest + ")";
}
