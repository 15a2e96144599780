#include "document/talAccounting.h"

#include <memory>

#include <wx/log.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "core/talScriptText.h"
#include "core/talSystem.h"
#include "core/talTranslate.h"
#include "core/talXmlChars.h"
#include "document/talDocumentLoading.h"
#include "document/talFileFormat.h"
#include "document/talGrandLivreData.h"
#include "document/talJournalPage.h"
#include "document/talNotesInstances.h"
#include "document/talSIG.h"

talAccounting::talAccounting(bool forecast, talFileFormat* fso, talAccountingHost* host)
    : m_forecast(forecast), m_fso(fso), m_host(host)
{
    m_journal = std::make_unique<talJournal>(*host, *fso, forecast);
    m_ledger = std::make_unique<talGrandLivreData>(forecast);
    m_ledger->setBalanceDate(talToday());
    m_journal->setLedger(m_ledger.get());
    m_title = talXTranslate(forecast ? "Budget Accounting" : "Financial Accounting");
    m_sig = std::make_unique<talSIG>(*this);
    setShouldUpdate();
}

talAccounting::~talAccounting()
{
    // The ledger goes first (members leave in reverse): it no longer asks the list.
    m_journal->setLedger(nullptr);
}

void talAccounting::display()
{
    if ((talDisplayDavoveGene && !m_forecast) || (talDisplayDavovePrev && m_forecast)) {
        m_journal->initialize();
        m_sig->initialize();
    }
}

void talAccounting::resetGL()
{
    m_ledger->setNodes(m_host->getAccountPlan(), m_host->getBalancesNode());
    m_ledger->reset();
}

const wxDateTime& talAccounting::getBalanceDate() const { return m_ledger->getBalanceDate(); }

talJournalPage* talAccounting::getSigJrn()
{
    if (!m_journal) {
        wxLogError("%s", "E373 Livre journal invalide");
        return nullptr;
    }
    return m_journal->getSigJrn();
}

void talAccounting::initJournal(bool force) { m_journal->init(force, wxString()); }
void talAccounting::setShouldUpdate() { m_journal->setShouldCallInit(); }
talJournalPage* talAccounting::retreiveOrAddJrn(const wxString& name) { return m_journal->retreiveOrAddJrn(name); }

bool talAccounting::integriteBilan()
{
    initJournal(true);
    return m_host->integriteBilan();
}

bool talAccounting::newJournal()
{
    wxString name;
    if (!m_host->askText(talXTranslate("Journal's name"), talXTranslate("Add journal"), name) || name.empty())
        return false;
    talMakeXmlSafe(name);
    // A refused name (already used) adds nothing: that is no success.
    return m_journal->addJrn(name) != nullptr;
}

void talAccounting::renameJournal()
{
    wxString oldName;
    wxString newName;
    if (m_host->askJournalRename(m_journal->getJrnNameList(true), talUserLastJrn, oldName, newName)
        && !newName.empty())
        m_journal->rename(oldName, talXmlSafeText(newName));
}

void talAccounting::deleteJournal()
{
    wxString name;
    if (m_host->askJournalToDelete(m_journal->getJrnNameList(false), talUserLastJrn, name) && !name.empty())
        m_journal->deleteJournal(name);
}

void talAccounting::editFirstBalance() { m_host->editFirstBalance(m_forecast); }
void talAccounting::listeSaisies() { m_host->listeSaisies(m_forecast); }

void talAccounting::saisirPiece()
{
    if (m_journal->getJrnNameList(false).empty() && !newJournal())
        return;
    m_host->saisirPiece(m_forecast);
}

void talAccounting::openGL(const wxString& title, bool askPeriod)
{
    m_host->openReportPage(talReportPageKind::grandLivre, title, askPeriod, m_forecast);
}

void talAccounting::openBal(const wxString& title, bool askPeriod)
{
    m_host->openReportPage(talReportPageKind::balance, title, askPeriod, m_forecast);
}

void talAccounting::openBalAge(const wxString& title, bool askPeriod)
{
    m_host->openReportPage(talReportPageKind::balanceAge, title, askPeriod, m_forecast);
}

void talAccounting::openLiasse(const wxString& title, bool /*unused*/, bool showDialog)
{
    const bool hasSheets = !talCurrentSystem.getReportingSheets().empty();
    if (hasSheets && showDialog && !m_host->runStatementsDialog())
        return;
    if (hasSheets)
        m_host->setShouldCallDisplayReporting();
    const int mode = m_host->getStatementsOutputMode();
    if (mode >= 1) {
        initJournal(true);
        exportLiasse(mode);
    } else {
        m_host->showStatementsPage(title);
        m_host->doDateChanged();
    }
}

namespace {

// Element i of the fiscal years, "" past the list.
wxString exerciseYear(std::size_t i)
{
    return i < talExoYears.size() ? talExoYears[i] : wxString();
}

}  // namespace

wxXmlNode* talAccounting::getCurrentInstanceNode()
{
    wxXmlNode* exercice = m_fso ? talFindExerciceNode(m_fso->getXmlDoc()) : nullptr;
    return talGetInstance(exercice, m_forecast ? "prevision" : "realisation", exerciseYear(0));
}

wxString talAccounting::getCurrentInstanceText()
{
    const wxXmlNode* stored = getCurrentInstanceNode();
    std::unique_ptr<wxXmlNode> notes(
        stored ? new wxXmlNode(*stored)
               : m_host->createInstance(m_forecast ? "prevision" : "realisation", talCurrentSystem.getModelCode(),
                                        exerciseYear(0), exerciseYear(1)));
    return notes ? talInstanceText(*notes) : wxString();
}

wxString talAccounting::getInstanceTextEncoded(const wxString& text)
{
    wxString encoded = text;
    encoded.Replace("'", "&apos;");
    encoded.Replace("\r", wxString());
    encoded.Replace("\n", wxString());
    return encoded;
}

wxString talAccounting::notesScript(const wxString& documentName, const wxString& year, const wxString& kind,
                                    const wxString& instanceText)
{
    // Both go in as string literals: a file name or a note cannot run script in the page.
    return "localStorage.setItem(" + talJsStringLiteral(documentName + "-" + year + "-" + kind) + ", "
           + talJsStringLiteral(getInstanceTextEncoded(instanceText)) + ");";
}

void talAccounting::initNotes()
{
    const wxString kind = m_forecast ? "prevision" : "realisation";
    const wxString year = talExoYears.IsEmpty() ? wxString() : talExoYears[0];
    const wxString notes = m_host->resetInstance(kind);
    if (notes.empty())
        return;   // cancelled, or no notes could be made: nothing changed
    const wxString script = notesScript(m_host->getDocumentName(), year, kind, notes);
    if (!m_host->currentPageIsWebView())
        openLiasse("Etats financiers", false, false);
    if (m_host->currentPageIsWebView())
        m_host->runScriptInCurrentPage(script);
    openLiasse("Etats financiers", false, true);
    m_host->theDocumentIsModified();
}

void talAccounting::writeSIG()
{
    if (!m_sig) {
        wxLogWarning("%s", wxString::FromUTF8("E3627a Incohérence interne"));
        return;
    }
    m_sig->write();
}

void talAccounting::clearSIG()
{
    if (!m_sig) {
        wxLogWarning("%s", wxString::FromUTF8("E3627b Incohérence interne"));
        return;
    }
    m_sig->writeAndIgnoreLast();
}

void talAccounting::exportLiasse(int outputMode) { m_host->exportLiasse(outputMode); }
