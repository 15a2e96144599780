#include "reports/talGrandLivreReport.h"

#include <cmath>

#include <wx/intl.h>

#include "core/talConversions.h"
#include "core/talCsvText.h"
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
        m_lastDateText = talShownDate(date);   // day/month/four-digit year, whatever the locale
    m_lastDate = date;
    return m_lastDateText;
}

// What one writing of the data reads: the filter, the period's first day and
// the opening balances' date.
struct talGrandLivreReport::Pass {
    explicit Pass(const wxString& filter)
        : shown(filter), startDay(talWorkingStartDay()),
          openingDate(talUserStartDate.IsValid() ? talShownDate(talUserStartDate) : wxString())
    {
    }
    talAccountFilter shown;
    wxDateTime startDay;
    wxString openingDate;
};

// The text written in steps: the pass, the next account, the posting it reads.
struct talGrandLivreReport::TextPass {
    TextPass(const wxString& filter, std::string& out, std::uint64_t run) : pass(filter), writer(out), out(out), run(run)
    {
    }
    Pass pass;
    talReportDataWriter writer;
    std::string& out;
    std::uint64_t run;
    std::size_t next = 0;
    bool complete = false;
    // Operations in every account, and in those written so far, for the size's guess.
    std::size_t operations = 0;
    std::size_t operationsWritten = 0;
};

namespace {

// Names made once: a ledger has hundreds of thousands of operations.
const wxString& glName()
{
    static const wxString name("gl");
    return name;
}

}  // namespace

talGrandLivreReport::talGrandLivreReport(talGrandLivreData& ledger) : m_ledger(ledger) {}

talGrandLivreReport::~talGrandLivreReport() = default;

void talGrandLivreReport::startText(const wxString& filter, std::string& out)
{
    m_text = std::make_unique<TextPass>(filter, out, m_ledger.runs());
    m_exportDue = true;
    m_exportFilter = filter;
    m_text->complete = !begin(m_text->writer, false);
    if (!m_text->complete)
        for (talAccount* account : m_ledger.getAccounts()[0])
            m_text->operations += account->getOperationsList().size();
}

bool talGrandLivreReport::writeText(std::size_t until)
{
    if (!m_text || m_text->complete)
        return true;
    if (textStale())
        return false;
    const talAccountArray& accounts = m_ledger.getAccounts()[0];
    while (m_text->next < accounts.size() && m_text->out.size() < until) {
        talAccount* account = accounts[m_text->next++];
        writeAccount(*account, m_text->pass, m_text->writer, false);
        m_text->operationsWritten += account->getOperationsList().size();
    }
    if (m_text->next < accounts.size())
        return false;
    m_text->writer.close();
    m_text->complete = true;
    return true;
}

bool talGrandLivreReport::textStale() const
{
    return m_text && !m_text->complete && m_text->run != m_ledger.runs();
}

std::size_t talGrandLivreReport::estimatedTextSize() const
{
    if (!m_text)
        return 0;
    const std::size_t written = m_text->out.size();
    if (m_text->complete)
        return written;
    // Operations make the bulk of the text: the bytes per operation so far, for all of them.
    const std::size_t guess = m_text->operationsWritten == 0
                                  ? written
                                  : static_cast<std::size_t>(static_cast<double>(written) * m_text->operations /
                                                             m_text->operationsWritten);
    return guess > written ? guess : written + 1;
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
    const Pass pass(filter);
    if (!begin(sink, withText))
        return;
    for (talAccount* account : m_ledger.getAccounts()[0])
        writeAccount(*account, pass, sink, withText);
    sink.close();
}

bool talGrandLivreReport::begin(talReportDataSink& sink, bool withText)
{
    sink.open(glName());
    if (withText) {
        m_exportText.clear();
        m_exportDue = false;
    }
    m_lastDate = wxDateTime();
    if (m_ledger.getAccounts().empty()) {
        sink.close();
        return false;
    }
    // The CSV's header: each line names its account, so a spreadsheet can sort or filter by it.
    if (withText)
        m_exportText << wxString::FromUTF8("Compte;Date;Libellé;Débit;Crédit\n");
    return true;
}

void talGrandLivreReport::writeAccount(talAccount& account, const Pass& pass, talReportDataSink& sink, bool withText)
{
    static const wxString kOpeningDate("dateSoldeANouveau"), kTotal("total"), kOperation("operation"), kDate("date"),
        kLabel("label"), kType("mouvementType"), kValue("value"), kDebit("DEBIT"), kCredit("CREDIT");

    const talAccountFigures figures = talFiguresOf(account);
    // Operations on the start day count as activity, as on the trial balance:
    // otherwise an account moved only that day would be missing from the ledger.
    if (!talHasOperationFromDay(account, pass.startDay) && talIsZeroAmount(figures.initial))
        return;
    if (!pass.shown.shows(account))
        return;

    // The column total: what each column adds up to once the final balance
    // is written on the other side.
    const double debitSide = positivePart(figures.initial) + figures.debit;
    const double creditSide = positivePart(-figures.initial) + figures.credit;
    const double total = debitSide > creditSide ? debitSide : creditSide;
    talOpenAccountElement(sink, account, figures);
    sink.attribute(kOpeningDate, pass.openingDate);
    talAddFinalBalance(sink, figures);
    sink.attribute(kTotal, talIsZeroAmount(total) ? wxString() : talDisplayAmount(total));
    if (withText)
        addSoldeANouveau(account);

    for (talOperation* operation : account.getOperationsList()) {
        if (talCompareDates(operation->getDate(), pass.startDay) < 0)
            continue;
        if (withText)
            addOperation(account, *operation);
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
    const wxString date = talExoFirstDays.empty() ? wxString() : talShownDate(talExoFirstDays[0]);
    m_exportText << talCsvField(account.getNumber()) << ';' << date << ';' << talCsvField(label) << ';' << debit << ';'
                 << credit << '\n';
}

void talGrandLivreReport::addOperation(const talAccount& account, const talOperation& operation)
{
    const wxString value = talCsvAmount(operation.amount());
    const bool debit = operation.getMouvementType() == TAL_MVT_DEBIT;
    const bool credit = operation.getMouvementType() == TAL_MVT_CREDIT;
    m_exportText << talCsvField(account.getNumber()) << ';' << formatDate(operation.getDate()) << ';'
                 << talCsvField(operation.getLabel()) << ';'
                 << (debit ? value : wxString()) << ';' << (credit ? value : wxString()) << '\n';
}
