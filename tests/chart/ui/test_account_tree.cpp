// The account tree layer over the tree-list control, and filling a tree with
// the chart of accounts.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sstream.h>
#include <wx/treelist.h>
#include <wx/xml/xml.h>

#include "chart/ui/talAccountData.h"
#include "chart/ui/talAccountTree.h"
#include "chart/ui/talTreeCtrlBase.h"
#include "core/talGlobals.h"
#include "document/talChartOfAccounts.h"
#include "talTestEnv.h"

namespace {

// Two branches, 4 > 40 > 401 and 6 > 601; the five texts expected after the title below follow
// this nesting, each parent before its children.
const char* kChart = R"(<plan_comptable>
  <compt num="4" nom="Tiers"><compt num="40" nom="Fournisseurs"><compt num="401" nom="Dettes"/></compt></compt>
  <compt num="6" nom="Charges"><compt num="601" nom="Achats"/></compt>
</plan_comptable>)";

// Each test parses a fresh document from kChart and builds a frame holding a three-column tree
// list; TearDown destroys the frame, and with it the list, its child.
class talAccountTreeTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        wxStringInputStream in(kChart);
        ASSERT_TRUE(doc.Load(in));
        frame = new wxFrame(nullptr, wxID_ANY, "tree");
        list = new wxTreeListCtrl(frame, wxID_ANY);
        // The third column lets setItemText write to column 2 in the test below.
        list->AppendColumn("Comptes");
        list->AppendColumn("Autre");
        list->AppendColumn("Encore");
    }
    void TearDown() override
    {
        frame->Destroy();
        talTestFixture::TearDown();
    }

    wxXmlDocument doc;
    wxFrame* frame = nullptr;
    wxTreeListCtrl* list = nullptr;
};

TEST_F(talAccountTreeTest, ItemsCompareByTheLeftItemsKind)
{
    // A default item equals nothing, not even another default item, so only valid items can match.
    EXPECT_FALSE(talTreeItem() == talTreeItem());
    EXPECT_FALSE(talTreeItem().IsOk());
    talTreeCtrlBase wrapper(list);
    const talTreeItem a = wrapper.appendItem(wrapper.getRootItem(), "a", -1, -1, talTreeItemData());
    EXPECT_TRUE(a.IsOk());
    EXPECT_TRUE(a == talTreeItem(a.getListItem()));
    EXPECT_FALSE(a == talTreeItem());
    // A wrapper over a null control answers every query with an invalid item or null data rather
    // than failing.
    talTreeCtrlBase empty(static_cast<wxTreeListCtrl*>(nullptr));
    EXPECT_FALSE(empty.getRootItem().IsOk());
    EXPECT_FALSE(empty.getFirstItem().IsOk());
    EXPECT_FALSE(empty.getSelection().IsOk());
    EXPECT_FALSE(empty.getItemParent(a).IsOk());
    EXPECT_EQ(empty.getItemData(a).getPtr(), nullptr);
}

TEST_F(talAccountTreeTest, ItemsGoUnderTheirParentAndTextsToTheirColumn)
{
    talTreeCtrlBase onList(list);
    const talTreeItem parent = onList.appendItem(onList.getRootItem(), "p", -1, -1, talTreeItemData());
    const talTreeItem child = onList.appendItem(parent, "c", -1, -1, talTreeItemData());
    const talTreeItem sibling = onList.appendItem(onList.getRootItem(), "s", -1, -1, talTreeItemData());
    EXPECT_TRUE(onList.getFirstItem() == parent);
    EXPECT_TRUE(onList.getItemParent(child) == parent);
    EXPECT_TRUE(onList.getItemParent(sibling) == onList.getRootItem());
    // Column 2 is the third column appended in SetUp; column 0 keeps the text given when the item
    // was appended.
    onList.setItemText(child, 2u, "third");
    EXPECT_EQ(list->GetItemText(child.getListItem(), 2), "third");
    EXPECT_EQ(list->GetItemText(child.getListItem(), 0), "c");
}

TEST_F(talAccountTreeTest, FillingATreeWithTheChart)
{
    talTreeCtrlBase wrapper(list);
    // Filled twice: the checks below still find the title first and exactly five accounts after
    // it, so a second fill does not add a second copy.
    for (int twice = 0; twice < 2; ++twice)
        talCreateAccountsTree(&wrapper, doc.GetRoot(), nullptr);
    const talTreeItem title = wrapper.getFirstItem();
    EXPECT_EQ(list->GetItemText(title.getListItem(), 0), "Chart of accounts of ");
    EXPECT_TRUE(list->IsExpanded(title.getListItem()));
    // The title's data holds the document root and an empty number, which is how
    // talFindAccountItem finds the title when asked for "".
    auto* titleData = dynamic_cast<talAccountData*>(wrapper.getItemData(title).getPtr());
    ASSERT_NE(titleData, nullptr);
    EXPECT_EQ(titleData->getXmlNode(), doc.GetRoot());
    EXPECT_EQ(titleData->getNum(), "");

    std::vector<wxString> texts;
    // Walks the control in display order, starting from the item after the title.
    for (wxTreeListItem item = list->GetNextItem(title.getListItem()); item.IsOk(); item = list->GetNextItem(item))
        texts.push_back(list->GetItemText(item, 0));
    EXPECT_EQ(texts, (std::vector<wxString>{"4 - Tiers", "40 - Fournisseurs", "401 - Dettes", "6 - Charges", "601 - Achats"}));

    // setName changes only the data object; the node's "nom" attribute stays "Tiers".
    talAccountData renamed(doc.GetRoot()->GetChildren());
    renamed.setName("Autre");
    EXPECT_EQ(doc.GetRoot()->GetChildren()->GetAttribute("nom"), "Tiers");
    EXPECT_EQ(talAccountData(nullptr).getNum(), "");

    // A null tree logs error 28b, a null root logs 28a; neither empties the tree filled above.
    talCreateAccountsTree(nullptr, doc.GetRoot(), nullptr);
    EXPECT_TRUE(log().has(wxString::FromUTF8("Erreur n°28b: Arborescence invalide"), wxLOG_Error));
    talCreateAccountsTree(&wrapper, nullptr, nullptr);
    EXPECT_TRUE(log().has(wxString::FromUTF8("Erreur n°28a: Arborescence ou plan invalide"), wxLOG_Error));
    EXPECT_TRUE(wrapper.getFirstItem().IsOk());
}

}  // namespace
