// The chart setup dialog: the chart as a tree, the free sub-account numbers of the
// selected account, adding a sub-account with its title, renaming and deleting
// (the accounting system's protected accounts and the accounts in use are kept).
//
// The dialog edits a copy of the chart: OK's applyChanges puts the copy in the
// document (marking it modified), Cancel's discardChanges drops it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/imaglist.h>

class talChartHost;
class talTreeCtrlBase;
class talTreeEvent;
class talTreeItem;
class wxButton;
class wxChoice;
class wxMenu;
class wxTextCtrl;
class wxTreeListCtrl;
class wxTreeListEvent;
class wxXmlNode;

enum {
    TAL_ID_PLAN_TREE = 2200,
    TAL_ID_PLAN_TITLE = 2201,
    TAL_ID_PLAN_ADD = 2202,
    TAL_ID_PLAN_RENAME = 2203,
    TAL_ID_PLAN_DELETE = 2204,
};

class talPlanSetupDialog : public wxDialog {
public:
    talPlanSetupDialog(wxWindow* parent, talChartHost& host);
    ~talPlanSetupDialog() override;

    // Fills the tree from the dialog's copy of the chart.
    void initialize();
    // The free numbers under the event's item, or under the selection.
    void onChangeSelection(talTreeEvent& event);
    void updateAccountList();
    void onPopup(talTreeEvent& event);
    void onAdd(wxCommandEvent& event);
    void onRename(wxCommandEvent& event);
    void onDelete(wxCommandEvent& event);

    // True when the system's configuration lets the account go (logged otherwise).
    bool canSuppress(const wxString& number);
    // The edits made so far, kept for the account change hooks; each gives true.
    bool addAccount(const wxString& number, const wxString& title, const wxString& parentNumber);
    bool renameAccount(const wxString& number, const wxString& title);
    bool deleteAccount(const wxString& number);
    bool hasChanges() const { return !m_edits.empty(); }

    // OK: the edited chart replaces the document's, then each edit is told to the
    // host's account change hook, in the order made (which marks the document
    // modified). Cancel: the edits are dropped (the dialog shows the document's
    // chart again).
    void applyChanges();
    void discardChanges();

    // For tests and screenshots.
    wxTreeListCtrl* getTreeList() const { return m_treeList; }
    talTreeCtrlBase* getTree() const { return m_tree.get(); }
    wxChoice* getNumberChoice() const { return m_numbers; }
    wxTextCtrl* getTitleCtrl() const { return m_title; }
    // The copy the dialog edits.
    wxXmlNode* getWorkingChart() const { return m_work.get(); }

private:
    void onChangeSelectionList(wxTreeListEvent& event);
    void onPopupList(wxTreeListEvent& event);
    // Annuler, Échap or the close box: the edits go only once the user agreed.
    void onCancel(wxCommandEvent& event);
    // The candidates under the item; problem: what to log when it carries no account.
    // The dialog's copy of the document's chart, with nothing changed yet.
    void copyChart();
    // The accounts' column as wide as its longest label at its depth, the tree
    // as wide as the column and twenty rows high, within the screen.
    void fitToContent();
    void fillNumbers(const talTreeItem& item, const char* problem);
    // A leaf that carries entry lines or an opening balance: true when the user
    // still wants to give it a sub-account.
    bool confirmSubAccount(const wxXmlNode* parent);

    talChartHost& m_host;
    std::unique_ptr<wxXmlNode> m_work;
    // The hook calls of the edits made on the copy, for when OK puts it in the document.
    std::vector<std::function<bool(talChartHost&)>> m_edits;
    wxTreeListCtrl* m_treeList = nullptr;
    std::unique_ptr<talTreeCtrlBase> m_tree;
    wxChoice* m_numbers = nullptr;
    wxArrayString m_candidates;
    wxTextCtrl* m_title = nullptr;
    wxButton* m_add = nullptr;
    std::unique_ptr<wxMenu> m_menu;
    wxImageList m_images;

    wxDECLARE_EVENT_TABLE();
};
