// The voucher's grid rules without a window: reading typed amounts, totals and
// balance, the proposed counterpart, the double-entry check and its messages,
// the required header fields, and the entry that is stored.
#include <vector>

#include <gtest/gtest.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "document/talArticle.h"
#include "journal/talVoucher.h"
#include "document/talVoucherAccounts.h"
#include "talTestEnv.h"

namespace {

// Every test starts with no copied article and a document of 2 decimals. The "finer than the
// document" check and the two-decimal texts depend on that.
class talVoucherTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        talResetCopiedArticle();
        talPrecisionDecimale = 2;
    }
};

// Leaf accounts of a small chart: 6 > 60 > 601, 6011; 4 > 40 > 401; 5 > 52 > 521.
talVoucherAccounts chartLeaves()
{
    // Numbers and titles pair by index. Only these four leaves are accounts; 6, 60, 4, 40, 5 and
    // 52 exist only as prefixes of them.
    wxArrayString numbers;
    wxArrayString titles;
    for (const char* n : {"601", "6011", "401", "521"})
        numbers.Add(n);
    for (const char* t : {"Achats de marchandises", "Achats dans la region", "Fournisseurs", "Banques locales"})
        titles.Add(t);
    return talVoucherAccounts(numbers, titles);
}

// The helper takes debit and credit before the wording, but builds the row in field order:
// account, wording, debit, credit.
talVoucherRow row(const char* account, const char* debit, const char* credit, const char* wording = "")
{
    return talVoucherRow{wxString::FromUTF8(account), wxString::FromUTF8(wording), wxString::FromUTF8(debit),
                         wxString::FromUTF8(credit)};
}

// A grid of rows as typed, followed by the empty last row the form always has.
talVoucher grid(std::vector<talVoucherRow> rows)
{
    // The appended empty row becomes the grid's last row. The check skips that row unless it holds
    // an account.
    rows.push_back(row("", "", ""));
    return talVoucher(std::move(rows));
}

// A failed balance check writes this heading followed by one line for each reason, in the order
// not balanced, no debit, no credit.
const wxString kHeading = L"La fiche d'imputation en cours n'a pu être validée à cause des raisons suivantes.\n\n";
const wxString kNotBalanced = L"- La partie double n'est pas respectée.\n";
const wxString kNoDebit = L"- Vous devriez débiter au moins un compte.\n";
const wxString kNoCredit = L"- Vous devriez créditer au moins un compte.\n";

wxString refused(const char* account)
{
    // The message for an account that is not a usable leaf; the test compares it character for
    // character.
    return wxString("Le compte ") + account + L" ne peut être mouvementé. Veuillez vérifiez votre saisie.\n";
}

}  // namespace

// The same readings hold under both locales. Comma or point serves as the decimal mark, and plain,
// no-break and narrow no-break spaces are dropped as grouping. Reading keeps the leading number
// ("12abc" gives 12, "1,2,3" gives 1.2). Nothing readable, a lone sign, infinity, NaN or an
// out-of-range value all give 0.
TEST_F(talVoucherTest, ReadsTypedAmountsWhateverTheLocale)
{
    struct Case {
        const wchar_t* text;
        double value;
    };
    const Case cases[] = {
        {L"", 0},
        {L"1000", 1000},
        {L"1 500,50", 1500.5},
        {L"1\u00A0500,50", 1500.5},
        {L"1\u202F500,50", 1500.5},   // the French locale's own grouping mark
        {L"1500.5", 1500.5},
        {L"12abc", 12},
        {L"abc", 0},
        {L",5", 0.5},
        {L"-3", -3},
        {L"+4", 4},
        {L"1,2,3", 1.2},
        {L"1e400", 0},   // out of range
        {L"inf", 0},
        {L"nan", 0},
        {L"-", 0},
    };
    for (const char* locale : {"C", "fr_FR.UTF-8"}) {
        talScopedLocale scoped(locale);
        ASSERT_TRUE(scoped.ok()) << locale;
        for (const Case& c : cases)
            EXPECT_DOUBLE_EQ(talVoucher::ConvertirSaisieEnDouble(c.text), c.value) << locale << " " << c.text;
    }
}

