#include "frame/ui/talFrame.h"

#include <wx/accel.h>
#include <wx/app.h>
#include <wx/aui/dockart.h>
#include <wx/aui/framemanager.h>
#include <wx/config.h>
#include <wx/dateevt.h>
#include <wx/fdrepdlg.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/mimetype.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>
#include <wx/statusbr.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "core/ui/talDatePickerCtrl.h"
#include "document/talAccounting.h"
#include "document/talDocumentLoading.h"
#include "document/talJournalPage.h"
#include "document/talWorkingPeriod.h"
#include "document/ui/talAccountingDialogs.h"
#include "document/ui/talDocManager.h"
#include "document/ui/talDocument.h"
#include "document/ui/talFileDropTarget.h"
#include "frame/talAccountingCommands.h"
#include "frame/talCommandTable.h"
#include "frame/talFixedCommands.h"
#include "frame/talPageBase.h"
#include "frame/talPeriodRules.h"
#include "frame/talUIDescription.h"
#include "frame/talWindowTitle.h"
#include "frame/ui/talCageControl.h"
#include "frame/ui/talPageArea.h"
#include "frame/ui/talPdfExport.h"
#include "frame/ui/talReportResources.h"
#include "frame/ui/talRibbonBuilder.h"
#include "frame/ui/wxRibbonMetroArtProvider.h"
#include "journal/ui/talJrn.h"
#include "journal/ui/talListeSaisieDlg.h"
#include "journal/ui/talSaisiePieceDlg.h"
#include "journal/ui/talSelectPeriodDlg.h"
#include "reports/ui/talBalance.h"
#include "reports/ui/talBalanceAge.h"
#include "reports/ui/talChartPrinting.h"
#include "reports/ui/talGrandLivreBook.h"
#include "reports/ui/talReportCommands.h"
#include "startup/ui/talInstanceDialogChooser.h"

namespace {

// The pictures of this window are 16 x 16; an image list refuses any other size.
wxBitmap smallBitmap(const wxString& name)
{
    wxBitmap bitmap = talRibbonBuilder::loadBitmap(name);
    if (!bitmap.IsOk()) {
        wxImage blank(16, 16);
        blank.InitAlpha();
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                blank.SetAlpha(x, y, 0);
        return wxBitmap(blank);
    }
    if (bitmap.GetWidth() != 16 || bitmap.GetHeight() != 16)
        return wxBitmap(bitmap.ConvertToImage().Scale(16, 16, wxIMAGE_QUALITY_HIGH));
    return bitmap;
}

wxMenuItem* appendItem(wxMenu* menu, int id, const wxString& label, const wxString& image)
{
    auto* item = new wxMenuItem(menu, id, label);
    const wxBitmap bitmap = smallBitmap(image);
    item->SetBitmap(bitmap);
    menu->Append(item);
    return item;
}

void notAvailable()
{
    wxLogMessage("%s", "Fonction non disponible");
}

// A journal's entries as the journal list sees them, until the journal page window shows them.
class talDataJournalPage : public talJournalPage {
public:
    talDataJournalPage(talJrnData& data, bool budget)
        : m_data(data)
        , m_budget(budget)
    {
    }
    talJrnData& getData() override { return m_data; }
    bool isBudget() const override { return m_budget; }
    void init(const wxString&) override {}
    void dispose() override {}

private:
    talJrnData& m_data;
    bool m_budget;
};

}   // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(talFrame, wxDocParentFrame)
    EVT_SYS_COLOUR_CHANGED(talFrame::onColorChange)
    EVT_BUTTON(talIdDocumentButton, talFrame::onClicMenu)
    EVT_RIBBONBUTTONBAR_CLICKED(wxID_ANY, talFrame::xonClicBtn)
    EVT_MENU(wxID_ANY, talFrame::onClicBtn)
    EVT_BUTTON(wxID_ANY, talFrame::onClicBtn)
    EVT_RIBBONPANEL_EXTBUTTON_ACTIVATED(wxID_ANY, talFrame::xonClicExtBtn)
    EVT_DATE_CHANGED(talIdStartDate, talFrame::onStartDateChanged)
    EVT_DATE_CHANGED(talIdEndDate, talFrame::onDateChanged)
    EVT_MENU_RANGE(wxID_FILE1, wxID_FILE9, talFrame::OnMRUFile)
    wx__DECLARE_EVT1(TAL_PDF_SAVED_EVENT, wxID_ANY, wxWebViewEventHandler(talFrame::onPdfSaved))
wxEND_EVENT_TABLE()
// clang-format on

