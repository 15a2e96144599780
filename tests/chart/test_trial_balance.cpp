// The trial-balance file: its lines and fields, amounts read whole, netting, the
// lines an import takes, and whole imports against a fake main window.
#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <random>

#include <gtest/gtest.h>
#include <wx/ffile.h>

#include "chart/talChartImports.h"
#include "chart/talTrialBalance.h"
#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "chart/talChartFile.h"
#include "document/talChartOfAccounts.h"
#include "document/talWorkingPeriod.h"
#include "talFakeChartHost.h"
#include "talFindAccount.h"
#include "talTestEnv.h"

namespace {

const char* kDocument = R"(<talliro><exercice><plan_comptable>
  <compt num="5" nom="Trésorerie"><compt num="52" nom="Banques"><compt num="521" nom="Banques locales"/></compt></compt>
</plan_comptable>
<balances><balance date="2023-01-01 00:00:00:000" realisation="true"/></balances>
</exercice></talliro>)";
// The same book, its opening balance holding 7 on 521.
const char* kDocumentWithBalance = R"(<talliro><exercice><plan_comptable>
  <compt num="5" nom="Trésorerie"><compt num="52" nom="Banques"><compt num="521" nom="Banques locales"/></compt></compt>
</plan_comptable>
<balances><balance date="2023-01-01 00:00:00:000" realisation="true"><debit num="521" solde="7"/></balance></balances>
</exercice></talliro>)";

// Lines as "D 401 600" joined with "|".
wxString linesText(const talMouvementObjContainer& lines)
{
    wxArrayString parts;
    for (const auto& l : lines)
        parts.Add(wxString(l->getType() == TAL_MVT_DEBIT ? "D " : "C ") + l->getNumber() + " " + l->getValue());
    return wxJoin(parts, '|', 0);
}

wxString joined(const std::vector<wxString>& texts)
{
    wxString all;
    for (const wxString& text : texts)
        all += (all.empty() ? "" : "|") + text;
    return all;
}

class talTrialBalanceTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        talPrecisionDecimale = 2;
    }
    wxString write(const char* text, const wxString& name = "balance.csv")
    {
        const wxString path = tempDir() + "/" + name;
        wxFFile out(path, "wb");
        out.Write(wxString::FromUTF8(text), wxConvUTF8);
        return path;
    }
    talTrialBalanceImport import(int elements, int technique)
    {
        talTrialBalanceImport params;
        params.elements = elements;
        params.technique = technique;
        params.start = wxDateTime(1, wxDateTime::Jan, 2024);
        params.end = wxDateTime(31, wxDateTime::Dec, 2024);
        return params;
    }
    talFakeChartHost host{wxString::FromUTF8(kDocument)};
};

}  // namespace

