/*
 * Lets the user edit a copy of the document's account chart shown as a tree. copyChart takes the
 * copy into m_work, initialize builds the tree from it, and selecting an account fills the number
 * choice with that account's free sub-account numbers. Add, rename and delete change the copy and
 * the tree at once, and each one queues a host hook call in m_edits. applyChanges moves the copy's
 * accounts into the document's chart element and then runs the queued hooks in order.
 * discardChanges, and Cancel once the user agrees, drop both the copy's changes and the queue.
 */
#include "chart/ui/talPlanSetupDialog.h"

#include <algorithm>

#include <gtk/gtk.h>
#include <wx/bannerwindow.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dataview.h>
#include <wx/display.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/translation.h>
#include <wx/treelist.h>
#include <wx/xml/xml.h>

#include "chart/talAccountUse.h"
#include "chart/talChartHost.h"
#include "chart/talChartSetup.h"
#include "chart/ui/talAccountData.h"
#include "chart/ui/talAccountTree.h"
#include "chart/ui/talTreeCtrlBase.h"
#include "chart/ui/talTreeEvent.h"
#include "core/talGlobals.h"
#include <wx/msgdlg.h>

#include "core/talTranslate.h"
#include "core/talXmlChars.h"
#include "core/ui/talDialogBanner.h"
#include "core/ui/talDialogFit.h"
#include "document/talFileFormat.h"
#include "ribbon/ui/talRibbonBuilder.h"

// Enter in the title field adds the account just as the Add button does; rename and delete come
// from the context menu built in the constructor.
wxBEGIN_EVENT_TABLE(talPlanSetupDialog, wxDialog)
    EVT_TREELIST_SELECTION_CHANGED(TAL_ID_PLAN_TREE, talPlanSetupDialog::onChangeSelectionList)
    EVT_TREELIST_ITEM_CONTEXT_MENU(TAL_ID_PLAN_TREE, talPlanSetupDialog::onPopupList)
    EVT_TEXT_ENTER(TAL_ID_PLAN_TITLE, talPlanSetupDialog::onAdd)
    EVT_BUTTON(TAL_ID_PLAN_ADD, talPlanSetupDialog::onAdd)
    EVT_MENU(TAL_ID_PLAN_DELETE, talPlanSetupDialog::onDelete)
    EVT_MENU(TAL_ID_PLAN_RENAME, talPlanSetupDialog::onRename)
    // Annuler, Échap and the close box all come here.
    EVT_BUTTON(wxID_CANCEL, talPlanSetupDialog::onCancel)
wxEND_EVENT_TABLE()

namespace {

talAccountData* accountOf(talTreeCtrlBase& tree, const talTreeItem& item)
{
    // Null when the item carries no data or data of another type, so every caller checks the
    // result.
    return dynamic_cast<talAccountData*>(tree.getItemData(item).getPtr());
}

// The widest label of the accounts under the node, with its indentation (the
// node's children are at the given depth).
int widestLabel(const wxWindow& window, const wxXmlNode* node, int depth, int indent)
{
    int widest = 0;
    // Only compt children count, and a skipped child's whole subtree is skipped with it.
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetName() != "compt")
            continue;
        const wxString text = child->GetAttribute("num", wxString()) + " - " + child->GetAttribute("nom", wxString());
        // Each label is measured as the tree shows it, number - name, plus one indent per level.
        // With depth 1 and indent 18, a top-level account adds 36 pixels and each of its children
        // adds 54.
        widest = std::max({widest, window.GetTextExtent(text).x + (depth + 1) * indent,
                           widestLabel(window, child, depth + 1, indent)});
    }
    return widest;
}

}  // namespace

