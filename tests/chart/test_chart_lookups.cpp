// The chart of accounts' lookups: titles by number, the leaf walk and the
// accounts that may be debited or credited.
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
        {"461", "Sous second"},                       // under the second 46, found all the same
        {"", ""},
        {"9999", ""},                                 // no class 9
    };
    for (const Case& c : cases)
        EXPECT_EQ(talChartOfAccounts::retrieveName2(chart, wxString::FromUTF8(c.number), 0), wxString::FromUTF8(c.title))
            << c.number;
    EXPECT_EQ(talChartOfAccounts::retrieveName2(nullptr, "401", 0), "");
    EXPECT_TRUE(log().empty());
}

TEST_F(talChartTest, LeafWalkInDocumentOrder)
{
    wxArrayString numbers;
    wxArrayString titles;
    numbers.Add("kept");
    talChartOfAccounts::parcourtPrefixe(chart, numbers, titles);
    const wxArrayString expected = wxSplit("kept,4011,4012,411,412,4567,462,461,601", ',');
    EXPECT_EQ(numbers, expected);
    EXPECT_EQ(titles[0], "Fournisseurs locaux");
}

TEST_F(talChartTest, AChartWithoutAccountsListsOneEmptyAccountThatTakesNoEntry)
{
    wxXmlNode empty(wxXML_ELEMENT_NODE, "plan_comptable");
    wxArrayString numbers;
    wxArrayString titles;
    talChartOfAccounts::parcourtPrefixe(&empty, numbers, titles);
    // The chart element lists itself, but the empty number is never an account.
    EXPECT_EQ(numbers, wxArrayString(1, wxString()));
    EXPECT_FALSE(talChartOfAccounts::isLeafAccount(&empty, ""));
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
    wxXmlNode* account = chart->GetChildren()->GetNext()->GetChildren();   // 6 > 601
    ASSERT_NE(account, nullptr);
    account->AddChild(new wxXmlNode(wxXML_ELEMENT_NODE, "compt"));
    account->GetChildren()->AddAttribute("num", "6011");
    EXPECT_TRUE(talChartOfAccounts::isLeafAccount(chart, "6011"));
    EXPECT_FALSE(talChartOfAccounts::isLeafAccount(chart, "601"));
    EXPECT_FALSE(talChartOfAccounts::isLeafAccount(nullptr, "601"));
}
