// « Écrire les SIG » from the ribbon on books as accountants bring them: an
// older book whose own journal is named « SIG », and a book of amounts in
// cents. Every box is answered as a user would; the book is read afterwards.
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <wx/ffile.h>

#include "core/talGlobals.h"
#include "core/ui/talSummaryDialog.h"
#include "document/talAccount.h"
#include "document/talAccounting.h"
#include "document/talGrandLivreData.h"
#include "document/talJournal.h"
#include "document/talJournalPage.h"
#include "document/talJrnData.h"
#include "talBookBytes.h"
#include "talDialogAnswers.h"
#include "talDocumentWindows.h"

namespace {

const wxString kSIGName = "Journal des Soldes Significatifs de Gestion";

class talBookClosingTest : public talDocumentWindowsTest {
protected:
    // The bakery's book, its text changed by edit first, opened in its window for 2024.
    talFrame* openBakery(const wxString& name, void (*edit)(std::string&))
    {
        wxString fixture;
        EXPECT_TRUE(wxFFile(talTestDataPath("frame/boulangerie.xml"), "rb").ReadAll(&fixture, wxConvUTF8));
        std::string text = fixture.utf8_string();
        edit(text);
        const wxString path = tempDir() + "/" + name;
        EXPECT_TRUE(talWriteTalxBytes(text, path));
        document = open(path);
        talFrame* frame = talFrameOf(document);
        EXPECT_NE(frame, nullptr) << logText();
        if (frame) {
            EXPECT_TRUE(frame->applyPeriod(wxDateTime(1, wxDateTime::Jan, 2024), wxDateTime(31, wxDateTime::Dec, 2024)));
            settle();
        }
        return frame;
    }
    // Replaces every place of a text in a book's text (at least one).
    static void replaceAll(std::string& text, const std::string& from, const std::string& to)
    {
        std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        for (; at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
    static std::string entry(const char* code, const char* description, const char* day, const char* debit,
                             const char* credit, const char* amount)
    {
        const std::string date = std::string("2024-") + day + " 00:00:00:000";
        const auto line = [&](const char* side, const char* account) {
            return std::string("<mouvement label=\"\" reference=\"\" lettrage=\"\" echeance=\"\" type=\"") + side
                   + "\" number=\"" + account + "\" deleted=\"false\" value=\"" + amount + "\"/>";
        };
        return std::string("<article code=\"") + code + "\" libelle=\"" + description
               + "\" lettrage=\"\" deleted=\"false\" recordDate=\"" + date + "\" valueDate=\"" + date
               + "\" validated=\"true\" expanded=\"false\">" + line("debit", debit) + line("credit", credit)
               + "</article>";
    }
    // « Écrire les SIG » from the ribbon, every box validated: what the boxes said.
    std::vector<wxString> writeClosings(talFrame* frame) { return runCommand(frame, "WRITE_SIG"); }
    // A ribbon command, every box validated and every question answered « Oui »: what the boxes said.
    std::vector<wxString> runCommand(talFrame* frame, const wxString& command)
    {
        std::vector<wxString> said;
        talDialogAnswers boxes([&said](wxDialog* dialog) {
            if (auto* summary = dynamic_cast<talSummaryDialog*>(dialog)) {
                said.push_back(summary->getText());
            } else if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
                said.push_back(box->GetMessage());
                if (box->GetMessageDialogStyle() & (wxYES_NO))
                    return wxID_YES;
            }
            return wxID_OK;
        });
        EXPECT_TRUE(talClickRibbonButton(frame, command));
        settle();
        return said;
    }
    // The journal of that name, or null.
    static talJournalPage* journalNamed(talFrame* frame, const wxString& name)
    {
        for (talJournalPage* page : frame->getJournal(false)->getPages())
            if (page->getStoredName() == name)
                return page;
        return nullptr;
    }
    static std::vector<wxString> descriptionsIn(const talJournalPage* page)
    {
        std::vector<wxString> found;
        for (const auto& stored : page->getData().getArticles())
            if (talJrnData::isWritten(*stored))
                found.push_back(stored->getDescription());
        return found;
    }
    // The entries of the book with that description, in every journal.
    static std::vector<const talArticle*> entriesNamed(talFrame* frame, const wxString& description)
    {
        std::vector<const talArticle*> found;
        for (talJournalPage* page : frame->getJournal(false)->getPages())
            for (const auto& stored : page->getData().getArticles())
                if (talJrnData::isWritten(*stored) && stored->getDescription() == description)
                    found.push_back(stored.get());
        return found;
    }

    talDocument* document = nullptr;
};

}  // namespace

// A book from before the program marked its closing journal, whose user kept
// a journal of their own named « SIG »: the purchase it holds stays through
// « Écrire les SIG », which writes the closings into a journal of its own;
// opening said what became of the user's journal.
TEST_F(talBookClosingTest, AUsersJournalNamedSigInAnOlderBookKeepsItsEntriesThroughEcrireLesSig)
{
    talFrame* frame = openBakery("older-sig.talx", [](std::string& text) {
        replaceAll(text,
                   "<journal_auxiliaire budget=\"false\" id=\"\" deleted=\"false\" nom=\"Journal des Soldes Significatifs "
                   "de Gestion\" special_type=\"sig\"/>\n      <journal_auxiliaire budget=\"true\" id=\"\" deleted=\"false\" "
                   "nom=\"Journal des Soldes Significatifs de Gestion\" special_type=\"sig\"/>",
                   "<journal_auxiliaire budget=\"false\" id=\"\" deleted=\"false\" nom=\"SIG\">"
                       + entry("S1", "Achat de sacs", "05-06", "60", "52", "4444") + "</journal_auxiliaire>");
        replaceAll(text, " special_type=\"\"", "");
    });
    ASSERT_NE(frame, nullptr);
    talJournalPage* closing = frame->getRDavove()->getSigJrn();
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(closing->getStoredName(), kSIGName);
    EXPECT_TRUE(closing->getData().getArticles().empty());
    ASSERT_EQ(entriesNamed(frame, "Achat de sacs").size(), 1u);
    const wxString renamed = wxString::FromUTF8("SIG (écritures saisies)");
    EXPECT_NE(frame->getJournal(false)->getJrnNameList(false).Index(renamed), wxNOT_FOUND);
    EXPECT_TRUE(log().contains(wxString::FromUTF8("renommé «\u00A0SIG (écritures saisies)\u00A0»"))) << logText();

    const std::vector<wxString> said = writeClosings(frame);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_FALSE(said[0].Contains(wxString::FromUTF8("remplacée"))) << said[0];
    const std::vector<const talArticle*> kept = entriesNamed(frame, "Achat de sacs");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->getMouvements()[0].value(), "4444");
    EXPECT_FALSE(closing->getData().getArticles().empty());
    EXPECT_EQ(frame->getRDavove()->getSigJrn(), closing);
    document->Modify(false);
}

