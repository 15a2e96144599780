// Ledger accounts: the balance queries, the filter lists and the year containers.
#include <gtest/gtest.h>

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "document/talAccount.h"
#include "talTestEnv.h"

namespace {

// The casts are needed because wxDateTime's day and hour parameters use its own wxDateTime_t type
// rather than int.
wxDateTime day(int d, wxDateTime::Month m, int y, int hour = 0)
{
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(d), m, y, static_cast<wxDateTime::wxDateTime_t>(hour));
}

// The operation's label is always "op" and both of its dates are the given date; tags become its
// attribute list.
talOperation op(talMouvementType side, const wxDateTime& date, const char* amount,
                std::initializer_list<const char*> tags = {})
{
    wxArrayString list;
    for (const char* t : tags)
        list.Add(t);
    return talOperation(side, date, "op", amount, date, list);
}

wxArrayString filters(std::initializer_list<wxString> items)
{
    wxArrayString list;
    for (const wxString& i : items)
        list.Add(i);
    return list;
}

// Year index 0 is 2024 and index 1 is 2023, each starting on 1 Jan, so a higher index reaches
// further back.
class talAccountTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        talExoYears.Add("2024");
        talExoYears.Add("2023");
        talExoFirstDays = {day(1, wxDateTime::Jan, 2024), day(1, wxDateTime::Jan, 2023)};
    }
};

}  // namespace

// Opening debit of 1000 plus a 200 debit and a varying credit. With 500 the balance is 700 debit;
// with 1700 it is -500, written as "500" with credit type; with 1200 it is zero. The debit and
// credit totals count only movements, so debit is 200 and never includes the opening.
TEST_F(talAccountTest, BalanceQueriesOfTheWorkedExample)
{
    struct Case {
        const char* credit;
        double solde;
        const char* soldeText;
        talSoldeType type;
    };
    const Case cases[] = {
        {"500", 700, "700", TAL_SOLDE_DEBIT},
        {"1700", -500, "500", TAL_SOLDE_CREDIT},
        {"1200", 0, "0", TAL_SOLDE_ZERO},
    };
    for (const Case& c : cases) {
        talAccount account("521", "Banque", "1000", TAL_SOLDE_DEBIT, "2024-01-01 00:00:00:000");
        account.add(op(TAL_MVT_DEBIT, day(10, wxDateTime::Feb, 2024), "200"));
        account.add(op(TAL_MVT_CREDIT, day(20, wxDateTime::Feb, 2024), c.credit));
        const wxArrayString none;
        EXPECT_DOUBLE_EQ(account.getSoldeAsDouble(0, none), c.solde) << c.credit;
        EXPECT_EQ(account.getSolde(0, none), c.soldeText);
        EXPECT_EQ(account.getSoldeType(0, none), c.type);
        double debit = -1;
        double credit = -1;
        account.getTotalDebitCredit(0, none, &debit, &credit);
        EXPECT_DOUBLE_EQ(debit, 200);
        EXPECT_DOUBLE_EQ(credit, talDoubleFromCLocale(c.credit));
    }
    EXPECT_TRUE(log().empty());
}

// Year 0 counts from 1 Jan 2024 and sees only the 50. Year 1 counts from 1 Jan 2023 and adds the
// June 2023 300, giving 350. A null credit pointer is accepted.
TEST_F(talAccountTest, AYearsMovementsAreThoseFromItsFirstDay)
{
    talAccount account("601", "Achats", "", TAL_SOLDE_ZERO, "");
    account.add(op(TAL_MVT_DEBIT, day(5, wxDateTime::Jun, 2023), "300"));
    account.add(op(TAL_MVT_DEBIT, day(5, wxDateTime::Jun, 2024), "50"));
    double debit = -1;
    account.getTotalDebitCredit(0, wxArrayString(), &debit, nullptr);
    EXPECT_DOUBLE_EQ(debit, 50);
    account.getTotalDebitCredit(1, wxArrayString(), &debit, nullptr);
    EXPECT_DOUBLE_EQ(debit, 350);
}

