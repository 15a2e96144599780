/*
 * The main document window: the constructor prepares image lists, pane descriptions, the file
 * menus, accelerators and the page area, and initialize later loads the document data, makes the
 * accounting controller and report pages, docks the period toolbar and builds the ribbon and menu
 * bars. Ribbon buttons, panel buttons, menus, plain buttons, accelerators and page commands all
 * end in clicBtn, which dispatches through the command table and then refreshes the title. The
 * window's size and maximised state are kept in the configuration between runs, and changeSkin
 * cycles through three looks. Closing the document or the window clears report pages, the
 * controller and journal pages before the window is destroyed.
 */
#include "frame/ui/talFrame.h"

#include <wx/accel.h>
#include <wx/app.h>
#include <wx/aui/dockart.h>
#include <wx/aui/framemanager.h>
#include <wx/config.h>
#include <wx/dateevt.h>
#include <wx/display.h>
#include <wx/filehistory.h>
#include <wx/fdrepdlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/ribbon/art.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/panel.h>
#include <wx/sizer.h>
#include <wx/srchctrl.h>
#include <wx/statusbr.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include "core/talGlobals.h"
#include "core/talProcessExit.h"
#include "core/talTranslate.h"
#include "document/talAccounting.h"
#include "document/talDocumentLoading.h"
#include "document/talEnterpriseInfo.h"
#include "document/talJournalPage.h"
#include "document/talWorkingPeriod.h"
#include "document/ui/talDocManager.h"
#include "document/ui/talDocument.h"
#include "document/ui/talFileDropTarget.h"
#include "frame/talCommandTable.h"
#include "frame/talFixedCommands.h"
#include "frame/talWindowTitle.h"
#include "frame/ui/talCageControl.h"
#include "frame/ui/talFrameEntryDialogHost.h"
#include "core/ui/talWebViewRepaint.h"
#include "page/ui/talPageArea.h"
#include "page/ui/talPdfExport.h"
#include "page/ui/talSavedFile.h"
#include "page/ui/talReportResources.h"
#include "reports/ui/talReportPage.h"
#include "ribbon/talUIDescription.h"
#include "ribbon/ui/talRibbonBuilder.h"
#include "ribbon/ui/wxRibbonMetroArtProvider.h"
#include "startup/ui/talInstanceDialogChooser.h"

namespace {

// Makes a menu item carrying a small ribbon bitmap and appends it; once appended the menu owns the
// item, and the returned pointer only lets the caller keep it.
wxMenuItem* appendItem(wxMenu* menu, int id, const wxString& label, const wxString& image)
{
    auto* item = new wxMenuItem(menu, id, label);
    const wxBitmap bitmap = talRibbonBuilder::loadSmallBitmap(image);
    item->SetBitmap(bitmap);
    menu->Append(item);
    return item;
}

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
    EVT_WEBVIEW_SCRIPT_MESSAGE_RECEIVED(wxID_ANY, talFrame::onScriptMessage)
    EVT_WEBVIEW_SCRIPT_RESULT(wxID_ANY, talFrame::onScriptResult)
    EVT_RIBBONBAR_HELP_CLICK(wxID_ANY, talFrame::onClicRibbonHelpBtn)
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
    // If the bitmap cannot be turned into an icon, the window keeps its default icon.
    wxIcon icon;
    icon.CopyFromBitmap(talRibbonBuilder::loadBitmap("a"));
    if (icon.IsOk())
        SetIcon(icon);

    // Each navigation image's index in imageList is kept in bitmapIds under its own name, so icons
    // are looked up by name; initialize adds one more entry later.
    imageList.Create(16, 16, true);
    const char* navigation[] = {"x16accueil", "x16balance", "x16book", "x16commercial", "x16comptabilite",
                                "x16facture", "x16home", "x16immo", "x16import", "x16infos", "x16journal",
                                "x16journalroot", "x16liasse", "x16sig", "x16tools"};
    for (const char* image : navigation)
        bitmapIds[image] = imageList.Add(talRibbonBuilder::loadSmallBitmap(image));

