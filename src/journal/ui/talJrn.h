// The journal page: one per journal, a child of the main window's page area.
// Its "Edit" tab is a splitter with the entry table on the left and a side book
// (the chart of accounts as a tree, the attribute grid) on the right; its "View"
// tab shows the printable journal (made when first shown).
//
// The page's logic is talJrnPage (display-free); this window adds the widgets,
// turns their events into the page's operations and answers its questions with
// dialogs. The main window reaches it as a talPageBase (page commands), the
// journal list as a talJournalPage, and it reaches the main window through
// talJrnHost.
#pragma once

#include <memory>

#include <wx/choicebk.h>
#include <wx/dialog.h>
#include <wx/font.h>

#include "journal/talJrnPage.h"
#include "page/talPageBase.h"

class talArticleModel;
class talDatePickerCtrl;
class talJrnView;
class talPAttributView;
class talSplitterWindow;
class talTreeCtrlBase;
class talTreeEvent;
class wxBoxSizer;
class wxDataViewCtrl;
class wxDataViewColumn;
class wxDataViewEvent;
class wxStaticText;
class wxTreeListCtrl;
class wxTreeListEvent;
class wxBookCtrlEvent;
class wxHtmlEasyPrinting;

class talJrn : public wxChoicebook, public talPageBase, public talJrnPage {
public:
    // Window ids of the entry table, the chart tree and the attribute grid.
    enum { ID_TABLE = 2174, ID_CHART = 2100, ID_ATTRIBUTES = 2175 };

    talJrn(wxWindow* parent, talJrnData& data, bool budget, talJrnHost* host);
    ~talJrn() override;

    // The keyboard goes to what the tab shown holds: the entries of « Édition »
    // (the main window gives it to the page once a dialog or the print preview goes).
    void SetFocus() override;

    // talPageBase. On « Édition »: left and right move the cell edited, up
    // and down scroll the entries by a step of the scroll bar, « prec » and
    // « suiv » by a screen, and the zoom makes the table's text larger or
    // smaller; on « Vue », what a web page does.
    void mooveLeft() override;
    void mooveRight() override;
    void zoom(bool in) override;
    void go(bool up) override;
    void goPS(const wxString& direction) override;
    void onDateChanged() override;
    void onStartDateChanged() override;
    void onDelete() override;
    void onCut() override { cutArticle(); }
    void onCopy() override { copyArticle(); }
    void onPaste() override { pasteArticle(); }
    void onProperties() override;
    void onRightPanel() override;
    void onAccounts() override;
    // "Edit" shown: the printable journal through the application's HTML printer
    // (flag: preview); "View" shown: the web page's own printing.
    void print(bool flag) override;
    // The preview of what the same tab prints.
    void printPreview() override;
    // Posting drops the entries without lines, the one a new entry is typed on
    // among them: the page on screen shows its rows again at once.
    void regularize(talArticleArray& entries, const wxString& filter) override;
    // A journal renamed: the page's heading and the label it is shown under follow.
    void setName(const wxString& name) override;

    // The application's HTML printer (the application object sets it at start).
    static void setHtmlPrinter(wxHtmlEasyPrinting* printer);
    talJrnView* getJournalView() const { return m_view; }

    // The page is shown (the find-entries dialog): refills the chart tree and rebuilds.
    virtual void goingToShow(const wxString& label);
    // Fills the chart tree from the document's chart (talFrame::createAccountsTree).
    void fillChartTree();

    // The account tree's account activation (also what a double click does).
    void onActivate(talTreeEvent& event);

    wxDataViewCtrl* getTable() const { return m_table; }
    wxTreeListCtrl* getChartTree() const { return m_chartTree; }
    talPAttributView* getAttributeGrid() const { return m_grid; }
    talSplitterWindow* getSplitter() const { return m_splitter; }
    talArticleModel* getArticleModel() const { return m_model; }
    // Beside the tab choice: the journal's name and the current entry's piece number.
    wxString getHeading() const;

