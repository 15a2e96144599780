/*
 * The voucher form's model: rows of typed account, wording, debit and credit texts. Every amount
 * goes through ConvertirSaisieEnDouble, so totals, proposals and checks all read a cell the same
 * way. The balance is taken exactly through talExactSum, and plain double totals serve the texts
 * and proposals. isEquilibre checks the rows, and buildArticle turns the same rows into a
 * talArticle using the same countsAsAmount rule.
 */
#include "journal/talVoucher.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <string>

#include "core/talAmountFormat.h"
#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "document/talModelRules.h"
#include "document/talVoucherAccounts.h"

namespace {

// A cell with trailing blanks cut that is not empty and does not read as 0: the
// amounts the check counts and the entry stores.
bool countsAsAmount(const wxString& cell)
{
    // Only trailing blanks are cut. For example, "  " and "0" count as no amount, while "5 "
    // counts.
    wxString trimmed = cell;
    trimmed.Trim(true);
    return !trimmed.empty() && talVoucher::ConvertirSaisieEnDouble(trimmed) != 0;
}

bool isLastRow(std::size_t row, std::size_t count)
{
    return row + 1 == count;
}

}  // namespace

const wxString& talVoucherRow::cell(int column) const
{
    // Any column other than account, wording or debit gives the credit cell.
    switch (column) {
    case TAL_VOUCHER_ACCOUNT:
        return account;
    case TAL_VOUCHER_WORDING:
        return wording;
    case TAL_VOUCHER_DEBIT:
        return debit;
    default:
        return credit;
    }
}

wxString& talVoucherRow::cell(int column)
{
    // Reuses the const overload; the cast only takes away the const this call added.
    return const_cast<wxString&>(static_cast<const talVoucherRow&>(*this).cell(column));
}

