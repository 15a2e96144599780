// The entry import and the CSV and FEC exports from their ribbon buttons on a
// document opened through the document framework: the files chosen in the
// program's file dialog, the separator box answered, the summary read, the
// journal pages showing what came in, the files written as the other programs
// and the tax administration read them.
#include <algorithm>

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/ffile.h>

#include "chart/ui/talFirstBalanceDlg.h"
#include "document/talAccounting.h"
#include "document/talJournalPage.h"
#include "core/ui/talDatePickerCtrl.h"
#include "core/ui/talSummaryDialog.h"
#include "journal/ui/talJrn.h"
#include "journal/ui/talJrnOnDemand.h"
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
    // The cash journal open on the first half of 2024, as through "Mes saisies".
    void showCashJournal()
    {
        talListeSaisieDlg open(frame, doc, false);
        open.getJournalChoice()->SetStringSelection("Caisse");
        open.getStartDateCtrl()->SetValue(wxDateTime(1, wxDateTime::Jan, 2024));
        open.getDateCtrl()->SetValue(wxDateTime(30, wxDateTime::Jun, 2024));
        ASSERT_TRUE(open.TransferDataFromWindow());
        open.afficher();
    }
    // The references of the entries a journal page shows.
    static std::vector<wxString> shown(talJournalPage* page)
    {
        std::vector<wxString> refs;
        talJrn* window = talJrnOnDemand::windowOf(page, true);
        if (!window)
            return refs;
        for (const talArticle* entry : window->getShownArticles())
            if (entry->hasMouvement())
                refs.push_back(entry->storedReference());
        return refs;
    }
};

// Every entry of the book with that reference, in journal order: "journal|day|description|lines",
// each line "side account amount label", joined by ",". Entries are joined by " / ".
wxString entriesOf(talFrame* frame, const wxString& reference)
{
    wxString out;
    for (talJournalPage* page : frame->getRDavove()->getJournal()->getPages()) {
        for (const auto& entry : page->getData().getArticles()) {
            if (entry->isDeleted() || !entry->hasMouvement() || entry->storedReference() != reference)
                continue;
            wxString lines;
            for (const auto& line : entry->getMouvements())
                lines << (lines.empty() ? "" : ",") << (line->getType() == TAL_MVT_DEBIT ? "d " : "c ")
                      << line->getNumber() << ' ' << line->getValue() << ' ' << line->getLabel();
            out << (out.empty() ? "" : " / ") << page->getStoredName() << '|'
                << entry->getValueDate().Format("%Y-%m-%d") << '|' << entry->getDescription() << '|' << lines;
        }
    }
    return out;
}

}  // namespace

