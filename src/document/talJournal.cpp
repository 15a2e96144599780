#include "document/talJournal.h"

#include "document/talAccountingHost.h"
#include "document/talFileFormat.h"
#include "document/talJournalPage.h"

talJournal::talJournal(talJournalHost& host, talFileFormat& fso, bool budget)
    : m_host(host), m_fso(fso), m_budget(budget)
{
}

void talJournal::initialize() { m_repostPending = true; }
void talJournal::displayList() {}
std::vector<wxXmlNode*> talJournal::getXmlNodes() const { return {}; }
void talJournal::updateXml() {}
talJournalPage* talJournal::addJrn(const wxString&) { return nullptr; }
bool talJournal::rename(const wxString&, const wxString&) { return false; }
bool talJournal::deleteJournal(const wxString&) { return false; }
talJournalPage* talJournal::retreiveOrAddJrn(const wxString& name) { return addJrn(name); }
wxArrayString talJournal::getJrnNameList(bool) const { return {}; }
wxXmlNode* talJournal::getComptsNode() const { return m_host.getAccountPlan(); }
void talJournal::init(bool, wxString) {}
void talJournal::clearSigArticles() {}
void talJournal::updateSIG() {}
wxString talJournal::exportEcritures() { return {}; }
wxString talJournal::exportFEC(unsigned long&, char) { return {}; }
void talJournal::displayNonEqInfo() { m_host.displayNonEqInfo(); }
void talJournal::resetEqInfo() { m_host.resetEqInfo(); }
void talJournal::displayNoCommentInfo() { m_host.displayNoCommentInfo(); }
void talJournal::resetCommentInfo() { m_host.resetCommentInfo(); }
bool talJournal::resetLedger() { return false; }
void talJournal::post(talProgress*, const wxString&) {}
void talJournal::showIndicators(bool, bool) {}
