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

namespace {

const char* kDocument = R"(<talliro><exercice>
  <plan_comptable>
    <compt num="4" nom="Tiers">
      <compt num="40" nom="Fournisseurs">
        <compt num="401" nom="Fournisseurs, dettes en compte">
          <compt num="4011" nom="Fournisseurs locaux"/>
          <compt num="4013" nom="Fournisseurs étrangers"/>
        </compt>
        <compt num="408" nom="Factures non parvenues"/>
      </compt>
      <compt num="41" nom="Clients">
        <compt num="411" nom="Clients"/>
      </compt>
    </compt>
    <compt num="5" nom="Trésorerie">
      <compt num="52" nom="Banques">
        <compt num="521" nom="Banques locales"/>
      </compt>
    </compt>
    <compt num="6" nom="Charges">
      <compt num="60" nom="Achats">
        <compt num="601" nom="Marchandises"/>
        <compt num="604" nom="Matières"/>
      </compt>
    </compt>
  </plan_comptable>
  <livre_journal>
    <journal_auxiliaire nom="Achats" budget="false" deleted="false" id="">
      <article code="F1" libelle="Facture 17" lettrage="" deleted="false" recordDate="2024-04-12" valueDate="2024-04-12" validated="false" expanded="false">
        <mouvement label="" reference="" lettrage="" echeance="" type="debit" number="601" deleted="false" value="1000"/>
        <mouvement label="" reference="" lettrage="" echeance="" type="credit" number="4011" deleted="false" value="1000"/>
      </article>
      <article code="F2" libelle="Effacée" lettrage="" deleted="true" recordDate="2024-04-13" valueDate="2024-04-13" validated="false" expanded="false">
        <mouvement label="" reference="" lettrage="" echeance="" type="debit" number="604" deleted="false" value="5"/>
        <mouvement label="" reference="" lettrage="" echeance="" type="credit" number="408" deleted="false" value="5"/>
      </article>
    </journal_auxiliaire>
    <journal_auxiliaire nom="Ancien" budget="false" deleted="true" id="">
      <article code="A1" libelle="Ancienne" lettrage="" deleted="false" recordDate="2024-01-02" valueDate="2024-01-02" validated="false" expanded="false">
        <mouvement label="" reference="" lettrage="" echeance="" type="debit" number="411" deleted="false" value="9"/>
        <mouvement label="" reference="" lettrage="" echeance="" type="credit" number="604" deleted="false" value="9"/>
      </article>
    </journal_auxiliaire>
  </livre_journal>
  <balances>
    <balance date="2024-01-01 00:00:00:000" realisation="true"><debit num="521" solde="250"/></balance>
    <balance date="2024-01-01 00:00:00:000" realisation="false"><credit num="411" solde="80"/></balance>
  </balances>
</exercice></talliro>)";

wxXmlNode* find(wxXmlNode* node, const wxString& number)
{
    return talChartOfAccounts::retrieveNode2(node, number, 0);
}

class talChartSetupTest : public talTestFixture {
protected:
    talFakeChartHost host{wxString::FromUTF8(kDocument)};
    wxXmlNode* chart() { return host.plan; }
};

}  // namespace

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
        const wxXmlNode* parent = *c.parent ? find(chart(), c.parent) : chart();
        ASSERT_NE(parent, nullptr) << c.parent;
        EXPECT_EQ(wxJoin(talCandidateNumbers(parent), ' '), c.expected) << c.parent;
    }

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
    talInsertAccount(chart(), "0", "Zero");
    talInsertAccount(chart(), "7", "Produits");
    talInsertAccount(find(chart(), "60"), "602", "Autres");
    EXPECT_EQ(talShapeOf(chart()),
              "0 4(40(401(4011 4012 4013) 408) 41(411)) 5(52(521)) 6(60(601 602 604)) 7");
    // The attributes in that order: num, then nom.
    EXPECT_EQ(made->GetAttributes()->GetName(), "num");
    EXPECT_EQ(made->GetAttributes()->GetNext()->GetName(), "nom");
}

TEST_F(talChartSetupTest, RenamingReplacesTheTitleOnly)
{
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
        const talAccountUse use = talFindAccountUse(find(chart(), c.account), host.data, host.balances);
        EXPECT_EQ(use.kind, c.kind) << c.account;
        if (*c.told) {
            EXPECT_EQ(talDescribeAccountUse(use), wxString::FromUTF8(c.told)) << c.account;
        }
    }
    EXPECT_EQ(talFindAccountUse(find(chart(), "52"), host.data, nullptr).kind, talAccountUse::none);
}
