// A named pipe or a character device chosen to save a book or an export to,
// from the ribbon of a book's main window: refused with its reason, the node
// left as it was (never replaced by a file, never written into), the book as it
// was, its changes kept.
#include <gtest/gtest.h>

#include "talDialogScript.h"
#include "talDocumentWindows.h"
#include "talNodeOnDisk.h"

TEST_F(talOpenDocumentTest, ANodeThatIsNoRegularFileIsNeverReplacedBySaveOrExport)
{
    const struct {
        const char* name;
        const char* file;
        const char* command;   // none: the name chosen in « Enregistrer sous »
        const char* told;      // what is said besides the reason
    } cases[] = {
        {"Exporter les écritures", "ecritures.csv", "EXPORT_ECRITURES", "Impossible d'exporter les écritures comptables."},
        {"Fichier FEC", "FEC.txt", "EXPORT_FEC", "Impossible d'exporter les écritures comptables."},
        {"Exporter le plan", "plan.csv", "EXPORT_PLAN", "Impossible d'exporter le plan comptable."},
        {"Enregistrer sous", "copie.talx", nullptr, "Impossible d'écrire dans le fichier"},
    };
    for (const auto& c : cases) {
        const wxString path = tempDir() + "/" + c.file;
        talForEachNode(path, [&](talNodeKind kind, const talNodeIdentity& before) {
            SCOPED_TRACE(std::string(c.name) + " to a " + talNodeKindName(kind));
            doc->Modify(true);
            log().clear();
            if (c.command) {
                talDialogScript dialogs;
                dialogs.files = {wxArrayString(1, &path)};
                const int id = talCommandId(frame, c.command);
                ASSERT_NE(id, 0) << "no button for " << c.command;
                frame->clicBtn(id);
                settle();
            } else {
                // What « Enregistrer sous » does with the name chosen in its dialog.
                EXPECT_FALSE(doc->OnSaveDocument(path));
                settle();
            }
            EXPECT_TRUE(talIdentityOf(path) == before) << "the node was replaced";
            EXPECT_TRUE(log().contains(wxString::FromUTF8("ce n'est pas un fichier ordinaire"))) << logText();
            EXPECT_TRUE(log().contains(wxString::FromUTF8(c.told))) << logText();
            EXPECT_TRUE(doc->IsModified()) << "the book's changes were taken for saved";
            EXPECT_NE(doc->GetFilename(), path);
        });
    }
}
