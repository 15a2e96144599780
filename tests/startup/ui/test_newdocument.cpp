/*
 * Tests the new-document and open-document start-up steps through a scripted prompter. The
 * prompter answers each question from queued choices, paths and confirmations, and records every
 * question it was asked. SetUp points talExecutablePath at the startup test data, loads the
 * catalogue and legal plans from there, and clears the log, so that only the step's own messages
 * remain. A created document is a zip archive, and readTalx parses its mirel.xml member so a test
 * can check which template was written.
 */
#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <memory>

#include "core/talGlobals.h"
#include "core/talReferentiel.h"
#include "core/talTranslate.h"
#include "startup/ui/talStartupSteps.h"
#include "talScriptedPrompter.h"
#include "talTestEnv.h"

namespace {

// The XML text of a .talx document's member mirel.xml, parsed.
std::unique_ptr<wxXmlDocument> readTalx(const wxString& path)
{
    // Returns null if the file cannot be opened, if no member is named mirel.xml (compared in
    // lower case), or if that member does not parse.
    wxFFileInputStream file(path);
    if (!file.IsOk())
        return nullptr;
    wxZipInputStream zip(file);
    // GetNextEntry returns a new entry that the caller owns, so the unique_ptr frees each entry.
    // The loop ends when it returns null at the end of the archive.
    while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()}) {
        if (entry->GetName().Lower() == "mirel.xml") {
            auto doc = std::make_unique<wxXmlDocument>();
            // Loading from the zip stream reads the data of the entry just opened. Only the first
            // matching member is tried.
            if (doc->Load(zip))
                return doc;
            return nullptr;
        }
    }
    return nullptr;
}

// Start-up reads the fixture resource folder, whose catalogue has templates for
// three of the four systems offered.
class talNewDocumentStepTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        // The fixture catalogue has templates for three of the four systems, so the fourth can
        // test a missing template.
        talExecutablePath = talTestDataPath("startup");
        talAppName = "TALLIRO";
        initReferentiels();
        updatePlanLegaux();
        // Clears whatever loading the catalogue logged, so tests can require an empty error log.
        log().clear();
    }
};

} // namespace

TEST_F(talNewDocumentStepTest, OffersTheFourSystemsAndWritesTheChosenTemplate)
{
    talScriptedPrompter prompter;
    // Index 1 picks the second system offered. The name has no extension, so the document must be
    // written at that name plus .talx.
    prompter.choices = {1};
    prompter.paths = {tempDir() + "/Livres 2024"};
    ASSERT_TRUE(talAskNewDocument(prompter));

    ASSERT_EQ(prompter.asked.size(), 2u);
    const auto& systems = prompter.asked[0];
    EXPECT_EQ(systems.caption, "TALLIRO");
    EXPECT_EQ(systems.message, wxString(L"Veuillez choisir le référentiel comptable."));
    ASSERT_EQ(systems.items.size(), 4u);
    EXPECT_EQ(systems.items[0], wxString(L"SYSCOHADA Révisé - Système Normal"));
    EXPECT_EQ(systems.items[1], wxString(L"SYSCOHADA Révisé - Système Minimal de Trésorerie"));
    EXPECT_EQ(systems.items[2], wxString(L"SYCEBNL - Associations et Ordres Professionnels"));
    EXPECT_EQ(systems.items[3], wxString(L"SYCEBNL - Projets de Développement et Assimilés"));
    // The system list preselects its first item, and its caption is the application name.
    EXPECT_EQ(systems.preselected, 0);
    EXPECT_EQ(prompter.asked[1].kind, "save");
    EXPECT_EQ(prompter.asked[1].message, wxString(L"Créer un document comptable"));
    EXPECT_EQ(prompter.asked[1].wildcard, "TALLIRO (*.talx)|*.talx|TALLIRO (*.tal)|*.tal");

    // The chosen system becomes current: its plan code is shared with the first system, and its
    // model code identifies the system itself.
    EXPECT_EQ(talCurrentSystem.getPlanCode(), "SYSCOHADA2017_CG");
    EXPECT_EQ(talCurrentSystem.getModelCode(), "SYSCOHADA2017_SMT");
    EXPECT_EQ(talUserDocument, tempDir() + "/Livres 2024.talx");
    const auto doc = readTalx(talUserDocument);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->GetRoot()->GetName(), "talliro");
    EXPECT_EQ(doc->GetRoot()->GetChildren()->GetAttribute("model"), "SYSCOHADA2017_SMT");
    EXPECT_TRUE(log().texts(wxLOG_Error).empty());
}