// storedAmount writes back the value that was counted, with a point and no grouping, whatever the
// locale: "1 500,50" gives 1500.5 and is stored as "1500.5". Empty stays empty, and an unreadable
// cell becomes "0".
TEST_F(talVoucherTest, StoresTheAmountItCounted)
{
    struct Case {
        const wchar_t* cell;
        const char* stored;
    };
    const Case cases[] = {
        {L"", ""},
        {L"1000", "1000"},
        {L"1 500,50", "1500.5"},   // as documents store amounts
        {L"1\u202F500,50", "1500.5"},
        {L"12abc", "12"},           // never a text the document cannot read back
        {L"abc", "0"},
        {L"+4", "4"},
    };
    for (const char* locale : {"C", "fr_FR.UTF-8"}) {
        talScopedLocale scoped(locale);
        for (const Case& c : cases)
            EXPECT_EQ(talVoucher::storedAmount(c.cell), c.stored) << locale << " " << c.cell;
    }
}

// The proposal names the short side and the missing amount. For example, 1000 debit against 600
// credit proposes 400 in the credit column. A balanced grid proposes 0 in the debit column.
// Balance is judged as decimals, so 0.1 + 0.2 against 0.3 balances, while a single cent apart does
// not.
TEST_F(talVoucherTest, TotalsBalanceAndTheProposedCounterpart)
{
    struct Case {
        const char* name;
        std::vector<talVoucherRow> rows;
        double debit;
        double credit;
        bool balanced;
        int column;
        double amount;
    };
    const Case cases[] = {
        {"empty grid", {}, 0, 0, true, TAL_VOUCHER_DEBIT, 0},
        {"one debit", {row("601", "1000", "")}, 1000, 0, false, TAL_VOUCHER_CREDIT, 1000},
        {"one credit", {row("401", "", "250")}, 0, 250, false, TAL_VOUCHER_DEBIT, 250},
        {"balanced", {row("601", "1000", ""), row("401", "", "1000")}, 1000, 1000, true, TAL_VOUCHER_DEBIT, 0},
        {"partly balanced", {row("601", "1000", ""), row("401", "", "600")}, 1000, 600, false, TAL_VOUCHER_CREDIT,
         400},
        // 0.1 + 0.2 is not exactly 0.3 as doubles, but it is as decimals.
        {"float sums", {row("601", "0.1", ""), row("6011", "0.2", ""), row("401", "", "0.3")}, 0.1 + 0.2, 0.3, true,
         TAL_VOUCHER_DEBIT, 0},
        {"12 cents apart", {row("601", "1234", ""), row("6011", "222.12", ""), row("401", "", "1456")}, 1456.12,
         1456, false, TAL_VOUCHER_CREDIT, 0.12},
        {"typed forms", {row("601", "1 500,50", ""), row("401", "", "12abc")}, 1500.5, 12, false, TAL_VOUCHER_CREDIT,
         1488.5},
        {"a cent apart", {row("601", "10.01", ""), row("401", "", "10")}, 10.01, 10, false, TAL_VOUCHER_CREDIT, 0.01},
    };
    for (const Case& c : cases) {
        // grid adds the empty last row, so each case also shows that an empty row adds nothing.
        const talVoucher voucher = grid(c.rows);
        EXPECT_DOUBLE_EQ(voucher.totalDebit(), c.debit) << c.name;
        EXPECT_DOUBLE_EQ(voucher.totalCredit(), c.credit) << c.name;
        EXPECT_EQ(voucher.isBalanced(), c.balanced) << c.name;
        // In "12 cents apart", 1234 + 222.12 = 1456.12 against 1456 proposes 0.12 on the credit
        // side.
        const talVoucherProposal proposal = voucher.proposeCounterpart();
        EXPECT_EQ(proposal.column, c.column) << c.name;
        EXPECT_NEAR(proposal.amount, c.amount, 1e-9) << c.name;
    }

    // The last row's amounts count in the totals (not in the check).
    talVoucher withLast = grid({row("601", "100", "")});
    // rows() gives write access; an amount typed in the last row counts in the totals even though
    // the check ignores that row.
    withLast.rows().back().credit = "100";
    EXPECT_DOUBLE_EQ(withLast.totalCredit(), 100);
}