talPlanSetupDialog::talPlanSetupDialog(wxWindow* parent, talChartHost& host)
    : wxDialog(parent, wxID_ANY, talXTranslate("Setup Chart Of Accounts")), m_host(host), m_images(16, 16, true)
{
    // The copy must exist first because initialize and fitToContent both read m_work. fitToContent
    // runs after initialize so that the tree has a first row whose height it can measure.
    copyChart();

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(talMakeDialogBanner(this, talXTranslate("Setup Chart Of Accounts") + ".",
                                   talXTranslate("You can edit the Chart Of Accounts by adding, renaming, disabling "
                                                 "and/or deleting accounts.")),
               0, wxEXPAND);

    m_treeList = new wxTreeListCtrl(this, TAL_ID_PLAN_TREE, wxDefaultPosition, wxDefaultSize, wxTL_SINGLE);
    m_treeList->SetMinSize(wxSize(-1, 190));
    m_treeList->AppendColumn("Comptes", wxCOL_WIDTH_AUTOSIZE, wxALIGN_LEFT, wxCOL_RESIZABLE);
    m_tree = std::make_unique<talTreeCtrlBase>(m_treeList);
    sizer->Add(m_treeList, 1, wxEXPAND | wxALL, 5);

    auto* box = new wxStaticBoxSizer(wxHORIZONTAL, this, talXTranslate("Add a sub-account to the selected one"));
    m_numbers = new wxChoice(box->GetStaticBox(), wxID_ANY);
    m_title = new wxTextCtrl(box->GetStaticBox(), TAL_ID_PLAN_TITLE, wxString(), wxDefaultPosition, wxDefaultSize,
                             wxTE_PROCESS_ENTER);
    m_add = new wxButton(box->GetStaticBox(), TAL_ID_PLAN_ADD, talXTranslate("Add"));
    box->Add(m_numbers, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    box->Add(m_title, 1, wxEXPAND | wxALL, 5);
    box->Add(m_add, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    sizer->Add(box, 0, wxEXPAND | wxALL, 10);

    sizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 10);
    SetSizer(sizer);

    m_menu = std::make_unique<wxMenu>();
    m_menu->Append(TAL_ID_PLAN_RENAME, talXTranslate("Rename"));
    m_menu->Append(TAL_ID_PLAN_DELETE, talXTranslate("Delete"));

    // The six pictures take indices 0 to 5 in the list in this order.
    for (const char* name : {"node_normal", "node_selected", "node_expanded", "node_selected_expanded", "sheet_normal",
                             "sheet_selected"})
        m_images.Add(talRibbonBuilder::loadSmallBitmap(name));
    m_tree->setImageList(&m_images);

    initialize();
    fitToContent();
    talFitDialogOnScreen(*this);
}

void talPlanSetupDialog::fitToContent()
{
    wxDataViewCtrl* view = m_treeList->GetDataView();
    GtkWidget* tree = view ? view->GtkGetTreeView() : nullptr;
    // Without GTK's tree view or a chart copy there is nothing to measure, and the sizes set in
    // the constructor stay.
    if (!tree || !m_work)
        return;
    // Each level is indented by an expander and its padding; the picture and the
    // cell's padding come before the text.
    gint expander = 0;
    gtk_widget_style_get(tree, "expander-size", &expander, NULL);
    // Example: an expander of 14 pixels gives an indent of 18. A widest label of 200 pixels at the
    // first account level becomes 236, and with the 28-pixel picture at 1x scale the column is 264
    // wide unless the title line is wider.
    const int indent = expander + 4;
    const int picture = FromDIP(16) + FromDIP(12);
    const wxString title = talXTranslate("Chart of accounts of") + " " + talCurrentSystem.getPlanName();
    const int column = std::max(view->GetTextExtent(title).x + indent, widestLabel(*view, m_work.get(), 1, indent)) +
                       picture;
    m_treeList->SetColumnWidth(0, column);
    // Twenty rows high and the column wide, within most of the screen.
    const wxDataViewItem first = view->GetModel() ? view->GetTopItem() : wxDataViewItem();
    // The row height comes from the first visible item when the model has one, at least 1 pixel;
    // otherwise it is the character height plus 8.
    const int row = first.IsOk() ? std::max(view->GetItemRect(first).height, 1) : view->GetCharHeight() + 8;
    const wxRect screen = wxDisplay(this).GetClientArea();
    const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) + FromDIP(8);
    // The width is the column plus a scroll bar and 8 DIP, capped at four fifths of the screen
    // width. The height is 22 row heights, for example 22 × 24 = 528, capped at three fifths of
    // the screen height.
    m_treeList->SetMinSize(wxSize(std::min(column + scrollBar, screen.width * 4 / 5),
                                  std::min(20 * row + 2 * row, screen.height * 3 / 5)));
}

talPlanSetupDialog::~talPlanSetupDialog()
{
    // The image list goes before the tree, which must not draw with it any more.
    m_tree->setImageList(nullptr);
}

