// What the statements page says of a book beside its figures, on small books of
// every model under its own rules and chart: the alerts (a control that does
// not hold) name what the accountant can act on — the account with its title
// and balance, the entries or the kind of entry responsible — and a result of
// an earlier year still awaiting its allocation is a note, not a disagreement.
#include <map>
#include <vector>

#include <wx/regex.h>
#include <wx/xml/xml.h>

#include <gtest/gtest.h>

#include "core/talAmountFormat.h"
#include "core/talGlobals.h"
#include "core/talSystem.h"
#include "document/talFileFormat.h"
#include "reports/talReferenceManager.h"
#include "reports/talReportingData.h"
#include "talStatementBook.h"
#include "talTestEnv.h"

namespace {

struct Model {
    const char* code;
    const char* folder;
    const char* capital;   // what the opening cash is owed to
    const char* sale;      // a product of the year
    const char* purchase;  // a charge of the year
};

const Model kSN{"SYSCOHADA2017_SN", "syscohada2017/sn/", "1013", "7011", "6011"};
const Model kSMT{"SYSCOHADA2017_SMT", "syscohada2017/smt/", "1013", "7011", "6011"};
const Model kAOP{"SYCEBNL_AOP", "sycebnl/aop/", "1011", "701", "6011"};
const Model kPDA{"SYCEBNL_PDA", "sycebnl/pda/", "1621", "701", "6011"};

// "2024-03-01 D 4611 1500 C 1013 1500": an entry, its date then its lines.
void addEntries(talStatementBook& book, const std::vector<wxString>& entries)
{
    for (const wxString& text : entries) {
        const wxArrayString words = wxSplit(text, ' ');
        wxDateTime date;
        date.ParseISODate(words[0]);
        std::vector<talStatementBook::Line> lines;
        for (std::size_t i = 1; i + 2 < words.size(); i += 3)
            lines.push_back({words[i] == "D" ? TAL_MVT_DEBIT : TAL_MVT_CREDIT, words[i + 1], words[i + 2]});
        book.addEntry(date, wxString::FromUTF8("Écriture ") + words[0], lines);
    }
}

class talStatementAlertsTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        talPrecisionDecimale = 0;   // whole francs, as the books are kept
    }

    // The model's rules, and its chart as the book's (the titles the page names).
    void useModel(const Model& model)
    {
        m_model = &model;
        talCurrentSystem = talSystem("PLAN", model.code);
        const wxString folder = talTestSourceDir() + "/share/davove-res/" + model.folder;
        ASSERT_TRUE(m_fso.getFunc().Load(folder + "conf.xml"));
        ASSERT_TRUE(m_fso.getXmlDoc().Load(folder + "template.xml"));
    }

    // An opening balance on 31 December 2023 (or as given), the entries, the statements of 2024.
    void run(const std::vector<talStatementBook::Line>& opening, const std::vector<wxString>& entries,
             const wxDateTime& openingDate = wxDateTime(31, wxDateTime::Dec, 2023))
    {
        m_book = std::make_unique<talStatementBook>();
        m_book->setOpening(openingDate, opening);
        addEntries(*m_book, entries);
        m_book->post(wxDateTime(31, wxDateTime::Dec, 2024));
        ASSERT_TRUE(m_engine.init(&m_fso, &m_book->ledger(), false));
        log().clear();
        ASSERT_NE(talExportReporting(m_engine), nullptr);
        EXPECT_TRUE(log().empty()) << log().texts().front();
    }

    // A value as the reporting data prints it, C notation ("BZ.net").
    double value(const wxString& key)
    {
        wxString text = "__" + key.Lower() + "__";
        talFillReportingKeys(m_engine, text);
        double v = 0;
        EXPECT_TRUE(text.ToCDouble(&v)) << key << ": " << text;
        return v;
    }

    // Every alert of the page, as one text.
    wxString alerts() const
    {
        wxString all;
        for (const auto& failure : m_engine.closingControls())
            all << failure.text << "\n";
        return all;
    }

    static wxString amount(double v) { return talPrintDouble(v); }

    const Model* m_model = nullptr;
    talFileFormat m_fso;
    talReferenceManager m_engine;
    std::unique_ptr<talStatementBook> m_book;
};

