// The entry import and the CSV and FEC exports from their ribbon buttons on a
// document opened through the document framework: the files chosen in the
// program's file dialog, the separator box answered, the summary read, the
// journal pages showing what came in, the files written as the other programs
// and the tax administration read them.
#include <algorithm>

#include <gtest/gtest.h>
#include <wx/choicdlg.h>
#include <wx/ffile.h>

#include "document/talAccounting.h"
#include "document/talJournalPage.h"
#include "core/ui/talDatePickerCtrl.h"
#include "journal/ui/talJrn.h"
#include "journal/ui/talListeSaisieDlg.h"
#include "talDialogScript.h"
#include "talDocumentWindows.h"

namespace {

class talEntryExchangeCommandsTest : public talOpenDocumentTest {
protected:
    void click(const wxString& command)
    {
        const int id = talCommandId(frame, command);
        ASSERT_NE(id, 0) << "no button for " << command;
        frame->clicBtn(id);
        settle();
    }
    wxString write(const char* name, const std::string& bytes)
    {
        const wxString path = tempDir() + "/" + name;
        talTestWriteFile(path, bytes);
        return path;
    }
    talJournalPage* journal(const wxString& name)
    {
        for (talJournalPage* page : frame->getRDavove()->getJournal()->getPages())
            if (page->getStoredName() == name)
                return page;
        return nullptr;
    }
    // The references of the entries a journal page shows.
    static std::vector<wxString> shown(talJournalPage* page)
    {
        std::vector<wxString> refs;
        auto* window = dynamic_cast<talJrn*>(page);
        if (!window)
            return refs;
        for (const talArticle* entry : window->getShownArticles())
            if (entry->hasMouvement())
                refs.push_back(entry->storedReference());
        return refs;
    }
};

int firstSeparator(wxDialog* shown)
{
    auto* choice = dynamic_cast<wxSingleChoiceDialog*>(shown);
    if (!choice)
        return wxID_CANCEL;
    choice->SetSelection(0);
    return wxID_OK;
}

}  // namespace

