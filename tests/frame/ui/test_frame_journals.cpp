// The ribbon's journal commands and SAVE on the assembled main window, the
// questions answered by a dialog hook; the saved document keeps its journals.
#include <functional>

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/listbox.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "document/talAccounting.h"
#include "document/talJournal.h"
#include "document/talJournalPage.h"
#include "document/ui/talAccountingDialogs.h"
#include "journal/ui/talJrn.h"
#include "journal/ui/talJrnOnDemand.h"
#include "talDialogAnswers.h"
#include "talJournalDialogScript.h"
#include "talDocumentWindows.h"

namespace {

const wxString kSIGName = "Journal des Soldes Significatifs de Gestion";

class talFrameJournalsTest : public talDocumentWindowsTest {
protected:
    // Clicks the ribbon button of the command, as the user would.
    void click(talFrame* frame, const wxString& command)
    {
        for (const auto& [id, text] : frame->getCommandMap())
            if (text == command) {
                frame->clicBtn(id);
                settle();
                return;
            }
        ADD_FAILURE() << "no button for " << command;
    }

    // « Renommer le journal » from the ribbon: its dialog given each typed name in
    // turn as « Valider » does, on the journal picked (else the one it opens on),
    // then closed by close. Whether each name was taken, the boxes saying why
    // not, the journal the dialog opened on and the names it offered.
    struct RenameTries {
        std::vector<bool> accepted;
        std::vector<wxString> messages;
        wxString chosen;
        wxArrayString offered;
    };
    RenameTries tryRenames(talFrame* frame, const std::vector<const char*>& typed, int close,
                           const wxString& pick = wxString())
    {
        RenameTries tries;
        talDialogAnswers answers([&](wxDialog* dialog) -> int {
            if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
                tries.messages.push_back(box->GetMessage());
                return wxID_OK;
            }
            auto* rename = dynamic_cast<talJournalRenameDialog*>(dialog);
            if (!rename)
                return wxID_CANCEL;
            tries.chosen = rename->getOldName();
            tries.offered = rename->getNamesCtrl()->GetStrings();
            if (!pick.empty())
                rename->getNamesCtrl()->SetValue(pick);
            for (const char* name : typed) {
                rename->getNewNameCtrl()->SetValue(wxString::FromUTF8(name));
                tries.accepted.push_back(rename->TransferDataFromWindow());
            }
            return close;
        });
        click(frame, "RENAME_JOURNAL");
        return tries;
    }

    static std::vector<wxString> journalNames(talFrame* frame)
    {
        const wxArrayString names = frame->getRDavove()->getJournal()->getJrnNameList(true);
        return std::vector<wxString>(names.begin(), names.end());
    }
};

}  // namespace

TEST_F(talFrameJournalsTest, RibbonJournalCommandsAndSaveKeepTheJournalsAndTheirEntries)
{
    updateTranslations();   // the program's French texts
    const wxString path = copyFixture();
    talDocument* doc = open(path);
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->getRDavove(), nullptr);
    ASSERT_EQ(journalNames(frame), (std::vector<wxString>{"Caisse", "Banque", kSIGName}));

    talJournalDialogScript dialogs;
    dialogs.typeName("Ventes");
    click(frame, "NEW_JOURNAL");
    EXPECT_EQ(journalNames(frame), (std::vector<wxString>{"Caisse", "Banque", kSIGName, "Ventes"}));
    EXPECT_TRUE(doc->IsModified());

    dialogs.typeName("Caisse");
    click(frame, "NEW_JOURNAL");
    EXPECT_EQ(journalNames(frame).size(), 4u);
    EXPECT_TRUE(log().has(wxString::FromUTF8("Un autre journal porte déjà ce nom. Veuillez réessayer avec un autre nom."),
                          wxLOG_Message))
        << logText();

    dialogs.rename("Banque", "Banque SGBS");
    click(frame, "RENAME_JOURNAL");
    EXPECT_EQ(journalNames(frame), (std::vector<wxString>{"Caisse", "Banque SGBS", kSIGName, "Ventes"}));

    dialogs.pickForDeletion("Caisse");
    dialogs.answer(wxID_NO);
    click(frame, "DELETE_JOURNAL");
    EXPECT_EQ(journalNames(frame).size(), 4u);
    dialogs.pickForDeletion("Caisse");
    dialogs.answer(wxID_YES);
    click(frame, "DELETE_JOURNAL");
    EXPECT_EQ(journalNames(frame), (std::vector<wxString>{"Banque SGBS", kSIGName, "Ventes"}));
    EXPECT_TRUE(dialogs.answers.empty());

    click(frame, "SAVE");
    EXPECT_FALSE(doc->IsModified()) << logText();

    // Read back without the window: every journal with its entries, the forecast one included.
    talFileFormat stored;
    ASSERT_TRUE(stored.openFile(path));
    std::vector<std::pair<wxString, std::size_t>> journals;
    for (const auto& journal : stored.getJournals())
        journals.emplace_back(journal->getNode()->GetAttribute("budget") + " " + journal->getName(),
                              journal->getArticles().size());
    const std::vector<std::pair<wxString, std::size_t>> expected = {
        {"false Banque SGBS", 1}, {"false " + kSIGName, 0}, {"false Ventes", 0}, {"true " + kSIGName, 0}};
    EXPECT_EQ(journals, expected);

    // And through the program again.
    talDocManager::closeAll(manager, true);
    settle();
    talDocument* again = open(path);
    ASSERT_NE(again, nullptr) << logText();
    EXPECT_EQ(journalNames(talFrameOf(again)), (std::vector<wxString>{"Banque SGBS", kSIGName, "Ventes"}));
    talJournalPage* bank = again->getFrame()->getRDavove()->getJournal()->getPages()[0];
    // Shown at opening, the page adds its empty entry for typing: one entry was stored.
    const auto& articles = bank->getData().getArticles();
    std::size_t withLines = 0;
    for (std::size_t i = 0; i < articles.size(); ++i)
        withLines += articles[i].getMouvements().empty() ? 0 : 1;
    ASSERT_EQ(withLines, 1u);
    EXPECT_EQ(articles[0].getDescription(), "Versement en banque");
}

