// The main window of the open document. It is wiring around parts that stand
// alone: the UI description and ribbon builder (ribbon, menus, panel toolbars),
// the command table (every click ends in clicBtn), the page area, the period
// toolbar with the working-period rules, document loading, and the accounting
// controller, which it creates, owns and serves as host.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/cmndata.h>
#include <wx/docview.h>
#include <wx/imaglist.h>

#include "document/talAccountingHost.h"
#include "document/talMouvement.h"
#include "document/ui/talDocumentWindow.h"
#include "frame/talCommandTarget.h"
#include "frame/talPeriodHost.h"
#include "frame/ui/talReportPages.h"
#include "journal/talJrnHost.h"
#include "page/talReportHost.h"
#include "ribbon/talSIdMap.h"

class talAccounting;
class talCageControl;
class talDatePickerCtrl;
class talDocument;
class talGrandLivreData;
class talInstanceChooser;
class talJournal;
class talJrnPage;
class talPageArea;
class talPageBase;
class talReportPage;
class wxAuiManager;
class wxAuiPaneInfo;
class wxAuiToolBar;
class wxBoxSizer;
class wxDateEvent;
class wxFindDialogEvent;
class wxFindReplaceData;
class wxGauge;
class wxMenu;
class wxMenuBar;
class wxMenuItem;
class wxRibbonBar;
class wxRibbonButtonBarEvent;
class wxRibbonPanelEvent;
class wxStatusBar;
class wxSysColourChangedEvent;
class wxWebViewEvent;
class wxRibbonBarEvent;
class wxXmlDocument;
class wxXmlNode;

using talMenuMap = std::unordered_map<wxString, wxMenuBar*>;

