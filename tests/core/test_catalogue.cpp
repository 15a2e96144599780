/*
 * Tests for the catalogue reader. Most tests point the program's install prefix at the test's
 * temporary directory, with a fixture copied in as share/config.xml. They then call
 * initReferentiels to fill talReferentielList and check three things: the referential tree, the
 * plan list that updatePlanLegaux builds from it, and lookups through talSystem. useCatalogue has
 * to run before initReferentiels, because the reader's path comes from the prefix it sets. The log
 * the fixture captures is part of each result, so most tests also check that nothing was logged.
 * The last test skips useCatalogue and reads the catalogue shipped in the repository.
 */
#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>

#include "core/talGlobals.h"
#include "core/talReferentiel.h"
#include "core/talSystem.h"
#include "talTestEnv.h"

namespace {

class talCatalogueTest : public talTestFixture {
protected:
    // Makes tempDir() the install prefix, with the fixture as share/config.xml.
    void useCatalogue(const wxString& fixture)
    {
        talExecutablePath = tempDir();
        // The share folder is made even when no fixture is given, so the "" case has a resource
        // folder that holds no config.xml, which tests the missing-file path rather than a missing
        // folder.
        wxFileName::Mkdir(tempDir() + "/share", 0700, wxPATH_MKDIR_FULL);
        if (!fixture.empty()) {
            ASSERT_TRUE(wxCopyFile(talTestDataPath("core/" + fixture), tempDir() + "/share/config.xml"));
        }
    }
    // The path the tests expect inside the reader's error messages, built the same way from
    // talResourceDir() so both sides agree on separators.
    wxString configPath() const { return talResourceDir() + "/config.xml"; }
};

// Turns talPlanList into "code:name" strings, for example "PLAN:Plan du premier", so a whole plan
// list is compared in one EXPECT_EQ with a readable failure.
std::vector<wxString> planCodes()
{
    std::vector<wxString> codes;
    for (const talPlanLegal& p : talPlanList)
        codes.push_back(p.getCode() + ":" + p.getName());
    return codes;
}

}  // namespace

TEST_F(talCatalogueTest, ReadsTheTreeFromTheFirstReferentielsOfAnyMain)
{
    useCatalogue("catalogue-edges.xml");
    initReferentiels();
    EXPECT_TRUE(log().empty());
    ASSERT_EQ(talReferentielList.size(), 3u);
    EXPECT_EQ(talReferentielList[0].getCode(), "REF_A");
    EXPECT_EQ(talReferentielList[2].getCode(), "REF_C");
    // The third referential is unavailable but still stored: availability is kept as a flag and
    // filtering happens later in updatePlanLegaux and talSystem.
    EXPECT_FALSE(talReferentielList[2].isAvalaible());
    ASSERT_EQ(talReferentielList[0].getPlans().size(), 2u);   // <note> is not a plan
    const talReportingModel& off = talReferentielList[0].getPlans()[0].getModels()[1];
    // The second model of the first plan is unavailable yet still wants its reporting shown; the
    // two flags are read separately.
    EXPECT_FALSE(off.isAvalaible());
    EXPECT_TRUE(off.shouldDisplayReporting());

    // A second initReferentiels appends: start-up calls it once.
    initReferentiels();
    // The list is not cleared between calls, so the three referentials of the fixture are read
    // again and the count becomes 3 + 3 = 6.
    EXPECT_EQ(talReferentielList.size(), 6u);
}

TEST_F(talCatalogueTest, PlanListHoldsAvailablePlansOfAvailableReferentials)
{
    useCatalogue("catalogue-edges.xml");
    initReferentiels();
    // A default plan is pushed first; if updatePlanLegaux only appended, it would still be there
    // and the list would hold three entries instead of two.
    talPlanList.emplace_back();   // emptied first
    updatePlanLegaux();
    EXPECT_EQ(planCodes(), (std::vector<wxString>{"PLAN:Plan du premier", "PLAN:Plan du second"}));
}