talFrame::talFrame(wxDocManager* manager, wxFrame* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                   const wxSize& size, long style, const wxString& name)
    : wxDocParentFrame(manager, parent, id, title, pos, size, style, name)
    , pageSetupData()
{
    // The window's pictures are PNG files.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxInitAllImageHandlers();
    wxIcon icon;
    icon.CopyFromBitmap(talRibbonBuilder::loadBitmap("a"));
    if (icon.IsOk())
        SetIcon(icon);

    imageList.Create(16, 16, true);
    const char* navigation[] = {"x16accueil", "x16balance", "x16book", "x16commercial", "x16comptabilite",
                                "x16facture", "x16home", "x16immo", "x16import", "x16infos", "x16journal",
                                "x16journalroot", "x16liasse", "x16sig", "x16tools"};
    for (const char* image : navigation)
        bitmapIds[image] = imageList.Add(smallBitmap(image));

    // Bound after the document frame's own close handler, so it runs instead of it.
    Bind(wxEVT_CLOSE_WINDOW, &talFrame::onCloseEvent, this);
    // The period toolbar's search box, its menu ids, and the find dialogs.
    Bind(wxEVT_SEARCH, &talFrame::onSearch, this, talIdSearch);
    Bind(wxEVT_SEARCH_CANCEL, &talFrame::onCancelSearch, this, talIdSearch);
    Bind(wxEVT_MENU, &talFrame::onSearchAccount, this, talIdSearchAccount);
    Bind(wxEVT_MENU, &talFrame::onSearchAccount, this, talIdSearch);
    Bind(wxEVT_FIND, &talFrame::onFind, this);
    Bind(wxEVT_FIND_NEXT, &talFrame::onFind, this);
    docManager = manager;
    SetDropTarget(new talFileDropTarget);
    if (docManager && docManager->GetFileHistory()) {
        if (wxConfigBase* config = wxConfigBase::Get(false))
            docManager->FileHistoryLoad(*config);
    }

    centrePane = std::make_unique<wxAuiPaneInfo>();
    centrePane->CaptionVisible(false).Centre().MaximizeButton(true).CloseButton(false).Maximize();
    navigationPane = std::make_unique<wxAuiPaneInfo>();
    navigationPane->Caption(talXTranslate("Navigation pane")).CloseButton(false).Floatable(true)
        .CaptionVisible(false).BestSize(251, -1);
    costingPane = std::make_unique<wxAuiPaneInfo>();
    costingPane->Caption("Costing").CloseButton(false).Floatable(false).CaptionVisible(true)
        .MinSize(251, -1).Left();

    treeImages = new wxImageList(16, 16, true);
    for (const char* image : {"node_normal", "node_selected", "node_expanded", "node_selected_expanded",
                              "sheet_normal", "sheet_selected"})
        treeImages->Add(smallBitmap(image));
    checkImages = new wxImageList(16, 16, true);
    for (const char* image : {"unchecked", "checked"})
        checkImages->Add(smallBitmap(image));

    toolBarPane = std::make_unique<wxAuiPaneInfo>();
    toolBarPane->ToolbarPane().Top();

    newMenu = new wxMenu;
    printMenu = new wxMenu;
    printItem = appendItem(printMenu, talIdPrint, talXTranslate("&Print"), "print");
    pageSetupItem = appendItem(printMenu, talIdPageSetup, talXTranslate("&Page setup"), "print_setup");
    openMenu = new wxMenu;
    openItem = appendItem(openMenu, talIdOpenFile, talXTranslate("&Open a file..."), "open_png");
    if (docManager && docManager->GetFileHistory()) {
        docManager->FileHistoryUseMenu(openMenu);
        docManager->FileHistoryAddFilesToMenu(openMenu);
    }
    saveMenu = new wxMenu;
    saveItem = appendItem(saveMenu, talIdSave, _("&Save=>Ctrl+S"), "save_png");
    saveAsItem = appendItem(saveMenu, talIdSaveAs, _("Save &as..."), "save_as");

    pageSetupData.SetMarginTopLeft(wxPoint(15, 15));
    pageSetupData.SetMarginBottomRight(wxPoint(15, 15));

    initAcceleratorTable();

    SetMaxSize(wxSize(-1, -1));
    SetMinSize(wxSize(640, 480));
    SetSize(wxSize(800, 600));

    mainWindow = new talPageArea(this);
    mainWindow->setCommandRunner([this](int command) { clicBtn(command); });
    mainSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(mainSizer);
    mainSizer->Add(mainWindow, 1, wxEXPAND);

    statusBar = CreateStatusBar(4, wxSTB_DEFAULT_STYLE, wxID_ANY, "status_line");
    Centre(wxBOTH);
}

