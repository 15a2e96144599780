/*
 * Tests the start-up steps that need no window. It checks loading and reading the application
 * description, reading back the last run's server and language from configuration text, and when
 * the start question is asked and how its answer maps to requests. It also checks how a new
 * document's name is completed and which accounting systems are offered, with their templates. The
 * steps read and write program globals, so loops that test global state call talResetProgramState
 * before each case. Files are written under the fixture's temporary folder, and the fixture's log
 * shows whether a step logged anything.
 */
#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/ffile.h>
#include <wx/sstream.h>
#include <wx/filename.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "core/talReferentiel.h"
#include "startup/talStartup.h"
#include "talTestEnv.h"

namespace {

// Mode "w" truncates any earlier content, and the text is written as UTF-8. The temporary wxFFile
// is closed when the statement ends, so the file is complete before the caller loads it. Returning
// the path lets a call feed straight into talLoadAppDescription.
wxString writeFile(const wxString& path, const char* text)
{
    wxFFile(path, "w").Write(wxString::FromUTF8(text), wxConvUTF8);
    return path;
}

} // namespace

using talAppDescriptionTest = talTestFixture;

TEST_F(talAppDescriptionTest, AnUnusableDescriptionEndsStartUpNamingTheFile)
{
    // The reason is matched as a substring of the error text, not as the whole message.
    struct Case {
        const char* content;   // null: no file
        const char* reason;
    };
    // The four cases are: no file, an unterminated tag, an empty file (which counts as malformed
    // too), and a well-formed document whose root is not the expected element.
    for (const Case& c : {Case{nullptr, "introuvable"}, Case{"<app name=\"x\"", "mal form"},
                          Case{"", "mal form"}, Case{"<application name=\"x\"/>", "racine"}}) {
        // The folder name holds spaces, so the test checks that the message quotes the path
        // exactly, compared in UTF-8.
        const wxString path = tempDir() + "/dossier de ressources/davove.xml";
        wxFileName::Mkdir(tempDir() + "/dossier de ressources", 0700, wxPATH_MKDIR_FULL);
        // All cases share one path, so the previous case's file is removed; otherwise the null
        // case would find a file.
        if (wxFileName::FileExists(path))
            wxRemoveFile(path);
        log().clear();
        if (c.content)
            writeFile(path, c.content);
        wxXmlDocument description;
        ::testing::internal::CaptureStderr();
        // The failure is reported on standard error, not through the log. The captured text must
        // name both the file and the reason, and the log must stay empty.
        EXPECT_FALSE(talLoadAppDescription(path, description));
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(path.utf8_string()), std::string::npos) << err;
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
        EXPECT_TRUE(log().empty());
    }
}

TEST_F(talAppDescriptionTest, ReadsIdentityServerAndDebugMode)
{
    struct Case {
        const char* xml;
        bool debug;
    };
    // Debug mode follows the debug attribute only when it is exactly "true", so "TRUE" gives
    // false. With no debug attribute, a version ending in "d" turns debug on. The phone and mail
    // attributes are optional and change nothing read here.
    for (const Case& c :
         {Case{"<app name=\"TALLIRO\" company=\"Talliro\" phone=\"1\" mail=\"m\" domain=\"talliro.app\" version=\"2.0.0\" debug=\"false\"/>", false},
          Case{"<app name=\"TALLIRO\" company=\"Talliro\" domain=\"talliro.app\" version=\"2.0.0\" debug=\"true\"/>", true},
          Case{"<app name=\"TALLIRO\" company=\"Talliro\" domain=\"talliro.app\" version=\"2.0.0\" debug=\"TRUE\"/>", false},
          Case{"<app name=\"TALLIRO\" company=\"Talliro\" domain=\"talliro.app\" version=\"2.0.1d\"/>", true}}) {
        // Reset before each case so a debug flag set by one case cannot carry into the next.
        talResetProgramState();
        const wxString path = writeFile(tempDir() + "/davove.xml", c.xml);
        wxXmlDocument description;
        ASSERT_TRUE(talLoadAppDescription(path, description));
        talReadAppDescription(description.GetRoot());
        EXPECT_EQ(talAppName, "TALLIRO");
        EXPECT_EQ(talAppOrgName, "Talliro");
        EXPECT_EQ(talAppDomain, "talliro.app");
        // Both the public and the working server address are the https scheme prefix followed by
        // the domain attribute.
        EXPECT_EQ(talPublicServerAddress, "https://talliro.app");
        EXPECT_EQ(talServerAddress, "https://talliro.app");
        EXPECT_EQ(talDebuging, c.debug) << c.xml;
    }

    // A root with no attributes still loads and reads. The name stays empty, the server address is
    // the bare scheme prefix, and debug stays off.
    talResetProgramState();
    const wxString bare = writeFile(tempDir() + "/davove.xml", "<app/>");
    wxXmlDocument description;
    ASSERT_TRUE(talLoadAppDescription(bare, description));
    talReadAppDescription(description.GetRoot());
    EXPECT_TRUE(talAppName.empty());
    EXPECT_EQ(talServerAddress, "https://");
    EXPECT_FALSE(talDebuging);
}