// « Renommer le journal » opens on a journal even when no journal was used
// yet, and its « Valider » keeps it open, saying why, without a new name or
// with the name of another journal.
TEST_F(talFrameJournalsTest, TheRenameDialogOpensOnAJournalAndSaysWhyItStays)
{
    updateTranslations();
    talDocument* doc = open(copyFixture());
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    ASSERT_NE(frame, nullptr);
    talUserLastJrn.clear();
    // « Valider » runs the dialog's transfer: each typed name in turn.
    const RenameTries tries = tryRenames(frame, {"", "Banque", "Caisse principale"}, wxID_OK);
    EXPECT_EQ(tries.chosen, "Caisse");
    EXPECT_EQ(tries.accepted, (std::vector<bool>{false, false, true}));
    ASSERT_EQ(tries.messages.size(), 2u);
    EXPECT_EQ(tries.messages[0], wxString::FromUTF8("Saisissez le nouveau nom du journal «\u00A0Caisse\u00A0»."));
    EXPECT_EQ(tries.messages[1],
              wxString::FromUTF8("Un autre journal porte déjà ce nom. Veuillez réessayer avec un autre nom."));
    EXPECT_EQ(journalNames(frame), (std::vector<wxString>{"Caisse principale", "Banque", kSIGName}));
    doc->Modify(false);
}

TEST_F(talFrameJournalsTest, AnOpenedDocumentShowsItsFirstJournalByName)
{
    // The last journal used in this run comes first; otherwise the document's first.
    struct Case {
        const char* lastUsed;
        const char* shown;
    } cases[] = {{"", "Caisse"}, {"Banque", "Banque"}, {"Disparu", "Caisse"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastUsed);
        talUserLastJrn = c.lastUsed;
        talDocument* doc = open(copyFixture("boulangerie.talx", wxString(c.shown) + c.lastUsed + ".talx"));
        ASSERT_NE(doc, nullptr) << logText();
        talFrame* frame = talFrameOf(doc);
        ASSERT_NE(frame, nullptr);
        settle();
        auto* page = dynamic_cast<talJrn*>(frame->getCurrentPage());
        ASSERT_NE(page, nullptr) << "the page area is empty";
        EXPECT_EQ(page->getName(), c.shown);
        EXPECT_EQ(page->getHeading(), wxString("Journal : ") + c.shown);
        EXPECT_TRUE(page->IsShown());
        doc->Modify(false);
        talDocManager::closeAll(manager, true);
        settle();
    }
}

