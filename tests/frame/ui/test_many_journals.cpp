// A book of twenty thousand journals in the main window: opened, shown, saved,
// and twenty thousand journals made by an entry import, each in about the
// time the same entries take in one journal. Only a journal shown gets a page
// window; the others' entries are posted and saved all the same, written as a
// page would write them.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>
#include <wx/ffile.h>

#include "core/ui/talDatePickerCtrl.h"
#include "document/talAccounting.h"
#include "document/talJournal.h"
#include "document/talJournalPage.h"
#include "document/talJrnData.h"
#include "journal/ui/talJrnOnDemand.h"
#include "journal/ui/talListeSaisieDlg.h"
#include "page/ui/talPageArea.h"
#include "talBookBytes.h"
#include "talCpuTime.h"
#include "talDialogScript.h"
#include "talDocumentWindows.h"

namespace {

constexpr int kJournals = 20000;
// How many times the processor time of the same entries in one journal,
// measured in the same run, twenty thousand journals may take: a bound only a
// runaway passes (it took thousands of times more when every journal got its
// window at once; the windows are counted too). Processor time is not the
// same work under load, so the bound is far from what the work costs; the
// figures are printed (an optimised build takes about a second for each).
constexpr double kAtMostTimesOneJournal = 100;

// The bakery fixture with that many more journals, each holding one entry
// (or, `inOne`, those entries in one more journal).
std::string bookWithJournals(int journals, bool inOne = false)
{
    wxFFile in(talTestDataPath("frame/boulangerie.xml"), "rb");
    std::string text(static_cast<std::size_t>(in.Length()), '\0');
    if (!in.IsOpened() || in.Read(text.data(), text.size()) != text.size())
        return std::string();
    const std::size_t at = text.find("      <journal_auxiliaire budget=\"false\" id=\"\" deleted=\"false\" nom=\"Journal des");
    if (at == std::string::npos)
        return std::string();
    std::string added;
    char journal[1200];
    for (int j = 1; j <= journals; ++j) {
        std::snprintf(journal, sizeof journal,
                      "%s"
                      "        <article code=\"Q%d\" libelle=\"Vente %d\" lettrage=\"\" deleted=\"false\" "
                      "recordDate=\"2024-05-%02d 00:00:00:000\" valueDate=\"2024-05-%02d 00:00:00:000\" "
                      "validated=\"true\" expanded=\"false\">\n"
                      "          <mouvement label=\"V\" reference=\"\" lettrage=\"\" echeance=\"\" type=\"debit\" "
                      "number=\"57\" deleted=\"false\" value=\"%d\"/>\n"
                      "          <mouvement label=\"V\" reference=\"\" lettrage=\"\" echeance=\"\" type=\"credit\" "
                      "number=\"70\" deleted=\"false\" value=\"%d\"/>\n"
                      "        </article>\n"
                      "%s",
                      !inOne || j == 1 ? wxString::Format("      <journal_auxiliaire budget=\"false\" id=\"\" "
                                                          "deleted=\"false\" nom=\"J%05d\" special_type=\"\">\n", j)
                                             .utf8_str().data()
                                       : "",
                      j, j, 1 + j % 28, 1 + j % 28, j, j,
                      !inOne || j == journals ? "      </journal_auxiliaire>\n" : "");
        added += journal;
    }
    text.insert(at, added);
    return text;
}

// The journals' part of a document's text: its "livre_journal" element.
std::string journalsPart(const std::string& text)
{
    const std::size_t from = text.find("<livre_journal>");
    const std::size_t to = text.find("</livre_journal>");
    return from == std::string::npos || to == std::string::npos ? std::string() : text.substr(from, to - from);
}

class talManyJournalsTest : public talDocumentWindowsTest {
protected:
    // The journal windows the page area holds.
    static int journalWindows(talFrame* frame)
    {
        int count = 0;
        for (wxWindow* child : frame->getPageArea()->GetChildren())
            count += dynamic_cast<talJrn*>(child) != nullptr;
        return count;
    }
    static talJournalPage* pageNamed(talFrame* frame, const wxString& name)
    {
        for (talJournalPage* page : frame->getRDavove()->getJournal()->getPages())
            if (page->getStoredName() == name)
                return page;
        return nullptr;
    }
    // A journal shown through « Mes saisies », over 2024.
    static void show(talFrame* frame, const wxString& name)
    {
        talListeSaisieDlg find(frame, frame->getDoc(), false);
        ASSERT_TRUE(find.getJournalChoice()->SetStringSelection(name));
        find.getStartDateCtrl()->SetValue(wxDateTime(1, wxDateTime::Jan, 2024));
        find.getDateCtrl()->SetValue(wxDateTime(31, wxDateTime::Dec, 2024));
        ASSERT_TRUE(find.TransferDataFromWindow());
        find.afficher();
        settle();
    }
    static std::vector<wxString> shownPieces(talFrame* frame, const wxString& name)
    {
        std::vector<wxString> pieces;
        talJrn* window = talJrnOnDemand::windowOf(pageNamed(frame, name), false);
        if (window)
            for (const talArticle* entry : window->getShownArticles())
                if (entry->hasMouvement())
                    pieces.push_back(entry->storedReference());
        return pieces;
    }
};

}  // namespace