    // The enterprise settings mark the document of the main window (the application's top window) modified.
    talSetEnterpriseChangedHook([] {
        // The hook captures nothing and looks up the top window each time it runs; with no
        // application, or a top window that is not a talFrame, the change marks nothing.
        if (auto* frame = dynamic_cast<talFrame*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr))
            frame->theDocumentIsModified();
    });

    // Bound after the document frame's own close handler, so it runs instead of it.
    Bind(wxEVT_CLOSE_WINDOW, &talFrame::onCloseEvent, this);
    // A menu taken off the screen leaves its place unpainted on a web view under it.
    Bind(wxEVT_MENU_CLOSE, [](wxMenuEvent& event) {
        // Skipped first so the other handlers of the menu close still run.
        event.Skip();
        talRepaintShownWebViews();
    });
    // The period toolbar's search box, its menu ids, and the find dialogs.
    Bind(wxEVT_SEARCH, &talFrame::onSearch, this, talIdSearch);
    // Both search box events are bound only to the talIdSearch id.
    Bind(wxEVT_SEARCH_CANCEL, &talFrame::onCancelSearch, this, talIdSearch);
    Bind(wxEVT_MENU, &talFrame::onSearchAccount, this, talIdSearchAccount);
    // A menu event carrying the search box's id takes the same handler as the account search item.
    Bind(wxEVT_MENU, &talFrame::onSearchAccount, this, talIdSearch);
    Bind(wxEVT_FIND, &talFrame::onFind, this);
    // onIdle runs on every idle event of the frame.
    Bind(wxEVT_IDLE, &talFrame::onIdle, this);
    // Quitting closes the window, which asks to save a modified document first.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, wxID_EXIT);
    // Find and find-next from the find dialogs share one handler.
    Bind(wxEVT_FIND_NEXT, &talFrame::onFind, this);
    // Stored before the file history and menus below use it; the destructor relies on it too.
    docManager = manager;
    // The entry dialogs reach the main window through its host.
    talSetEntryDialogHostFactory(&talMakeFrameEntryDialogHost);
    // The frame takes ownership of the drop target.
    SetDropTarget(new talFileDropTarget);
    // Get(false) creates no configuration object, so with none yet the history stays empty.
    if (docManager && docManager->GetFileHistory()) {
        if (wxConfigBase* config = wxConfigBase::Get(false))
            docManager->FileHistoryLoad(*config);
    }

    // The pane descriptions are kept as templates and copied when panes are added.
    centrePane = std::make_unique<wxAuiPaneInfo>();
    centrePane->CaptionVisible(false).Centre().MaximizeButton(true).CloseButton(false).Maximize();
    navigationPane = std::make_unique<wxAuiPaneInfo>();
    // The navigation pane's best width equals the costing pane's minimum width.
    navigationPane->Caption(talXTranslate("Navigation pane")).CloseButton(false).Floatable(true)
        .CaptionVisible(false).BestSize(251, -1);
    costingPane = std::make_unique<wxAuiPaneInfo>();
    costingPane->Caption("Costing").CloseButton(false).Floatable(false).CaptionVisible(true)
        .MinSize(251, -1).Left();

    // Images are added in a fixed order, so their indices are 0 to 5 in the order listed; the list
    // is deleted by the destructor.
    treeImages = new wxImageList(16, 16, true);
    for (const char* image : {"node_normal", "node_selected", "node_expanded", "node_selected_expanded",
                              "sheet_normal", "sheet_selected"})
        treeImages->Add(talRibbonBuilder::loadSmallBitmap(image));
    // Index 0 is the unchecked box and index 1 the checked one.
    checkImages = new wxImageList(16, 16, true);
    for (const char* image : {"unchecked", "checked"})
        checkImages->Add(talRibbonBuilder::loadSmallBitmap(image));

    toolBarPane = std::make_unique<wxAuiPaneInfo>();
    // initialize copies this description and docks the copy at the bottom; the template itself is
    // shown or hidden by the skin.
    toolBarPane->ToolbarPane().Top();

    // These menus belong to no menu bar, so the frame owns them and the destructor deletes them.
    newMenu = new wxMenu;
    printMenu = new wxMenu;
    printItem = appendItem(printMenu, talIdPrint, talXTranslate("&Print"), "print");
    pageSetupItem = appendItem(printMenu, talIdPageSetup, talXTranslate("&Page setup"), "print_setup");
    openMenu = new wxMenu;
    openItem = appendItem(openMenu, talIdOpenFile, talXTranslate("&Open a file..."), "open_png");
    if (docManager && docManager->GetFileHistory()) {
        // The file history now fills openMenu, which is why the destructor removes it from the
        // history before deleting it.
        docManager->FileHistoryUseMenu(openMenu);
        docManager->FileHistoryAddFilesToMenu(openMenu);
    }
    saveMenu = new wxMenu;
    saveItem = appendItem(saveMenu, talIdSave, _("&Save=>Ctrl+S"), "save_png");
    saveAsItem = appendItem(saveMenu, talIdSaveAs, _("Save &as..."), "save_as");

    // Page setup margins are in millimetres: 15 on every side.
    pageSetupData.SetMarginTopLeft(wxPoint(15, 15));
    pageSetupData.SetMarginBottomRight(wxPoint(15, 15));

    // Also fills commandMap, which loadUI reads afterwards.
    initAcceleratorTable();

    // A size of -1 sets no maximum; the 640 by 480 minimum is the one restorePlacement compares
    // against.
    SetMaxSize(wxSize(-1, -1));
    SetMinSize(wxSize(640, 480));

    mainWindow = new talPageArea(this);
    // Commands raised by pages take the same path as ribbon clicks.
    mainWindow->setCommandRunner([this](int command) { clicBtn(command); });
    mainSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(mainSizer);
    mainSizer->Add(mainWindow, 1, wxEXPAND);

    statusBar = CreateStatusBar(4, wxSTB_DEFAULT_STYLE, wxID_ANY, "status_line");
    // Called after the minimum size is set, since it compares the saved size with GetMinSize.
    restorePlacement();
}