TEST_F(talAppDescriptionTest, TheShippedDescriptionLoads)
{
    wxXmlDocument description;
    ASSERT_TRUE(talLoadAppDescription(talAppDescriptionPath(), description));
    // The shipped description is looked up under share in the source tree that the tests run
    // against.
    EXPECT_EQ(talAppDescriptionPath(), talTestSourceDir() + "/share/davove.xml");
}

// What the last run stored, read back at start.
struct talReadBackCase {
    const char* stored;      // the configuration file's text
    const char* server;      // talServerAddress afterwards
    const char* language;    // talCurrentLanguage afterwards
    // The value talReadBackSettings is expected to return.
    bool languageChanged;
};

class talReadBackTest : public talTestFixture, public ::testing::WithParamInterface<talReadBackCase> {};

TEST_P(talReadBackTest, ServerAndLanguageOfTheLastRun)
{
    // Set beforehand so that, when no usable server is stored, the test can see the address left
    // unchanged.
    talServerAddress = "https://talliro.app";
    wxStringInputStream text(wxString::FromUTF8(GetParam().stored));
    // A wxFileConfig built from a stream parses the text in memory and touches no file on disk.
    const wxFileConfig config(text);
    EXPECT_EQ(talReadBackSettings(config), GetParam().languageChanged);
    EXPECT_EQ(talServerAddress, GetParam().server);
    EXPECT_EQ(talCurrentLanguage, GetParam().language);
}

// In these cases an empty store keeps the address and gives fr_FR. A blank server value is
// ignored. A stored language containing "/" or ".." is refused and fr_FR stays. The returned flag
// is true exactly when the language ends up other than fr_FR.
INSTANTIATE_TEST_SUITE_P(
    Stored, talReadBackTest,
    ::testing::Values(talReadBackCase{"", "https://talliro.app", "fr_FR", false},
                      talReadBackCase{"server=http://192.168.1.20:8080\ncurrentLanguage=fr_FR\n",
                                      "http://192.168.1.20:8080", "fr_FR", false},
                      talReadBackCase{"server=  \ncurrentLanguage=en_US\n", "https://talliro.app", "en_US", true},
                      // The language chosen in the web shell wins over the one stored at exit.
                      talReadBackCase{"locale=ar_AR\ncurrentLanguage=en_US\n", "https://talliro.app", "ar_AR", true},
                      talReadBackCase{"currentLanguage=../../etc\n", "https://talliro.app", "fr_FR", false},
                      talReadBackCase{"currentLanguage=fr_FR/x\n", "https://talliro.app", "fr_FR", false}));

using talStartChoiceTest = talTestFixture;

TEST_F(talStartChoiceTest, AskedOnlyInDocumentModeWithNothingRequested)
{
    // In the reset state the question is asked. Each of the four settings below, set alone, stops
    // it: a new-file request, an open-file request, online mode, or a document already named.
    EXPECT_TRUE(talShouldAskStartChoice());
    for (int i = 0; i < 4; ++i) {
        // Reset on every pass so that only one of the four settings is active at a time.
        talResetProgramState();
        switch (i) {
        case 0: talRequestNewFile = true; break;
        case 1: talRequestOpenFile = true; break;
        case 2: talOffLine = false; break;
        case 3: talUserDocument = "a.talx"; break;
        }
        EXPECT_FALSE(talShouldAskStartChoice()) << i;
    }
}

TEST_F(talStartChoiceTest, StoredSelectionOutsideTheChoicesGivesTheFirst)
{
    const wxArrayString choices = talStartChoices();
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_EQ(choices[0], wxString(L"Créer un document comptable"));
    EXPECT_EQ(choices[1], wxString(L"Ouvrir un document comptable"));
    EXPECT_EQ(choices[2], wxString(L"Travailler en ligne"));
    // A stored index from 0 to 2 maps to itself. Anything outside that range gives the first
    // choice: for example 3, -1 and 99999 all give 0.
    const std::pair<long, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}, {99999, 0}};
    for (const auto& [stored, expected] : cases)
        EXPECT_EQ(talStartChoiceFromStored(stored), expected) << stored;
}

TEST_F(talStartChoiceTest, EachChoiceSetsItsRequest)
{
    // Choice 0 requests a new file and choice 1 requests an open file while staying offline.
    // Choice 2 clears talOffLine and requests no file. A reset between choices clears the flags of
    // the previous one.
    talApplyStartChoice(0);
    EXPECT_TRUE(talRequestNewFile);
    EXPECT_FALSE(talRequestOpenFile);
    talResetProgramState();
    talApplyStartChoice(1);
    EXPECT_TRUE(talRequestOpenFile);
    EXPECT_FALSE(talRequestNewFile);
    EXPECT_TRUE(talOffLine);
    talResetProgramState();
    talApplyStartChoice(2);
    EXPECT_FALSE(talOffLine);
    EXPECT_FALSE(talRequestNewFile || talRequestOpenFile);
}

