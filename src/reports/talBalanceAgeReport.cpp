/*
 * Builds the aged balance in two steps. First, generatePeriodes cuts the working period into
 * month-long periods. Then generate walks the current fiscal year's accounts, asks each one for
 * its debit and credit in every period, and writes the XML tree while the add* writers build the
 * matching CSV line. addPageHead must run first, because it restarts the text and sizes m_totals
 * to the column count; each addAccount then adds into those totals, and addPageFoot writes them.
 * The per-period sums live in the talBalPeriod objects and are fed only by shown accounts.
 */
#include "reports/talBalanceAgeReport.h"

#include <cmath>

#include <wx/xml/xml.h>

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "document/talAccountingHost.h"
#include "document/talGrandLivreData.h"
#include "document/talModelRules.h"
#include "core/talCsvText.h"
#include "reports/talCsvExport.h"
#include "reports/talReportDataText.h"
#include "reports/talReportRows.h"

namespace {

// Takes the day by value and returns its last millisecond, so the periods' ends include every
// operation of that day.
wxDateTime endOfDay(wxDateTime day)
{
    return day.SetHour(23).SetMinute(59).SetSecond(59).SetMillisecond(999);
}

// The last instant of the month of day, or of limit's day when that is earlier.
wxDateTime periodEnd(const wxDateTime& day, const wxDateTime& limit)
{
    wxDateTime last = wxDateTime(day).SetToLastMonthDay(day.GetMonth(), day.GetYear());
    // Compares dates without times, so a limit on the month's last day keeps that day. For a month
    // ending on the 31st with a limit on the 15th, the result is the 15th at 23:59:59.999.
    if (talCompareDates(limit.GetDateOnly(), last.GetDateOnly()) < 0)
        last = limit;
    return endOfDay(last);
}

}  // namespace

wxDateTime talBalanceAgeReport::referenceDate() const
{
    // Without any known first day of a fiscal year, the ledger's balance date is used instead.
    return talExoFirstDays.empty() ? m_ledger.getBalanceDate() : talExoFirstDays[0];
}

void talBalanceAgeReport::generatePeriodes(std::vector<talBalPeriod>& periods) const
{
    const wxDateTime limit = talUserLimitDate;
    wxDateTime start = talUserStartDate;
    // An invalid start or limit yields no periods, and generate then writes no period columns or
    // elements.
    if (!start.IsValid() || !limit.IsValid())
        return;
    const wxDateTime reference = referenceDate();
    if (reference.IsValid() && talCompareDates(start, reference) < 0)
        start = reference;
    wxDateTime end = periodEnd(start, limit);
    // Each pass ends a period at its month's end or at the limit. Starting on 10 January with a
    // limit of 20 March gives 10–31 January, 1 February to the end of February, then 1–20 March.
    for (;;) {
        periods.emplace_back(start, end);
        if (talCompareDates(limit, end) <= 0)
            break;
        const wxDateTime next = wxDateTime(end).Add(wxDateSpan::Day());
        // Adding one day keeps the 23:59:59.999 time of end, so the next start is brought back to
        // midnight.
        start = next.GetDateOnly();
        end = periodEnd(next, limit);
    }
}

int talBalanceAgeReport::accountCount()
{
    const std::vector<talAccountArray>& years = m_ledger.getAccounts();
    // Counts year 0's array, the same one generate copies, so the count matches the progress
    // range.
    return years.empty() ? 0 : static_cast<int>(years[0].size());
}