// ---------------------------------------------------------------------------
// A result of an earlier year not yet allocated: the balance sheet's result line
// holds it beside the year's (the line reads 13 and the classes 6 to 8 of the
// earlier years), as the forms have it. The page says so in a note naming the
// year, the amount, where it sits and the entry that clears it; no alert. Once
// the allocation entry is booked, nothing is said.
struct Awaiting {
    const Model* model;
    const char* what;
    // The opening balance's lines beside the cash of 1 000 000 and the capital.
    std::vector<talStatementBook::Line> opening;
    // Entries of 2023 (a book opened on 1 January 2023), then of 2024.
    std::vector<wxString> entries;
    bool openedIn2023;
    // What the note must name: the year, the amount, the accounts.
    std::vector<wxString> named;
};

TEST_F(talStatementAlertsTest, AResultAwaitingItsAllocationIsANoteNotADisagreement)
{
    // 2024: a sale of 30 000 in cash, the year's result.
    const auto sale = [](const Model& m) {
        return wxString("2024-05-10 D 5211 30000 C ") + m.sale + " 30000";
    };
    const std::vector<Awaiting> cases = {
        {&kSN, "last year's profit on 1301", {{TAL_MVT_CREDIT, "1301", "60000"}}, {}, false,
         {"2023", amount(60000), wxString::FromUTF8("1301 « Résultat en instance d'affectation : bénéfice »"),
          "121"}},
        {&kSN, "last year's loss on 1309", {{TAL_MVT_DEBIT, "1309", "40000"}}, {}, false,
         {"2023", amount(40000), "1309", wxString::FromUTF8("129 « Report à nouveau débiteur »")}},
        {&kSN, "a second year without its allocation",
         {},
         {"2023-06-01 D 5211 60000 C 7011 60000"},
         true,
         {"2023", amount(60000), "131"}},
        {&kSMT, "last year's profit on 1301", {{TAL_MVT_CREDIT, "1301", "60000"}}, {}, false,
         {"2023", amount(60000), "1301", "121"}},
        {&kAOP, "last year's surplus on 131", {{TAL_MVT_CREDIT, "131", "60000"}}, {}, false,
         {"2023", amount(60000), wxString::FromUTF8("131 « Excédent de l'exercice »"),
          wxString::FromUTF8("121 « Report à nouveau des excédents »")}},
        {&kAOP, "a second year without its allocation", {}, {"2023-06-01 D 5211 60000 C 701 60000"}, true,
         {"2023", amount(60000), "121"}},
        {&kPDA, "last year's deficit on 139", {{TAL_MVT_DEBIT, "139", "40000"}}, {}, false,
         {"2023", amount(40000), "139", "129"}},
    };
    for (const Awaiting& c : cases) {
        SCOPED_TRACE(std::string(c.model->code) + ": " + c.what);
        useModel(*c.model);
        double held = 0;
        std::vector<talStatementBook::Line> opening = {{TAL_MVT_DEBIT, "5211", "1000000"}};
        for (const auto& line : c.opening) {
            opening.push_back(line);
            held += (line.side == TAL_MVT_DEBIT ? 1 : -1) * wxAtof(line.amount);
        }
        opening.push_back({TAL_MVT_CREDIT, c.model->capital, wxString::Format("%.0f", 1000000 + held)});
        std::vector<wxString> entries = c.entries;
        entries.push_back(sale(*c.model));
        run(opening, entries,
            c.openedIn2023 ? wxDateTime(1, wxDateTime::Jan, 2023) : wxDateTime(31, wxDateTime::Dec, 2023));

        EXPECT_EQ(alerts().utf8_string(), "");
        const auto notes = m_engine.closingNotes();
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].year, 0);
        EXPECT_TRUE(notes[0].text.StartsWith("Exercice 2024 : ")) << notes[0].text;
        for (const wxString& word : c.named)
            EXPECT_TRUE(notes[0].text.Contains(word)) << word << "\n" << notes[0].text;

        // The allocation entry booked: the balance sheet's result is the year's, nothing to say.
        const bool profit = held <= 0;
        const wxString account = c.openedIn2023 ? wxString("131") : c.opening[0].account;
        const wxString amountText = c.openedIn2023 ? wxString("60000") : c.opening[0].amount;
        entries.push_back("2024-06-30 " + wxString(profit ? "D " : "C ") + account + " " + amountText +
                          (profit ? " C 121 " : " D 1291 ") + amountText);
        if (!profit && wxString(c.model->code).StartsWith("SYCEBNL"))
            entries.back().Replace(" 1291 ", " 129 ");
        run(opening, entries,
            c.openedIn2023 ? wxDateTime(1, wxDateTime::Jan, 2023) : wxDateTime(31, wxDateTime::Dec, 2023));
        EXPECT_EQ(alerts().utf8_string(), "");
        EXPECT_TRUE(m_engine.closingNotes().empty()) << m_engine.closingNotes()[0].text;
    }
}

