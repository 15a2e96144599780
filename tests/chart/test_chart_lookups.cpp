// The chart of accounts' lookups: titles and elements by number, the leaf walk,
// the lists of accounts that may be debited or credited, and the printout rows.
#include <gtest/gtest.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include "document/talChartOfAccounts.h"
#include "talTestEnv.h"

namespace {

// 4 > 40 > 401 > {4011, 4012}; 41 > {411, 412 (no title)}; 45 > 4567 (two characters
// longer than its parent); two sibling accounts 46, the first with no leaf 461x.
const char* kChart = R"(<plan_comptable>
  <compt num="4" nom="Tiers">
    <compt num="40" nom="Fournisseurs">
      <compt num="401" nom="Fournisseurs, dettes en compte">
        <compt num="4011" nom="Fournisseurs locaux"/>
        <compt num="4012" nom="Fournisseurs groupe"/>
      </compt>
    </compt>
    <compt num="41" nom="Clients">
      <compt num="411" nom="Clients ordinaires"/>
      <compt num="412" nom=""/>
    </compt>
    <compt num="45" nom="Organismes">
      <compt num="4567" nom="Organisme long"/>
    </compt>
    <compt num="46" nom="Premier 46">
      <compt num="462" nom="Sous premier"/>
    </compt>
    <compt num="46" nom="Second 46">
      <compt num="461" nom="Sous second"/>
    </compt>
  </compt>
  <compt num="6" nom="Charges">
    <compt num="601" nom="Achats"/>
  </compt>
</plan_comptable>)";

class talChartTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        wxStringInputStream in(wxString::FromUTF8(kChart));
        ASSERT_TRUE(doc.Load(in));
        chart = doc.GetRoot();
    }

    wxXmlDocument doc;
    wxXmlNode* chart = nullptr;
};

TEST_F(talChartTest, TitleOfANumberOrOfItsLongestExistingPrefix)
{
    struct Case {
        const char* number;
        const char* title;
    } cases[] = {
        {"4011", "Fournisseurs locaux"},
        {"401", "Fournisseurs, dettes en compte"},
        {"4013", "Fournisseurs, dettes en compte"},   // absent: its deepest prefix account
        {"412", "Clients"},                           // empty title: the parent's
        {"4567", "Organisme long"},                   // two characters deeper than 45
        {"461", "Premier 46"},                        // the first sibling 46 answers for its prefix
        {"", ""},
        {"9999", ""},                                 // no class 9
    };
    for (const Case& c : cases)
        EXPECT_EQ(talChartOfAccounts::retrieveName2(chart, wxString::FromUTF8(c.number), 0), wxString::FromUTF8(c.title))
            << c.number;
    EXPECT_EQ(talChartOfAccounts::retrieveName2(nullptr, "401", 0), "");
    EXPECT_TRUE(log().empty());
}

TEST_F(talChartTest, TheTwoElementRulesDifferOnSiblingsAndLongerNumbers)
{
    // The first rule descends into the first sibling of the number only.
    EXPECT_EQ(talChartOfAccounts::retrieveNode(chart, "461", 1), nullptr);
    wxXmlNode* second = talChartOfAccounts::retrieveNode2(chart, "461", 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetAttribute("nom"), "Sous second");

    // An account two characters longer than its parent is found by the second rule only.
    EXPECT_EQ(talChartOfAccounts::retrieveNode(chart, "4567", 1), nullptr);
    ASSERT_NE(talChartOfAccounts::retrieveNode2(chart, "4567", 0), nullptr);

    // An account with sub-accounts is found by its own number.
    wxXmlNode* forty = talChartOfAccounts::retrieveNode(chart, "40", 1);
    ASSERT_NE(forty, nullptr);
    EXPECT_EQ(forty->GetAttribute("nom"), "Fournisseurs");
    EXPECT_EQ(talChartOfAccounts::retrieveNode(chart, "4012", 1)->GetAttribute("nom"), "Fournisseurs groupe");

    EXPECT_EQ(talChartOfAccounts::retrieveNode(nullptr, "4", 1), nullptr);
    EXPECT_TRUE(log().has(wxString::FromUTF8("Erreur n°48a: Noeud invalide"), wxLOG_Error));
}

