#include "journal/ui/talJrn.h"

#include <algorithm>
#include <memory>

#include <gtk/gtk.h>
#include <wx/dataview.h>
#include <wx/html/htmprint.h>
#include <wx/display.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>
#include <wx/translation.h>
#include <wx/treelist.h>
#include <wx/webview.h>

#include "chart/ui/talAccountData.h"
#include "chart/ui/talAccountTree.h"
#include "chart/ui/talTreeCtrlBase.h"
#include "chart/ui/talTreeEvent.h"
#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "core/ui/talDatePickerCtrl.h"
#include "core/ui/talSplitterWindow.h"
#include "core/ui/talWholeTextEditor.h"
#include "document/ui/talAccountingDialogs.h"
#include "journal/talJrnHost.h"
#include "journal/ui/talArticleModel.h"
#include "journal/ui/talDebitOrCreditDialog.h"
#include "journal/ui/talJrnView.h"
#include "journal/ui/talPAttributView.h"
#include "page/ui/talPageArea.h"
#include "page/ui/talPdfExport.h"

wxBEGIN_EVENT_TABLE(talJrn, wxChoicebook)
    EVT_TREELIST_ITEM_ACTIVATED(talJrn::ID_CHART, talJrn::onActivateList)
    // The vetoable notification: the label of an expanded date row opens a dialog, not an editor.
    EVT_DATAVIEW_ITEM_START_EDITING(talJrn::ID_TABLE, talJrn::onModifyingValue)
    EVT_DATAVIEW_ITEM_VALUE_CHANGED(wxID_ANY, talJrn::onValueChanged)
    EVT_DATAVIEW_ITEM_EDITING_DONE(talJrn::ID_TABLE, talJrn::onEndEditing)
    EVT_DATAVIEW_SELECTION_CHANGED(talJrn::ID_TABLE, talJrn::onSelectionChanged)
    EVT_DATAVIEW_COLUMN_HEADER_CLICK(talJrn::ID_TABLE, talJrn::onHeaderClic)
    EVT_DATAVIEW_ITEM_COLLAPSING(talJrn::ID_TABLE, talJrn::onCollapsing)
    EVT_DATAVIEW_ITEM_EXPANDING(talJrn::ID_TABLE, talJrn::onExpanding)
    EVT_DATAVIEW_ITEM_CONTEXT_MENU(talJrn::ID_TABLE, talJrn::onContextMenu)
    EVT_TEXT(talJrn::ID_TABLE, talJrn::onEditingText)
    EVT_CHOICEBOOK_PAGE_CHANGED(wxID_ANY, talJrn::onPageChanged)
wxEND_EVENT_TABLE()

namespace {
wxHtmlEasyPrinting* g_htmlPrinter = nullptr;

// The length of a printable journal past which the printer takes a while to
// lay it out: some 500 entries, which the build of the tests (with its
// checks) lays out in about a second.
constexpr size_t kLongLayout = 512 * 1024;

// The printout the application's HTML printer makes for its print and its
// preview: its fonts, headers and margins.
struct talHtmlPrinterPrintout : wxHtmlEasyPrinting {
    static std::unique_ptr<wxHtmlPrintout> make(wxHtmlEasyPrinting& printer, const wxString& html)
    {
        std::unique_ptr<wxHtmlPrintout> printout((printer.*(&talHtmlPrinterPrintout::CreatePrintout))());
        if (printout)
            printout->SetHtmlText(html, wxString(), true);
        return printout;
    }
};

// An amount's editor opens with the whole amount selected.
void amountEditingStarted(GtkCellRenderer*, GtkCellEditable* editable, gchar*, gpointer)
{
    talSelectWholeText(GTK_WIDGET(editable));
}

}  // namespace

void talJrn::setHtmlPrinter(wxHtmlEasyPrinting* printer)
{
    g_htmlPrinter = printer;
}

talJrn::talJrn(wxWindow* parent, talJrnData& data, bool budget, talJrnHost* host)
    : wxChoicebook(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, wxString()),
      talJrnPage(data, budget, host)
{
    initialize();
}

talJrn::~talJrn()
{
    // The printable journal's page object (its web view goes with the window).
    delete m_view;
    m_view = nullptr;
    // The table and the grid go with the window, after this page's rows: they must
    // not reach the rows any more.
    if (m_model) {
        m_model->detach();
        m_model->DecRef();
        m_model = nullptr;
    }
}