TEST_F(talEntryExchangeCommandsTest, EachImportCommandBringsItsLayoutIntoTheJournals)
{
    showCashJournal();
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
            dialogs.handlers = {talFirstSeparator};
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

// A row of an imported file comes in with every field where it belongs, or is
// refused and named in the summary with its reason: fields quoted as a
// spreadsheet writes them, one date order per file, blank cells of the two-column
// layouts, a row holding both sides, the chart's leaf accounts, a journal made
// for the file, a file written in Windows-1252.
TEST_F(talEntryExchangeCommandsTest, AnImportedRowComesInWholeOrIsListedWithItsReason)
{
    const std::string perfecto =
        "Date\tCompte\tD\xC3\xA9" "bit\tCr\xC3\xA9" "dit\tR\xC3\xA9" "f\xC3\xA9rence\tLibell\xC3\xA9\tPi\xC3\xA8" "ce\tJournal\n";
    const struct {
        const char* title;
        const char* command;
        std::string bytes;
        std::vector<int> answers;   // the questions the import asks, in turn
        const char* reference;
        const char* imported;       // what entriesOf gives for the reference afterwards
        const char* listed;         // in the summary, or empty
    } cases[] = {
        {"a quoted separator", "IMPORT_ECRITURES",
         "01/03/2024;60;100;d;achat;\"Achat; fournitures\";T1;Caisse\n"
         "01/03/2024;57;100;c;achat;\"Achat; fournitures\";T1;Caisse\n",
         {}, "T1", "Caisse|2024-03-01|Achat; fournitures|d 60 100 achat,c 57 100 achat", ""},
        {"doubled quotes and a comma inside quotes", "IMPORT_ECRITURES_CCMX",
         "x,07/05/2024,Caisse,57,R,\"Vente \"\"comptoir\"\", pain\",V9,120,0\n"
         "x,07/05/2024,Caisse,70,R,\"Vente \"\"comptoir\"\", pain\",V9,0,120\n",
         {}, "V9", "Caisse|2024-05-07|Vente \"comptoir\", pain|d 57 120 R,c 70 120 R", ""},
        {"a quoted label ending in a backslash", "IMPORT_ECRITURES",
         "01/03/2024;60;5;d;\"C:\\\";Petit achat;T3;Caisse\n01/03/2024;57;5;c;;Petit achat;T3;Caisse\n",
         {}, "T3", "Caisse|2024-03-01|Petit achat|d 60 5 C:\\,c 57 5 ", ""},
        {"a journal the book does not have, made", "IMPORT_ECRITURES",
         "01/03/2024;60;7;d;;Achat;T4;Inconnu\n01/03/2024;57;7;c;;Achat;T4;Inconnu\n",
         {wxID_YES}, "T4", "Inconnu|2024-03-01|Achat|d 60 7 ,c 57 7 ",
         "1 journal(aux) créé(s) pour ses écritures : « Inconnu »."},
        {"a journal per entry (a shifted column), not made", "IMPORT_ECRITURES",
         "01/03/2024;60;7;d;;Achat;S1;Achat\n01/03/2024;57;7;c;;Achat;S1;Achat\n"
         "02/03/2024;60;8;d;;Vente;S2;Vente\n02/03/2024;57;8;c;;Vente;S2;Vente\n"
         "03/03/2024;60;9;d;;Frais;S3;Frais\n03/03/2024;57;9;c;;Frais;S3;Frais\n",
         {wxID_NO}, "S2", "Journal des imports|2024-03-02|Vente|d 60 8 ,c 57 8 ",
         "1 journal(aux) créé(s) pour ses écritures : « Journal des imports »."},
        {"a group account", "IMPORT_ECRITURES",
         "01/03/2024;6;9;d;;Achat;T5;Caisse\n01/03/2024;57;9;c;;Achat;T5;Caisse\n",
         {}, "T5", "", "ligne 1 : Le compte 6 regroupe d'autres comptes"},
        {"an account missing from the chart", "IMPORT_ECRITURES",
         "01/03/2024;601;9;d;;Achat;T6;Caisse\n01/03/2024;57;9;c;;Achat;T6;Caisse\n",
         {}, "T6", "", "ligne 1 : Le compte 601 ne peut être mouvementé"},
        {"a file written month first", "IMPORT_ECRITURES",
         "12/13/2024;60;3;d;;US;U1;Caisse\n12/13/2024;57;3;c;;US;U1;Caisse\n"
         "02/14/2024;60;4;d;;US;U2;Caisse\n02/14/2024;57;4;c;;US;U2;Caisse\n",
         {}, "U2", "Caisse|2024-02-14|US|d 60 4 ,c 57 4 ", "Dates lues mois/jour/année."},
        {"both orders in one file, day first chosen", "IMPORT_ECRITURES",
         "13/02/2024;60;3;d;;Mix;M1;Caisse\n13/02/2024;57;3;c;;Mix;M1;Caisse\n"
         "02/14/2024;60;4;d;;Mix;M2;Caisse\n02/14/2024;57;4;c;;Mix;M2;Caisse\n",
         {wxID_YES}, "M2", "", "ligne 3 : date « 02/14/2024 » écrite mois/jour"},
        {"a file written month first, with and without separators", "IMPORT_ECRITURES",
         "12/13/2024;60;3;d;;US;U5;Caisse\n12/13/2024;57;3;c;;US;U5;Caisse\n"
         "03042024;60;4;d;;US;U6;Caisse\n03042024;57;4;c;;US;U6;Caisse\n",
         {}, "U6", "Caisse|2024-03-04|US|d 60 4 ,c 57 4 ", "Dates lues mois/jour/année."},
        {"an entry before the book's first day", "IMPORT_ECRITURES",
         "05/05/2023;60;9;d;;Ancien;T9;Caisse\n05/05/2023;57;9;c;;Ancien;T9;Caisse\n",
         {}, "T9", "", "datez d'abord la balance d'ouverture plus tôt (« Balance d'ouverture »)"},
        {"text after the date", "IMPORT_ECRITURES",
         "01/03/2024 garbage;60;3;d;;Faux;G1;Caisse\n01/03/2024 garbage;57;3;c;;Faux;G1;Caisse\n",
         {}, "G1", "", "ligne 1 : date illisible"},
        {"a blank cell is zero", "IMPORT_ECRITURES_PERFECTO",
         perfecto + "06/05/2024\t60\t80\t\tR\tAchat\tL2\tCaisse\n06/05/2024\t57\t\t80\tR\tAchat\tL2\tCaisse\n",
         {}, "L2", "Caisse|2024-05-06|Achat|d 60 80 R,c 57 80 R", ""},
        {"both sides on one row, balanced", "IMPORT_ECRITURES_PERFECTO",
         perfecto + "06/05/2024\t57\t100\t0\tR\tDeux\tL3\tCaisse\n06/05/2024\t60\t50\t150\tR\tDeux\tL3\tCaisse\n",
         {}, "L3", "Caisse|2024-05-06|Deux|d 57 100 R,d 60 50 R,c 60 150 R", ""},
        {"both sides on one row, unbalanced", "IMPORT_ECRITURES_CCMX",
         "x,06/05/2024,Caisse,57,R,Deux,L4,100,0\nx,06/05/2024,Caisse,60,R,Deux,L4,50,100\n",
         {}, "L4", "", "ligne 2 : écriture déséquilibrée"},
        {"a Windows-1252 file", "IMPORT_ECRITURES",
         "01/03/2024;60;2;d;;5 \x80 d'\x9C" "ufs;W1;Caisse\n01/03/2024;57;2;c;;5 \x80 d'\x9C" "ufs;W1;Caisse\n",
         {}, "W1", "Caisse|2024-03-01|5 € d'œufs|d 60 2 ,c 57 2 ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const wxString path = write("rows.txt", c.bytes);
        talDialogScript dialogs;
        dialogs.files = {wxArrayString(1, &path)};
        if (wxString(c.command) == "IMPORT_ECRITURES")
            dialogs.handlers = {talFirstSeparator};
        dialogs.answers.assign(c.answers.begin(), c.answers.end());
        click(c.command);
        ASSERT_FALSE(dialogs.asked.empty());
        // A journal the book lacks is asked about once, before anything is stored.
        std::size_t journalQuestions = 0;
        for (const auto& asked : dialogs.asked)
            journalQuestions += asked.message.Contains(wxString::FromUTF8("Voulez-vous créer ces journaux")) ? 1 : 0;
        EXPECT_EQ(journalQuestions, wxString(c.title).Contains("journal") ? 1u : 0u);
        const wxString summary = dialogs.asked.back().message;
        EXPECT_EQ(dialogs.asked.back().kind, "message");
        EXPECT_EQ(entriesOf(frame, c.reference).utf8_string(), c.imported) << summary;
        if (*c.listed)
            EXPECT_TRUE(summary.Contains(wxString::FromUTF8(c.listed))) << summary;
        else
            EXPECT_FALSE(summary.Contains(wxString::FromUTF8("non importée"))) << summary;
        // Only the book's own journals and the one a file named hold entries.
        for (talJournalPage* page : frame->getRDavove()->getJournal()->getPages())
            EXPECT_TRUE(page->getStoredName() == "Caisse" || page->getStoredName() == "Banque"
                        || page->getStoredName() == "Inconnu" || page->getStoredName() == "Journal des imports"
                        || talJournalPage::isSIGName(page->getStoredName()))
                << page->getStoredName();
    }
}

// A file written month first, most of its dates readable both ways: read month
// first without a question, its dates as written. A file with dates that read
// only day first beside dates that read only month first: the import asks
// which reading to take, naming both, « Annuler » the default; « Annuler »
// leaves the book as it was, each reading takes its rows and lists the others.
TEST_F(talEntryExchangeCommandsTest, AFileIsReadInTheOneDateOrderItsRowsTell)
{
    std::string american;
    for (const char* day : {"02/03", "04/05", "06/07", "02/14", "03/20"})
        american += std::string(day) + "/2024;60;5;d;;US;U" + day + ";Caisse\n" + day + "/2024;57;5;c;;US;U" + day
                    + ";Caisse\n";
    const wxString us = write("us.csv", american);
    {
        talDialogScript dialogs;
        dialogs.files = {wxArrayString(1, &us)};
        dialogs.handlers = {talFirstSeparator};
        click("IMPORT_ECRITURES");
        ASSERT_EQ(dialogs.asked.size(), 3u) << logText();   // file, separator, summary: no question
        EXPECT_TRUE(dialogs.asked.back().message.Contains(
            wxString::FromUTF8("5 écriture(s) importée(s).\nDates lues mois/jour/année.")))
            << dialogs.asked.back().message;
        EXPECT_EQ(entriesOf(frame, "U02/03").utf8_string(), "Caisse|2024-02-03|US|d 60 5 ,c 57 5 ");
        EXPECT_EQ(entriesOf(frame, "U04/05").utf8_string(), "Caisse|2024-04-05|US|d 60 5 ,c 57 5 ");
        EXPECT_EQ(entriesOf(frame, "U06/07").utf8_string(), "Caisse|2024-06-07|US|d 60 5 ,c 57 5 ");
        EXPECT_EQ(entriesOf(frame, "U03/20").utf8_string(), "Caisse|2024-03-20|US|d 60 5 ,c 57 5 ");
    }

    const wxString mixed = write("mixte.csv", "13/02/2024;60;3;d;;Mix;M1;Caisse\n13/02/2024;57;3;c;;Mix;M1;Caisse\n"
                                              "02/14/2024;60;4;d;;Mix;M2;Caisse\n02/14/2024;57;4;c;;Mix;M2;Caisse\n");
    for (const int answer : {wxID_CANCEL, wxID_YES, wxID_NO}) {
        SCOPED_TRACE(answer);
        for (const char* reference : {"M1", "M2"})
            for (talJournalPage* page : frame->getRDavove()->getJournal()->getPages())
                page->getData().getArticles().removeIf(
                    [&](const talArticle& entry) { return entry.storedReference() == reference; });
        talDialogScript dialogs;
        dialogs.files = {wxArrayString(1, &mixed)};
        dialogs.handlers = {talFirstSeparator};
        dialogs.answers = {answer};
        click("IMPORT_ECRITURES");
        ASSERT_EQ(dialogs.asked.size(), 4u) << logText();
        const talDialogScript::Asked& question = dialogs.asked[2];
        EXPECT_EQ(question.kind, "message");
        EXPECT_TRUE(question.message.Contains(wxString::FromUTF8("ne se lisent que jour/mois/année (par exemple « "
                                                                 "13/02/2024 », lignes 1, 2)")))
            << question.message;
        EXPECT_TRUE(question.message.Contains(wxString::FromUTF8("ne se lisent que mois/jour/année (par exemple « "
                                                                 "02/14/2024 », lignes 3, 4)")))
            << question.message;
        EXPECT_EQ(question.yes, "Jour/mois");
        EXPECT_EQ(question.no, "Mois/jour");
        EXPECT_TRUE(question.style & wxCANCEL_DEFAULT);
        const wxString summary = dialogs.asked.back().message;
        if (answer == wxID_CANCEL) {
            EXPECT_EQ(entriesOf(frame, "M1"), "");
            EXPECT_EQ(entriesOf(frame, "M2"), "");
            EXPECT_TRUE(summary.Contains(wxString::FromUTF8("Aucune écriture de ce fichier n'a été importée")))
                << summary;
            continue;
        }
        const bool dayFirst = answer == wxID_YES;
        EXPECT_EQ(entriesOf(frame, "M1").utf8_string(), dayFirst ? "Caisse|2024-02-13|Mix|d 60 3 ,c 57 3 " : "");
        EXPECT_EQ(entriesOf(frame, "M2").utf8_string(), dayFirst ? "" : "Caisse|2024-02-14|Mix|d 60 4 ,c 57 4 ");
        EXPECT_TRUE(summary.Contains(wxString::FromUTF8(dayFirst ? "ligne 3 : date « 02/14/2024 » écrite mois/jour"
                                                                 : "ligne 1 : date « 13/02/2024 » écrite jour/mois")))
            << summary;
    }
}

// A file naming a journal the book lacks, « Non » to making it: its entries go
// to « Journal des imports ». Imported again, the import finds them there:
// nothing is new, the rows held are offered as repeats (« Non »), nothing is
// stored twice, and the journal is not made for nothing.
TEST_F(talEntryExchangeCommandsTest, AFileSentToTheImportsJournalIsNotStoredAgainInItsOwnJournal)
{
    const wxString path = write("export.csv", "05/05/2024;60;250;d;;Achat de sel;S9;Ventes export\n"
                                              "05/05/2024;57;250;c;;Achat de sel;S9;Ventes export\n");
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again);
        talDialogScript dialogs;
        dialogs.files = {wxArrayString(1, &path)};
        dialogs.handlers = {talFirstSeparator};
        dialogs.answers = {wxID_NO};   // the journal « Ventes export » not made; then: no repeat
        click("IMPORT_ECRITURES");
        EXPECT_EQ(entriesOf(frame, "S9").utf8_string(), "Journal des imports|2024-05-05|Achat de sel|d 60 250 ,c 57 250 ");
        EXPECT_EQ(journal("Ventes export"), nullptr);
        if (again) {
            EXPECT_TRUE(dialogs.asked.back().message.Contains(
                wxString::FromUTF8("2 ligne(s) déjà dans le document, non importée(s) à nouveau.")))
                << dialogs.asked.back().message;
        }
    }
}