// ---------------------------------------------------------------------------
// The cash tables close on the balance sheet's own cash lines (the treasury
// assets less the treasury liabilities), never on a line of their own, and
// exactly: the impairment of the securities (590), which the balance sheet's
// net cash deducts, is read by the table too, whether its allowance is one
// the self-financing capacity reads (6795) or leaves out (697), and nothing
// is said.
TEST_F(talStatementAlertsTest, TheCashTablesCloseOnTheBalanceSheetsCash)
{
    struct Case {
        const Model* model;
        const char* closing;      // the table's closing cash
        const char* assets;       // the balance sheet's treasury assets and liabilities
        const char* liabilities;
    };
    for (const Case& c : {Case{&kSN, "ZH", "BT", "DT"}, Case{&kAOP, "ZG", "BX", "DX"},
                          Case{&kPDA, "GX", "BX", "DX"}}) {
        SCOPED_TRACE(c.model->code);
        useModel(*c.model);
        run({{TAL_MVT_DEBIT, "5211", "900000"},
             {TAL_MVT_DEBIT, "5011", "100000"},
             {TAL_MVT_CREDIT, c.model->capital, "1000000"}},
            {"2024-11-30 D 6795 60000 C 590 60000", "2024-12-31 D 697 15000 C 590 15000"});
        const double table = value(wxString(c.closing) + ".net");
        const double balanceSheet = value(wxString(c.assets) + ".net") - value(wxString(c.liabilities) + ".net");
        EXPECT_EQ(balanceSheet, 925000);
        EXPECT_EQ(table, balanceSheet);
        EXPECT_EQ(alerts().utf8_string(), "");
    }
}

