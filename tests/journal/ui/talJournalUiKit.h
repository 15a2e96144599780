// Window tests of the journal page: a stand-in main window (page area, status
// bar, the chart's lists and tree images) over a document read from a fixture,
// and a hook that answers the page's modal dialogs.
#pragma once

#include <functional>
#include <memory>

#include <wx/dataview.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/modalhook.h>
#include <wx/statusbr.h>
#include <wx/treelist.h>

#include "../talJournalTestKit.h"
#include "talDialogAnswers.h"
#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "document/talChartOfAccounts.h"
#include "journal/talJrnHost.h"
#include "journal/ui/talArticleModel.h"
#include "journal/ui/talJrn.h"
#include "page/ui/talPageArea.h"
#include "talUiWait.h"

class talTestJournalFrame : public wxFrame, public talFakeJrnHost {
public:
    explicit talTestJournalFrame(talFileFormat& fso)
        : wxFrame(nullptr, wxID_ANY, "Journal", wxDefaultPosition, wxSize(1920, 1000)), m_fso(fso)
    {
        plan = talChartOf(fso);
        balanceDate = wxDateTime(1, wxDateTime::Jan, 2024);
        wxInitAllImageHandlers();
        m_area = new talPageArea(this);
        CreateStatusBar(4);
        m_images = std::make_unique<wxImageList>(16, 16, true);
        for (const char* name : {"node_normal", "node_selected", "node_expanded", "node_selected_expanded",
                                 "sheet_normal", "sheet_selected"}) {
            wxImage image(talResourceDir() + "/img/" + name + ".png", wxBITMAP_TYPE_PNG);
            m_images->Add(wxBitmap(image.IsOk() ? image.Rescale(16, 16) : wxImage(16, 16)));
        }
        treeImages = m_images.get();
    }

    talPageArea* area() const { return m_area; }
    talJrn* addPage(const wxString& journal)
    {
        return new talJrn(m_area, *talJournalNamed(m_fso, journal), false, this);
    }
    void show(talJrn* page)
    {
        m_area->selectPage(page, page->getName());
        page->goingToShow(page->getName());
    }

    // The indicators show in the status bar as the main window's do.
    void displayNonEqInfo() override
    {
        talFakeJrnHost::displayNonEqInfo();
        SetStatusText(talXTranslate("Accounts are not balanced"), 0);
    }
    void resetEqInfo() override
    {
        talFakeJrnHost::resetEqInfo();
        SetStatusText(wxString(), 0);
    }
    void displayNoCommentInfo() override
    {
        talFakeJrnHost::displayNoCommentInfo();
        SetStatusText(talXTranslate("Each operation should have a description"), 1);
    }
    void resetCommentInfo() override
    {
        talFakeJrnHost::resetCommentInfo();
        SetStatusText(wxString(), 1);
    }

private:
    talFileFormat& m_fso;
    talPageArea* m_area = nullptr;
    std::unique_ptr<wxImageList> m_images;
};

// The tree-list item of an account number in a page's chart tree.
inline wxTreeListItem talFindAccountItem(wxTreeListCtrl* tree, const wxString& number)
{
    for (wxTreeListItem item = tree->GetFirstItem(); item.IsOk(); item = tree->GetNextItem(item))
        if (tree->GetItemText(item, 0).BeforeFirst(' ') == number)
            return item;
    return wxTreeListItem();
}

// What a double click on an item of the chart tree does.
inline void talActivateAccount(wxTreeListCtrl* tree, const wxTreeListItem& item)
{
    auto* view = dynamic_cast<wxDataViewCtrl*>(tree->GetView());
    wxDataViewEvent event(wxEVT_DATAVIEW_ITEM_ACTIVATED, view, wxDataViewItem(item.GetID()));
    view->ProcessWindowEvent(event);
}

// What clicking a row of the entry table does.
inline void talClickRow(talJrn* page, talArticleModelBase* row)
{
    wxDataViewCtrl* table = page->getTable();
    const wxDataViewItem item = page->getArticleModel()->itemOf(row);
    table->Select(item);
    wxDataViewEvent event(wxEVT_DATAVIEW_SELECTION_CHANGED, table, item);
    table->ProcessWindowEvent(event);
}