// The way the import itself advises for an entry dated before the book's
// first day: the file's other entry comes in, the summary says to date the
// opening balance earlier and import again; done from « Balance d'ouverture »,
// the second import says which entry the book holds and which it lacks, and
// « Oui » stores only the one that was missing.
TEST_F(talEntryExchangeCommandsTest, TheAdvisedRemedyStoresOnlyWhatWasMissing)
{
    const wxString path = write("reprise.csv", "05/05/2023;60;90;d;;Ancien achat;R1;Caisse\n"
                                               "05/05/2023;57;90;c;;Ancien achat;R1;Caisse\n"
                                               "06/05/2024;60;40;d;;Achat;R2;Caisse\n"
                                               "06/05/2024;57;40;c;;Achat;R2;Caisse\n");
    {
        talDialogScript dialogs;
        dialogs.files = {wxArrayString(1, &path)};
        dialogs.handlers = {talFirstSeparator};
        click("IMPORT_ECRITURES");
        const wxString summary = dialogs.asked.back().message;
        EXPECT_TRUE(summary.Contains(wxString::FromUTF8("datez d'abord la balance d'ouverture plus tôt (« Balance "
                                                        "d'ouverture »), puis importez à nouveau le fichier")))
            << summary;
        EXPECT_EQ(entriesOf(frame, "R1"), "");
        EXPECT_EQ(entriesOf(frame, "R2").utf8_string(), "Caisse|2024-05-06|Achat|d 60 40 ,c 57 40 ");
    }
    {
        // « Balance d'ouverture », dated 1 January 2023.
        talDialogScript dialogs;
        dialogs.handlers = {[](wxDialog* shown) {
            auto* editor = dynamic_cast<talFirstBalanceDlg*>(shown);
            if (!editor)
                return static_cast<int>(wxID_CANCEL);
            // The book's caisse of 1 000 against « Ventes », as an accountant balances it.
            const auto& rows = editor->getSheet().rows();
            for (unsigned row = 0; row < rows.size(); ++row)
                if (rows[row].number == "70") {
                    editor->beginEdit(row, 3);
                    editor->endEdit(row, 3, "1000");
                }
            editor->getDateCtrl()->SetValue(wxDateTime(1, wxDateTime::Jan, 2023));
            return static_cast<int>(editor->isEquilibre() ? wxID_OK : wxID_CANCEL);
        }};
        dialogs.answers = {wxID_YES, wxID_YES};
        click("FIRST_BALANCE");
    }
    {
        talDialogScript dialogs;
        dialogs.files = {wxArrayString(1, &path)};
        dialogs.handlers = {talFirstSeparator};
        dialogs.answers = {wxID_YES};
        click("IMPORT_ECRITURES");
        const auto question = std::find_if(dialogs.asked.begin(), dialogs.asked.end(), [](const auto& asked) {
            return asked.message.Contains(wxString::FromUTF8("déjà dans le document"));
        });
        ASSERT_NE(question, dialogs.asked.end()) << dialogs.asked.back().message;
        EXPECT_TRUE(question->message.Contains(wxString::FromUTF8("2 ligne(s) sur 4 de « reprise.csv » sont déjà "
                                                                  "dans le document")))
            << question->message;
        EXPECT_TRUE(question->message.Contains(wxString::FromUTF8("2 n'y sont pas :\n  ligne 1 : 05/05/2023, pièce R1, "
                                                                  "60 débit 90, « Ancien achat »\n")))
            << question->message;
        EXPECT_TRUE(question->style & wxNO_DEFAULT);
    }
    EXPECT_EQ(entriesOf(frame, "R1").utf8_string(), "Caisse|2023-05-05|Ancien achat|d 60 90 ,c 57 90 ");
    EXPECT_EQ(entriesOf(frame, "R2").utf8_string(), "Caisse|2024-05-06|Achat|d 60 40 ,c 57 40 ");
}

