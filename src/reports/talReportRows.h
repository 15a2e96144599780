// What the general ledger, the trial balance and the aged balance share when
// they turn the posted ledger into their data: an account's figures for the
// working period, the sides and amounts as the pages print them, the search
// filter and the activity tests.
#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include "document/talAccount.h"

// An account over the working period (talAccount::getBalance, no filter):
// signed debit positive; debit and credit are the period's movements.
struct talAccountFigures {
    double initial = 0.0;
    double debit = 0.0;
    double credit = 0.0;
    double final = 0.0;
};

talAccountFigures talFiguresOf(const talAccount& account);

// A sum counts as zero when it rounds to zero at the document's precision, so
// that no page shows a side or an amount for a floating-point remainder.
bool talIsZeroAmount(double amount);

// "SOLDE_DEBITEUR", "SOLDE_CREDITEUR" or "SOLDE_NUL" by the sign of a balance.
wxString talSoldeTypeName(double balance);

// An amount as the pages show it (talPrintDouble: the document's precision,
// the locale's marks, digits grouped).
wxString talDisplayAmount(double amount);

// The search box's filter, lower-cased once per generation.
class talAccountFilter {
public:
    explicit talAccountFilter(const wxString& text);
    // Every account without a filter; else those whose number, lower-cased, starts
    // with the filter or whose name, lower-cased, contains it.
    bool shows(const talAccount& account) const;

private:
    wxString m_lower;
};

// True when an operation of the account is dated on the day or after it (any time of that day).
bool talHasOperationFromDay(const talAccount& account, const wxDateTime& day);

// The working start's day (midnight), unset when the start is not set.
wxDateTime talWorkingStartDay();

class talReportDataSink;

// Opens a "compte" element with the account's number, name, opening side and
// opening amount (without sign), the attributes every page starts it with.
void talOpenAccountElement(talReportDataSink& sink, const talAccount& account, const talAccountFigures& figures);
// Adds "typeSoldeFinal" and "soldeFinal" (without sign).
void talAddFinalBalance(talReportDataSink& sink, const talAccountFigures& figures);
// Adds the amount as the attribute unless it is zero.
void talAddAmountAttribute(talReportDataSink& sink, const wxString& name, double amount);
// Adds a signed balance to the debit total when above 0, or its opposite to the credit total when below.
void talAddToSides(double balance, double& debitTotal, double& creditTotal);
