/*
 * Holds the opening-balance grid as plain data and turns it into lines. A caller fills it with
 * parcourtPrefixe for the chart's leaves, then calls keepUnlisted, which needs the rows already in
 * place to know what they list. Cells keep the text the user typed, and every reader (totals,
 * balance check, lines) re-reads it through readCell. setAmount and startEdit change one row in
 * place, and lines() gives what is saved, kept balances included.
 */
#include "chart/talOpeningSheet.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include <wx/xml/xml.h>

#include "core/talConversions.h"
#include "core/talTranslate.h"
#include "document/talChartOfAccounts.h"
#include "document/talModelRules.h"

namespace {

wxString valueIn(const wxStringToStringHashMap& map, const wxString& number)
{
    // A number absent from the map gives an empty cell.
    const auto found = map.find(number);
    return found == map.end() ? wxString() : found->second;
}

// A cell as the sheet counts it: the cells loaded from the book and those typed
// (which setAmount has checked) are read whatever their decimals.
talEnteredAmount readCell(const wxString& text)
{
    // The decimal limit is lifted here, so "12,345" counts in full even where typing would refuse
    // it.
    return talReadEnteredAmount(text, std::numeric_limits<int>::max());
}

}  // namespace

void talOpeningSheet::parcourtPrefixe(const wxXmlNode* node, const wxStringToStringHashMap& debit,
                                      const wxStringToStringHashMap& credit)
{
    // The chart's own leaf walk: an account the chart files twice is one row.
    if (!node || !node->GetChildren())
        return;
    wxArrayString numbers;
    wxArrayString titles;
    // The walk fills two parallel arrays, each number and its title at the same index.
    talChartOfAccounts::parcourtPrefixe(node, numbers, titles);
    for (std::size_t i = 0; i < numbers.size(); ++i)
        m_rows.push_back({numbers[i], titles[i], valueIn(debit, numbers[i]), valueIn(credit, numbers[i])});
}

void talOpeningSheet::keepUnlisted(const wxStringToStringHashMap& debit, const wxStringToStringHashMap& credit)
{
    std::unordered_set<wxString> listed;
    for (const Row& row : m_rows)
        listed.insert(row.number);
    for (const bool isDebit : {true, false})
        for (const auto& [number, amount] : isDebit ? debit : credit)
            if (listed.count(number) == 0 && !amount.empty())
                m_kept.push_back({number, isDebit, readCell(amount).text});
    // The maps are hash maps with no set order, so the list is sorted by number, then debit (true)
    // before credit.
    std::sort(m_kept.begin(), m_kept.end(), [](const Kept& a, const Kept& b) {
        return a.number != b.number ? a.number < b.number : a.debit > b.debit;
    });
}

const wxString& talOpeningSheet::cell(std::size_t row, Column column) const
{
    const Row& r = m_rows.at(row);
    switch (column) {
    case NUMBER: return r.number;
    case TITLE: return r.title;
    case DEBIT: return r.debit;
    // CREDIT, and any value outside the enum, give the credit cell; at() throws for a row out of
    // range.
    case CREDIT: break;
    }
    return r.credit;
}

double talOpeningSheet::total(Column column) const
{
    // These are doubles; isEquilibre does not compare them but sums exactly, so their rounding
    // never decides the balance.
    double sum = 0;
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        sum += readCell(cell(i, column)).value;
    for (const Kept& kept : m_kept)
        if (kept.debit == (column == DEBIT))
            sum += readCell(kept.amount).value;
    return sum;
}

double talOpeningSheet::totalDebit() const { return total(DEBIT); }
double talOpeningSheet::totalCredit() const { return total(CREDIT); }

bool talOpeningSheet::isEquilibre() const
{
    // Debits add and credits subtract in one exact sum: 512 debit "100,10" and 101 credit "100,10"
    // leave zero.
    talExactSum difference;
    for (const Row& r : m_rows) {
        difference.add(readCell(r.debit).value);
        difference.subtract(readCell(r.credit).value);
    }
    for (const Kept& kept : m_kept) {
        const double value = readCell(kept.amount).value;
        if (kept.debit)
            difference.add(value);
        else
            difference.subtract(value);
    }
    return talIsBalancedSum(difference);
}

void talOpeningSheet::startEdit(std::size_t row, Column column)
{
    Row& r = m_rows.at(row);
    // For example, with credit "50" and an empty debit, starting to type in the debit clears the
    // credit; a filled debit clears nothing.
    if (column == DEBIT && r.debit.empty())
        r.credit.clear();
    else if (column == CREDIT && r.credit.empty())
        r.debit.clear();
}

bool talOpeningSheet::setAmount(std::size_t row, Column column, const wxString& text, wxString& message)
{
    Row& r = m_rows.at(row);
    wxString& target = column == DEBIT ? r.debit : r.credit;
    // Read with the document's decimal limit, unlike readCell, because typed amounts must fit it.
    const talEnteredAmount read = talReadEnteredAmount(text);
    if (read.isRefused()) {
        // An unreadable text gets the sheet's own translated message; other refusals keep the
        // reader's reason.
        message = read.why == talEnteredAmount::Refusal::unreadable ? talXTranslate("This amount is not valid")
                                                                    : read.message();
        target.clear();
        return false;
    }
    // Zero passes; only a value below zero is refused, since the column gives the side.
    if (read.value < 0) {
        message = talXTranslate("Negative values are not accepted. Please us Debit or Credit");
        target.clear();
        return false;
    }
    // The text is kept as typed, in the user's notation, and is re-read each time it is counted.
    target = text;
    return true;
}

talMouvementObjContainer talOpeningSheet::lines() const
{
    talMouvementObjContainer lines;
    const wxArrayString noTags;
    // Exactly the cells the totals count, in C notation: an amount that does not read is no line.
    for (const Row& r : m_rows) {
        const talEnteredAmount debit = readCell(r.debit);
        const talEnteredAmount credit = readCell(r.credit);
        // A row with both cells filled gives two lines; they are netted only when a balance node
        // is built from them.
        if (debit.isNumber())
            lines.add(talMouvement(-1, TAL_MVT_DEBIT, r.number, debit.text, wxString(), wxString(), wxString(), noTags,
                                   wxDateTime()));
        if (credit.isNumber())
            lines.add(talMouvement(-1, TAL_MVT_CREDIT, r.number, credit.text, wxString(), wxString(), wxString(),
                                   noTags, wxDateTime()));
    }
    // Kept amounts are already C text and go in as stored, after all rows.
    for (const Kept& kept : m_kept)
        lines.add(talMouvement(-1, kept.debit ? TAL_MVT_DEBIT : TAL_MVT_CREDIT, kept.number, kept.amount, wxString(),
                               wxString(), wxString(), noTags, wxDateTime()));
    return lines;
}