// The bank statement of March, water and electricity under one piece, then
// the same statement downloaded again with the bank's fees: only the fees'
// rows come in, as an entry of their own, once the question that names them
// is answered « Oui »; the rows the book holds are offered apart, « Non » by
// default, and stay single.
TEST_F(talEntryExchangeCommandsTest, AStatementDownloadedAgainWithOneMoreRowStoresOnlyThatRow)
{
    const std::string statement = "05/03/2024;60;100;d;;Eau;REL1;Banque\n05/03/2024;52;100;c;;Eau;REL1;Banque\n"
                                  "05/03/2024;60;200;d;;Electricite;REL1;Banque\n"
                                  "05/03/2024;52;200;c;;Electricite;REL1;Banque\n";
    const wxString first = write("releve.csv", statement);
    {
        talDialogScript dialogs;
        dialogs.files = {wxArrayString(1, &first)};
        dialogs.handlers = {talFirstSeparator};
        click("IMPORT_ECRITURES");
    }
    const std::string stored = "Banque|2024-03-05|Eau|d 60 100 ,c 52 100 ,d 60 200 ,c 52 200 ";
    ASSERT_EQ(entriesOf(frame, "REL1").utf8_string(), stored);
    const wxString again = write("releve (1).csv", statement + "05/03/2024;60;5;d;;Frais;REL1;Banque\n"
                                                               "05/03/2024;52;5;c;;Frais;REL1;Banque\n");
    talDialogScript dialogs;
    dialogs.files = {wxArrayString(1, &again)};
    dialogs.handlers = {talFirstSeparator};
    dialogs.answers = {wxID_YES, wxID_NO};   // the new rows, then the rows held
    click("IMPORT_ECRITURES");
    EXPECT_EQ(entriesOf(frame, "REL1").utf8_string(), stored + " / Banque|2024-03-05|Frais|d 60 5 ,c 52 5 ");
    const auto question = std::find_if(dialogs.asked.begin(), dialogs.asked.end(), [](const auto& asked) {
        return asked.message.Contains(wxString::FromUTF8("n'y sont pas"));
    });
    ASSERT_NE(question, dialogs.asked.end()) << dialogs.asked.back().message;
    EXPECT_TRUE(question->message.Contains(wxString::FromUTF8("4 ligne(s) sur 6 de « releve (1).csv » sont déjà dans le "
                                                              "document")))
        << question->message;
    EXPECT_TRUE(question->message.Contains(wxString::FromUTF8("  ligne 5 : 05/03/2024, pièce REL1, 60 débit 5, "
                                                              "« Frais »\n  ligne 6 : 05/03/2024, pièce REL1, 52 "
                                                              "crédit 5, « Frais »\n")))
        << question->message;
    EXPECT_TRUE(question->style & wxNO_DEFAULT);
    const auto repeats = std::find_if(dialogs.asked.begin(), dialogs.asked.end(), [](const auto& asked) {
        return asked.message.Contains(wxString::FromUTF8("opérations répétées"));
    });
    ASSERT_NE(repeats, dialogs.asked.end()) << dialogs.asked.back().message;
    EXPECT_TRUE(repeats->style & wxNO_DEFAULT);
}