// An account's rows, one line or several (a third party's export where
// suppliers share one general account), give one opening balance on the
// greater side, and its movements one line per side.
TEST(talTrialBalance, EachAccountGivesOneBalanceNetted)
{
    talPrecisionDecimale = 2;
    const struct {
        const char* file;
        const char* opening;     // "side account amount" lines
        const char* movements;
    } cases[] = {
        {"401;F;1000;400\n", "d 401 600", ""},
        {"401;F;400;1000\n", "c 401 600", ""},
        {"401;F;500;500\n", "", ""},
        {"401;F;0;1 500,50\n", "c 401 1500.5", ""},
        {"4011;F;10000;0\n4011;G;0;30000\n521;B;20000;0\n", "c 4011 20000,d 521 20000", ""},
        {"4011;F;0;0;100;20\n4011;G;0;0;5;0,5\n", "", "d 4011 105,c 4011 20.5"},
        {"521;B;-75;0\n", "c 521 75", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const talTrialBalanceLines lines = talTrialBalanceLinesOf(talParseTrialBalance(wxString::FromUTF8(c.file), ';'), 0);
        auto text = [](const talMouvementObjContainer& of) {
            wxString out;
            for (const auto& line : of)
                out << (out.empty() ? "" : ",") << (line->getType() == TAL_MVT_DEBIT ? "d " : "c ") << line->getNumber()
                    << ' ' << line->value();
            return out;
        };
        EXPECT_EQ(text(lines.opening), c.opening);
        EXPECT_EQ(text(lines.movements), c.movements);
    }
}

TEST(talTrialBalance, AmountFieldsAreReadWhole)
{
    struct Case {
        const char* field;
        bool whole;
        double value;
        const char* stored;
    } cases[] = {
        {"", true, 0, ""},
        {"1500", true, 1500, "1500"},
        {"1 500,50", true, 1500.5, "1500.5"},
        {"1\u00a0500", true, 1500, "1500"},
        {"2\u202f000.25", true, 2000.25, "2000.25"},
        {"12abc", false, 0, ""},
        {"abc", false, 0, ""},
        {"1.234,56", false, 0, ""},
        {"-75", true, -75, "-75"},
        {"0,125", false, 0, ""},              // finer than the book's two decimals
        {"1e16", false, 0, ""},               // beyond what an amount holds exactly
        {"100,0000", true, 100, "100"},       // trailing zeros are no decimals
        {"100,000", false, 0, ""},            // 100 000 or 100? refused
    };
    talPrecisionDecimale = 2;
    for (const Case& c : cases) {
        const talEnteredAmount read = talReadTrialBalanceAmount(wxString::FromUTF8(c.field));
        EXPECT_EQ(!read.isRefused(), c.whole) << c.field;
        EXPECT_DOUBLE_EQ(read.value, c.value) << c.field;
        EXPECT_EQ(read.text, c.stored) << c.field;
    }
}

TEST(talTrialBalance, AccountLinesIgnoredLinesAndRefusedLines)
{
    talPrecisionDecimale = 0;
    const talTrialBalanceText text = talParseTrialBalance(
        wxString::FromUTF8("Compte;Intitulé;SI D;SI C\n"
                           "401;Fournisseurs;0;1 500\n"
                           "\n"
                           "40;Fournisseurs (total)\n"
                           "A12;Pas un compte\n"
                           "411;Clients;12abc;;;;;;;extra\n"
                           "401;Encore\n"
                           "521;Banques;;;;;12 500,50\n"),
        ';');
    EXPECT_EQ(text.lineCount, 8u);   // the break at the end starts no line
    ASSERT_EQ(text.rows.size(), 2u);   // 40 is the total of 401, no balance of its own
    EXPECT_EQ(text.rows[0].line, 2u);
    EXPECT_EQ(text.rows[0].number, "401");
    EXPECT_EQ(text.rows[0].title, "Fournisseurs");
    EXPECT_DOUBLE_EQ(text.rows[0].amounts[TAL_TB_OPENING_CREDIT], 1500);
    EXPECT_EQ(text.rows[0].texts[TAL_TB_OPENING_CREDIT], "1500");
    EXPECT_EQ(text.rows[1].number, "401");
    EXPECT_EQ(joined(text.ignored),
              wxString::FromUTF8("Compte;Intitulé;SI D;SI C|A12;Pas un compte"));
    // A line with a refused amount is left out whole, with its reason.
    EXPECT_EQ(joined(text.refused),
              wxString::FromUTF8("ligne 6, compte 411, solde initial débit : montant « 12abc » illisible|"
                                 "ligne 8, compte 521, solde final débit : montant « 12 500,50 » : le document "
                                 "tient ses montants à 0 décimale"));
    EXPECT_EQ(joined(text.totals), "ligne 4, compte 40");
    EXPECT_EQ(joined(text.repeated),
              wxString::FromUTF8("Le compte 401 figure sur plusieurs lignes : leurs montants sont additionnés."));

    EXPECT_EQ(talParseTrialBalance("401;F\n411;C\n", ';').lineCount, 2u);
    EXPECT_EQ(talParseTrialBalance("401;F\n411;C", ';').lineCount, 2u);
    EXPECT_EQ(talParseTrialBalance("401;F\n\n", ';').lineCount, 2u);
    EXPECT_EQ(talParseTrialBalance("", ';').lineCount, 0u);
}

TEST(talTrialBalance, QuotedFieldsAreReadAsASpreadsheetWritesThem)
{
    talPrecisionDecimale = 2;
    struct Case {
        const char* line;
        char separator;
        const char* row;   // number|title|the six amounts
    } cases[] = {
        // The separator inside quotes and a doubled quote do not shift the amounts.
        {"401;\"Fournisseurs; groupe\";0;1500;200;700", ';', "401|Fournisseurs; groupe|0 1500 200 700 0 0"},
        {"521;\"Banque \"\"BICEC\"\"\";1500;0", ';', "521|Banque \"BICEC\"|1500 0 0 0 0 0"},
        {"\"401\";\"F\";\"0\";\"1500\"", ';', "401|F|0 1500 0 0 0 0"},
        {"401,\"Fournisseurs, groupe\",\"1 500,50\",0", ',', "401|Fournisseurs, groupe|1500.5 0 0 0 0 0"},
        // The trial balance page's own CSV line.
        {"4011;\"Fournisseurs; groupe\";;1500,00;200,00;700,00;;2000,00", ';',
         "4011|Fournisseurs; groupe|0 1500 200 700 0 2000"},
        // A quote never closed, or inside a field, is a plain character; so is a "\\".
        {"401;\"Fournisseurs;0;1500", ';', "401|\"Fournisseurs|0 1500 0 0 0 0"},
        {"401;Dit \"F\";0;1500", ';', "401|Dit \"F\"|0 1500 0 0 0 0"},
        {"401;Dossier C:\\;0;1500", ';', "401|Dossier C:\\|0 1500 0 0 0 0"},
        // Plain fields.
        {"401;Fournisseurs;0;1500;;;;;extra", ';', "401|Fournisseurs|0 1500 0 0 0 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const talTrialBalanceText text = talParseTrialBalance(wxString::FromUTF8(c.line), c.separator);
        EXPECT_TRUE(text.refused.empty()) << joined(text.refused);
        ASSERT_EQ(text.rows.size(), 1u);
        const talTrialBalanceRow& row = text.rows[0];
        wxString shown = row.number + "|" + row.title + "|";
        for (int a = 0; a < TAL_TB_AMOUNTS; ++a)
            shown << (a ? " " : "") << wxString::FromCDouble(row.amounts[a]);
        EXPECT_EQ(shown, wxString::FromUTF8(c.row));
    }
}

TEST(talTrialBalance, TheLinesAnImportTakes)
{
    const talTrialBalanceText text = talParseTrialBalance("401;F;1000;400;10;20;600;0\n"
                                                          "411;C;400;1000;0;5;0;600\n"
                                                          "521;B;500;500\n"
                                                          "601;A\n",
                                                          ';');
    struct Case {
        int elements;
        const char* opening;
        const char* movements;
    } cases[] = {
        {0, "D 401 600|C 411 600", "D 401 10|C 401 20|C 411 5"},   // 521's balances cancel out
        {1, "D 401 600|C 411 600", ""},
        {2, "", "D 401 10|C 401 20|C 411 5"},
        {3, "D 401 600|C 411 600", ""},
    };
    for (const Case& c : cases) {
        const talTrialBalanceLines lines = talTrialBalanceLinesOf(text, c.elements);
        EXPECT_EQ(linesText(lines.opening), c.opening) << c.elements;
        EXPECT_EQ(linesText(lines.movements), c.movements) << c.elements;
    }
    const talTrialBalanceLines all = talTrialBalanceLinesOf(text, 0);
    EXPECT_DOUBLE_EQ(all.totals[TAL_TB_OPENING_DEBIT], 1900);   // as read, before netting
    EXPECT_DOUBLE_EQ(all.totals[TAL_TB_OPENING_CREDIT], 1900);
    EXPECT_DOUBLE_EQ(all.totals[TAL_TB_MOVEMENT_CREDIT], 25);
}

TEST_F(talTrialBalanceTest, OpeningBalancesReplaceTheBookOnesAndMakeTheMissingAccounts)
{
    talPrecisionDecimale = 2;
    const wxString path = write("401;Fournisseurs;0;1500\n521;Banques;1500;0\n");
    ASSERT_TRUE(talImportTrialBalanceFile(host, import(1, 0), path));
    EXPECT_EQ(talChartOfAccounts::retrieveName2(host.plan, "401", 0), "Fournisseurs");
    EXPECT_EQ(talChartOfAccounts::retrieveName2(host.plan, "521", 0), "Banques locales");
    ASSERT_EQ(host.savedBalances.size(), 1u);
    EXPECT_EQ(linesText(host.savedBalances[0].lines), "C 401 1500|D 521 1500");
    EXPECT_TRUE(host.savedBalances[0].date.IsSameDate(wxDateTime(1, wxDateTime::Jan, 2024)));
    EXPECT_TRUE(host.questions.empty());
    EXPECT_EQ(host.newAccountQuestions.size(), 1u);
    EXPECT_TRUE(host.entries.empty());
    EXPECT_GE(host.modified, 1);
    EXPECT_EQ(log().texts(wxLOG_Message).back(),
              wxString::FromUTF8("Importation de \"") + path +
                  wxString::FromUTF8("\" terminée:\nLe fichier comporte 2 lignes.\n2 soldes de comptes ont été "
                                     "enregistrés.\nTotal Débit: 1500.00\nTotal Crédit: 1500.00\n1 compte(s) "
                                     "ajouté(s) au plan comptable :\n  401 «\u00A0Fournisseurs\u00A0», à la racine "
                                     "du plan comptable\n"));
}

// Many programs print a trial balance with group totals above their accounts: a
// total's amounts are those of its lines, so taking both would double them.
TEST_F(talTrialBalanceTest, GroupTotalLinesAreNamedAndLeftOut)
{
    const wxString path = write("60;Achats (total);3000;0\n"
                                "601;Achats de marchandises;1000;0\n"
                                "602;Achats de matières;2000;0\n"
                                "40;Fournisseurs (total);0;3000\n"
                                "401001;Fournisseur A;0;3000\n"
                                "6;Charges (total);3000;0\n");
    for (int elements : {1, 3}) {
        const bool closing = elements == 3;
        const wxString text = closing ? wxString("60;T;;;;;3000;0\n601;A;;;;;1000;0\n602;B;;;;;2000;0\n"
                                                 "40;T;;;;;0;3000\n401001;F;;;;;0;3000\n")
                                      : wxString();
        const wxString file = closing ? write(text.utf8_str(), "closing.csv") : path;
        talFakeChartHost fresh{wxString::FromUTF8(kDocument)};
        log().clear();
        ASSERT_TRUE(talImportTrialBalanceFile(fresh, import(elements, 0), file));
        ASSERT_EQ(fresh.savedBalances.size(), 1u) << elements;
        EXPECT_EQ(linesText(fresh.savedBalances[0].lines), "D 601 1000|D 602 2000|C 401001 3000") << elements;
        EXPECT_TRUE(fresh.questions.empty()) << elements;
        const wxString summary = log().texts(wxLOG_Message).back();
        EXPECT_TRUE(summary.Contains(wxString::FromUTF8("3 soldes de comptes ont été enregistrés.\nTotal Débit: "
                                                        "3000.00\nTotal Crédit: 3000.00")))
            << summary;
        EXPECT_TRUE(summary.Contains(closing ? wxString::FromUTF8("2 ligne(s) lue(s) comme des totaux")
                                             : wxString::FromUTF8("3 ligne(s) lue(s) comme des totaux")))
            << summary;
        EXPECT_TRUE(summary.Contains("ligne 1, compte 60\n")) << summary;
        EXPECT_TRUE(summary.Contains("ligne 4, compte 40\n")) << summary;
        EXPECT_TRUE(!closing || !summary.Contains("compte 6\n")) << summary;
        EXPECT_FALSE(log().has("sous-compte", wxLOG_Error));
    }
}

// A line above others is a group total only when its amounts are theirs: a
// program that posts to an account and to its sub-account writes both, and both
// are accounts. Balances are compared as their net amount, movements column by
// column; a line that adds up its lines in some columns only is asked about.
TEST_F(talTrialBalanceTest, ALineAboveOthersIsATotalOnlyWhenItsAmountsAreTheirs)
{
    // An account of its own above a sub-account the file gives it takes no
    // amount once the sub-account is in the chart: its amounts go to that
    // sub-account when the user agrees (asked, naming both), one balance with
    // the sub-account's own.
    const struct {
        const char* title;
        const char* file;
        const char* saved;    // the opening balance written ("" none)
        const char* totals;   // the lines left out as totals
        const char* moved;    // the accounts the question names, "" when none is asked
    } cases[] = {
        {"an account and its sub-account, both sides", "601;A;1000;0\n6011;B;250;0\n701;V;0;1000\n7011;W;0;250\n",
         "D 6011 1250|C 7011 1250", "",
         "compte 601 (A) : sur un de ses sous-comptes 6011 (B)|compte 701 (V) : sur un de ses sous-comptes 7011 (W)"},
        {"a true total", "60;T;3000;0\n601;A;1000;0\n602;B;2000;0\n401;F;0;3000\n",
         "D 601 1000|D 602 2000|C 401 3000", "ligne 1, compte 60", ""},
        {"a total above an account and its sub-account", "60;T;1250;0\n601;A;1000;0\n6011;B;250;0\n401;F;0;1250\n",
         "D 6011 1250|C 401 1250", "ligne 1, compte 60", "compte 601 (A) : sur un de ses sous-comptes 6011 (B)"},
        {"a total that nets its accounts", "40;T;0;300\n401;F;0;500\n4011;G;200;0\n521;B;300;0\n",
         "C 4011 300|D 521 300", "ligne 1, compte 40", "compte 401 (F) : sur un de ses sous-comptes 4011 (G)"},
        {"a heading without amounts", "40;Fournisseurs\n401;F;0;300\n521;B;300;0\n", "C 401 300|D 521 300",
         "ligne 1, compte 40", ""},
        {"totals of totals", "6;T;3000;0\n60;T;3000;0\n601;A;1000;0\n602;B;2000;0\n401;F;0;3000\n",
         "D 601 1000|D 602 2000|C 401 3000", "ligne 1, compte 6|ligne 2, compte 60", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        talFakeChartHost fresh{wxString::FromUTF8(kDocument)};
        fresh.yesNo = {true};
        fresh.picks = {{0, 0}};   // each line's one sub-account
        log().clear();
        ASSERT_TRUE(talImportTrialBalanceFile(fresh, import(1, 0), write(c.file)));
        if (*c.moved) {
            ASSERT_EQ(fresh.questions.size(), 1u);
            for (const wxString& named : wxSplit(wxString::FromUTF8(c.moved), '|', 0))
                EXPECT_TRUE(fresh.questions[0].Contains("\n  " + named + "\n")) << fresh.questions[0];
        } else {
            EXPECT_TRUE(fresh.questions.empty()) << fresh.questions[0];
        }
        ASSERT_EQ(fresh.savedBalances.size(), 1u);
        EXPECT_EQ(linesText(fresh.savedBalances[0].lines), c.saved);
        EXPECT_EQ(joined(talParseTrialBalance(wxString::FromUTF8(c.file), ';').totals), c.totals);
    }

    // 601 adds up 6011 in its opening balance and not in its movements: asked,
    // naming it; « Non » (the default) imports nothing, « Oui » both as accounts
    // (601's amounts then going to 6011, as asked next).
    const wxString doubtful = write("601;A;1000;0;50;0\n6011;B;1000;0;20;0\n401;F;0;2000;0;70\n");
    for (const bool accounts : {false, true}) {
        SCOPED_TRACE(accounts);
        talFakeChartHost fresh{wxString::FromUTF8(kDocument)};
        if (accounts)
            fresh.yesNo = {true, true};
        fresh.picks = {{0}};
        log().clear();
        ASSERT_TRUE(talImportTrialBalanceFile(fresh, import(0, 0), doubtful));
        ASSERT_EQ(fresh.questions.size(), accounts ? 2u : 1u);
        EXPECT_TRUE(fresh.questions[0].Contains("ligne 1, compte 601\n")) << fresh.questions[0];
        EXPECT_FALSE(fresh.questions[0].Contains("compte 6011")) << fresh.questions[0];
        const wxString summary = log().texts(wxLOG_Message).back();
        if (!accounts) {
            EXPECT_TRUE(fresh.savedBalances.empty());
            EXPECT_TRUE(fresh.entries.empty());
            EXPECT_EQ(talFindAccount(fresh.plan, "401"), nullptr);
            EXPECT_TRUE(summary.Contains(wxString::FromUTF8("\" : rien n'a été importé.\n"))) << summary;
            continue;
        }
        EXPECT_TRUE(fresh.questions[1].Contains("compte 601 (A) : sur un de ses sous-comptes 6011 (B)"))
            << fresh.questions[1];
        ASSERT_EQ(fresh.savedBalances.size(), 1u);
        EXPECT_EQ(linesText(fresh.savedBalances[0].lines), "D 6011 2000|C 401 2000");
        ASSERT_EQ(fresh.entries.size(), 1u);
        EXPECT_EQ(linesText(fresh.entries[0].getMouvements()), "D 6011 70|C 401 70");
    }

    // What remains of a file without its totals does not balance: the question
    // names the lines left out as totals.
    talFakeChartHost fresh{wxString::FromUTF8(kDocument)};
    ASSERT_TRUE(talImportTrialBalanceFile(fresh, import(1, 0),
                                          write("60;T;1000;0\n601;A;600;0\n602;B;400;0\n401;F;0;900\n")));
    ASSERT_EQ(fresh.questions.size(), 1u);
    EXPECT_TRUE(fresh.questions[0].Contains(wxString::FromUTF8("ne sont pas équilibrés"))) << fresh.questions[0];
    EXPECT_TRUE(fresh.questions[0].Contains(wxString::FromUTF8("1 ligne(s) ont été lues comme des totaux de comptes "
                                                               "de regroupement et laissées de côté")))
        << fresh.questions[0];
    EXPECT_TRUE(fresh.questions[0].Contains("ligne 1, compte 60\n")) << fresh.questions[0];
    EXPECT_TRUE(fresh.savedBalances.empty());
}

// One « Non » stores nothing of the file: neither the opening balance, nor the
// movements' entry, nor the accounts; the summary says nothing was imported.
TEST_F(talTrialBalanceTest, ANoToAnyQuestionStoresNothingOfTheFile)
{
    // 2025 entries would fall before an opening balance of 01/01/2026 (moved
    // there by the import): the date is asked about.
    const wxString book = wxString::FromUTF8(R"(<talliro><exercice><plan_comptable>
  <compt num="5" nom="Trésorerie"><compt num="52" nom="Banques"><compt num="521" nom="Banques locales"/></compt></compt>
</plan_comptable>
<balances><balance date="2025-01-01 00:00:00:000" realisation="true"/></balances>
<livre_journal><journal_auxiliaire budget="false" id="" deleted="false" nom="Banque"><article code="P" libelle="E" lettrage="" deleted="false" recordDate="2025-03-01 00:00:00:000" valueDate="2025-03-01 00:00:00:000" validated="true" expanded="false"><mouvement label="" reference="" lettrage="" echeance="" deleted="false" type="debit" number="521" value="5"/><mouvement label="" reference="" lettrage="" echeance="" deleted="false" type="credit" number="521" value="5"/></article></journal_auxiliaire></livre_journal>
</exercice></talliro>)");
    const wxString path = write("401;Fournisseurs;0;1500;200;700\n521;Banques;1500;0;700;200\n");
    talComputeExoYears(wxDateTime(31, wxDateTime::Dec, 2026), wxDateTime(1, wxDateTime::Jan, 2025));
    talTrialBalanceImport params = import(0, 0);
    params.start = wxDateTime(1, wxDateTime::Jan, 2026);
    params.end = wxDateTime(31, wxDateTime::Dec, 2026);
    talFakeChartHost fresh{book};
    log().clear();
    ASSERT_TRUE(talImportTrialBalanceFile(fresh, params, path));
    ASSERT_EQ(fresh.questions.size(), 1u);
    EXPECT_TRUE(fresh.questions[0].Contains(wxString::FromUTF8("Voulez-vous dater la balance d'ouverture du "
                                                               "01/01/2026 quand même ?")))
        << fresh.questions[0];
    EXPECT_TRUE(fresh.savedBalances.empty());
    EXPECT_TRUE(fresh.entries.empty());
    EXPECT_EQ(fresh.postings, 0);
    EXPECT_EQ(talFindAccount(fresh.plan, "401"), nullptr);
    const wxString summary = log().texts(wxLOG_Message).back();
    EXPECT_TRUE(summary.StartsWith("Importation de \"" + path + wxString::FromUTF8("\" : rien n'a été importé.\n")))
        << summary;
    EXPECT_FALSE(summary.Contains(wxString::FromUTF8("terminée"))) << summary;
    EXPECT_TRUE(summary.Contains(wxString::FromUTF8("4 mouvements n'ont pas été enregistrés."))) << summary;

    // A file that holds nothing to store does not read as done either.
    talFakeChartHost empty{wxString::FromUTF8(kDocument)};
    log().clear();
    ASSERT_TRUE(talImportTrialBalanceFile(empty, import(2, 0), write("401;Fournisseurs;0;1500\n")));
    EXPECT_TRUE(empty.entries.empty());
    EXPECT_TRUE(log().texts(wxLOG_Message).back().Contains(
        wxString::FromUTF8("\" : aucun solde ni mouvement n'a été importé.\n")))
        << log().texts(wxLOG_Message).back();
}

TEST_F(talTrialBalanceTest, AnUnbalancedBalanceShowsTheDifferenceAndAsks)
{
    const wxString path = write("401;Fournisseurs;0;1500\n521;Banques;1400;0\n");
    for (bool accepted : {false, true}) {
        talFakeChartHost fresh{wxString::FromUTF8(kDocument)};
        fresh.yesNo = {accepted};
        log().clear();
        ASSERT_TRUE(talImportTrialBalanceFile(fresh, import(1, 0), path));
        ASSERT_EQ(fresh.questions.size(), 1u);
        EXPECT_TRUE(fresh.questions[0].Contains(wxString::FromUTF8("Écart : -100"))) << fresh.questions[0];
        EXPECT_EQ(fresh.savedBalances.size(), accepted ? 1u : 0u);
        const wxString summary = log().texts(wxLOG_Message).back();
        EXPECT_EQ(summary.Contains(wxString::FromUTF8("n'ont pas été enregistrés")), !accepted) << summary;
    }
}

TEST_F(talTrialBalanceTest, GeneratedEntriesGoToTheImportsJournalAndThePostingFollows)
{
    const wxString path = write("401;Fournisseurs;0;1500;200;700\n521;Banques;1500;0;700;200\n");
    struct Case {
        int elements;
        int technique;
        std::size_t balances;
        const char* entries;   // description and date of each entry
    } cases[] = {
        {0, 0, 1, "balance.csv: Mouvements importés 31/12/2024"},
        {0, 1, 0, "balance.csv: Soldes importés 01/01/2024|balance.csv: Mouvements importés 31/12/2024"},
        {3, 1, 0, ""},   // closing columns hold nothing
        {2, 0, 0, "balance.csv: Mouvements importés 31/12/2024"},
    };
    for (const Case& c : cases) {
        talFakeChartHost fresh{wxString::FromUTF8(kDocument)};
        ASSERT_TRUE(talImportTrialBalanceFile(fresh, import(c.elements, c.technique), path));
        EXPECT_EQ(fresh.savedBalances.size(), c.balances) << c.elements << c.technique;
        wxArrayString entries;
        for (const talArticle& entry : fresh.entries)
            entries.Add(entry.getDescription() + " " + entry.getValueDate().Format("%d/%m/%Y"));
        EXPECT_EQ(wxJoin(entries, '|', 0), wxString::FromUTF8(c.entries)) << c.elements << c.technique;
        EXPECT_EQ(fresh.postings, fresh.entries.empty() ? 0 : 1);
    }

    talTrialBalanceImport named = import(2, 0);
    named.reference = "Reprise 2023";
    ASSERT_TRUE(talImportTrialBalanceFile(host, named, path));
    ASSERT_EQ(host.entries.size(), 1u);
    EXPECT_EQ(host.entries[0].getDescription(), wxString::FromUTF8("Reprise 2023: Mouvements importés"));
    EXPECT_EQ(linesText(host.entries[0].getMouvements()), "D 401 200|C 401 700|D 521 700|C 521 200");

    talFakeChartHost noJournal{wxString::FromUTF8(kDocument)};
    noJournal.journalAvailable = false;
    log().clear();
    ASSERT_TRUE(talImportTrialBalanceFile(noJournal, import(2, 0), path));
    EXPECT_TRUE(log().has(wxString::FromUTF8("E52353 Incohérence interne"), wxLOG_Error));
    EXPECT_EQ(noJournal.postings, 0);
}

TEST_F(talTrialBalanceTest, AFileThatCannotBeOpenedChangesNothing)
{
    EXPECT_FALSE(talImportTrialBalanceFile(host, import(0, 0), tempDir() + "/missing.csv"));
    EXPECT_TRUE(log().has("Erreur 850b: Impossible d'ouvrir le fichier", wxLOG_Error));
    EXPECT_TRUE(host.savedBalances.empty());
    EXPECT_EQ(host.modified, 0);
}

TEST_F(talTrialBalanceTest, AnAccountUnderALeafInUseComesInWithItsAmountsOnlyWithTheUsersAgreement)
{
    // 521 carries an opening balance: 5211 would make it a group.
    const wxString path = write("5211;Banque A;300;0\n401;Fournisseurs;0;300\n");
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree);
        talFakeChartHost fresh{wxString::FromUTF8(kDocumentWithBalance)};
        // Then: write the balance even if unbalanced, and in place of the book's.
        fresh.yesNo = agree ? std::deque<bool>{true, true} : std::deque<bool>{false, true, true};
        log().clear();
        ASSERT_TRUE(talImportTrialBalanceFile(fresh, import(1, 0), path));
        ASSERT_GE(fresh.questions.size(), 1u);
        EXPECT_TRUE(fresh.questions[0].Contains(wxString::FromUTF8(
            "- le compte 521 : la balance d'ouverture porte un solde sur le compte 521")))
            << fresh.questions[0];
        EXPECT_EQ(talChartIndex(fresh.plan).find("5211") != nullptr, agree);
        ASSERT_EQ(fresh.savedBalances.size(), 1u);
        EXPECT_EQ(linesText(fresh.savedBalances[0].lines), agree ? "D 5211 300|C 401 300" : "C 401 300");
        EXPECT_EQ(log().contains(wxString::FromUTF8("Compte non importé, avec ses montants : 5211")), !agree);
    }
}

// A line whose amount is refused (finer than the book's decimals, beyond what an
// amount holds, not an amount) is listed in the summary with its reason, and
// nothing of it is stored: neither its account nor any of its amounts.
TEST_F(talTrialBalanceTest, ARefusedLineIsListedAndNothingOfItIsStored)
{
    talPrecisionDecimale = 0;
    const wxString path = write("401;Fournisseurs;0;12 500\n"
                                "521;Banques;12 500;0\n"
                                "571;Caisse;12 500,50;0\n"
                                "411;Clients;1e20;0\n");
    ASSERT_TRUE(talImportTrialBalanceFile(host, import(1, 0), path));
    EXPECT_EQ(talChartOfAccounts::retrieveName2(host.plan, "401", 0), "Fournisseurs");
    EXPECT_EQ(talChartIndex(host.plan).find("571"), nullptr);
    EXPECT_EQ(talChartIndex(host.plan).find("411"), nullptr);
    ASSERT_EQ(host.savedBalances.size(), 1u);
    EXPECT_EQ(linesText(host.savedBalances[0].lines), "C 401 12500|D 521 12500");
    const wxString summary = log().texts(wxLOG_Message).back();
    EXPECT_TRUE(summary.EndsWith(wxString::FromUTF8(
        "2 ligne(s) refusée(s), sans rien en importer :\n"
        "  ligne 3, compte 571, solde initial débit : montant « 12 500,50 » : le document tient ses montants à 0 "
        "décimale\n"
        "  ligne 4, compte 411, solde initial débit : montant « 1e20 » trop grand (au plus 999 999 999 999 999)\n")))
        << summary;
}

// An entry the import generates, dated outside the book's fiscal years, would
// show nowhere: it is made only when the user agrees, and the summary says so.
TEST_F(talTrialBalanceTest, AnEntryDatedOutsideTheFiscalYearsIsMadeOnlyWhenTheUserAgrees)
{
    talComputeExoYears(wxDateTime(31, wxDateTime::Dec, 2024), wxDateTime(1, wxDateTime::Jan, 2024));
    const wxString path = write("401;Fournisseurs;0;0;200;700\n521;Banques;0;0;700;200\n");
    talTrialBalanceImport params = import(2, 0);
    params.end = wxDateTime(31, wxDateTime::Mar, 2025);
    for (const bool agreed : {false, true}) {
        SCOPED_TRACE(agreed);
        talFakeChartHost fresh{wxString::FromUTF8(kDocument)};
        fresh.yesNo = {agreed};
        log().clear();
        ASSERT_TRUE(talImportTrialBalanceFile(fresh, params, path));
        ASSERT_EQ(fresh.questions.size(), 1u);
        EXPECT_TRUE(fresh.questions[0].Contains(wxString::FromUTF8("après le dernier exercice du document (du "
                                                                   "01/01/2024 au 31/12/2024) : l'exercice 2025 sera "
                                                                   "ajouté")))
            << fresh.questions[0];
        EXPECT_EQ(fresh.entries.size(), agreed ? 1u : 0u);
        const wxString summary = log().texts(wxLOG_Message).back();
        EXPECT_EQ(summary.Contains(wxString::FromUTF8("mouvements n'ont pas été enregistrés")), !agreed) << summary;
        // The year agreed to is the book's at once (the period may reach it).
        EXPECT_TRUE(talExoLastDay.IsSameDate(wxDateTime(31, wxDateTime::Dec, agreed ? 2025 : 2024)))
            << talShownDate(talExoLastDay);
    }
    // Before the book's first day no page could show it: refused, nothing asked.
    talComputeExoYears(wxDateTime(31, wxDateTime::Dec, 2024), wxDateTime(1, wxDateTime::Jan, 2024));
    params.end = wxDateTime(31, wxDateTime::Dec, 2023);
    log().clear();
    ASSERT_TRUE(talImportTrialBalanceFile(host, params, path));
    EXPECT_TRUE(host.questions.empty());
    EXPECT_TRUE(host.entries.empty());
    EXPECT_TRUE(log().contains(wxString::FromUTF8("est antérieure au premier jour du document")));
    // Within the years, nothing is asked.
    params.end = wxDateTime(31, wxDateTime::Dec, 2024);
    ASSERT_TRUE(talImportTrialBalanceFile(host, params, path));
    EXPECT_TRUE(host.questions.empty());
    EXPECT_EQ(host.entries.size(), 1u);
}

// Lines on accounts the chart gives sub-accounts: asked, naming each account
// and the leaf that would take its amounts (the chart's first under it); « Non »
// (the default) stores nothing of the file, not even its accounts.
// A line on a group account (5, above 52 and 521): the question names the
// sub-accounts that may take its amounts and picks none; they go where the
// user picks, and only with « Oui »; « Oui » without a pick stores nothing.
TEST_F(talTrialBalanceTest, AmountsOnAGroupAccountGoToTheSubAccountPickedOnlyWhenTheUserAgrees)
{
    const wxString path = write("5;Trésorerie;100;0;0;40\n401;Fournisseurs;0;100;40;0\n");
    struct Case {
        const char* name;
        bool agreed;
        std::vector<std::vector<int>> picks;
        bool stored;
    };
    const Case cases[] = {
        {"Non", false, {}, false},
        {"Oui, 521 picked", true, {{0}}, true},
        {"Oui, nothing picked", true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        talFakeChartHost fresh{wxString::FromUTF8(kDocument)};
        fresh.yesNo = {c.agreed};
        fresh.picks = {c.picks.begin(), c.picks.end()};
        log().clear();
        ASSERT_TRUE(talImportTrialBalanceFile(fresh, import(0, 0), path));
        ASSERT_EQ(fresh.questions.size(), 1u);
        EXPECT_TRUE(fresh.questions[0].Contains(wxString::FromUTF8("\n  compte 5 (Trésorerie) : sur un de ses "
                                                                   "sous-comptes 521 (Banques locales)\n")))
            << fresh.questions[0];
        EXPECT_TRUE(fresh.questions[0].EndsWith(wxString::FromUTF8("(Non : rien n'est importé de ce fichier.)")));
        EXPECT_EQ(talFindAccount(fresh.plan, "401") != nullptr, c.stored);
        if (!c.stored) {
            EXPECT_TRUE(fresh.savedBalances.empty());
            EXPECT_TRUE(fresh.entries.empty());
            const wxString summary = log().texts(wxLOG_Message).back();
            EXPECT_TRUE(summary.Contains(wxString::FromUTF8("rien n'a été importé"))) << summary;
            EXPECT_EQ(summary.Contains(wxString::FromUTF8("Aucun sous-compte n'a été choisi")), c.agreed) << summary;
            // 401, which the chart lacks, named as not made.
            EXPECT_TRUE(summary.Contains(wxString::FromUTF8("1 compte(s) absent(s) du plan comptable, non créé(s) :\n"
                                                            "  401 «\u00A0Fournisseurs\u00A0»")))
                << summary;
            continue;
        }
        ASSERT_EQ(fresh.savedBalances.size(), 1u);
        EXPECT_EQ(linesText(fresh.savedBalances[0].lines), "D 521 100|C 401 100");
        ASSERT_EQ(fresh.entries.size(), 1u);
        EXPECT_EQ(linesText(fresh.entries[0].getMouvements()), "C 521 40|D 401 40");
        EXPECT_TRUE(log().contains(wxString::FromUTF8("Montants du compte 5 portés sur son sous-compte 521")));
    }
}

// The accounts a file would add to the chart are named in a question first,
// each with the file's title and the chart's account that would hold it, once
// however many lines it has. « Non » leaves their lines out (nothing is stored
// on them, the rest of the file is asked about as usual) and the summary names
// them; « Oui » creates them.
TEST_F(talTrialBalanceTest, TheAccountsAFileWouldCreateAreNamedInAQuestionFirst)
{
    const wxString path = write("521;Banques;1000;0\n4799;Compte inconnu;0;600\n4799;Compte inconnu;0;100\n"
                                "5299;Autre banque;0;300\n");
    for (const bool agreed : {false, true}) {
        SCOPED_TRACE(agreed);
        talFakeChartHost fresh{wxString::FromUTF8(kDocument)};
        fresh.newAccounts = {agreed};
        fresh.yesNo = {true};   // the unbalanced balance (on « Non ») stored all the same
        log().clear();
        ASSERT_TRUE(talImportTrialBalanceFile(fresh, import(1, 0), path));
        ASSERT_EQ(fresh.newAccountQuestions.size(), 1u);
        EXPECT_EQ(fresh.questions.size(), agreed ? 0u : 1u);
        const wxString& asked = fresh.newAccountQuestions[0];
        EXPECT_TRUE(asked.Contains(wxString::FromUTF8("2 compte(s) absent(s) du plan comptable"))) << asked;
        EXPECT_TRUE(asked.Contains(wxString::FromUTF8("  4799 «\u00A0Compte inconnu\u00A0», à la racine du plan "
                                                      "comptable\n")))
            << asked;
        EXPECT_TRUE(asked.Contains(wxString::FromUTF8("  5299 «\u00A0Autre banque\u00A0», sous 52 (Banques)\n")))
            << asked;
        EXPECT_EQ(talFindAccount(fresh.plan, "4799") != nullptr, agreed);
        EXPECT_EQ(talFindAccount(fresh.plan, "5299") != nullptr, agreed);
        ASSERT_EQ(fresh.savedBalances.size(), 1u);
        EXPECT_EQ(linesText(fresh.savedBalances[0].lines), agreed ? "D 521 1000|C 4799 700|C 5299 300" : "D 521 1000");
        const wxString summary = log().texts(wxLOG_Message).back();
        EXPECT_TRUE(summary.Contains(agreed ? wxString::FromUTF8("2 compte(s) ajouté(s) au plan comptable :\n")
                                            : wxString::FromUTF8("2 compte(s) absent(s) du plan comptable, non créé(s) "
                                                                 "et dont les lignes n'ont pas été importées :\n")))
            << summary;
        EXPECT_TRUE(summary.Contains("4799")) << summary;
    }
}

// The balances a file would replace are counted and asked about first, « Non »
// keeping the book's opening balance whole; the same balance again, or a file
// without any balance, replaces nothing and asks nothing.
TEST_F(talTrialBalanceTest, ReplacingTheBooksBalancesIsAskedNamingThoseThatWouldGo)
{
    const struct {
        const char* title;
        const char* file;
        const char* going;   // the question's count and list, "" when none is asked
    } cases[] = {
        {"other balances", "401;F;0;300\n521;B;300;0\n",
         "1 solde(s) de comptes, que celle de « balance.csv » remplace : 1 solde(s) de la balance d'ouverture actuelle "
         "seraient remplacés ou supprimés :\n  521 débit 7.00\n"},
        {"the same balance", "401;F;0;7\n521;B;7;0\n", ""},
        {"no balance at all", "401;F;0;0;5;0\n521;B;0;0;0;5\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        talFakeChartHost fresh{wxString::FromUTF8(kDocumentWithBalance)};
        ASSERT_TRUE(talImportTrialBalanceFile(fresh, import(1, 0), write(c.file)));
        if (!*c.going) {
            EXPECT_TRUE(fresh.questions.empty()) << fresh.questions[0];
            continue;
        }
        ASSERT_EQ(fresh.questions.size(), 1u);
        EXPECT_TRUE(fresh.questions[0].Contains(wxString::FromUTF8(c.going))) << fresh.questions[0];
        EXPECT_TRUE(fresh.savedBalances.empty());
        EXPECT_EQ(talFindAccount(fresh.plan, "401"), nullptr);
    }
    // A file of which no balance is taken leaves the opening balance as it is.
    talFakeChartHost fresh{wxString::FromUTF8(kDocumentWithBalance)};
    log().clear();
    ASSERT_TRUE(talImportTrialBalanceFile(fresh, import(1, 0), write("Compte;Intitulé\n521;B;abc;0\n")));
    EXPECT_TRUE(fresh.savedBalances.empty());
    EXPECT_TRUE(log().texts(wxLOG_Message).back().Contains(
        wxString::FromUTF8("La balance d'ouverture du document est inchangée.")))
        << log().texts(wxLOG_Message).back();
}

// Movements dated before the opening balance the same import sets would lie
// before the book's first day: refused, nothing of the file stored, nothing
// asked; the dialog refuses such dates when both are used.
TEST_F(talTrialBalanceTest, NothingIsStoredBeforeTheFirstDayTheImportSets)
{
    talComputeExoYears(wxDateTime(31, wxDateTime::Dec, 2025), wxDateTime(1, wxDateTime::Jan, 2025));
    talTrialBalanceImport params = import(0, 0);
    params.start = wxDateTime(1, wxDateTime::Jan, 2026);
    params.end = wxDateTime(31, wxDateTime::Dec, 2025);
    log().clear();
    ASSERT_TRUE(talImportTrialBalanceFile(host, params, write("401;F;0;300;0;50\n521;B;300;0;50;0\n")));
    EXPECT_TRUE(host.questions.empty()) << host.questions[0];
    EXPECT_TRUE(host.savedBalances.empty());
    EXPECT_TRUE(host.entries.empty());
    EXPECT_TRUE(log().contains(wxString::FromUTF8("La date du 31/12/2025 est antérieure au premier jour du document "
                                                  "(balance d'ouverture du 01/01/2026)")));

    const struct {
        int elements;
        int startDay;   // of December 2025; the end is 31 December 2025
        bool refused;
    } dates[] = {{0, 31, false}, {0, 1, false}, {0, 32, true}, {1, 32, false}, {2, 32, false}, {3, 32, false}};
    for (const auto& d : dates) {
        const wxDateTime start = wxDateTime(1, wxDateTime::Dec, 2025).Add(wxDateSpan::Days(d.startDay - 1));
        EXPECT_EQ(!talTrialBalanceDatesRefusal(d.elements, start, params.end).empty(), d.refused)
            << d.elements << " " << talShownDate(start);
    }
}

// What the book holds of a trial balance is found account by account, both
// ways and whatever the file's name or reference: its movements in the entries
// of a trial balance for a period that overlaps the file's (the same file
// again, under another name, with a reference, or ending a day earlier), its
// balances in the opening balance in place (as an entry) or in the entry of a
// trial balance's balances (as the opening balance). The lines the book lacks
// are named and come in on « Oui »; those it holds only on a « Oui » of their
// own (« Non » the default); a file wholly held changes nothing on « Non ».
// February's movements after January's, both « balance.csv », are new.
TEST_F(talTrialBalanceTest, WhatTheBookHoldsOfATrialBalanceIsFoundAccountByAccount)
{
    const wxString path = write("401;F;0;300;0;50\n521;B;300;0;50;0\n");
    const wxString heldWords = wxString::FromUTF8("sont déjà dans le document");
    auto heldMessage = [&](std::size_t lines) {
        return log().texts(wxLOG_Message).back().Contains(wxString::Format(
            wxString::FromUTF8("%zu ligne(s) déjà dans le document, non importée(s) à nouveau."), lines));
    };
    // The movements again: under another name, with a reference, a day earlier.
    {
        talFakeChartHost fresh{wxString::FromUTF8(kDocument)};
        ASSERT_TRUE(talImportTrialBalanceFile(fresh, import(2, 0), path));
        talTrialBalanceImport referenced = import(2, 0);
        referenced.reference = "Reprise";
        talTrialBalanceImport earlier = import(2, 0);
        earlier.end = wxDateTime(30, wxDateTime::Dec, 2024);
        const wxString copy = write("401;F;0;300;0;50\n521;B;300;0;50;0\n", "tb (1).csv");
        for (const auto& [params, file] : {std::make_pair(import(2, 0), copy), std::make_pair(referenced, path),
                                           std::make_pair(earlier, path)}) {
            fresh.questions.clear();
            log().clear();
            ASSERT_TRUE(talImportTrialBalanceFile(fresh, params, file));
            ASSERT_EQ(fresh.questions.size(), 1u);
            EXPECT_TRUE(fresh.questions[0].Contains(wxString::FromUTF8("  mouvement 401 crédit 50\n")))
                << fresh.questions[0];
            EXPECT_EQ(fresh.entries.size(), 1u);
            EXPECT_TRUE(heldMessage(2)) << log().texts(wxLOG_Message).back();
        }
        // Other amounts are other movements: nothing asked.
        fresh.questions.clear();
        ASSERT_TRUE(talImportTrialBalanceFile(fresh, import(2, 0), write("401;F;0;0;0;60\n521;B;0;0;60;0\n", "b.csv")));
        EXPECT_TRUE(fresh.questions.empty()) << fresh.questions[0];
        EXPECT_EQ(fresh.entries.size(), 2u);
        // A real repeat is taken on « Oui ».
        fresh.yesNo = {true};
        ASSERT_TRUE(talImportTrialBalanceFile(fresh, import(2, 0), path));
        EXPECT_EQ(fresh.entries.size(), 3u);
    }
    // January's then February's movements, both « balance.csv »: a fixed rent is two months.
    {
        talFakeChartHost fresh{wxString::FromUTF8(kDocument)};
        const wxString rent = write("622;Loyer;0;0;100;0\n521;B;0;0;0;100\n");
        talTrialBalanceImport january = import(2, 0);
        january.end = wxDateTime(31, wxDateTime::Jan, 2024);
        talTrialBalanceImport february = import(2, 0);
        february.start = wxDateTime(1, wxDateTime::Feb, 2024);
        february.end = wxDateTime(29, wxDateTime::Feb, 2024);
        ASSERT_TRUE(talImportTrialBalanceFile(fresh, january, rent));
        ASSERT_TRUE(talImportTrialBalanceFile(fresh, february, rent));
        EXPECT_TRUE(fresh.questions.empty()) << fresh.questions[0];
        EXPECT_EQ(fresh.entries.size(), 2u);
        // January again: held (February's entry stands for February only).
        ASSERT_TRUE(talImportTrialBalanceFile(fresh, january, rent));
        EXPECT_EQ(fresh.questions.size(), 1u);
        EXPECT_EQ(fresh.entries.size(), 2u);
    }
    ASSERT_EQ(write("401;F;0;300;0;50\n521;B;300;0;50;0\n"), path);
    // The balances stored as the opening balance, then imported as an entry with
    // the movements: the balances are held, the movements new.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        talFakeChartHost fresh{wxString::FromUTF8(kDocument)};
        ASSERT_TRUE(talImportTrialBalanceFile(fresh, import(1, 0), path));
        ASSERT_EQ(fresh.savedBalances.size(), 1u);
        ASSERT_TRUE(fresh.entries.empty());
        fresh.yesNo = {yes};
        ASSERT_TRUE(talImportTrialBalanceFile(fresh, import(0, 1), path));
        ASSERT_EQ(fresh.questions.size(), yes ? 2u : 1u);
        EXPECT_TRUE(fresh.questions[0].Contains(wxString::FromUTF8("2 ligne(s) sur 4 de « balance.csv » sont déjà "
                                                                  "dans le document")))
            << fresh.questions[0];
        EXPECT_TRUE(fresh.questions[0].Contains(wxString::FromUTF8("2 n'y sont pas :\n  mouvement 401 crédit 50\n  "
                                                                  "mouvement 521 débit 50\n")))
            << fresh.questions[0];
        if (yes) {
            EXPECT_TRUE(fresh.questions[1].Contains(wxString::FromUTF8("  solde 401 crédit 300\n"))) << fresh.questions[1];
        }
        ASSERT_EQ(fresh.entries.size(), yes ? 1u : 0u);
        if (yes) {
            EXPECT_EQ(fresh.entries[0].getDescription(), wxString::FromUTF8("balance.csv: Mouvements importés"));
        }
        EXPECT_EQ(fresh.savedBalances.size(), 1u);
        if (!yes)
            continue;
        // Both held now: « Non » stores nothing.
        fresh.questions.clear();
        ASSERT_TRUE(talImportTrialBalanceFile(fresh, import(0, 1), path));
        ASSERT_EQ(fresh.questions.size(), 1u);
        EXPECT_TRUE(fresh.questions[0].Contains(heldWords)) << fresh.questions[0];
        EXPECT_EQ(fresh.entries.size(), 1u);
    }
    // An opening balance holding the file's balances and others, then the file as an entry: held.
    {
        talFakeChartHost fresh{wxString::FromUTF8(kDocument)};
        ASSERT_TRUE(talImportTrialBalanceFile(fresh, import(1, 0),
                                              write("401;F;0;300\n521;B;500;0\n101;K;0;200\n", "ouverture.csv")));
        ASSERT_EQ(fresh.savedBalances.size(), 1u);
        ASSERT_TRUE(talImportTrialBalanceFile(fresh, import(1, 1), write("401;F;0;300\n521;B;300;0\n", "part.csv")));
        ASSERT_EQ(fresh.questions.size(), 1u) << fresh.questions.back();
        EXPECT_TRUE(fresh.questions[0].Contains(wxString::FromUTF8("1 ligne(s) sur 2 de « part.csv » sont déjà")))
            << fresh.questions[0];
        EXPECT_TRUE(fresh.entries.empty());
    }
    // A trial balance as an entry, then as the opening balance: held, « Non » changes nothing; « Oui » takes it.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        talFakeChartHost fresh{wxString::FromUTF8(kDocument)};
        ASSERT_TRUE(talImportTrialBalanceFile(fresh, import(1, 1), path));
        ASSERT_EQ(fresh.entries.size(), 1u);
        fresh.questions.clear();
        fresh.yesNo = {yes};
        ASSERT_TRUE(talImportTrialBalanceFile(fresh, import(1, 0), write("401;F;0;300\n521;B;300;0\n", "autre.csv")));
        ASSERT_FALSE(fresh.questions.empty());
        EXPECT_TRUE(fresh.questions.back().Contains(heldWords)) << fresh.questions.back();
        EXPECT_TRUE(fresh.questions.back().Contains(wxString::FromUTF8("  solde 521 débit 300\n")))
            << fresh.questions.back();
        EXPECT_EQ(fresh.savedBalances.size(), yes ? 1u : 0u);
        EXPECT_EQ(fresh.entries.size(), 1u);
    }
}

namespace {

// Answers the held rule's questions as told (the new lines; the lines held:
// « Non »), every other question « Oui ».
class talHeldAnswersHost : public talFakeChartHost {
public:
    using talFakeChartHost::talFakeChartHost;
    bool askYesNo(const wxString& caption, const wxString& message) override
    {
        questions.push_back(caption + "|" + message);
        if (message.Contains(wxString::FromUTF8("n'y sont pas :")))
            return takeFresh;
        if (message.Contains(wxString::FromUTF8("une seconde fois")))
            return false;
        return true;
    }
    bool takeFresh = false;
};

// The book's balances by account, debits less credits in hundredths: its opening
// balance (entries too: those of a trial balance's balances).
std::map<wxString, long> bookBalances(talFakeChartHost& host, bool withOpening, bool withEntries)
{
    std::map<wxString, long> net;
    for (const wxXmlNode* balance = withOpening && host.balances ? host.balances->GetChildren() : nullptr; balance;
         balance = balance->GetNext())
        if (balance->GetAttribute("realisation", "") == "true")
            for (const wxXmlNode* line = balance->GetChildren(); line; line = line->GetNext())
                net[line->GetAttribute("num", "")] += std::lround(talReadAmount(line->GetAttribute("solde", "")) * 100)
                                                      * (line->GetName() == "debit" ? 1 : -1);
    for (const talArticle& entry : withEntries ? host.entries : std::vector<talArticle>())
        for (const auto& line : entry.getMouvements())
            net[line->getNumber()] += std::lround(talReadAmount(line->getValue()) * 100)
                                      * (line->getType() == TAL_MVT_DEBIT ? 1 : -1);
    for (auto it = net.begin(); it != net.end();)
        it = it->second == 0 ? net.erase(it) : std::next(it);
    return net;
}

}  // namespace

// Random trial balances imported twice, each time as the opening balance or as
// an entry, the second one the same, a part of it with another account, or with
// an amount changed, under another name: a line is held when the book holds its
// account's balance already (in the entries of a trial balance's balances, and
// in the opening balance when the file goes in as an entry). « Non » to the new
// lines changes nothing; « Oui » to them only adds exactly the lines not held
// (or, as the opening balance, makes them the opening balance).
TEST_F(talTrialBalanceTest, ATrialBalanceAddsOnlyTheBalancesTheBookDoesNotHold)
{
    std::mt19937 random(20261217);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const char* const pool[] = {"521", "571", "101", "401", "411", "601"};
    using Lines = std::vector<std::pair<wxString, long>>;   // account, debit less credit in hundredths
    auto fileOf = [](const Lines& lines) {
        std::string text;
        for (const auto& [account, amount] : lines)
            text += std::string(account.utf8_str()) + ";T;" + (amount > 0 ? std::to_string(amount / 100) : "0") + ";"
                    + (amount < 0 ? std::to_string(-amount / 100) : "0") + "\n";
        return text;
    };
    auto balanced = [&](Lines lines) {
        long sum = 0;
        for (const auto& line : lines)
            sum += line.second;
        if (sum != 0)
            lines.push_back({"131", -sum});
        return lines;
    };
    int seen[3] = {0, 0, 0};   // held and new lines; wholly held; nothing held
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE(round);
        Lines first;
        std::vector<int> order = {0, 1, 2, 3, 4, 5};
        std::shuffle(order.begin(), order.end(), random);
        for (int i = 0, n = 2 + pick(3); i < n; ++i)
            first.push_back({pool[order[static_cast<std::size_t>(i)]], 100L * (1 + pick(5)) * (pick(2) ? 100 : -100)});
        first = balanced(first);
        Lines second = first;
        const int mode = pick(3);
        if (mode == 1) {
            second.erase(second.begin());
            if (second.back().first == "131")
                second.pop_back();
            second.push_back({"621", 100L * (1 + pick(5)) * 100});
            second = balanced(second);
        } else if (mode == 2) {
            second[0].second += 10000;
            second = balanced(second);
        }
        // The file's lines, one per account (131 may come twice: added).
        std::map<wxString, long> secondNet;
        for (const auto& [account, amount] : second)
            secondNet[account] += amount;
        const bool firstAsEntry = pick(2) == 1;
        const bool secondAsEntry = pick(2) == 1;
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(yes);
            talHeldAnswersHost host{wxString::FromUTF8(kDocument)};
            ASSERT_TRUE(talImportTrialBalanceFile(host, import(1, firstAsEntry ? 1 : 0),
                                                  write(fileOf(first).c_str(), wxString::Format("a%d.csv", round))));
            const std::map<wxString, long> opening = bookBalances(host, true, false);
            const std::map<wxString, long> entries = bookBalances(host, false, true);
            const std::size_t entriesBefore = host.entries.size();
            // What the book holds of each line of the second file.
            std::map<wxString, long> fresh;
            std::size_t held = 0;
            for (const auto& [account, amount] : secondNet) {
                if (amount == 0)
                    continue;
                long inBook = 0;
                if (const auto e = entries.find(account); e != entries.end())
                    inBook += e->second;
                if (const auto o = opening.find(account); secondAsEntry && o != opening.end())
                    inBook += o->second;
                if (inBook == amount)
                    ++held;
                else
                    fresh[account] = amount;
            }
            host.takeFresh = yes;
            host.questions.clear();
            ASSERT_TRUE(talImportTrialBalanceFile(host, import(1, secondAsEntry ? 1 : 0),
                                                  write(fileOf(second).c_str(), wxString::Format("b%d.csv", round))));
            const bool askedFresh = std::any_of(host.questions.begin(), host.questions.end(), [](const wxString& q) {
                return q.Contains(wxString::FromUTF8("n'y sont pas :"));
            });
            EXPECT_EQ(askedFresh, held > 0 && !fresh.empty());
            seen[0] += held > 0 && !fresh.empty();
            seen[1] += held > 0 && fresh.empty();
            seen[2] += held == 0;
            // Nothing held: the file comes in whole; « Non » to its new lines or all held: nothing changes.
            const bool taken = held == 0 || (yes && !fresh.empty());
            const std::map<wxString, long>& added = held == 0 ? secondNet : fresh;
            std::map<wxString, long> expectedOpening = opening;
            std::map<wxString, long> expectedEntries = entries;
            if (taken && secondAsEntry)
                for (const auto& [account, amount] : added)
                    expectedEntries[account] += amount;
            if (taken && !secondAsEntry)
                expectedOpening = added;
            for (auto* map : {&expectedOpening, &expectedEntries})
                for (auto it = map->begin(); it != map->end();)
                    it = it->second == 0 ? map->erase(it) : std::next(it);
            EXPECT_EQ(bookBalances(host, true, false), expectedOpening);
            EXPECT_EQ(bookBalances(host, false, true), expectedEntries);
            if (!taken)
                EXPECT_EQ(host.entries.size(), entriesBefore);
        }
    }
    for (int kind = 0; kind < 3; ++kind)
        EXPECT_GT(seen[kind], 0) << kind;
}