    // The value-date dialog of an expanded date row's label.
    class talDateModifyDialog : public wxDialog {
    public:
        talDateModifyDialog(wxWindow* parent, const wxDateTime& date);
        wxDateTime getEnteredDate() const;
        talDatePickerCtrl* getDateField() const { return m_date; }
        // OK takes the date as typed; a text that is no date keeps the dialog open.
        bool TransferDataFromWindow() override;

    private:
        wxStaticText* m_prompt = nullptr;
        talDatePickerCtrl* m_date = nullptr;
        wxBoxSizer* m_mainSizer = nullptr;
        wxBoxSizer* m_rowSizer = nullptr;
    };

protected:
    // talJrnPage's window side.
    bool isShownPage() const override;
    int askYesNoCancel(const wxString& caption, const wxString& text) override;
    bool askYesNoDefaultNo(const wxString& caption, const wxString& text) override;
    bool askStoreOutsideYears(const wxString& caption, const wxString& question) override;
    bool askAmount(const wxString& caption, const wxString& message, wxString& answer) override;
    bool askDebitOrCredit(const wxString& account, const wxString& debitPrefill, const wxString& creditPrefill,
                          wxString& debit, wxString& credit) override;
    bool askValueDate(const wxDateTime& initial, wxDateTime& entered) override;
    void viewSelect(talArticleModelBase* row) override;
    void viewExpand(talArticleModelBase* row) override;
    void viewEnsureVisible(talArticleModelBase* row) override;
    void viewShowArticle(talArticle* entry) override;
    void viewShowMouvement(talMouvement* line, talArticle* entry) override;
    void viewDispose() override;
    void viewRebuilt() override;

private:
    void initialize();
    wxDataViewColumn* columnOfModel(int modelColumn) const;
    void moveEditColumn(bool right);
    // The "View" tab's page when that tab is shown, else null.
    talJrnView* shownView() const;
    // Scrolls the entries by steps of the scroll bar (a step, or a screen when page).
    void scrollTable(int steps, bool page);
    // The table's text and fixed columns at the zoom asked.
    void applyZoom();
    // Shows the side book on one of its pages, or hides/shows it when that page is forward.
    void showSidePage(wxWindow* page);

    void onActivateList(wxTreeListEvent& event);
    void onModifyingValue(wxDataViewEvent& event);
    void onValueChanged(wxDataViewEvent& event);
    void onEndEditing(wxDataViewEvent& event);
    void onSelectionChanged(wxDataViewEvent& event);
    void onHeaderClic(wxDataViewEvent& event);
    void onCollapsing(wxDataViewEvent& event);
    void onExpanding(wxDataViewEvent& event);
    void onContextMenu(wxDataViewEvent& event);
    void onEditingText(wxCommandEvent& event);
    void onPageChanged(wxBookCtrlEvent& event);
    // Shows the printable journal in the "View" tab, making its web page first.
    void showJournalView();
    void updateHeading();
    void fitLabelColumn();
    // The table and the side panel within the page as it is now, then the columns.
    void fitToPage();

    talSplitterWindow* m_splitter = nullptr;
    wxDataViewCtrl* m_table = nullptr;
    talArticleModel* m_model = nullptr;
    wxChoicebook* m_sideBook = nullptr;
    wxTreeListCtrl* m_chartTree = nullptr;
    std::unique_ptr<talTreeCtrlBase> m_tree;
    talPAttributView* m_grid = nullptr;
    wxWindow* m_viewPage = nullptr;
    talJrnView* m_view = nullptr;
    wxStaticText* m_heading = nullptr;
    int m_editColumn = 0;
    int m_accountWidth = 0;
    int m_labelWidth = 0;
    int m_amountWidth = 0;
    int m_sidePanelWidth = 0;
    double m_zoom = 1.0;
    wxFont m_tableFont;   // at zoom 1

    wxDECLARE_EVENT_TABLE();
};