TEST_F(talEntryExchangeCommandsTest, EachImportCommandBringsItsLayoutIntoTheJournals)
{
    // The cash journal is open on the first half of 2024, as through "Mes saisies".
    talListeSaisieDlg open(frame, doc, false);
    open.getJournalChoice()->SetStringSelection("Caisse");
    open.getStartDateCtrl()->SetValue(wxDateTime(1, wxDateTime::Jan, 2024));
    open.getDateCtrl()->SetValue(wxDateTime(30, wxDateTime::Jun, 2024));
    ASSERT_TRUE(open.TransferDataFromWindow());
    open.afficher();
    ASSERT_EQ(shown(journal("Caisse")), (std::vector<wxString>{"P1", "P2"}));

    const struct {
        const char* command;
        const char* file;
        std::string bytes;
        bool asksSeparator;
        const char* reference;
    } cases[] = {
        {"IMPORT_ECRITURES", "own.csv",
         "05/05/2024;60;250;d;;Achat de sel;S1;Caisse\n05/05/2024;57;250;c;;Achat de sel;S1;Caisse\n", true, "S1"},
        {"IMPORT_ECRITURES_PERFECTO", "perfecto.txt",
         "Date\tCompte\tD\xC3\xA9" "bit\tCr\xC3\xA9" "dit\tR\xC3\xA9" "f\xC3\xA9rence\tLibell\xC3\xA9\tPi\xC3\xA8" "ce\tJournal\n"
         "06/05/2024\t60\t80\t0.00\tR\tAchat de levure\tL1\tCaisse\n06/05/2024\t57\t0\t80\tR\tAchat de levure\tL1\tCaisse\n",
         false, "L1"},
        {"IMPORT_ECRITURES_CCMX", "ccmx.csv",
         "x,07/05/2024,Caisse,57,R,Vente,V9,120,0\nx,07/05/2024,Caisse,70,R,Vente,V9,0,120\n", false, "V9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const wxString path = write(c.file, c.bytes);
        talDialogScript dialogs;
        dialogs.files = {wxArrayString(1, &path)};
        if (c.asksSeparator)
            dialogs.handlers = {firstSeparator};
        click(c.command);
        ASSERT_GE(dialogs.asked.size(), 2u) << logText();
        EXPECT_EQ(dialogs.asked[0].kind, "file");
        EXPECT_EQ(dialogs.asked[0].message, wxString::FromUTF8("Importation d'écritures"));
        const auto& summary = dialogs.asked.back();
        EXPECT_EQ(summary.kind, "message");
        EXPECT_TRUE(summary.message.Contains(wxString::FromUTF8("1 écriture(s) importée(s)"))) << summary.message;
        const std::vector<wxString> refs = shown(journal("Caisse"));
        EXPECT_NE(std::find(refs.begin(), refs.end(), c.reference), refs.end())
                << summary.message;
        EXPECT_TRUE(doc->IsModified());
    }
    EXPECT_EQ(shown(journal("Caisse")), (std::vector<wxString>{"P1", "P2", "S1", "L1", "V9"}));
}

TEST_F(talEntryExchangeCommandsTest, ARefusedFileLeavesTheBookAsItWas)
{
    const wxString path = write("broken.csv", "x,07/05/2024,Caisse,57,R,Vente,V9,120\n");
    talDialogScript dialogs;
    dialogs.files = {wxArrayString(1, &path)};
    click("IMPORT_ECRITURES_CCMX");
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_TRUE(dialogs.asked[1].message.EndsWith("Lignes:1 ")) << dialogs.asked[1].message;
    // (A journal page on show adds an empty entry for typing: entries with lines count.)
    const talArticleObjContainer& entries = journal("Caisse")->getData().getArticles();
    std::size_t withLines = 0;
    for (std::size_t i = 0; i < entries.size(); ++i)
        withLines += entries[i].hasMouvement() ? 1 : 0;
    EXPECT_EQ(withLines, 2u);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(talEntryExchangeCommandsTest, TheExportsWriteTheBookAndTheFecBeginsWithTheOpeningRows)
{
    talDialogScript dialogs;
    const wxString csv = tempDir() + "/ecritures.csv";
    dialogs.files = {wxArrayString(1, &csv)};
    click("EXPORT_ECRITURES");
    const std::string written = talTestReadFile(csv);
    EXPECT_NE(written.find("02/03/2024;57;"), std::string::npos) << written;
    EXPECT_NE(written.find(";Vente du jour;P1;Caisse;"), std::string::npos) << written;

    const wxString fec = tempDir() + "/fec.csv";
    dialogs.files = {wxArrayString(1, &fec)};
    click("EXPORT_FEC");
    const std::string bytes = talTestReadFile(fec);
    ASSERT_GT(bytes.size(), 3u) << logText();
    EXPECT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    const wxArrayString lines = wxSplit(wxString::FromUTF8(bytes.substr(3).c_str()), '\n', 0);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_TRUE(lines[0].StartsWith("CodeJournal;LibJournal;NumEcriture;"));
    // The opening rows come first and are numbered after the journal rows.
    EXPECT_TRUE(lines[1].StartsWith("REPORT;REPORT;")) << lines[1];
    std::size_t journalRows = 0;
    for (const wxString& line : lines) {
        if (line.empty())
            continue;
        EXPECT_EQ(wxSplit(line, ';', 0).size(), 18u) << line;
        if (!line.StartsWith("REPORT;") && !line.StartsWith("CodeJournal"))
            ++journalRows;
    }
    EXPECT_GT(journalRows, 0u);
    EXPECT_EQ(wxSplit(lines[1], ';', 0)[2], wxString::Format("%zu", journalRows + 1));
}

// An imported file holding characters a document cannot hold (NUL, controls,
// U+FFFE): the entries come in with U+FFFD in their place, and the book saved
// from the ribbon opens again with them.
TEST_F(talEntryExchangeCommandsTest, AnImportedFileWithCharactersXmlForbidsSavesIntoABookThatOpens)
{
    const std::string rows = std::string("08/05/2024;60;40;d;Sel") + '\0' + "fin;Achat\x1B de sel;S\x01" "2;Caisse\n"
                             + "08/05/2024;57;40;c;\x0C;Achat\x1B de sel;S\x01" "2;Caisse\n"
                             + "09/05/2024;60;15;d;Levure \xEF\xBF\xBE;Achat;S3;Caisse\n"
                             + "09/05/2024;57;15;c;;Achat;S3;Caisse\n";
    const wxString csv = write("controles.csv", rows);
    talDialogScript dialogs;
    dialogs.files = {wxArrayString(1, &csv)};
    dialogs.handlers = {firstSeparator};
    click("IMPORT_ECRITURES");
    ASSERT_FALSE(dialogs.asked.empty());
    ASSERT_TRUE(dialogs.asked.back().message.Contains(wxString::FromUTF8("2 écriture(s) importée(s)")))
        << dialogs.asked.back().message;

    talDocument* reopened = saveAndReopen(doc);
    ASSERT_NE(reopened, nullptr) << logText();
    frame = talFrameOf(reopened);
    std::vector<const talArticle*> imported;
    for (const auto& entry : journal("Caisse")->getData().getArticles())
        if (entry->storedReference() != "P1" && entry->storedReference() != "P2" && entry->hasMouvement())
            imported.push_back(entry.get());
    ASSERT_EQ(imported.size(), 2u);
    const wxString mark = wxString::FromUTF8("\xEF\xBF\xBD");
    EXPECT_EQ(imported[0]->storedReference(), "S" + mark + "2");
    EXPECT_EQ(imported[0]->getDescription(), "Achat" + mark + " de sel");
    EXPECT_EQ(imported[0]->getMouvements()[0].getLabel(), "Sel" + mark + "fin");
    EXPECT_EQ(imported[0]->getMouvements()[1].getLabel(), mark);
    EXPECT_EQ(imported[1]->getMouvements()[0].getLabel(), "Levure " + mark);
}