// Any text that cannot be read gives 0, so it adds nothing to the totals. The sign is taken off
// before from_chars, which does not accept a leading "+". For example, "+.5" gives 0.5, "-3" gives
// -3, and "--5" and "inf" give 0.
double talVoucher::ConvertirSaisieEnDouble(wxString text)
{
    // The same clean-up as every typed amount gets, so what the form counts is
    // what it stores (talCurrentToCLocale also turns commas into points).
    text = talCurrentToCLocale(text);
    const std::string bytes = text.utf8_string();
    const char* p = bytes.c_str();
    const char* const end = p + bytes.size();
    bool negative = false;
    if (p != end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    // A digit or a point must come first: "inf" and "nan" are no amounts.
    if (p == end || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.'))
        return 0;
    double value = 0;
    const auto result = std::from_chars(p, end, value, std::chars_format::general);
    if (result.ec != std::errc())
        return 0;
    return negative ? -value : value;
}

wxString talVoucher::storedAmount(const wxString& cell)
{
    // Whatever the decimals: the form refuses finer amounts as they are typed.
    const talEnteredAmount read = talReadEnteredAmount(cell, std::numeric_limits<int>::max());
    // No decimal limit applies here. A number or a blank keeps the reader's text; anything else is
    // stored as the double that ConvertirSaisieEnDouble reads.
    if (read.isNumber() || read.isBlank())
        return read.text;
    return talDoubleToString(ConvertirSaisieEnDouble(cell));
}

wxString talVoucher::amountRefusal(const wxString& cell)
{
    // The message uses the reader's default decimals, as isEquilibre does.
    return talReadEnteredAmount(cell).message();
}

double talVoucher::totalDebit() const
{
    double total = 0;
    for (const talVoucherRow& row : m_rows)
        total += ConvertirSaisieEnDouble(row.debit);
    return total;
}

double talVoucher::totalCredit() const
{
    double total = 0;
    for (const talVoucherRow& row : m_rows)
        total += ConvertirSaisieEnDouble(row.credit);
    return total;
}

talExactSum talVoucher::difference() const
{
    // Debits add and credits subtract, so a sum of zero means the two sides are equal.
    talExactSum sum;
    for (const talVoucherRow& row : m_rows) {
        sum.add(ConvertirSaisieEnDouble(row.debit));
        sum.subtract(ConvertirSaisieEnDouble(row.credit));
    }
    return sum;
}

bool talVoucher::isBalanced() const
{
    return talIsBalancedSum(difference());
}

// A balanced voucher gets a default-constructed proposal. Otherwise the lighter side is proposed
// with the gap. For example, debits of 100 and credits of 60 propose a credit of 40.
talVoucherProposal talVoucher::proposeCounterpart() const
{
    const double debit = totalDebit();
    const double credit = totalCredit();
    talVoucherProposal proposal;
    const talExactSum balance = difference();
    if (talIsBalancedSum(balance))
        return proposal;
    if (balance.sign() > 0) {
        proposal.column = TAL_VOUCHER_CREDIT;
        proposal.amount = debit - credit;
    } else {
        proposal.column = TAL_VOUCHER_DEBIT;
        proposal.amount = credit - debit;
    }
    return proposal;
}

// true only for an amount column of an existing row, on a balanced voucher, when that row's
// account is still blank.
bool talVoucher::shouldMoveToAccount(std::size_t row, int column) const
{
    if (row >= m_rows.size() || (column != TAL_VOUCHER_DEBIT && column != TAL_VOUCHER_CREDIT))
        return false;
    if (!isBalanced())
        return false;
    wxString account = m_rows[row].account;
    account.Trim(true);
    return account.empty();
}

// Stops at the first refused cell, the first counted amount without an account, or the first
// unusable account, and reports that row numbered from 1. Only when every row passes are the three
// overall faults collected together.
bool talVoucher::isEquilibre(const talVoucherAccounts& usable, wxString& reasons) const
{
    talExactSum balance;
    bool hasDebitLine = false;
    bool hasCreditLine = false;
    const wxString refused = L" ne peut être mouvementé. Veuillez vérifiez votre saisie.\n";

    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const talVoucherRow& row = m_rows[i];
        // The grid's last row only collects amounts, unless it was given an account.
        if (isLastRow(i, m_rows.size()) && row.account.empty())
            break;
        for (const bool debitSide : {true, false}) {
            const wxString& cell = debitSide ? row.debit : row.credit;
            // What the form lets in is checked as it is typed; a cell filled
            // otherwise is checked here, so nothing else is ever stored.
            const talEnteredAmount read = talReadEnteredAmount(cell);
            if (read.isRefused()) {
                reasons += wxString::Format(wxString::FromUTF8("Ligne %zu : "), i + 1) + read.refusal + ".\n";
                return false;
            }
            if (!countsAsAmount(cell))
                continue;
            const double amount = ConvertirSaisieEnDouble(cell);
            balance.add(debitSide ? amount : -amount);
            // The account is required only beside a counted amount. A row with an account but no
            // counted amount still passes the usability check below.
            if (row.account.empty()) {
                reasons += wxString(L"Le numéro de compte est requis pour la ligne ")
                           << static_cast<unsigned long>(i + 1) << ".\n";
                return false;
            }
            (debitSide ? hasDebitLine : hasCreditLine) = true;
        }
        // Only accounts of the chart that take entries: not an unknown number, not
        // a group account, not a number that merely begins like a leaf account.
        if (!row.account.empty() && !usable.isUsable(row.account)) {
            reasons += talXTranslate("Le compte") + " " + row.account + refused;
            return false;
        }
    }

    wxString faults;
    if (!talIsBalancedSum(balance))
        faults += L"- La partie double n'est pas respectée.\n";
    if (!hasDebitLine)
        faults += L"- Vous devriez débiter au moins un compte.\n";
    if (!hasCreditLine)
        faults += L"- Vous devriez créditer au moins un compte.\n";
    if (faults.empty())
        return true;
    reasons += L"La fiche d'imputation en cours n'a pu être validée à cause des raisons suivantes.\n\n" + faults;
    return false;
}

// Reports only the first missing field, in the order journal, reference, description; all three
// given gives an empty text.
wxString talVoucher::checkHeader(const wxString& journal, const wxString& reference, const wxString& description)
{
    if (journal.empty())
        return L"Le journal n'est pas renseigné";
    if (reference.empty())
        return L"La référence n'est pas renseignée";
    if (description.empty())
        return L"La description n'est pas renseignée";
    return wxString();
}

talArticle talVoucher::buildArticle(const wxString& journal, const wxString& reference,
                                    const wxString& description, const wxDateTime& valueDate) const
{
    // The entry and each of its lines are built with -1 as their first value. Each line carries
    // the voucher's reference.
    talArticle article(-1, journal, wxString(), wxString());
    article.setValueDate(valueDate);
    article.setRecordDate(talToday());
    article.setDescription(description);
    article.setReference(reference);

    auto addLine = [&](const talVoucherRow& row, talMouvementType side) {
        const wxString& cell = side == TAL_MVT_DEBIT ? row.debit : row.credit;
        article.add(talMouvement(-1, side, row.account, storedAmount(cell), row.wording, reference, wxString(),
                                 wxArrayString(), wxDefaultDateTime));
    };
    for (const talVoucherRow& row : m_rows) {
        if (row.account.empty())
            continue;
        // One line per amount the check counted, so the stored entry is the checked one.
        const bool debit = countsAsAmount(row.debit);
        const bool credit = countsAsAmount(row.credit);
        if (debit)
            addLine(row, TAL_MVT_DEBIT);
        if (credit)
            addLine(row, TAL_MVT_CREDIT);
        // A row with an account but no counted amount still gives one line: a credit when its
        // debit cell is empty, else a debit. For example, a debit of "0" with an empty credit
        // gives a debit line that stores "0".
        if (!debit && !credit)
            addLine(row, row.debit.empty() ? TAL_MVT_CREDIT : TAL_MVT_DEBIT);
    }
    return article;
}

// Returns -1 when every row has an account.
long talVoucher::firstRowWithoutAccount() const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].account.empty())
            return static_cast<long>(i);
    return -1;
}

