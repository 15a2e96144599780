// The voucher form's grid as plain texts, and the rules the form applies to it:
// reading a typed amount, the totals and when they balance, the amount proposed
// on the counterpart row, the double-entry check, the required header fields and
// the entry that is stored. The form reads its grid into a talVoucher whenever
// one of these rules is needed; nothing here touches a window.
#pragma once

#include <cstddef>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "document/talArticle.h"

class talVoucherAccounts;

// Columns of the voucher grid.
enum talVoucherColumn : int {
    TAL_VOUCHER_ACCOUNT = 0,
    TAL_VOUCHER_WORDING = 1,
    TAL_VOUCHER_DEBIT = 2,
    TAL_VOUCHER_CREDIT = 3,
    TAL_VOUCHER_COLUMNS = 4
};

// One grid row as the user sees it. A row is a line when its account is not empty.
struct talVoucherRow {
    wxString account;
    wxString wording;
    wxString debit;
    wxString credit;

    const wxString& cell(int column) const;
    wxString& cell(int column);
};

// Where the form puts the cursor after an account was entered, and what it writes there.
struct talVoucherProposal {
    int column = TAL_VOUCHER_DEBIT;
    double amount = 0;   // written only when above 0
};

class talVoucher {
public:
    using Rows = std::vector<talVoucherRow>;

    talVoucher() = default;
    explicit talVoucher(Rows rows) : m_rows(std::move(rows)) {}

    Rows& rows() { return m_rows; }
    const Rows& rows() const { return m_rows; }

    // The amount a cell text stands for: blanks and the locale's grouping dropped,
    // commas read as the decimal point, then the longest leading decimal number;
    // 0 when the text begins with no number or the number is out of range.
    // "12abc" counts 12, "1 500,50" counts 1500.5.
    static double ConvertirSaisieEnDouble(wxString text);

    // The C-notation amount text stored for a cell: the amount as the document
    // stores it ("1 500,50" gives "1500.5"), else the number the cell counted for,
    // so that a document never holds an amount it cannot read ("12abc" gives
    // "12"); empty for an empty cell.
    static wxString storedAmount(const wxString& cell);
    // Why a typed amount cannot go into a cell (talReadEnteredAmount: not an
    // amount, too large, finer than the document's decimals); empty when it can.
    static wxString amountRefusal(const wxString& cell);

    // Sums of the debit and credit cells of every row, the last one included.
    double totalDebit() const;
    double totalCredit() const;
    // The same sums compared exactly: balanced when they are equal as decimals.
    bool isBalanced() const;

    // After an account was entered: the side that balances the grid and by how much
    // (the debit side and 0 when it already balances).
    talVoucherProposal proposeCounterpart() const;

    // When the cursor reaches a cell: true when the grid balances, the cell is an
    // amount cell and the account of its row is empty (blanks at the end cut):
    // the cursor then goes to that account cell first.
    bool shouldMoveToAccount(std::size_t row, int column) const;

    // The double-entry check of the form's OK. Every row but the last is examined,
    // and the last one too when it holds an account (whatever is stored is checked).
    // False, with the reasons appended to the text, when the grid may not be stored.
    bool isEquilibre(const talVoucherAccounts& usable, wxString& reasons) const;

    // The message for a missing journal, reference or description, in that order;
    // empty when all three are given.
    static wxString checkHeader(const wxString& journal, const wxString& reference,
                                const wxString& description);

    // The entry the form stores: value date from the form, record date today, one
    // line per amount the check counted on each row that holds an account.
    talArticle buildArticle(const wxString& journal, const wxString& reference,
                            const wxString& description, const wxDateTime& valueDate) const;

    // The journal the form proposes: the last one used, else the first (-1: none).
    static int defaultJournal(const wxArrayString& journals, const wxString& lastUsed);
    // The date the form proposes: the last date typed, or the working period's
    // end when that date lies outside the period.
    static wxDateTime defaultDate(const wxDateTime& lastTyped, const wxDateTime& periodStart,
                                  const wxDateTime& periodEnd);

    // The first row whose account cell is empty, or -1.
    long firstRowWithoutAccount() const;

    // Pre-fill of the amount dialog from the grid's totals: the side that would
    // balance them receives the difference; both stay empty when they balance.
    void amountPrefill(wxString& debit, wxString& credit) const;

    // Texts of the form.
    // "Total debit:" or "Total credit:" (translated) followed by the total, grouped.
    static wxString totalLabel(const wxString& caption, double total);
    // A balancing amount as written in a cell: no thousands separators.
    static wxString proposalText(double amount);
    // The question asked before a line of an activated account is removed.
    static wxString removalCaption(bool debit);
    // The amount is shown as every amount of the program.
    static wxString removalQuestion(const wxString& account, double amount, bool debit);

private:
    // Debit cells less credit cells of every row, exactly.
    talExactSum difference() const;

    Rows m_rows;
};