talFrame::~talFrame()
{
    if (panelManager)
        panelManager->UnInit();
    deleteReportPages();
    rDavove.reset();
    journalPages.clear();
    wxMenuBar* attached = GetMenuBar();
    for (auto& entry : menuBars)
        if (entry.second != attached)
            delete entry.second;
    menuBars.clear();
    if (docManager && wxDocManager::GetDocumentManager() == docManager && docManager->GetFileHistory())
        docManager->FileHistoryRemoveMenu(openMenu);
    delete newMenu;
    delete openMenu;
    delete saveMenu;
    delete printMenu;
    delete treeImages;
    delete checkImages;
}

void talFrame::initAcceleratorTable()
{
    std::vector<wxAcceleratorEntry> entries;
    for (const talAcceleratorSpec& spec : talAcceleratorSpecs()) {
        int flags = wxACCEL_NORMAL;
        if (spec.modifiers & talKeyCtrl)
            flags |= wxACCEL_CTRL;
        if (spec.modifiers & talKeyShift)
            flags |= wxACCEL_SHIFT;
        entries.emplace_back(flags, spec.keyCode, spec.id);
    }
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
    talMapFixedCommands(commandMap);
}

std::unique_ptr<talAccounting> talFrame::createAccounting()
{
    if (!doc)
        return nullptr;
    return std::make_unique<talAccounting>(false, doc->getFso(), this);
}

std::unique_ptr<talInstanceChooser> talFrame::createInstanceChooser()
{
    return std::make_unique<talInstanceDialogChooser>(this);
}

bool talFrame::initialize()
{
    if (!loadData())
        return false;
    talUserLimitDate = talToday();
    talUserLimitDate.ResetTime();
    bitmapIds["a"] = imageList.Add(smallBitmap("a"));

    if (talDisplayDavoveGene)
        rDavove = createAccounting();
    if (rDavove)
        rDavove->resetGL();
    talAccounting* controller = getCurrentDavove();
    if (!controller) {
        wxLogError("%s", wxString::FromUTF8("Davovebilité invalide"));
        return false;
    }
    talComputeExoYears(talUserLimitDate, controller->getBalanceDate());
    createReportPages();

    auto* panel = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "panel");
    mainSizer->Add(panel, 0, wxEXPAND);
    cageControl = new talCageControl(panel, doc);
    dateCtrl = cageControl->getDateCtrl();
    startDateCtrl = cageControl->getStartDateCtrl();
    gauge = cageControl->getGauge();
    panelManager = std::make_unique<wxAuiManager>(
        panel, wxAUI_MGR_ALLOW_FLOATING | wxAUI_MGR_TRANSPARENT_HINT | wxAUI_MGR_LIVE_RESIZE);
    wxAuiPaneInfo pane(*toolBarPane);
    pane.Bottom().Show().CloseButton(false);
    panelManager->AddPane(cageControl, pane);
    panelManager->Update();

    controller->display();
    setupUINode();
    loadUI();
    controller->setup();
    if (!doc)
        wxLogError("%s", "Document invalide");
    accountPlan = doc ? doc->getAccountPlan() : nullptr;
    Layout();
    Raise();
    talRegisterReportResources();
    return true;
}

void talFrame::documentClosed(talDocument* document)
{
    if (!document || document != doc)
        return;
    // Nothing may go on using the document: the controller goes now, the window at the next idle time.
    deleteReportPages();
    rDavove.reset();
    journalPages.clear();
    doc = nullptr;
    accountPlan = nullptr;
    Destroy();
}

bool talFrame::loadData()
{
    if (!doc) {
        wxLogError("%s", wxGetTranslation(wxString::FromUTF8("Erreur n° 403b: Document invalide")));
        return false;
    }
    std::unique_ptr<talInstanceChooser> chooser = createInstanceChooser();
    talLoadedDocument loaded;
    if (!talLoadDocumentData(*doc->getFso(), *chooser, loaded))
        return false;
    doc->setPlanNode(loaded.plan);
    doc->setBalanceNode(loaded.balances);
    if (loaded.modified)
        doc->Modify(true);
    return true;
}

wxXmlNode* talFrame::getExerciceNode()
{
    if (!doc) {
        wxLogError("%s", "E267 Document invalide");
        return nullptr;
    }
    return talGetExerciceNode(doc->getFso()->getXmlDoc());
}

bool talFrame::regularisePlan(wxXmlNode* plan)
{
    wxXmlNode* kept = plan;
    const bool replaced = talRegularisePlan(plan, kept);
    if (replaced && doc)
        doc->setPlanNode(kept);
    return replaced;
}

bool talFrame::regulariseJournal(wxXmlNode* livreJournal)
{
    return talRegulariseJournal(livreJournal);
}

bool talFrame::updateBalances(wxXmlNode* balances)
{
    return talUpdateBalances(balances);
}