void talJrn::initialize()
{
    Hide();
    const int width = wxDisplay(0u).GetGeometry().GetWidth();
    m_accountWidth = width * 60 / 1000;
    m_labelWidth = width / 2;
    // An amount of a billion with its decimals, and the cell's margins.
    m_amountWidth = GetTextExtent(wxString::FromUTF8("1 000 000 000,00")).GetWidth() + FromDIP(24);
    m_sidePanelWidth = width * 198 / 1000;
    talArticleData::setDisplayWidth(width);

    m_splitter = new talSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D, "splitterWindow");
    m_table = new wxDataViewCtrl(m_splitter, ID_TABLE, wxDefaultPosition, wxDefaultSize, wxDV_VERT_RULES | wxBORDER_NONE);
    m_model = new talArticleModel(&getModel());
    m_model->setToggle([this](talArticleModelBase* row) {
        if (row->isExpanded())
            talJrnPage::onCollapsing(row);
        else
            talJrnPage::onExpanding(row);
    });
    // A row removed may be the one selected: the page's selection is what the table
    // selects once the row is gone, never the row itself.
    m_model->setSettled([this] { talJrnPage::onSelectionChanged(m_model->rowOf(m_table->GetSelection())); });
    m_table->AssociateModel(m_model);

    struct Column {
        wxString title;
        unsigned model;
        int width;
        wxAlignment align;
        bool resizable;
        bool minimum;
    } columns[] = {
        {talXTranslate("Debit"), 0, m_accountWidth, wxALIGN_NOT, true, true},
        {talXTranslate("Credit"), 1, m_accountWidth, wxALIGN_NOT, true, true},
        // The expanders' column takes its width from the label's, so the amounts stay in view.
        {wxString(), 3, m_labelWidth - FromDIP(24), wxALIGN_NOT, true, false},
        {talXTranslate("Debit"), 4, m_amountWidth, wxALIGN_RIGHT, true, true},
        {talXTranslate("Credit"), 5, m_amountWidth, wxALIGN_RIGHT, false, true},
    };
    for (const Column& c : columns) {
        if (c.model == 3) {
            // The open/closed button of the entries, just before their label.
            m_table->AppendColumn(new wxDataViewColumn(wxString(), new talExpanderRenderer,
                                                       talArticleModel::COLUMN_EXPANDER, FromDIP(24), wxALIGN_CENTER, 0));
        }
        wxDataViewColumn* column = m_table->AppendTextColumn(c.title, c.model, wxDATAVIEW_CELL_EDITABLE, c.width,
                                                             c.align, c.resizable ? wxDATAVIEW_COL_RESIZABLE : 0);
        if (c.minimum)
            column->SetMinWidth(c.width);
        if (c.model == 4 || c.model == 5)
            g_signal_connect_after(column->GetRenderer()->GetGtkHandle(), "editing-started",
                                   G_CALLBACK(amountEditingStarted), nullptr);
    }
    // The label takes the room the other columns leave, so the amounts stay in view.
    m_table->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        fitLabelColumn();
    });
    // Rows of one height: the native view then measures no row it does not show,
    // which a journal of 100 000 entries needs.
    GtkTreeView* view = GTK_TREE_VIEW(m_table->GtkGetTreeView());
    for (unsigned i = 0; i < m_table->GetColumnCount(); ++i)
        gtk_tree_view_column_set_sizing(gtk_tree_view_get_column(view, static_cast<gint>(i)), GTK_TREE_VIEW_COLUMN_FIXED);
    gtk_tree_view_set_fixed_height_mode(view, TRUE);

    m_sideBook = new wxChoicebook(m_splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    m_chartTree = new wxTreeListCtrl(m_sideBook, ID_CHART, wxDefaultPosition, wxSize(-1, 190), wxTL_SINGLE);
    m_chartTree->AppendColumn("Comptes", wxCOL_WIDTH_AUTOSIZE, wxALIGN_LEFT, wxCOL_RESIZABLE);
    m_tree = std::make_unique<talTreeCtrlBase>(m_chartTree);
    m_grid = new talPAttributView(m_sideBook, this, ID_ATTRIBUTES);
    m_sideBook->AddPage(m_chartTree, talXTranslate("Chart of accounts"), false);
    m_sideBook->AddPage(m_grid, talXTranslate("Properties"), false);

    // The printable journal's web page is made when the tab is first shown.
    m_viewPage = new wxPanel(this, wxID_ANY);
    m_viewPage->SetSizer(new wxBoxSizer(wxVERTICAL));
    AddPage(m_splitter, talXTranslate("Edit"), false);
    AddPage(m_viewPage, talXTranslate("View"), false);

    m_splitter->SplitVertically(m_table, m_sideBook, -m_sidePanelWidth);
    m_editColumn = 0;

    m_heading = new wxStaticText(this, wxID_ANY, wxString());
    m_heading->SetFont(m_heading->GetFont().Bold());
    GetControlSizer()->Add(m_heading, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, FromDIP(12));
    updateHeading();
}

