// The chart setup's rules: the free sub-account numbers, where a new account goes,
// which accounts the system protects, and where an account is in use.
#include <gtest/gtest.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include "chart/talAccountUse.h"
#include "chart/talChartSetup.h"
#include "document/talChartOfAccounts.h"
#include "talFakeChartHost.h"
#include "talTestEnv.h"
#include "talFindAccount.h"

namespace {


// Returns the account element with this number anywhere under node, through talFindAccount. The
// insert calls below pass the result on unchecked, so every number they use must exist in the
// fixture.
wxXmlNode* find(wxXmlNode* node, const wxString& number)
{
    return talFindAccount(node, number);
}

class talChartSetupTest : public talTestFixture {
protected:
    talFakeChartHost host{talReadFixture("chart/used-accounts.xml")};
    wxXmlNode* chart() { return host.plan; }
};

}  // namespace

// Candidates are the parent's number followed by each digit 0 to 9, less the children it already
// has. For example, 40 holds 401 and 408, so 400 to 409 less those two leaves eight. 4011 has no
// children, so all ten remain.
TEST_F(talChartSetupTest, CandidatesAreTheTenDigitsLessTheExistingSubAccounts)
{
    struct Case {
        const char* parent;   // "" for the chart element
        const char* expected;
    } cases[] = {
        {"", "0 1 2 3 7 8 9"},
        {"40", "400 402 403 404 405 406 407 409"},
        {"4011", "40110 40111 40112 40113 40114 40115 40116 40117 40118 40119"},
    };
    for (const Case& c : cases) {
        // An empty parent string selects the chart element itself, whose candidates are one digit
        // long: 4, 5 and 6 exist there.
        const wxXmlNode* parent = *c.parent ? find(chart(), c.parent) : chart();
        ASSERT_NE(parent, nullptr) << c.parent;
        EXPECT_EQ(wxJoin(talCandidateNumbers(parent), ' '), c.expected) << c.parent;
    }

    // A standalone account 7 filled with all ten sub-accounts 70 to 79 leaves no candidate. The
    // result is an empty list, not an error.
    wxXmlNode full(wxXML_ELEMENT_NODE, "compt");
    full.AddAttribute("num", "7");
    for (char d = '0'; d <= '9'; ++d)
        talInsertAccount(&full, wxString("7") + d, "x");
    EXPECT_TRUE(talCandidateNumbers(&full).empty());
}

TEST_F(talChartSetupTest, ANewAccountGoesBeforeTheFirstGreaterSibling)
{
    wxXmlNode* made = talInsertAccount(find(chart(), "401"), "4012", "Groupe");
    EXPECT_EQ(made->GetAttribute("num", ""), "4012");
    EXPECT_EQ(made->GetAttribute("nom", ""), "Groupe");
    // 0 has no smaller sibling at the root, so it goes first. 7 has no greater one, so it goes
    // last, after 6.
    talInsertAccount(chart(), "0", "Zero");
    talInsertAccount(chart(), "7", "Produits");
    talInsertAccount(find(chart(), "60"), "602", "Autres");
    // 4012 lands between 4011 and 4013, its first greater sibling, and 602 lands between 601 and
    // 604.
    EXPECT_EQ(talShapeOf(chart()),
              "0 4(40(401(4011 4012 4013) 408) 41(411)) 5(52(521)) 6(60(601 602 604)) 7");
    // The attributes in that order: num, then nom.
    EXPECT_EQ(made->GetAttributes()->GetName(), "num");
    EXPECT_EQ(made->GetAttributes()->GetNext()->GetName(), "nom");
}

TEST_F(talChartSetupTest, RenamingReplacesTheTitleOnly)
{
    // AddAttribute appends a second nom to 408. The count below checks that the rename leaves
    // exactly one title, with num untouched.
    wxXmlNode* account = find(chart(), "408");
    account->AddAttribute("nom", "doublon");
    talRenameAccount(account, wxString::FromUTF8("Fournisseurs, factures à recevoir"));
    EXPECT_EQ(account->GetAttribute("num", ""), "408");
    int titles = 0;
    for (wxXmlAttribute* a = account->GetAttributes(); a; a = a->GetNext())
        titles += a->GetName() == "nom";
    EXPECT_EQ(titles, 1);
    EXPECT_EQ(account->GetAttribute("nom", ""), wxString::FromUTF8("Fournisseurs, factures à recevoir"));
}