bool talFrame::onRevertToSaved()
{
    if (!doc)
        return false;
    if (!doc->GetCommandProcessor()) {
        wxLogError("%s", _(wxString::FromUTF8("Erreur n°15a2: Processeur de commande  invalide")));
        return false;
    }
    const wxString fileName = doc->GetFilename();
    if (fileName.empty()) {
        wxLogError("%s", _(wxString::FromUTF8("Erreur n°15a1: Erreur interne, document invalide")));
        return false;
    }
    wxDocManager* manager = doc->GetDocumentManager();
    wxDocTemplate* docTemplate = doc->GetDocumentTemplate();
    if (!docTemplate)
        docTemplate = talDocManager::documentTemplate(manager);
    // The document and this window close first; a new window shows the file as saved.
    if (!talDocManager::closeAll(manager, false))
        return false;
    return talDocManager::openWithTemplate(docTemplate, fileName) != nullptr;
}

talJournal* talFrame::getJournal(bool forecast)
{
    if (forecast || !rDavove)
        return nullptr;
    return rDavove->getJournal();
}

talGrandLivreData* talFrame::getRGrandLivre()
{
    return rDavove ? rDavove->getGrandLivre() : nullptr;
}

void talFrame::initJournal(bool forecast, bool force)
{
    // No forecast controller is ever made.
    if (!forecast && rDavove)
        rDavove->initJournal(force);
}

wxWindow* talFrame::getMainWindow() const
{
    return mainWindow;
}

wxAuiManager* talFrame::getWindowManager() const
{
    return mainWindow ? &mainWindow->getWindowManager() : nullptr;
}

wxMenuBar* talFrame::getMenuBar(const wxString& ui) const
{
    const auto it = menuBars.find(ui);
    return it == menuBars.end() ? nullptr : it->second;
}

wxString talFrame::getDocumentName()
{
    if (!doc) {
        wxLogError("%s", "Document invalide");
        return wxString();
    }
    return doc->GetFilename();
}

void talFrame::updateTitle(const wxString& label)
{
    SetTitle(talFormatWindowTitle(doc ? doc->GetFilename() : wxString(), label));
}

void talFrame::setStatus(int field, const wxString& text)
{
    if (!statusBar) {
        wxLogError("%s", "Barre de status invalide");
        return;
    }
    statusBar->SetStatusText(text, field);
}

void talFrame::displayNonEqInfo()
{
    setStatus(0, talXTranslate("Accounts are not balanced"));
}

void talFrame::resetEqInfo()
{
    setStatus(0, wxString());
}

void talFrame::displayNoCommentInfo()
{
    setStatus(1, talXTranslate("Each operation should have a description"));
}

void talFrame::resetCommentInfo()
{
    setStatus(1, wxString());
}

void talFrame::setupEditors()
{
    if (rDavove)
        rDavove->setup();
}

void talFrame::showMenuBar(bool show)
{
    if (!show) {
        if (GetMenuBar())
            SetMenuBar(nullptr);
        return;
    }
    wxMenuBar* bar = getMenuBar(talCurrentUI);
    if (bar && !GetMenuBar())
        SetMenuBar(bar);
}

void talFrame::showHideMenuBar()
{
    wxMenuBar* bar = getMenuBar(talCurrentUI);
    if (bar && !GetMenuBar())
        SetMenuBar(bar);
    else if (GetMenuBar())
        SetMenuBar(nullptr);
}

void talFrame::changeSkin()
{
    wxAuiManager* manager = getWindowManager();
    if (talSkin == "default_skin") {
        if (manager)
            manager->SetArtProvider(new wxAuiDefaultDockArt);
        talSkin = "grey_skin";
        showMenuBar(false);
        if (ribbon)
            ribbon->SetArtProvider(new wxRibbonAUIArtProvider);
        toolBarPane->Hide();
    } else if (talSkin == "grey_skin") {
        talSkin = "classic_skin";
        showMenuBar(true);
        toolBarPane->Show();
    } else {
        if (manager)
            manager->SetArtProvider(new wxAuiDefaultDockArt);
        talSkin = "default_skin";
        // Back to the limits the window was built with.
        SetMinSize(wxSize(640, 480));
        showMenuBar(false);
        if (ribbon)
            ribbon->SetArtProvider(new wxRibbonMetroArtProvider);
        toolBarPane->Hide();
    }
    if (ribbon)
        ribbon->Realise();
    if (manager)
        manager->Update();
    if (wxConfigBase* config = wxConfigBase::Get(false))
        config->Write("Skin", talSkin);
}

bool talFrame::setupUINode()
{
    uiNode = talUIDescription::findUINode(talConfigDoc);
    return uiNode != nullptr;
}

