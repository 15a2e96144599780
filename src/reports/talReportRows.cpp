/*
 * Holds the helpers the ledger pages share to turn an account into report data: its figures for
 * the period, a zero test at the document's precision, side names, printed amounts, the search
 * filter and the activity tests. talOpenAccountElement writes the element's opening attributes and
 * leaves it open. The caller then adds further attributes, for example through talAddFinalBalance
 * or talAddAmountAttribute, and any children, and closes the element on the sink itself.
 */
#include "reports/talReportRows.h"

#include <cmath>

#include "core/talAmountFormat.h"
#include "core/talGlobals.h"
#include "document/talModelRules.h"
#include "reports/talReportDataText.h"

talAccountFigures talFiguresOf(const talAccount& account)
{
    talAccountFigures figures;
    // The empty array passes no filter to getBalance.
    account.getBalance(wxArrayString(), &figures.initial, &figures.final, &figures.debit, &figures.credit);
    return figures;
}

bool talIsZeroAmount(double amount)
{
    return talIsNilAtPrecision(amount);
}

wxString talSoldeTypeName(double balance)
{
    switch (talSoldeTypeOf(balance)) {
    case TAL_SOLDE_DEBIT:
        return "SOLDE_DEBITEUR";
    case TAL_SOLDE_CREDIT:
        return "SOLDE_CREDITEUR";
    default:
        return "SOLDE_NUL";
    }
}

wxString talDisplayAmount(double amount)
{
    return talPrintDouble(amount, -1, 'g', false);
}

talAccountFilter::talAccountFilter(const wxString& text) : m_lower(text.Lower()) {}

bool talAccountFilter::shows(const talAccount& account) const
{
    // An empty filter shows every account.
    if (m_lower.empty())
        return true;
    // The number must start with the filter, while the name may contain it anywhere; the filter
    // was lower-cased once, in the constructor.
    return account.getNumber().Lower().StartsWith(m_lower) || account.getName().Lower().Contains(m_lower);
}

bool talHasOperationFromDay(const talAccount& account, const wxDateTime& day)
{
    // Comparison starts from midnight of the day, so an operation at any hour of that day counts;
    // an unset day is passed on unset.
    const wxDateTime first = day.IsValid() ? day.GetDateOnly() : wxDateTime();
    for (const talOperation& operation : account.getOperations()) {
        if (talCompareDates(operation.getDate(), first) >= 0)
            return true;
    }
    return false;
}

wxDateTime talWorkingStartDay()
{
    return talUserStartDate.IsValid() ? talUserStartDate.GetDateOnly() : wxDateTime();
}

void talOpenAccountElement(talReportDataSink& sink, const talAccount& account, const talAccountFigures& figures)
{
    static const wxString kCompte("compte"), kNumber("number"), kName("name"), kType("typeSoldeANouveau"),
        kAmount("soldeANouveau");
    sink.open(kCompte);
    sink.attribute(kNumber, account.getNumber());
    sink.attribute(kName, account.getName());
    sink.attribute(kType, talSoldeTypeName(figures.initial));
    // The amount is written without sign because the side attribute carries it.
    sink.attribute(kAmount, talDisplayAmount(std::fabs(figures.initial)));
}

void talAddFinalBalance(talReportDataSink& sink, const talAccountFigures& figures)
{
    static const wxString kType("typeSoldeFinal"), kAmount("soldeFinal");
    sink.attribute(kType, talSoldeTypeName(figures.final));
    sink.attribute(kAmount, talDisplayAmount(std::fabs(figures.final)));
}

void talAddAmountAttribute(talReportDataSink& sink, const wxString& name, double amount)
{
    // An amount that is zero at the precision leaves the attribute out instead of printing 0.
    if (!talIsZeroAmount(amount))
        sink.attribute(name, talDisplayAmount(amount));
}

void talAddToSides(double balance, double& debitTotal, double& creditTotal)
{
    // For example, a balance of -150 adds 150 to creditTotal, and an exact 0 adds to neither
    // total.
    if (balance > 0)
        debitTotal += balance;
    else if (balance < 0)
        creditTotal -= balance;
}