// ---------------------------------------------------------------------------
// The minimal system's income statement prints its result as a formula of the
// rows above it, « (C + D + E - F - G) »: whatever the book, the rows shown give
// the result shown. A vehicle sold (its book value neither a payment nor a
// depreciation) is the case where rows hidden from the sheet made them differ.
TEST_F(talStatementAlertsTest, TheMinimalSystemsResultIsTheFormulaItPrints)
{
    useModel(kSMT);
    run({{TAL_MVT_DEBIT, "5211", "10000000"}, {TAL_MVT_CREDIT, "1013", "10000000"}},
        {"2024-01-10 D 2451 1200000 C 5211 1200000", "2024-06-30 D 6813 400000 C 2845 400000",
         "2024-09-30 D 5211 900000 D 2845 400000 D 812 800000 C 2451 1200000 C 822 900000",
         "2024-10-15 D 6011 250000 C 5211 250000"});

    // The sheet as the page shows it: each row's line and its label; a label
    // ending in "(X)" names the row X, the result's "(C + D ...)" is its formula.
    wxString sheet;
    {
        wxFFile file(talTestSourceDir() + "/share/davove-res/syscohada2017/smt/reports/CR.html.twig");
        ASSERT_TRUE(file.ReadAll(&sheet, wxConvUTF8));
    }
    wxRegEx row(wxString::FromUTF8("<td class=\"label\">([^<]*)</td>.*?data-ref=\"([A-Z0-9_]+)\" data-col=\"net\""),
                wxRE_ADVANCED);
    ASSERT_TRUE(row.IsValid());
    wxRegEx letter("\\(([A-Z])( = [^)]*)?\\)$", wxRE_ADVANCED);
    std::map<wxString, wxString> rowOfLetter;
    wxString formula, result;
    wxString rest = sheet;
    while (row.Matches(rest)) {
        const wxString label = row.GetMatch(rest, 1);
        const wxString ref = row.GetMatch(rest, 2);
        if (letter.Matches(label))
            rowOfLetter[letter.GetMatch(label, 1)] = ref;
        else if (label.StartsWith(wxString::FromUTF8("RÉSULTAT DE L'EXERCICE ("))) {
            formula = label.AfterFirst('(').BeforeLast(')');
            result = ref;
        }
        size_t start = 0, length = 0;
        row.GetMatch(&start, &length, 0);
        rest = rest.Mid(start + length);
    }
    ASSERT_FALSE(formula.empty());
    double computed = 0;
    int sign = 1;
    for (const wxString& token : wxSplit(formula, ' ')) {
        if (token == "+" || token == "-" || token == wxString::FromUTF8("−")) {
            sign = token == "+" ? 1 : -1;
            continue;
        }
        ASSERT_EQ(rowOfLetter.count(token), 1u) << token << " in " << formula;
        computed += sign * value(rowOfLetter[token] + ".net");
    }
    // The book's result: 900 000 - 400 000 - 800 000 - 250 000.
    EXPECT_EQ(value(result + ".net"), -550000);
    EXPECT_EQ(computed, value(result + ".net")) << formula;
    EXPECT_EQ(alerts().utf8_string(), "");
}

// ---------------------------------------------------------------------------
// Accounts the statements do not read, named in words: their number, title and
// balance, what the statements miss because of them, the entries that moved
// them and what to do; never the lines' codes alone.
struct Unread {
    const Model* model;
    const char* what;
    std::vector<wxString> entries;
    // What the alerts must say, each somewhere.
    std::vector<wxString> said;
};