void talFrame::loadUI()
{
    if (!uiNode) {
        wxLogError("%s", wxString::FromUTF8("E361 Noeud UI non initialisé"));
        return;
    }
    const talUIDescription description = talUIDescription::read(uiNode, commandMap, labelMap);
    wxMenuBar*& bar = menuBars[talCurrentUI];
    const bool attached = bar && GetMenuBar() == bar;
    if (attached)
        SetMenuBar(nullptr);
    delete bar;
    bar = new wxMenuBar;
    ribbon = talRibbonBuilder(this, mainSizer).build(description, ribbon, bar, toolBars);
    if (attached)
        SetMenuBar(bar);
    toolBarPane->Show(talSkin == "classic_skin");
}

void talFrame::onColorChange(wxSysColourChangedEvent& event)
{
    if (ribbon) {
        // A new ribbon takes the colours of the new appearance.
        mainSizer->Detach(ribbon);
        ribbon->Destroy();
        ribbon = nullptr;
        for (wxAuiToolBar* toolBar : toolBars) {
            mainSizer->Detach(toolBar);
            toolBar->Destroy();
        }
        toolBars.clear();
        loadUI();
    }
    event.Skip();
}

void talFrame::onCloseEvent(wxCloseEvent& event)
{
    if (!talDocManager::closeAll(docManager, !event.CanVeto())) {
        event.Veto();
        return;
    }
    deleteReportPages();
    rDavove.reset();
    Destroy();
}

void talFrame::clicBtn(int id)
{
    talCommandTable::dispatch(id, commandMap, labelMap, *this);
}

void talFrame::onClicBtn(wxCommandEvent& event)
{
    clicBtn(event.GetId());
    event.Skip();
}

void talFrame::xonClicBtn(wxRibbonButtonBarEvent& event)
{
    clicBtn(event.GetId());
    event.Skip();
}

void talFrame::xonClicExtBtn(wxRibbonPanelEvent& event)
{
    clicBtn(event.GetId());
    event.Skip();
}

void talFrame::onClicMenu(wxCommandEvent&)
{
    wxMenu menu;
    appendItem(&menu, talIdNew, talXTranslate("&New...") + "\tCtrl+N", "new_doc");
    appendItem(&menu, talIdOpen, talXTranslate("&Open...") + "\tCtrl+O", "open_png");
    appendItem(&menu, talIdSave, talXTranslate("&Save") + "\tCtrl+S", "save_as");
    appendItem(&menu, talIdSaveAs, talXTranslate("Save &as...") + "\tCtrl+Shift+S", "save_as");
    menu.AppendSeparator();
    wxMenuItem* print = appendItem(&menu, talIdPrint, talXTranslate("&Print...") + "\tCtrl+P", "print");
    appendItem(&menu, talIdPageSetup, talXTranslate("Create PDF..."), "print_setup");
    wxDocument* current = docManager ? docManager->GetCurrentDocument() : nullptr;
    print->Enable(current && current->GetFirstView());
    if (docManager && docManager->GetFileHistory())
        docManager->FileHistoryAddFilesToMenu(&menu);
    menu.AppendSeparator();
    appendItem(&menu, wxID_EXIT, talXTranslate("E&xit"), "quit");
    PopupMenu(&menu, wxPoint(1, 35));
}

void talFrame::OnMRUFile(wxCommandEvent& event)
{
    if (!docManager)
        return;
    const size_t index = static_cast<size_t>(event.GetId() - wxID_FILE1);
    if (index >= docManager->GetHistoryFilesCount())
        return;
    const wxString file = docManager->GetHistoryFile(index);
    if (file.empty())
        return;
    if (wxFileName::FileExists(file) || file.Lower().StartsWith("ftp://")) {
        docManager->CreateDocument(file, wxDOC_SILENT);
        return;
    }
    docManager->RemoveFileFromHistory(index);
    wxLogError(_(wxString::FromUTF8("Impossible d'ouvrir le fichier '%s'. Ce fichier n'existe pas.")) + "\n" +
                   wxString::FromUTF8("Il a été supprimé de la liste des fichiers ouverts récemment."),
               file);
}

void talFrame::onPdfSaved(wxWebViewEvent& event)
{
    if (event.GetInt() != 1)
        return;
    const int answer = wxMessageBox(wxString::FromUTF8("Le fichier a été bien enregistré.\n\nVoulez vous l'ouvrir?"),
                                    wxString::FromUTF8("Sauvegarde terminée"),
                                    wxYES_NO | wxICON_INFORMATION | wxCENTRE, nullptr);
    if (answer == wxYES)
        wxLaunchDefaultApplication(wxFileName::URLToFileName(event.GetURL()).GetFullPath());
}

