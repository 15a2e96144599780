/*
 * Builds the pieces of the reports' ";"-separated text and writes it to disk: talCsvAmount prints
 * an amount or leaves zero empty, talAppendCsvSides puts a signed balance in its debit or credit
 * field and adds it to that side's total, and talAppendCsvTotals writes the foot.
 */
#include "reports/talCsvExport.h"

#include <cmath>

#include <wx/log.h>

#include "core/talAmountFormat.h"
#include "core/talGlobals.h"
#include "document/talContainers.h"
#include "reports/talReportRows.h"

bool talWriteCsvText(const wxString& path, const wxString& text)
{
    // Written beside and renamed over the file, as every export: a full disk
    // leaves the former export whole.
    const wxScopedCharBuffer bytes = text.utf8_str();
    if (talWriteFileAtomically(path, bytes.data(), bytes.length()))
        return true;
    wxLogError("%s", wxString::FromUTF8("Impossible d'exporter les données."));
    return false;
}

wxString talCsvAmount(double amount)
{
    if (talIsZeroAmount(amount))
        return wxString();
    return talPrintDouble(amount, talPrecisionDecimale, 'f', true);
}

void talAppendCsvSides(wxString& text, double balance, double& debitTotal, double& creditTotal)
{
    const talSoldeType side = talSoldeTypeOf(balance);
    const wxString amount = talCsvAmount(std::fabs(balance));
    text << (side == TAL_SOLDE_DEBIT ? amount : wxString()) << ';' << (side == TAL_SOLDE_CREDIT ? amount : wxString());
    // A credit balance is negative, so subtracting it makes the credit total grow positive: a
    // balance of -120.5 leaves the debit field empty, puts 120.5 in the credit field and adds
    // 120.5 to creditTotal.
    if (side == TAL_SOLDE_DEBIT)
        debitTotal += balance;
    else if (side == TAL_SOLDE_CREDIT)
        creditTotal -= balance;
}

void talAppendCsvTotals(wxString& text, const std::vector<double>& totals)
{
    text << ";Total;";
    // The first total gets no separator because ";Total;" already ends with one.
    for (std::size_t i = 0; i < totals.size(); ++i)
        text << (i > 0 ? ";" : "") << talCsvAmount(std::fabs(totals[i]));
}

