#include "chart/talTrialBalance.h"

#include <algorithm>
#include <map>

#include "chart/talChartFile.h"
#include "core/talConversions.h"
#include "core/talCsvText.h"
#include "document/talChartOfAccounts.h"

namespace {

const std::size_t kFields = 2 + TAL_TB_AMOUNTS;

// The first eight fields of a line, trimmed; missing ones are empty.
std::vector<wxString> splitFields(const wxString& line, char separator)
{
    std::vector<wxString> fields;
    fields.reserve(kFields);
    std::size_t start = 0;
    while (start != wxString::npos && fields.size() < kFields) {
        fields.emplace_back();
        start = talReadCsvField(line, start, separator, talBackslash::plain, fields.back());
    }
    fields.resize(kFields);
    for (wxString& field : fields)
        field.Trim(true).Trim(false);
    return fields;
}

const char* const kColumnNames[TAL_TB_AMOUNTS] = {
    "solde initial débit", "solde initial crédit", "mouvements débit",
    "mouvements crédit",   "solde final débit",    "solde final crédit",
};

// The earlier rows whose number begins with the number or with which it begins.
class NestingIndex {
public:
    void check(const std::vector<talTrialBalanceRow>& rows, std::size_t current, std::vector<wxString>& nested)
    {
        const wxString& number = rows[current].number;
        std::vector<std::size_t> hits;
        for (auto it = m_seen.lower_bound(number); it != m_seen.end() && it->first.StartsWith(number); ++it)
            hits.insert(hits.end(), it->second.begin(), it->second.end());
        for (std::size_t k = 1; k < number.length(); ++k) {
            const auto found = m_seen.find(number.Left(k));
            if (found != m_seen.end())
                hits.insert(hits.end(), found->second.begin(), found->second.end());
        }
        std::sort(hits.begin(), hits.end());
        for (std::size_t i : hits) {
            const wxString& earlier = rows[i].number;
            if (earlier.StartsWith(number))
                nested.push_back("Le compte " + earlier + " est un sous-compte de " + number);
            else
                nested.push_back("Le compte " + number + " est un sous-compte de " + earlier);
        }
        m_seen[number].push_back(current);
    }

private:
    std::map<wxString, std::vector<std::size_t>> m_seen;
};

void addLine(talMouvementObjContainer& lines, talMouvementType side, const wxString& number, const wxString& amount)
{
    lines.add(talMouvement(-1, side, number, amount, wxString(), wxString(), wxString(), wxArrayString(),
                           wxDateTime()));
}

// A pair of balance amounts of a row (the debit field, then the credit one),
// netted, as lines; the difference is taken exactly.
void addBalance(talMouvementObjContainer& lines, const talTrialBalanceRow& row, int debitField)
{
    const int creditField = debitField + 1;
    double debit = row.amounts[debitField];
    double credit = row.amounts[creditField];
    talNetAmounts(debit, credit);
    talExactSum difference;
    difference.add(row.amounts[debitField]);
    difference.subtract(row.amounts[creditField]);
    const bool netted = debit != row.amounts[debitField] || credit != row.amounts[creditField];
    if (debit != 0)
        addLine(lines, TAL_MVT_DEBIT, row.number, netted ? difference.magnitudeText() : row.texts[debitField]);
    if (credit != 0)
        addLine(lines, TAL_MVT_CREDIT, row.number, netted ? difference.magnitudeText() : row.texts[creditField]);
}

}  // namespace

bool talIsWholeNumber(const wxString& text)
{
    if (text.empty())
        return false;
    for (const wxUniChar c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

talEnteredAmount talReadTrialBalanceAmount(const wxString& field)
{
    return talReadEnteredAmount(field);
}

talTrialBalanceText talParseTrialBalance(const wxString& text, char separator)
{
    talTrialBalanceText result;
    const std::vector<wxString> lines = talSplitLines(text);
    result.lineCount = lines.size();
    NestingIndex nesting;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<wxString> fields = splitFields(lines[i], separator);
        if (!talIsWholeNumber(fields[0])) {
            if (!wxString(lines[i]).Trim(true).Trim(false).empty())
                result.ignored.push_back(lines[i]);
            continue;
        }
        talTrialBalanceRow row;
        row.line = i + 1;
        row.number = fields[0];
        row.title = talCsvUnguarded(fields[1]);
        wxString refusal = talAccountNumberRefusal(row.number);
        for (int a = 0; a < TAL_TB_AMOUNTS && refusal.empty(); ++a) {
            const talEnteredAmount read = talReadTrialBalanceAmount(fields[2 + static_cast<std::size_t>(a)]);
            if (read.isRefused())
                refusal = wxString::FromUTF8(kColumnNames[a]) + " : " + read.refusal;
            row.amounts[a] = read.value;
            row.texts[a] = read.text;
        }
        // A line is taken whole or not at all.
        if (!refusal.empty()) {
            result.refused.push_back(wxString::Format("ligne %lu, compte %s, ", static_cast<unsigned long>(row.line),
                                                      row.number.Left(20)) +
                                     refusal);
            continue;
        }
        result.rows.push_back(row);
        nesting.check(result.rows, result.rows.size() - 1, result.nested);
    }
    return result;
}

void talNetAmounts(double& debit, double& credit)
{
    if (debit == 0 || credit == 0 || debit == credit)
        return;
    if (debit > credit) {
        debit -= credit;
        credit = 0;
    } else {
        credit -= debit;
        debit = 0;
    }
}

talTrialBalanceLines talTrialBalanceLinesOf(const talTrialBalanceText& text, int elements)
{
    talTrialBalanceLines result;
    const bool opening = elements == 0 || elements == 1;
    const bool movements = elements == 0 || elements == 2;
    const bool closing = elements == 3;
    for (const talTrialBalanceRow& row : text.rows) {
        const double* a = row.amounts;
        if (opening) {
            result.totals[TAL_TB_OPENING_DEBIT] += a[TAL_TB_OPENING_DEBIT];
            result.totals[TAL_TB_OPENING_CREDIT] += a[TAL_TB_OPENING_CREDIT];
            addBalance(result.opening, row, TAL_TB_OPENING_DEBIT);
        }
        if (closing) {
            result.totals[TAL_TB_CLOSING_DEBIT] += a[TAL_TB_CLOSING_DEBIT];
            result.totals[TAL_TB_CLOSING_CREDIT] += a[TAL_TB_CLOSING_CREDIT];
            addBalance(result.opening, row, TAL_TB_CLOSING_DEBIT);
        }
        if (movements) {
            result.totals[TAL_TB_MOVEMENT_DEBIT] += a[TAL_TB_MOVEMENT_DEBIT];
            result.totals[TAL_TB_MOVEMENT_CREDIT] += a[TAL_TB_MOVEMENT_CREDIT];
            if (a[TAL_TB_MOVEMENT_DEBIT] != 0)
                addLine(result.movements, TAL_MVT_DEBIT, row.number, row.texts[TAL_TB_MOVEMENT_DEBIT]);
            if (a[TAL_TB_MOVEMENT_CREDIT] != 0)
                addLine(result.movements, TAL_MVT_CREDIT, row.number, row.texts[TAL_TB_MOVEMENT_CREDIT]);
        }
    }
    return result;
}
