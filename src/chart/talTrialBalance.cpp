#include "chart/talTrialBalance.h"

#include <algorithm>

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

// Rows that are group totals: a row whose number begins another row's number
// (60 above 601 and 602) sums lines the file also holds, so it is no balance of
// its own. Sorted, such a number comes just before one it begins.
void setTotalsApart(talTrialBalanceText& result)
{
    std::vector<std::size_t> order(result.rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return result.rows[a].number < result.rows[b].number;
    });
    std::vector<bool> total(result.rows.size(), false);
    for (std::size_t k = 0; k < order.size(); ++k) {
        const wxString& number = result.rows[order[k]].number;
        std::size_t next = k + 1;
        while (next < order.size() && result.rows[order[next]].number == number)
            ++next;
        if (next < order.size() && result.rows[order[next]].number.StartsWith(number))
            for (std::size_t same = k; same < next; ++same)
                total[order[same]] = true;
        if (next > k + 1 && !total[order[k]])
            result.repeated.push_back("Le compte " + number + wxString::FromUTF8(" figure sur plusieurs lignes : "
                                                                                 "leurs montants sont additionnés."));
        k = next - 1;
    }
    std::vector<talTrialBalanceRow> leaves;
    leaves.reserve(result.rows.size());
    for (std::size_t i = 0; i < result.rows.size(); ++i) {
        if (total[i])
            result.totals.push_back(wxString::Format("ligne %lu, compte %s",
                                                     static_cast<unsigned long>(result.rows[i].line),
                                                     result.rows[i].number));
        else
            leaves.push_back(std::move(result.rows[i]));
    }
    result.rows = std::move(leaves);
}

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
    }
    setTotalsApart(result);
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