// proposalText uses the locale's decimal mark and the document's decimals, with no grouping, so
// the text reads back through ConvertirSaisieEnDouble. totalLabel joins its prefix to a grouped
// amount, rounded to the decimals: 1234.567 gives "1234.57".
TEST_F(talVoucherTest, ProposedAmountAndTotalLabelsFollowTheLocale)
{
    talPrecisionDecimale = 2;
    {
        talScopedLocale scoped("C");
        EXPECT_EQ(talVoucher::proposalText(1000), "1000.00");
        EXPECT_EQ(talVoucher::proposalText(1488.5), "1488.50");
        EXPECT_EQ(talVoucher::totalLabel("Total debit:", 0), "Total debit:0.00");
        EXPECT_EQ(talVoucher::totalLabel("Total credit:", 1234.567), "Total credit:1234.57");
    }
    {
        talScopedLocale scoped("fr_FR.UTF-8");
        ASSERT_TRUE(scoped.ok());
        // Written into a cell without grouping, so the cell reads back the same.
        EXPECT_EQ(talVoucher::proposalText(1488.5), "1488,50");
        EXPECT_DOUBLE_EQ(talVoucher::ConvertirSaisieEnDouble(talVoucher::proposalText(1488.5)), 1488.5);
        EXPECT_EQ(talVoucher::totalLabel("Total debit:", 1234.5), L"Total debit:1\u202F234,50");
    }
    // Outside both scoped locales, a translation map entry replaces the prefix while the amount
    // stays in point form.
    talTranslationMap["Total debit:"] = L"Total débit : ";
    EXPECT_EQ(talVoucher::totalLabel("Total debit:", 5), L"Total débit : 5.00");
}

// Rows are indexed from 0 here, and the grid's last row is index 3. The cursor goes to the account
// only in a debit or credit cell of a row with no account (blanks count as none), and only when
// the grid balances. The wording column and indexes past the end never qualify.
TEST_F(talVoucherTest, CursorGoesToTheAccountOnlyWhenTheGridBalances)
{
    const talVoucher balanced = grid({row("601", "1000", ""), row("401", "", "1000"), row(" ", "", "")});
    EXPECT_TRUE(balanced.shouldMoveToAccount(2, TAL_VOUCHER_DEBIT));    // blanks only: empty
    EXPECT_TRUE(balanced.shouldMoveToAccount(3, TAL_VOUCHER_CREDIT));   // the last row
    EXPECT_FALSE(balanced.shouldMoveToAccount(3, TAL_VOUCHER_WORDING));
    EXPECT_FALSE(balanced.shouldMoveToAccount(1, TAL_VOUCHER_DEBIT));   // has an account
    EXPECT_FALSE(balanced.shouldMoveToAccount(9, TAL_VOUCHER_DEBIT));

    const talVoucher open = grid({row("601", "1000", "")});
    EXPECT_FALSE(open.shouldMoveToAccount(1, TAL_VOUCHER_CREDIT));
}