TEST_F(talNewDocumentStepTest, CancellingEitherDialogWritesNothing)
{
    talScriptedPrompter noSystem;
    // With no choice queued, the prompter cancels the system list, and no file dialog follows.
    EXPECT_FALSE(talAskNewDocument(noSystem));
    EXPECT_EQ(noSystem.asked.size(), 1u);

    talScriptedPrompter noName;
    // A choice but no path queued: the save dialog is cancelled after the system list.
    noName.choices = {0};
    EXPECT_FALSE(talAskNewDocument(noName));
    EXPECT_EQ(noName.asked.size(), 2u);
    wxArrayString files;
    // GetAllFiles returns the number of files found, so zero shows that neither cancellation wrote
    // anything.
    EXPECT_EQ(wxDir::GetAllFiles(tempDir(), &files), 0u);
}

TEST_F(talNewDocumentStepTest, MissingTemplateOrFailedWriteStopsWithAMessage)
{
    talScriptedPrompter noTemplate;   // the fixture has no template for the fourth system
    // Index 3 is the fourth system, which has no template in the fixture data.
    noTemplate.choices = {3};
    noTemplate.paths = {tempDir() + "/projet.talx"};
    EXPECT_FALSE(talAskNewDocument(noTemplate));
    EXPECT_TRUE(log().contains(L"Modèle de document introuvable"));
    EXPECT_FALSE(wxFileName::FileExists(tempDir() + "/projet.talx"));

    log().clear();
    talScriptedPrompter badFolder;
    badFolder.choices = {0};
    // The parent folder does not exist. The message must quote the full path the user gave.
    badFolder.paths = {tempDir() + "/pas de dossier/livres.talx"};
    EXPECT_FALSE(talAskNewDocument(badFolder));
    EXPECT_TRUE(log().contains(wxString(L"Impossible de créer le document comptable \"") + tempDir()
                               + "/pas de dossier/livres.talx\"."));
}

TEST_F(talNewDocumentStepTest, ACompletedNameThatExistsIsReplacedOnlyWhenTheUserSaysSo)
{
    const wxString existing = tempDir() + "/livres.talx";
    // Plain text rather than a zip archive, so readTalx succeeding later shows that the file was
    // replaced.
    wxFFile(existing, "w").Write("ancien document");

    talScriptedPrompter refuse;
    refuse.choices = {0};
    // The name is completed with .talx to match the existing file, so a third question asks to
    // replace it and quotes that path. Refusing leaves the old text in place.
    refuse.paths = {tempDir() + "/livres"};
    refuse.confirmations = {false};
    EXPECT_FALSE(talAskNewDocument(refuse));
    ASSERT_EQ(refuse.asked.size(), 3u);
    EXPECT_EQ(refuse.asked[2].kind, "confirm");
    EXPECT_TRUE(refuse.asked[2].message.Contains(existing));
    wxString kept;
    wxFFile(existing).ReadAll(&kept);
    EXPECT_EQ(kept, "ancien document");

    talScriptedPrompter accept;
    accept.choices = {0};
    accept.paths = {tempDir() + "/livres"};
    accept.confirmations = {true};
    EXPECT_TRUE(talAskNewDocument(accept));
    EXPECT_TRUE(readTalx(existing));

    // A name the dialog itself asked about is not asked again.
    talScriptedPrompter typed;
    typed.choices = {0};
    // This path already ends in .talx, so no completion happens and no confirmation is asked.
    typed.paths = {existing};
    EXPECT_TRUE(talAskNewDocument(typed));
    EXPECT_EQ(typed.asked.size(), 2u);
}

TEST_F(talNewDocumentStepTest, OpenTakesTheChosenFile)
{
    // The program's French texts: the dialog's title is the user's language's.
    const wxString executable = talExecutablePath;
    // The translations are loaded from the source tree, then the executable path is restored so
    // that template lookups still use the fixture data.
    talExecutablePath = TAL_SOURCE_DIR;
    updateTranslations();
    talExecutablePath = executable;
    talScriptedPrompter open;
    open.paths = {tempDir() + "/compta.tal"};
    EXPECT_TRUE(talAskDocumentToOpen(open));
    EXPECT_EQ(talUserDocument, tempDir() + "/compta.tal");
    ASSERT_EQ(open.asked.size(), 1u);
    EXPECT_EQ(open.asked[0].kind, "open");
    EXPECT_EQ(open.asked[0].message, wxString::FromUTF8("Sélectionnez un fichier"));
    EXPECT_EQ(open.asked[0].wildcard, "TALLIRO (*.talx)|*.talx|TALLIRO (*.tal)|*.tal");

    // The reset clears the document chosen above, so the empty check shows that cancelling sets
    // nothing.
    talResetProgramState();
    talScriptedPrompter cancel;
    EXPECT_FALSE(talAskDocumentToOpen(cancel));
    EXPECT_TRUE(talUserDocument.empty());
}
