// The statement rules of an accounting system, read once from its conf.xml
// sections into plain lists the statements engine evaluates at every run.
//
// Section "references": tables of lines.
//   <table type="debit|credit|tafire" fromResultTable="true|false">
//     <element ref="BZ" report="..." fromResultTable="...">
//       <brut num="21" type_solde="debiteur|crediteur"/>   balance of the accounts 21...
//       <amort num="281"/>                                  into the depreciation (debit and funds-flow tables)
//       <minus num=".." ref=".." flux_debit=".." flux_credit=".."/>
//       <sum ref=".." flux_debit=".." flux_credit=".."/>
//       <sum_old num=".." ref=".."/>                        previous year's balance (and, in a funds-flow
//                                                           table, the previous year's flows of line ref)
//       <opening num=".." type_solde=".."/> <minus_opening ../>  the balance at the year's opening: the book's
//                                                           opening balance, whatever its date, with the
//                                                           operations before the year (the side: at that time)
//       <var ref=".."/> <ratio ref1=".." ref2=".."/>
//       <net|minus_net|real_net|minus_real_net|real_net_old|minus_real_net_old ref=".."/>  funds-flow tables
//       <flux type="actif|passif" emplois="" ressources=""><brut num=".."/></flux>
//       <retreive><emplois target="dividende"/><ressources target="CAFG"/></retreive>
// Sections "immobilisations", "amortissements", "provisions", "pmvalues": one annex
// line per child element, <element ref=".."> with <compt num=".." type=".."/>,
// <sum ref=".."/> and (disposals) <minus ref=".."/>.
//
// References to other lines are resolved here: a line sees only the lines above
// it (the first of a name). Every fault of the rules is logged once, when they
// are read, and kept in the list of errors; a rule that cannot be evaluated
// (a missing account number, a reference to a missing or later line) adds nothing.
#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "document/talAccount.h"
#include "reports/talReference.h"

class wxXmlNode;

// An account-number prefix and the side its accounts must have (2: any side).
struct talPrefixRule {
    wxString prefix;
    talSoldeType side = TAL_SOLDE_ZERO;
};

// One element of a table: how its line is computed. Line references are indexes
// into the lines read before it.
struct talStatementRule {
    wxString ref;
    int table = 0;
    talReferenceType side = TAL_REFERENCE_DEBIT;
    bool tafire = false;
    bool control = false;         // "control" in a debit or credit table
    bool fromResultTable = false; // account queries read the income-statement arrays
    int report = -1;              // the line it starts from, or -1
    std::vector<talPrefixRule> brut, amort, minusNum, sumOldRef, sumOldNum, opening, minusOpening;
    std::vector<wxString> sumFluxDebit, sumFluxCredit, minusFluxDebit, minusFluxCredit;
    std::vector<wxString> fluxEmplois, fluxRessources;
    std::vector<int> sum, minus, var, ratio1, ratio2;
    std::vector<int> net, minusNet, realNet, minusRealNet, realNetOld, minusRealNetOld, sumOldLines;
    std::vector<int> cafg;        // one entry per "CAFG" retrieval, the line it reads
    int dividendes = 0;           // number of "dividende" retrievals
};

struct talStatementTable {
    wxString type;  // as written in the rules
    int firstLine = 0;
    int lineCount = 0;
};

// One annex line: account prefixes by kind and the earlier lines it adds or subtracts.
// Kinds: fixed assets and depreciation use kind 0; provisions 0 operating, 1
// financial, 2 HAO, and the products through which they are reversed, 3 financial
// ("reprise_fin") and 4 HAO ("reprise_hao"): with these, a line sorts its reversals
// by the product that took them, the rest being operating; disposals 0 gross
// ("brut"), 1 depreciation ("amort"), 2 price ("prix").
struct talAnnexRule {
    wxString ref;
    std::vector<wxString> accounts[5];
    std::vector<int> sum;
    std::vector<int> minus;
};

struct talStatementRules {
    bool hasReferences = false;
    std::vector<talStatementTable> tables;
    std::vector<talStatementRule> lines;
    std::vector<talAnnexRule> immobilisations;
    std::vector<talAnnexRule> amortissements;
    std::vector<talAnnexRule> provisions;
    std::vector<talAnnexRule> pmvalues;
    // Every fault found, as logged.
    wxArrayString errors;
};

// Reads the five sections (each may be null: its absence is reported).
talStatementRules talReadStatementRules(wxXmlNode* references, wxXmlNode* immobilisations,
                                        wxXmlNode* amortissements, wxXmlNode* provisions, wxXmlNode* pmvalues);

enum class talAnnexSection { immobilisations, amortissements, provisions, pmvalues };
// One child of an annex section read as the section reads it (its faults
// logged), its "sum" and "minus" names resolved among the lines named so far
// (lineRefs: their references in order; the first of a name is the one found).
talAnnexRule talReadAnnexRule(const wxXmlNode* node, talAnnexSection section, const wxArrayString& lineRefs);