// A return of false means deletion is refused. 521 in the list protects 5, 52 and 521, but not
// 5211, since 521 does not begin with 5211. A list entry with no num, or an element that is not
// compt, is logged and skipped. A model without a list, an unknown model or a document that never
// loaded also refuses deletion, with an error logged.
TEST(talCanSuppress, AnAccountIsProtectedWhenAListedNumberBeginsWithIt)
{
    const char* conf = R"(<configuration>
  <OTHER><suppression_interdite><compt num="6"/></suppression_interdite></OTHER>
  <MODEL>
    <sig/>
    <suppression_interdite><compt num="521"/><compt/><oops num="4"/></suppression_interdite>
    <suppression_interdite><compt num="101"/></suppression_interdite>
  </MODEL>
  <BARE><sig/></BARE>
</configuration>)";
    wxXmlDocument doc;
    wxStringInputStream in(conf);
    ASSERT_TRUE(doc.Load(in));

    struct Case {
        const char* model;
        const char* number;
        bool allowed;
        const char* logged;   // one record that must be there, or ""
    } cases[] = {
        {"MODEL", "5", false, "Ce compte ne peut être supprimé, il est indispensable à l'établissement des états "
                              "financiers de synthèse."},
        {"MODEL", "52", false, ""},
        {"MODEL", "521", false, ""},
        {"MODEL", "5211", true, "Erreur 1284, Attribut manquant: num"},
        {"MODEL", "53", true, "Balise inatendu"},
        {"MODEL", "10", false, ""},   // the second list counts too
        {"MODEL", "6", true, ""},     // another model's list does not
        {"BARE", "53", false, "Erreur 1285 Erreur interne"},
        {"NONE", "53", false, "Erreur 1286 Erreur interne"},
    };
    // Each case opens its own talTestLog inside the loop, so the record it looks for comes from
    // that call.
    for (const Case& c : cases) {
        talTestLog log;
        EXPECT_EQ(talCanSuppress(doc, c.model, c.number), c.allowed) << c.model << " " << c.number;
        if (*c.logged) {
            EXPECT_TRUE(log.contains(wxString::FromUTF8(c.logged))) << c.number;
        }
    }
    talTestLog log;
    EXPECT_FALSE(talCanSuppress(wxXmlDocument(), "MODEL", "53"));
    EXPECT_TRUE(log.has("Erreur 1286a Document XML invalide", wxLOG_Error));
}

// An account is in use when it or any account under it appears on a live entry line or in an
// opening balance. Lines on deleted entries or deleted journals do not count.
TEST_F(talChartSetupTest, AnAccountIsInUseThroughItsSubtreeInEntriesAndOpeningBalances)
{
    struct Case {
        const char* account;
        talAccountUse::Kind kind;
        const char* told;
    } cases[] = {
        {"4", talAccountUse::entryLine,
         "l'écriture « Facture 17 » du 12/04/2024 (journal Achats) passe sur le compte 4011"},
        {"401", talAccountUse::entryLine, ""},
        {"601", talAccountUse::entryLine, ""},
        {"4013", talAccountUse::none, ""},
        {"408", talAccountUse::none, ""},   // only a deleted entry
        {"604", talAccountUse::none, ""},   // only deleted entries and a deleted journal
        {"52", talAccountUse::openingBalance, "la balance d'ouverture porte un solde sur le compte 521"},
        {"41", talAccountUse::openingBalance,
         "la balance d'ouverture prévisionnelle porte un solde sur le compte 411"},
    };
    for (const Case& c : cases) {
        // For account 4, the description names the account actually hit, 4011, not 4.
        const talAccountUse use = talFindAccountUse(find(chart(), c.account), host.data, host.balances);
        EXPECT_EQ(use.kind, c.kind) << c.account;
        if (*c.told) {
            EXPECT_EQ(talDescribeAccountUse(use), wxString::FromUTF8(c.told)) << c.account;
        }
    }
    // With no balances element passed, 52 is in use only through the opening balance, so it reads
    // as not in use.
    EXPECT_EQ(talFindAccountUse(find(chart(), "52"), host.data, nullptr).kind, talAccountUse::none);
}