TEST_F(talChartTest, LeafWalkAndThePossibilityLists)
{
    wxArrayString numbers;
    wxArrayString titles;
    numbers.Add("kept");
    talChartOfAccounts::parcourtPrefixe(chart, numbers, titles);
    const wxArrayString expected = wxSplit("kept,4011,4012,411,412,4567,462,461,601", ',');
    EXPECT_EQ(numbers, expected);
    EXPECT_EQ(titles[0], "Fournisseurs locaux");

    talChartOfAccounts lists;
    EXPECT_FALSE(lists.canDebit("601"));   // nothing before the first fill
    lists.resertPossibilities(chart);
    EXPECT_TRUE(lists.canDebit("601"));
    EXPECT_TRUE(lists.canCredit("4011"));
    EXPECT_FALSE(lists.canDebit("401"));   // has sub-accounts
    EXPECT_FALSE(lists.canCredit("60"));
    EXPECT_FALSE(lists.canDebit("6011"));

    // Without a document the lists stay.
    lists.resertPossibilities(nullptr, false);
    EXPECT_TRUE(log().has("Erreur 33: Document invalide", wxLOG_Error));
    EXPECT_TRUE(lists.canDebit("601"));
}

TEST_F(talChartTest, AChartWithoutAccountsListsOneEmptyAccount)
{
    wxXmlNode empty(wxXML_ELEMENT_NODE, "plan_comptable");
    talChartOfAccounts lists;
    lists.resertPossibilities(&empty);
    // The chart element lists itself, but the empty number is never an account.
    EXPECT_EQ(lists.getDebitList().size(), 1u);
    EXPECT_FALSE(lists.canDebit(""));
    EXPECT_FALSE(lists.canCredit(""));
    EXPECT_FALSE(talChartOfAccounts::isLeafAccount(&empty, ""));
}

TEST_F(talChartTest, PrintoutRowsIndentLeavesByDepth)
{
    wxStringInputStream in("<plan_comptable><compt num=\"4\" nom=\"T\"><compt num=\"40\" nom=\"F\">"
                           "<compt num=\"401\" nom=\"Fournisseurs\"/></compt></compt></plan_comptable>");
    wxXmlDocument small;
    ASSERT_TRUE(small.Load(in));
    wxString text;
    talChartOfAccounts::addAccount(small.GetRoot(), 0, text);
    EXPECT_EQ(text, "<tr><UL>" + wxString(' ', 24) + "401 - Fournisseurs</UL></tr>");

    talChartOfAccounts::addAccount(nullptr, 0, text);
    EXPECT_TRUE(log().has(wxString::FromUTF8("Erreur n° 49: Noeud XML non valide."), wxLOG_Error));
}

}  // namespace

TEST_F(talChartTest, LeafAccountsOfTheChartAsItStands)
{
    struct Case {
        const char* number;
        bool leaf;
    } cases[] = {
        {"601", true}, {"4011", true}, {"4567", true}, {"461", true}, {"462", true},
        {"401", false}, {"4", false}, {"6011", false}, {"", false}, {"Tiers", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(talChartOfAccounts::isLeafAccount(chart, c.number), c.leaf) << c.number;

    // An account added a moment ago takes entries at once; its parent no longer does.
    wxXmlNode* account = talChartOfAccounts::retrieveNode2(chart, "601", 0);
    ASSERT_NE(account, nullptr);
    account->AddChild(new wxXmlNode(wxXML_ELEMENT_NODE, "compt"));
    account->GetChildren()->AddAttribute("num", "6011");
    EXPECT_TRUE(talChartOfAccounts::isLeafAccount(chart, "6011"));
    EXPECT_FALSE(talChartOfAccounts::isLeafAccount(chart, "601"));
    EXPECT_FALSE(talChartOfAccounts::isLeafAccount(nullptr, "601"));
}
