#include "reports/talCsvExport.h"

#include <cmath>

#include <wx/ffile.h>
#include <wx/log.h>

#include "core/talAmountFormat.h"
#include "core/talGlobals.h"
#include "reports/talReportRows.h"

bool talWriteCsvText(const wxString& path, const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    bool written = false;
    {
        // The toolkit's own message for the failed open would come first: ours is the one the user reads.
        wxLogNull quiet;
        wxFFile file;
        if (file.Open(path, "wb"))
            written = file.Write(bytes.data(), bytes.length()) == bytes.length() && file.Close();
    }
    if (!written)
        wxLogError("%s", wxString::FromUTF8("Imposible d'exporter les données."));
    return written;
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
    if (side == TAL_SOLDE_DEBIT)
        debitTotal += balance;
    else if (side == TAL_SOLDE_CREDIT)
        creditTotal -= balance;
}

void talAppendCsvTotals(wxString& text, const std::vector<double>& totals)
{
    text << ";Total;";
    for (std::size_t i = 0; i < totals.size(); ++i)
        text << (i > 0 ? ";" : "") << talCsvAmount(std::fabs(totals[i]));
}

