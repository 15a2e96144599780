// The statement rules of an accounting system, read once from its conf.xml
// sections into plain lists the statements engine evaluates at every run.
//
// Section "references": tables of lines.
//   <table type="debit|credit|tafire" fromResultTable="true|false">
//     <element ref="BZ" report="..." fromResultTable="...">
//       <brut num="21" type_solde="debiteur|crediteur"/>   balance of the accounts 21...
//       <amort num="281"/>                                  into the depreciation (debit and funds-flow tables)
//       <minus_amort num="2845"/>                           out of it (an account under an amort prefix
//                                                           that belongs to another line)
//       <minus num=".." ref=".." flux_debit=".." flux_credit=".."/>
//       <sum ref=".." flux_debit=".." flux_credit=".."/>
//       <sum|minus cash_debit=".." cash_credit=".."/>        what the year's entries paid out (debit) and
//                                                           received (credit) in cash against the
//                                                           accounts (talCashMove): a line read so
//                                                           shows no operation without cash
//       <sum|minus noncash=".." against=".."/>               what the year's entries between an account
//                                                           read by cash and another moved without cash
//                                                           on the accounts against those of "against" (a list
//                                                           separated by blanks): debits less credits
//       <sum|minus settled=".." as=".."/>                    what the year's entries paid out less what they
//                                                           received in cash on a third-party account that
//                                                           settled what it was booked against on the
//                                                           accounts of "as" (a list separated by blanks)
//       <sum_old num=".." ref=".."/>                        previous year's balance (and, in a funds-flow
//                                                           table, the previous year's flows of line ref)
//       <opening num=".." type_solde=".."/> <minus_opening ../>  the balance at the year's opening: the book's
//                                                           opening balance, whatever its date, with the
//                                                           operations before the year (the side: at that time)
//       <var ref=".."/> <ratio ref1=".." ref2=".."/>
//       <net|minus_net|real_net|minus_real_net|real_net_old|minus_real_net_old ref=".."/>  funds-flow tables
//       <flux type="actif|passif" emplois="" ressources=""><brut num=".."/></flux>
//       <retreive><emplois target="dividende"/><ressources target="CAFG"/></retreive>
//     </element>
//   </table>
//   <controle egal="BZ DZ" moins=".." libelle=".."/>   a closing control: the two lines show
//                                           the same value (printed sides), the second
//                                           less the lines of "moins" if any (ZG = BX - DX)
//   <lecture lignes="BZ DZ" comptes="1 2 .." sauf=".." hors="9" libelle="le bilan"/>
//                                           a closing control: the lines, added, read
//                                           every account under the prefixes once
//                                           (each account by the side of its balance, in
//                                           the arrays of the first line); the accounts
//                                           under "hors" stand apart from the statements
//                                           and must balance among themselves; the label
//                                           says what the lines are, in words
//   <attente resultat="XI" bilan="CJ" comptes="13" benefice="11 121 465" perte="129"/>
//                                           the balance sheet's result line holds, beside
//                                           the year's result, the earlier years' result
//                                           awaiting its allocation: on the accounts of
//                                           "comptes", and on those of the income
//                                           statement (its reading's) not closed; an
//                                           entry to the accounts named clears it (a
//                                           profit to those of "benefice", a loss to
//                                           those of "perte")
//   <ouverte ligne="FE" comptes="19 28" libelle="la variation du passif circulant"/>
//                                           the cash a line reads against accounts
//                                           the forms give it no line for: the page
//                                           says, in a note, what it read and which
//                                           entries moved it; sens="payes" (or
//                                           "recus"): the cash paid (received)
//                                           alone; tableau: the table, in words
// Sections "immobilisations", "amortissements", "provisions", "pmvalues": one annex
// line per child element, <element ref=".."> with <compt num=".." type=".."/>,
// <sum ref=".."/> and (disposals) <minus ref=".."/>.
//
// References to other lines are checked here: a line sees only the lines above
// it (a lookup by name finds the first of a name), so a rule keeps only the names
// of lines above it and every lookup of a run finds its line. Every fault of the
// rules is logged once, when they are read, and kept in the list of errors; a
// rule that cannot be evaluated (a missing account number, a reference to a
// missing or later line) adds nothing.
#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "document/talAccount.h"
#include "reports/talReference.h"

