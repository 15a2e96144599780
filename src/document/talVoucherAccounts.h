// The accounts an entry may move, in the voucher form as in the entry import:
// the leaf accounts of the chart, number and title side by side in chart order,
// as the chart's leaf walk lists them.
#pragma once

#include <cstddef>
#include <unordered_set>

#include <wx/arrstr.h>
#include <wx/string.h>

class talVoucherAccounts {
public:
    talVoucherAccounts() = default;
    // Two parallel lists; a missing title reads as empty.
    talVoucherAccounts(const wxArrayString& numbers, const wxArrayString& titles);

    const wxArrayString& numbers() const { return m_numbers; }
    const wxArrayString& titles() const { return m_titles; }
    std::size_t size() const { return m_numbers.size(); }

    // True when the number is one of the leaf accounts, compared as exact text:
    // an account that merely begins like one (60111 beside 6011) is not one.
    bool isUsable(const wxString& number) const { return m_index.count(number) > 0; }

    // The text of the usable-accounts list for one account: number, " - ", title.
    wxString listItem(std::size_t i) const;
    // Why a typed account is refused: a group of the chart (not a leaf) whose
    // leaf accounts are named; empty for a usable or unknown number.
    wxString groupRefusal(const wxString& number) const;
    // What the form shows beside a typed account the chart does not hold (no leaf
    // of that number, and no group either): that it is missing, with the leaf
    // account it begins like when there is one (5711 where the chart has 571);
    // empty for a usable number, a group or nothing typed.
    wxString absenceNote(const wxString& number) const;
    // The account an item of that list stands for: its text up to the first space.
    static wxString accountOfListItem(const wxString& item);

private:
    wxArrayString m_numbers;
    wxArrayString m_titles;
    std::unordered_set<wxString> m_index;
};