void talPlanSetupDialog::initialize()
{
    // Emptying the tree first keeps a second call, as from discardChanges, from adding a second
    // title line. With no copy, the tree stays empty after the error is logged.
    m_tree->deleteAllItems();
    if (!m_work) {
        wxLogError("%s", wxGetTranslation(wxString::FromUTF8("Erreur n°601: Plan invalide")));
        return;
    }
    // The title item carries the copy's root node itself, so fillNumbers treats it like an account
    // and lists numbers under the root.
    auto* titleData = new talAccountData(m_work.get());
    const talTreeItem title =
        m_tree->appendItem(m_tree->getRootItem(),
                           talXTranslate("Chart of accounts of") + " " + talCurrentSystem.getPlanName(), -1, -1,
                           talTreeItemData(titleData));
    for (wxXmlNode* child = m_work->GetChildren(); child; child = child->GetNext())
        if (child->GetName() == "compt")
            talBuildTree(m_tree.get(), child, title);
    m_tree->expand(title);
}

void talPlanSetupDialog::fillNumbers(const talTreeItem& item, const char* problem)
{
    const talAccountData* account = accountOf(*m_tree, item);
    // An item without account data logs the caller's problem text. An account without a node
    // leaves the previous numbers in place.
    if (!account) {
        wxLogError("%s", problem);
        return;
    }
    if (!account->getXmlNode())
        return;
    m_candidates = talCandidateNumbers(account->getXmlNode());
    m_numbers->Clear();
    m_numbers->Append(m_candidates);
    // No number is preselected, so the user must pick one before onAdd accepts an addition.
    m_numbers->SetSelection(wxNOT_FOUND);
}

void talPlanSetupDialog::onChangeSelection(talTreeEvent& event)
{
    fillNumbers(event.getItem(), "Problem 1");
}

void talPlanSetupDialog::updateAccountList()
{
    // Refreshes the free numbers for the current selection after an add or a delete has changed
    // which numbers remain free.
    fillNumbers(m_tree->getSelection(), "Problem 2");
}

void talPlanSetupDialog::onPopup(talTreeEvent& event)
{
    const talTreeItem item = event.getItem();
    if (!item.IsOk())
        return;
    // Selecting the clicked item first makes Rename and Delete, which work on the selection, act
    // on that item.
    m_tree->select(item);
    PopupMenu(m_menu.get());
}

bool talPlanSetupDialog::confirmSubAccount(const wxXmlNode* parent)
{
    // Only a compt leaf needs a question: an account that already has children, or a node that is
    // not an account, gains a sub-account without asking. Without document data the check is
    // skipped and the addition goes ahead.
    if (parent->GetChildren() || parent->GetName() != "compt")
        return true;
    const talFileFormat* data = m_host.getDocumentData();
    if (!data)
        return true;
    const talAccountUse use = talFindAccountUse(parent, *data, m_host.getBalancesNode());
    // The user is asked only when talFindAccountUse reports a use, and the answer then decides.
    if (use.kind == talAccountUse::none)
        return true;
    const wxString number = parent->GetAttribute("num", wxString());
    return m_host.askYesNo(talXTranslate("Setup Chart Of Accounts"),
                           wxString::FromUTF8("Le compte ") + number + wxString::FromUTF8(" est utilisé : ") +
                               talDescribeAccountUse(use) +
                               wxString::FromUTF8(".\nUn compte qui a des sous-comptes ne reçoit plus d'écritures ; "
                                                  "ses montants devront être reportés sur un sous-compte.\n\n"
                                                  "Voulez-vous quand même lui ajouter un sous-compte\u00A0?"));
}

