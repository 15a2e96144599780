// The chart text file: reading lines and fields, the encodings, the export text,
// accounts added by number with their parents, and the import of whole files
// with the replace-or-merge question and its summary.
#include <functional>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/ffile.h>
#include <wx/xml/xml.h>

#include "chart/talChartFile.h"
#include "chart/talChartImports.h"
#include "chart/talChartSetup.h"
#include "chart/talTrialBalance.h"
#include "document/talChartOfAccounts.h"
#include "talBookBytes.h"
#include "talBothRoutes.h"
#include "talFakeChartHost.h"
#include "talTestEnv.h"

namespace {

const char* kDocument = R"(<talliro><exercice><plan_comptable>
  <compt num="4" nom="Tiers">
    <compt num="40" nom="Fournisseurs">
      <compt num="401" nom="Fournisseurs, dettes en compte">
        <compt num="4011" nom="Fournisseurs locaux"/>
        <compt num="4012" nom="Fournisseurs groupe"/>
      </compt>
    </compt>
  </compt>
</plan_comptable></exercice></talliro>)";

const char* kEmpty = "<talliro><exercice><plan_comptable/></exercice></talliro>";

// The two files that bring accounts in: a chart (merged) and a trial balance
// (its opening balances); the line is "number;title" followed by what the
// file's kind writes after it.
struct talAccountsImport {
    const char* kind;
    const char* after;
    std::function<bool(talFakeChartHost&, const wxString&)> import;
};

const talAccountsImport kAccountsImports[] = {
    {"chart", "\n",
     [](talFakeChartHost& host, const wxString& path) { return talImportChartFile(host, path, true, ';'); }},
    {"trial balance", ";100;100\n",   // balanced: nothing to ask
     [](talFakeChartHost& host, const wxString& path) {
         talTrialBalanceImport params;
         params.elements = 1;
         params.start = wxDateTime(1, wxDateTime::Jan, 2024);
         params.end = wxDateTime(31, wxDateTime::Dec, 2024);
         return talImportTrialBalanceFile(host, params, path);
     }},
};

class talChartFileTest : public talTestFixture {
protected:
    wxString write(const std::string& bytes, const wxString& name = "plan.csv")
    {
        const wxString path = tempDir() + "/" + name;
        wxFFile out(path, "wb");
        out.Write(bytes.data(), bytes.size());
        return path;
    }
};

}  // namespace

TEST(talChartFile, LinesEndAtEveryKindOfBreak)
{
    struct Case {
        const char* text;
        const char* lines;   // joined with "|"
    } cases[] = {
        {"", ""},
        {"a", "a"},
        {"a\nb", "a|b"},
        {"a\r\nb\rc\n", "a|b|c|"},
        {"\n\n", "||"},
    };
    for (const Case& c : cases) {
        wxArrayString lines;
        for (const wxString& line : talSplitLines(c.text))
            lines.Add(line);
        EXPECT_EQ(wxJoin(lines, '|', 0), c.lines) << c.text;
        EXPECT_EQ(talSplitLines(c.text).size(), *c.text ? wxSplit(c.lines, '|', 0).size() : 0u);
    }
}

TEST(talChartFile, NumberBeforeTheFirstSeparatorTitleAfterIt)
{
    struct Case {
        const char* text;
        char separator;
        const char* accounts;   // "number:title" joined with "|"
        std::size_t skipped;
    } cases[] = {
        {"401 ; Fournisseurs ; divers et autres\n", ';', "401:Fournisseurs ; divers et autres", 0},
        {"401", ';', "401:", 0},
        {"401 Fournisseurs de biens\n411\tClients", ' ', "401:Fournisseurs de biens|411\tClients:", 0},
        {"401\tFournisseurs\r\n411\tClients\r\n", '\t', "401:Fournisseurs|411:Clients", 0},
        // A header, prose and a line that begins with the separator are no accounts.
        {"Numéro;Intitulé\n\n   \n;Sans numéro\nPlan de la société\n401;F", ';', "401:F", 3},
        {"5211-Banque-BICEC", '-', "5211:Banque-BICEC", 0},
    };
    for (const Case& c : cases) {
        const talChartFileContent content = talParseChartText(wxString::FromUTF8(c.text), c.separator);
        wxArrayString accounts;
        for (const talChartFileAccount& account : content.accounts)
            accounts.Add(account.number + ":" + account.title);
        EXPECT_EQ(wxJoin(accounts, '|', 0), wxString::FromUTF8(c.accounts)) << c.text;
        EXPECT_EQ(content.skipped, c.skipped) << c.text;
    }
}

