// The statements engine: turns the posted ledger into the lines of the
// financial statements (balance sheet, income statement, funds-flow table and
// whatever tables the accounting system's rules define) and the four annex
// tables, for every fiscal year of the document. Display-free.
//
// The lines, their order and their formulas come from the rules of the current
// model in the system's conf.xml (see talStatementRules.h). Typical use:
//
//   talReferenceManager engine;
//   engine.init(&fso, &ledger, false);      // once: finds the rule sections
//   ...post the journals...
//   engine.generate(false);                 // recomputes every line and annex
//   engine.getReferences(), engine.getImmoLines()...   // read until the next run
//   engine.integriteBilan();                // runs generate, then compares BZ and DZ
//
// Reporting data (tree and text forms): talReportingData.h.
//
// Signs follow the ledger: balances debit positive; a debit total is positive
// and a credit total negative, so that their sum is the net movement.
#pragma once

#include <memory>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "document/talAccount.h"
#include "reports/talAnnexeLines.h"
#include "reports/talLedgerTotals.h"
#include "reports/talReference.h"
#include "reports/talStatementRules.h"

class talFileFormat;
class talGrandLivreData;
class wxXmlNode;

class talReferenceManager {
public:
    talReferenceManager();
    ~talReferenceManager();
    talReferenceManager(const talReferenceManager&) = delete;
    talReferenceManager& operator=(const talReferenceManager&) = delete;

    // Keeps the ledger (not owned) and finds the rule sections of the current
    // model (talCurrentSystem) in the configuration document of fso. True when
    // "references", "immobilisations", "amortissements" and "pmvalues" were all
    // found ("provisions" is optional); false when the configuration document is
    // not loaded. The rules are read, and their faults logged, at the next run.
    bool init(talFileFormat* fso, talGrandLivreData* ledger, bool budget);
    // True when init found any of the five sections.
    bool hasRuleSections() const;

    // Reads the ledger's per-year arrays for a run (called by generate); the
    // account queries read what it read.
    void reset();

    // Recomputes every statement line and the four annexes from the ledger as
    // last posted (it does not post). With true, also returns the five data
    // nodes of the reporting tree, in the order references, immobilisations,
    // amortissements, cessions, provisions (talReportingData.h).
    std::vector<std::unique_ptr<wxXmlNode>> generate(bool exportNodes);

    // The writers of the reporting data over the last run, one per kind: a new
    // node (owned by the caller) holding one "element" per line
    // (talReportingData.h). The workbook's keys are filled by
    // talFillReportingKeys, over the same lines and columns.
    wxXmlNode* exportReferences() const;
    wxXmlNode* exportImmos() const;
    wxXmlNode* exportAmorts() const;
    wxXmlNode* exportPMVCs() const;
    wxXmlNode* exportProvs() const;

    // A column of the first annex line of that name in the list (during a run, the
    // lines built so far; after it, the whole list): the line builders add their
    // "sum" lines (and subtract their "minus" lines) through them. A name no line
    // has is logged ("Référence Immo manquante ", "… Amort …", "… provision …",
    // "… PMVC …" and the name) and gives 0. They add the names in order.
    double getImmoOuverture(const wxArrayString& refs) const;
    double getImmoAug1(const wxArrayString& refs) const;
    double getImmoAug2(const wxArrayString& refs) const;
    double getImmoAug3(const wxArrayString& refs) const;
    double getImmoDim1(const wxArrayString& refs) const;
    double getImmoDim2(const wxArrayString& refs) const;
    double getAmortOuverture(const wxArrayString& refs) const;
    double getAmortDotation(const wxArrayString& refs) const;
    double getAmortReprise(const wxArrayString& refs) const;
    double getProvOuverture(const wxArrayString& refs) const;
    double getProvDotationExp(const wxArrayString& refs) const;
    double getProvDotationFin(const wxArrayString& refs) const;
    double getProvDotationHao(const wxArrayString& refs) const;
    double getProvRepriseExp(const wxArrayString& refs) const;
    double getProvRepriseFin(const wxArrayString& refs) const;
    double getProvRepriseHao(const wxArrayString& refs) const;
    double getPmvcBrut(const wxArrayString& refs) const;
    double getPmvcAmort(const wxArrayString& refs) const;
    double getPmvcPrix(const wxArrayString& refs) const;