TEST_F(talCatalogueTest, SystemLookup)
{
    useCatalogue("catalogue-edges.xml");
    initReferentiels();
    const wxString sep = wxFileName::GetPathSeparator();

    // The last matching plan and model win.
    const talSystem sys("PLAN", "MOD");
    EXPECT_TRUE(sys.isValid());
    EXPECT_EQ(sys.getPlanName(), "Plan du second");
    EXPECT_EQ(sys.getModelName(), wxString(L"Modèle du second"));
    // The template folder is built from two folder names, each followed by the platform separator,
    // so it always ends in one.
    EXPECT_EQ(sys.getTemplateDir(), "second" + sep + "sn" + sep);
    EXPECT_TRUE(sys.shouldDisplayReporting());
    const wxArrayString sheets = sys.getReportingSheetList();
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0], "Bilan");
    EXPECT_EQ(sheets[1], wxString(L"Compte de résultat"));
    ASSERT_EQ(sys.getReportingSheets().size(), 2u);
    EXPECT_EQ(sys.getReportingSheets()[1].getCode(), "CR");

    // An unavailable model is never selected, its sheets never offered.
    const talSystem off("PLAN", "OFF");
    // The plan is still found when its model is unavailable; only the model side comes back empty.
    EXPECT_EQ(off.getPlanName(), "Plan du second");
    EXPECT_TRUE(off.getModelName().empty());
    EXPECT_TRUE(off.getTemplateDir().empty());
    EXPECT_FALSE(off.shouldDisplayReporting());
    EXPECT_TRUE(off.getReportingSheetList().empty());

    // An unavailable plan, or an available plan under an unavailable referential.
    for (const talSystem& hidden : {talSystem("CLOSED", "MOD"), talSystem("HIDDEN", "MOD")}) {
        // The codes themselves are kept, so the lookup counts as valid even though nothing was
        // found.
        EXPECT_TRUE(hidden.isValid());
        EXPECT_TRUE(hidden.getPlanName().empty()) << hidden.getPlanCode();
        EXPECT_TRUE(hidden.getTemplateDir().empty()) << hidden.getPlanCode();
    }

    // An empty code looks nothing up.
    for (const talSystem& empty : {talSystem("", "MOD"), talSystem("PLAN", ""), talSystem()}) {
        // An empty plan code or an empty model code makes the lookup invalid. The default
        // constructor behaves the same way.
        EXPECT_FALSE(empty.isValid());
        EXPECT_TRUE(empty.getPlanName().empty());
        EXPECT_TRUE(empty.getModelName().empty());
        EXPECT_TRUE(empty.getTemplateDir().empty());
        EXPECT_TRUE(empty.getReportingSheets().empty());
    }
    EXPECT_TRUE(log().empty());
}

TEST_F(talCatalogueTest, MissingOrBrokenConfigLogsItsThreeMessages)
{
    for (const char* fixture : {"", "catalogue-broken.xml"}) {
        // Resets the program state so the referentials and document from the previous loop pass
        // don't carry over into this one.
        talResetProgramState();
        useCatalogue(fixture);
        // Cleared after useCatalogue so that only the reader's own messages are checked.
        log().clear();
        initReferentiels();
        const wxString path = configPath();
        EXPECT_TRUE(log().has(wxString(L"Erreur n°767b Fichier de configuration: ") + path, wxLOG_Message)) << fixture;
        EXPECT_TRUE(log().has(wxString(L"Erreur n°767c Fichier de configuration: ") + path, wxLOG_Message)) << fixture;
        EXPECT_TRUE(log().has(wxString(L"Le noeud des référentiels est introuvable"), wxLOG_Error)) << fixture;
        EXPECT_TRUE(talReferentielList.empty());
        EXPECT_FALSE(talConfigDoc.IsOk());
        updatePlanLegaux();
        EXPECT_TRUE(talPlanList.empty());
        // A real shipped code resolves to nothing when the catalogue failed to load, so callers
        // see an empty name rather than stale data.
        EXPECT_TRUE(talSystem("SYSCOHADA2017_CG", "SYSCOHADA2017_SN").getPlanName().empty());
    }
}

TEST_F(talCatalogueTest, ReferentielsOutsideMainAreNotFound)
{
    useCatalogue("catalogue-no-referentiels.xml");
    initReferentiels();
    // Two errors, in this order: the lookup failure and then the summary. texts() keeps the order
    // in which they were logged.
    EXPECT_EQ(log().texts(wxLOG_Error),
              (std::vector<wxString>{wxString(L"Impossible de trouver le noeud des référentiels"),
                                     wxString(L"Le noeud des référentiels est introuvable")}));
    EXPECT_TRUE(talReferentielList.empty());
    // Failing to find the referentials does not discard the parsed document.
    EXPECT_TRUE(talConfigDoc.IsOk());   // the UI description under main stays usable
}