// isEquilibre appends to the text it is given and returns whether the grid passes. Faults of the
// whole grid get the heading and their reasons, and zero amounts count as neither a debit nor a
// credit. A fault in one row is a single unheaded line, with 1-based row numbers, and it ends the
// check at the first such row.
TEST_F(talVoucherTest, DoubleEntryCheck)
{
    struct Case {
        const char* name;
        std::vector<talVoucherRow> rows;
        bool ok;
        wxString reasons;
    };
    const Case cases[] = {
        {"balanced", {row("601", "1000", ""), row("401", "", "1000")}, true, ""},
        {"two debits one credit", {row("601", "600", ""), row("6011", "400", ""), row("401", "", "1000")}, true, ""},
        {"float sums balance", {row("601", "0.1", ""), row("6011", "0.2", ""), row("401", "", "0.3")}, true, ""},
        {"one row on both sides", {row("601", "100", "100")}, true, ""},
        {"not balanced", {row("601", "1000", ""), row("401", "", "900")}, false, kHeading + kNotBalanced},
        {"a cent apart", {row("601", "10.01", ""), row("401", "", "10")}, false, kHeading + kNotBalanced},
        {"empty grid", {}, false, kHeading + kNoDebit + kNoCredit},
        {"debit only", {row("601", "1000", "")}, false, kHeading + kNotBalanced + kNoCredit},
        {"credit only", {row("401", "", "5")}, false, kHeading + kNotBalanced + kNoDebit},
        {"zero amounts count for nothing", {row("601", "0", ""), row("401", "", "0,00")}, false,
         kHeading + kNoDebit + kNoCredit},
        // What the form refuses as it is typed is never stored, however it came into a cell.
        {"no amount", {row("601", "1000", ""), row("401", "", "12abc")}, false,
         wxString::FromUTF8("Ligne 2 : montant « 12abc » illisible.\n")},
        {"finer than the document", {row("601", "1000,005", ""), row("401", "", "1000")}, false,
         wxString::FromUTF8("Ligne 1 : montant « 1000,005 » : le document tient ses montants à 2 décimales.\n")},
        {"missing account: that row alone",
         {row("601", "1000", ""), row("401", "", "500"), row("", "500", "")},
         false, L"Le numéro de compte est requis pour la ligne 3.\n"},
        {"unknown account", {row("999", "1000", ""), row("401", "", "1000")}, false, refused("999")},
        {"group account", {row("60", "1000", ""), row("401", "", "1000")}, false, refused("60")},
        // Only accounts that exist: extending a leaf's number is no account of the chart.
        {"extends a leaf", {row("601", "1000", ""), row("40199", "", "1000")}, false, refused("40199")},
        {"unknown account without amount", {row("601", "1000", ""), row("401", "", "1000"), row("777", "", "")},
         false, refused("777")},
        {"the first fault ends the check",
         {row("999", "1000", ""), row("", "", "1000")}, false, refused("999")},
    };
    const talVoucherAccounts usable = chartLeaves();
    for (const Case& c : cases) {
        // Seeding reasons shows that the check appends and never clears; a passing grid adds
        // nothing.
        wxString reasons = "before|";
        EXPECT_EQ(grid(c.rows).isEquilibre(usable, reasons), c.ok) << c.name;
        EXPECT_EQ(reasons, "before|" + c.reasons) << c.name;
    }
}

TEST_F(talVoucherTest, LastRowIsCheckedOnlyWhenItHoldsAnAccount)
{
    const talVoucherAccounts usable = chartLeaves();
    // Amounts typed in the last row without an account: not examined, not stored.
    talVoucher voucher({row("601", "1000", ""), row("401", "", "1000"), row("", "777", "")});
    wxString reasons;
    EXPECT_TRUE(voucher.isEquilibre(usable, reasons)) << reasons;
    EXPECT_EQ(voucher.buildArticle("Achats", "P1", "d", talToday()).getMouvements().size(), 2u);

    // With an account it would be stored, so it is checked.
    voucher.rows().back().account = "521";
    // Now that row is checked: 1777 debit against 1000 credit. reasons was still empty after the
    // passing call, so it holds only this heading and reason.
    EXPECT_FALSE(voucher.isEquilibre(usable, reasons));
    EXPECT_EQ(reasons, kHeading + kNotBalanced);
}