    // Recomputes, then tells whether total assets (line "BZ") equal total
    // liabilities (line "DZ") for the current year at the document's precision:
    // the balance-sheet control of the statements page (the rules' control of
    // the two totals, else the program's own), whose failure is logged in the
    // page's words. Missing rules or a missing line is a failure with its
    // message, never "balanced".
    bool integriteBilan();

    // A closing control of the rules ("controle", "lecture", "attente") that does
    // not hold over the last run, for the current year (0) or the year before (1).
    struct ControlFailure {
        int year = 0;
        // An equality: the two sides' first lines, and the first side's printed
        // value less the second's.
        wxString ref1, ref2;
        double difference = 0.0;
        // A reading: the accounts it names ("585 (300 000)", with their
        // balance): those its lines take other than once, those apart from the
        // statements that do not balance among themselves; and the lines.
        wxArrayString accounts;
        wxArrayString lines;
        // The message the statements page shows, in French: what differs, the
        // accounts with their titles and balances, the entries or the kind of
        // entry responsible and what to do.
        wxString text;
    };
    // The controls that fail over the last run, year by year, each equality
    // followed by the readings of its year.
    std::vector<ControlFailure> closingControls() const;
    // A state of the books the page tells beside the statements, not as a
    // disagreement: the result of earlier years the balance sheet holds beside
    // the year's until it is allocated ("attente"), for the current year (0) or
    // the year before (1).
    struct ClosingNote {
        int year = 0;
        wxString text;  // which years, the amount, where it is, the entry that clears it
    };
    std::vector<ClosingNote> closingNotes() const;

    // The rules as read (with their faults), and whether a statement section exists.
    const talStatementRules& getRules();
    bool hasStatementRules();

    // The results of the last run, in rule order.
    const std::vector<talReference>& getReferences() const { return m_references; }
    const std::vector<talAnnexeImmoLine>& getImmoLines() const { return m_immos; }
    const std::vector<talAnnexeAmortLine>& getAmortLines() const { return m_amorts; }
    const std::vector<talAnnexeProvLine>& getProvLines() const { return m_provs; }
    const std::vector<talAnnexePMVCLine>& getPMVCLines() const { return m_pmvcs; }

    // Values of the first line of a name at fiscal year k, 0 past its years: a
    // run reads the lines above the one it computes through them. A name no line
    // has is logged and gives 0. The list forms add the names in order. The filter
    // list and the flag change nothing (lines are computed).
    double getBrutByReference(const wxString& ref, int k, const wxArrayString& filters = wxArrayString(),
                              const bool& result = false) const;
    double getBrutByReference(const wxArrayString& refs, int k, const wxArrayString& filters = wxArrayString(),
                              const bool& result = false) const;
    double getAmortByReference(const wxString& ref, int k, const wxArrayString& filters = wxArrayString(),
                               const bool& result = false) const;
    double getAmortByReference(const wxArrayString& refs, int k, const wxArrayString& filters = wxArrayString(),
                               const bool& result = false) const;
    // Gross + depreciation.
    double getNetAmountByReference(const wxString& ref, int k, const wxArrayString& filters = wxArrayString(),
                                   const bool& result = false) const;
    double getEmploisByReference(const wxString& ref, int k, const wxArrayString& filters = wxArrayString(),
                                 const bool& result = false) const;
    double getEmploisByReference(const wxArrayString& refs, int k, const wxArrayString& filters = wxArrayString(),
                                 const bool& result = false) const;
    double getRessourcesByReference(const wxString& ref, int k, const wxArrayString& filters = wxArrayString(),
                                    const bool& result = false) const;
    double getRessourcesByReference(const wxArrayString& refs, int k, const wxArrayString& filters = wxArrayString(),
                                    const bool& result = false) const;
    // The account queries every line and annex line is computed with, over the
    // ledger as the last run's reset read it (talLedgerTotals): the accounts of
    // fiscal year k whose number begins with the prefix, in the income-statement
    // arrays (result true) or the balance-sheet arrays; 0 for a year either
    // family lacks. The list forms add the prefixes in order (an account matching
    // two counts twice). The year's debits and credits take the operations their
    // tags select.
    using Tags = talLedgerTotals::Tags;
    double getDebit(int k, const wxString& prefix, Tags tags, bool result) const;
    double getDebit(int k, const wxArrayString& prefixes, Tags tags, bool result) const;
    // Credit totals negated (zero or negative).
    double getCredit(int k, const wxString& prefix, Tags tags, bool result) const;
    double getCredit(int k, const wxArrayString& prefixes, Tags tags, bool result) const;
    // Signed balances (debit positive); with a side, only the accounts whose balance lies on it (2: all).
    double getSolde(int k, const wxString& prefix, bool result) const;
    double getSolde(int k, const wxArrayString& prefixes, bool result) const;
    double getSolde(int k, const wxString& prefix, talSoldeType side, bool result) const;
    // One side per prefix; lists of unequal length log "Erreur fatale 567" and give 0.
    double getSolde(int k, const wxArrayString& prefixes, const std::vector<talSoldeType>& sides, bool result) const;
    // The dividends paid in fiscal year k: the debits of 465, negated.
    double getDividende(int k) const;

private:
    void readRules();
    const talReference* findReference(const wxString& ref) const;
    double lookup(const wxString& ref, int k, double (talReference::*value)(int, const wxArrayString&) const,
                  const wxString& missing) const;