// The size of the last run, else most of the screen; maximised as it was left
// (maximised the first time).
void talFrame::restorePlacement()
{
    // A window on no display falls back to display 0.
    const int display = wxDisplay::GetFromWindow(this);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    long width = 0;
    long height = 0;
    // Defaults to true, and Read also defaults to true, so the first run opens maximised.
    bool maximized = true;
    if (wxConfigBase* config = wxConfigBase::Get(false)) {
        config->Read("frameWidth", &width);
        config->Read("frameHeight", &height);
        config->Read("frameMaximized", &maximized, true);
    }
    const wxSize minimum = GetMinSize();
    // An unsaved size reads as 0: with a 1920 by 1040 client area the window becomes 1728 by 936.
    if (width < minimum.x || height < minimum.y) {
        width = area.width * 9 / 10;
        height = area.height * 9 / 10;
    }
    // A size saved on a larger screen is cut down to the current one.
    SetSize(wxSize(std::min<int>(width, area.width), std::min<int>(height, area.height)));
    Centre(wxBOTH);
    // Maximised after the normal size is set, so leaving the maximised state gives that size back.
    if (maximized)
        Maximize();
}

void talFrame::savePlacement()
{
    wxConfigBase* config = wxConfigBase::Get(false);
    if (!config)
        return;
    // The size is written only in the normal state, so a maximised or minimised size never
    // replaces the last normal one.
    config->Write("frameMaximized", IsMaximized());
    if (!IsMaximized() && !IsIconized()) {
        config->Write("frameWidth", static_cast<long>(GetSize().x));
        config->Write("frameHeight", static_cast<long>(GetSize().y));
    }
    // Flush writes the values out at once.
    config->Flush();
}

talDocumentWindow* talFrame::makeDocumentWindow(wxDocManager* manager)
{
    // A parentless top-level frame with default placement; restorePlacement in the constructor
    // then sizes it.
    return new talFrame(manager, nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                        wxDEFAULT_FRAME_STYLE, "frame");
}

talFrame::~talFrame()
{
    // The toolbar panel's manager lets go of its panel before the windows are destroyed.
    if (panelManager)
        panelManager->UnInit();
    // Report pages were made from the controller's grand livre, so they go before the controller.
    reportPages.clear();
    rDavove.reset();
    journalPages.clear();
    wxMenuBar* attached = GetMenuBar();
    // The attached menu bar is deleted by the frame itself; deleting it here as well would delete
    // it twice.
    for (auto& entry : menuBars)
        if (entry.second != attached)
            delete entry.second;
    menuBars.clear();
    // Removed only while this manager is still the global one, before openMenu is deleted below.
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
    // Each spec's modifiers map to accelerator flags: a spec with talKeyCtrl and talKeyShift on
    // 'S' gives wxACCEL_CTRL | wxACCEL_SHIFT.
    for (const talAcceleratorSpec& spec : talAcceleratorSpecs()) {
        int flags = wxACCEL_NORMAL;
        if (spec.modifiers & talKeyCtrl)
            flags |= wxACCEL_CTRL;
        if (spec.modifiers & talKeyShift)
            flags |= wxACCEL_SHIFT;
        entries.emplace_back(flags, spec.keyCode, spec.id);
    }
    // Quitting, shown as Ctrl+Q beside the document menu's last item.
    entries.emplace_back(wxACCEL_CTRL, 'Q', wxID_EXIT);
    // The toolkit's table is built from the vector's contiguous entries.
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
    // Fixed commands go into commandMap next to the accelerators that send their ids.
    talMapFixedCommands(commandMap);
}