// The names the program gives its own journals (the SIG journal's, and the
// journal that takes imported entries) are refused, with the reason, for a
// new journal and as a journal's new name, whatever their case and blanks;
// the SIG journal is not offered for renaming.
TEST_F(talFrameJournalsTest, TheProgramsJournalNamesAreRefusedForTheUsersJournals)
{
    updateTranslations();
    talDocument* doc = open(copyFixture());
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    ASSERT_NE(frame, nullptr);
    const std::vector<wxString> before = journalNames(frame);
    struct Case {
        const char* typed;
        const char* reason;   // what the refusal says the name is kept for
    };
    const Case cases[] = {
        {"SIG", "au journal des soldes significatifs de gestion"},
        {" sig ", "au journal des soldes significatifs de gestion"},
        {"journal des soldes significatifs de gestion", "au journal des soldes significatifs de gestion"},
        {"Journal des imports", "au journal des écritures importées"},
        {"journal des  imports", "au journal des écritures importées"},
        {"Journal des Soldes  Significatifs\u00A0de Gestion", "au journal des soldes significatifs de gestion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        log().clear();
        talJournalDialogScript dialogs;
        dialogs.typeName(wxString::FromUTF8(c.typed));
        click(frame, "NEW_JOURNAL");
        EXPECT_EQ(journalNames(frame), before);
        EXPECT_TRUE(log().contains(wxString::FromUTF8(c.reason))) << logText();
    }
    EXPECT_FALSE(doc->IsModified());

    std::vector<const char*> typed;
    for (const Case& c : cases)
        typed.push_back(c.typed);
    const RenameTries tries = tryRenames(frame, typed, wxID_CANCEL, "Banque");
    EXPECT_EQ(tries.accepted, std::vector<bool>(std::size(cases), false));
    ASSERT_EQ(tries.messages.size(), std::size(cases));
    for (std::size_t i = 0; i < tries.messages.size(); ++i)
        EXPECT_TRUE(tries.messages[i].Contains(wxString::FromUTF8(cases[i].reason))) << tries.messages[i];
    EXPECT_EQ(tries.offered.Index(kSIGName), wxNOT_FOUND);
    EXPECT_NE(tries.offered.Index("Banque"), wxNOT_FOUND);
    EXPECT_EQ(journalNames(frame), before);
}

// With « Banque » the journal last used and « Caisse » on screen, « Supprimer
// le journal » offers « Caisse » in a list (nothing to type in), and its
// question counts the entries that would go, « Non » by default. «
// Renommer le journal » opens on the journal on screen too, and the page
// shows its new name in its heading and the window's title at once.
TEST_F(talFrameJournalsTest, TheJournalDialogsOpenOnTheJournalOnScreen)
{
    updateTranslations();
    talUserLastJrn = "Banque";
    talDocument* doc = open(copyFixture());
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    ASSERT_NE(frame, nullptr);
    talJrn* cash = nullptr;
    for (talJournalPage* page : frame->getJournal(false)->getPages())
        if (page->getName() == "Caisse")
            cash = talJrnOnDemand::windowOf(page, true);
    ASSERT_NE(cash, nullptr);
    frame->selectPage(cash, cash->getName());
    cash->goingToShow(cash->getName());
    settle();

    // The controls of the dialog, found by their kind.
    std::function<void(wxWindow*, std::vector<wxWindow*>&)> controls = [&](wxWindow* parent, std::vector<wxWindow*>& found) {
        for (wxWindow* child : parent->GetChildren()) {
            found.push_back(child);
            controls(child, found);
        }
    };
    wxString offered;
    bool typable = true;
    wxString question;
    long style = 0;
    talDialogAnswers answers([&](wxDialog* dialog) -> int {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            question = box->GetMessage();
            style = box->GetMessageDialogStyle();
            return wxID_NO;
        }
        std::vector<wxWindow*> found;
        controls(dialog, found);
        typable = false;
        for (wxWindow* control : found) {
            if (auto* combo = dynamic_cast<wxComboBox*>(control)) {
                typable = true;
                offered = combo->GetValue();
            } else if (auto* list = dynamic_cast<wxListBox*>(control)) {
                offered = list->GetStringSelection();
            }
        }
        return wxID_OK;
    });
    click(frame, "DELETE_JOURNAL");
    EXPECT_EQ(offered, "Caisse");
    EXPECT_FALSE(typable);
    EXPECT_TRUE(question.Contains(wxString::FromUTF8("2 écritures"))) << question;
    EXPECT_TRUE(question.Contains("Caisse")) << question;
    EXPECT_TRUE(style & wxNO_DEFAULT);
    EXPECT_EQ(journalNames(frame), (std::vector<wxString>{"Caisse", "Banque", kSIGName}));

    const RenameTries tries = tryRenames(frame, {"Caisse principale"}, wxID_OK);
    EXPECT_EQ(tries.chosen, "Caisse");
    EXPECT_EQ(journalNames(frame), (std::vector<wxString>{"Caisse principale", "Banque", kSIGName}));
    EXPECT_EQ(cash->getHeading(), "Journal : Caisse principale");
    EXPECT_TRUE(frame->GetTitle().EndsWith(" | Caisse principale")) << frame->GetTitle();
    doc->Modify(false);
}