TEST_F(talStatementAlertsTest, AccountsTheStatementsDoNotReadAreNamedInWords)
{
    const std::vector<Unread> cases = {
        // Off-balance-sheet accounts booked against the cash: the balance sheet
        // and the cash table both miss it.
        {&kSN, "class 9 against cash",
         {"2024-03-01 D 9011 100000 C 5211 100000"},
         {wxString::FromUTF8("9011 « Crédits confirmés obtenus » (solde débiteur ") + talPrintDouble(100000) + ")",
          wxString::FromUTF8("Exercice 2024 : Le total de l'actif (BZ) et celui du passif (DZ) ne concordent pas"),
          wxString::FromUTF8("classe 9"), wxString::FromUTF8("01/03/2024"), "ZH"}},
        {&kAOP, "class 9 against cash",
         {"2024-03-01 D 901 100000 C 5211 100000"},
         {wxString::FromUTF8("901 « Mises à disposition gratuite de biens » (solde débiteur ") +
              talPrintDouble(100000) + ")",
          wxString::FromUTF8("classe 9"), "ZG"}},
        // An account under a division of stocks the chart does not have.
        {&kSN, "an account outside the chart",
         {"2024-06-10 D 301 250000 C 5211 250000"},
         {wxString::FromUTF8("le compte 301 (absent du plan comptable, solde débiteur ") + talPrintDouble(250000),
          wxString::FromUTF8("aucun poste du bilan"),
          wxString::FromUTF8("10/06/2024")}},
    };
    for (const Unread& c : cases) {
        SCOPED_TRACE(std::string(c.model->code) + ": " + c.what);
        useModel(*c.model);
        run({{TAL_MVT_DEBIT, "5211", "1000000"}, {TAL_MVT_CREDIT, c.model->capital, "1000000"}}, c.entries);
        const wxString said = alerts();
        for (const wxString& words : c.said)
            EXPECT_TRUE(said.Contains(words)) << words << "\n" << said;
        // The program's own words about its lines are gone.
        EXPECT_FALSE(said.Contains(wxString::FromUTF8("n'est lu par aucune ligne"))) << said;
        EXPECT_FALSE(said.Contains(wxString::FromUTF8("lignes de"))) << said;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Cash paid against an account the cash-flow statement's forms give no line
// (a litigation paid on its provision) is read by the line the rules name
// (the current liabilities' change) and the page says so in a note naming the
// entry, not as a fault of its rules.
TEST_F(talStatementAlertsTest, CashTheFormsGiveNoLineIsANoteNamingTheEntry)
{
    useModel(kSN);
    run({{TAL_MVT_DEBIT, "5211", "1000000"}, {TAL_MVT_CREDIT, kSN.capital, "1000000"}},
        {"2024-01-31 D 6911 500000 C 191 500000", "2024-09-30 D 191 500000 C 5211 500000"});
    EXPECT_EQ(alerts().utf8_string(), "");
    ASSERT_EQ(m_engine.closingNotes().size(), 1u);
    const wxString note = m_engine.closingNotes()[0].text;
    EXPECT_TRUE(note.StartsWith("Exercice 2024 : " + amount(500000) + wxString::FromUTF8(" payés contre le compte 191 « "
                                                                                         "Provisions pour litiges »")))
        << note;
    EXPECT_TRUE(note.Contains("FE (la variation du passif circulant)")) << note;
    EXPECT_TRUE(note.Contains(wxString::FromUTF8("30/09/2024"))) << note;
    EXPECT_FALSE(note.Contains("signalez")) << note;
}

// The same in the associations' and the projects' tables: cash paid against
// an account their forms give no line (a litigation paid on its provision,
// money paid straight from the retained earnings) is read by the line that
// takes every other payment, and the page names the entry in a note; the
// projects' table reads it among the uses.
TEST_F(talStatementAlertsTest, CashTheAssociationsAndProjectsFormsGiveNoLineIsANote)
{
    struct Case {
        const Model* model;
        const char* line;      // the line that reads the payments
        const char* words;     // what the note says of that line
        const char* table;     // the table, in words
    };
    const Case cases[] = {{&kAOP, "FH", "FH (les autres décaissements)", "le tableau des flux"},
                          {&kPDA, "FQ", "FQ (les autres charges)", "le tableau emplois ressources"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model->code);
        useModel(*c.model);
        run({{TAL_MVT_DEBIT, "5211", "1000000"}, {TAL_MVT_CREDIT, c.model->capital, "1000000"}},
            {"2024-01-31 D 6911 500000 C 191 500000", "2024-09-30 D 191 500000 C 5211 500000",
             "2024-10-31 D 121 200000 C 5211 200000"});
        EXPECT_EQ(alerts().utf8_string(), "");
        const auto notes = m_engine.closingNotes();
        ASSERT_EQ(notes.size(), 2u);
        const wxString first = notes[0].text, second = notes[1].text;
        const wxString account191 = wxString::FromUTF8(" payés contre le compte 191 « Provisions pour litiges »");
        const wxString& provision = first.Contains("191") ? first : second;
        const wxString& earnings = first.Contains("191") ? second : first;
        EXPECT_TRUE(provision.StartsWith("Exercice 2024 : " + amount(500000) + account191)) << provision;
        EXPECT_TRUE(provision.Contains(wxString::FromUTF8(c.words))) << provision;
        EXPECT_TRUE(provision.Contains(wxString::FromUTF8(c.table))) << provision;
        EXPECT_TRUE(provision.Contains("30/09/2024")) << provision;
        EXPECT_TRUE(earnings.StartsWith("Exercice 2024 : " + amount(200000) +
                                        wxString::FromUTF8(" payés contre le compte 121")))
            << earnings;
        EXPECT_TRUE(earnings.Contains(wxString::FromUTF8(c.words))) << earnings;
        EXPECT_TRUE(earnings.Contains("31/10/2024")) << earnings;
        // The payments are read where the note says.
        EXPECT_DOUBLE_EQ(value(wxString(c.line) + ".net"), c.model == &kPDA ? 700000 : -700000);
    }
}