void talJrn::fitLabelColumn()
{
    wxDataViewColumn* label = columnOfModel(3);
    if (!label)
        return;
    // A column not laid out yet (a page first shown through « Mes saisies ») says
    // it is 0 wide: it counts for the width it is given.
    int others = 0;
    for (unsigned i = 0; i < m_table->GetColumnCount(); ++i) {
        wxDataViewColumn* column = m_table->GetColumn(i);
        if (column == label)
            continue;
        const int given = column->GetMinWidth() > 0 ? column->GetMinWidth() : FromDIP(24);
        others += std::max(column->GetWidth(), given);
    }
    const int room = m_table->GetClientSize().GetWidth() - others;
    label->SetWidth(std::max(room, FromDIP(160)));
}

wxString talJrn::getHeading() const
{
    return m_heading ? m_heading->GetLabel() : wxString();
}

void talJrn::updateHeading()
{
    if (!m_heading)
        return;
    wxString text = wxString::FromUTF8("Journal : ") + talXTranslate(getName());
    // The current entry is this page's while a row of its table is selected.
    const talArticle* current = m_table && m_table->GetSelection().IsOk() ? talCurrentArticle : nullptr;
    if (current && !current->getReference().empty())
        text += wxString::FromUTF8("    Pièce n° ") + current->getReference();
    if (text != getHeading()) {
        m_heading->SetLabel(text);
        GetControlSizer()->Layout();
    }
}

// ---------------------------------------------------------------- page commands

talJrnView* talJrn::shownView() const
{
    return m_view && GetCurrentPage() == m_viewPage ? m_view : nullptr;
}

void talJrn::zoom(bool in)
{
    if (talJrnView* view = shownView()) {
        view->zoom(in);
        return;
    }
    m_zoom = talNextZoom(m_zoom, in);
    applyZoom();
}

void talJrn::applyZoom()
{
    if (!m_tableFont.IsOk())
        m_tableFont = m_table->GetFont();
    wxFont font = m_tableFont;
    font.SetFractionalPointSize(m_tableFont.GetFractionalPointSize() * m_zoom);
    m_table->SetFont(font);
    // The accounts and the amounts keep their room at the new size; the label takes what is left.
    for (unsigned i = 0; i < m_table->GetColumnCount(); ++i) {
        wxDataViewColumn* column = m_table->GetColumn(i);
        const unsigned model = column->GetModelColumn();
        const int width = model <= 1 ? m_accountWidth : model == 4 || model == 5 ? m_amountWidth : 0;
        if (width == 0)
            continue;
        const int zoomed = static_cast<int>(width * m_zoom);
        column->SetMinWidth(zoomed);
        column->SetWidth(zoomed);
    }
    fitLabelColumn();
}

void talJrn::scrollTable(int steps, bool page)
{
    GtkAdjustment* rows = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(m_table->GtkGetTreeView()));
    if (!rows)
        return;
    const double step = page ? gtk_adjustment_get_page_increment(rows) : gtk_adjustment_get_step_increment(rows);
    // Set within the rows there are.
    gtk_adjustment_set_value(rows, gtk_adjustment_get_value(rows) + steps * step);
}

void talJrn::go(bool up)
{
    if (talJrnView* view = shownView())
        view->go(up);
    else
        scrollTable(up ? -1 : 1, false);
}

void talJrn::goPS(const wxString& direction)
{
    if (talJrnView* view = shownView())
        view->goPS(direction);
    else if (direction == "prec" || direction == "suiv")
        scrollTable(direction == "prec" ? -1 : 1, true);
}

void talJrn::onDateChanged()
{
    init(searchText());
}

void talJrn::onStartDateChanged()
{
    init(searchText());
}

void talJrn::onDelete()
{
    talJrnPage::onDelete();
    updateHeading();   // a deleted entry's piece is no longer named
}

wxDataViewColumn* talJrn::columnOfModel(int modelColumn) const
{
    for (unsigned i = 0; i < m_table->GetColumnCount(); ++i) {
        wxDataViewColumn* column = m_table->GetColumn(i);
        if (column && static_cast<int>(column->GetModelColumn()) == modelColumn)
            return column;
    }
    return nullptr;
}