void talVoucher::amountPrefill(wxString& debit, wxString& credit) const
{
    debit.clear();
    credit.clear();
    // Same rule as proposeCounterpart. For example, debits of 100 and credits of 60 prefill a
    // credit of 40, and a balanced voucher prefills neither.
    if (isBalanced())
        return;
    const double difference = totalDebit() - totalCredit();
    if (difference > 0)
        credit = talPrintDouble(difference, -1, 'g', false);
    else
        debit = talPrintDouble(-difference, -1, 'g', false);
}

wxString talVoucher::totalLabel(const wxString& caption, double total)
{
    return talXTranslate(caption) + talPrintDouble(total, -1, 'g', false);
}

wxString talVoucher::proposalText(double amount)
{
    return talPrintDouble(amount, -1, 'g', true);
}

wxString talVoucher::removalCaption(bool debit)
{
    return talXTranslate(debit ? "Cancel debit movement" : "Cancel credit movement");
}

wxString talVoucher::removalQuestion(const wxString& account, double amount, bool debit)
{
    return talXTranslate("Are you sure you want to remove account") + " " + account + " "
           + talXTranslate("with amount") + " " + talPrintDouble(amount) + " "
           + talXTranslate(debit ? "from debited accounts list?" : "from credited accounts list?");
}

// Picks the last used journal when it is in the list, the first journal otherwise, and -1 when the
// list is empty.
int talVoucher::defaultJournal(const wxArrayString& journals, const wxString& lastUsed)
{
    if (journals.empty())
        return -1;
    const int last = journals.Index(lastUsed);
    return last == wxNOT_FOUND ? 0 : last;
}

// Dates are compared without their time. A missing or reversed period returns lastTyped as given.
// A last typed date outside the period, or none at all, gives the period's end with its time
// reset. For example, with a period from 1 January to 31 December, a date in the year before gives
// 31 December.
wxDateTime talVoucher::defaultDate(const wxDateTime& lastTyped, const wxDateTime& periodStart,
                                   const wxDateTime& periodEnd)
{
    if (!periodStart.IsValid() || !periodEnd.IsValid() || periodEnd < periodStart)
        return lastTyped;
    wxDateTime day = lastTyped;
    if (day.IsValid())
        day.ResetTime();
    wxDateTime start = periodStart;
    start.ResetTime();
    wxDateTime end = periodEnd;
    end.ResetTime();
    if (!day.IsValid() || day < start || day > end)
        return end;
    return lastTyped;
}