// An entry corrected in the book after its import (the water charged to 57
// instead of 60), then a statement that overlaps it: the question names the
// row and the book's line it resembles, « Non » by default keeps the book as
// corrected.
TEST_F(talEntryExchangeCommandsTest, AnEntryChangedAfterImportIsNamedInTheQuestion)
{
    const std::string statement = "05/03/2024;60;100;d;;Eau;REL2;Banque\n05/03/2024;52;100;c;;Eau;REL2;Banque\n";
    const wxString first = write("releve.csv", statement);
    {
        talDialogScript dialogs;
        dialogs.files = {wxArrayString(1, &first)};
        dialogs.handlers = {talFirstSeparator};
        click("IMPORT_ECRITURES");
    }
    talJournalPage* banque = journal("Banque");
    ASSERT_NE(banque, nullptr);
    bool corrected = false;
    for (const auto& entry : banque->getData().getArticles())
        if (entry->storedReference() == "REL2")
            for (const auto& line : entry->getMouvements())
                if (line->getNumber() == "60" && !corrected) {
                    line->setNumber("57");
                    corrected = true;
                }
    ASSERT_TRUE(corrected);
    const wxString again = write("releve-avril.csv", statement + "06/04/2024;60;30;d;;Gaz;REL3;Banque\n"
                                                                 "06/04/2024;52;30;c;;Gaz;REL3;Banque\n");
    talDialogScript dialogs;
    dialogs.files = {wxArrayString(1, &again)};
    dialogs.handlers = {talFirstSeparator};
    dialogs.answers = {wxID_YES};   // the new rows; the changed and held ones get the default
    click("IMPORT_ECRITURES");
    const auto changed = std::find_if(dialogs.asked.begin(), dialogs.asked.end(), [](const auto& asked) {
        return asked.message.Contains(wxString::FromUTF8("modifiée depuis son importation"));
    });
    ASSERT_NE(changed, dialogs.asked.end()) << dialogs.asked.back().message;
    EXPECT_TRUE(changed->message.Contains(wxString::FromUTF8("  ligne 1 : 05/03/2024, pièce REL2, 60 débit 100, « Eau »\n"
                                                             "      dans le document (journal « Banque ») : "
                                                             "05/03/2024, pièce REL2, 57 débit 100, « Eau »")))
        << changed->message;
    EXPECT_TRUE(changed->style & wxNO_DEFAULT);
    EXPECT_EQ(entriesOf(frame, "REL2").utf8_string(), "Banque|2024-03-05|Eau|d 57 100 ,c 52 100 ");
    EXPECT_EQ(entriesOf(frame, "REL3").utf8_string(), "Banque|2024-04-06|Gaz|d 60 30 ,c 52 30 ");
}

