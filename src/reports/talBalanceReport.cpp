/*
 * Produces the trial balance in two forms. generate walks the current fiscal year's accounts and
 * writes a compte element and a CSV line for each shown account, while summing the root's totals
 * over every account. exportFEC turns the balance-sheet accounts' balances at the fiscal year's
 * first day into FEC opening rows, and gathers income and expense into one carried result. Both
 * start by copying year 0's accounts and clearing the export text and m_totals. The enum names the
 * six columns and indexes both m_totals and generate's local sums.
 */
#include "reports/talBalanceReport.h"

#include <cmath>

#include <wx/log.h>
#include <wx/xml/xml.h>

#include "core/talConversions.h"
#include "core/talCsvText.h"
#include "core/talGlobals.h"
#include "core/talStoppableProgress.h"
#include "document/talChartOfAccounts.h"
#include "document/talEntryText.h"
#include "document/talGrandLivreData.h"
#include "reports/talCsvExport.h"
#include "reports/talReportDataText.h"

namespace {

// The column order of the CSV head, used as indexes into m_totals and into generate's sums.
enum { OPEN_DEBIT, OPEN_CREDIT, MOVE_DEBIT, MOVE_CREDIT, FINAL_DEBIT, FINAL_CREDIT };

// Movements are written without their sign; the totals still add the signed figures.
wxString csvAmount(double amount)
{
    return talCsvAmount(std::fabs(amount));
}

}  // namespace

void talBalanceReport::takeCurrentAccounts()
{
    // Cleared first, so an empty ledger leaves no accounts from an earlier call.
    m_currentAccounts.clear();
    std::vector<talAccountArray>& years = m_ledger.getAccounts();
    if (!years.empty())
        m_currentAccounts = years[0];
}

wxXmlNode* talBalanceReport::generate(const wxString& filter)
{
    takeCurrentAccounts();
    talReportDataTree data;
    data.open("balance");
    // Resetting the text and the totals keeps repeated calls from accumulating.
    m_exportText.clear();
    for (double& total : m_totals)
        total = 0.0;
    addPageHead();

    // Kept apart from m_totals: these sums count every account, while m_totals counts only the
    // lines written.
    double sums[6] = {};
    const talAccountFilter shown(filter);
    const wxDateTime startDay = talWorkingStartDay();
    for (talAccount* account : m_currentAccounts) {
        const talAccountFigures figures = talFiguresOf(*account);
        // The root's totals count every account, shown or not.
        talAddToSides(figures.initial, sums[OPEN_DEBIT], sums[OPEN_CREDIT]);
        sums[MOVE_DEBIT] += figures.debit;
        sums[MOVE_CREDIT] += figures.credit;
        talAddToSides(figures.final, sums[FINAL_DEBIT], sums[FINAL_CREDIT]);

        // Leaves out accounts with no operation from the working start day and a zero opening
        // balance, then the accounts the filter hides.
        if (!talHasOperationFromDay(*account, startDay) && talIsZeroAmount(figures.initial))
            continue;
        if (!shown.shows(*account))
            continue;
        talOpenAccountElement(data, *account, figures);
        talAddAmountAttribute(data, "totalDebit", figures.debit);
        talAddAmountAttribute(data, "totalCredit", figures.credit);
        talAddFinalBalance(data, figures);
        data.close();
        addAccount(*account, figures);
    }

    addPageFoot();
    // The root's totals, now that every account is counted.
    talAddAmountAttribute(data, "totalSoldeInitialDebit", sums[OPEN_DEBIT]);
    talAddAmountAttribute(data, "totalSoldeInitialCredit", sums[OPEN_CREDIT]);
    talAddAmountAttribute(data, "totalMouvementDebit", sums[MOVE_DEBIT]);
    talAddAmountAttribute(data, "totalMouvementCredit", sums[MOVE_CREDIT]);
    talAddAmountAttribute(data, "totalSoldeFinalDebit", sums[FINAL_DEBIT]);
    talAddAmountAttribute(data, "totalSoldeFinalCredit", sums[FINAL_CREDIT]);
    data.close();
    return data.release();
}

void talBalanceReport::addAccount(const talAccount& account, const talAccountFigures& figures)
{
    // Number and name go through talCsvField before the three debit/credit pairs.
    m_exportText << talCsvField(account.getNumber()) << ';' << talCsvField(account.getName()) << ';';
    talAppendCsvSides(m_exportText, figures.initial, m_totals[OPEN_DEBIT], m_totals[OPEN_CREDIT]);
    m_exportText << ';' << csvAmount(figures.debit) << ';' << csvAmount(figures.credit) << ';';
    m_totals[MOVE_DEBIT] += figures.debit;
    m_totals[MOVE_CREDIT] += figures.credit;
    talAppendCsvSides(m_exportText, figures.final, m_totals[FINAL_DEBIT], m_totals[FINAL_CREDIT]);
    m_exportText << '\n';
}

void talBalanceReport::addPageHead()
{
    m_exportText << wxString::FromUTF8("Compte;Intitulé;Solde initial débit;Solde initial crédit;Mouvements débit;"
                                       "Mouvements crédit;Solde final débit;Solde final crédit\n");
}