// The book opens with its journals' entries posted and one window, the journal
// shown; a journal shown later gets its own; the save writes every journal's
// entries as the book held them, those of journals never shown included.
TEST_F(talManyJournalsTest, ABookOfTwentyThousandJournalsOpensShowsAndSavesInSeconds)
{
    // The same entries in one journal, opened and shown first: the reference.
    const wxString inOne = tempDir() + "/un-journal.talx";
    ASSERT_TRUE(talWriteTalxBytes(bookWithJournals(kJournals, true), inOne));
    double start = talProcessCpuSeconds();
    talDocument* doc = open(inOne);
    ASSERT_NE(doc, nullptr) << logText();
    settle();
    const double openedInOne = talProcessCpuSeconds() - start;
    start = talProcessCpuSeconds();
    show(talFrameOf(doc), "J00001");
    const double shownInOne = talProcessCpuSeconds() - start;

    const std::string text = bookWithJournals(kJournals);
    ASSERT_FALSE(text.empty());
    const wxString path = tempDir() + "/journaux.talx";
    ASSERT_TRUE(talWriteTalxBytes(text, path));
    const std::string expected = journalsPart(talTextOfFile(path));
    ASSERT_FALSE(expected.empty());

    start = talProcessCpuSeconds();
    doc = open(path);
    ASSERT_NE(doc, nullptr) << logText();
    settle();
    const double opened = talProcessCpuSeconds() - start;
    talFrame* frame = talFrameOf(doc);
    ASSERT_NE(frame, nullptr);
    std::printf("A book of %d journals opened in the main window in %.2f s of processor time (in one journal: %.2f s).\n",
                kJournals + 4, opened, openedInOne);
    EXPECT_LT(opened, kAtMostTimesOneJournal * openedInOne);
    EXPECT_EQ(frame->getRDavove()->getJournal()->getJrnNameList(false).size(), std::size_t(kJournals + 2));
    EXPECT_EQ(journalWindows(frame), 1) << "a window per journal";
    // Posted (when the ledger is next read): every journal's entry.
    talJournal* list = frame->getRDavove()->getJournal();
    if (list->isPostPending())
        list->postNow();
    EXPECT_EQ(list->getPostedArticles().size(), std::size_t(kJournals + 3));

    start = talProcessCpuSeconds();
    show(frame, "J12345");
    const double shown = talProcessCpuSeconds() - start;
    std::printf("One of its journals shown through « Mes saisies » in %.2f s of processor time (the one journal of "
                "all the entries: %.2f s).\n",
                shown, shownInOne);
    EXPECT_EQ(shownPieces(frame, "J12345"), std::vector<wxString>{"Q12345"});
    EXPECT_EQ(journalWindows(frame), 2);
    EXPECT_LT(shown, kAtMostTimesOneJournal * shownInOne);

    // Saved from the ribbon, untouched: the journals as the book held them, byte for byte.
    doc->Modify(true);
    ASSERT_TRUE(talClickRibbonButton(frame, "SAVE"));
    settle();
    EXPECT_FALSE(doc->IsModified()) << logText();
    std::string saved;
    ASSERT_TRUE(talReadTalxBytes(path, saved));
    EXPECT_TRUE(journalsPart(saved) == expected) << "the saved journals differ from the book's";
}