std::unique_ptr<talAccounting> talFrame::createAccounting()
{
    // Without a document no controller can be made.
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
    // The plan and balance nodes must be set before anything reads the book.
    if (!loadData())
        return false;
    bitmapIds["a"] = imageList.Add(talRibbonBuilder::loadSmallBitmap("a"));

    // A controller is made only when talDisplayDavoveGene is set; otherwise rDavove stays as it
    // was.
    if (talDisplayDavoveGene)
        rDavove = createAccounting();
    if (rDavove)
        rDavove->resetGL();
    // Fetched through the application's top window; a null result stops initialization with an
    // error.
    talAccounting* controller = getCurrentDavove();
    if (!controller) {
        wxLogError("%s", wxString::FromUTF8("Comptabilité invalide"));
        return false;
    }
    // The book opens on the whole fiscal year it was being worked on (or the
    // latest holding entries or its opening balance), so the year's work shows.
    talOpenWorkingPeriod(*doc->getFso(), controller->getBalanceDate());
    reportPages.create(mainWindow, doc, rDavove->getGrandLivre());

    // The panel holding the period toolbar joins the sizer with proportion 0, so it keeps its own
    // height below the page area.
    auto* panel = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "panel");
    mainSizer->Add(panel, 0, wxEXPAND);
    cageControl = new talCageControl(panel, doc);
    // The date controls are kept so the date handlers can read them.
    dateCtrl = cageControl->getDateCtrl();
    startDateCtrl = cageControl->getStartDateCtrl();
    gauge = cageControl->getGauge();
    panelManager = std::make_unique<wxAuiManager>(
        panel, wxAUI_MGR_ALLOW_FLOATING | wxAUI_MGR_TRANSPARENT_HINT | wxAUI_MGR_LIVE_RESIZE);
    // A copy of the toolbar template, docked at the bottom, shown, with no close button.
    wxAuiPaneInfo pane(*toolBarPane);
    pane.Bottom().Show().CloseButton(false);
    panelManager->AddPane(cageControl, pane);
    panelManager->Update();

    // The controller is displayed before the UI node and ribbon are built, and set up only after
    // them.
    controller->display();
    setupUINode();
    loadUI();
    controller->setup();
    if (!doc)
        wxLogError("%s", "Document invalide");
    accountPlan = doc ? doc->getAccountPlan() : nullptr;
    // Entries dated before the book's first day show nowhere: said at once.
    const wxDateTime firstDay = controller->getBalanceDate();
    // The notice is empty when no entries lie before the first day, and then nothing is logged.
    const wxString before = talEntriesBeforeFirstDayNotice(talEntriesBeforeFirstDay(*doc->getFso(), firstDay), firstDay);
    if (!before.empty())
        wxLogWarning("%s", before);
    // The journals are one click away: the one last used, else the first, is shown.
    showFirstJournal();
    Layout();
    Raise();
    talRegisterReportResources();
    return true;
}

void talFrame::documentClosed(talDocument* document)
{
    // Documents other than this window's own are ignored.
    if (!document || document != doc)
        return;
    // Nothing may go on using the document: the controller goes now, the window at the next idle time.
    reportPages.clear();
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
    // The chooser may ask the user to pick among instances of the file.
    std::unique_ptr<talInstanceChooser> chooser = createInstanceChooser();
    talLoadedDocument loaded;
    if (!talLoadDocumentData(*doc->getFso(), *chooser, loaded))
        return false;
    doc->setPlanNode(loaded.plan);
    doc->setBalanceNode(loaded.balances);
    // Data changed while loading marks the document modified, so closing asks to save it.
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
    // Null comes back only after an error is logged; callers must check it.
    return talGetExerciceNode(doc->getFso()->getXmlDoc());
}