void talBalanceReport::addPageFoot()
{
    // Copies the fixed array into a vector for the shared totals writer.
    talAppendCsvTotals(m_exportText, std::vector<double>(std::begin(m_totals), std::end(m_totals)));
}

bool talBalanceReport::exportFEC(std::size_t& counter, wxChar separator, talStoppableProgress* progress,
                                 wxString& rows, const wxXmlNode* chart)
{
    takeCurrentAccounts();
    rows.clear();
    m_exportText.clear();
    for (double& total : m_totals)
        total = 0.0;

    // Kept so the counter can be restored if the user stops the run.
    const std::size_t firstCounter = counter;
    // The opening rows are the balance-sheet accounts' balances at the year's first
    // day, whatever the period on show: the opening balance and every operation
    // before that day. The income and expense of earlier years not closed yet are
    // one result waiting for its allocation, not opening balances of their own.
    const wxDateTime firstDay = talExoFirstDays.empty() ? wxDateTime() : talExoFirstDays[0].GetDateOnly();
    // Without a fiscal year, the three date fields of each row are empty.
    const wxString day = firstDay.IsValid() ? firstDay.Format("%Y%m%d") : wxString();
    // Wraps the balance in a talExactSum so it can be added to pendingResult or to the carried
    // result's opening.
    const auto openingOf = [&](const talAccount& account) {
        talExactSum sum;
        sum.add(account.balanceBefore(firstDay));
        return sum;
    };
    // Classes 6, 7 and 8, judged by the number's first character; an empty number belongs to none
    // of them.
    const auto isIncomeOrExpense = [](const talAccount& account) {
        const wxString& number = account.getNumber();
        return !number.empty() && (number[0] == '6' || number[0] == '7' || number[0] == '8');
    };
    // Gathers the opening balances of every income and expense account into the single result to
    // carry.
    talExactSum pendingResult;
    for (const talAccount* account : m_currentAccounts)
        if (isIncomeOrExpense(*account))
            pendingResult.add(openingOf(*account));
    // On the chart's own account of the result waiting for its allocation, by its
    // sign where the chart splits it.
    const auto [resultNumber, resultName] =
        talChartOfAccounts::carriedResultAccount(chart, talSoldeTypeOf(pendingResult.value()) == TAL_SOLDE_CREDIT);
    // Set when the result account is among the year's accounts, whose own row then carries the
    // pending result, so no separate row is written.
    bool resultWritten = false;
    const auto writeRow = [&](const wxString& number, const wxString& name, double amount) {
        if (talIsZeroAmount(amount))
            return;   // an account without balance at the year's first day opens nothing
        // The counter goes up only for rows actually written, so the numbering has no gaps.
        ++counter;
        // The date fills the fourth, tenth and sixteenth fields. The amount is unsigned in the
        // twelfth field, with its side, C or D, in the thirteenth.
        const wxString fields[18] = {"REPORT",
                                     "REPORT",
                                     wxString::Format("%zu", counter),
                                     day,
                                     talFecText(number, separator),
                                     talFecText(name, separator),
                                     wxString(),
                                     wxString(),
                                     "REPORT",
                                     day,
                                     "REPORT",
                                     talFecAmount(talDoubleToString(std::fabs(amount))),
                                     talSoldeTypeOf(amount) == TAL_SOLDE_CREDIT ? "C" : "D",
                                     wxString(),
                                     wxString(),
                                     day,
                                     wxString(),
                                     wxString()};
        // 18 fields like the header: a separator between fields, none after the last.
        for (int f = 0; f < 18; ++f) {
            if (f > 0)
                rows << separator;
            rows << fields[f];
        }
        rows << '\n';
    };
    // The range is the number of accounts, matching the update index i + 1.
    if (progress)
        progress->start(wxString::FromUTF8("Génération de la balance"), "Ceci peut durer plusieurs minutes",
                        static_cast<int>(m_currentAccounts.size()));
    bool stopped = false;
    for (std::size_t i = 0; i < m_currentAccounts.size(); ++i) {
        const talAccount& account = *m_currentAccounts[i];
        // A false update means the user asked to stop; the loop ends before writing this account.
        if (progress && !progress->update(static_cast<int>(i + 1), account.getNumber() + " - " + account.getName())) {
            stopped = true;
            break;
        }
        // Income and expense accounts get no row of their own; they are already in pendingResult.
        if (isIncomeOrExpense(account))
            continue;
        talExactSum opening = openingOf(account);
        // An opening of 1000 with a pending result of 200, both on the same sign, writes 1200 on
        // the result account.
        if (account.getNumber() == resultNumber) {
            opening.add(pendingResult);
            resultWritten = true;
        }
        writeRow(account.getNumber(), account.getName(), opening.value());
    }
    // The result account is not among the year's accounts, so its row is added at the end;
    // writeRow still skips it when the result is zero.
    if (!stopped && !resultWritten)
        writeRow(resultNumber, resultName, pendingResult.value());
    if (progress)
        progress->finish();
    if (stopped) {
        // Rows written before the stop are dropped, and the counter goes back to its entry value.
        counter = firstCounter;
        rows.clear();
        wxLogMessage("%s", wxString::FromUTF8("Génération de la balance interrompue : l'export FEC est abandonné."));
        return false;
    }
    return true;
}