void talJrn::moveEditColumn(bool right)
{
    wxDataViewColumn* column = columnOfModel(m_editColumn);
    if (!column) {
        wxLogError("%s", right ? "E324a Erreur intene" : "E323a Erreur intene");
        return;
    }
    if (column->GetRenderer())
        column->GetRenderer()->FinishEditing();
    m_editColumn = nextEditColumn(m_editColumn, right);
    wxDataViewColumn* next = columnOfModel(m_editColumn);
    if (!next) {
        wxLogError("%s", right ? "E324b Erreur intene" : "E323b Erreur intene");
        return;
    }
    const wxDataViewItem selected = m_table->GetSelection();
    if (selected.IsOk())
        m_table->EditItem(selected, next);
}

void talJrn::mooveLeft()
{
    if (talJrnView* view = shownView())
        view->mooveLeft();
    else
        moveEditColumn(false);
}

void talJrn::mooveRight()
{
    if (talJrnView* view = shownView())
        view->mooveRight();
    else
        moveEditColumn(true);
}

void talJrn::onRightPanel()
{
    if (m_splitter->IsSplit())
        m_splitter->Unsplit(m_sideBook);
    else
        m_splitter->SplitVertically(m_table, m_sideBook, -m_sidePanelWidth);
}

void talJrn::showSidePage(wxWindow* page)
{
    if (m_sideBook->GetCurrentPage() == page) {
        onRightPanel();
        return;
    }
    const int index = m_sideBook->FindPage(page);
    if (index != wxNOT_FOUND)
        m_sideBook->SetSelection(static_cast<size_t>(index));
    if (!m_splitter->IsSplit())
        m_splitter->SplitVertically(m_table, m_sideBook, -m_sidePanelWidth);
}

void talJrn::onProperties()
{
    showSidePage(m_grid);
}

void talJrn::onAccounts()
{
    showSidePage(m_chartTree);
}

void talJrn::goingToShow(const wxString& /*label*/)
{
    fillChartTree();
    init(searchText());
    updateHeading();
    fitToPage();
    // Once the page area has given the page its size.
    CallAfter([this] { fitToPage(); });
}

void talJrn::fitToPage()
{
    if (!IsShownOnScreen())
        return;
    Layout();
    // A page made while hidden keeps the splitter's place of then, past the
    // right edge of a narrower window: the side panel goes back to its width.
    if (m_splitter->IsSplit()) {
        const int width = m_splitter->GetClientSize().GetWidth();
        const int table = m_table->GetSize().GetWidth();
        if (width > 0 && (m_splitter->GetSashPosition() > width - FromDIP(40) || table > width))
            m_splitter->SetSashPosition(std::max(width - m_sidePanelWidth, width / 2));
    }
    m_splitter->UpdateSize();
    fitLabelColumn();
}

void talJrn::SetFocus()
{
    if (GetCurrentPage() == m_splitter && m_table && m_table->IsShownOnScreen())
        m_table->SetFocus();
    else if (GetCurrentPage() == m_viewPage && m_view && m_view->getWebView())
        m_view->getWebView()->SetFocus();
    else
        wxChoicebook::SetFocus();
}

void talJrn::fillChartTree()
{
    talJrnHost* host = getHost();
    if (!host) {
        wxLogError("%s", "E2662 Fenetre invalide");
        return;
    }
    talCreateAccountsTree(m_tree.get(), host->getAccountPlan(), host->getTreeImages());
}

// ---------------------------------------------------------------- events

void talJrn::onActivateList(wxTreeListEvent& event)
{
    talTreeEvent wrapped(&event);
    onActivate(wrapped);
}

void talJrn::onActivate(talTreeEvent& event)
{
    if (!m_tree) {
        wxLogError("%s", wxGetTranslation(wxString::FromUTF8("Erreur n°29b: Arborescence invalide")));
        return;
    }
    const talTreeItem item = event.getItem();
    if (item == m_tree->getFirstItem())
        return;
    auto* account = dynamic_cast<talAccountData*>(m_tree->getItemData(item).getPtr());
    if (!account) {
        wxLogError("%s", "Problem 4");
        return;
    }
    onActivateAccount(account->getNum());
    event.skip();
}