wxXmlNode* talBalanceAgeReport::generate(const wxString& filter, talProgress* progress)
{
    // Copies year 0's array; when the ledger has no year, m_accounts stays empty and the report
    // has no accounts.
    m_accounts.clear();
    std::vector<talAccountArray>& years = m_ledger.getAccounts();
    if (!years.empty())
        m_accounts = years[0];
    talReportDataTree data;
    data.open("balance_age");
    std::vector<talBalPeriod> periods;
    generatePeriodes(periods);

    // Each period's filter list and name, made once.
    std::vector<wxArrayString> periodFilters;
    std::vector<wxString> names;
    for (const talBalPeriod& period : periods) {
        names.push_back(period.getName());
        wxArrayString filters;
        filters.Add("min-date:" + period.getMinDate());
        filters.Add("max-date:" + period.getMaxDate());
        filters.Add("flux:true");
        periodFilters.push_back(filters);
    }
    // Movements by period are counted within fiscal year 0; without one there are none.
    const bool haveYear = !talExoFirstDays.empty();
    // Must come before any addAccount, because it replaces the text and resizes m_totals.
    addPageHead(names);
    // Holds one pair per period; every slot is overwritten for each account before addAccount
    // reads it.
    talMonthMovements months(periods.size());

    double openDebit = 0.0;
    double openCredit = 0.0;
    double finalDebit = 0.0;
    double finalCredit = 0.0;
    const talAccountFilter shown(filter);
    const wxDateTime reference = referenceDate();
    int done = 0;
    for (talAccount* account : m_accounts) {
        if (progress)
            progress->update(++done, wxString::Format("Compte %s", account->getNumber()));
        const talAccountFigures figures = talFiguresOf(*account);
        // The root's totals are added before the skips below, so they count every account of the
        // year.
        talAddToSides(figures.initial, openDebit, openCredit);
        talAddToSides(figures.final, finalDebit, finalCredit);

        // Leaves out accounts with no operation from the reference day and a zero opening balance,
        // then the accounts the filter hides.
        if (!talHasOperationFromDay(*account, reference) && talIsZeroAmount(figures.initial))
            continue;
        if (!shown.shows(*account))
            continue;
        talOpenAccountElement(data, *account, figures);
        for (std::size_t p = 0; p < periods.size(); ++p) {
            data.open("periode");
            data.attribute("name", names[p]);
            double debit = 0.0;
            double credit = 0.0;
            // Without a fiscal year, debit and credit stay zero, so every period shows no
            // movement.
            if (haveYear)
                account->getTotalDebitCredit(0, periodFilters[p], &debit, &credit);
            months[p] = {debit, credit};
            talAddAmountAttribute(data, "totalDebit", debit);
            talAddAmountAttribute(data, "totalCredit", credit);
            // The months' root totals gather only the shown accounts' non-zero movements.
            if (!talIsZeroAmount(debit))
                periods[p].addDebit(debit);
            if (!talIsZeroAmount(credit))
                periods[p].addCredit(credit);
            data.close();
        }
        // After the periods, the account's movements over the whole working period.
        talAddAmountAttribute(data, "totalDebit", figures.debit);
        talAddAmountAttribute(data, "totalCredit", figures.credit);
        talAddFinalBalance(data, figures);
        data.close();
        addAccount(*account, figures, months);
    }
    addPageFoot();

    talAddAmountAttribute(data, "totalSoldeInitialDebit", openDebit);
    talAddAmountAttribute(data, "totalSoldeInitialCredit", openCredit);
    // One element per period with the totals gathered from the shown accounts.
    for (std::size_t p = 0; p < periods.size(); ++p) {
        data.open("periode");
        data.attribute("name", names[p]);
        talAddAmountAttribute(data, "totalMouvementDebit", periods[p].getTotalDebitAsDouble());
        talAddAmountAttribute(data, "totalMouvementCredit", periods[p].getTotalCreditAsDouble());
        data.close();
    }
    talAddAmountAttribute(data, "totalSoldeFinalDebit", finalDebit);
    talAddAmountAttribute(data, "totalSoldeFinalCredit", finalCredit);
    data.close();
    return data.release();
}

void talBalanceAgeReport::addPageHead(const std::vector<wxString>& months)
{
    // Assigns rather than appends, so each run starts the text afresh.
    m_exportText = wxString::FromUTF8("Compte;Intitulé;Solde initial débit;Solde initial crédit");
    for (const wxString& month : months)
        m_exportText << ';' << talCsvField(month + wxString::FromUTF8(" débit")) << ';'
                     << talCsvField(month + wxString::FromUTF8(" crédit"));
    m_exportText << wxString::FromUTF8(";Mouvements débit;Mouvements crédit;Solde final débit;Solde final crédit\n");
    // Column layout: two opening totals, two per month, two for the period and two final. With
    // three months that makes 12 totals, and the final pair sits at indexes 10 and 11.
    m_totals.assign(2 + 2 * months.size() + 2 + 2, 0.0);
}

void talBalanceAgeReport::addAccount(const talAccount& account, const talAccountFigures& figures,
                                     const talMonthMovements& months)
{
    addAccountNumber(account);
    addAccountName(account);
    addSoldeInitial(figures);
    addMouvement(figures, months);
    addSoldeFinal(figures);
}

void talBalanceAgeReport::addAccountNumber(const talAccount& account)
{
    m_exportText << talCsvField(account.getNumber()) << ';';
}

void talBalanceAgeReport::addAccountName(const talAccount& account)
{
    m_exportText << talCsvField(account.getName()) << ';';
}

void talBalanceAgeReport::addSoldeInitial(const talAccountFigures& figures)
{
    talAppendCsvSides(m_exportText, figures.initial, m_totals[0], m_totals[1]);
}

void talBalanceAgeReport::addMouvement(const talAccountFigures& figures, const talMonthMovements& months)
{
    // The month pairs start at index 2, right after the opening pair; the period's pair follows
    // the last month.
    std::size_t column = 2;
    const auto add = [&](double debit, double credit) {
        m_exportText << ';' << talCsvAmount(debit) << ';' << talCsvAmount(credit);
        m_totals[column++] += debit;
        m_totals[column++] += credit;
    };
    for (const auto& [debit, credit] : months)
        add(debit, credit);
    add(figures.debit, figures.credit);
}

void talBalanceAgeReport::addSoldeFinal(const talAccountFigures& figures)
{
    // The final pair is the last two totals, as laid out by addPageHead.
    const std::size_t last = m_totals.size() - 2;
    // addMouvement ends without a separator, so one is needed before the final sides.
    m_exportText << ';';
    talAppendCsvSides(m_exportText, figures.final, m_totals[last], m_totals[last + 1]);
    m_exportText << '\n';
}

void talBalanceAgeReport::addPageFoot()
{
    talAppendCsvTotals(m_exportText, m_totals);
}