// The first missing field is reported, in the order journal, reference, description; an empty text
// means all three are filled.
TEST_F(talVoucherTest, RequiredHeaderFields)
{
    struct Case {
        const char* journal;
        const char* reference;
        const char* description;
        const wchar_t* message;
    };
    const Case cases[] = {
        {"", "", "", L"Le journal n'est pas renseigné"},
        {"", "P1", "Achat", L"Le journal n'est pas renseigné"},
        {"Achats", "", "", L"La référence n'est pas renseignée"},
        {"Achats", "", "Achat", L"La référence n'est pas renseignée"},
        {"Achats", "P1", "", L"La description n'est pas renseignée"},
        {"Achats", "P1", "Achat", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(talVoucher::checkHeader(c.journal, c.reference, c.description), wxString(c.message))
            << c.journal << "/" << c.reference << "/" << c.description;
}

// In the French locale, "1 500,50" and "1500.5" are both stored as "1500.5". The record date is
// expected to be 15 June 2024, not the value date. An unsaved entry and its lines have id -1. Each
// line carries the entry's reference, with no lettrage, no attributes and no valid due date.
TEST_F(talVoucherTest, BuildsTheEntryThatWasChecked)
{
    talScopedLocale scoped("fr_FR.UTF-8");
    ASSERT_TRUE(scoped.ok());
    const wxDateTime valueDate(3, wxDateTime::Mar, 2024);
    const talVoucher voucher = grid({row("601", "1 500,50", "", "Marchandises"), row("401", "", "1500.5", "Fournisseur"),
                                     row("521", "", "", "Sans montant")});
    const talArticle article = voucher.buildArticle("Achats", "P-17", "Facture 17", valueDate);

    EXPECT_EQ(article.getTargetJournal(), "Achats");
    EXPECT_EQ(article.getDescription(), "Facture 17");
    EXPECT_EQ(article.storedReference(), "P-17");
    EXPECT_TRUE(article.getValueDate().IsSameDate(valueDate));
    EXPECT_TRUE(article.getRecordDate().IsSameDate(wxDateTime(15, wxDateTime::Jun, 2024)));
    EXPECT_FALSE(article.isDeleted());
    EXPECT_EQ(article.getId(), -1);

    struct Expected {
        talMouvementType side;
        const char* account;
        const char* value;
        const char* label;
    };
    const Expected expected[] = {
        {TAL_MVT_DEBIT, "601", "1500.5", "Marchandises"},
        {TAL_MVT_CREDIT, "401", "1500.5", "Fournisseur"},
        {TAL_MVT_CREDIT, "521", "", "Sans montant"},   // an account without amount is kept, empty
    };
    const talMouvementObjContainer& lines = article.getMouvements();
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].getType(), expected[i].side) << i;
        EXPECT_EQ(lines[i].getNumber(), expected[i].account) << i;
        EXPECT_EQ(lines[i].getValue(), expected[i].value) << i;
        EXPECT_EQ(lines[i].getLabel(), expected[i].label) << i;
        EXPECT_EQ(lines[i].storedReference(), "P-17") << i;
        EXPECT_EQ(lines[i].getLettrage(), "") << i;
        EXPECT_TRUE(lines[i].getAttributes().empty()) << i;
        EXPECT_FALSE(lines[i].echeance().IsValid()) << i;
        EXPECT_EQ(lines[i].getId(), -1) << i;
    }
    EXPECT_NEAR(article.getSolde(), 0, 1e-9);
}

// Each counted nonzero side becomes a line, and a row with both gives a debit then a credit line.
// Unreadable text counts as a 0 debit, stored "0". An empty row gives one credit line with an
// empty value. A row without an account gives no line. The single row is also the grid's last row.
TEST_F(talVoucherTest, StoredLinesMatchTheCountedAmounts)
{
    struct Case {
        const char* name;
        talVoucherRow row;
        std::vector<std::pair<talMouvementType, const char*>> lines;
    };
    const Case cases[] = {
        {"debit", row("601", "10", ""), {{TAL_MVT_DEBIT, "10"}}},
        {"credit", row("601", "", "10"), {{TAL_MVT_CREDIT, "10"}}},
        {"no number", row("601", "abc", ""), {{TAL_MVT_DEBIT, "0"}}},
        {"empty", row("601", "", ""), {{TAL_MVT_CREDIT, ""}}},
        // A zero debit beside a counted credit: the credit is what the check saw.
        {"zero debit, credit", row("601", "0", "10"), {{TAL_MVT_CREDIT, "10"}}},
        {"both sides", row("601", "10", "4"), {{TAL_MVT_DEBIT, "10"}, {TAL_MVT_CREDIT, "4"}}},
        {"no account", row("", "10", ""), {}},
    };
    for (const Case& c : cases) {
        const talArticle article = talVoucher({c.row}).buildArticle("J", "R", "D", talToday());
        ASSERT_EQ(article.getMouvements().size(), c.lines.size()) << c.name;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(article.getMouvements()[i].getType(), c.lines[i].first) << c.name;
            EXPECT_EQ(article.getMouvements()[i].getValue(), c.lines[i].second) << c.name;
        }
    }
}

