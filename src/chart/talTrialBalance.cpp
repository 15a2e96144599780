#include "chart/talTrialBalance.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>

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

// A row's amounts with those of the other rows of its number (an account of several lines).
struct Account {
    std::vector<std::size_t> rows;
    talTrialBalanceRow sum;
    bool total = false;
    bool doubtful = false;
};

void addAmounts(talExactSum sums[TAL_TB_AMOUNTS], const talTrialBalanceRow& row, bool negate)
{
    for (int a = 0; a < TAL_TB_AMOUNTS; ++a)
        if (!row.texts[a].empty())
            sums[a].add(std::string_view(row.texts[a].utf8_str()), row.amounts[a], negate);
}

enum class Heads { total, account, doubtful };

// What a line that heads others is, from its amounts less those of the accounts
// it heads (differences): each pair of columns that is not nil on both sides
// tells whether it sums them; balances compared as their net amount (a total
// may net its accounts' debits and credits), movements column by column. All
// that tell agree: a total; none: an account; some: it cannot be told. A line
// without any amount is a heading: a total.
Heads headsWhat(const talTrialBalanceRow& line, const talExactSum own[TAL_TB_AMOUNTS],
                const talExactSum differences[TAL_TB_AMOUNTS], const talExactSum heads[TAL_TB_AMOUNTS])
{
    bool anyAmount = false;
    for (int a = 0; a < TAL_TB_AMOUNTS; ++a)
        anyAmount = anyAmount || line.amounts[a] != 0;
    if (!anyAmount)
        return Heads::total;
    int agree = 0;
    int differ = 0;
    auto tell = [&](bool nil, bool same) {
        if (!nil)
            (same ? agree : differ) += 1;
    };
    for (int pair : {TAL_TB_OPENING_DEBIT, TAL_TB_CLOSING_DEBIT}) {
        talExactSum difference = differences[pair];
        difference.subtract(differences[pair + 1]);
        const bool nil = own[pair].isZero() && own[pair + 1].isZero() && heads[pair].isZero()
                         && heads[pair + 1].isZero();
        tell(nil, difference.isZero());
    }
    for (int column : {TAL_TB_MOVEMENT_DEBIT, TAL_TB_MOVEMENT_CREDIT})
        tell(own[column].isZero() && heads[column].isZero(), differences[column].isZero());
    if (differ == 0)
        return Heads::total;
    return agree == 0 ? Heads::account : Heads::doubtful;
}

// Rows that are group totals: a row whose number begins other rows' numbers
// (60 above 601 and 602) and whose amounts are those of the accounts it heads
// (the rows below it that are no totals) sums lines the file also holds, so it
// is no balance of its own. One whose amounts are not theirs is an account of
// its own (601 beside its sub-account 6011); one that sums them in some columns
// only cannot be told, and is kept apart for the user to decide.
void setTotalsApart(talTrialBalanceText& result)
{
    std::vector<Account> accounts;
    {
        std::vector<std::size_t> order(result.rows.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return result.rows[a].number < result.rows[b].number;
        });
        for (std::size_t i : order) {
            if (accounts.empty() || accounts.back().sum.number != result.rows[i].number) {
                accounts.emplace_back();
                accounts.back().sum.number = result.rows[i].number;
            }
            accounts.back().rows.push_back(i);
        }
    }
    // Each account's amounts, exactly.
    std::vector<std::array<talExactSum, TAL_TB_AMOUNTS>> own(accounts.size());
    for (std::size_t k = 0; k < accounts.size(); ++k)
        for (std::size_t i : accounts[k].rows)
            addAmounts(own[k].data(), result.rows[i], false);
    // Sorted, the numbers a number begins come right after it: from the last to
    // the first, every row below a number is decided before it.
    for (std::size_t k = accounts.size(); k-- > 0;) {
        const wxString& number = accounts[k].sum.number;
        std::size_t end = k + 1;
        while (end < accounts.size() && accounts[end].sum.number.StartsWith(number))
            ++end;
        if (end == k + 1)
            continue;
        talExactSum heads[TAL_TB_AMOUNTS];
        for (std::size_t below = k + 1; below < end; ++below)
            if (!accounts[below].total)
                for (int a = 0; a < TAL_TB_AMOUNTS; ++a)
                    heads[a].add(own[below][static_cast<std::size_t>(a)]);
        talExactSum differences[TAL_TB_AMOUNTS];
        for (int a = 0; a < TAL_TB_AMOUNTS; ++a) {
            differences[a] = own[k][static_cast<std::size_t>(a)];
            differences[a].subtract(heads[a]);
        }
        talTrialBalanceRow line;
        for (std::size_t i : accounts[k].rows)
            for (int a = 0; a < TAL_TB_AMOUNTS; ++a)
                line.amounts[a] += result.rows[i].amounts[a];
        switch (headsWhat(line, own[k].data(), differences, heads)) {
        case Heads::total:
            accounts[k].total = true;
            break;
        case Heads::doubtful:
            accounts[k].doubtful = true;
            break;
        case Heads::account:
            break;
        }
    }
    std::vector<char> kind(result.rows.size(), 0);   // 0 account, 1 total, 2 doubtful
    for (const Account& account : accounts) {
        for (std::size_t i : account.rows)
            kind[i] = account.total ? 1 : account.doubtful ? 2 : 0;
        if (account.rows.size() > 1 && !account.total)
            result.repeated.push_back("Le compte " + account.sum.number
                                      + wxString::FromUTF8(" figure sur plusieurs lignes : leurs montants sont "
                                                           "additionnés."));
    }
    std::vector<talTrialBalanceRow> leaves;
    leaves.reserve(result.rows.size());
    for (std::size_t i = 0; i < result.rows.size(); ++i) {
        if (kind[i] == 1)
            result.totals.push_back(talTrialBalanceLineName(result.rows[i]));
        else if (kind[i] == 2)
            result.doubtful.push_back(std::move(result.rows[i]));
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

}  // namespace

