// The opening-balance sheet without its window: one row per leaf account of the
// chart (number, title, debit and credit cells as the user typed them in the
// current locale), the balances the book holds on accounts that are no leaf of
// the chart (kept as they are: saving the sheet never drops them), the two
// column totals, the balanced rule and the lines saved.
#pragma once

#include <vector>

#include <wx/hashmap.h>
#include <wx/string.h>

#include "document/talMouvement.h"

class wxXmlNode;

class talOpeningSheet {
public:
    enum Column { NUMBER = 0, TITLE = 1, DEBIT = 2, CREDIT = 3 };
    struct Row {
        wxString number;
        wxString title;
        wxString debit;
        wxString credit;
    };
    // A balance the sheet does not list: its account, side and amount in C notation.
    struct Kept {
        wxString number;
        bool debit;
        wxString amount;
    };

    // Appends a row per leaf account under the node (the node itself never gives
    // one), depth first in document order, each number once (the chart's leaf
    // walk, talChartOfAccounts::parcourtPrefixe), with the amounts of the two
    // maps (account number -> amount text).
    void parcourtPrefixe(const wxXmlNode* node, const wxStringToStringHashMap& debit,
                         const wxStringToStringHashMap& credit);
    // Keeps the amounts of the two maps whose account no row lists (an account
    // with sub-accounts, or one the chart lacks), by number then side.
    void keepUnlisted(const wxStringToStringHashMap& debit, const wxStringToStringHashMap& credit);
    void clear()
    {
        m_rows.clear();
        m_kept.clear();
    }
    const std::vector<Kept>& kept() const { return m_kept; }

    const std::vector<Row>& rows() const { return m_rows; }
    std::size_t size() const { return m_rows.size(); }
    const wxString& cell(std::size_t row, Column column) const;

    // Column totals: each cell that reads as an amount, and the kept balances.
    double totalDebit() const;
    double totalCredit() const;
    // Balanced when the totals are equal, compared exactly as decimals.
    bool isEquilibre() const;

    // Starting to type into an empty amount cell moves the row to that side: the other cell is emptied.
    void startEdit(std::size_t row, Column column);
    // Stores a typed amount; a text that is no amount, an amount finer than the
    // document's decimals or beyond what amounts hold (talReadEnteredAmount), or a
    // negative amount, is refused with its message (the cell is left empty) and
    // gives false.
    bool setAmount(std::size_t row, Column column, const wxString& text, wxString& message);

    // The lines the sheet stands for, in row order: a debit line for a debit cell, a
    // credit line for a credit cell (both when the row shows both), amounts in C
    // notation; then the kept balances.
    talMouvementObjContainer lines() const;

private:
    double total(Column column) const;

    std::vector<Row> m_rows;
    std::vector<Kept> m_kept;
};