// The short side gets the difference with the document's decimals and the other side is emptied;
// for example 500 against 200 prefills "300.00" as credit. A grid balanced as decimals empties
// both. firstRowWithoutAccount returns the 0-based index of the first row with an empty account,
// or -1 when every row has one.
TEST_F(talVoucherTest, AmountDialogPrefillAndFreeRows)
{
    talScopedLocale scoped("C");
    wxString debit = "x";
    wxString credit = "y";
    grid({row("601", "500", ""), row("401", "", "200")}).amountPrefill(debit, credit);
    EXPECT_EQ(debit, "");
    EXPECT_EQ(credit, "300.00");
    grid({row("601", "200", ""), row("401", "", "500.25")}).amountPrefill(debit, credit);
    EXPECT_EQ(debit, "300.25");
    EXPECT_EQ(credit, "");
    grid({row("601", "0.1", ""), row("602", "0.2", ""), row("401", "", "0.3")}).amountPrefill(debit, credit);
    EXPECT_EQ(debit, "");
    EXPECT_EQ(credit, "");

    EXPECT_EQ(grid({row("601", "1", ""), row("401", "", "1")}).firstRowWithoutAccount(), 2);
    EXPECT_EQ(talVoucher({row("601", "1", ""), row("", "", ""), row("401", "", "")}).firstRowWithoutAccount(), 1);
    EXPECT_EQ(talVoucher({row("601", "1", "")}).firstRowWithoutAccount(), -1);
}

// Captions and questions are written in the untranslated texts, with the amount at two decimals. A
// list item is "number - title", and accountOfListItem takes back the number, or the whole text
// when there is no separator. isUsable accepts exact leaf numbers only, so prefixes, extensions, a
// trailing space and empty are refused.
TEST_F(talVoucherTest, RemovalQuestionAndUsableAccounts)
{
    EXPECT_EQ(talVoucher::removalCaption(true), "Cancel debit movement");
    EXPECT_EQ(talVoucher::removalCaption(false), "Cancel credit movement");
    EXPECT_EQ(talVoucher::removalQuestion("601", 1000, true),
              "Are you sure you want to remove account 601 with amount 1000.00 from debited accounts list?");
    EXPECT_EQ(talVoucher::removalQuestion("401", 5, false),
              "Are you sure you want to remove account 401 with amount 5.00 from credited accounts list?");

    const talVoucherAccounts usable = chartLeaves();
    ASSERT_EQ(usable.size(), 4u);
    EXPECT_EQ(usable.listItem(0), "601 - Achats de marchandises");
    EXPECT_EQ(talVoucherAccounts::accountOfListItem(usable.listItem(3)), "521");
    EXPECT_EQ(talVoucherAccounts::accountOfListItem("4011"), "4011");
    for (const char* yes : {"601", "6011", "401", "521"})
        EXPECT_TRUE(usable.isUsable(yes)) << yes;
    for (const char* no : {"60", "6", "6012", "60111", "401 ", "", "52"})
        EXPECT_FALSE(usable.isUsable(no)) << no;

    // Titles shorter than the numbers read as empty.
    wxArrayString numbers;
    numbers.Add("1");
    numbers.Add("2");
    // With no titles at all, every item still gets the separator followed by an empty title.
    const talVoucherAccounts untitled(numbers, wxArrayString());
    EXPECT_EQ(untitled.listItem(1), "2 - ");
}

TEST_F(talVoucherTest, ShippedFrenchTexts)
{
    talScopedLocale french("fr_FR.UTF-8");
    ASSERT_TRUE(french.ok());
    // Loads the shipped French texts. They supply no-break spaces around the colon and narrow
    // no-break spaces as grouping, and nothing may be logged along the way.
    updateTranslations();
    // The no-break spaces around the colon survive the file's trimming.
    EXPECT_EQ(talVoucher::totalLabel("Total debit:", 1000), L"Total débit\u00A0:\u00A01\u202F000,00");
    EXPECT_EQ(talVoucher::totalLabel("Total credit:", 0), L"Total crédit\u00A0:\u00A00,00");
    EXPECT_EQ(talVoucher::removalQuestion("601", 300000, true),
              L"Voulez-vous vraiment retirer le compte 601 de montant 300\u202F000,00 de la liste des comptes débités ?");
    EXPECT_EQ(talVoucher::removalCaption(false), L"Annuler le mouvement créditeur");
    // The double-entry reasons are written in French and stay as they are.
    wxString reasons;
    EXPECT_FALSE(talVoucher({row("999", "1", ""), row("", "", "")}).isEquilibre(chartLeaves(), reasons));
    EXPECT_EQ(reasons, L"Le compte 999 ne peut être mouvementé. Veuillez vérifiez votre saisie.\n");
    EXPECT_TRUE(log().empty());
}