void talJrn::onModifyingValue(wxDataViewEvent& event)
{
    talArticleModelBase* row = m_model->rowOf(event.GetItem());
    const wxDataViewColumn* column = event.GetDataViewColumn();
    const unsigned modelColumn = column ? column->GetModelColumn() : static_cast<unsigned>(event.GetColumn());
    if (modelColumn == talArticleModel::COLUMN_EXPANDER) {
        event.Veto();
        return;
    }
    // The toolkit's notification carries no value: the rules apply as to an empty cell.
    if (talJrnPage::onModifyingValue(row, modelColumn, wxString())) {
        event.Veto();
        return;
    }
    // What the cell holds now: typing it again changes nothing.
    if (row)
        setOldEditingValue(getModel().getValue(row, modelColumn));
}

void talJrn::onValueChanged(wxDataViewEvent& /*event*/) {}

void talJrn::onEndEditing(wxDataViewEvent& /*event*/)
{
    talJrnPage::onEndEditing();
}

void talJrn::onSelectionChanged(wxDataViewEvent& /*event*/)
{
    talJrnPage::onSelectionChanged(m_model->rowOf(m_table->GetSelection()));
    updateHeading();
}

void talJrn::onHeaderClic(wxDataViewEvent& /*event*/) {}

void talJrn::onCollapsing(wxDataViewEvent& event)
{
    if (talArticleModelBase* row = m_model->rowOf(event.GetItem()))
        talJrnPage::onCollapsing(row);
}

void talJrn::onExpanding(wxDataViewEvent& event)
{
    if (talArticleModelBase* row = m_model->rowOf(event.GetItem()))
        talJrnPage::onExpanding(row);
}

void talJrn::onContextMenu(wxDataViewEvent& /*event*/)
{
    init(searchText());
}

void talJrn::onEditingText(wxCommandEvent& /*event*/)
{
    if (!m_tree) {
        wxLogError("%s", wxString::FromUTF8("Erreur n°3823a: Arbre invalide"));
        return;
    }
    if (!isAccountEditing())
        return;
    if (!getHost())
        wxLogError("%s", wxString::FromUTF8("Erreur 3823b: Impossible d'actualiser la liste des inducteurs de coùt"));
    // The main window's findItem looks nothing up.
}

// ---------------------------------------------------------------- the page's window side

bool talJrn::isShownPage() const
{
    if (const auto* area = dynamic_cast<const talPageArea*>(GetParent()))
        return area->getCurrentPage() == this;
    return IsShown();
}

int talJrn::askYesNoCancel(const wxString& caption, const wxString& text)
{
    // Every Yes/No/Cancel question of the page removes something on « Oui »: Entrée keeps it.
    return wxMessageBox(text, caption, wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_QUESTION, this);
}

bool talJrn::askYesNoDefaultNo(const wxString& caption, const wxString& text)
{
    return wxMessageBox(text, caption, wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) == wxYES;
}

bool talJrn::askStoreOutsideYears(const wxString& caption, const wxString& question)
{
    return talAskStoreOutsideYears(this, caption, question);
}

bool talJrn::askAmount(const wxString& caption, const wxString& message, wxString& answer)
{
    wxTextEntryDialog dialog(this, message, caption, wxString(), wxOK | wxCANCEL | wxCENTRE);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    answer = dialog.GetValue();
    return true;
}

bool talJrn::askDebitOrCredit(const wxString& account, const wxString& debitPrefill, const wxString& creditPrefill,
                              wxString& debit, wxString& credit)
{
    talDebitOrCreditDialog dialog(wxGetTopLevelParent(this), account, debitPrefill, creditPrefill);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    debit = dialog.getDebitVal();
    credit = dialog.getCreditVal();
    return true;
}

bool talJrn::askValueDate(const wxDateTime& initial, wxDateTime& entered)
{
    talDateModifyDialog dialog(nullptr, initial);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    entered = dialog.getEnteredDate();
    return true;
}

void talJrn::viewSelect(talArticleModelBase* row)
{
    const wxDataViewItem item = m_model->itemOf(row);
    if (!item.IsOk()) {
        m_table->UnselectAll();
        return;
    }
    m_table->Select(item);
}

void talJrn::viewExpand(talArticleModelBase* /*row*/)
{
    // The list shows an open entry's rows as soon as its row is marked open.
}

void talJrn::viewEnsureVisible(talArticleModelBase* row)
{
    if (!row) {
        // Nothing selected: the last rows show.
        const auto& dates = getModel().getDateItems();
        if (dates.empty())
            return;
        row = dates.back().get();
    }
    const wxDataViewItem item = m_model->itemOf(row);
    if (item.IsOk())
        m_table->EnsureVisible(item);
}