void talPlanSetupDialog::onAdd(wxCommandEvent& /*event*/)
{
    // The checks run in this order: a number picked, a title still non-empty after talXmlSafeText,
    // then a selected item. Each failure is logged and nothing changes.
    const int chosen = m_numbers->GetSelection();
    if (chosen == wxNOT_FOUND) {
        wxLogMessage("%s", wxString::FromUTF8("Impossible de créer un compte sans numéro. Veillez choisir le numéro du "
                                              "compte dans la liste puis cliquez sur ajouter."));
        return;
    }
    const wxString title = talXmlSafeText(m_title->GetValue());
    if (title.empty()) {
        wxLogError("%s", wxString::FromUTF8("Erreur: Impossible de créer un compte sans intitullé. Veillez devez "
                                            "saisir l'intitulé du compte puis cliquez sur ajouter."));
        return;
    }
    const talTreeItem selected = m_tree->getSelection();
    if (!selected.IsOk()) {
        wxLogError("%s", wxString::FromUTF8("Vous n'avez sélectionné aucun compte pour accueillir le nouveau. Veillez "
                                            "réessayez svp."));
        return;
    }
    const talAccountData* account = accountOf(*m_tree, selected);
    wxXmlNode* parent = account ? account->getXmlNode() : nullptr;
    if (!parent)
        return;
    const wxString number = m_numbers->GetString(static_cast<unsigned>(chosen));
    const wxString parentNumber = parent->GetAttribute("num", wxString());
    // The picked number must be the parent's number plus one character, for example 411 under 41;
    // otherwise the addition is dropped silently.
    if (number.Left(number.length() - 1) != parentNumber)
        return;
    if (!confirmSubAccount(parent))
        return;

    // The new node goes into the copy and the new tree item carries it. The number list is then
    // refreshed so the used number leaves it, and the hook call is queued last.
    wxXmlNode* made = talInsertAccount(parent, number, title);
    m_tree->appendItem(selected, number + " - " + title, -1, -1, talTreeItemData(new talAccountData(made)));
    updateAccountList();
    m_tree->expand(selected);
    addAccount(number, title, parentNumber);
}

void talPlanSetupDialog::onRename(wxCommandEvent& /*event*/)
{
    const talTreeItem selected = m_tree->getSelection();
    if (!selected.IsOk()) {
        wxLogError("%s", talXTranslate("Unable to rename. No account selected."));
        return;
    }
    talAccountData* account = accountOf(*m_tree, selected);
    if (!account) {
        wxLogError("%s", "Error 568e: Noeud invalide");
        return;
    }
    wxXmlNode* node = account->getXmlNode();
    if (!node || node->GetName() != "compt")
        return;
    const wxString answer = talXmlSafeText(wxGetTextFromUser(talXTranslate("Please type account's name."),
                                                             talXTranslate("Rename account"), account->getName(), this));
    // A cancelled prompt returns an empty string, so both an empty answer and an unchanged name
    // leave everything as it is.
    if (answer.empty() || answer == account->getName())
        return;
    // The copy's node is renamed before the hook is queued. The tree text and the item's stored
    // name follow only when queuing succeeds, which renameAccount always reports.
    talRenameAccount(node, answer);
    if (renameAccount(account->getNum(), answer)) {
        m_tree->setItemText(selected, account->getNum() + " - " + answer);
        account->setName(answer);
    }
}

void talPlanSetupDialog::onDelete(wxCommandEvent& /*event*/)
{
    const talTreeItem selected = m_tree->getSelection();
    if (!selected.IsOk()) {
        wxLogError("%s", talXTranslate("Unable to delete. No account selected."));
        return;
    }
    const talAccountData* account = accountOf(*m_tree, selected);
    wxXmlNode* node = account ? account->getXmlNode() : nullptr;
    // Only compt nodes can be deleted, which keeps nodes that are not accounts out of reach.
    if (!node || node->GetName() != "compt")
        return;
    wxString number;
    if (!node->GetAttribute("num", &number)) {
        wxLogMessage("%s", "Erreur 736: Erreur interne");
        return;
    }
    // Three refusals come before any change: the system's protected accounts, an account whose use
    // talFindAccountUse reports (checked only when document data exists), and a failed queuing.
    if (!canSuppress(number))
        return;
    if (const talFileFormat* data = m_host.getDocumentData()) {
        const talAccountUse use = talFindAccountUse(node, *data, m_host.getBalancesNode());
        if (use.kind != talAccountUse::none) {
            wxLogWarning("%s", wxString::FromUTF8("Le compte ") + number +
                                   wxString::FromUTF8(" ne peut être supprimé : ") + talDescribeAccountUse(use) + ".");
            return;
        }
    }
    if (!deleteAccount(number))
        return;
    // The node leaves the copy and is freed. Its tree item, which refers to it, is deleted right
    // after, and the parent becomes the selection so that the number list follows it.
    node->GetParent()->RemoveChild(node);
    delete node;
    const talTreeItem parent = m_tree->getItemParent(selected);
    m_tree->deleteItem(selected);
    m_tree->select(parent);
    updateAccountList();
}