void talFrame::selectPage(wxWindow* page, const wxString& label, const wxString& second, const wxBitmap& bitmap)
{
    mainWindow->selectPage(page, label, second, bitmap);
}

wxWindow* talFrame::getCurrentPage() const
{
    return mainWindow->getCurrentPage();
}

talPageBase* talFrame::getPageBase(wxWindow* window) const
{
    return mainWindow->getPageBase(window);
}

void talFrame::registerPageBase(wxWindow* window, talPageBase* page)
{
    mainWindow->registerPageBase(window, page);
}

wxDateTime talFrame::getDate()
{
    if (!dateCtrl) {
        wxLogError("%s", _("Volet date invalide"));
        return wxDateTime();
    }
    return dateCtrl->GetValue();
}

wxDateTime talFrame::getStartDate()
{
    if (!startDateCtrl) {
        wxLogError("%s", _("Volet date invalide"));
        return wxDateTime();
    }
    return startDateCtrl->GetValue();
}

void talFrame::setUserLimitDate(const wxDateTime& date)
{
    if (dateCtrl)
        dateCtrl->SetValue(date);
    talUserLimitDate = date;
}

void talFrame::setUserStartDate(const wxDateTime& date)
{
    if (startDateCtrl)
        startDateCtrl->SetValue(date);
    talUserStartDate = date;
}

void talFrame::doDateChanged()
{
    talPeriodRules::applyLimitDate(*this);
}

void talFrame::doStartDateChanged()
{
    talPeriodRules::applyStartDate(*this);
}

bool talFrame::setTheCalendarLowerDate(const wxDateTime&)
{
    if (dateCtrl)
        return true;
    wxLogError("%s", wxString::FromUTF8("Erreur d'initialisation ou initialisation incomplète"));
    return false;
}

void talFrame::onDateChanged(wxDateEvent&)
{
    doDateChanged();
}

void talFrame::onStartDateChanged(wxDateEvent&)
{
    doStartDateChanged();
}

void talFrame::showPeriod(const wxDateTime& start, const wxDateTime& limit)
{
    if (startDateCtrl && start.IsValid())
        startDateCtrl->SetValue(start);
    if (dateCtrl && limit.IsValid())
        dateCtrl->SetValue(limit);
}

wxDateTime talFrame::getBalanceDate()
{
    return rDavove ? rDavove->getBalanceDate() : wxDateTime();
}

bool talFrame::getBalanceDate(wxDateTime& date)
{
    if (!rDavove)
        return false;
    date = rDavove->getBalanceDate();
    return true;
}

void talFrame::setShouldUpdate()
{
    if (rDavove)
        rDavove->setShouldUpdate();
}

void talFrame::showPage(const wxString&, const wxString&)
{
}

talPageBase* talFrame::currentPageBase()
{
    return mainWindow->getCurrentPageBase();
}

bool talFrame::hasAccounting()
{
    return rDavove != nullptr;
}

void talFrame::pageAreaCommand(talPageAreaOp op)
{
    switch (op) {
    case talPageAreaOp::closeCurrent: mainWindow->closeCurrent(); break;
    case talPageAreaOp::closeAll: mainWindow->closeAll(); break;
    }
}

void talFrame::accountingCommand(talAccountingOp op, const wxString& label, bool flag, const wxString& source)
{
    if (rDavove)
        talRunAccountingCommand(*rDavove, op, label, flag, source);
}

void talFrame::sigCommand(talSigOp op)
{
    talRunSigCommand(rDavove.get(), op);
}

void talFrame::journalPageCommand(talJournalPageOp op)
{
    // The entry commands belong to the journal page shown; any other page has none.
    switch (op) {
    case talJournalPageOp::contrePasser:
        if (auto* page = dynamic_cast<talJrn*>(mainWindow->getCurrentPage()))
            page->onContrePasser();
        break;
    case talJournalPageOp::checkJournal:
        break;
    case talJournalPageOp::peupler:
    case talJournalPageOp::eprouver:
        wxLogMessage("%s", wxString::FromUTF8("Vous devez sélectionner un journal pour utiliser cette fonction"));
        break;
    }
}

void talFrame::documentCommand(talDocumentOp op)
{
    switch (op) {
    case talDocumentOp::newDocument: clicNewBtn(); break;
    case talDocumentOp::openDocument: clicOpenBtn(); break;
    case talDocumentOp::save: clicSave(); break;
    case talDocumentOp::saveAs: clicSaveAs(); break;
    }
}

void talFrame::printCommand(talPrintOp op)
{
    switch (op) {
    case talPrintOp::printPage: clicPrintBtn(false); break;
    case talPrintOp::exportPage: clicPrintBtn(true); break;
    case talPrintOp::printPreview: clicPrintPreview(); break;
    case talPrintOp::previewPlan: clicPreviewPlan(); break;
    case talPrintOp::printPlan: clicPrintPlan(); break;
    }
}