// Date bounds apply only with flux:true. flux:false keeps everything up to max-date and ignores
// min-date. A bare word requires that tag, "!" excludes it, "stock:true" is just a tag, and tags
// compare case-sensitively.
TEST_F(talAccountTest, FilterListsSelectOperations)
{
    const wxString jan1 = "min-date:2024-01-01 00:00:00:000";
    const wxString mar31 = "max-date:2024-03-31 00:00:00:000";
    struct Case {
        const char* name;
        wxArrayString list;
        talOperation operation;
        bool passes;
    };
    const Case cases[] = {
        {"flux window excludes April", filters({jan1, mar31, "flux:true"}),
         op(TAL_MVT_DEBIT, day(15, wxDateTime::Apr, 2024), "1"), false},
        {"flux window keeps February", filters({jan1, mar31, "flux:true"}),
         op(TAL_MVT_DEBIT, day(15, wxDateTime::Feb, 2024), "1"), true},
        {"bounds without flux test nothing", filters({jan1, mar31}),
         op(TAL_MVT_DEBIT, day(15, wxDateTime::Apr, 2024), "1"), true},
        {"stock keeps January", filters({mar31, "flux:false"}), op(TAL_MVT_DEBIT, day(10, wxDateTime::Jan, 2024), "1"),
         true},
        {"stock excludes April", filters({mar31, "flux:false"}), op(TAL_MVT_DEBIT, day(15, wxDateTime::Apr, 2024), "1"),
         false},
        {"stock ignores the lower bound", filters({"min-date:2024-03-01 00:00:00:000", mar31, "flux:false"}),
         op(TAL_MVT_DEBIT, day(10, wxDateTime::Jan, 2024), "1"), true},
        {"!virement keeps untagged", filters({"!virement"}), op(TAL_MVT_DEBIT, day(1, wxDateTime::Feb, 2024), "1"), true},
        {"!virement keeps reevaluation", filters({"!virement"}),
         op(TAL_MVT_DEBIT, day(1, wxDateTime::Feb, 2024), "1", {"reevaluation"}), true},
        {"!virement drops virement", filters({"!virement"}),
         op(TAL_MVT_DEBIT, day(1, wxDateTime::Feb, 2024), "1", {"virement"}), false},
        {"virement needs the tag", filters({"virement"}), op(TAL_MVT_DEBIT, day(1, wxDateTime::Feb, 2024), "1"), false},
        {"virement keeps tagged", filters({"virement"}),
         op(TAL_MVT_DEBIT, day(1, wxDateTime::Feb, 2024), "1", {"reevaluation", "virement"}), true},
        {"stock:true is a tag test", filters({"stock:true"}), op(TAL_MVT_DEBIT, day(1, wxDateTime::Feb, 2024), "1"),
         false},
        {"tags are case-sensitive", filters({"Virement"}),
         op(TAL_MVT_DEBIT, day(1, wxDateTime::Feb, 2024), "1", {"virement"}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.operation.matches(talFilter(c.list)), c.passes) << c.name;
}

// With min-date given twice, the later one (1 Feb) applies, so 15 Jan fails. The repetition is
// logged at message level, not as an error.
TEST_F(talAccountTest, RepeatedFilterKindIsReportedAndTheLastOneApplies)
{
    const talOperation early = op(TAL_MVT_DEBIT, day(15, wxDateTime::Jan, 2024), "1");
    const wxArrayString list = filters({"min-date:2024-01-01 00:00:00:000", "min-date:2024-02-01 00:00:00:000", "flux:true"});
    EXPECT_FALSE(early.matches(talFilter(list)));
    EXPECT_TRUE(log().has(wxString::FromUTF8("E382C L'attribut min-date: est spécifié 2 fois."), wxLOG_Message));
}

// With no opening date, the opening amount reads as 0 and logs E323 as an error, while its type is
// still reported as credit without logging.
TEST_F(talAccountTest, OpeningWithoutDateIsReportedWhereItIsDateTested)
{
    talAccount account("401", "Fournisseurs", "250", TAL_SOLDE_CREDIT, "");
    const wxArrayString none;
    EXPECT_DOUBLE_EQ(account.getSoldeDebutPeriodeAsDouble(none), 0);
    EXPECT_TRUE(log().has(wxString::FromUTF8("E323 Incohérence interne. Le solde initial doit avoir une date"),
                          wxLOG_Error));
    log().clear();
    EXPECT_EQ(account.getTypeSoldeDebutPeriode(none), TAL_SOLDE_CREDIT);
    EXPECT_TRUE(log().empty());
}

// A flux filter starting after the opening date drops the opening, giving 0. A stock filter ending
// after it keeps the credit 900 as -900. A tag-only filter also keeps it.
TEST_F(talAccountTest, OpeningFollowsTheDateRuleOfAFluxFilter)
{
    talAccount account("101", "Capital", "900", TAL_SOLDE_CREDIT, "2024-01-01 00:00:00:000");
    EXPECT_DOUBLE_EQ(account.getSoldeAsDouble(0, filters({"min-date:2024-02-01 00:00:00:000", "flux:true"})), 0);
    EXPECT_DOUBLE_EQ(account.getSoldeAsDouble(0, filters({"max-date:2024-02-01 00:00:00:000", "flux:false"})), -900);
    EXPECT_DOUBLE_EQ(account.getSoldeAsDouble(0, filters({"virement"})), -900);
}

// Working period 1 to 31 Mar. The initial balance is 100 - 30 (28 Feb credit) = 70. The 10 at
// 15:00 on 1 Mar and the 4 at 23:00 on 31 Mar both count, so bounds cover whole days. The 1 Apr
// 1000 is excluded. Final = 70 + 10 - 4 = 76.
TEST_F(talAccountTest, WorkingPeriodBalanceCountsWholeDays)
{
    talUserStartDate = day(1, wxDateTime::Mar, 2024);
    talUserLimitDate = day(31, wxDateTime::Mar, 2024);
    talAccount account("571", "Caisse", "100", TAL_SOLDE_DEBIT, "2024-01-01 00:00:00:000");
    account.add(op(TAL_MVT_DEBIT, day(1, wxDateTime::Mar, 2024, 15), "10"));
    account.add(op(TAL_MVT_CREDIT, day(31, wxDateTime::Mar, 2024, 23), "4"));
    account.add(op(TAL_MVT_CREDIT, day(28, wxDateTime::Feb, 2024), "30"));
    account.add(op(TAL_MVT_DEBIT, day(1, wxDateTime::Apr, 2024), "1000"));
    double initial = -1, final = -1, debit = -1, credit = -1;
    account.getBalance(wxArrayString(), &initial, &final, &debit, &credit);
    EXPECT_DOUBLE_EQ(initial, 70);
    EXPECT_DOUBLE_EQ(debit, 10);
    EXPECT_DOUBLE_EQ(credit, 4);
    EXPECT_DOUBLE_EQ(final, 76);
}

// Indexes 2, -1 and 7 fall outside the two years: each reads 0 or an empty text and logs E3830.
TEST_F(talAccountTest, FiscalYearIndexOutOfRangeIsReportedNotRead)
{
    talAccount account("601", "Achats", "", TAL_SOLDE_ZERO, "");
    account.add(op(TAL_MVT_DEBIT, day(5, wxDateTime::Jun, 2024), "50"));
    const wxArrayString none;
    for (int i : {2, -1, 7}) {
        log().clear();
        EXPECT_DOUBLE_EQ(account.getSoldeAsDouble(i, none), 0);
        EXPECT_EQ(account.getSolde(i, none), "");
        EXPECT_TRUE(log().contains("E3830")) << i;
    }
}

// Numbers compare as text: "101" < "2" < "401" < "4011". Operations sort by their first date, then
// their second: "first" (1 Mar) leads despite its 30 Mar second date, and "early" precedes "late".
TEST_F(talAccountTest, AccountsSortAsTextAndOperationsByDates)
{
    talAccount a("101", "", "", TAL_SOLDE_ZERO, "");
    talAccount b("2", "", "", TAL_SOLDE_ZERO, "");
    talAccount c("4011", "", "", TAL_SOLDE_ZERO, "");
    talAccount d("401", "", "", TAL_SOLDE_ZERO, "");
    talAccountArray accounts{&c, &b, &d, &a};
    talSortAccounts(accounts);
    EXPECT_EQ(accounts, (talAccountArray{&a, &b, &d, &c}));

    talAccount e("5", "", "", TAL_SOLDE_ZERO, "");
    e.add(talOperation(TAL_MVT_DEBIT, day(2, wxDateTime::Mar, 2024), "late", "1", day(9, wxDateTime::Mar, 2024), {}));
    e.add(talOperation(TAL_MVT_DEBIT, day(2, wxDateTime::Mar, 2024), "early", "1", day(3, wxDateTime::Mar, 2024), {}));
    e.add(talOperation(TAL_MVT_DEBIT, day(1, wxDateTime::Mar, 2024), "first", "1", day(30, wxDateTime::Mar, 2024), {}));
    const talOperationArray sorted = e.getOperationsList();
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0]->getLabel(), "first");
    EXPECT_EQ(sorted[1]->getLabel(), "early");
    EXPECT_EQ(sorted[2]->getLabel(), "late");
}