void talJrn::viewShowArticle(talArticle* entry)
{
    m_grid->articleChanged(entry);
}

void talJrn::viewShowMouvement(talMouvement* line, talArticle* entry)
{
    m_grid->mvtChanged(line, entry);
}

void talJrn::viewDispose()
{
    Hide();
}

void talJrn::viewRebuilt()
{
    updateHeading();
    if (m_view && GetCurrentPage() == m_viewPage)
        m_view->update(getCode());
}

void talJrn::onPageChanged(wxBookCtrlEvent& event)
{
    event.Skip();
    if (event.GetEventObject() == this && GetCurrentPage() == m_viewPage)
        showJournalView();
}

void talJrn::showJournalView()
{
    if (!m_view) {
        m_view = new talJrnView(m_viewPage, isBudget());
        if (wxWebView* web = m_view->getWebView())
            m_viewPage->GetSizer()->Add(web, 1, wxEXPAND);
        m_viewPage->Layout();
    }
    m_view->update(getCode());
}

void talJrn::print(bool flag)
{
    wxWindow* current = GetCurrentPage();
    if (!current)
        return;
    if (current == m_viewPage) {
        if (m_view)
            m_view->print(flag);
        return;
    }
    if (!g_htmlPrinter)
        return;
    g_htmlPrinter->SetParentWindow(wxGetTopLevelParent(this));
    if (!flag) {
        g_htmlPrinter->PrintText(getCode(), wxString());
        return;
    }
    // The PDF of what the printer prints and its preview shows, written at once:
    // the page stays on its table.
    const wxString path = talAskPdfPath(this, getName());
    if (path.empty())
        return;
    talPdfProgress progress;
    wxString code;
    if (!getCode(code, progress)) {
        talQueuePdfSaved(this, path, talPdfOutcome::cancelled);
        return;
    }
    // The printer lays a journal out in one step that tells nothing until it
    // ends: a long one shows its progress first.
    if (code.length() > kLongLayout)
        progress.showNow(wxString::FromUTF8("Mise en page du journal…"));
    std::unique_ptr<wxHtmlPrintout> printout = talHtmlPrinterPrintout::make(*g_htmlPrinter, code);
    wxPrintData* data = g_htmlPrinter->GetPrintData();
    talQueuePdfSaved(this, path,
                     printout && data ? talPrintoutToPdf(*printout, *data, path, progress) : talPdfOutcome::failed);
}

void talJrn::setName(const wxString& name)
{
    talJrnPage::setName(name);
    updateHeading();
    if (auto* area = dynamic_cast<talPageArea*>(GetParent()))
        area->relabel(this, getName());
}

void talJrn::regularize(talArticleArray& entries, const wxString& filter)
{
    talJrnPage::regularize(entries, filter);
    if (isShownPage())
        init(searchText());
}

void talJrn::printPreview()
{
    if (GetCurrentPage() == m_viewPage && m_view) {
        m_view->printPreview();
    } else if (g_htmlPrinter) {
        g_htmlPrinter->SetParentWindow(wxGetTopLevelParent(this));
        g_htmlPrinter->PreviewText(getCode(), wxString());
    }
}

// ---------------------------------------------------------------- value-date dialog

talJrn::talDateModifyDialog::talDateModifyDialog(wxWindow* parent, const wxDateTime& date)
    : wxDialog(parent, wxID_ANY, talXTranslate("Changing value date"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE, "dialog")
{
    m_prompt = new wxStaticText(this, wxID_ANY, " " + talXTranslate("Select a new value date for this entry.") + " ");
    m_date = new talDatePickerCtrl(this, wxID_ANY, date.IsValid() ? date : wxDateTime::Today());
    m_rowSizer = new wxBoxSizer(wxHORIZONTAL);
    m_rowSizer->Add(m_prompt, 0, 0, 0);
    m_rowSizer->Add(m_date, 0, 0, 0);
    m_mainSizer = new wxBoxSizer(wxVERTICAL);
    m_mainSizer->Add(m_rowSizer, 0, 0, 0);
    m_mainSizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, 0, 0);
    SetSizerAndFit(m_mainSizer);
}

bool talJrn::talDateModifyDialog::TransferDataFromWindow()
{
    return m_date->takeTypedDate() && wxDialog::TransferDataFromWindow();
}

wxDateTime talJrn::talDateModifyDialog::getEnteredDate() const
{
    return m_date->GetValue();
}