void talFrame::chartCommand(talChartOp op)
{
    switch (op) {
    case talChartOp::accountControl:
        break;
    case talChartOp::setPlan:
    case talChartOp::changeSystem:
    case talChartOp::exportPlan:
    case talChartOp::importPlan:
    case talChartOp::importBalance:
        notAvailable();
        break;
    }
}

void talFrame::windowCommand(talWindowOp op)
{
    switch (op) {
    case talWindowOp::showHideMenuBar: showHideMenuBar(); break;
    case talWindowOp::changeSkin: changeSkin(); break;
    case talWindowOp::support:
    case talWindowOp::help:
        break;
    case talWindowOp::editHtmlOn:
    case talWindowOp::editHtmlOff:
    case talWindowOp::searchDocument: clicSearchDocumentBtn(); break;
    case talWindowOp::exportView: clicExporter(); break;
    case talWindowOp::putInstance:
    case talWindowOp::about:
    case talWindowOp::enterprise:
    case talWindowOp::calculator:
        notAvailable();
        break;
    }
}

void talFrame::clicPrintBtn(bool flag)
{
    wxWindow* page = getCurrentPage();
    if (talPageBase* base = getPageBase(page)) {
        base->print(flag);
        return;
    }
    if (auto* webView = dynamic_cast<wxWebView*>(page)) {
        if (flag)
            talExportWebViewToPdf(webView);
        else
            webView->Print();
    }
}

void talFrame::clicPrintPreview()
{
    wxDocument* current = docManager ? docManager->GetCurrentDocument() : nullptr;
    wxView* view = current ? current->GetFirstView() : nullptr;
    wxPrintout* printout = view ? view->OnCreatePrintout() : nullptr;
    if (!printout)
        return;
    wxPrintDialogData data(printData);
    auto* preview = new wxPrintPreview(printout, view->OnCreatePrintout(), &data);
    if (!preview->IsOk()) {
        delete preview;
        return;
    }
    auto* frame = new wxPreviewFrame(preview, this, wxString::FromUTF8("Aperçu avant impression"), wxDefaultPosition,
                                     wxDefaultSize, wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT);
    frame->Centre(wxBOTH);
    frame->Initialize();
    frame->Show(true);
}

void talFrame::clicPreviewPlan()
{
    talPreviewChart(this, doc ? doc->getAccountPlan() : nullptr, printData);
}

void talFrame::clicPrintPlan()
{
    wxDocument* current = docManager ? docManager->GetCurrentDocument() : nullptr;
    if (!current || !current->GetFirstView())
        return;
    talPrintChart(this, doc ? doc->getAccountPlan() : nullptr, printData);
}

void talFrame::clicExporter()
{
    wxWindow* page = getCurrentPage();
    wxString text = talReportExportText(getPageBase(page));
    if (text.empty()) {
        if (auto* journal = dynamic_cast<talJrn*>(page))
            text = journal->exporter();
    }
    if (!text.empty())
        toCSV(text);
}

bool talFrame::toCSV(const wxString& text)
{
    return talSaveViewAsCsv(this, text);
}

void talFrame::clicSearchDocumentBtn()
{
    findRecords.push_back(std::make_unique<wxFindReplaceData>(wxFR_DOWN));
    auto* dialog = new wxFindReplaceDialog(this, findRecords.back().get(), talXTranslate("Find"), 0);
    dialog->Show(true);
}

void talFrame::onFind(wxFindDialogEvent& event)
{
    wxWindow* page = getCurrentPage();
    if (auto* view = dynamic_cast<wxWebView*>(page))
        talFindInWebView(view, event.GetFindString(), event.GetFlags());
    else if (auto* journal = dynamic_cast<talJrn*>(page))
        journal->init(event.GetFindString());
}

void talFrame::onSearch(wxCommandEvent& event)
{
    onSearchAccount(event);
}

void talFrame::onCancelSearch(wxCommandEvent& event)
{
    onSearch(event);
}

void talFrame::onSearchAccount(wxCommandEvent&)
{
    if (!docManager) {
        wxLogError("%s", wxString::FromUTF8("Erreur n°18b: Erreur interne."));
        return;
    }
    if (docManager->GetDocuments().empty())
        return;
    wxWindow* page = getCurrentPage();
    if (auto* report = dynamic_cast<talReportBase*>(getPageBase(page)))
        report->loadTemplate();
    else if (auto* journal = dynamic_cast<talJrn*>(page))
        journal->init(getSearchText());
}