    void evaluate(const talStatementRule& rule, int years);
    // The balances a line reads, through the lines it adds: each prefix with its
    // side, +1 (added) or -1 (subtracted), whether it is read in the
    // income-statement arrays and whether it feeds a depreciation column; an
    // account is read as many times as the signs of the terms it matches add up to.
    struct BalanceTerm {
        wxString prefix;
        talSoldeType side;
        int sign;
        bool result;
        bool depreciation;
        // The term takes the account with that balance (by its side).
        bool takes(const wxString& number, double balance) const
        {
            const talSoldeType of = balance > 0 ? TAL_SOLDE_DEBIT : TAL_SOLDE_CREDIT;
            return (side == TAL_SOLDE_ZERO || side == of) && number.StartsWith(prefix);
        }
    };
    // How many times the terms read the account: the signs of those that take it, added.
    static int readCount(const std::vector<BalanceTerm>& terms, const wxString& number, double balance);
    void balanceTerms(const wxString& ref, int sign, std::vector<BalanceTerm>& terms, int depth = 0) const;
    const talStatementRule* findRule(const wxString& ref) const;
    // What the closing controls and notes say of year k (talClosingControls.cpp).
    double printedValue(const wxString& ref, int k) const;
    bool readsIncomeStatement(const talReadingControl& control) const;
    bool hasIncomeStatement(int k) const;
    wxString yearLabel(int k) const;
    std::unique_ptr<ControlFailure> equalityFailure(const talEqualityControl& control, int k) const;
    const talAwaitingResult* awaitingOf(const talEqualityControl& control) const;
    double awaitingAmount(const talAwaitingResult& awaiting, int k) const;
    wxString accountWords(const wxString& number, double balance) const;
    wxString accountTitle(const wxString& number, bool& inChart) const;
    wxString entriesWords(const wxString& number, int k) const;
    // The annex line of a rule, its earlier lines read from the list as it stands.
    talAnnexeImmoLine generateAnnexeImmoLine(const talAnnexRule& rule) const;
    talAnnexeAmortLine generateAnnexeAmortLine(const talAnnexRule& rule) const;
    talAnnexeProvLine generateAnnexeProvLine(const talAnnexRule& rule) const;
    talAnnexePMVCLine generateAnnexePMVCLine(const talAnnexRule& rule) const;

    wxXmlNode* m_referencesNode = nullptr;
    wxXmlNode* m_immobilisationsNode = nullptr;
    wxXmlNode* m_amortissementsNode = nullptr;
    wxXmlNode* m_provisionsNode = nullptr;
    wxXmlNode* m_pmvaluesNode = nullptr;
    talFileFormat* m_fso = nullptr;
    talGrandLivreData* m_ledger = nullptr;
    bool m_budget = false;

    std::unique_ptr<talStatementRules> m_rules;
    // The ledger's totals as the last reset read them.
    talLedgerTotals m_totals;

    std::vector<talReference> m_references;
    std::vector<talAnnexeImmoLine> m_immos;
    std::vector<talAnnexeAmortLine> m_amorts;
    std::vector<talAnnexeProvLine> m_provs;
    std::vector<talAnnexePMVCLine> m_pmvcs;
};
