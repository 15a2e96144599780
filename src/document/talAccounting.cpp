#include "document/talAccounting.h"

#include "document/talSIG.h"
#include "reports/talGrandLivreData.h"

talAccounting::talAccounting(bool forecast, talFileFormat* fso, talAccountingHost* host)
    : m_forecast(forecast), m_fso(fso), m_host(host)
{
    m_journal = std::make_unique<talJournal>(*host, *fso, forecast);
    m_ledger = std::make_unique<talGrandLivreData>(forecast);
    m_journal->setLedger(m_ledger.get());
    m_sig = std::make_unique<talSIG>(*this);
    setShouldUpdate();
}

talAccounting::~talAccounting() = default;

void talAccounting::display() {}
void talAccounting::resetGL() {}
const wxDateTime& talAccounting::getBalanceDate() const { return m_ledger->getBalanceDate(); }
void talAccounting::setBalanceDate(const wxDateTime& date) { m_ledger->setBalanceDate(date); }
talJournalPage* talAccounting::getSigJrn() { return m_journal->getSigJrn(); }
void talAccounting::initJournal(bool force) { m_journal->init(force, wxString()); }
void talAccounting::initializeJournal() { m_journal->initialize(); }
void talAccounting::setShouldCallInitJournal() { m_journal->setShouldCallInit(); }
void talAccounting::requireCallInitJournal() { m_journal->setShouldCallInit(); }
void talAccounting::setShouldUpdate() { m_journal->setShouldCallInit(); }
talJournalPage* talAccounting::retreiveOrAddJrn(const wxString& name) { return m_journal->retreiveOrAddJrn(name); }
double talAccounting::getSolde(const wxString&, const wxArrayString&) { return 0; }
bool talAccounting::integriteBilan() { return false; }
bool talAccounting::newJournal() { return false; }
void talAccounting::renameJournal() {}
void talAccounting::deleteJournal() {}
void talAccounting::editFirstBalance() {}
void talAccounting::listeSaisies() {}
void talAccounting::saisirPiece() {}
void talAccounting::openGL(const wxString&, bool) {}
void talAccounting::openBal(const wxString&, bool) {}
void talAccounting::openBalAge(const wxString&, bool) {}
void talAccounting::openLiasse(const wxString&, bool, bool) {}
void talAccounting::initNotes() {}
void talAccounting::writeSIG() {}
void talAccounting::clearSIG() {}
void talAccounting::importEcritures(const wxString&) {}
void talAccounting::exportEcritures() {}
void talAccounting::exportFEC() {}
void talAccounting::exportLiasse(int) {}