wxString talTrialBalanceLineName(const talTrialBalanceRow& row)
{
    return wxString::Format("ligne %lu, compte %s", static_cast<unsigned long>(row.line), row.number);
}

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
    // The lines the file has: a break at its end ends its last line, it starts none.
    result.lineCount = lines.size();
    if (result.lineCount > 0 && lines.back().empty())
        --result.lineCount;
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

namespace {

// An account's amounts: its lines added together by side, exactly, and the
// text of a side that one line alone brings (kept as written).
struct Sum {
    wxString number;
    talExactSum sums[2];   // debit, credit
    wxString single[2];
    int lines[2] = {0, 0};
};

void addSideLine(talMouvementObjContainer& lines, bool debit, const wxString& number, const wxString& amount)
{
    lines.add(talMouvement(-1, debit ? TAL_MVT_DEBIT : TAL_MVT_CREDIT, number, amount, wxString(), wxString(),
                           wxString(), wxArrayString(), wxDateTime()));
}

}  // namespace

talMouvementObjContainer talLinesByAccount(const talMouvementObjContainer& lines, bool netted)
{
    std::vector<Sum> sums;
    std::unordered_map<wxString, std::size_t> index;
    for (const auto& line : lines) {
        if (line->value().empty())
            continue;
        const bool debit = line->getType() == TAL_MVT_DEBIT;
        if (!debit && line->getType() != TAL_MVT_CREDIT)
            continue;
        const wxString text = talCurrentToCLocale(line->value());
        const auto [at, added] = index.emplace(line->number(), sums.size());
        if (added) {
            sums.emplace_back();
            sums.back().number = line->number();
        }
        Sum& sum = sums[at->second];
        const int side = debit ? 0 : 1;
        sum.sums[side].add(std::string_view(text.utf8_str()), talReadAmount(text), false);
        sum.single[side] = text;
        ++sum.lines[side];
    }
    talMouvementObjContainer result;
    for (const Sum& sum : sums) {
        if (!netted) {
            for (const int side : {0, 1})
                if (sum.lines[side] > 0 && !sum.sums[side].isZero())
                    addSideLine(result, side == 0, sum.number,
                            sum.lines[side] == 1 ? sum.single[side] : sum.sums[side].text());
            continue;
        }
        // One balance per account: its debits less its credits, on the greater side.
        talExactSum net = sum.sums[0];
        net.subtract(sum.sums[1]);
        if (net.isZero())
            continue;
        const int side = net.sign() > 0 ? 0 : 1;
        const bool asWritten = sum.lines[1 - side] == 0 && sum.lines[side] == 1 && !sum.single[side].StartsWith("-");
        addSideLine(result, side == 0, sum.number, asWritten ? sum.single[side] : net.magnitudeText());
    }
    return result;
}

talTrialBalanceLines talTrialBalanceLinesOf(const talTrialBalanceText& text, int elements)
{
    talTrialBalanceLines result;
    const bool opening = elements == 0 || elements == 1;
    const bool movements = elements == 0 || elements == 2;
    const bool closing = elements == 3;
    // Every amount of the rows as a line, then one balance per account, its
    // rows together (a number on several lines, a group's amounts moved onto a
    // sub-account the file also carries), and its movements one line per side.
    talMouvementObjContainer balances;
    talMouvementObjContainer moves;
    for (const talTrialBalanceRow& row : text.rows) {
        for (int column = 0; column < TAL_TB_AMOUNTS; ++column) {
            const bool taken = column < TAL_TB_MOVEMENT_DEBIT ? opening
                               : column < TAL_TB_CLOSING_DEBIT ? movements
                                                               : closing;
            if (!taken)
                continue;
            result.totals[column] += row.amounts[column];
            if (row.amounts[column] != 0)
                addLine(column < TAL_TB_MOVEMENT_DEBIT || column >= TAL_TB_CLOSING_DEBIT ? balances : moves,
                        column % 2 == 0 ? TAL_MVT_DEBIT : TAL_MVT_CREDIT, row.number, row.texts[column]);
        }
    }
    result.opening = talLinesByAccount(balances, true);
    result.movements = talLinesByAccount(moves, false);
    return result;
}