bool talFrame::onRevertToSaved()
{
    if (!doc)
        return false;
    // Without a command processor or a file name, nothing is closed.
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
    // A document without a template reopens with the manager's default one.
    if (!docTemplate)
        docTemplate = talDocManager::documentTemplate(manager);
    // The document and this window close first; a new window shows the file as saved.
    if (!talDocManager::closeAll(manager, false))
        return false;
    // Succeeds only if the file opened again.
    return talDocManager::openWithTemplate(docTemplate, fileName) != nullptr;
}

talJournal* talFrame::getJournal(bool forecast)
{
    // Forecast journals never come from here; without a controller there is no journal either.
    if (forecast || !rDavove)
        return nullptr;
    return rDavove->getJournal();
}

wxAuiManager* talFrame::getWindowManager() const
{
    // Null until mainWindow exists.
    return mainWindow ? &mainWindow->getWindowManager() : nullptr;
}

wxMenuBar* talFrame::getMenuBar(const wxString& ui) const
{
    // A user interface with no built menu bar gives null.
    const auto it = menuBars.find(ui);
    return it == menuBars.end() ? nullptr : it->second;
}

void talFrame::updateTitle(const wxString& label)
{
    // Without a command's label, the title names the page shown.
    const wxString shown = label.empty() && mainWindow ? mainWindow->getCurrentLabel() : label;
    // An empty label with a page shown titled with that page's label gives the file name with that
    // label.
    SetTitle(talFormatWindowTitle(doc ? doc->GetFilename() : wxString(), shown));
}

void talFrame::setupEditors()
{
    if (rDavove)
        rDavove->setup();
}

void talFrame::showMenuBar(bool show)
{
    // Only detached, never deleted: the menuBars map keeps it.
    if (!show) {
        if (GetMenuBar())
            SetMenuBar(nullptr);
        return;
    }
    wxMenuBar* bar = getMenuBar(talCurrentUI);
    // Attached only when none is attached yet, so a shown bar is never swapped.
    if (bar && !GetMenuBar())
        SetMenuBar(bar);
}

void talFrame::showHideMenuBar()
{
    // Toggles: attaches the current interface's bar when none is shown, else detaches the shown
    // one.
    wxMenuBar* bar = getMenuBar(talCurrentUI);
    if (bar && !GetMenuBar())
        SetMenuBar(bar);
    else if (GetMenuBar())
        SetMenuBar(nullptr);
}

void talFrame::changeSkin()
{
    wxAuiManager* manager = getWindowManager();
    // The skins cycle: default to grey, grey to classic, classic (or any other value) back to
    // default.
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
    // The new look measures the ribbon anew: the window gives it the height it
    // now needs, so no group of the page shown is folded for want of room.
    if (ribbon)
        ribbon->Realise();
    Layout();
    if (manager)
        manager->Update();
    // The chosen skin is saved only if a configuration object exists.
    if (wxConfigBase* config = wxConfigBase::Get(false))
        config->Write("Skin", talSkin);
}

bool talFrame::setupUINode()
{
    // Reads the UI node from the configuration document; false when none is found.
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
    // A reference into the map, so the new bar takes the old one's place; an attached bar is
    // detached before it is deleted.
    wxMenuBar*& bar = menuBars[talCurrentUI];
    const bool attached = bar && GetMenuBar() == bar;
    if (attached)
        SetMenuBar(nullptr);
    delete bar;
    bar = new wxMenuBar;
    // The builder gets the current ribbon and returns the one to keep, and fills toolBars.
    ribbon = talRibbonBuilder(this, mainSizer).build(description, ribbon, bar, toolBars);
    if (attached)
        SetMenuBar(bar);
    // The toolbar pane shows only in the classic skin.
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
        // The ribbon pointer is null here, so loadUI builds a fresh ribbon.
        loadUI();
    }
    event.Skip();
}

bool talFrame::Enable(bool enable)
{
    // Changed is true only when the enabled state really changed.
    const bool changed = wxDocParentFrame::Enable(enable);
    // Disabled while a modal dialog, a message or the print preview showed, the
    // window lost the widget that held its keyboard: its keys (Ctrl+S, Ctrl+Q)
    // reached nothing until a click.
    if (changed && enable)
        CallAfter([this] { takeKeyboardFocus(); });
    return changed;
}

void talFrame::takeKeyboardFocus()
{
    // Another window holding the keyboard keeps it.
    if (IsBeingDeleted() || !IsEnabled() || FindFocus())
        return;
    // The page shown takes the keyboard if it is on screen, else the page area does.
    wxWindow* page = getCurrentPage();
    if (page && page->IsShownOnScreen())
        page->SetFocus();
    else if (mainWindow)
        mainWindow->SetFocus();
}

