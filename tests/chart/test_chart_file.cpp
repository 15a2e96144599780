// The chart text file: reading lines and fields, the encodings, the export text,
// accounts added by number with their parents, and the import of whole files
// with the replace-or-merge question and its summary.
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/xml/xml.h>

#include "chart/talChartFile.h"
#include "chart/talChartImports.h"
#include "document/talChartOfAccounts.h"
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
    const struct {
        const char* kind;
        const char* line;   // "%s" is the character
        std::function<bool(talFakeChartHost&, const wxString&)> import;
    } imports[] = {
        {"chart", "411;Cli%sents\n",
         [](talFakeChartHost& host, const wxString& path) { return talImportChartFile(host, path, true, ';'); }},
        {"trial balance", "411;Cli%sents;0;100\n",
         [](talFakeChartHost& host, const wxString& path) {
             talTrialBalanceImport params;
             params.elements = 1;
             params.start = wxDateTime(1, wxDateTime::Jan, 2024);
             params.end = wxDateTime(31, wxDateTime::Dec, 2024);
             return talImportTrialBalanceFile(host, params, path);
         }},
    };
    for (const auto& import : imports) {
        for (const std::string& c : characters) {
            SCOPED_TRACE(std::string(import.kind) + " " + std::to_string(static_cast<unsigned char>(c[0])));
            talFakeChartHost host{kEmpty};
            std::string line = import.line;
            line.replace(line.find("%s"), 2, c);
            ASSERT_TRUE(import.import(host, write(line)));
            EXPECT_EQ(talChartOfAccounts::retrieveName2(host.plan, "411", 0), wxString::FromUTF8("Cli\xEF\xBF\xBD" "ents"));
            std::string text;
            host.data.getXmlBytes(text);
            EXPECT_TRUE(talReadsBackThroughBothRoutes(text));
        }
    }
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
    for (const Case& c : cases)
        EXPECT_EQ(talAddAccountByNumber(host.plan, c.number, c.title), c.made) << c.number;
    EXPECT_EQ(talShapeOf(host.plan), "4(40(401(4011 4012 4013))) 6(60(601(6011 6012)))");
    EXPECT_EQ(talChartOfAccounts::retrieveName2(host.plan, "60", 0), "Achats locaux");
    EXPECT_EQ(talChartOfAccounts::retrieveName2(host.plan, "4011", 0), "Fournisseurs locaux");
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
                  "Importation de \"" + path +
                      "\"|Voulez-vous supprimer les comptes existant avant d'importer ceux-ci? Cliquez sur \"Non\" si "
                      "vous voulez fusionner les plans comptables.");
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
