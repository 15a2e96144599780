// A named pipe chosen in an import's file dialog (entries, chart, trial balance)
// from the ribbon of a book's main window: refused at once with its reason,
// never opened (where nobody writes, the window would wait for good), the book
// left as it was.
#include <gtest/gtest.h>

#include "chart/ui/talBalanceImportDialog.h"
#include "talDialogScript.h"
#include "talDocumentWindows.h"
#include "talNamedPipe.h"

namespace {

int balanceAsProposed(wxDialog* shown)
{
    return dynamic_cast<talBalanceImportDialog*>(shown) ? wxID_OK : wxID_CANCEL;
}

}  // namespace

TEST_F(talOpenDocumentTest, ANamedPipeChosenForAnImportIsRefusedAtOnce)
{
    const struct {
        const char* command;
        std::function<int(wxDialog*)> handler;   // the dialog the command asks before reading
    } cases[] = {
        {"IMPORT_ECRITURES", nullptr},
        {"IMPORT_PLAN", talFirstSeparator},
        {"IMPORT_BALANCE", balanceAsProposed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const wxString path = tempDir() + "/tube-" + c.command + ".csv";
        talNamedPipe pipe(path);
        ASSERT_TRUE(pipe.made());
        talDialogScript dialogs;
        dialogs.files = {wxArrayString(1, &path)};
        if (c.handler)
            dialogs.handlers = {c.handler};
        log().clear();
        const int id = talCommandId(frame, c.command);
        ASSERT_NE(id, 0) << "no button for " << c.command;
        frame->clicBtn(id);
        settle();

        EXPECT_FALSE(pipe.readerWasHeld()) << "the command waited on the pipe";
        EXPECT_TRUE(log().has(wxString::FromUTF8("Le fichier « ") + path
                                  + wxString::FromUTF8(" » n'a pas été importé : ce n'est pas un fichier ordinaire (un "
                                                       "tube ou un périphérique, par exemple)."),
                              wxLOG_Error))
            << logText();
        EXPECT_FALSE(doc->IsModified());
    }
}