bool talPlanSetupDialog::canSuppress(const wxString& number)
{
    talFileFormat* data = m_host.getDocumentData();
    if (!data) {
        // Without document data the account is refused and error 1286a is logged.
        wxLogError("%s", "Erreur 1286a Document XML invalide");
        return false;
    }
    return talCanSuppress(data->getFunc(), talCurrentSystem.getModelCode(), number);
}

bool talPlanSetupDialog::addAccount(const wxString& number, const wxString& title, const wxString& parentNumber)
{
    // Each edit captures its strings by value, so the queued call does not depend on the dialog's
    // controls or on the copy; the method always returns true.
    m_edits.push_back([=](talChartHost& host) { return host.onAddAccount(number, title, parentNumber); });
    return true;
}

bool talPlanSetupDialog::renameAccount(const wxString& number, const wxString& title)
{
    m_edits.push_back([=](talChartHost& host) { return host.onRenameAccount(number, title); });
    return true;
}

bool talPlanSetupDialog::deleteAccount(const wxString& number)
{
    m_edits.push_back([=](talChartHost& host) { return host.onDeleteAccount(number); });
    return true;
}

void talPlanSetupDialog::applyChanges()
{
    wxXmlNode* chart = m_host.getAccountPlan();
    // With nothing queued there is nothing to apply, so the document's chart and its accounts stay
    // as they are.
    if (m_edits.empty() || !chart || !m_work)
        return;
    // Every existing account under the document's chart is removed and freed before the copy's
    // accounts move in; the chart element itself stays.
    while (wxXmlNode* child = chart->GetChildren()) {
        chart->RemoveChild(child);
        delete child;
    }
    // The edited accounts move into the document's own element, which everything else points to.
    wxXmlNode* last = nullptr;
    // Children are moved rather than copied, and they keep their order, which leaves m_work with
    // no children.
    while (wxXmlNode* child = m_work->GetChildren()) {
        m_work->RemoveChild(child);
        if (last)
            chart->InsertChildAfter(child, last);
        else
            chart->AddChild(child);
        last = child;
    }
    // The queue is swapped out first, so hasChanges is false both while and after the hooks run;
    // the hooks' results are not checked.
    std::vector<std::function<bool(talChartHost&)>> edits;
    edits.swap(m_edits);
    for (const auto& edit : edits)
        edit(m_host);
}

void talPlanSetupDialog::onCancel(wxCommandEvent& event)
{
    // With no queued edits Cancel goes ahead at once. With some, only a Yes lets it through, and
    // No is the default button.
    if (hasChanges()
        && wxMessageBox(wxString::FromUTF8("Les comptes ajoutés, renommés ou supprimés seront perdus.\n"
                                           "Abandonner les modifications du plan comptable\u00A0?"),
                        wxString::FromUTF8("Abandonner les modifications"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION,
                        this)
               != wxYES)
        return;
    // Skipping lets the default handler end the dialog with wxID_CANCEL; returning without it
    // keeps the dialog open.
    event.Skip();
}

void talPlanSetupDialog::discardChanges()
{
    // The copy is taken again from the document and the tree is rebuilt. The numbers are cleared
    // because no selection remains to fill them.
    copyChart();
    initialize();
    m_numbers->Clear();
    m_candidates.Clear();
}

void talPlanSetupDialog::copyChart()
{
    const wxXmlNode* chart = m_host.getAccountPlan();
    // A null chart leaves m_work null, which initialize reports as error 601. The queue is cleared
    // because its edits belonged to the old copy.
    m_work.reset(chart ? new wxXmlNode(*chart) : nullptr);
    m_edits.clear();
}

void talPlanSetupDialog::onChangeSelectionList(wxTreeListEvent& event)
{
    // The wxTreeListEvent is wrapped so that the same handlers serve talTreeEvent callers.
    talTreeEvent wrapped(&event);
    onChangeSelection(wrapped);
}

void talPlanSetupDialog::onPopupList(wxTreeListEvent& event)
{
    talTreeEvent wrapped(&event);
    onPopup(wrapped);
}