struct talNameCase {
    const char* chosen;
    const char* kept;
};

class talNewDocumentNameTest : public ::testing::TestWithParam<talNameCase> {};

TEST_P(talNewDocumentNameTest, KeepsOnlyEndingsTheWriterAccepts)
{
    // A final extension of .talx or .tal is kept in any letter case. Every other name gets ".talx"
    // appended, including a name ending in those letters with no dot, and a name where .talx is
    // not the last extension.
    EXPECT_EQ(talNewDocumentPath(wxString::FromUTF8(GetParam().chosen)), wxString::FromUTF8(GetParam().kept));
}

INSTANTIATE_TEST_SUITE_P(
    Rule, talNewDocumentNameTest,
    ::testing::Values(talNameCase{"/d/livres", "/d/livres.talx"},
                      talNameCase{"/d/livres.talx", "/d/livres.talx"},
                      talNameCase{"/d/livres.tal", "/d/livres.tal"},
                      // only a final extension counts, in any case
                      talNameCase{"/d/livrestalx", "/d/livrestalx.talx"},
                      talNameCase{"/d/livrestal", "/d/livrestal.talx"},
                      talNameCase{"/d/livres.TALX", "/d/livres.TALX"},
                      talNameCase{"/d/livres.Tal", "/d/livres.Tal"},
                      talNameCase{"/d/livres.xml", "/d/livres.xml.talx"},
                      talNameCase{"/d/livres.talx.bak", "/d/livres.talx.bak.talx"},
                      talNameCase{"/d/Comptes 2024 été", "/d/Comptes 2024 été.talx"}));

using talNewDocumentTest = talTestFixture;

TEST_F(talNewDocumentTest, OffersTheFourSystemsOfTheCatalogue)
{
    // The four systems come in a fixed order. The first two share one plan code and differ by
    // model code, and the same holds for the last two.
    const auto& systems = talNewDocumentSystems();
    ASSERT_EQ(systems.size(), 4u);
    const char* expected[][3] = {
        {"SYSCOHADA Révisé - Système Normal", "SYSCOHADA2017_CG", "SYSCOHADA2017_SN"},
        {"SYSCOHADA Révisé - Système Minimal de Trésorerie", "SYSCOHADA2017_CG", "SYSCOHADA2017_SMT"},
        {"SYCEBNL - Associations et Ordres Professionnels", "SYCEBNL_CG", "SYCEBNL_AOP"},
        {"SYCEBNL - Projets de Développement et Assimilés", "SYCEBNL_CG", "SYCEBNL_PDA"}};
    for (size_t i = 0; i < systems.size(); ++i) {
        EXPECT_EQ(systems[i].label, wxString::FromUTF8(expected[i][0]));
        EXPECT_EQ(systems[i].planCode, expected[i][1]);
        EXPECT_EQ(systems[i].modelCode, expected[i][2]);
    }
    // The wildcard is built from talAppName, so the name is set first. It lists the .talx filter
    // before the .tal filter.
    talAppName = "TALLIRO";
    EXPECT_EQ(talDocumentWildcard(), "TALLIRO (*.talx)|*.talx|TALLIRO (*.tal)|*.tal");
}

TEST_F(talNewDocumentTest, TemplateIsTheSystemsTemplateXml)
{
    // Pointing talExecutablePath at the test data makes initReferentiels read that folder's
    // catalogue. The template path is share/davove-res, then the system's template folder, then
    // template.xml.
    talExecutablePath = talTestDataPath("startup");
    initReferentiels();
    const talSystem system("SYSCOHADA2017_CG", "SYSCOHADA2017_SMT");
    EXPECT_EQ(talNewDocumentTemplatePath(system),
              talTestDataPath("startup") + "/share/davove-res/syscohada2017/smt/template.xml");
}

TEST_F(talNewDocumentTest, EveryOfferedSystemHasItsTemplateInTheShippedResources)
{
    // talExecutablePath is not redirected here, so the catalogue read is the one the fixture's
    // path leads to. That catalogue must give a template folder for every offered system.
    initReferentiels();
    ASSERT_FALSE(talReferentielList.empty());
    for (const talNewDocumentSystem& offered : talNewDocumentSystems()) {
        const talSystem system(offered.planCode, offered.modelCode);
        EXPECT_FALSE(system.getTemplateDir().empty()) << offered.modelCode;
        const wxString path = talNewDocumentTemplatePath(system);
        EXPECT_TRUE(wxFileName::FileExists(path)) << path;
        wxXmlDocument doc;
        ASSERT_TRUE(doc.Load(path)) << path;
        // Each template is a complete document: its first child carries a model attribute equal to
        // the model code that is offered.
        EXPECT_EQ(doc.GetRoot()->GetName(), "talliro");
        EXPECT_EQ(doc.GetRoot()->GetChildren()->GetAttribute("model"), offered.modelCode);
    }
}