// The statements read an account's year in one pass: its balance, and its
// debits and credits from the year's first day, split by the two tags.
TEST_F(talAccountTest, YearTotalsSplitTheYearsMovementsByTag)
{
    // Balance: 10000 + 300 + 800 + 600 + 70 - 1000 - 250 - 40 = 10480. Year 0 debits are 800 + 600
    // + 70 = 1470 and credits are 1000 + 250 + 40 = 1290. The 70 carries both tags (class 3), and
    // "lettre" falls in class 0. Year 1 adds 2023's 300 to class 0.
    talAccount account("2311", "Batiments", "10000", TAL_SOLDE_DEBIT, "2023-01-01 00:00:00:000");
    account.add(op(TAL_MVT_DEBIT, day(5, wxDateTime::Jun, 2023), "300"));
    account.add(op(TAL_MVT_DEBIT, day(5, wxDateTime::Feb, 2024), "800"));
    account.add(op(TAL_MVT_DEBIT, day(6, wxDateTime::Feb, 2024), "600", {"reevaluation"}));
    account.add(op(TAL_MVT_DEBIT, day(7, wxDateTime::Feb, 2024), "70", {"virement", "reevaluation"}));
    account.add(op(TAL_MVT_CREDIT, day(30, wxDateTime::Jun, 2024), "1000", {"virement"}));
    account.add(op(TAL_MVT_CREDIT, day(1, wxDateTime::Jul, 2024), "250", {"reevaluation"}));
    account.add(op(TAL_MVT_CREDIT, day(2, wxDateTime::Jul, 2024), "40", {"lettre"}));
    // By tag class: none (or another tag), "virement", "reevaluation", both.
    struct Year {
        int index;
        double debit, credit;
        double debitByTags[4], creditByTags[4];
    };
    const Year years[] = {
        {0, 1470, 1290, {800, 0, 600, 70}, {40, 1000, 250, 0}},
        {1, 1770, 1290, {1100, 0, 600, 70}, {40, 1000, 250, 0}},   // 2023's debit of 300 too
    };
    for (const Year& y : years) {
        SCOPED_TRACE(y.index);
        talYearTotals totals;
        ASSERT_TRUE(account.getYearTotals(y.index, totals));
        EXPECT_DOUBLE_EQ(totals.balance, 10480);
        EXPECT_DOUBLE_EQ(totals.balance, account.getSoldeAsDouble(y.index, wxArrayString()));
        EXPECT_DOUBLE_EQ(totals.debit, y.debit);
        EXPECT_DOUBLE_EQ(totals.credit, y.credit);
        for (int tags = 0; tags < 4; ++tags) {
            EXPECT_DOUBLE_EQ(totals.debitByTags[tags], y.debitByTags[tags]) << tags;
            EXPECT_DOUBLE_EQ(totals.creditByTags[tags], y.creditByTags[tags]) << tags;
        }
    }
    // A default totals object starts at zero balance; a failed call returns false and zeroes the
    // balance again, as the 5 shows.
    talYearTotals totals;
    EXPECT_DOUBLE_EQ(totals.balance, 0);
    totals.balance = 5;
    EXPECT_FALSE(account.getYearTotals(2, totals));
    EXPECT_DOUBLE_EQ(totals.balance, 0);
    EXPECT_TRUE(log().contains("E3830"));
}