void talFrame::createReportPages()
{
    if (!rDavove || !rDavove->getGrandLivre())
        return;
    grandLivrePage = std::make_unique<talGrandLivreBook>(mainWindow, doc, rDavove->getGrandLivre());
    balancePage = std::make_unique<talBalance>(mainWindow, doc, grandLivrePage.get());
    balanceAgePage = std::make_unique<talBalanceAge>(mainWindow, doc, grandLivrePage.get());
    // They show only when selected.
    for (talReportPage* page : {getReportPage(talReportPageKind::grandLivre), getReportPage(talReportPageKind::balance),
                                getReportPage(talReportPageKind::balanceAge)})
        if (page->getWebView())
            page->getWebView()->Hide();
}

void talFrame::deleteReportPages()
{
    balanceAgePage.reset();
    balancePage.reset();
    grandLivrePage.reset();
}

talReportPage* talFrame::getReportPage(talReportPageKind kind) const
{
    switch (kind) {
    case talReportPageKind::grandLivre: return grandLivrePage.get();
    case talReportPageKind::balance: return balancePage.get();
    case talReportPageKind::balanceAge: return balanceAgePage.get();
    }
    return nullptr;
}

void talFrame::openReportPage(talReportPageKind kind, const wxString& title, bool askPeriod, bool forecast)
{
    talReportPage* page = getReportPage(kind);
    if (!page || !page->getWebView())
        return;
    // A page reads the ledger as last posted: post it first when a posting is pending.
    if (rDavove)
        rDavove->initJournal(false);
    if (askPeriod) {
        talSelectPeriodDlg dialog(this, doc, forecast);
        if (dialog.ShowModal() != wxID_OK)
            return;
        page->loadTemplate();
        selectPage(page->getWebView(), title);
        dialog.afficher(page->getWebView(), title);
        return;
    }
    page->loadTemplate();
    selectPage(page->getWebView(), title);
}

void talFrame::clicSave()
{
    if (doc)
        doc->Save();
}

void talFrame::clicSaveAs()
{
    if (doc)
        doc->SaveAs();
}

void talFrame::clicNewBtn()
{
    talStartProgramAgain("new");
}

void talFrame::clicOpenBtn()
{
    talStartProgramAgain("open");
}

wxString talFrame::getSearchText()
{
    return cageControl ? cageControl->getSearchCtrl()->GetValue() : wxString();
}

void talFrame::postAllJournals()
{
    if (talAccounting* accounting = getDavove())
        accounting->initJournal(true);
}

talJournalPage* talFrame::createJournalPage(talJrnData& data, bool budget)
{
    // A child of the page area, hidden until shown; the journal list only points to it.
    if (mainWindow)
        return new talJrn(mainWindow, data, budget, this);
    journalPages.push_back(std::make_unique<talDataJournalPage>(data, budget));
    return journalPages.back().get();
}

void talFrame::theDocumentIsModified()
{
    if (!doc) {
        wxLogError("%s", wxString::FromUTF8("Impossible d'accéder au document"));
        return;
    }
    doc->Modify(true);
}

wxXmlNode* talFrame::getAccountPlan()
{
    return doc ? doc->getAccountPlan() : nullptr;
}

wxXmlNode* talFrame::getBalancesNode()
{
    return doc ? doc->getBalancesNode() : nullptr;
}

int talFrame::askYesNoCancel(const wxString& caption, const wxString& message)
{
    return talAskYesNoCancel(this, caption, message);
}

std::unique_ptr<talProgress> talFrame::startProgress(const wxString& title, const wxString& message, int range)
{
    return std::make_unique<talProgressDialog>(title, message, range);
}

bool talFrame::askText(const wxString& message, const wxString& caption, wxString& answer)
{
    return talAskJournalName(this, message, caption, answer);
}

bool talFrame::askJournalRename(const wxArrayString& names, const wxString& current, wxString& oldName,
                                wxString& newName)
{
    return talAskJournalRename(this, names, current, oldName, newName);
}

bool talFrame::askJournalToDelete(const wxArrayString& names, const wxString& current, wxString& name)
{
    return talAskJournalToDelete(this, names, current, name);
}

void talFrame::listeSaisies(bool forecast)
{
    talListeSaisieDlg dialog(this, doc, forecast);
    if (dialog.ShowModal() == wxID_OK)
        dialog.afficher();
}

void talFrame::saisirPiece(bool forecast)
{
    talSaisiePieceDlg dialog(this, doc, forecast);
    dialog.ShowModal();
}

talAccounting* getDavove()
{
    auto* frame = dynamic_cast<talFrame*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    if (!frame) {
        wxLogError("%s", "E262 Fenetre invalide");
        return nullptr;
    }
    return frame->getRDavove();
}

talAccounting* getCurrentDavove()
{
    return getDavove();
}