// A book in cents whose closings add amounts that a sum of doubles does not
// give back exactly: « Écrire les SIG » writes entries that balance and says
// no imbalance.
TEST_F(talBookClosingTest, EcrireLesSigOnABookInCentsSaysNoImbalance)
{
    talFrame* frame = openBakery("cents-sig.talx", [](std::string& text) {
        replaceAll(text, "precision_decimale=\"0\"", "precision_decimale=\"2\"");
        replaceAll(text, "<compt num=\"60\" nom=\"Achats\"/>",
                   "<compt num=\"60\" nom=\"Achats\"/><compt num=\"61\" nom=\"Transports\"/>"
                   "<compt num=\"62\" nom=\"Services extérieurs\"/>");
        replaceAll(text, "</journal_auxiliaire>\n      <journal_auxiliaire budget=\"false\" id=\"\" deleted=\"false\" nom=\"Banque\"",
                   entry("C1", "Achat de marchandises", "05-02", "60", "52", "76817.56")
                       + entry("C2", "Transport", "05-03", "61", "52", "6625.68")
                       + entry("C3", "Entretien du four", "05-04", "62", "52", "8559.47")
                       + entry("C4", "Ventes de mai", "05-31", "52", "70", "91452.11")
                       + "</journal_auxiliaire>\n      <journal_auxiliaire budget=\"false\" id=\"\" deleted=\"false\" "
                         "nom=\"Banque\"");
    });
    ASSERT_NE(frame, nullptr);
    log().clear();
    const std::vector<wxString> said = writeClosings(frame);
    EXPECT_FALSE(log().contains(wxString::FromUTF8("Déséquilibre"))) << logText();
    for (const wxString& text : said)
        EXPECT_FALSE(text.Contains(wxString::FromUTF8("Déséquilibre"))) << text;
    const talJournalPage* closing = frame->getRDavove()->getSigJrn();
    ASSERT_NE(closing, nullptr);
    ASSERT_FALSE(closing->getData().getArticles().empty());
    for (const auto& written : closing->getData().getArticles())
        EXPECT_TRUE(written->isBalanced()) << written->getDescription();
    document->Modify(false);
}