// Hundreds of refused lines: the summary scrolls inside a window that fits the
// screen, its OK button in sight.
TEST_F(talEntryExchangeCommandsTest, ASummaryOfManyRefusedLinesFitsTheScreen)
{
    std::string rows;
    for (int i = 0; i < 400; ++i)
        rows += "01/03/2024;60;x;d;;Faux;F" + std::to_string(i) + ";Caisse\n";
    const wxString path = write("faux.csv", rows);
    talDialogScript dialogs;
    dialogs.files = {wxArrayString(1, &path)};
    dialogs.handlers = {talFirstSeparator};
    bool seen = false;
    dialogs.inspect = [&](wxDialog* shown) {
        auto* summary = dynamic_cast<talSummaryDialog*>(shown);
        if (!summary)
            return;
        seen = true;
        const wxRect screen = wxDisplay(summary).GetClientArea();
        EXPECT_LE(summary->GetSize().y, screen.height);
        EXPECT_LE(summary->GetSize().x, screen.width);
        wxWindow* ok = summary->FindWindow(wxID_OK);
        ASSERT_NE(ok, nullptr);
        EXPECT_LE(ok->GetPosition().y + ok->GetSize().y, summary->GetClientSize().y);
        EXPECT_GT(ok->GetSize().y, 0);
    };
    click("IMPORT_ECRITURES");
    EXPECT_TRUE(seen) << (dialogs.asked.empty() ? wxString() : dialogs.asked.back().kind);
    ASSERT_FALSE(dialogs.asked.empty());
    EXPECT_TRUE(dialogs.asked.back().message.Contains(wxString::FromUTF8("400 ligne(s) non importée(s)")))
        << dialogs.asked.back().message;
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
    // A name typed bare is written with the extension of its type.
    const wxString bare = tempDir() + "/ecritures";
    const wxString csv = bare + ".csv";
    dialogs.files = {wxArrayString(1, &bare)};
    click("EXPORT_ECRITURES");
    EXPECT_FALSE(wxFileName::FileExists(bare));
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

// The entries exported with "Exporter les écritures" and imported again come
// back with every field the file holds: texts a spreadsheet would take for a
// formula are written as text there, and read back as they were.
TEST_F(talEntryExchangeCommandsTest, ExportedEntriesImportBackWithEveryField)
{
    talArticle& sale = journal("Caisse")->getData().getArticles()[0];
    sale.setDescription("=1+2");
    sale.getMouvements()[0].setAttribute("label", "@SOMME(A1)");
    sale.getMouvements()[1].setAttribute("label", "\"Pain\"; ficelle C:\\");
    talArticle& flour = journal("Caisse")->getData().getArticles()[1];
    flour.getMouvements()[0].setAttribute("label", "-farine+sel");
    flour.getMouvements()[1].setAttribute("label", wxString::FromUTF8("'=déjà protégé"));
    const char* const references[] = {"P1", "P2", "B1"};
    std::vector<std::string> before;
    for (const char* reference : references)
        before.push_back(entriesOf(frame, reference).utf8_string());

    const wxString csv = tempDir() + "/ecritures.csv";
    {
        talDialogScript dialogs;
        dialogs.files = {wxArrayString(1, &csv)};
        click("EXPORT_ECRITURES");
    }
    const std::string written = talTestReadFile(csv);
    for (const char* formula : {";=1+2;", ";@SOMME(A1);", ";-farine+sel;"})
        EXPECT_EQ(written.find(formula), std::string::npos) << formula << "\n" << written;

    // The entries are already in the book: offered as repeats, « Non » by default; nothing stored.
    {
        talDialogScript dialogs;
        dialogs.files = {wxArrayString(1, &csv)};
        dialogs.handlers = {talFirstSeparator};
        click("IMPORT_ECRITURES");
        ASSERT_EQ(dialogs.asked.size(), 4u) << logText();   // file, separator, repeats, summary
        EXPECT_TRUE(dialogs.asked[2].message.Contains(wxString::FromUTF8("opérations répétées")))
            << dialogs.asked[2].message;
        EXPECT_TRUE(dialogs.asked[2].style & wxNO_DEFAULT);
        EXPECT_TRUE(dialogs.asked.back().message.Contains(wxString::FromUTF8("ligne(s) déjà dans le document, "
                                                                             "non importée(s) à nouveau.")))
            << dialogs.asked.back().message;
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(entriesOf(frame, references[i]).utf8_string(), before[i]);
    }
    // Deleted from the book, they come back field for field as they were.
    for (talJournalPage* page : frame->getRDavove()->getJournal()->getPages())
        for (const auto& entry : page->getData().getArticles())
            for (const char* reference : references)
                if (entry->storedReference() == reference)
                    entry->setDeleted(true);
    for (const char* reference : references)
        EXPECT_EQ(entriesOf(frame, reference), "");
    talDialogScript dialogs;
    dialogs.files = {wxArrayString(1, &csv)};
    dialogs.handlers = {talFirstSeparator};
    click("IMPORT_ECRITURES");
    EXPECT_TRUE(dialogs.asked.back().message.Contains(wxString::FromUTF8("3 écriture(s) importée(s)")))
        << dialogs.asked.back().message;
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(entriesOf(frame, references[i]).utf8_string(), before[i]);
}

// The CSV of the journal page on show writes a text a spreadsheet would run as
// a formula so that it shows as text.
TEST_F(talEntryExchangeCommandsTest, TheCsvOfAPageWritesFormulasAsText)
{
    wxXmlNode* cash = nullptr;
    for (wxXmlNode* group = frame->getAccountPlan()->GetChildren(); group; group = group->GetNext())
        for (wxXmlNode* account = group->GetChildren(); account; account = account->GetNext())
            if (account->GetAttribute("num") == "57")
                cash = account;
    ASSERT_NE(cash, nullptr);
    cash->DeleteAttribute("nom");
    cash->AddAttribute("nom", "=HYPERLINK(\"http://x\")");

    showCashJournal();

    const wxString csv = tempDir() + "/page.csv";
    talDialogScript dialogs;
    dialogs.files = {wxArrayString(1, &csv)};
    click("EXPORT");
    const std::string written = talTestReadFile(csv);
    EXPECT_NE(written.find("\"'=HYPERLINK(\"\"http://x\"\")\""), std::string::npos) << written;
    EXPECT_EQ(written.find(";=HYPERLINK"), std::string::npos) << written;
    EXPECT_EQ(written.find(";\"=HYPERLINK"), std::string::npos) << written;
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
    dialogs.handlers = {talFirstSeparator};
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