// « Oui » to the journals an entry file names: twenty thousand journals made,
// their entries stored, in seconds; a journal made so shows its entry.
TEST_F(talManyJournalsTest, TwentyThousandJournalsMadeByAnImportTakeSeconds)
{
    // The entries of one journal each, or all of one journal.
    const auto entryFile = [&](const wxString& name, bool inOne) {
        std::string rows;
        char row[200];
        for (int j = 1; j <= kJournals; ++j) {
            const int journal = inOne ? 1 : j;
            std::snprintf(row, sizeof row,
                          "05/05/2024;57;%d;d;;Vente %d;I%d;N%05d\n05/05/2024;70;%d;c;;Vente %d;I%d;N%05d\n", j, j, j,
                          journal, j, j, j, journal);
            rows += row;
        }
        const wxString file = tempDir() + "/" + name;
        talTestWriteFile(file, rows);
        return file;
    };
    // The processor time of the import from the ribbon into the book of that
    // file, its journals made (« Oui »), and what it asked.
    const auto import = [&](const wxString& book, const wxString& file, std::vector<talDialogScript::Asked>& asked) {
        for (wxDocument* before : manager->GetDocumentsVector())
            before->Modify(false);   // the reference book goes without a question
        EXPECT_NE(open(copyFixture("boulangerie.talx", book)), nullptr) << logText();
        settle();
        talDialogScript dialogs;
        dialogs.files = {wxArrayString(1, &file)};
        dialogs.handlers = {talFirstSeparator};
        dialogs.answers = {wxID_YES};
        const double start = talProcessCpuSeconds();
        EXPECT_TRUE(talClickRibbonButton(liveFrames().at(0), "IMPORT_ECRITURES"));
        settle();
        const double seconds = talProcessCpuSeconds() - start;
        asked = dialogs.asked;
        return seconds;
    };
    std::vector<talDialogScript::Asked> asked;
    const double importedInOne = import("un-journal.talx", entryFile("un-journal.csv", true), asked);
    EXPECT_EQ(liveFrames().at(0)->getRDavove()->getJournal()->getJrnNameList(false).size(), std::size_t(3));
    const double imported = import("journaux.talx", entryFile("journaux.csv", false), asked);
    talDocument* doc = liveFrames().at(0)->getDoc();
    talFrame* frame = talFrameOf(doc);
    std::printf("%d journals made by an entry import in the main window in %.2f s of processor time (their entries in "
                "one journal: %.2f s).\n",
                kJournals, imported, importedInOne);
    EXPECT_LT(imported, kAtMostTimesOneJournal * importedInOne);
    ASSERT_FALSE(asked.empty());
    EXPECT_TRUE(asked.back().message.Contains(wxString::Format(wxString::FromUTF8("%d écriture(s) importée(s)"),
                                                                       kJournals)))
        << asked.back().message;
    EXPECT_EQ(frame->getRDavove()->getJournal()->getJrnNameList(false).size(), std::size_t(kJournals + 2));
    EXPECT_EQ(journalWindows(frame), 1) << "a window per journal";

    show(frame, "N07777");
    EXPECT_EQ(shownPieces(frame, "N07777"), std::vector<wxString>{"I7777"});

    // Saved and read back without the window: every journal made with its entry.
    ASSERT_TRUE(talClickRibbonButton(frame, "SAVE"));
    settle();
    EXPECT_FALSE(doc->IsModified()) << logText();
    talFileFormat stored;
    ASSERT_TRUE(stored.openFile(doc->GetFilename()));
    std::size_t made = 0;
    for (const auto& journal : stored.getJournals())
        made += journal->getName().StartsWith("N") && journal->getArticles().size() == 1;
    EXPECT_EQ(made, std::size_t(kJournals));
}