// groupRefusal answers only for a number that prefixes leaves without being one. It names the
// leaves it groups after " : " and ends with a period. A leaf, an unknown number or empty text
// gets an empty answer.
TEST_F(talVoucherTest, AGroupAccountIsRefusedNamingItsAccounts)
{
    // 601 and 6011 are both leaves here, so a group is 60 or 6; 6012 is unknown.
    const talVoucherAccounts usable = chartLeaves();
    struct Case {
        const char* typed;
        const char* listed;     // empty: accepted
    } cases[] = {
        {"60", "601, 6011"},
        {"6", "601, 6011"},
        {"52", "521"},
        {"601", ""},
        {"6012", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const wxString refusal = usable.groupRefusal(c.typed);
        if (!*c.listed) {
            EXPECT_TRUE(refusal.empty()) << refusal;
            continue;
        }
        EXPECT_TRUE(refusal.StartsWith(wxString("Le compte ") + c.typed + " regroupe")) << refusal;
        EXPECT_TRUE(refusal.EndsWith(wxString::FromUTF8(" : ") + c.listed + ".")) << refusal;
    }

    // A large group names its first accounts only.
    wxArrayString numbers;
    for (int i = 0; i < 40; ++i)
        numbers.Add(wxString::Format("60%02d", i));
    const wxString many = talVoucherAccounts(numbers, wxArrayString()).groupRefusal("60");
    EXPECT_TRUE(many.Contains("6000, 6001")) << many;
    EXPECT_FALSE(many.Contains("6039")) << many;
    EXPECT_TRUE(many.EndsWith(wxString::FromUTF8(", ….")));
}

// A typed number the chart lacks is said so, with the leaf it begins like;
// a leaf, a group (refused on its own) or nothing typed get no note.
TEST_F(talVoucherTest, ANumberTheChartLacksIsSaidWithTheLeafItBeginsLike)
{
    // The note names the longest leaf that the typed number begins with. "6012" begins like 601
    // and "60111" like 6011. "9" begins like none and gets the bare note.
    const talVoucherAccounts usable = chartLeaves();
    struct Case {
        const char* typed;
        const char* note;
    } cases[] = {
        {"60111", "Compte absent du plan comptable (le plan a le compte 6011)"},
        {"5211", "Compte absent du plan comptable (le plan a le compte 521)"},
        {"6012", "Compte absent du plan comptable (le plan a le compte 601)"},
        {"9", "Compte absent du plan comptable"},
        {"601", ""},
        {"60", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(usable.absenceNote(c.typed), wxString::FromUTF8(c.note));
    }
}

// defaultJournal gives the index of the named journal, 0 when the name is empty or absent, and -1
// for an empty list. defaultDate keeps a typed date that lies within the period, time included,
// and otherwise gives the period's end; an invalid date gives the end too.
TEST_F(talVoucherTest, ProposedJournalAndDate)
{
    wxArrayString journals;
    for (const char* name : {"Achats", "Ventes", "Banque"})
        journals.Add(name);
    EXPECT_EQ(talVoucher::defaultJournal(journals, "Ventes"), 1);
    EXPECT_EQ(talVoucher::defaultJournal(journals, ""), 0);
    EXPECT_EQ(talVoucher::defaultJournal(journals, "Disparu"), 0);
    EXPECT_EQ(talVoucher::defaultJournal(wxArrayString(), "Ventes"), -1);

    const wxDateTime start(1, wxDateTime::Jan, 2024);
    const wxDateTime end(31, wxDateTime::Dec, 2024);
    struct Case {
        wxDateTime typed;
        wxDateTime expected;
    } cases[] = {
        {wxDateTime(15, wxDateTime::Mar, 2024), wxDateTime(15, wxDateTime::Mar, 2024)},
        {start, start},
        {wxDateTime(31, wxDateTime::Dec, 2024, 16, 30), wxDateTime(31, wxDateTime::Dec, 2024, 16, 30)},
        {wxDateTime(14, wxDateTime::Dec, 2026), end},      // today, after the period
        {wxDateTime(31, wxDateTime::Dec, 2023), end},
        {wxDateTime(), end},
    };
    for (const Case& c : cases)
        EXPECT_EQ(talVoucher::defaultDate(c.typed, start, end), c.expected)
            << (c.typed.IsValid() ? c.typed.FormatISOCombined() : wxString("invalid"));
    // Without a period the typed date stays.
    EXPECT_EQ(talVoucher::defaultDate(start, wxDateTime(), end), start);
}
