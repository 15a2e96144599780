// The opening-balance editor: one row per leaf account with its debit and credit
// opening amounts, the column totals and the balance date. Only a balanced sheet
// is accepted; save() writes it as the book's opening balance.
#pragma once

#include <vector>

#include <wx/dialog.h>
#include <wx/hashmap.h>

#include "chart/talOpeningSheet.h"

class talChartHost;
class talDatePickerCtrl;
class wxDataViewEvent;
class wxDataViewListCtrl;
class wxStaticText;

class talFirstBalanceDlg : public wxDialog {
public:
    talFirstBalanceDlg(wxWindow* parent, talChartHost& host, bool forecast);

    // Rows, date and totals from the book's opening balance as the document holds it now.
    void load();
    // Appends a row per leaf account under the node, with its opening amounts.
    void parcourtPrefixe(wxXmlNode* node);
    bool isEquilibre() const { return m_sheet.isEquilibre(); }
    // Writes the sheet as the opening balance (nothing, with a warning, when
    // unbalanced); false when the user would not date it so (entries left before
    // it), the sheet to be shown again.
    bool save();

    // What the editing of an amount cell does: the start moves an empty side's row
    // there; the end stores an accepted amount or refuses it (message, empty cell).
    void beginEdit(unsigned row, unsigned column);
    bool endEdit(unsigned row, unsigned column, const wxString& text);

    wxDataViewListCtrl* getList() const { return m_list; }
    talDatePickerCtrl* getDateCtrl() const { return m_date; }
    wxStaticText* getTotalDebitLabel() const { return m_totalDebit; }
    wxStaticText* getTotalCreditLabel() const { return m_totalCredit; }
    const talOpeningSheet& getSheet() const { return m_sheet; }

    // Whether an amount differs from what the book held when the sheet was loaded.
    bool hasTypedAmounts() const;
    // The text a key typed on a selected cell starts its editor with ("" once given).
    wxString takeTypedStart();

private:
    // Annuler, Échap and the close box: asks first when amounts were typed.
    void onCancel(wxCommandEvent& event);
    // A key that starts an amount, typed on the list outside an editor, edits
    // the selected row's cell (the clicked amount column, else the row's side).
    void onCharHook(wxKeyEvent& event);
    void onEditSolde(wxDataViewEvent& event);
    void onEndEditSolde(wxDataViewEvent& event);
    void onValueChanged(wxDataViewEvent& event);
    void showTotals();
    // The note on the balances kept without a row.
    void showKept();
    // The columns as wide as their texts and the list as high as its rows, within the screen.
    void fitColumns();
    // The list's cells of a row as the sheet holds them.
    void showRow(unsigned row);

    wxDataViewListCtrl* m_list = nullptr;
    talDatePickerCtrl* m_date = nullptr;
    wxStaticText* m_totalDebit = nullptr;
    wxStaticText* m_totalCredit = nullptr;
    wxStaticText* m_keptNote = nullptr;
    talChartHost& m_host;
    bool m_forecast;
    wxStringToStringHashMap m_debit;
    wxStringToStringHashMap m_credit;
    talOpeningSheet m_sheet;
    std::vector<talOpeningSheet::Row> m_loaded;
    wxString m_typedStart;

    wxDECLARE_EVENT_TABLE();
};
