/*
 * Pairs account numbers with their titles and keeps a set of the numbers; a list item reads
 * "number - title", and the number is read back as the text before its first blank.
 */
#include "journal/talVoucherAccounts.h"

talVoucherAccounts::talVoucherAccounts(const wxArrayString& numbers, const wxArrayString& titles)
    : m_numbers(numbers), m_titles(titles)
{
    // Pads the titles with empty ones so that listItem finds a title for every number; titles
    // beyond the last number are kept.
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