void talFrame::onCloseEvent(wxCloseEvent& event)
{
    // The program's main window: once the document is saved or let go, the
    // process ends without taking the book apart.
    if (talQuickExitArmed()) {
        // When the close cannot be vetoed, the documents are settled by force.
        if (!talDocManager::settleAll(docManager, !event.CanVeto())) {
            event.Veto();
            return;
        }
        talLeaveProcess(0);
    }
    // Forced as well when the event cannot be vetoed; otherwise a refusal keeps the window open.
    if (!talDocManager::closeAll(docManager, !event.CanVeto())) {
        event.Veto();
        return;
    }
    // Placement is saved while the window still has its size.
    savePlacement();
    reportPages.clear();
    rDavove.reset();
    Destroy();
}

void talFrame::clicBtn(int id)
{
    // A command may close the document and schedule this window's deletion, so the title is then
    // left alone.
    talCommandTable::dispatch(id, commandMap, labelMap, *this);
    // The command's label shows while it runs; once it ended, the title tells what is shown.
    if (!IsBeingDeleted() && !wxPendingDelete.Member(this) && !talSIdLookup(commandMap, id).empty())
        updateTitle(wxString());
}

void talFrame::onClicBtn(wxCommandEvent& event)
{
    // Handled: a key's accelerator left unhandled would run its command a second time.
    clicBtn(event.GetId());
}

void talFrame::xonClicBtn(wxRibbonButtonBarEvent& event)
{
    // Skipped after handling so the ribbon still processes its own click.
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
    // Built anew on each click and destroyed on return.
    wxMenu menu;
    appendItem(&menu, talIdNew, talXTranslate("&New...") + "\tCtrl+N", "new_doc");
    appendItem(&menu, talIdOpen, talXTranslate("&Open...") + "\tCtrl+O", "open_png");
    appendItem(&menu, talIdSave, talXTranslate("&Save") + "\tCtrl+S", "save_as");
    appendItem(&menu, talIdSaveAs, talXTranslate("Save &as...") + "\tCtrl+Shift+S", "save_as");
    menu.AppendSeparator();
    wxMenuItem* print = appendItem(&menu, talIdPrint, talXTranslate("&Print...") + "\tCtrl+P", "print");
    appendItem(&menu, talIdPageSetup, talXTranslate("Create PDF..."), "print_setup");
    wxDocument* current = docManager ? docManager->GetCurrentDocument() : nullptr;
    // Printing is enabled only when a current document has a view.
    print->Enable(current && current->GetFirstView());
    if (docManager && docManager->GetFileHistory())
        docManager->FileHistoryAddFilesToMenu(&menu);
    menu.AppendSeparator();
    appendItem(&menu, wxID_EXIT, talXTranslate("E&xit") + "\tCtrl+Q", "quit");
    // Shown at a fixed offset from the frame's client origin.
    PopupMenu(&menu, wxPoint(1, 35));
}

void talFrame::OnMRUFile(wxCommandEvent& event)
{
    if (!docManager)
        return;
    // The id picks the history slot: wxID_FILE3 gives index 2.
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
    // A missing file is taken out of the history and reported.
    docManager->RemoveFileFromHistory(index);
    wxLogError(_(wxString::FromUTF8("Impossible d'ouvrir le fichier '%s'. Ce fichier n'existe pas.")) + "\n" +
                   wxString::FromUTF8("Il a été supprimé de la liste des fichiers ouverts récemment."),
               file);
}

void talFrame::onPdfSaved(wxWebViewEvent& event)
{
    talAnnouncePdfSaved(event);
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

void talFrame::onDateChanged(wxDateEvent&)
{
    doDateChanged();
}

void talFrame::onStartDateChanged(wxDateEvent&)
{
    doStartDateChanged();
}

talAccounting* getDavove()
{
    // Works only while the top window is a talFrame; otherwise it logs an error and returns null.
    auto* frame = dynamic_cast<talFrame*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    if (!frame) {
        wxLogError("%s", "E262 Fenetre invalide");
        return nullptr;
    }
    return frame->getRDavove();
}

talAccounting* getCurrentDavove()
{
    // Gives the same controller as getDavove.
    return getDavove();
}

talReportPage* talFrame::getReportPage(talReportPageKind kind) const
{
    // Returns whatever the report page set holds for that kind.
    return reportPages.get(kind);
}