TEST_F(talCatalogueTest, CorruptEntriesAreReportedInOrderAndStillKept)
{
    useCatalogue("catalogue-corrupt.xml");
    initReferentiels();
    const wxString corrupted(L"Données corrompues");
    const std::vector<wxString> expected = {
        corrupted,
        wxString(L"Disponibilité inconnu pour Sans code"),
        corrupted,   // plan without name
        wxString(L"Données corrompues, attribut src manquant pour: M"),
        wxString(L"Disponibilité de rapport inconnu pour Sans src"),
        corrupted,   // sheet without code
        wxString(L"Données corrompues, attibut nom manquant"),
        corrupted,   // model without code
        corrupted,
        wxString(L"Disponibilité inconnu pour Sans code ni drapeaux"),
        corrupted,
        wxString(L"Disponibilité de rapport inconnu pour Sans code ni drapeaux"),
        corrupted,
        wxString(L"Disponibilité inconnu pour Sans disponibilité"),
    };
    // The messages follow the reader's walk through the fixture: referential, plans, models,
    // sheets.
    EXPECT_EQ(log().texts(wxLOG_Error), expected);
    // Comparing the total record count makes sure nothing else was logged at any other level.
    EXPECT_EQ(log().records().size(), expected.size());

    // A corrupt referential is still kept, with an empty code, rather than dropped.
    ASSERT_EQ(talReferentielList.size(), 1u);
    const talReferentiel& ref = talReferentielList[0];
    EXPECT_TRUE(ref.getCode().empty());
    EXPECT_FALSE(ref.isAvalaible());   // "oui" is not "true": the flag stays false
    ASSERT_EQ(ref.getPlans().size(), 2u);
    EXPECT_TRUE(ref.getPlans()[0].isAvalaible());
    EXPECT_FALSE(ref.getPlans()[1].isAvalaible());
    const auto& models = ref.getPlans()[0].getModels();
    ASSERT_EQ(models.size(), 2u);
    EXPECT_TRUE(models[0].isAvalaible());
    EXPECT_FALSE(models[0].shouldDisplayReporting());
    EXPECT_TRUE(models[0].getReportingTemplatePath().empty());
    EXPECT_EQ(models[0].getSheets().size(), 2u);
    EXPECT_FALSE(models[1].isAvalaible());
    EXPECT_FALSE(models[1].shouldDisplayReporting());
}

TEST_F(talCatalogueTest, ElementConstructorsWithoutElement)
{
    talReferentiel r(nullptr);
    talPlanLegal p(nullptr);
    talReportingModel m(nullptr);
    talReportingSheet s(nullptr);
    // Each of the four constructors logs the same error once when given no element, and leaves its
    // fields at their empty defaults.
    EXPECT_EQ(log().texts(wxLOG_Error), std::vector<wxString>(4, wxString(L"Erreur n°3666a: Noeud invalide")));
    EXPECT_TRUE(r.getCode().empty() && r.getPlans().empty() && !r.isAvalaible());
    EXPECT_TRUE(m.getCode().empty() && !m.isAvalaible() && !m.shouldDisplayReporting());
}

// The shipped catalogue offers the four systems of the new-document choice and the
// older one old documents fall back to, each with its resource folder in place.
TEST_F(talCatalogueTest, ShippedCatalogueResolvesEverySystemToItsFolder)
{
    // With talExecutablePath left as the fixture set it, the reader uses the resource folder of
    // the source tree.
    initReferentiels();   // the repository's share/
    updatePlanLegaux();
    EXPECT_TRUE(log().empty());
    const struct {
        const char* plan;
        const char* model;
    } systems[] = {
        {"SYSCOHADA2017_CG", "SYSCOHADA2017_SN"}, {"SYSCOHADA2017_CG", "SYSCOHADA2017_SMT"},
        {"SYCEBNL_CG", "SYCEBNL_AOP"},           {"SYCEBNL_CG", "SYCEBNL_PDA"},
        {"SYSCOHADA_CG", "SYSCOHADA_SN"},
    };
    const wxString sep = wxFileName::GetPathSeparator();
    for (const auto& s : systems) {
        const talSystem sys(s.plan, s.model);
        SCOPED_TRACE(s.model);
        EXPECT_FALSE(sys.getPlanName().empty());
        EXPECT_FALSE(sys.getModelName().empty());
        EXPECT_TRUE(sys.shouldDisplayReporting());
        EXPECT_FALSE(sys.getReportingSheetList().empty());
        ASSERT_TRUE(sys.getTemplateDir().EndsWith(sep));
        // The resources of a system live under davove-res in the resource folder, followed by the
        // template folder, which already ends with a separator.
        const wxString folder = talResourceDir() + sep + "davove-res" + sep + sys.getTemplateDir();
        EXPECT_TRUE(wxFileName::FileExists(folder + "conf.xml")) << folder.utf8_string();
        EXPECT_TRUE(wxFileName::FileExists(folder + "template.xml")) << folder.utf8_string();
    }
    // The five systems share three plans (SYSCOHADA2017_CG, SYCEBNL_CG, SYSCOHADA_CG), so the plan
    // list holds three entries.
    EXPECT_EQ(talPlanList.size(), 3u);
    // Start-up's UI description shares the document: main stays reachable.
    ASSERT_TRUE(talConfigDoc.IsOk());
    // The root's first child must be main, because the UI description is read from that same
    // element.
    EXPECT_EQ(talConfigDoc.GetRoot()->GetChildren()->GetName(), "main");
}
