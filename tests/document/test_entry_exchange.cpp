// Entries in and out: the import's reading, grouping and refusals, the CSV and
// FEC texts, and the controller's commands over a document with a fake window.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>

#include <gtest/gtest.h>
#include <wx/filename.h>

#include "core/talCsvText.h"
#include "core/talGlobals.h"
#include "document/talAccounting.h"
#include "document/talChartOfAccounts.h"
#include "document/talEntryImport.h"
#include "document/talEntryText.h"
#include "document/talGrandLivreData.h"
#include "document/talWorkingPeriod.h"
#include "talBookBytes.h"
#include "talControllerTest.h"
#include "talFakeAccountingHost.h"
#include "talNodeOnDisk.h"
#include "talCpuTime.h"
#include "talTestEnv.h"
#include "talWrittenEntries.h"

namespace {

wxArrayString fields(const wxString& joined)
{
    return wxSplit(joined, '|', 0);
}

wxString joined(const wxArrayString& row)
{
    return wxJoin(row, '|', 0);
}

// A text's rows as the import reads them, each kept as the reader hands it over.
struct talReadRows : talImportRows {
    std::vector<wxArrayString> rows;
};

talReadRows readRows(const wxString& text, talImportLayout layout, wxChar separator)
{
    talReadRows read;
    talReadImportRows(text, layout, separator, read, [&read](wxArrayString& row) {
        read.rows.push_back(row);
        return true;
    });
    return read;
}

// What the import makes of a file of these rows, its fields separated by "|".
talImportBuild importRows(const std::vector<wxArrayString>& rows)
{
    wxString text;
    for (const wxArrayString& row : rows)
        text << joined(row) << "\n";
    talImportRows read;
    return talImportText(text, talImportLayout::talliro, '|', nullptr, read);
}

wxString journal(const wxString& name, const wxString& body = wxString())
{
    return talTestJournal("budget=\"false\" id=\"\" deleted=\"false\" nom=\"" + name + "\"", body);
}

// An entry of any lines: "d:601:100.5:label" items joined by "|".
wxString entry(const wxString& date, const wxString& description, const wxString& reference, const wxString& lines,
               const wxString& extra = wxString())
{
    wxString text = "<article code=\"" + reference + "\" libelle=\"" + description + "\" lettrage=\"L1\" deleted=\""
                    + (extra == "deleted" ? "true" : "false") + "\" recordDate=\"" + date
                    + " 00:00:00:000\" valueDate=\"" + date + " 00:00:00:000\" validated=\"true\" expanded=\"false\">";
    for (const wxString& line : wxSplit(lines, '|', 0)) {
        if (line.empty())
            continue;
        const wxArrayString p = wxSplit(line, ':', 0);
        text << "<mouvement label=\"" << (p.size() > 3 ? p[3] : wxString()) << "\" reference=\"\" lettrage=\"\" "
             << "echeance=\"\" deleted=\"false\" type=\"" << (p[0] == "d" ? "debit" : "credit") << "\" number=\""
             << p[1] << "\" value=\"" << p[2] << "\"/>";
    }
    return text + "</article>";
}

class talExchangeTest : public talControllerTest {
protected:
    // "account=balance" of every account the ledger holds, balances in C notation.
    std::map<wxString, wxString> balances()
    {
        accounting->initJournal(true);
        std::map<wxString, wxString> out;
        const wxArrayString none;
        const auto& years = accounting->getGrandLivre()->getAccounts();
        if (years.empty())
            return out;
        for (talAccount* account : years[0]) {
            const double value = account->getSoldeAsDouble(0, none);
            out[account->getNumber()] = wxString::Format("%.2f", value == 0.0 ? 0.0 : value);
        }
        return out;
    }
};

TEST(talImportLines, SplitAtTheSeparatorWithBackslashEscapesAndQuotedFields)
{
    const struct {
        const char* line;
        char separator;
        const char* fields;
    } cases[] = {
        {"a;b;c", ';', "a|b|c"},         {"a\\;b;c", ';', "a;b|c"},      {"a;", ';', "a|"},
        {";;", ';', "||"},               {"a\\b;c", ';', "a\\b|c"},      {"", ';', ""},
        {"a\tb;c", '\t', "a|b;c"},       {"x\\,y,z", ',', "x,y|z"},      {"fin\\", ';', "fin\\"},
        // As a spreadsheet writes them: the separator and doubled quotes inside quotes.
        {"\"a;b\";c", ';', "a;b|c"},    {"\"a\"\"b\";c", ';', "a\"b|c"},  {"\"\";a", ';', "|a"},
        {"x;\"1,5\",y", ',', "x;\"1|5\"|y"}, {"x,\"1,5\",y", ',', "x|1,5|y"},
        {"\"ab\"cd;e", ';', "abcd|e"},   {"\"C:\\\";e", ';', "C:\\|e"},   {"a;\"b", ';', "a|\"b"},
        // A quote elsewhere, or one never closed, is a plain character.
        {"x\"y;z", ';', "x\"y|z"},       {"\"ouvert;x", ';', "\"ouvert|x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(joined(talSplitCsvLine(c.line, c.separator, talBackslash::escapesSeparator)), c.fields);
    }
}

TEST(talImportLines, AFieldWrittenForTheCsvReadsBackAsItWas)
{
    const struct {
        const char* text;
        const char* written;
        const char* readBack;
    } cases[] = {
        // The separator inside a text: the field between double quotes, as a spreadsheet reads it.
        {"a;b", "\"a;b\"", "a;b"},
        {"a\\;b", "\"a\\;b\"", "a\\;b"},
        {"x;=1+2", "\"x;=1+2\"", "x;=1+2"},
        {"=1+2;x", "\"'=1+2;x\"", "=1+2;x"},
        {"deux\nlignes\r\n", "deux lignes  ", "deux lignes  "},
        // A final backslash would escape the separator, a first quote open a quoted field.
        {"fin\\", "\"fin\\\"", "fin\\"},
        {"\"Pain\" frais; bis", "\"\"\"Pain\"\" frais; bis\"", "\"Pain\" frais; bis"},
        {"dit \"bis\"", "\"dit \"\"bis\"\"\"", "dit \"bis\""},
        // What a spreadsheet would run shows as text there, and reads back as it was.
        {"=1+2", "'=1+2", "=1+2"},
        {"@SOMME(A1)", "'@SOMME(A1)", "@SOMME(A1)"},
        {"+33 6 12", "'+33 6 12", "+33 6 12"},   // digits after a sign, but not a number
        {"-farine", "'-farine", "-farine"},
        {"'=déjà", "''=déjà", "'=déjà"},
        {"''", "''", "''"},
        {"l'=x", "l'=x", "l'=x"},
        // A tab would split the cell for a spreadsheet that splits on tabs too.
        {"x\t=1+2", "x =1+2", "x =1+2"},
        {"=A1\t=B2", "'=A1 =B2", "=A1 =B2"},
        // Plain numbers stay numbers.
        {"-1234.50", "-1234.50", "-1234.50"},
        {"+12", "+12", "+12"},
        {"-12,5", "-12,5", "-12,5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const wxString text = wxString::FromUTF8(c.text);
        const wxString written = talEntryCsvField(text);
        EXPECT_EQ(written.utf8_string(), c.written);
        const talReadRows back = readRows(written + ";x", talImportLayout::talliro, ';');
        ASSERT_EQ(back.rows.size(), 1u);
        EXPECT_EQ(joined(back.rows[0]).utf8_string(), std::string(c.readBack) + "|x");
    }
    // Files written before, with the separator escaped by "\\", read as they did.
    const talReadRows older = readRows("a\\;b;x\\;=1+2;x", talImportLayout::talliro, ';');
    ASSERT_EQ(older.rows.size(), 1u);
    EXPECT_EQ(joined(older.rows[0]), "a;b|x;=1+2|x");
}

TEST(talImportLines, EachLayoutMapsItsColumnsOntoTheImportRow)
{
    // The program's own file: the fields as they stand, empty lines skipped, lines counted.
    talReadRows own = readRows("01/02/2024;601;10;d;;Achat;P1;Achats\r\n\r\n01/02/2024;521;10;c;;Achat;P1;Achats",
                                          talImportLayout::talliro, ';');
    ASSERT_EQ(own.rows.size(), 2u);
    EXPECT_EQ(joined(own.rows[1]), "01/02/2024|521|10|c||Achat|P1|Achats");
    EXPECT_EQ(own.lines[1], 3u);
    EXPECT_TRUE(own.startMessage().empty());

    // "perfecto": columns by name in any order, others ignored, a repeated name's later column,
    // the debit when the credit reads as zero ("0.00" too).
    const wxString header = wxString::FromUTF8("Pièce\tJournal\tX\tDate\tCompte\tDébit\tCrédit\tRéférence\tLibellé\tCompte");
    talReadRows perfecto = readRows(header + "\nP1\tVentes\tx\t01/02/2024\tignored\t120\t0.00\tR\tVente\t411\n"
                                                        "P1\tVentes\tx\t01/02/2024\tignored\t0\t120\tR\tVente\t701\n"
                                                        "P2\tVentes\tshort",
                                               talImportLayout::perfecto, ';');
    ASSERT_EQ(perfecto.rows.size(), 2u);
    EXPECT_EQ(joined(perfecto.rows[0]), "01/02/2024|411|120|D|R|Vente|P1|Ventes");
    EXPECT_EQ(joined(perfecto.rows[1]), "01/02/2024|701|120|C|R|Vente|P1|Ventes");
    EXPECT_EQ(perfecto.incompleteLines, std::vector<std::size_t>{4});
    EXPECT_EQ(perfecto.startMessage(),
              wxString::FromUTF8("L'importation ne peut démarrer. Les lignes suivantes ont des informations "
                                 "manquantes. Lignes:4 "));

    talReadRows noJournal = readRows(wxString::FromUTF8("Date\tCompte\tDébit\tCrédit\tRéférence\tLibellé\tPièce\n"
                                                                   "01/02/2024\t411\t1\t0\tR\tL\tP"),
                                                talImportLayout::perfecto, ';');
    EXPECT_TRUE(noJournal.rows.empty());
    EXPECT_EQ(noJournal.startMessage(),
              wxString::FromUTF8("L'importation ne peut démarrer. Les colonnes suivantes sont manquantes. "
                                 "Colonnes:Journal "));

    // "ccmx": fixed positions; a line of fewer than nine fields stops the file.
    talReadRows ccmx = readRows("0,01/02/2024,Banque,521,Ref,Lib,P9,50,0\n"
                                           "0,01/02/2024,Banque,706,Ref,Lib,P9,0,50\n"
                                           "0,01/02/2024,Banque,706,Ref,Lib,P9,0,50",
                                           talImportLayout::ccmx, ';');
    ASSERT_EQ(ccmx.rows.size(), 3u);
    EXPECT_EQ(joined(ccmx.rows[0]), "01/02/2024|521|50|D|Ref|Lib|P9|Banque");
    EXPECT_EQ(joined(ccmx.rows[1]), "01/02/2024|706|50|C|Ref|Lib|P9|Banque");
    wxString shortLines;
    for (int line = 1; line <= 9; ++line)
        shortLines << (line == 4 || line == 9 ? "a,b,c,d,e,f,g,h" : "0,01/02/2024,B,521,R,L,P,1,0") << "\n";
    talReadRows broken = readRows(shortLines, talImportLayout::ccmx, ';');
    EXPECT_EQ(broken.startMessage(),
              wxString::FromUTF8("L'importation ne peut démarrer. Les lignes suivantes ont des informations "
                                 "manquantes. Lignes:4 9 "));
}

// Rows read by talReadDate in the file's order (its cases are in the core tests).
TEST(talImportLines, RowDatesAreReadInTheFilesOrder)
{
    const auto d = talDateOrder::dayFirst;
    const auto m = talDateOrder::monthFirst;
    const struct {
        const char* text;
        talDateOrder order;
        const char* day;   // "%Y-%m-%d", or empty: refused
    } cases[] = {
        {"01-02-2024", d, "2024-02-01"}, {"01-02-2024", m, "2024-01-02"}, {"12/13/24", m, "2024-12-13"},
        {"12/13/2024", d, ""},           {"2023-01-31", m, "2023-01-31"}, {"310123", d, "2023-01-31"},
        {"013123", m, "2023-01-31"},     {"01312023", m, "2023-01-31"},   {"01312023", d, ""},
        {"05/03", d, ""},                {"today", d, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        wxDateTime date;
        const bool read = talDecodeImportDate(c.text, date, c.order);
        EXPECT_EQ(read, *c.day != 0);
        if (read && *c.day) {
            EXPECT_EQ(date.Format("%Y-%m-%d"), c.day);
        }
    }
}

TEST(talImportLines, SidesAreTheFourFormsInAnyCase)
{
    const struct {
        const char* text;
        bool read;
        talMouvementType type;
        const char* counterpart;
    } cases[] = {
        {"C", true, TAL_MVT_CREDIT, ""},       {"c", true, TAL_MVT_CREDIT, ""},
        {"CE:401", true, TAL_MVT_CREDIT, "401"}, {"ce:401", true, TAL_MVT_CREDIT, "401"},
        {"d", true, TAL_MVT_DEBIT, ""},        {"De:Caisse", true, TAL_MVT_DEBIT, "Caisse"},
        {"credit", false, TAL_MVT_DEBIT, ""},  {"", false, TAL_MVT_DEBIT, ""},
        {"ce:", false, TAL_MVT_DEBIT, ""},     {"x", false, TAL_MVT_DEBIT, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        talMouvementType type = TAL_MVT_DEBIT;
        wxString counterpart;
        EXPECT_EQ(talImportSide(c.text, type, counterpart), c.read);
        if (c.read) {
            EXPECT_EQ(type, c.type);
            EXPECT_EQ(counterpart, c.counterpart);
        }
    }
}

// A blank cell is zero beside an amount; both blank is no amount (refused, not a 0 line).
TEST(talImportLines, TwoColumnLayoutsReadABlankCellAsZeroAndKeepBothSides)
{
    const struct {
        const char* debit;
        const char* credit;
        const char* rows;   // amount and side of each row, "/" between rows
    } cases[] = {
        {"80", "", "80 D"},         {"", "80", "80 C"},         {"80", "0.00", "80 D"},
        {"0", "80", "80 C"},        {" ", "0", "0 D"},          {"", " ", " D"},   // no amount: refused
        {"50", "100", "50 D/100 C"}, {"abc", "5", "abc D/5 C"},  {"0.00", "abc", "abc C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.debit) + "|" + c.credit);
        wxString shown;
        for (const talImportLayout layout : {talImportLayout::ccmx, talImportLayout::perfecto}) {
            const wxString text =
                layout == talImportLayout::ccmx
                    ? wxString::Format("x,01/02/2024,J,521,R,L,P,%s,%s\n", c.debit, c.credit)
                    : wxString::FromUTF8("Date\tCompte\tDébit\tCrédit\tRéférence\tLibellé\tPièce\tJournal\n")
                          + wxString::Format("01/02/2024\t521\t%s\t%s\tR\tL\tP\tJ\n", c.debit, c.credit);
            const talReadRows read = readRows(text, layout, ';');
            wxString rows;
            for (const wxArrayString& row : read.rows) {
                ASSERT_EQ(row.size(), 8u);
                EXPECT_EQ(joined(row).AfterFirst('|').AfterFirst('|').AfterFirst('|').AfterFirst('|'), "R|L|P|J");
                rows << (rows.empty() ? "" : "/") << row[2] << ' ' << row[3];
            }
            EXPECT_EQ(rows, c.rows);
            // Both rows of a line keep its number.
            EXPECT_EQ(read.lines, std::vector<std::size_t>(read.rows.size(), layout == talImportLayout::ccmx ? 1 : 2));
        }
    }
}

TEST(talImportLines, TheProgramsOwnRowTakesItsLabelWhereTheExportWritesIt)
{
    const struct {
        const char* line;
        const char* label;
    } cases[] = {
        {"01/02/2024;601;1;d;;E;P;J;stylo;P;", "stylo"},   // the export's shape
        {"01/02/2024;601;1;d;bic;E;P;J;stylo;P;", "bic"},  // a label of its own
        {"01/02/2024;601;1;d;;E;P;J;texte", ""},           // nine fields: the ninth is a progress text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const talReadRows read = readRows(c.line, talImportLayout::talliro, ';');
        ASSERT_EQ(read.rows.size(), 1u);
        EXPECT_EQ(read.rows[0][4], c.label);
    }
}

namespace {

// The entries a file gives in a book of the leaf accounts 401, 521, 6011, 6012
// and 701 (groups 4, 40, 5, 52, 6, 60, 601, 7, 70):
// "reference day" of each entry (the piece number is the reference), " / " between them, and "line: reason" of each row
// left out; asked tells the date question's answer (0: none expected).
struct talBookImport {
    wxString entries;
    wxString refused;
    bool asked = false;
    bool cancelled = false;
};

talBookImport importIntoBook(const wxString& text, int answer = 0)
{
    wxArrayString numbers = wxSplit("401|521|6011|6012|701", '|', 0);
    talImportBook book;
    book.accounts = talVoucherAccounts(numbers, wxArrayString());
    talBookImport result;
    // Yes reads the dates day first, No month first, Cancel imports nothing.
    book.chooseDateOrder = [&](const talDateEvidence&, talDateOrder& order) {
        result.asked = true;
        order = answer == wxYES ? talDateOrder::dayFirst : talDateOrder::monthFirst;
        return answer == wxYES || answer == wxNO;
    };
    talImportRows read;
    const talImportBuild build = talImportText(text, talImportLayout::talliro, ';', nullptr, read, &book);
    result.cancelled = build.cancelled;
    for (const auto& entry : build.entries)
        result.entries << (result.entries.empty() ? "" : " / ") << entry->storedReference() << ' '
                       << entry->getValueDate().Format("%Y-%m-%d");
    for (const talImportRefusal& refusal : build.refused)
        result.refused << (result.refused.empty() ? "" : "\n") << read.lines[refusal.row - 1] << ": " << refusal.reason;
    for (std::size_t row : build.undecodableRows)
        result.refused << (result.refused.empty() ? "" : "\n") << read.lines[row - 1] << ": date illisible";
    for (std::size_t row : build.shortRows)
        result.refused << (result.refused.empty() ? "" : "\n") << read.lines[row - 1] << ": pas assez de champs";
    return result;
}

}   // namespace

TEST(talImportLines, AFileIsReadInOneDateOrderDecidedByItsRows)
{
    const struct {
        const char* title;
        const char* dates;   // of two entries P1 and P2, each of two rows
        int answer;
        const char* entries;
        const char* refused;   // the first row refused and its reason's beginning
    } cases[] = {
        {"only dates both orders read", "02/01/2024|03/01/2024", 0, "P1 2024-01-02 / P2 2024-01-03", ""},
        {"only rows read month first", "12/14/2024|12/13/2024", 0, "P1 2024-12-14 / P2 2024-12-13", ""},
        {"a row read only day first", "02/01/2024|13/12/2024", 0, "P1 2024-01-02 / P2 2024-12-13", ""},
        // The rows both orders read follow the rows that read one way only.
        {"a row read only month first", "02/03/2024|12/13/2024", 0, "P1 2024-02-03 / P2 2024-12-13", ""},
        {"both kinds, day first chosen", "13/02/2024|02/14/2024", wxYES, "P1 2024-02-13",
         "3: date « 02/14/2024 » écrite mois/jour, le fichier est lu jour/mois"},
        {"both kinds, month first chosen", "13/02/2024|02/14/2024", wxNO, "P2 2024-02-14",
         "1: date « 13/02/2024 » écrite jour/mois, le fichier est lu mois/jour"},
        {"both kinds, cancelled", "13/02/2024|02/14/2024", wxCANCEL, "", ""},
        // Dates written without marks follow the file's order and tell it as well.
        {"digits beside rows read month first", "12/14/2024|03042024", 0, "P1 2024-12-14 / P2 2024-03-04", ""},
        {"digits read only month first", "12312024|030424", 0, "P1 2024-12-31 / P2 2024-03-04", ""},
        {"digits read only day first", "31122024|03042024", 0, "P1 2024-12-31 / P2 2024-04-03", ""},
        {"digits of both kinds, day first chosen", "31122024|12312024", wxYES, "P1 2024-12-31",
         "3: date « 12312024 » écrite mois/jour, le fichier est lu jour/mois"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const wxArrayString dates = wxSplit(c.dates, '|', 0);
        wxString text;
        for (int e = 0; e < 2; ++e)
            text << dates[e] << ";6011;5;d;;E;P" << e + 1 << ";Achats\n" << dates[e] << ";521;5;c;;E;P" << e + 1
                 << ";Achats\n";
        const talBookImport result = importIntoBook(text, c.answer);
        EXPECT_EQ(result.asked, c.answer != 0);
        EXPECT_EQ(result.cancelled, c.answer == wxCANCEL);
        EXPECT_EQ(result.entries, c.entries);
        EXPECT_EQ(result.refused.BeforeFirst('\n').utf8_string(), c.refused);
    }

    // Without anyone to choose, a mixed file is refused whole, naming the rows of each kind.
    const talImportBuild build = importRows({fields("13/02/2024|6011|5|d|l|E|P1|J"), fields("13/02/2024|521|5|c|l|E|P1|J"),
                                             fields("02/14/2024|6011|5|d|l|E|P2|J"), fields("02/14/2024|521|5|c|l|E|P2|J")});
    EXPECT_TRUE(build.entries.empty());
    EXPECT_TRUE(build.cancelled);
    EXPECT_EQ(build.refusal.utf8_string(),
              "Les dates sont écrites dans les deux ordres : 2 ligne(s) ne se lisent que jour/mois/année (par exemple "
              "« 13/02/2024 », lignes 1, 2), 2 ne se lisent que mois/jour/année (par exemple « 02/14/2024 », lignes "
              "3, 4).");

    // A file written month first, most of its dates readable both ways: every
    // date is read month first, and the summary says so.
    wxString american;
    for (const char* day : {"02/03", "04/05", "06/07", "02/14", "03/20"})
        american << day << "/2024;6011;5;d;;E;P" << day << ";Achats\n" << day << "/2024;521;5;c;;E;P" << day
                 << ";Achats\n";
    talImportRows read;
    const talImportBuild monthFirst = talImportText(american, talImportLayout::talliro, ';', nullptr, read);
    wxString days;
    for (const auto& entry : monthFirst.entries)
        days << entry->getValueDate().Format("%d/%m ");
    EXPECT_EQ(days, "03/02 05/04 07/06 14/02 20/03 ");
    EXPECT_EQ(talImportSummary("us.csv", read, monthFirst, monthFirst.entries.size()).utf8_string(),
              "Fichier : us.csv\n5 écriture(s) importée(s).\nDates lues mois/jour/année.\n");
    // The same file in the "perfecto" layout.
    wxString perfecto = wxString::FromUTF8("Date\tCompte\tDébit\tCrédit\tRéférence\tLibellé\tPièce\tJournal\n");
    for (const char* day : {"02/03", "04/05", "06/07", "02/14", "03/20"})
        perfecto << day << "/2024\t6011\t5\t0\tR\tE\tP" << day << "\tAchats\n"
                 << day << "/2024\t521\t0\t5\tR\tE\tP" << day << "\tAchats\n";
    const talImportBuild tabbed = talImportText(perfecto, talImportLayout::perfecto, ';', nullptr, read);
    days.clear();
    for (const auto& entry : tabbed.entries)
        days << entry->getValueDate().Format("%d/%m ");
    EXPECT_EQ(days, "03/02 05/04 07/06 14/02 20/03 ");
    EXPECT_TRUE(tabbed.refused.empty());

    // A date without its year is refused with its reason.
    const talImportBuild noYear = talImportText("05/03;6011;5;d;;E;P;Achats\n05/03;521;5;c;;E;P;Achats\n",
                                                talImportLayout::talliro, ';', nullptr, read);
    EXPECT_TRUE(noYear.entries.empty());
    ASSERT_EQ(noYear.refused.size(), 2u);
    EXPECT_EQ(noYear.refused[0].reason.utf8_string(), "date « 05/03 » sans année : écrivez jour/mois/année");
}

TEST(talImportLines, ABookTakesRowsOnItsLeafAccountsInAnyJournal)
{
    const wxString longNumber = "6011" + wxString('0', talAccountNumberLimit - 3);
    const struct {
        const char* title;
        wxString first;      // the first of two rows of one entry; the second credits 521
        const char* refused; // the first row's reason, or empty: imported
    } cases[] = {
        {"a leaf account", "01/02/2024;6011;10;d;;E;P;Achats", ""},
        {"a group account", "01/02/2024;601;10;d;;E;P;Achats",
         "1: Le compte 601 regroupe d'autres comptes et ne reçoit pas d'écriture. Saisissez l'un des comptes de ce "
         "groupe : 6011, 6012."},
        {"a number the chart lacks", "01/02/2024;999;10;d;;E;P;Achats", "1: Le compte 999 ne peut être mouvementé."},
        {"a number beyond a leaf", "01/02/2024;60111;10;d;;E;P;Achats", "1: Le compte 60111 ne peut être mouvementé."},
        {"a number longer than a chart takes", "01/02/2024;" + longNumber + ";10;d;;E;P;Achats",
         "1: numéro de compte « 60110000000000000000… » de 101 caractères : un plan comptable n'en prend que 100 au "
         "plus"},
        {"a counterpart longer than a chart takes", "01/02/2024;6011;10;de:" + longNumber + ";;E;P;Achats",
         "1: numéro de compte « 60110000000000000000… » de 101 caractères : un plan comptable n'en prend que 100 au "
         "plus"},
        {"a group counterpart", "01/02/2024;6011;10;de:70;;E;P;Achats",
         "1: Le compte 70 regroupe d'autres comptes et ne reçoit pas d'écriture. Saisissez l'un des comptes de ce "
         "groupe : 701."},
        // A journal the book lacks is made when the entries are stored.
        {"a journal the book lacks", "01/02/2024;6011;10;d;;E;P;Ventes", ""},
        {"no journal", "01/02/2024;6011;10;d;;E;P", ""},
        {"the SIG journal's name", "01/02/2024;6011;10;d;;E;P;Journal des Soldes Significatifs de Gestion", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        wxString text = c.first + "\n";
        const wxString journal = c.first.AfterLast(';');
        text << "01/02/2024;521;10;c;;E;P" << (c.first.Freq(';') > 6 ? ";" + journal : "") << "\n";
        const talBookImport result = importIntoBook(text);
        EXPECT_EQ(result.refused.BeforeFirst('\n').utf8_string(), c.refused);
        EXPECT_EQ(result.entries.empty(), *c.refused != 0);
    }
}

// A spreadsheet cell holding a line break is written over two lines between
// double quotes; a file read line by line cannot take it: the row is refused
// with its entry (the line after it, the cell's end, is listed too).
TEST(talImportLines, ACellHoldingALineBreakIsRefusedWithItsEntry)
{
    const struct {
        const char* title;
        const char* text;
        const char* refused;
    } cases[] = {
        {"in the label",
         "01/02/2024;6011;10;d;\"deux\nlignes\";E;P;Achats\n01/02/2024;521;10;c;;E;P;Achats\n",
         "1: cellule entre guillemets non fermée sur sa ligne (un saut de ligne dans une cellule) : la ligne ne peut "
         "être lue\n3: écriture déséquilibrée (écart de -10)\n2: pas assez de champs"},
        {"in the label where the export writes it",
         "01/02/2024;6011;10;d;;E;P;Achats;\"deux\nlignes\";P;\n01/02/2024;521;10;c;;E;P;Achats;;P;\n",
         "1: cellule entre guillemets non fermée sur sa ligne (un saut de ligne dans une cellule) : la ligne ne peut "
         "être lue\n3: écriture refusée avec une autre de ses lignes\n2: pas assez de champs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const talBookImport result = importIntoBook(wxString::FromUTF8(c.text));
        EXPECT_EQ(result.entries, "");
        EXPECT_EQ(result.refused.utf8_string(), c.refused);
    }
}

TEST_F(talExchangeTest, AnEntryTakesARowOfAnUnknownSideAsADebitAndSaysSo)
{
    talArticle entry(-1, wxString("J"), wxString(), wxString());
    talExactSum solde;
    EXPECT_TRUE(entry.proceedMvt(fields("01/02/2024|601|10|x|l|E|P"), talReadEnteredAmount("10"), wxDateTime(), solde));
    ASSERT_EQ(entry.getMouvements().size(), 1u);
    EXPECT_EQ(entry.getMouvements()[0].getType(), TAL_MVT_DEBIT);
    EXPECT_TRUE(log().has(wxString::FromUTF8("Type de mouvement non reconnu: D / C / DE:num / CE:num attendu. La "
                                             "valeur reçue est: x . Le type débit est présumé"),
                          wxLOG_Error));
}

TEST_F(talExchangeTest, RowsAreGroupedByPieceJournalAndDay)
{
    const std::vector<wxArrayString> rows = {
        fields("01/02/2024|601|100|d|l1|Achat|P1|Achats"),
        fields("05/02/2024|601|7|d|x|Autre|P2|Achats"),
        fields("01/02/2024|445|18|d|l2|ignored|P1|Achats"),
        fields("05/02/2024|521|7|c|x|Autre|P2|Achats"),
        fields("01/02/2024|401|118|c|l3|ignored|P1|Achats"),
        fields("02/02/2024|601|5|d|y|Lendemain|P1|Achats"),   // another day
        fields("02/02/2024|521|5|c|y|Lendemain|P1|Achats"),
        fields("01/02/2024|601|9|d|z|Banque|P1|Banque"),      // another journal
        fields("01/02/2024|521|9|c|z|Banque|P1|Banque"),
    };
    talImportBuild build = importRows(rows);
    ASSERT_EQ(build.entries.size(), 4u);
    EXPECT_TRUE(build.refused.empty());
    const talArticle& first = build.entries[0];
    EXPECT_EQ(first.getMouvements().size(), 3u);
    EXPECT_EQ(first.getDescription(), "Achat");
    EXPECT_EQ(first.storedReference(), "P1");
    EXPECT_EQ(first.getTargetJournal(), "Achats");
    EXPECT_EQ(first.getMouvements()[1].getLabel(), "l2");
    EXPECT_EQ(first.getMouvements()[1].getReference(), "ignored");
    EXPECT_EQ(build.entries[2].getValueDate().Format("%Y-%m-%d"), "2024-02-02");
    EXPECT_EQ(build.entries[3].getTargetJournal(), "Banque");
}

// Rows of one piece that describe each its own bill: the entry takes the first
// row's description, each other line keeps its row's own, and the FEC and the
// CSV export give each line its description.
TEST_F(talExchangeTest, RowsOfOnePieceKeepEachItsOwnDescription)
{
    talImportBuild build = importRows({
        fields("15/03/2024|605|100|d||Facture eau|F1|Achats"),
        fields(wxString::FromUTF8("15/03/2024|605|200|d||Facture électricité|F1|Achats")),
        fields(wxString::FromUTF8("15/03/2024|521|300|c||Factures payées|F1|Achats")),
    });
    ASSERT_EQ(build.entries.size(), 1u);
    const talArticle& entry = build.entries[0];
    EXPECT_EQ(entry.getDescription(), "Facture eau");
    ASSERT_EQ(entry.getMouvements().size(), 3u);
    EXPECT_FALSE(entry.getMouvements()[0].hasDescription());
    EXPECT_EQ(entry.getMouvements()[1].description(), wxString::FromUTF8("Facture électricité"));
    EXPECT_EQ(entry.getMouvements()[2].description(), wxString::FromUTF8("Factures payées"));

    std::size_t counter = 0;
    const wxArrayString fec = wxSplit(entry.exporterFEC("Achats", counter, ';'), '\n', 0);
    ASSERT_GE(fec.size(), 3u);
    const wxString shown[3] = {"Facture eau", wxString::FromUTF8("Facture électricité"),
                               wxString::FromUTF8("Factures payées")};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(wxSplit(fec[i], ';', 0)[10], shown[i]) << fec[i];
        // The piece stays the entry's.
        EXPECT_EQ(wxSplit(fec[i], ';', 0)[8], "F1") << fec[i];
    }
    const wxArrayString csv = wxSplit(entry.exporter("Achats", 1), '\n', 0);
    ASSERT_GE(csv.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(wxSplit(csv[i], ';', 0)[5], shown[i]) << csv[i];
}

// A line's own description is stored as its "libelle", read back as it was,
// and shown for that line in the ledger; the other lines show the entry's.
TEST_F(talExchangeTest, ALinesOwnDescriptionIsStoredAndShownInTheLedger)
{
    wxString stored = entry("2024-03-15", "Facture eau", "F1", "d:605:100|d:605:200|c:521:300");
    const wxString own = wxString::FromUTF8(" libelle=\"Facture électricité\"");
    const int second = stored.find("value=\"200\"");
    ASSERT_NE(second, wxNOT_FOUND);
    stored.insert(second + 11, own);
    start(journal("Achats", stored));
    const talArticle& read = page("Achats")->getData().getArticles()[0];
    ASSERT_EQ(read.getMouvements().size(), 3u);
    EXPECT_FALSE(read.getMouvements()[0].hasDescription());
    EXPECT_EQ(read.getMouvements()[1].description(), wxString::FromUTF8("Facture électricité"));

    // Saved as read: the one line carries it.
    const wxString text = talXmlTextOf(*fso);
    EXPECT_TRUE(text.Contains(wxString::FromUTF8("value=\"200\" libelle=\"Facture électricité\"/>"))) << text;
    EXPECT_EQ(text.Find(wxString::FromUTF8("libelle=\"Facture électricité\"")),
              text.Find(wxString::FromUTF8("libelle=\"Facture électricité\"/>")));

    // The ledger: account 605 shows each bill under its own description.
    balances();
    std::vector<wxString> labels;
    for (const talAccount* account : accounting->getGrandLivre()->getAccounts()[0])
        if (account->getNumber() == "605")
            for (const talOperation& operation : account->getOperations())
                labels.push_back(operation.getLabel());
    EXPECT_EQ(labels, (std::vector<wxString>{"Facture eau", wxString::FromUTF8("Facture électricité")}));
}

// A "ce:"/"de:" side closes the entry on that account after each row: every row
// keeps its line and gets its counterpart, also rows that cancel each other.
TEST_F(talExchangeTest, ACounterpartSideBalancesTheEntryOnThatAccount)
{
    const struct {
        const char* title;
        std::vector<const char*> rows;
        const char* lines;
    } cases[] = {
        {"two sales", {"01/02/2024|701|100|CE:411|l|Vente|P1|Ventes", "01/02/2024|443|18|ce:411|l|Vente|P1|Ventes"},
         "C 701 100|D 411 100|C 443 18|D 411 18"},
        {"a row and its cancellation",
         {"01/02/2024|601|50|de:401|l|Achat|P1|Achats", "01/02/2024|601|50|ce:401|l|Achat|P1|Achats"},
         "D 601 50|C 401 50|C 601 50|D 401 50"},
        {"a line on its own counterpart", {"01/02/2024|521|5|ce:521|l|E|P|J"}, "C 521 5|D 521 5"},
        {"a plain row then a counterpart row",
         {"01/02/2024|601|30|d|l|E|P|J", "01/02/2024|602|20|de:401|l|E|P|J"}, "D 601 30|D 602 20|C 401 50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::vector<wxArrayString> rows;
        for (const char* row : c.rows)
            rows.push_back(fields(row));
        const talImportBuild build = importRows(rows);
        ASSERT_EQ(build.entries.size(), 1u);
        EXPECT_TRUE(build.refused.empty());
        const talArticle& entry = build.entries[0];
        EXPECT_TRUE(entry.getAutoBalance());
        EXPECT_TRUE(entry.isBalanced());
        wxArrayString lines;
        for (const auto& line : entry.getMouvements())
            lines.Add(wxString(line->getType() == TAL_MVT_DEBIT ? "D " : "C ") + line->getNumber() + " "
                      + line->getValue());
        EXPECT_EQ(wxJoin(lines, '|', 0), c.lines);
    }
}

// One entry of many counterpart rows (a bank statement) costs the same per row
// as a short one: 20 000 rows took hours when each row went over every line.
// The work is counted (the rows, and the lines gone over to balance the entry
// and check it): at twice the rows, less than three times the steps. The
// processor times are printed only.
TEST_F(talExchangeTest, AnEntryOfManyCounterpartRowsIsReadInLinearWork)
{
    const auto statement = [](int rows) {
        wxString text;
        for (int i = 0; i < rows; ++i)
            text << "01/02/2024;601;" << 1 + i % 97 << ";" << (i % 3 ? "de:521" : "ce:521") << ";;Releve;R1;Banque\n";
        return text;
    };
    double seconds[2] = {0, 0};
    std::size_t steps[2] = {0, 0};
    const int rows[2] = {10000, 20000};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(rows[k]);
        const wxString text = statement(rows[k]);
        talImportRows read;
        const double start = talProcessCpuSeconds();
        const talImportBuild build = talImportText(text, talImportLayout::talliro, ';', nullptr, read);
        seconds[k] = talProcessCpuSeconds() - start;
        steps[k] = build.steps;
        ASSERT_EQ(build.entries.size(), 1u) << (build.refused.empty() ? wxString() : build.refused[0].reason);
        EXPECT_EQ(build.entries[0].getMouvements().size(), 2u * static_cast<std::size_t>(rows[k]));
        EXPECT_TRUE(build.entries[0].isBalanced());
        EXPECT_GE(steps[k], static_cast<std::size_t>(rows[k]));
    }
    std::printf("an entry of %d rows read in %zu steps (%.1f ms), of %d rows in %zu steps (%.1f ms of processor time)\n",
                rows[0], steps[0], seconds[0] * 1e3, rows[1], steps[1], seconds[1] * 1e3);
    EXPECT_LT(steps[1], 3 * steps[0]) << steps[0] << " " << steps[1];
}

TEST_F(talExchangeTest, ARefusedRowTakesItsWholeEntryWithItAndIsListedWithItsReason)
{
    const struct {
        const char* title;
        const char* bad;       // the second row of a two-row entry
        const char* reason;
    } cases[] = {
        {"amount not a number", "01/02/2024|521|abc|c|l|E|P1|J", "montant « abc » illisible"},
        {"empty amount", "01/02/2024|521||c|l|E|P1|J", "montant vide"},
        {"unknown side", "01/02/2024|521|10|Credit|l|E|P1|J", "sens « Credit » non reconnu"},
        {"empty account", "01/02/2024||10|c|l|E|P1|J", "numéro de compte non spécifié"},
        {"unbalanced", "01/02/2024|521|9|c|l|E|P1|J", "écriture déséquilibrée (écart de 1)"},
        // What an amount may be: within the book's decimals and what amounts hold exactly.
        {"finer than the book", "01/02/2024|521|10,50|c|l|E|P1|J",
         "montant « 10,50 » : le document tient ses montants à 0 décimale"},
        {"too large", "01/02/2024|521|1e20|c|l|E|P1|J", "montant « 1e20 » trop grand"},
        {"not finite", "01/02/2024|521|1e999|c|l|E|P1|J", "montant « 1e999 » trop grand"},
        {"seventeen digits", "01/02/2024|521|12345678901234567|c|l|E|P1|J", "montant « 12345678901234567 » trop grand"},
        {"a thousands form", "01/02/2024|521|1.000|c|l|E|P1|J", "montant « 1.000 » ambigu"},
    };
    talPrecisionDecimale = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        talImportBuild build = importRows({fields("01/02/2024|601|10|d|l|E|P1|J"), fields(wxString::FromUTF8(c.bad)),
                                           fields("03/02/2024|601|4|d|l|Autre|P2|J"),
                                           fields("03/02/2024|521|4|c|l|Autre|P2|J")});
        ASSERT_EQ(build.entries.size(), 1u);
        EXPECT_EQ(build.entries[0].storedReference(), "P2");
        EXPECT_EQ(build.refusedEntries, 1u);
        ASSERT_EQ(build.refused.size(), 2u);
        EXPECT_EQ(build.refused[0].row, 1u);
        EXPECT_EQ(build.refused[1].row, 2u);
        EXPECT_TRUE(build.refused[1].reason.Contains(wxString::FromUTF8(c.reason))) << build.refused[1].reason;
    }

    // A line an entry is balanced with is refused like a row when it is more than an amount holds.
    talImportBuild tooLarge = importRows({fields("01/02/2024|601|999999999999999|d|l|E|P|J"),
                                          fields("01/02/2024|602|999999999999999|d|l|E|P|J"),
                                          fields("01/02/2024|603|1|ce:401|l|E|P|J")});
    EXPECT_TRUE(tooLarge.entries.empty());
    ASSERT_EQ(tooLarge.refused.size(), 3u);
    EXPECT_TRUE(tooLarge.refused[0].reason.Contains(
        wxString::FromUTF8("ligne d'équilibre : montant « 1999999999999997 » trop grand")))
        << tooLarge.refused[0].reason;

    talImportBuild dropped = importRows({fields("01/02/2024|601|10"), fields("31/02/2024|601|10|d|l|E|P|J")});
    EXPECT_TRUE(dropped.entries.empty());
    EXPECT_EQ(dropped.shortRows, std::vector<std::size_t>{1});
    EXPECT_EQ(dropped.undecodableRows, std::vector<std::size_t>{2});
}

TEST_F(talExchangeTest, StoppingTheReadingImportsNothing)
{
    start(journal("Achats"));
    const wxString dir = tempDir();
    wxString text;
    for (int i = 0; i < 50; ++i)
        text << wxString::Format("01/02/2024;601;%d;d;;E;P%d;Achats\n01/02/2024;521;%d;c;;E;P%d;Achats\n", i + 1, i, i + 1, i);
    talTestWriteFile(dir + "/a.csv", std::string(text.utf8_str()));
    host->openAnswers.push_back(wxArrayString(1, dir + "/a.csv"));
    host->separatorAnswers.push_back(';');
    host->stopProgressAt = 40;
    accounting->importEcritures("talliro");
    EXPECT_TRUE(page("Achats")->getData().getArticles().empty());
    EXPECT_EQ(host->modified, 0);
    ASSERT_EQ(host->messages.size(), 1u);
    EXPECT_TRUE(host->messages[0].Contains("aucune"));
}

TEST_F(talExchangeTest, ImportFromTheCommandFillsTheJournalsAndSaysWhatWasLeftOut)
{
    start(journal("Achats") + talTestSigJournal());
    const wxString dir = tempDir();
    talTestWriteFile(dir + "/one.txt",
                     "01/02/2024;601;100;d;;Achat;P1;Achats\n"
                     "01/02/2024;401;100;c;;Achat;P1;Achats\n"
                     "\n"
                     "02/02/2024;521;30;d;;Solde;P2;Journal des Soldes Significatifs de Gestion\n"
                     "02/02/2024;701;30;c;;Solde;P2;Journal des Soldes Significatifs de Gestion\n"
                     "03/02/2024;521;5;d;;Court;P3\n"
                     "03/02/2024;701;5;c;;Court;P3\n"
                     "04/02/2024;521;5;d;;Faux;P4;Achats\n"
                     "04/02/2024;701;x;c;;Faux;P4;Achats\n"
                     "30/02/2024;521;5;d;;Date;P5;Achats\n");
    // Latin-1 bytes without a byte-order mark are read as such.
    talTestWriteFile(dir + "/two.txt", "05/02/2024;601;7;d;;Caf\xe9;P6;Achats\n05/02/2024;521;7;c;;Caf\xe9;P6;Achats\n");
    host->openAnswers.push_back(wxArrayString());
    host->openAnswers.back().Add(dir + "/one.txt");
    host->openAnswers.back().Add(dir + "/two.txt");
    host->separatorAnswers = {';', ';'};
    accounting->importEcritures("talliro");

    ASSERT_NE(page("Achats"), nullptr);
    EXPECT_EQ(page("Achats")->getData().getArticles().size(), 2u);
    EXPECT_EQ(page("Achats")->getData().getArticles()[1].getDescription(), wxString::FromUTF8("Café"));
    // Rows naming the SIG journal, and rows without a journal, land in the imports journal.
    ASSERT_NE(page("Journal des imports"), nullptr);
    EXPECT_EQ(page("Journal des imports")->getData().getArticles().size(), 2u);
    EXPECT_TRUE(page("Journal des Soldes Significatifs de Gestion")->getData().getArticles().empty());
    EXPECT_GT(host->modified, 0);

    ASSERT_EQ(host->messages.size(), 2u);
    const wxString& summary = host->messages[0];
    EXPECT_TRUE(summary.Contains(wxString::FromUTF8("3 écriture(s) importée(s)"))) << summary;
    EXPECT_TRUE(summary.Contains(wxString::FromUTF8("ligne 8 : écriture refusée avec une autre de ses lignes"))) << summary;
    EXPECT_TRUE(summary.Contains(wxString::FromUTF8("ligne 9 : montant « x » illisible"))) << summary;
    EXPECT_TRUE(summary.Contains(wxString::FromUTF8("ligne 10 : date illisible"))) << summary;

    // The ledger was posted with the new entries.
    const auto after = balances();
    EXPECT_EQ(after.at("601"), "107.00");
    EXPECT_EQ(after.at("401"), "-100.00");
}

TEST_F(talExchangeTest, CancellingTheFileOrSeparatorImportsNothing)
{
    start(journal("Achats"));
    accounting->importEcritures("talliro");   // no file chosen
    const wxString dir = tempDir();
    talTestWriteFile(dir + "/a.csv", "01/02/2024;601;1;d;;E;P;Achats\n01/02/2024;521;1;c;;E;P;Achats\n");
    host->openAnswers.push_back(wxArrayString(1, dir + "/a.csv"));
    accounting->importEcritures("talliro");   // separator box cancelled
    EXPECT_TRUE(page("Achats")->getData().getArticles().empty());
    EXPECT_EQ(host->modified, 0);
    EXPECT_TRUE(host->messages.empty());
}

TEST_F(talExchangeTest, TheCsvExportWritesEveryEntryAndQuotesTheSeparator)
{
    start(journal("Achats", entry("2024-02-01", "Achat; fournitures", "F-1", "d:601:1 234,50:stylo&#10;rouge|c:401:1234.50:")
                                + entry("2024-02-02", "Supprimée", "F-2", "d:601:1|c:401:1", "deleted")
                                + entry("2024-02-03", "Vide", "F-3", ""))
          + talTestSigJournal(entry("2024-06-30", "Solde", "S", "d:13:-5|c:7:-5")));
    const wxString path = tempDir() + "/export.csv";
    host->saveAnswers.push_back(path);
    accounting->exportEcritures();
    EXPECT_EQ(talTestReadFile(path),
              "01/02/2024;601;1234.50;d;;\"Achat; fournitures\";F-1;Achats;stylo rouge;F-1;1;01/02/2024;L1;;;;\n"
              "01/02/2024;401;1234.50;c;;\"Achat; fournitures\";F-1;Achats;;F-1;1;01/02/2024;L1;;;;\n"
              "30/06/2024;13;-5;d;;Solde;S;Journal des Soldes Significatifs de Gestion;;S;2;30/06/2024;L1;;;;\n"
              "30/06/2024;7;-5;c;;Solde;S;Journal des Soldes Significatifs de Gestion;;S;2;30/06/2024;L1;;;;\n");
    ASSERT_EQ(host->messages.size(), 1u);

    // What the export wrote reads back through the import as the same entries.
    const wxString exported = wxString::FromUTF8(talTestReadFile(path).c_str());
    talReadRows back = readRows(exported, talImportLayout::talliro, ';');
    ASSERT_EQ(back.rows.size(), 4u);
    EXPECT_EQ(back.rows[0].size(), 17u);
    EXPECT_EQ(back.rows[0][5], "Achat; fournitures");
    talImportBuild build = talImportText(exported, talImportLayout::talliro, ';', nullptr, back);
    EXPECT_EQ(build.entries.size(), 2u);
    EXPECT_TRUE(build.refused.empty());
    ASSERT_FALSE(build.entries.empty());
    EXPECT_EQ(build.entries[0].getMouvements()[0].getLabel(), "stylo rouge");

    host->saveAnswers.push_back(tempDir() + "/missing-folder/export.csv");
    accounting->exportEcritures();
    EXPECT_TRUE(log().contains(wxString::FromUTF8("Impossible d'exporter les écritures comptables.")));
}

namespace {

// An entry of the document with every text an entry and its lines keep.
// lines: "d:601:100:label:reference:lettering:due day:tag tag" items joined by "|".
wxString wholeEntry(const wxString& day, const wxString& recorded, const wxString& description,
                    const wxString& reference, const wxString& lettering, const wxString& lines)
{
    wxString text = "<article code=\"" + reference + "\" libelle=\"" + description + "\" lettrage=\"" + lettering
                    + "\" deleted=\"false\" recordDate=\"" + recorded + " 00:00:00:000\" valueDate=\"" + day
                    + " 00:00:00:000\" validated=\"false\" expanded=\"false\">";
    for (const wxString& line : wxSplit(lines, '|', 0)) {
        const wxArrayString p = wxSplit(line, ':', 0);
        text << "<mouvement label=\"" << p[3] << "\" reference=\"" << p[4] << "\" lettrage=\"" << p[5]
             << "\" echeance=\"" << (p[6].empty() ? wxString() : p[6] + " 00:00:00:000") << "\" deleted=\"false\" type=\""
             << (p[0] == "d" ? "debit" : "credit") << "\" number=\"" << p[1] << "\" value=\"" << p[2] << "\">";
        if (!p[7].empty()) {
            text << "<attributs>";
            for (const wxString& tag : wxSplit(p[7], ' ', 0))
                text << "<attribut value=\"" << tag << "\"/>";
            text << "</attributs>";
        }
        text << "</mouvement>";
    }
    return text + "</article>";
}

// Everything the document keeps of an entry, as its element says it, but for
// the validation flag (an imported entry is a new one) and whether the page
// shows its lines.
wxString wholeText(const wxXmlNode* node)
{
    wxString text = node->GetName();
    for (const wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext())
        if (a->GetName() != "validated" && a->GetName() != "expanded")
            text << ' ' << a->GetName() << "=" << a->GetValue();
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
        text << " [" << wholeText(child) << "]";
    return text;
}

}   // namespace

// The CSV round trip gives each entry back whole: entries without reference on
// one day in one journal stay apart, and the record date, the lettering, the
// lines' references, lettering, due dates and tags come back.
TEST_F(talExchangeTest, TheCsvRoundTripGivesBackEachEntryWhole)
{
    const wxString achats =
        wholeEntry("2024-02-01", "2024-02-03", "Fournitures; papeterie", "", "AB",
                   "d:601:1234.5:stylo &quot;bleu&quot;:F-12:L7:2024-03-15:virement|c:401:1234.5:=1+2:@x:-L::reevaluation virement")
        + wholeEntry("2024-02-01", "2024-02-01", "Fournitures; papeterie", "", "",
                     "d:601:10:::::|c:521:10:::::")
        + wholeEntry("2024-02-01", "2024-01-31", "Autre", "", "", "d:601:7:a;b:::2024-02-28:|c:521:7:::::");
    const wxString banque = wholeEntry("2024-02-01", "2024-02-01", "Fournitures; papeterie", "", "",
                                       "d:601:10:::::|c:521:10:::::");
    start(journal("Achats", achats) + journal("Banque", banque));
    std::vector<wxString> before;
    for (talJournalPage* p : accounting->getJournal()->getPages())
        if (const auto written = talWrittenEntries(p->getData()))
            for (const wxXmlNode* node = written->GetRoot()->GetChildren(); node; node = node->GetNext())
                before.push_back(p->getName() + ": " + wholeText(node));
    ASSERT_EQ(before.size(), 4u);
    const wxString path = tempDir() + "/book.csv";
    host->saveAnswers.push_back(path);
    accounting->exportEcritures();

    start(journal("Achats") + journal("Banque"));
    host->openAnswers.push_back(wxArrayString(1, path));
    host->separatorAnswers.push_back(';');
    accounting->importEcritures("talliro");
    std::vector<wxString> after;
    for (talJournalPage* p : accounting->getJournal()->getPages())
        if (const auto written = talWrittenEntries(p->getData()))
            for (const wxXmlNode* node = written->GetRoot()->GetChildren(); node; node = node->GetNext())
                after.push_back(p->getName() + ": " + wholeText(node));
    EXPECT_EQ(after, before) << (host->messages.empty() ? wxString() : host->messages[0]);
}

// The book's own export imported back would put every entry in twice: the
// import finds every row in the book and stores nothing unless the user says
// they are real repeats (« Non » the default). A row that differs by an amount,
// a day or a piece is new; one in another journal is held all the same; the
// question counts both and names the new ones, « Non » (and no answer)
// importing nothing and « Oui » only the new ones.
TEST_F(talExchangeTest, EntriesAlreadyInTheBookAreNotImportedAgain)
{
    const wxString achats = entry("2024-02-01", "Achat", "F-1", "d:601:100|c:401:100")
                            + entry("2024-02-02", "Achat", "F-2", "d:601:40|d:601:60|c:401:100");
    start(journal("Achats", achats) + journal("Banque"));
    const auto before = balances();
    const wxString path = tempDir() + "/book.csv";
    host->saveAnswers.push_back(path);
    accounting->exportEcritures();
    start(journal("Achats", achats) + journal("Banque"));
    host->openAnswers.push_back(wxArrayString(1, path));
    host->separatorAnswers.push_back(';');
    accounting->importEcritures("talliro");
    // The file, then whether its rows are real repeats.
    ASSERT_EQ(host->questions.size(), 2u) << host->questions.back();
    EXPECT_TRUE(host->questions[1].Contains(wxString::FromUTF8("5 ligne(s) de « book.csv » sont déjà dans le document")))
        << host->questions[1];
    EXPECT_TRUE(host->questions[1].Contains(wxString::FromUTF8("ligne 3 : 02/02/2024, pièce F-2, 601 débit 40, « Achat »")))
        << host->questions[1];
    ASSERT_EQ(host->messages.size(), 1u);
    EXPECT_TRUE(host->messages[0].Contains(wxString::FromUTF8("5 ligne(s) déjà dans le document, non importée(s) à "
                                                              "nouveau.")))
        << host->messages[0];
    EXPECT_EQ(page("Achats")->getData().getArticles().size(), 2u);
    EXPECT_EQ(balances(), before);
    EXPECT_EQ(host->modified, 0);

    // Only what is the same counts: the same piece on another day or for another
    // amount is new; lines in another order, or another journal, are the same;
    // the file's F-1 twice is the book's once and a new one.
    const wxString other = tempDir() + "/other.csv";
    talTestWriteFile(other, "01/02/2024;601;100;d;;Achat;F-1;Achats\n01/02/2024;401;100;c;;Achat;F-1;Achats\n"
                            "02/02/2024;401;100;c;;Achat;F-2;Achats\n02/02/2024;601;60;d;;Achat;F-2;Achats\n"
                            "02/02/2024;601;40;d;;Achat;F-2;Achats\n"
                            "03/02/2024;601;100;d;;Achat;F-1;Achats\n03/02/2024;401;100;c;;Achat;F-1;Achats\n"
                            "01/02/2024;601;100;d;;Achat;F-1;Banque\n01/02/2024;401;100;c;;Achat;F-1;Banque\n"
                            "01/02/2024;601;101;d;;Achat;F-3;Achats\n01/02/2024;401;101;c;;Achat;F-3;Achats\n");
    for (const int answer : {0, wxNO, wxYES}) {
        SCOPED_TRACE(answer);
        start(journal("Achats", achats) + journal("Banque"));
        host->openAnswers.push_back(wxArrayString(1, other));
        host->separatorAnswers.push_back(';');
        if (answer != 0)
            host->yesNoAnswers.push_back(answer);
        accounting->importEcritures("talliro");
        // The new rows, then (after « Oui ») the held ones.
        ASSERT_EQ(host->questions.size(), answer == wxYES ? 3u : 2u);
        EXPECT_TRUE(host->questions[1].Contains(wxString::FromUTF8("5 ligne(s) sur 11 de « other.csv » sont déjà dans "
                                                                   "le document")))
            << host->questions[1];
        EXPECT_TRUE(host->questions[1].Contains(wxString::FromUTF8("6 n'y sont pas"))) << host->questions[1];
        EXPECT_TRUE(host->questions[1].Contains(wxString::FromUTF8("ligne 10 : 01/02/2024, pièce F-3, 601 débit 101")))
            << host->questions[1];
        EXPECT_EQ(page("Achats")->getData().getArticles().size(), answer == wxYES ? 4u : 2u);
        EXPECT_EQ(page("Banque")->getData().getArticles().size(), answer == wxYES ? 1u : 0u);
        if (answer != wxYES) {
            EXPECT_EQ(balances(), before);
        }
    }
}

// A book whose entries carry no piece number comes back entry by entry, not
// grouped by day (300 entries on 5 days once came back as 5).
TEST_F(talExchangeTest, EntriesWithoutPieceNumbersComeBackOneByOne)
{
    wxString body;
    for (int e = 0; e < 300; ++e)
        body << entry(wxString::Format("2024-02-0%d", 1 + e % 5), "Vente", "", wxString::Format("d:521:%d|c:701:%d", e + 1, e + 1));
    start(journal("Ventes", body));
    const auto before = balances();
    const wxString path = tempDir() + "/book.csv";
    host->saveAnswers.push_back(path);
    accounting->exportEcritures();
    start(journal("Ventes"));
    host->openAnswers.push_back(wxArrayString(1, path));
    host->separatorAnswers.push_back(';');
    accounting->importEcritures("talliro");
    EXPECT_EQ(page("Ventes")->getData().getArticles().size(), 300u);
    EXPECT_EQ(balances(), before);

    // A file written before entries were numbered is grouped as it always was.
    const wxString older = tempDir() + "/older.csv";
    talTestWriteFile(older, "01/02/2024;521;5;d;;Vente;;Ventes;;;\n01/02/2024;701;5;c;;Vente;;Ventes;;;\n"
                            "01/02/2024;521;6;d;;Vente;;Ventes;;;\n01/02/2024;701;6;c;;Vente;;Ventes;;;\n");
    start(journal("Ventes"));
    host->openAnswers.push_back(wxArrayString(1, older));
    host->separatorAnswers.push_back(';');
    accounting->importEcritures("talliro");
    ASSERT_EQ(page("Ventes")->getData().getArticles().size(), 1u);
    EXPECT_EQ(page("Ventes")->getData().getArticles()[0].getMouvements().size(), 4u);
}

// The journals the file names and the book lacks are asked about once, with how
// many and the first few: Yes makes them for their entries (one whose entries
// are all refused is not made, nor asked about), No puts their entries in the
// imports journal, Cancel imports nothing.
TEST_F(talExchangeTest, TheImportAsksOnceBeforeMakingTheJournalsTheFileNames)
{
    const wxString dir = tempDir();
    talTestWriteFile(dir + "/autre-logiciel.csv",
                     "01/02/2024;701;100;c;;Vente;V1;VT\n01/02/2024;521;100;d;;Vente;V1;VT\n"
                     "02/02/2024;601;50;d;;Achat;A1;HA\n02/02/2024;521;50;c;;Achat;A1;HA\n"
                     "03/02/2024;601;7;d;;Achat;A2;Achats\n03/02/2024;521;7;c;;Achat;A2;Achats\n"
                     "04/02/2024;601;9;d;;Faux;O1;OD\n04/02/2024;521;x;c;;Faux;O1;OD\n");
    struct Case {
        int answer;
        std::size_t vt, ha, achats, imports;   // entries per journal (npos: no such journal)
        const char* summary;
    } cases[] = {
        {wxYES, 1, 1, 1, std::string::npos,
         "3 écriture(s) importée(s).\n2 journal(aux) créé(s) pour ses écritures : « VT », « HA ».\n"},
        {wxNO, std::string::npos, std::string::npos, 1, 2,
         "3 écriture(s) importée(s).\n1 journal(aux) créé(s) pour ses écritures : « Journal des imports ».\n"},
        {wxCANCEL, std::string::npos, std::string::npos, 0, std::string::npos,
         "Importation annulée : aucune écriture de ce fichier n'a été importée."},
    };
    auto entriesOf = [&](const char* name) {
        talJournalPage* found = page(name);
        return found ? found->getData().getArticles().size() : std::string::npos;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        start(journal("Achats"));
        host->openAnswers.push_back(wxArrayString(1, dir + "/autre-logiciel.csv"));
        host->separatorAnswers.push_back(';');
        host->yesNoAnswers.push_back(c.answer);
        accounting->importEcritures("talliro");
        // The file dialog, then the one question.
        ASSERT_EQ(host->questions.size(), 2u) << c.answer;
        EXPECT_TRUE(host->questions[1].Contains(
            wxString::FromUTF8("range ses écritures dans 2 journal(aux) que le document n'a pas : « VT », « HA ».")))
            << host->questions[1];
        EXPECT_EQ(entriesOf("VT"), c.vt) << c.answer;
        EXPECT_EQ(entriesOf("HA"), c.ha) << c.answer;
        EXPECT_EQ(entriesOf("Achats"), c.achats) << c.answer;
        EXPECT_EQ(entriesOf("Journal des imports"), c.imports) << c.answer;
        EXPECT_EQ(page("OD"), nullptr);
        ASSERT_EQ(host->messages.size(), 1u);
        const wxString& summary = host->messages[0];
        EXPECT_TRUE(summary.Contains(wxString::FromUTF8(c.summary))) << summary;
        EXPECT_FALSE(summary.Contains(wxString::FromUTF8("« OD »"))) << summary;
        if (c.answer == wxCANCEL)
            continue;
        // The same file again, the other answer on its journals: its entries are
        // where they went, in whichever journal; nothing is new, nothing comes in
        // and nothing is asked (no journal made either).
        host->questions.clear();
        host->messages.clear();
        host->openAnswers.push_back(wxArrayString(1, dir + "/autre-logiciel.csv"));
        host->separatorAnswers.push_back(';');
        host->yesNoAnswers = {wxNO, c.answer == wxYES ? wxNO : wxYES};
        accounting->importEcritures("talliro");
        // The file, then whether its rows are real repeats: « Non ».
        ASSERT_EQ(host->questions.size(), 2u) << host->questions.back();
        EXPECT_TRUE(host->questions[1].Contains(wxString::FromUTF8("opérations répétées"))) << host->questions[1];
        ASSERT_EQ(host->messages.size(), 1u);
        EXPECT_TRUE(host->messages[0].Contains(wxString::FromUTF8("0 écriture(s) importée(s).\n"))) << host->messages[0];
        EXPECT_TRUE(host->messages[0].Contains(wxString::FromUTF8("6 ligne(s) déjà dans le document, non importée(s) "
                                                                  "à nouveau.")))
            << host->messages[0];
        EXPECT_EQ(entriesOf("VT"), c.vt);
        EXPECT_EQ(entriesOf("HA"), c.ha);
        EXPECT_EQ(entriesOf("Journal des imports"), c.imports);
    }

    // A shifted column: a journal per entry. One question, naming a few.
    std::string shifted;
    for (int i = 0; i < 300; ++i)
        shifted += "05/02/2024;601;1;d;;Achat;P" + std::to_string(i) + ";J" + std::to_string(i) + "\n05/02/2024;521;1;c;;Achat;P"
                   + std::to_string(i) + ";J" + std::to_string(i) + "\n";
    talTestWriteFile(dir + "/decale.csv", shifted);
    for (int answer : {wxYES, wxNO}) {
        start(journal("Achats"));
        host->openAnswers.push_back(wxArrayString(1, dir + "/decale.csv"));
        host->separatorAnswers.push_back(';');
        host->yesNoAnswers.push_back(answer);
        accounting->importEcritures("talliro");
        ASSERT_EQ(host->questions.size(), 2u);
        EXPECT_TRUE(host->questions[1].Contains(
            wxString::FromUTF8("dans 300 journal(aux) que le document n'a pas : « J0 », « J1 », « J2 », « J3 », « J4 » "
                               "et 295 autre(s).")))
            << host->questions[1];
        EXPECT_EQ(entriesOf("J299"), answer == wxYES ? 1u : std::string::npos);
        EXPECT_EQ(entriesOf("Journal des imports"), answer == wxYES ? std::string::npos : 300u);
        ASSERT_EQ(host->messages.size(), 1u);
        EXPECT_LT(host->messages[0].Freq('\n'), 10u) << host->messages[0];
    }
}

// A large amount beside a small one leaves no cent behind: the balances add
// the amounts as the decimals they were written as.
TEST_F(talExchangeTest, LargeAmountsLeaveNoCentBehindInTheBalances)
{
    talPrecisionDecimale = 2;
    start(journal("Banque", entry("2024-02-01", "Frais", "F1", "d:521:0.05|c:701:0.05")
                                + entry("2024-02-02", "Gros", "G1", "d:521:999999999999999|c:701:999999999999999")
                                + entry("2024-02-03", "Annulation", "G2", "c:521:999999999999999|d:701:999999999999999")));
    const auto after = balances();
    EXPECT_EQ(after.at("521"), "0.05");
    EXPECT_EQ(after.at("701"), "-0.05");
    for (talAccount* account : accounting->getGrandLivre()->getAccounts()[0]) {
        if (account->getNumber() != "521")
            continue;
        // The trial balance's figures and the statements' totals alike.
        double initial = 0, final = 0, debit = 0, credit = 0;
        account->getBalance(wxArrayString(), &initial, &final, &debit, &credit);
        EXPECT_EQ(final, 0.05);
        talYearTotals totals;
        ASSERT_TRUE(account->getYearTotals(0, totals));
        EXPECT_EQ(totals.balance, 0.05);
        EXPECT_EQ(account->getSoldeAsDouble(0, wxArrayString()), 0.05);
    }
}

// What every export writes shows as text in a spreadsheet, never as a formula:
// the FEC in both its forms and the entries' CSV, each cell as a spreadsheet
// splits the line.
TEST_F(talExchangeTest, NoTextOfTheExportsIsTakenForAFormula)
{
    start(journal("=J", wholeEntry("2024-03-01", "2024-03-01", "=1+2", "+33 6 12", "-L", "d:601:10:@SOMME(A1):=HYPERLINK(x):-1::|c:521:10:x;=1+2::::")));
    host->openingRows = [](std::size_t&, wxChar, wxString&) { return true; };
    const wxString dir = tempDir();
    const auto cellsOf = [](const std::string& bytes, wxChar separator, bool quoted) {
        std::vector<wxString> cells;
        for (const wxString& line : wxSplit(wxString::FromUTF8(bytes.c_str()), '\n', 0)) {
            const wxArrayString fields = quoted ? talSplitCsvLine(line, separator, talBackslash::plain)
                                                : wxSplit(line, separator, 0);
            cells.insert(cells.end(), fields.begin(), fields.end());
        }
        return cells;
    };
    host->saveAnswers.push_back(dir + "/fec.csv");
    accounting->exportFEC();
    host->saveAnswers.push_back(dir + "/fec.txt");
    accounting->exportFEC();
    host->saveAnswers.push_back(dir + "/ecritures.csv");
    accounting->exportEcritures();
    const struct {
        const char* file;
        wxChar separator;
        bool quoted;
        std::size_t skip;   // bytes before the text
    } files[] = {{"fec.csv", ';', false, 3}, {"fec.txt", '\t', false, 0}, {"ecritures.csv", ';', true, 0}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        const std::string bytes = talTestReadFile(dir + "/" + f.file).substr(f.skip);
        const std::vector<wxString> cells = cellsOf(bytes, f.separator, f.quoted);
        std::size_t guarded = 0;
        for (const wxString& cell : cells) {
            const bool formula = !cell.empty() && wxString("=+-@").Find(cell[0]) != wxNOT_FOUND;
            EXPECT_FALSE(formula && talCsvGuarded(cell) != cell) << "runs as a formula: " << cell;
            guarded += cell.StartsWith("'") ? 1 : 0;
        }
        EXPECT_GE(guarded, 5u);
    }
}

TEST_F(talExchangeTest, TheFecNumbersEveryRowAndKeepsToTheFiscalYear)
{
    start(journal("A", entry("2024-03-01", "Achat", "F1", "d:601:10|c:401:10")
                           + entry("2023-12-31", "Avant", "F0", "d:601:1|c:401:1"))
          + journal("B", entry("2024-12-31", "Dernier", "", "d:521:1.5|c:701:1|c:443:0.5")
                             + entry("2025-01-01", "Suivant", "F9", "d:521:1|c:701:1"))
          + talTestSigJournal(entry("2024-12-31", "Solde", "S", "d:13:5|c:7:5")));
    talTheEnterpriseID = "SN-0001";
    host->openingRows = [](std::size_t& counter, wxChar separator, wxString& rows) {
        for (int i = 0; i < 4; ++i) {
            ++counter;
            rows << "REPORT" << separator << counter << '\n';
        }
        return true;
    };
    const wxString path = tempDir() + "/fec.csv";
    host->saveAnswers.push_back(path);
    const wxDateTime shownEnd = talUserLimitDate;
    accounting->exportFEC();

    // The file is the whole year's; the period shown stays as it was.
    EXPECT_TRUE(talUserLimitDate.IsSameDate(shownEnd)) << talUserLimitDate.FormatISODate();
    EXPECT_TRUE(host->questions.back().EndsWith("|FEC_SN-0001_20241231"));
    const std::string bytes = talTestReadFile(path);
    ASSERT_EQ(bytes.substr(0, 3), "\xEF\xBB\xBF");
    const wxArrayString lines = wxSplit(wxString::FromUTF8(bytes.substr(3).c_str()), '\n', 0);
    ASSERT_EQ(lines.size(), 11u);   // header, 4 opening rows, 5 journal rows, the empty end
    EXPECT_EQ(lines[0], "CodeJournal;LibJournal;NumEcriture;DateEcriture;NumCompte;LibCompte;NumCompteAux;"
                        "LibCompteAux;RefPiece;DatePiece;LibEcriture;Montant;Sens;LetEcriture;DateLetEcriture;"
                        "DateValid;MontDevise;CodeDevise");
    EXPECT_EQ(lines[1], "REPORT;6");
    EXPECT_EQ(lines[4], "REPORT;9");
    EXPECT_EQ(lines[5], "A;A;1;20240301;601;;;;F1;20240301;Achat;10;D;L1;;20240301;;");
    EXPECT_EQ(lines[6], "A;A;2;20240301;401;;;;F1;20240301;Achat;10;C;L1;;20240301;;");
    // No reference: the description; amounts with a decimal comma.
    EXPECT_EQ(lines[7], "B;B;3;20241231;521;;;;Dernier;20241231;Dernier;1,5;D;L1;;20241231;;");
    EXPECT_EQ(lines[9], "B;B;5;20241231;443;;;;Dernier;20241231;Dernier;0,5;C;L1;;20241231;;");
    EXPECT_TRUE(lines[10].empty());
    for (std::size_t i = 5; i < 10; ++i)
        EXPECT_EQ(wxSplit(lines[i], ';', 0).size(), 18u) << lines[i];
}

// The SIG journal is the one its element marks: the entries of a journal of
// the user's named « SIG » (an older book may hold one) are in the FEC, the
// SIG journal's closing entries are not.
TEST_F(talExchangeTest, AJournalOfTheUsersNamedSigIsInTheFec)
{
    start(journal("SIG", entry("2024-03-01", "Achat", "F1", "d:601:10|c:401:10"))
          + talTestSigJournal(entry("2024-12-31", "Solde", "S", "d:13:5|c:7:5")));
    host->openingRows = [](std::size_t&, wxChar, wxString&) { return true; };
    const wxString path = tempDir() + "/fec.csv";
    host->saveAnswers.push_back(path);
    accounting->exportFEC();
    const wxString text = wxString::FromUTF8(talTestReadFile(path).substr(3).c_str());
    EXPECT_TRUE(text.Contains("\nSIG;SIG;1;20240301;601;")) << text;
    EXPECT_TRUE(text.Contains("\nSIG;SIG;2;20240301;401;")) << text;
    EXPECT_FALSE(text.Contains("Solde")) << text;
}

TEST_F(talExchangeTest, TheFecVariantFollowsThePathAndNeverLeavesAHalfFile)
{
    start(journal(wxString::FromUTF8("Opérations"),
                  entry("2024-03-01", wxString::FromUTF8("Réglé&#9;par chèque → banque"), "R1", "d:601:10|c:521:10")));
    host->openingRows = [](std::size_t&, wxChar, wxString&) { return true; };
    const wxString dir = tempDir();

    host->saveAnswers.push_back(dir + "/fec.txt");
    accounting->exportFEC();
    const std::string tab = talTestReadFile(dir + "/fec.txt");
    EXPECT_EQ(tab.substr(0, 12), "CodeJournal\t");
    // Windows-1252 bytes: "é" is E9; the arrow it lacks is "?"; the tab inside the description a blank.
    EXPECT_NE(tab.find("Op\xE9rations\tOp\xE9rations\t1\t"), std::string::npos);
    EXPECT_NE(tab.find("R\xE9gl\xE9 par ch\xE8que ? banque"), std::string::npos);
    EXPECT_TRUE(log().contains("Windows-1252"));

    host->saveAnswers.push_back(dir + "/FEC.CSV");
    accounting->exportFEC();
    EXPECT_EQ(talTestReadFile(dir + "/FEC.CSV").substr(0, 12), "CodeJournal\t");

    // Cancelled: no file; the trial balance's rows stopped: no file either.
    accounting->exportFEC();
    host->openingRows = [](std::size_t&, wxChar, wxString&) { return false; };
    host->saveAnswers.push_back(dir + "/stopped.csv");
    accounting->exportFEC();
    EXPECT_FALSE(wxFileName::FileExists(dir + "/stopped.csv"));
}

// An export to a name that shows no regular file (a named pipe, a character
// device) is refused with its reason: the node stays as it was, never replaced
// by a file nor written into, and the user is told nothing was exported.
TEST_F(talExchangeTest, AnExportToANodeThatIsNoRegularFileIsRefusedAndLeavesIt)
{
    start(journal("Achats", entry("2024-02-01", "Achat", "F-1", "d:601:10|c:401:10")));
    host->openingRows = [](std::size_t&, wxChar, wxString&) { return true; };
    const struct {
        const char* name;
        void (talAccounting::*run)();
        const char* file;
    } exports[] = {
        {"entries", &talAccounting::exportEcritures, "ecritures.csv"},
        {"FEC", &talAccounting::exportFEC, "FEC.txt"},
    };
    for (const auto& e : exports) {
        const wxString path = tempDir() + "/" + e.file;
        talForEachNode(path, [&](talNodeKind kind, const talNodeIdentity& before) {
            SCOPED_TRACE(std::string(e.name) + " to a " + talNodeKindName(kind));
            host->saveAnswers.push_back(path);
            host->messages.clear();
            log().clear();
            (accounting.get()->*e.run)();
            EXPECT_TRUE(talIdentityOf(path) == before) << "the node was replaced";
            EXPECT_TRUE(log().contains(wxString::FromUTF8("ce n'est pas un fichier ordinaire")));
            EXPECT_TRUE(log().has(wxString::FromUTF8("Impossible d'exporter les écritures comptables."), wxLOG_Error));
            EXPECT_TRUE(host->messages.empty()) << "an export said done";
        });
    }
}

TEST_F(talExchangeTest, ABookExportedAndImportedIntoAnEmptyCopyHasTheSameBalances)
{
    // A generated book: 10 000 balanced entries of two to five lines over four journals.
    std::mt19937 random(42);
    const char* accounts[] = {"601", "401", "521", "701", "13"};
    const char* names[] = {"Achats", "Ventes", "Banque", "Caisse"};
    wxString journals[4];
    for (int e = 0; e < 10000; ++e) {
        const int lines = 2 + static_cast<int>(random() % 4);
        wxString items;
        long total = 0;
        for (int l = 0; l + 1 < lines; ++l) {
            const long cents = 1 + static_cast<long>(random() % 1000000);
            total += cents;
            items << "d:" << accounts[random() % 5] << ":" << wxString::Format("%ld.%02ld", cents / 100, cents % 100)
                  << "|";
        }
        items << "c:" << accounts[random() % 5] << ":" << wxString::Format("%ld.%02ld", total / 100, total % 100);
        const wxDateTime day = wxDateTime(1, wxDateTime::Jan, 2024).Add(wxDateSpan::Days(static_cast<int>(random() % 180)));
        journals[e % 4] << entry(day.Format("%Y-%m-%d"), wxString::Format("Op %d", e), wxString::Format("P%d", e), items);
    }
    wxString all;
    for (int j = 0; j < 4; ++j)
        all << journal(names[j], journals[j]);
    start(all);
    const auto before = balances();
    const wxString path = tempDir() + "/book.csv";
    host->saveAnswers.push_back(path);
    accounting->exportEcritures();

    wxString empty;
    for (const char* name : names)
        empty << journal(name);
    start(empty);
    host->openAnswers.push_back(wxArrayString(1, path));
    host->separatorAnswers.push_back(';');
    accounting->importEcritures("talliro");
    std::size_t imported = 0;
    for (talJournalPage* p : accounting->getJournal()->getPages())
        imported += p->getData().getArticles().size();
    EXPECT_EQ(imported, 10000u) << (host->messages.empty() ? wxString() : host->messages[0]);
    EXPECT_EQ(balances(), before);
}

}   // namespace

// An imported amount is stored as documents store amounts (C notation, "%.15g"),
// not as the file wrote it: grouping blanks, a comma, a bare point or a sign go.
TEST_F(talExchangeTest, AnImportedAmountIsStoredAsDocumentsStoreAmounts)
{
    const struct {
        const wchar_t* typed;
        const char* stored;
    } cases[] = {
        {L"1 234,5", "1234.5"}, {L"1\u202F234,50", "1234.5"}, {L"1\u00A0000", "1000"},
        {L".5", "0.5"},         {L"+7", "7"},                 {L"1e3", "1000"},
        {L"-0", "0"},
    };
    talPrecisionDecimale = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString(c.typed));
        talImportBuild build = importRows({fields(wxString(L"01/02/2024|601|") + c.typed + "|d|l|E|P1|J"),
                                           fields(wxString(L"01/02/2024|521|") + c.typed + "|c|l|E|P1|J")});
        ASSERT_EQ(build.entries.size(), 1u);
        for (const auto& line : build.entries[0].getMouvements())
            EXPECT_EQ(line->getValue(), c.stored);
    }
}

// Entries dated after the book's last year add their year: the import asks, and
// leaves them out unless the user agrees, each of their rows listed. Those dated
// before its first day, which no page could show or delete, are always left out.
TEST_F(talExchangeTest, EntriesDatedOutsideTheFiscalYearsAreImportedOnlyWhenTheUserAgrees)
{
    const auto datesAsked = [&] {
        std::vector<wxString> asked;
        for (const wxString& question : host->questions)
            if (question.Contains("dernier exercice"))
                asked.push_back(question);
        return asked;
    };
    for (const int answer : {wxNO, wxYES}) {
        SCOPED_TRACE(answer == wxYES ? "agreed" : "refused");
        start(journal("Achats"));
        const wxString dir = tempDir();
        talTestWriteFile(dir + "/a.csv",
                         "15/03/2023;601;100;d;;Ancienne;P1;Achats\n"
                         "15/03/2023;401;100;c;;Ancienne;P1;Achats\n"
                         "10/02/2024;601;40;d;;Courante;P2;Achats\n"
                         "10/02/2024;401;40;c;;Courante;P2;Achats\n"
                         "05/01/2026;601;70;d;;Suivante;P3;Achats\n"
                         "05/01/2026;401;70;c;;Suivante;P3;Achats\n");
        host->openAnswers.push_back(wxArrayString(1, dir + "/a.csv"));
        host->separatorAnswers.push_back(';');
        host->yesNoAnswers = {answer};
        accounting->importEcritures("talliro");

        const std::vector<wxString> asked = datesAsked();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_TRUE(asked[0].Contains(wxString::FromUTF8("1 écriture(s) de « a.csv » sont datées après le dernier "
                                                         "exercice du document")))
            << asked[0];
        const auto& stored = page("Achats")->getData().getArticles();
        ASSERT_EQ(stored.size(), answer == wxYES ? 2u : 1u);
        EXPECT_EQ(stored[0].getDescription(), "Courante");
        if (answer == wxYES) {
            EXPECT_EQ(stored[1].getDescription(), "Suivante");
        }
        ASSERT_EQ(host->messages.size(), 1u);
        const wxString& summary = host->messages[0];
        for (const char* line : {"ligne 1 : date antérieure au premier jour du document",
                                 "ligne 2 : date antérieure au premier jour du document"})
            EXPECT_TRUE(summary.Contains(wxString::FromUTF8(line))) << summary;
        EXPECT_EQ(summary.Contains(wxString::FromUTF8("ligne 5 : date hors des exercices du document")), answer == wxNO)
            << summary;
        // How to take the entries before the first day, as the voucher form says it.
        EXPECT_TRUE(summary.Contains(wxString::FromUTF8("Pour importer les écritures antérieures au premier jour du "
                                                        "document, datez d'abord la balance d'ouverture plus tôt (« "
                                                        "Balance d'ouverture »), puis importez à nouveau le fichier.")))
            << summary;
    }

    // A file whose entries all lie within the years asks nothing.
    start(journal("Achats"));
    const wxString dir = tempDir();
    talTestWriteFile(dir + "/b.csv", "10/02/2024;601;40;d;;Courante;P2;Achats\n10/02/2024;401;40;c;;Courante;P2;Achats\n");
    host->openAnswers.push_back(wxArrayString(1, dir + "/b.csv"));
    host->separatorAnswers.push_back(';');
    accounting->importEcritures("talliro");
    EXPECT_TRUE(datesAsked().empty());
    EXPECT_EQ(page("Achats")->getData().getArticles().size(), 1u);
}

// The held rule's work grows with the book and the file, not with their
// product, also when every row has the same day, account and amount (a
// cashier's sales without piece): at twice the rows, less than three times
// the steps.
TEST_F(talExchangeTest, FindingTheRowsTheBookHoldsTakesLinearWork)
{
    auto stepsFor = [&](int n) {
        wxString body;
        for (int e = 0; e < n; ++e)
            body << entry("2024-02-01", "Vente", "", "d:521:5|c:701:5");
        start(journal("Ventes", body));
        // The file holds the book's sales twice, and as many that differ by their account.
        wxString text;
        for (int e = 0; e < 2 * n; ++e)
            text << "01/02/2024;521;5;d;;Vente;;Ventes\n01/02/2024;701;5;c;;Vente;;Ventes\n";
        for (int e = 0; e < n; ++e)
            text << "01/02/2024;601;5;d;;Vente;;Ventes\n01/02/2024;521;5;c;;Vente;;Ventes\n";
        talImportRows read;
        talImportBook book;
        book.accounts = talVoucherAccounts(wxSplit("521 601 701", ' '), wxSplit("Banque Achats Ventes", ' '));
        const talImportBuild build = talImportText(text, talImportLayout::talliro, ';', nullptr, read, &book);
        const talHeldRows rows = talFindHeldRows(build, read, talShownJournals(*fso));
        EXPECT_EQ(rows.held, static_cast<std::size_t>(2 * n));
        EXPECT_EQ(rows.changed + rows.fresh, static_cast<std::size_t>(4 * n));
        return rows.steps;
    };
    const std::size_t small = stepsFor(500);
    const std::size_t large = stepsFor(1000);
    EXPECT_LT(large, 3 * small) << small << " " << large;
}

// The held rule over random books and files: exact copies of the book's
// entries (blanks around the piece and the description, the piece in another
// case, in another journal or none), repeats, subsets, supersets (a row added to
// an entry's piece and day, or new entries), rows of two entries regrouped under
// one piece, entries edited after their import (an account changed). Each row
// of the file is held when a line of the book not answering for another row has
// its day, piece, account, side, amount and description; a row that is not held
// but meets such a line on day, piece and amount is an entry changed since its
// import; the others are new. « Non » to the first question changes nothing;
// « Oui » to the new rows only adds to every account exactly the new rows
// (those of entries that still balance without the others); imported again,
// nothing of the file is new.
TEST_F(talExchangeTest, AFileAddsOnlyTheRowsTheBookDoesNotHold)
{
    struct Line {
        wxString account;
        bool debit;
        int amount;
    };
    struct Entry {
        int day;
        wxString piece;
        wxString description;
        std::vector<Line> lines;
        wxString journal;
    };
    struct Row {
        int day;
        wxString piece, description, account, journal;
        bool debit;
        int amount;
    };
    auto norm = [](wxString text, bool lower) {
        text.Trim(true).Trim(false);
        return lower ? text.Lower() : text;
    };
    std::mt19937 random(20261217);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const char* const debitAccounts[] = {"601", "411", "443"};
    auto newEntry = [&](int piece) {
        Entry e;
        e.day = 1 + pick(3);
        e.piece = piece < 0 ? wxString() : wxString::Format("P%d", piece);
        e.description = pick(2) ? "Achat" : "Eau";
        int sum = 0;
        for (int l = 0, n = 1 + pick(3); l < n; ++l) {
            const int amount = 100 * (1 + pick(3));
            e.lines.push_back({debitAccounts[pick(3)], true, amount});
            sum += amount;
        }
        e.lines.push_back({"521", false, sum});
        e.journal = pick(2) ? "Achats" : "Banque";
        return e;
    };
    const wxString dir = tempDir();
    // Rounds with held and new rows, changed rows, new rows that do not balance
    // alone, a file wholly held, more than twenty new rows.
    int seen[5] = {0, 0, 0, 0, 0};
    for (int round = 0; round < 80; ++round) {
        SCOPED_TRACE(round);
        // The book: a few entries, some without piece, some sharing a piece and a day.
        std::vector<Entry> book;
        for (int i = 0, n = 1 + pick(5); i < n; ++i) {
            book.push_back(newEntry(pick(4) == 0 ? -1 : pick(4)));
            if (pick(4) == 0) {
                Entry twin = newEntry(-1);
                twin.day = book.back().day;
                twin.piece = book.back().piece;
                twin.description = book.back().description;
                twin.journal = book.back().journal == "Achats" ? "Banque" : "Achats";
                book.push_back(twin);
            }
        }
        // The file, entry by entry.
        std::vector<Row> rows;
        auto write = [&](const Entry& e, bool blanks, const wxString& journalName) {
            for (const Line& l : e.lines)
                rows.push_back({e.day, blanks ? "  " + e.piece.Lower() + " " : e.piece,
                                blanks ? " " + e.description + "  " : e.description, l.account, journalName, l.debit,
                                l.amount});
        };
        for (const Entry& e : book) {
            const int mode = pick(7);
            const wxString journalName = pick(3) == 0 ? wxString() : pick(2) ? e.journal : wxString("Achats");
            if (mode == 0)
                continue;   // a subset
            Entry copy = e;
            if (mode == 3)
                copy.lines[0].account = copy.lines[0].account == "601" ? "411" : "601";   // edited after import
            if (mode == 4) {
                // The statement again with one more row: fees on the same piece and day.
                copy.lines.push_back({"445", true, 5});
                copy.lines.push_back({"521", false, 5});
            }
            write(copy, mode == 2, journalName);
            if (mode == 5)
                write(copy, false, journalName);   // a repeat
        }
        for (int i = 0, n = round % 10 == 0 ? 9 : pick(3); i < n; ++i) {
            const Entry fresh = newEntry(10 + i);
            write(fresh, false, pick(2) ? wxString("Ventes") : wxString());
        }
        std::shuffle(rows.begin(), rows.end(), random);
        if (rows.empty())
            continue;

        // What the rule makes of each row: 0 held, 1 changed, 2 new.
        struct BookLine {
            int day;
            wxString piece, account, description;
            bool debit;
            int amount;
            bool taken;
        };
        std::vector<BookLine> bookLines;
        for (const Entry& e : book)
            for (const Line& l : e.lines)
                bookLines.push_back({e.day, norm(e.piece, true), l.account, e.description, l.debit, l.amount, false});
        std::vector<int> kind(rows.size(), 2);
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (BookLine& b : bookLines)
                if (!b.taken && b.day == rows[r].day && b.piece == norm(rows[r].piece, true)
                    && b.account == rows[r].account && b.debit == rows[r].debit && b.amount == rows[r].amount
                    && b.description == norm(rows[r].description, false)) {
                    b.taken = true;
                    kind[r] = 0;
                    break;
                }
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (BookLine& b : bookLines)
                if (kind[r] == 2 && !b.taken && b.day == rows[r].day && b.piece == norm(rows[r].piece, true)
                    && b.amount == rows[r].amount) {
                    b.taken = true;
                    kind[r] = 1;
                }
        std::size_t counts[3] = {0, 0, 0};
        for (int k : kind)
            ++counts[k];
        // The new rows by the entry they form (piece, journal and day); each one that balances comes in.
        std::map<wxString, std::vector<std::size_t>> groups;
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (kind[r] == 2)
                groups[wxString::Format("%d|", rows[r].day) + rows[r].piece + "|" + rows[r].journal].push_back(r);
        std::map<wxString, double> added;
        std::size_t unbalanced = 0;   // new rows of entries that do not balance without the others
        for (const auto& [key, members] : groups) {
            int sum = 0;
            for (std::size_t r : members)
                sum += rows[r].debit ? rows[r].amount : -rows[r].amount;
            unbalanced += sum != 0 ? members.size() : 0;
            if (sum != 0)
                continue;
            for (std::size_t r : members)
                added[rows[r].account] += rows[r].debit ? rows[r].amount : -rows[r].amount;
        }

        wxString file;
        for (const Row& r : rows)
            file << wxString::Format("%02d/02/2024;", r.day) << r.account << ";" << r.amount << ";"
                 << (r.debit ? "d" : "c") << ";;" << r.description << ";" << r.piece << ";" << r.journal << "\n";
        const wxString path = dir + wxString::Format("/file%d.csv", round);
        talTestWriteFile(path, std::string(file.utf8_str()));
        wxString achats;
        wxString banque;
        for (const Entry& e : book) {
            wxString lines;
            for (const Line& l : e.lines)
                lines << (lines.empty() ? "" : "|") << (l.debit ? "d:" : "c:") << l.account << ":" << l.amount;
            (e.journal == "Achats" ? achats : banque)
                += entry(wxString::Format("2024-02-%02d", e.day), e.description, e.piece, lines);
        }
        const std::size_t held = counts[0] + counts[1];
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(yes);
            start(journal("Achats", achats) + journal("Banque", banque) + journal("Ventes"));
            const auto before = balances();
            auto import = [&](int answer) {
                host->questions.clear();
                host->messages.clear();
                host->openAnswers.push_back(wxArrayString(1, path));
                host->separatorAnswers.push_back(';');
                host->yesNoAnswers.clear();
                // The new rows (when some are held), then the changed ones and the held ones: « Non » to those.
                if (held > 0 && counts[2] > 0)
                    host->yesNoAnswers.push_back(answer);
                host->yesNoAnswers.push_back(wxNO);
                host->yesNoAnswers.push_back(wxNO);
                host->yesNoAnswers.push_back(wxYES);   // a journal the file names is made
                accounting->importEcritures("talliro");
            };
            import(yes ? wxYES : wxNO);
            const auto asked = [&](const char* words) {
                return std::count_if(host->questions.begin(), host->questions.end(),
                                     [&](const wxString& q) { return q.Contains(wxString::FromUTF8(words)); });
            };
            EXPECT_EQ(asked("n'y sont pas :"), held > 0 && counts[2] > 0 ? 1 : 0);
            EXPECT_EQ(asked("modifiée depuis son importation"), counts[1] > 0 && (counts[2] == 0 || yes) ? 1 : 0);
            EXPECT_EQ(asked("opérations répétées"), counts[0] > 0 && (counts[2] == 0 || yes) ? 1 : 0);
            // Each question names its rows: the first twenty, then how many more.
            for (const wxString& q : host->questions) {
                const std::size_t named = q.Contains("n'y sont pas :") ? counts[2]
                                          : q.Contains(wxString::FromUTF8("opérations répétées")) ? counts[0]
                                          : q.Contains(wxString::FromUTF8("depuis son importation")) ? counts[1]
                                                                                                    : 0;
                if (named == 0)
                    continue;
                std::size_t listed = 0;
                for (const wxString& line : wxSplit(q, '\n', 0))
                    listed += line.StartsWith("  ligne ") ? 1 : 0;
                EXPECT_EQ(listed, std::min<std::size_t>(named, 20)) << q;
                EXPECT_EQ(q.Contains(wxString::Format(wxString::FromUTF8("… et %zu autre(s)."), named - 20)), named > 20)
                    << q;
            }
            seen[0] += counts[0] > 0 && counts[2] > 0;
            seen[1] += counts[1] > 0;
            seen[2] += unbalanced > 0;
            seen[3] += held > 0 && counts[2] == 0;
            seen[4] += counts[2] > 20;
            if (held > 0 && counts[2] > 0) {
                const wxString expected = wxString::Format(wxString::FromUTF8("%zu ligne(s) sur %zu de « file%d.csv » "
                                                                              "sont déjà dans le document"),
                                                           held, rows.size(), round);
                EXPECT_EQ(asked(expected.utf8_str()), 1) << expected << "\n" << host->questions.back();
            }
            const bool taken = yes || held == 0 || counts[2] == 0;
            auto after = balances();
            std::map<wxString, double> expected;
            for (const auto& [account, balance] : before)
                expected[account] = std::atof(balance.utf8_str());
            if (taken)
                for (const auto& [account, amount] : added)
                    expected[account] += amount;
            for (const auto& [account, amount] : expected) {
                const auto found = after.find(account);
                EXPECT_EQ(found == after.end() ? 0.0 : std::atof(found->second.utf8_str()), amount) << account;
            }
            for (const auto& [account, balance] : after)
                EXPECT_TRUE(expected.count(account) > 0 || std::atof(balance.utf8_str()) == 0.0) << account;
            if (!taken) {
                EXPECT_EQ(host->modified, 0);
                continue;
            }
            // Again: nothing of the file is new but the rows refused, nothing changes on « Non ».
            import(wxNO);
            EXPECT_EQ(asked("n'y sont pas :"), unbalanced > 0 && unbalanced < rows.size() ? 1 : 0)
                << host->questions.back();
            EXPECT_EQ(balances(), after);
        }
    }
    for (int kind = 0; kind < 5; ++kind)
        EXPECT_GT(seen[kind], 0) << kind;
}