TEST(talChartFile, QuotedFieldsAreReadAsASpreadsheetWritesThem)
{
    struct Case {
        const char* text;
        char separator;
        const char* accounts;   // "number:title" joined with "|"
    } cases[] = {
        // The separator inside quotes, and a doubled quote, as a spreadsheet writes them.
        {"4011;\"Fournisseurs; biens et services\"", ';', "4011:Fournisseurs; biens et services"},
        {"\"4011\";\"Fournisseurs \"\"Groupe\"\"\"", ';', "4011:Fournisseurs \"Groupe\""},
        {"4011,\"Fournisseurs, divers\"\r\n4012,\"\"", ',', "4011:Fournisseurs, divers|4012:"},
        {"4011\t\"Fournisseurs\tdivers\"", '\t', "4011:Fournisseurs\tdivers"},
        // A quote never closed, or inside a title, is a plain character.
        {"4011;\"Fournisseurs; divers", ';', "4011:\"Fournisseurs; divers"},
        {"4011;Dit \"Groupe\"; suite", ';', "4011:Dit \"Groupe\"; suite"},
        // Plain fields: the title is the rest of the line, a "\" a plain character.
        {"4011;Fournisseurs;divers", ';', "4011:Fournisseurs;divers"},
        {"4011;Dossier C:\\;divers", ';', "4011:Dossier C:\\;divers"},
        // A quoted title the separator follows again: the rest as it stands.
        {"4011;\"Fournisseurs\";divers", ';', "4011:\"Fournisseurs\";divers"},
        // A quoted header is no account.
        {"\"Numéro\";\"Intitulé\"\n4011;F", ';', "4011:F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const talChartFileContent content = talParseChartText(wxString::FromUTF8(c.text), c.separator);
        wxArrayString accounts;
        for (const talChartFileAccount& account : content.accounts)
            accounts.Add(account.number + ":" + account.title);
        EXPECT_EQ(wxJoin(accounts, '|', 0), wxString::FromUTF8(c.accounts));
    }
}

TEST(talChartFile, TheExportReadsBackWithEveryTitleWhole)
{
    const char* titles[] = {
        "Fournisseurs locaux",      "Fournisseurs; groupe",   "Client \"Dupont\" SARL",
        "\"Spécial\" divers",        "Dossier C:\\",           "Fin \\;",
        "\"",                         "",                       "=1+2",
        "@SOMME(A1)",                 "'=déjà",
    };
    talFakeChartHost host{kEmpty};
    talChartIndex chart(host.plan);
    int n = 0;
    for (const char* title : titles)
        talAddAccountByNumber(chart, wxString::Format("40%d", 10 + ++n), wxString::FromUTF8(title));
    const wxString text = talChartExportText(host.plan);
    EXPECT_TRUE(text.StartsWith("4011;Fournisseurs locaux\n4012;\"Fournisseurs; groupe\"\n")) << text;
    // A title a spreadsheet would run as a formula shows there as text.
    EXPECT_TRUE(text.Contains("\n4019;'=1+2\n4020;'@SOMME(A1)\n")) << text;
    const talChartFileContent content = talParseChartText(text, ';');
    ASSERT_EQ(content.accounts.size(), std::size(titles));
    for (std::size_t i = 0; i < std::size(titles); ++i) {
        EXPECT_EQ(content.accounts[i].number, wxString::Format("40%zu", 11 + i));
        EXPECT_EQ(content.accounts[i].title, wxString::FromUTF8(titles[i]));
    }
}

TEST(talChartFile, TheSeparatorTable)
{
    const wxArrayString labels = talSeparatorLabels();
    ASSERT_EQ(labels.size(), 5u);
    EXPECT_EQ(labels[1], "Tabulation (\t)");
    const char expected[] = {';', '\t', ' ', '-', ','};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(talSeparatorAt(i), expected[i]);
    EXPECT_EQ(talSeparatorAt(7), ';');
}

TEST_F(talChartFileTest, BomNoBomAndLatin1GiveTheSameTitles)
{
    const std::string utf8 = "601;Achats de matières\n602;Électricité\n";
    const std::string latin1 = "601;Achats de mati\xe8res\n602;\xc9lectricit\xe9\n";
    const wxString expected = wxString::FromUTF8(utf8.c_str());
    for (const std::string& bytes : {std::string("\xEF\xBB\xBF") + utf8, utf8, latin1}) {
        wxString text;
        ASSERT_EQ(talReadImportFile(write(bytes), text), talImportFileRead::ok);
        EXPECT_EQ(text, expected);
    }
    wxString text;
    EXPECT_EQ(talReadImportFile(tempDir() + "/missing.csv", text), talImportFileRead::cannotOpen);
    EXPECT_TRUE(log().empty());
}

TEST_F(talChartFileTest, ImportedTitlesWithACharacterXmlForbidsGiveABookThatOpens)
{
    // What a chart or trial-balance file may hold that a document cannot: each
    // stands for U+FFFD in the account's title, and the book saves and opens.
    const std::string characters[] = {std::string(1, '\0'), "\x01", "\x0C", "\x1B", "\xEF\xBF\xBE", "\xEF\xBF\xBF"};
    for (const auto& import : kAccountsImports) {
        for (const std::string& c : characters) {
            SCOPED_TRACE(std::string(import.kind) + " " + std::to_string(static_cast<unsigned char>(c[0])));
            talFakeChartHost host{kEmpty};
            const std::string line = "411;Cli" + c + "ents" + import.after;
            ASSERT_TRUE(import.import(host, write(line)));
            EXPECT_EQ(talChartOfAccounts::retrieveName2(host.plan, "411", 0), wxString::FromUTF8("Cli\xEF\xBF\xBD" "ents"));
            std::string text;
            talXmlBytesOf(host.data, text);
            EXPECT_TRUE(talReadsBackThroughBothRoutes(text));
        }
    }
}

// A chart nests one level per character of a number: a number longer than a
// chart takes would make a book that saves but never opens again. Every import
// refuses it with its reason; the longest one taken makes a book that opens.
TEST_F(talChartFileTest, AccountNumbersStayWithinWhatABookOpensWith)
{
    const wxString longest = "4" + wxString('1', talAccountNumberLimit - 1);
    const wxString tooLong = "4" + wxString('1', 1000);
    for (const auto& import : kAccountsImports) {
        for (const wxString& number : {longest, tooLong}) {
            SCOPED_TRACE(std::string(import.kind) + " " + std::to_string(number.length()));
            talFakeChartHost host{kEmpty};
            log().clear();
            const wxString line = number + ";Compte" + import.after;
            ASSERT_TRUE(import.import(host, write(line.utf8_string())));
            const bool taken = number.length() <= talAccountNumberLimit;
            EXPECT_EQ(talChartIndex(host.plan).find(number) != nullptr, taken);
            EXPECT_EQ(log().contains(wxString::Format(wxString::FromUTF8("de %zu caractères : un plan comptable n'en "
                                                                         "prend que 100 au plus"),
                                                      number.length())),
                      !taken);
            std::string text;
            talXmlBytesOf(host.data, text);
            EXPECT_TRUE(talReadsBackThroughBothRoutes(text));
        }
    }
    // No way in makes such an account: adding by number, nor the setup's list of numbers.
    talFakeChartHost host{kEmpty};
    talChartIndex chart(host.plan);
    EXPECT_EQ(talAddAccountByNumber(chart, tooLong, "x"), 0u);
    EXPECT_EQ(talAddAccountByNumber(chart, longest, "x"), talAccountNumberLimit);
    EXPECT_TRUE(talCandidateNumbers(talChartIndex(host.plan).find(longest)).empty());
    EXPECT_EQ(talCandidateNumbers(talChartIndex(host.plan).find(longest.Left(talAccountNumberLimit - 1))).size(), 9u);
}

TEST(talChartFile, ExportWritesOneLinePerLeaf)
{
    talFakeChartHost host{kDocument};
    EXPECT_EQ(talChartExportText(host.plan), "4011;Fournisseurs locaux\n4012;Fournisseurs groupe\n");
    talFakeChartHost empty{kEmpty};
    EXPECT_EQ(talChartExportText(empty.plan), ";\n");
}

TEST_F(talChartFileTest, ExportThenImportRecreatesTheParents)
{
    talFakeChartHost host{kDocument};
    const wxString path = tempDir() + "/plan.csv";
    ASSERT_TRUE(talWriteChartFile(host.plan, path));
    wxFFile in(path, "rb");
    wxString written;
    ASSERT_TRUE(in.ReadAll(&written, wxConvUTF8));
    EXPECT_EQ(written, "4011;Fournisseurs locaux\n4012;Fournisseurs groupe\n");

    talFakeChartHost target{kEmpty};
    ASSERT_TRUE(talImportChartFile(target, path, false, ';'));
    EXPECT_TRUE(target.questions.empty());   // nothing to replace in an empty chart
    EXPECT_EQ(talShapeOf(target.plan), "4(40(401(4011 4012)))");
    EXPECT_EQ(talLeavesOf(target.plan), "4011:Fournisseurs locaux 4012:Fournisseurs groupe ");
    EXPECT_EQ(talChartOfAccounts::retrieveName2(target.plan, "40", 0), "Fournisseurs locaux");
    EXPECT_GE(target.modified, 1);
}

TEST_F(talChartFileTest, ExportToAFolderThatIsNotThereFails)
{
    talFakeChartHost host{kDocument};
    EXPECT_FALSE(talWriteChartFile(host.plan, tempDir() + "/no/such/folder/plan.csv"));
    EXPECT_TRUE(log().has("Impossible d'exporter le plan comptable.", wxLOG_Error));
}

// Every lookup finds an account wherever the chart files it, the first of its
// number in document order under groups that begin its number, else the first
// anywhere: the imports' index, the journals' leaf test and titles, the
// posting's titles, the leaf walk. A chart nested otherwise than by its numbers (an older
// document's, or 401001 straight under 401 as generated charts file it).
TEST(talChartFile, EveryLookupFindsAnAccountWhereverTheChartFilesIt)
{
    talFakeChartHost host{R"(<talliro><exercice><plan_comptable>
  <compt num="4" nom="Tiers">
    <compt num="401" nom="Sous 4 directement"/>
    <compt num="40" nom="Premier"><compt num="401" nom="Fournisseurs"/></compt>
    <compt num="40" nom="Second"><compt num="402" nom="Second 402"/></compt>
    <compt num="41" nom="Clients"><compt num="4011" nom="Ailleurs"/><compt num="411001" nom="Client direct"/>
      <compt num="521" nom="Egare"/></compt>
  </compt>
  <compt num="5" nom="Tresorerie"><compt num="521" nom="Banque"/></compt>
</plan_comptable></exercice></talliro>)"};
    const talChartIndex index(host.plan);
    const struct {
        const char* number;
        const char* title;   // null: not found
        bool leaf;
    } cases[] = {
        {"4", "Tiers", false},
        {"401", "Sous 4 directement", true},   // the first 401 of the chart
        {"40", "Premier", false},
        {"402", "Second 402", true},           // under the second 40
        {"41", "Clients", false},
        {"4011", "Ailleurs", true},            // under 41, not under a 401
        {"411001", "Client direct", true},     // five characters below its parent
        {"5", "Tresorerie", false},
        {"521", "Banque", true},               // under its class, not the one filed under 41 before it
        {"6", nullptr, false},
        {"", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const wxXmlNode* found = index.find(c.number);
        EXPECT_EQ(found ? found->GetAttribute("nom") : wxString("(none)"), c.title ? c.title : "(none)");
        EXPECT_EQ(talChartOfAccounts::accountNode(host.plan, c.number), found);
        EXPECT_EQ(talChartOfAccounts::isLeafAccount(host.plan, c.number), c.leaf);
        if (c.title) {
            EXPECT_EQ(talChartOfAccounts::retrieveName2(host.plan, c.number, 0), c.title);
            EXPECT_EQ(talChartOfAccounts::retrieveName2(talChartOfAccounts::titlesByNumber(host.plan), c.number),
                      c.title);
        }
    }
    EXPECT_EQ(talChartOfAccounts::retrieveName2(host.plan, "4119", 0), "Clients");
    // The leaf walk lists each number once: the account its number finds.
    wxArrayString numbers;
    wxArrayString titles;
    talChartOfAccounts::parcourtPrefixe(host.plan, numbers, titles);
    EXPECT_EQ(wxJoin(numbers, ' '), "401 402 4011 411001 521");
    EXPECT_EQ(titles.Last(), "Banque");
    ASSERT_NE(index.findAncestor("4012"), nullptr);
    EXPECT_EQ(index.findAncestor("4012")->GetAttribute("nom"), "Sous 4 directement");
    EXPECT_EQ(index.findAncestor("6"), nullptr);
    EXPECT_EQ(talChartIndex(nullptr).find("4"), nullptr);
}

// An account the chart files straight under a shorter parent is no account to
// add; a new one beside it goes there too, without groups made up between.
TEST(talChartFile, AddingBesideAnAccountFiledUnderAShorterParent)
{
    talFakeChartHost host{R"(<talliro><exercice><plan_comptable>
  <compt num="4" nom="Tiers"><compt num="40" nom="Fournisseurs">
    <compt num="401" nom="Fournisseurs, dettes"><compt num="401001" nom="Diallo"/></compt>
  </compt></compt>
</plan_comptable></exercice></talliro>)"};
    talChartIndex chart(host.plan);
    EXPECT_EQ(talAddAccountByNumber(chart, "401001", "Autre titre", &host), 0u);
    EXPECT_EQ(talAddAccountByNumber(chart, "401002", "Sow", &host), 1u);
    EXPECT_EQ(talAddAccountByNumber(chart, "4011", "Locaux", &host), 1u);
    EXPECT_EQ(talShapeOf(host.plan), "4(40(401(401001 401002 4011)))");
    EXPECT_EQ(host.accountHooks, (std::vector<wxString>{"add 401002 Sow 401", "add 4011 Locaux 401"}));
}

TEST(talChartFile, AddingByNumberMakesTheMissingParentsWithTheSameTitle)
{
    talFakeChartHost host{kDocument};
    struct Case {
        const char* number;
        const char* title;
        std::size_t made;
    } cases[] = {
        {"6011", "Achats locaux", 4},   // 6, 60, 601, 6011
        {"4013", "Autres", 1},
        {"4011", "Ignored: the chart's title stays", 0},
        {"6012", "Second", 1},
        {"", "nothing", 0},
    };
    talChartIndex chart(host.plan);
    for (const Case& c : cases)
        EXPECT_EQ(talAddAccountByNumber(chart, c.number, c.title, &host), c.made) << c.number;
    EXPECT_EQ(talShapeOf(host.plan), "4(40(401(4011 4012 4013))) 6(60(601(6011 6012)))");
    EXPECT_EQ(talChartOfAccounts::retrieveName2(host.plan, "60", 0), "Achats locaux");
    EXPECT_EQ(talChartOfAccounts::retrieveName2(host.plan, "4011", 0), "Fournisseurs locaux");
    // Each account made is told to the add hook once it is in the chart, parents first.
    const std::vector<wxString> told = {"add 6 Achats locaux ",       "add 60 Achats locaux 6",
                                        "add 601 Achats locaux 60",   "add 6011 Achats locaux 601",
                                        "add 4013 Autres 401",        "add 6012 Second 601"};
    EXPECT_EQ(host.accountHooks, told);
    EXPECT_EQ(host.modified, 6);
}

TEST_F(talChartFileTest, TheQuestionDecidesBetweenReplacingAndMerging)
{
    const wxString path = write("411;Clients\n411;Doublon\n4011;Autre titre\nNuméro;Intitulé\n");
    struct Case {
        int answer;
        bool result;
        const char* shape;
    } cases[] = {
        {wxYES, true, "4(41(411) 40(401(4011)))"},   // the parents take the first title that needs them
        {wxNO, true, "4(40(401(4011 4012)) 41(411))"},
        {wxCANCEL, false, "4(40(401(4011 4012)))"},
    };
    for (const Case& c : cases) {
        talFakeChartHost host{kDocument};
        host.yesNoCancel = {c.answer};
        log().clear();
        EXPECT_EQ(talImportChartFile(host, path, false, ';'), c.result);
        EXPECT_EQ(talShapeOf(host.plan), c.shape) << c.answer;
        ASSERT_EQ(host.questions.size(), 1u);
        EXPECT_EQ(host.questions[0],
                  wxString::FromUTF8("Importation de «\u00A0") + wxFileName(path).GetFullName()
                      + wxString::FromUTF8("\u00A0»|Voulez-vous supprimer les comptes existants avant d'importer "
                                           "ceux-ci\u00A0? Cliquez sur «\u00A0Non\u00A0» si vous voulez fusionner les "
                                           "plans comptables."));
        EXPECT_EQ(talChartOfAccounts::retrieveName2(host.plan, "411", 0), c.answer == wxCANCEL ? "Tiers" : "Clients");
        EXPECT_EQ(host.modified > 0, c.answer != wxCANCEL);
        if (c.answer == wxCANCEL) {
            EXPECT_TRUE(log().empty());
            continue;
        }
        const wxString summary = log().texts(wxLOG_Message).back();
        EXPECT_TRUE(summary.Contains(wxString::FromUTF8(c.answer == wxYES ? "6 comptes ajoutés" : "2 comptes ajoutés"))) << summary;
        EXPECT_TRUE(summary.Contains(wxString::FromUTF8("1 lignes ignorées"))) << summary;
    }
}

TEST_F(talChartFileTest, AFileWithoutAccountsNeverEmptiesTheChart)
{
    const wxString path = write("Numéro;Intitulé\nListe des comptes\n\n");
    talFakeChartHost host{kDocument};
    host.yesNoCancel = {wxYES};
    EXPECT_TRUE(talImportChartFile(host, path, false, ';'));
    EXPECT_TRUE(host.questions.empty());
    EXPECT_EQ(talShapeOf(host.plan), "4(40(401(4011 4012)))");
    EXPECT_EQ(host.modified, 0);
    EXPECT_TRUE(log().texts(wxLOG_Message).back().Contains(wxString::FromUTF8("0 comptes ajoutés")));
}

TEST_F(talChartFileTest, SeveralFilesAreMergedWithoutAQuestionAndAMissingOneIsToldFirst)
{
    const wxString first = write("601;Achats\n", "a.csv");
    const wxString second = write("701;Ventes\n", "b.csv");
    talFakeChartHost host{kDocument};
    talImportChartFiles(host, {first, tempDir() + "/missing.csv", second}, ';');
    EXPECT_TRUE(host.questions.empty());
    EXPECT_EQ(talShapeOf(host.plan), "4(40(401(4011 4012))) 6(60(601)) 7(70(701))");
    EXPECT_TRUE(log().has("Erreur 850b: Impossible d'ouvrir le fichier", wxLOG_Error));
    EXPECT_EQ(log().texts(wxLOG_Message).size(), 2u);
    ASSERT_EQ(host.progress.size(), 1u);
    EXPECT_EQ(host.progress[0], "Importation du plan comptable /3");

    talFakeChartHost single{kDocument};
    single.yesNoCancel = {wxYES};
    EXPECT_FALSE(talImportChartFile(single, tempDir() + "/missing.csv", false, ';'));
    EXPECT_TRUE(single.questions.empty());
    EXPECT_EQ(talShapeOf(single.plan), "4(40(401(4011 4012)))");
}

// An imported account would give sub-accounts to a leaf that carries entry lines
// or an opening balance, and so stop it taking entries: the user says whether to
// add it, as the chart setup asks; without agreement it is left out.
TEST_F(talChartFileTest, AnAccountUnderALeafInUseComesInOnlyWithTheUsersAgreement)
{
    const struct {
        const char* title;
        const char* file;
        bool agree;
        const char* told;      // in the question, or empty: none asked
        const char* added;     // the accounts the chart has afterwards, of those the file names
    } cases[] = {
        {"a leaf with an entry, refused", "6011;Marchandises A\n", false,
         "- le compte 601 : l'écriture « Facture 17 » du 12/04/2024 (journal Achats) passe sur le compte 601", ""},
        {"a leaf with an entry, agreed", "6011;Marchandises A\n", true, "le compte 601", "6011"},
        {"a leaf with an opening balance", "5211;Banque A\n", false,
         "- le compte 521 : la balance d'ouverture porte un solde sur le compte 521", ""},
        {"a leaf with a forecast opening balance, through a new parent", "411101;Client A\n411102;Client B\n", false,
         "- le compte 411 : la balance d'ouverture prévisionnelle", ""},
        {"a leaf only deleted entries use", "6041;Matières A\n4081;Factures A\n", false, "", "6041 4081"},
        {"beside a group", "40111;Local A\n4099;Divers\n", false, "- le compte 4011 :", "4099"},
        {"a new class", "81;Hors activités\n", false, "", "81"},
    };
    const wxString numbers[] = {"6011", "5211", "411101", "411102", "6041", "4081", "40111", "4099", "81"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        talFakeChartHost host{talReadFixture("chart/used-accounts.xml")};
        host.yesNoCancel = {wxNO};   // merge
        host.yesNo = {c.agree};
        log().clear();
        const wxString path = write(wxString::FromUTF8(c.file).utf8_string());
        EXPECT_TRUE(talImportChartFile(host, path, false, ';'));
        ASSERT_GE(host.questions.size(), 1u);   // replace or merge
        if (*c.told) {
            ASSERT_EQ(host.questions.size(), 2u);
            EXPECT_TRUE(host.questions[1].Contains(wxString::FromUTF8(c.told))) << host.questions[1];
            EXPECT_TRUE(host.questions[1].StartsWith(wxString::FromUTF8("Importation de «\u00A0")
                                                     + wxFileName(path).GetFullName() + wxString::FromUTF8("\u00A0»|")));
        } else {
            EXPECT_EQ(host.questions.size(), 1u);
        }
        wxArrayString added;
        for (const wxString& number : numbers)
            if (talChartIndex(host.plan).find(number))
                added.Add(number);
        EXPECT_EQ(wxJoin(added, ' ', 0), c.added);
        const wxString summary = log().texts(wxLOG_Message).back();
        EXPECT_EQ(summary.Contains(wxString::FromUTF8("comptes non importés")), *c.told && !c.agree) << summary;
    }
}