class wxXmlNode;

// Account-number prefixes, each with the side its accounts must have (2: any side).
struct talPrefixRules {
    wxArrayString prefixes;
    std::vector<talSoldeType> sides;
    void add(const wxString& prefix, talSoldeType side)
    {
        prefixes.Add(prefix);
        sides.push_back(side);
    }
};

// One element of a table: how its line is computed. Lines are named by their
// references, each naming a line above it.
struct talStatementRule {
    wxString ref;
    talReferenceType side = TAL_REFERENCE_DEBIT;
    bool tafire = false;
    bool control = false;         // "control" in a debit or credit table
    bool fromResultTable = false; // account queries read the income-statement arrays
    wxArrayString report;         // the line it starts from, if any
    talPrefixRules brut, amort, minusAmort, minusNum, sumOldRef, sumOldNum, opening, minusOpening;
    wxArrayString sumFluxDebit, sumFluxCredit, minusFluxDebit, minusFluxCredit;
    wxArrayString sumCashDebit, sumCashCredit, minusCashDebit, minusCashCredit;
    // <sum|minus noncash=".." against=".. ..">: account prefix, counterpart prefix (one pair per counterpart).
    std::vector<std::pair<wxString, wxString>> sumNonCash, minusNonCash;
    // <sum|minus settled=".." as=".. ..">: third-party account prefix, counterpart prefix (one pair per counterpart).
    std::vector<std::pair<wxString, wxString>> sumSettled, minusSettled;
    wxArrayString fluxEmplois, fluxRessources;
    wxArrayString sum, minus, var, ratio1, ratio2;
    wxArrayString net, minusNet, realNet, minusRealNet, realNetOld, minusRealNetOld, sumOldLines;
    wxArrayString cafg;           // one entry per "CAFG" retrieval
    int dividendes = 0;           // number of "dividende" retrievals
};

// One annex line: account prefixes by kind and the earlier lines of its section
// it adds or subtracts. Kinds: fixed assets and depreciation use kind 0;
// provisions 0 operating, 1 financial, 2 HAO, the products through which
// they are reversed, 3 financial ("reprise_fin") and 4 HAO ("reprise_hao"),
// and the charges through which they are allowed, 5 financial
// ("dotation_fin") and 6 HAO ("dotation_hao"): with these, a line sorts the
// reversals and the allowances of its accounts by the product or the charge
// their entries took them through (talCounterMove), the rest being operating; disposals 0 gross ("brut"), 1 depreciation ("amort"),
// 2 price ("prix").
struct talAnnexRule {
    wxString ref;
    wxArrayString accounts[7];
    wxArrayString sum;
    wxArrayString minus;
};

// Closing controls of the statements (talReferenceManager::closingControls).
struct talEqualityControl {
    wxString ref1, ref2;
    wxArrayString less;  // "moins": lines subtracted from the second
    wxString label;      // what the two sides are, for the message
};
struct talReadingControl {
    wxArrayString lines;
    wxArrayString prefixes;
    wxArrayString excepted;  // "sauf": accounts under the prefixes left out
    wxArrayString apart;     // "hors": accounts apart from the statements, balanced among themselves
    wxString label;          // "libelle": what the lines are ("le bilan")
};
// The result of earlier years the balance sheet's result line holds until it
// is allocated.
struct talAwaitingResult {
    wxString result, balanceSheet;  // the income statement's result line, the balance sheet's
    wxArrayString carried;          // the accounts of the results carried to the next year (13)
    wxArrayString profit, loss;     // the accounts an allocation entry goes to
};

// A line that reads the cash moved against accounts the forms give no line.
struct talOpenReading {
    wxString line;
    wxArrayString prefixes;
    wxString label;  // what the line is, in words
    // The cash the line reads: 0 paid less received, 1 paid alone, 2 received alone.
    int direction = 0;
    wxString table;  // the table, in words ("le tableau des flux" when empty)
};

struct talStatementRules {
    bool hasReferences = false;
    std::vector<talStatementRule> lines;
    std::vector<talEqualityControl> equalities;
    std::vector<talReadingControl> readings;
    std::vector<talAwaitingResult> awaiting;
    std::vector<talOpenReading> openReadings;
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