class talFrame : public wxDocParentFrame,
                 public talDocumentWindow,
                 public talCommandTarget,
                 public talPeriodHost,
                 public talReportHost,
                 public talAccountingHost,
                 public talJrnHost {
public:
    talFrame(wxDocManager* manager, wxFrame* parent, wxWindowID id, const wxString& title,
             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
             long style = wxDEFAULT_FRAME_STYLE, const wxString& name = "frame");
    ~talFrame() override;

    // The documents' window factory: a main window for a document being opened.
    static talDocumentWindow* makeDocumentWindow(wxDocManager* manager);

    // Enabled again once a modal dialog, a message or the print preview has
    // gone: the page shown takes the keyboard when no window holds it.
    bool Enable(bool enable = true) override;
    void takeKeyboardFocus();

    // Second stage, called once by the document after setDoc: loads the
    // document, creates the controller, docks the period toolbar and builds the
    // ribbon and menus. False when the document or the controller is missing.
    bool initialize() override;

    wxFrame* getFrameWindow() override { return this; }
    void setDoc(talDocument* document) override { doc = document; }
    talDocument* getDoc() const { return doc; }
    // The document closed: the controller goes, the window follows.
    void documentClosed(talDocument* document) override;

    // Loading the document into the program-wide state (with its repairs).
    bool loadData();
    // The document's "exercice" element, or null (logged).
    wxXmlNode* getExerciceNode();
    // Reads the document again from its file in a new window; false when it did not open.
    bool onRevertToSaved() override;

    talAccounting* getRDavove() const override { return rDavove.get(); }
    talJournal* getJournal(bool forecast);

    wxAuiManager* getWindowManager() const;
    talPageArea* getPageArea() const { return mainWindow; }
    talCageControl* getCageControl() const { return cageControl; }
    wxRibbonBar* getRibbon() const { return ribbon; }
    wxMenuBar* getMenuBar(const wxString& ui) const;
    const talSIdMap& getCommandMap() const { return commandMap; }
    const talSIdMap& getLabelMap() const { return labelMap; }
    wxImageList* getTreeImages() const { return treeImages; }
    // The document's file name; "Document invalide" and empty without a document.
    wxString getDocumentName() override;

    void updateTitle(const wxString& label) override;
    void displayNonEqInfo() override;
    void resetEqInfo() override;
    void displayNoCommentInfo() override;
    void resetCommentInfo() override;
    bool enableButtons(bool enable) override { return enable; }
    void setupEditors() override;
    void showMenuBar(bool show);
    void showHideMenuBar();
    void changeSkin();
    bool setupUINode();
    void loadUI();

    // Every command id ends here.
    void clicBtn(int id);

    // Pages.
    void selectPage(wxWindow* page, const wxString& label, const wxString& second = wxString(),
                    const wxBitmap& bitmap = wxNullBitmap);
    wxWindow* getCurrentPage() const;
    talPageBase* getPageBase(wxWindow* window) const;

    // Working period.
    wxDateTime getDate() override;
    wxDateTime getStartDate() override;
    void setUserLimitDate(const wxDateTime& date) override;
    void doDateChanged() override;
    // Applies the period start-end as the period toolbar does (the fields then
    // the rules): false when refused, and then the period in force, its fields
    // and the title stay as they were.
    bool applyPeriod(const wxDateTime& start, const wxDateTime& end);
    void doStartDateChanged();

    // talCommandTarget
    void showPage(const wxString& command, const wxString& label) override;
    talPageBase* currentPageBase() override;
    bool hasAccounting() override;
    void pageAreaCommand(talPageAreaOp op) override;
    void accountingCommand(talAccountingOp op, const wxString& label, bool flag, const wxString& source) override;
    void sigCommand(talSigOp op) override;
    void journalPageCommand(talJournalPageOp op) override;
    void documentCommand(talDocumentOp op) override;
    void printCommand(talPrintOp op) override;
    void chartCommand(talChartOp op) override;
    void windowCommand(talWindowOp op) override;

    // talPeriodHost
    void showPeriod(const wxDateTime& start, const wxDateTime& limit) override;
    wxDateTime getBalanceDate() override;
    wxDateTime getLatestEntryDate() override;

    // talJrnHost (the journal pages; the others it needs are talAccountingHost's)
    // Any leaf of the chart as it stands now, whatever tree was filled last.
    bool canDebit(const wxString& number) override;
    bool canCredit(const wxString& number) override;
    wxImageList* getTreeImages() override { return treeImages; }
    bool getBalanceDate(wxDateTime& date) override;
    void setShouldUpdate() override;
    std::vector<int> staleClosingYears() override;

    // talReportHost
    wxString getSearchText() override;
    void postAllJournals() override;

    // talAccountingHost
    talJournalPage* createJournalPage(talJrnData& data, bool budget) override;
    void theDocumentIsModified() override;
    wxXmlNode* getAccountPlan() override;
    wxXmlNode* getBalancesNode() override;
    int askYesNoCancel(const wxString& caption, const wxString& message) override;
    bool askStoreOutsideYears(const wxString& caption, const wxString& question) override;
    int askDateOrder(const wxString& caption, const wxString& question) override;
    bool askImportAgain(const wxString& caption, const wxString& question) override;
    std::unique_ptr<talProgress> startProgress(const wxString& title, const wxString& message, int range) override;
    bool askText(const wxString& message, const wxString& caption, wxString& answer) override;
    bool askJournalRename(const wxArrayString& names, const wxString& current, wxString& oldName,
                          wxString& newName) override;
    bool askJournalToDelete(const wxArrayString& names, const wxString& current, wxString& name) override;
    wxString getShownJournalName() override;
    // The find-entries dialog (afficher on OK) and the voucher form, modal.
    void listeSaisies(bool forecast) override;
    void saisirPiece(bool forecast) override;
    // The opening-balance editor, modal; saved on OK (talFrameChart.cpp).
    void editFirstBalance(bool forecast) override;
    // The general ledger, trial balance or aged balance page, after the period
    // dialog when asked (cancel: nothing): its template reloaded, its web view shown.
    void openReportPage(talReportPageKind kind, const wxString& title, bool askPeriod, bool forecast) override;
    // The statements: the dialog (false when cancelled), the page's output mode,
    // the page shown, the workbook written (frame/ui/talFrameStatements.cpp).
    bool runStatementsDialog() override;
    int getStatementsOutputMode() override;
    void exportLiasse(int outputMode) override;
    void showStatementsPage(const wxString& title) override;
    // The statements page, with the notes of the year (talAccounting::getCurrentInstanceText;
    // null before initialize).
    talReport* getStatementsPage();
    // The statements engine's balance-sheet check on the ledger as last posted.
    bool integriteBilan() override;
    // The report page of that kind (null before initialize).
    talReportPage* getReportPage(talReportPageKind kind) const;
    // Entries in and out (talFrameExchange.cpp): the file dialogs, the progress
    // the user may stop, the trial balance's FEC rows, a message box.
    bool askOpenFiles(const wxString& title, const wxString& wildcard, wxArrayString& paths) override;
    wxString askSavePath(const wxString& message, const wxString& defaultName, const wxString& wildcard) override;
    std::unique_ptr<talStoppableProgress> startStoppableProgress() override;
    bool fecOpeningRows(std::size_t& counter, wxChar separator, wxString& rows) override;
    void showMessage(const wxString& caption, const wxString& text) override;

    // Chart of accounts and opening balance (talFrameChart.cpp, the work in src/chart).
    // "SET_PLAN", "EXPORT_PLAN", "IMPORT_PLAN", "IMPORT_BALANCE".
    void clicSetPlan();
    void clicExportPlan();
    void clicImportPlan();
    void clicImportBalance();
    // The separator box; false (separator unchanged) on Cancel.
    bool chooseSeparator(char& separator) override;
    // The book's opening balance replaced by the lines: the ledger follows at once,
    // the document is marked modified.
    void saveBalance(const talMouvementObjContainer& lines, const wxDateTime& date, bool forecast);
    void saveBalanceNode(wxXmlNode* balance, bool forecast);
    // "CHANGE_SYSTEM" (says that a document keeps the system it was made with)
    // and "CONTROL" (nothing).
    void setCurrentSystem();
    void setAccountControl() {}

    // "EXPORT": the CSV of the page shown, when it has a text.
    void clicExporter();
    // Asks for the CSV file and writes the text; true when written.
    bool toCSV(const wxString& text);
    // "SEARCH_DOCUMENT": a modeless find dialog whose searches go to the page shown.
    void clicSearchDocumentBtn();
    // "PRINT_PREVIEW": the document's print preview through its view.
    void clicPrintPreview();
    // "PREVIEW_PLAN", "PRINT_PLAN": the chart of accounts.
    void clicPreviewPlan();
    void clicPrintPlan();

    // Printing the page shown: flag false prints, true exports (PDF) or previews.
    void clicPrintBtn(bool flag);
    void clicSave();
    void clicSaveAs();
    void clicNewBtn();
    void clicOpenBtn();

    // Notes: stores a copy as the instance of that kind and year and marks the
    // document modified, when it differs from the stored one. The text is
    // refused (logged, nothing changed) unless it is a well-formed "instance" of
    // that year.
    void updateInstance(const wxString& kind, const wxString& year, const wxXmlNode& element);
    void updateInstance(const wxString& kind, const wxString& year, const wxXmlDocument& document);
    bool updateInstance(const wxString& kind, const wxString& year, const wxString& text);
    wxString resetInstance(const wxString& kind) override;
    // New notes of the document for a year (talCreateInstance of talNotesInstances.h,
    // owned by the caller), the question of which stored year to copy asked over
    // this window.
    wxXmlNode* createInstance(const wxString& kind, const wxString& modelCode, const wxString& year,
                              const wxString& previousYear) override;
    // The notes as the statements page's fields hold them, stored before a save.
    void storeTypedWork() override;
    bool currentPageIsWebView() override;
    void runScriptInCurrentPage(const wxString& script) override;
    // "EDIT_HTML_ON" / "EDIT_HTML_OFF": the design mode of the web page shown.
    void clicEditHtmlBtn(bool on);
    // "PUT_INSTANCE": the working notes file (workingNotesFile) read; marks the document modified.
    void clicPutInstanceBtn();
    void onPutInstance(const wxString& text);
    static wxString workingNotesFile();

    // "INFO": the enterprise identification dialog, applied on OK.
    class talEnterpriseInfoDialog;
    void clicEnterpriseBtn();
    // "CALC": the first desktop calculator found on the PATH.
    void clicCalcBtn();
    // "TAL": the about box.
    void clicTALBtn();
    // "SUPPORT": nothing.
    void clicSupportBtn() {}
    // "wxID_HELP" (F1) and the ribbon's help button: the user manual.
    void clicHelpBtn();
    void onClicRibbonHelpBtn(wxRibbonBarEvent& event);

protected:
    // The controller of the actual accounts for this window's document.
    virtual std::unique_ptr<talAccounting> createAccounting();
    // How loading asks which notes instance to copy.
    virtual std::unique_ptr<talInstanceChooser> createInstanceChooser();

private:
    void onColorChange(wxSysColourChangedEvent& event);
    void onCloseEvent(wxCloseEvent& event);

    void onClicMenu(wxCommandEvent& event);
    void xonClicBtn(wxRibbonButtonBarEvent& event);
    void onClicBtn(wxCommandEvent& event);
    void xonClicExtBtn(wxRibbonPanelEvent& event);
    void onDateChanged(wxDateEvent& event);
    void onStartDateChanged(wxDateEvent& event);
    void OnMRUFile(wxCommandEvent& event);
    void onPdfSaved(wxWebViewEvent& event);
    // The report page on show made again when the entries changed since.
    void onIdle(wxIdleEvent& event);
    void onScriptMessage(wxWebViewEvent& event);
    void onScriptResult(wxWebViewEvent& event);
    // Whether the event comes from a web view of this window showing one of the program's own pages.
    bool isProgramPage(const wxWebViewEvent& event) const;
    // The notes of a script message or result, stored when they come from the program's own page.
    bool storePostedNotes(const wxWebViewEvent& event);
    void onFind(wxFindDialogEvent& event);
    void onSearch(wxCommandEvent& event);
    void onCancelSearch(wxCommandEvent& event);
    void onSearchAccount(wxCommandEvent& event);
    // "EPROUVER": the balance-sheet self-test on the page, then its report.
    void runBalanceSheetTest(talJrnPage& page);
    // The journal page shown (its logic, whatever window shows it), or null.
    talJrnPage* currentJournalPage();
    void initAcceleratorTable();
    void restorePlacement();
    void showFirstJournal();
    void savePlacement();
    void setStatus(int field, const wxString& text);

    wxRibbonBar* ribbon = nullptr;
    std::vector<wxAuiToolBar*> toolBars;
    talMenuMap menuBars;
    wxStatusBar* statusBar = nullptr;
    std::unique_ptr<talAccounting> rDavove;
    talCageControl* cageControl = nullptr;
    wxImageList* treeImages = nullptr;
    wxImageList* checkImages = nullptr;
    wxMenu* newMenu = nullptr;
    wxMenu* openMenu = nullptr;
    wxMenu* saveMenu = nullptr;
    wxMenu* printMenu = nullptr;
    wxMenuItem* openItem = nullptr;
    wxMenuItem* saveItem = nullptr;
    wxMenuItem* saveAsItem = nullptr;
    wxMenuItem* printItem = nullptr;
    wxMenuItem* pageSetupItem = nullptr;
    talDocument* doc = nullptr;
    std::unique_ptr<wxAuiPaneInfo> centrePane;
    std::unique_ptr<wxAuiPaneInfo> navigationPane;
    std::unique_ptr<wxAuiPaneInfo> costingPane;
    std::unique_ptr<wxAuiPaneInfo> toolBarPane;
    talPageArea* mainWindow = nullptr;
    talDatePickerCtrl* dateCtrl = nullptr;
    talDatePickerCtrl* startDateCtrl = nullptr;
    wxGauge* gauge = nullptr;
    wxDocManager* docManager = nullptr;
    wxXmlNode* accountPlan = nullptr;
    wxXmlNode* uiNode = nullptr;
    wxPrintData printData;
    wxPageSetupDialogData pageSetupData;
    std::unordered_map<wxString, int> bitmapIds;
    talSIdMap commandMap;
    talSIdMap labelMap;
    wxImageList imageList;
    wxBoxSizer* mainSizer = nullptr;
    // The journal list's pages over the journals' entries; it only points to them.
    std::vector<std::unique_ptr<talJournalPage>> journalPages;
    // Docks the period toolbar in the bottom strip.
    std::unique_ptr<wxAuiManager> panelManager;
    // The report pages, made when first shown.
    talReportPages reportPages;
    // The entries changed: the report page on show is made again at the next idle time.
    bool reportFiguresChanged = false;
    // The status bar's indicators and the title follow the entries and the page
    // shown, once the change is done (showPresentState, at idle time).
    void showPresentState();
    bool indicatorsChanged = true;
    const wxWindow* indicatorsPage = nullptr;
    // The find dialogs' records, which must outlive their dialogs.
    std::vector<std::unique_ptr<wxFindReplaceData>> findRecords;

    wxDECLARE_EVENT_TABLE();
};

// The accounting controller of the main window (the application's top window);
// "E262 Fenetre invalide" and null when the top window is no main window.
talAccounting* getDavove();
talAccounting* getCurrentDavove();
