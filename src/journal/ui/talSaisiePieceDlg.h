// The voucher form ("SAISIR_PIECE"): one complete entry typed as a grid of
// lines (account, wording, debit, credit), checked for double entry and stored
// in the chosen journal. After each stored entry it asks whether to clear the
// grid, keep it for a similar entry, or close. The grid's rules are talVoucher's.
#pragma once

#include <memory>

#include <wx/dialog.h>
#include <wx/treelist.h>

#include "journal/talVoucher.h"
#include "document/talVoucherAccounts.h"
#include "journal/ui/talSaisiePieceValidator.h"

class talDatePickerCtrl;
class talTreeCtrlBase;
class talTreeEvent;
class talDocument;
class talEntryDialogHost;
class wxChoice;
class wxGrid;
class wxGridEvent;
class wxListCtrl;
class wxListEvent;
class wxStaticText;
class wxTextCtrl;

class talSaisiePieceDlg : public wxDialog {
public:
    // The flag is not used. Without a host the main window's is used.
    talSaisiePieceDlg(wxWindow* parent, talDocument* document, bool flag, talEntryDialogHost* host = nullptr);
    ~talSaisiePieceDlg() override;

    // An account activated in the usable-accounts list, in the chart tree, or by
    // number: removes its lines on request, else adds lines through the amount dialog.
    void onCompteActivated(wxListEvent& event);
    void onCompteActivated(wxTreeListEvent& event);
    void onCompteActivated(talTreeEvent& event);
    void onCompteActivated(const wxString& account);

    void onCellChanging(wxGridEvent& event);
    void onCellChanged(wxGridEvent& event);
    void onGridSelectCell(wxGridEvent& event);
    void onGridSize(wxSizeEvent& event);

    // Recomputes the totals, writes them in green when they balance, else red;
    // true when they balance.
    bool MettreAjourTotauxEtStyles();
    // The double-entry check; false with the reasons appended to the text.
    bool isEquilibre(wxString& reasons);
    // The OK step after the check: required fields, storing, the next question.
    bool TransferDataFromWindow() override;
    // Stores the entry in the chosen journal; false (logged) when it could not be stored.
    bool save();

    // The grid as texts.
    talVoucher readGrid() const;

    wxGrid* getGrid() const { return m_grid; }
    wxChoice* getJournalChoice() const { return m_journalChoice; }
    talDatePickerCtrl* getDateCtrl() const { return m_dateCtrl; }
    wxTextCtrl* getReferenceCtrl() const { return m_referenceCtrl; }
    wxTextCtrl* getDescriptionCtrl() const { return m_descriptionCtrl; }
    wxStaticText* getTotalDebitLabel() const { return m_totalDebitLabel; }
    wxStaticText* getTotalCreditLabel() const { return m_totalCreditLabel; }
    wxListCtrl* getAccountsList() const { return m_accountsList; }
    wxTreeListCtrl* getAccountsTree() const { return m_treeList; }
    const talVoucherAccounts& getUsableAccounts() const { return m_usable; }
    double getTotalDebit() const { return m_totalDebit; }
    double getTotalCredit() const { return m_totalCredit; }

private:
    void buildLayout();
    // The title of an account in the chart (its longest existing prefix's).
    wxString accountTitle(const wxString& account);
    // The usable accounts of the chart as it is now.
    talVoucherAccounts usableAccounts();
    // Writes an activated account's line in the first row without account.
    void addActivatedLine(const wxString& account, const wxString& amount, bool debit);
    void appendRow();
    // The journal chosen, or empty.
    wxString selectedJournal() const;

    talDatePickerCtrl* m_dateCtrl = nullptr;
    wxStaticText* m_totalDebitLabel = nullptr;
    wxStaticText* m_totalCreditLabel = nullptr;
    talDocument* m_document = nullptr;
    wxGrid* m_grid = nullptr;
    wxChoice* m_journalChoice = nullptr;
    wxTextCtrl* m_descriptionCtrl = nullptr;
    wxTextCtrl* m_referenceCtrl = nullptr;
    talVoucherAccounts m_usable;
    wxListCtrl* m_accountsList = nullptr;
    std::unique_ptr<talTreeCtrlBase> m_tree;
    wxTreeListCtrl* m_treeList = nullptr;
    talSaisiePieceValidator m_validator;
    double m_totalDebit = 0;
    double m_totalCredit = 0;
    std::unique_ptr<talEntryDialogHost> m_ownHost;
    talEntryDialogHost* m_host = nullptr;

    wxDECLARE_EVENT_TABLE();
};