// A user's purchase found in the marked closing journal (brought there by an
// earlier version): « Écrire les SIG » and « Effacer les SIG » replace only the
// closings the program wrote; the purchase goes to a journal of the user's,
// whole, and the box says where.
TEST_F(talBookClosingTest, EcrireAndEffacerLesSigKeepAUsersEntryOfTheClosingJournal)
{
    for (const char* command : {"WRITE_SIG", "CLEAR_SIG"}) {
        SCOPED_TRACE(command);
        talFrame* frame = openBakery(wxString(command) + ".talx", [](std::string& text) {
            replaceAll(text,
                       "<journal_auxiliaire budget=\"false\" id=\"\" deleted=\"false\" nom=\"Journal des Soldes "
                       "Significatifs de Gestion\" special_type=\"sig\"/>",
                       "<journal_auxiliaire budget=\"false\" id=\"\" deleted=\"false\" nom=\"Journal des Soldes "
                       "Significatifs de Gestion\" special_type=\"sig\">"
                           + entry("S1", "Achat de sacs", "05-06", "60", "52", "4444") + "</journal_auxiliaire>");
        });
        ASSERT_NE(frame, nullptr);
        talJournalPage* closing = frame->getRDavove()->getSigJrn();
        ASSERT_NE(closing, nullptr);
        const std::vector<wxString> said = runCommand(frame, command);
        const std::vector<const talArticle*> kept = entriesNamed(frame, "Achat de sacs");
        EXPECT_EQ(kept.size(), 1u);
        if (kept.size() == 1) {
            EXPECT_EQ(kept[0]->getMouvements()[0].value(), "4444");
        }
        for (const wxString& description : descriptionsIn(closing))
            EXPECT_NE(description, "Achat de sacs");
        const talJournalPage* users = journalNamed(frame, wxString::FromUTF8("SIG (écritures saisies)"));
        EXPECT_NE(users, nullptr);
        if (users) {
            EXPECT_EQ(descriptionsIn(users), std::vector<wxString>{"Achat de sacs"});
        }
        ASSERT_FALSE(said.empty());
        EXPECT_TRUE(said.back().Contains(wxString::FromUTF8("«\u00A0SIG (écritures saisies)\u00A0»"))) << said.back();
        EXPECT_FALSE(said.back().Contains(wxString::FromUTF8("1 écriture remplacée"))) << said.back();
        EXPECT_FALSE(said.back().Contains(wxString::FromUTF8("1 écriture effacée"))) << said.back();
        document->Modify(false);
        talDiscardAtClose discard;
        talDocManager::closeAll(manager, true);
        settle();
    }
}

// An older book whose journal « SIG » holds the program's closing and a
// purchase the user typed there: opening splits it, the closing to the
// program's closing journal and the purchase to « SIG (écritures saisies) »;
// the income statement keeps the year's sales.
TEST_F(talBookClosingTest, AnOlderBooksSigJournalOfClosingsAndAUsersEntryIsSplitAtOpening)
{
    talFrame* frame = openBakery("older-split.talx", [](std::string& text) {
        const std::string closingEntry =
            "<article code=\"\" libelle=\"Valeur ajoutée\" lettrage=\"\" deleted=\"false\" recordDate=\"2024-12-31 "
            "00:00:00:000\" valueDate=\"2024-12-31 23:59:59:999\" validated=\"false\" expanded=\"false\">"
            "<mouvement label=\"\" reference=\"\" lettrage=\"\" echeance=\"\" type=\"credit\" number=\"60\" "
            "deleted=\"false\" value=\"800\"/><mouvement label=\"\" reference=\"\" lettrage=\"\" echeance=\"\" "
            "type=\"debit\" number=\"70\" deleted=\"false\" value=\"2500\"/><mouvement label=\"\" reference=\"\" "
            "lettrage=\"\" echeance=\"\" type=\"credit\" number=\"133\" deleted=\"false\" value=\"1700\"/></article>";
        replaceAll(text,
                   "<journal_auxiliaire budget=\"false\" id=\"\" deleted=\"false\" nom=\"Journal des Soldes Significatifs "
                   "de Gestion\" special_type=\"sig\"/>\n      <journal_auxiliaire budget=\"true\" id=\"\" deleted=\"false\" "
                   "nom=\"Journal des Soldes Significatifs de Gestion\" special_type=\"sig\"/>",
                   "<journal_auxiliaire budget=\"false\" id=\"\" deleted=\"false\" nom=\"SIG\">" + closingEntry
                       + entry("S1", "Achat de sacs", "05-06", "60", "52", "4444") + "</journal_auxiliaire>");
        replaceAll(text, " special_type=\"\"", "");
    });
    ASSERT_NE(frame, nullptr);
    talJournalPage* closing = frame->getRDavove()->getSigJrn();
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(descriptionsIn(closing), std::vector<wxString>{wxString::FromUTF8("Valeur ajoutée")});
    const talJournalPage* users = journalNamed(frame, wxString::FromUTF8("SIG (écritures saisies)"));
    ASSERT_NE(users, nullptr);
    EXPECT_EQ(descriptionsIn(users), std::vector<wxString>{"Achat de sacs"});
    EXPECT_TRUE(log().contains(wxString::FromUTF8("«\u00A0SIG (écritures saisies)\u00A0»"))) << logText();

    // The sales are in the income statement: the closing does not cancel them there.
    frame->getRDavove()->initJournal(true);
    const std::vector<talAccountArray>& results = frame->getRDavove()->getGrandLivre()->getResultAccounts();
    ASSERT_FALSE(results.empty());
    double sales = 0;
    for (const talAccount* account : results[0])
        if (account->getNumber() == "70")
            sales = account->getSoldeAsDouble(0, wxArrayString());
    EXPECT_DOUBLE_EQ(std::abs(sales), 2500);
    document->Modify(false);
}
