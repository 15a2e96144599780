#include "reports/talGrandLivreReport.h"

#include <cmath>

#include <wx/intl.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "document/talGrandLivreData.h"
#include "document/talModelRules.h"
#include "reports/talCsvExport.h"
#include "reports/talReportDataText.h"
#include "reports/talReportRows.h"

namespace {

// The side of an opening balance that is not zero, else 0.
double positivePart(double amount)
{
    return !talIsZeroAmount(amount) && amount > 0 ? amount : 0.0;
}

// Takes the data and keeps nothing: the ";" text alone.
class talNoReportData : public talReportDataSink {
public:
    void open(const wxString&) override {}
    void attribute(const wxString&, const wxString&) override {}
    void close() override {}
};

}  // namespace

const wxString& talGrandLivreReport::formatDate(const wxDateTime& date)
{
    if (!date.IsValid())
        m_lastDateText.clear();
    else if (!m_lastDate.IsValid() || !m_lastDate.IsEqualTo(date))
        m_lastDateText = date.Format("%x");
    m_lastDate = date;
    return m_lastDateText;
}

wxXmlNode* talGrandLivreReport::generate(const wxString& filter)
{
    talReportDataTree tree;
    write(filter, tree, true);
    return tree.release();
}

void talGrandLivreReport::generateText(const wxString& filter, std::string& out)
{
    talReportDataWriter writer(out);
    write(filter, writer, false);
    m_exportDue = true;
    m_exportFilter = filter;
}

const wxString& talGrandLivreReport::exporter()
{
    if (m_exportDue) {
        talNoReportData none;
        write(m_exportFilter, none, true);
    }
    return m_exportText;
}

void talGrandLivreReport::write(const wxString& filter, talReportDataSink& sink, bool withText)
{
    // Names made once: a ledger has hundreds of thousands of operations.
    static const wxString kGl("gl"), kOpeningDate("dateSoldeANouveau"), kTotal("total"), kOperation("operation"),
        kDate("date"), kLabel("label"), kType("mouvementType"), kValue("value"), kDebit("DEBIT"), kCredit("CREDIT");

    sink.open(kGl);
    m_exportText.clear();
    m_exportDue = false;
    m_lastDate = wxDateTime();
    std::vector<talAccountArray>& years = m_ledger.getAccounts();
    if (years.empty()) {
        sink.close();
        return;
    }
    // The CSV's header: each line names its account, so a spreadsheet can sort or filter by it.
    if (withText)
        m_exportText << wxString::FromUTF8("Compte;Date;Libellé;Débit;Crédit\n");

    const talAccountFilter shown(filter);
    const wxDateTime startDay = talWorkingStartDay();
    const wxString openingDate = talUserStartDate.IsValid() ? talUserStartDate.Format("%x") : wxString();
    for (talAccount* account : years[0]) {
        const talAccountFigures figures = talFiguresOf(*account);
        // Operations on the start day count as activity, as on the trial balance:
        // otherwise an account moved only that day would be missing from the ledger.
        if (!talHasOperationFromDay(*account, startDay) && talIsZeroAmount(figures.initial))
            continue;
        if (!shown.shows(*account))
            continue;

        // The column total: what each column adds up to once the final balance
        // is written on the other side.
        const double debitSide = positivePart(figures.initial) + figures.debit;
        const double creditSide = positivePart(-figures.initial) + figures.credit;
        const double total = debitSide > creditSide ? debitSide : creditSide;
        talOpenAccountElement(sink, *account, figures);
        sink.attribute(kOpeningDate, openingDate);
        talAddFinalBalance(sink, figures);
        sink.attribute(kTotal, talIsZeroAmount(total) ? wxString() : talDisplayAmount(total));
        if (withText)
            addSoldeANouveau(*account);

        for (talOperation* operation : account->getOperationsList()) {
            if (talCompareDates(operation->getDate(), startDay) < 0)
                continue;
            if (withText)
                addOperation(*account, *operation);
            sink.open(kOperation);
            sink.attribute(kDate, formatDate(operation->getDate()));
            sink.attribute(kLabel, operation->getLabel());
            if (operation->getMouvementType() == TAL_MVT_DEBIT)
                sink.attribute(kType, kDebit);
            else if (operation->getMouvementType() == TAL_MVT_CREDIT)
                sink.attribute(kType, kCredit);
            sink.attribute(kValue, talDisplayAmount(operation->amount()));
            sink.close();
        }
        sink.close();
    }
    sink.close();
}

void talGrandLivreReport::addSoldeANouveau(const talAccount& account)
{
    const wxArrayString none;
    const talSoldeType side = account.getTypeSoldeDebutPeriode(none);
    const wxString amount = talCsvAmount(std::fabs(account.getSoldeDebutPeriodeAsDouble(none)));
    wxString label;
    wxString debit;
    wxString credit;
    switch (side) {
    case TAL_SOLDE_DEBIT:
        label = talXTranslate("Initial debit balance");
        debit = amount;
        break;
    case TAL_SOLDE_CREDIT:
        label = talXTranslate("Initial credit balance");
        credit = amount;
        break;
    case TAL_SOLDE_ZERO:
        label = talXTranslate("Initially closed");
        break;
    }
    const wxString date = talExoFirstDays.empty() ? wxString() : talExoFirstDays[0].Format("%x");
    m_exportText << account.getNumber() << ';' << date << ';' << label << ';' << debit << ';' << credit << '\n';
}

void talGrandLivreReport::addOperation(const talAccount& account, const talOperation& operation)
{
    const wxString value = talCsvAmount(operation.amount());
    const bool debit = operation.getMouvementType() == TAL_MVT_DEBIT;
    const bool credit = operation.getMouvementType() == TAL_MVT_CREDIT;
    m_exportText << account.getNumber() << ';' << formatDate(operation.getDate()) << ';' << operation.getLabel() << ';'
                 << (debit ? value : wxString()) << ';' << (credit ? value : wxString()) << '\n';
}
