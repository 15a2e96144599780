// The trial-balance text file: one account a line, fields split at every
// separator outside double quotes (a quoted field read as a spreadsheet writes
// it: the separator inside is a plain character, two double quotes are one; a
// "\" is a plain character), each trimmed: number (digits only, no longer than a
// chart takes), title (one apostrophe less before a text guarded from
// spreadsheets, as the exports write it), then opening
// balance, movements and closing balance, each as debit and credit. Fields past
// the eighth are ignored, missing ones are empty. Only the lines of the file's
// accounts are rows: a line whose number begins other lines' and whose amounts
// are the sum of theirs is a group total (60 above 601 and 602), listed apart;
// one whose amounts are not is an account of its own (601 beside 6011); one
// that sums them in some columns only is doubtful, kept apart for the import
// to ask about.
//
// talParseTrialBalance is pure over the text (no log, no document), so that the
// whole file is understood before anything is written.
#pragma once

#include <cstddef>
#include <vector>

#include <wx/string.h>

#include "document/talModelRules.h"
#include "document/talMouvement.h"

// Index of an amount field in a row (fields 3 to 8 of the line).
enum talTrialBalanceField {
    TAL_TB_OPENING_DEBIT = 0,
    TAL_TB_OPENING_CREDIT,
    TAL_TB_MOVEMENT_DEBIT,
    TAL_TB_MOVEMENT_CREDIT,
    TAL_TB_CLOSING_DEBIT,
    TAL_TB_CLOSING_CREDIT,
    TAL_TB_AMOUNTS
};

struct talTrialBalanceRow {
    std::size_t line = 0;   // 1 for the first line of the file
    wxString number;
    wxString title;
    double amounts[TAL_TB_AMOUNTS] = {};   // 0 for an empty field
    wxString texts[TAL_TB_AMOUNTS];        // the amounts in C notation, empty for an empty field
};

struct talTrialBalanceText {
    // The file's lines: a line break at its end starts no line.
    std::size_t lineCount = 0;
    std::vector<talTrialBalanceRow> rows;
    // Non-blank lines that are no account line, as written.
    std::vector<wxString> ignored;
    // Account lines left out whole for a number longer than a chart takes
    // (talAccountNumberRefusal) or an amount field that is refused
    // (talReadEnteredAmount), each told with its line, account, field and reason.
    std::vector<wxString> refused;
    // Lines read as group totals and left out of the rows ("ligne 3, compte 40"):
    // their number begins other lines', whose amounts they add up.
    std::vector<wxString> totals;
    // Lines that head others and add up their amounts in some columns and not in
    // others: a total or an account, which the file cannot tell. Not in the rows.
    std::vector<talTrialBalanceRow> doubtful;
    // "Le compte 401 figure sur plusieurs lignes …": an account of several rows
    // (they are added together).
    std::vector<wxString> repeated;
};

// How the summary and the questions name a line: "ligne 3, compte 40".
wxString talTrialBalanceLineName(const talTrialBalanceRow& row);

// An account line's number: base-10 digits only, at least one.
bool talIsWholeNumber(const wxString& text);

// An amount field as every typed or imported amount is read (talReadEnteredAmount):
// C or French notation, blanks and grouping marks removed, read whole, within the
// bounds amounts are held in and the document's decimals; blank when empty.
talEnteredAmount talReadTrialBalanceAmount(const wxString& field);

talTrialBalanceText talParseTrialBalance(const wxString& text, char separator);

// What an import takes of the rows. elements: 0 opening balances and movements,
// 1 opening balances, 2 movements, 3 closing balances.
struct talTrialBalanceLines {
    // Opening (or, for elements 3, closing) balances: one line per account, the
    // account's rows added and netted (none when they cancel out).
    talMouvementObjContainer opening;
    // Movements: one debit and one credit line per account at most, its rows added.
    talMouvementObjContainer movements;
    double totals[TAL_TB_AMOUNTS] = {};   // the columns as read, before netting
};

talTrialBalanceLines talTrialBalanceLinesOf(const talTrialBalanceText& text, int elements);

// The lines taken account by account, in the order each account first appears,
// amounts in C notation (a line's own text when it alone makes the amount):
// netted, one line per account, its debits less its credits, exactly, on the
// greater side (none when they cancel out); else one line per account and side,
// that side's lines added. Lines without amount are left out.
talMouvementObjContainer talLinesByAccount(const talMouvementObjContainer& lines, bool netted);
