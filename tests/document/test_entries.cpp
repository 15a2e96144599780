// Entries and lines: the rules other parts rely on when they build, balance,
// reverse, search and order entries.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <random>

#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "document/talArticle.h"
#include "document/talJrnData.h"
#include "document/talModelRules.h"
#include "talAssertRecorder.h"
#include "talTestEnv.h"
#include "talWrittenEntries.h"

namespace {

// Every test starts with the base fixture's setup and then a reset of the copied-article state, so
// no copy taken in one test carries into the next.
class talEntryTest : public talTestFixture {
protected:
    void SetUp() override
    {
        // The base setup runs first, so the reset below acts on state the base fixture has already
        // prepared.
        talTestFixture::SetUp();
        talResetCopiedArticle();
    }
};

// Builds a line with id -1 from its side, account, amount text and an optional label. Reference
// and lettrage are left empty, there are no tags and the due date is an unset wxDateTime. The
// amount goes in as text, the way a document gives it.
talMouvement line(talMouvementType side, const char* account, const char* amount, const char* label = "")
{
    return talMouvement(-1, side, account, amount, label, "", "", wxArrayString(), wxDateTime());
}

// One row of a case table; the amount stays text so each case states exactly what is typed.
struct Line {
    talMouvementType side;
    const char* account;
    const char* amount;
};

// Lines are added in the order given, and describe reports them in that same order.
talArticle entryOf(std::initializer_list<Line> lines)
{
    talArticle entry(-1, "", "", "");
    for (const Line& l : lines)
        entry.add(line(l.side, l.account, l.amount));
    return entry;
}

// Each line is rendered as "D account text" or "C account text" using its amount text rather than
// a parsed double. "0.1" therefore stays "0.1", and a comparison sees exactly what the entry
// holds. Any side other than debit prints as "C".
std::vector<std::string> describe(const talArticle& entry)
{
    std::vector<std::string> out;
    for (const auto& l : entry.getMouvements())
        out.push_back(std::string(l->getType() == TAL_MVT_DEBIT ? "D " : "C ") + l->number().utf8_string() + " "
                      + l->value().utf8_string());
    return out;
}

// Short aliases so the case tables read as D and C columns.
constexpr talMouvementType D = TAL_MVT_DEBIT;
constexpr talMouvementType C = TAL_MVT_CREDIT;

}  // namespace

TEST_F(talEntryTest, AutoBalanceClosesOnCounterpartButNeverOnARoundingResidue)
{
    // after is the expected describe() output: the original lines in order, then any balancing
    // line last.
    struct Case {
        const char* name;
        std::initializer_list<Line> lines;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"debit gets a credit", {{D, "601", "250"}}, {"D 601 250", "C 401 250"}},
        {"credit gets a debit", {{C, "601", "250"}}, {"C 601 250", "D 401 250"}},
        {"balanced: no line", {{D, "601", "100"}, {C, "512", "100"}}, {"D 601 100", "C 512 100"}},
        {"0.1 + 0.2 against 0.3 is balanced",
         {{D, "601", "0.1"}, {D, "602", "0.2"}, {C, "401", "0.3"}},
         {"D 601 0.1", "D 602 0.2", "C 401 0.3"}},
        {"a counterpart line of another amount stays",
         {{D, "601", "50"}, {D, "401", "20"}},
         {"D 601 50", "D 401 20", "C 401 70"}},
        // Nothing the entry holds is dropped, not even two lines that cancel each other.
        {"cancelling lines stay", {{D, "401", "10"}, {C, "401", "10"}}, {"D 401 10", "C 401 10"}},
        // The balancing line takes the difference exactly, however small.
        {"a cent apart", {{D, "601", "100"}, {C, "512", "100.01"}}, {"D 601 100", "C 512 100.01", "D 401 0.01"}},
        {"the exact sum", {{D, "601", "1234"}, {D, "445", "222.12"}}, {"D 601 1234", "D 445 222.12", "C 401 1456.12"}},
    };
    // Each case gets a fresh entry, so lines added by one case never reach another.
    for (const Case& c : cases) {
        talArticle entry = entryOf(c.lines);
        // The balancing line goes on 401 even when the entry already has a 401 line. That line is
        // left alone and a separate one is added, e.g. D 401 20 beside D 601 50 gives a new C 401
        // 70.
        entry.setCounterpartAccount("401");
        entry.setAutoBalance(true);
        // The sum is debits minus credits. In "a cent apart", 100 − 100.01 = −0.01, so a debit of
        // 0.01 is added; in "the exact sum", 1234 + 222.12 = 1456.12 on the debit side, so a
        // credit of 1456.12 is added.
        talExactSum solde = entry.getExactSolde();
        // The checks below expect the sum passed in to be zero afterwards, so the call brings both
        // the entry and this sum to balance.
        entry.getAutoBalance(solde);
        EXPECT_EQ(describe(entry), c.after) << c.name;
        EXPECT_TRUE(solde.isZero()) << c.name;
        EXPECT_TRUE(entry.isBalanced()) << c.name;
    }
}

// Balanced means the debits and the credits are equal as decimal numbers,
// whatever the document's precision: a rounding residue of the doubles is no
// imbalance, and no difference balances, however small.
TEST_F(talEntryTest, BalancedMeansEqualAsDecimalsAtEveryPrecision)
{
    // balanced is the expected answer for every precision tried.
    struct Case {
        const char* name;
        std::initializer_list<Line> lines;
        bool balanced;
    };
    // The "fifteen decimals" pair differs only in its last digit and must not balance. "1e3"
    // against "1000.000" and "12,5" against "12.5" are each one amount in two notations and must
    // balance.
    const Case cases[] = {
        {"0.1 + 0.2 against 0.3", {{D, "601", "0.1"}, {D, "602", "0.2"}, {C, "401", "0.3"}}, true},
        {"100 against 100.01", {{D, "601", "100"}, {C, "401", "100.01"}}, false},
        {"1234 + 222.12 against 1456", {{D, "601", "1234"}, {D, "445", "222.12"}, {C, "401", "1456"}}, false},
        {"1 000 000 against 1 000 000.45", {{D, "521", "1000000"}, {C, "101", "1000000.45"}}, false},
        {"a cent beside the largest amount",
         {{D, "601", "999999999999999"}, {D, "602", "0.01"}, {C, "401", "999999999999999"}}, false},
        {"the largest amounts", {{D, "601", "999999999999999"}, {C, "401", "999999999999999"}}, true},
        {"a reversed entry", {{D, "613", "-1500"}, {C, "521", "-1500"}}, true},
        {"one amount written two ways", {{D, "601", "1e3"}, {C, "401", "1000.000"}}, true},
        {"fifteen decimals", {{D, "601", "0.333333333333333"}, {C, "401", "0.333333333333334"}}, false},
        {"amounts of another notation", {{D, "601", "12,5"}, {C, "401", "12.5"}}, true},
        {"nineteen digits as a document may hold them",
         {{D, "601", "1234567890123456789"}, {C, "401", "1234567890123456789"}}, true},
    };
    // talPrecisionDecimale is global state; setting it to 0, 2 and 4 in turn shows that the
    // balance test ignores the document's precision.
    for (const int precision : {0, 2, 4}) {
        talPrecisionDecimale = precision;
        for (const Case& c : cases) {
            log().clear();
            EXPECT_EQ(entryOf(c.lines).isBalanced(), c.balanced) << c.name << " at " << precision;
            // Posting and reading sum the lines' texts where they can: the same rule.
            talExactSum byText;
            // A credit is added with the flag set, so it counts against the debits. The text is
            // given beside the double read from it, and the sum of a balanced case must come out
            // exactly zero.
            for (const Line& l : c.lines)
                byText.add(l.amount, talReadAmount(l.amount), l.side == C);
            EXPECT_EQ(byText.isZero(), c.balanced) << c.name << " by text";
        }
    }
    // The exact difference, as the balancing line writes it.
    EXPECT_EQ(entryOf({{D, "601", "1234"}, {D, "445", "222.12"}, {C, "401", "1456"}}).getExactSolde().text(), "0.12");
    // 1000000 − 1000000.45 gives −0.45: a negative result means the credits are larger.
    EXPECT_EQ(entryOf({{D, "521", "1000000"}, {C, "101", "1000000.45"}}).getExactSolde().text(), "-0.45");
}

// A reversal keeps each line's side and account and negates its amount text, so 1500 becomes
// -1500. The description is replaced by "Annulation : " followed by the reference, dropping
// "Loyer". The negated entry still balances.
TEST_F(talEntryTest, ReversalNegatesAmountsAndNamesTheReference)
{
    talArticle entry = entryOf({{D, "613", "1500"}, {C, "521", "1500"}});
    entry.setReference("P12");
    entry.setDescription("Loyer");
    entry.contrePasser();
    EXPECT_EQ(entry.getDescription(), "Annulation : P12");
    EXPECT_EQ(describe(entry), (std::vector<std::string>{"D 613 -1500", "C 521 -1500"}));
    EXPECT_TRUE(entry.isBalanced());
}

// The rule that tells an entry's reversal (talReverses), over random entries:
// the copy « Contre-passer » makes is always the entry's reversal, and a
// reversal itself (talIsReversal), whatever its dates; a change of one of its
// lines' account, side or amount, of its reference or description, one line
// more or less, or its deletion, and it no longer is. An entry is never its own
// reversal, and the original is no reversal of its reversal.
TEST_F(talEntryTest, TheReversalOfAnEntryIsToldByItsLinesAndReference)
{
    // A fixed seed makes the 400 random entries the same on every run.
    std::mt19937 random(87);
    const char* const accounts[] = {"601", "6011", "401", "521", "571", "701", "4431"};
    // pick(n) returns a value from 0 to n−1.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        talArticle entry(-1, "", "", "");
        // Every seventh round has no reference, so a reversal must still be recognised when its
        // description names an empty reference.
        entry.setReference(round % 7 == 0 ? wxString() : wxString::Format("FA-%03d", round));
        // Every fifth original already carries a description in the form a reversal writes. Even
        // so, the original must never count as a reversal of its reversal.
        entry.setDescription(round % 5 == 0 ? wxString("Annulation : X") : wxString("Achat"));
        // One to five lines; with random sides, accounts and amounts, the entry need not balance.
        const int lines = 1 + pick(5);
        for (int l = 0; l < lines; ++l) {
            // Amounts run from 0.00 to 999999.99 with exactly two decimals.
            const wxString amount = wxString::Format("%d.%02d", pick(1000000), pick(100));
            entry.add(line(pick(2) ? D : C, accounts[pick(7)], amount.utf8_str()));
        }
        talArticle reversal(entry);
        reversal.contrePasser();
        // A random January 2025 value date on the reversal shows that dates play no part in
        // telling a reversal.
        reversal.setValueDate(wxDateTime(1 + pick(28), wxDateTime::Jan, 2025));
        EXPECT_TRUE(talIsReversal(reversal));
        EXPECT_TRUE(talReverses(reversal, entry));
        // Neither argument order nor identity may pass: an entry is not its own reversal, and the
        // relation runs one way only.
        EXPECT_FALSE(talReverses(entry, entry));
        EXPECT_FALSE(talReverses(reversal, reversal));
        EXPECT_FALSE(talReverses(entry, reversal));

        // Each change is applied to a fresh copy of the reversal and must break the relation.
        const std::function<void(talArticle&)> changes[] = {
            [&](talArticle& r) { r.getMouvements()[0].setNumber("999"); },
            [&](talArticle& r) { r.getMouvements()[0].setValue(r.getMouvements()[0].value() + "1"); },
            [&](talArticle& r) {
                // Flips the first line's side by adding its mirror with the same account and
                // amount, then removing the original. The removal compares addresses, so only that
                // line goes, even when another line is identical.
                talMouvement& first = r.getMouvements()[0];
                r.add(talMouvement(-1, first.getType() == D ? C : D, first.number(), first.value(), "", "", "",
                                   wxArrayString(), wxDateTime()));
                r.getMouvements().removeIf([&](const talMouvement& l) { return &l == &first; });
            },
            [&](talArticle& r) { r.add(line(D, "601", "1")); },
            [&](talArticle& r) { r.setReference("AUTRE"); },
            [&](talArticle& r) { r.setDescription("Achat"); },
            [&](talArticle& r) { r.setDeleted(true); },
        };
        for (std::size_t c = 0; c < std::size(changes); ++c) {
            talArticle changed(reversal);
            changes[c](changed);
            EXPECT_FALSE(talReverses(changed, entry)) << "change " << c;
        }
    }
}

// A new entry is dated inside the period on show, at its end, whatever the
// closing date: what is typed on a page shows on it.
TEST_F(talEntryTest, DefaultValueDateIsThePeriodsEndWhateverTheClosingDate)
{
    // limit and closing set the two global dates talUserLimitDate and talDateCloture; expected is
    // the value date a new entry must get.
    struct Case {
        wxDateTime limit;
        wxDateTime closing;
        wxDateTime expected;
    };
    // The cases cover a limit inside the year, a closing date years later, and a closing date left
    // unset. The value date is always the limit.
    const Case cases[] = {
        {wxDateTime(31, wxDateTime::Mar, 2024), wxDateTime(31, wxDateTime::Dec, 2024),
         wxDateTime(31, wxDateTime::Mar, 2024)},
        {wxDateTime(15, wxDateTime::Nov, 2024), wxDateTime(31, wxDateTime::Dec, 2024),
         wxDateTime(15, wxDateTime::Nov, 2024)},
        {wxDateTime(31, wxDateTime::Dec, 2024), wxDateTime(31, wxDateTime::Dec, 2026),
         wxDateTime(31, wxDateTime::Dec, 2024)},
        {wxDateTime(31, wxDateTime::Dec, 2024), wxDateTime(), wxDateTime(31, wxDateTime::Dec, 2024)},
    };
    for (const Case& c : cases) {
        talUserLimitDate = c.limit;
        talDateCloture = c.closing;
        // The journal editor, the SIG writer and the import make their entries so.
        const talArticle created(-1, "Banque", "ignored", "");
        EXPECT_TRUE(created.getValueDate().IsSameDate(c.expected)) << created.getValueDate().FormatISODate();
        // The record date is today's date, whatever the period on show.
        EXPECT_TRUE(created.getRecordDate().IsSameDate(talToday()));
        EXPECT_TRUE(created.getDescription().empty());
        EXPECT_EQ(created.getTargetJournal(), "Banque");
        EXPECT_EQ(created.getId(), -1);
        EXPECT_TRUE(created.getIsExpanded());
    }
}

// A line reads its amount once when its text is set: whichever way the text
// changes, the amount is the one the text reads as, and an entry's balance follows.
TEST_F(talEntryTest, TheAmountFollowsEveryWayTheTextChanges)
{
    // change either edits the line in place or returns a different line; the returned line is the
    // one checked.
    struct Case {
        const char* name;
        // Changes the line, or gives the line that stands for it (a copy).
        std::function<talMouvement(talMouvement&)> change;
        const char* text;
    };
    const Case cases[] = {
        {"as made", [](talMouvement& l) { return l; }, "100"},
        {"setValue", [](talMouvement& l) { l.setValue("250.75"); return l; }, "250.75"},
        {"setValue to nothing", [](talMouvement& l) { l.setValue(""); return l; }, ""},
        {"by attribute name", [](talMouvement& l) { l.setAttribute("value", "0.1"); return l; }, "0.1"},
        {"reversed", [](talMouvement& l) { l.contrePasser(); return l; }, "-100"},
        {"read from a document",
         [](talMouvement& l) {
             l.setDocumentTexts("512", "42.5", "", "", "");
             return l;
         },
         "42.5"},
        {"read from a document in another notation",
         [](talMouvement& l) { l.setDocumentTexts("512", "12,5", "", "", ""); return l; }, "12,5"},
        {"copied from another line",
         [](talMouvement&) {
             const talMouvement other = line(D, "401", "7.25");
             return talMouvement(other);
         },
         "7.25"},
        {"a text in another notation", [](talMouvement& l) { l.setValue("12,5"); return l; }, "12,5"},
    };
    // A fresh credit line for each case, so no case sees another's edits.
    for (const Case& c : cases) {
        talMouvement first = line(C, "401", "100");
        const talMouvement l = c.change(first);
        ASSERT_EQ(l.value(), c.text) << c.name;
        // The expected amount is whatever talReadAmount makes of the text, whatever the notation,
        // including the empty text.
        const double expected = talReadAmount(wxString(c.text));
        EXPECT_EQ(l.amount(), expected) << c.name;
        // The signed value counts credits negative: a credit of 100 reads as −100, while the debit
        // copy of 7.25 reads as +7.25.
        EXPECT_EQ(l.getValueAsDouble(), l.getType() == C ? -expected : expected) << c.name;
        talArticle entry(-1, "", "", "");
        entry.add(l);
        // The opposite line carries the same text, so the entry balances only if both lines read
        // their amount from the text in the same way.
        entry.add(line(l.getType() == C ? D : C, "601", c.text));
        EXPECT_TRUE(entry.isBalanced()) << c.name;
    }
}

// An entry with no line matches nothing, not even the empty text. Once it has a line, the empty
// text matches. "40" matches both account 401 and the label, and the search is case-sensitive.
TEST_F(talEntryTest, SearchLooksAtAccountAmountAndLabel)
{
    talArticle entry(-1, "", "", "");
    EXPECT_FALSE(entry.search(""));
    entry.add(line(D, "401", "1400", "Facture 40"));
    EXPECT_TRUE(entry.search(""));
    EXPECT_TRUE(entry.search("40"));
    EXPECT_TRUE(entry.search("1400"));
    EXPECT_TRUE(entry.search("Facture"));
    EXPECT_FALSE(entry.search("facture"));
}

TEST_F(talEntryTest, SettersByNameAreExactAndReportUnknownValues)
{
    // The line starts as a debit, so the rejected "Debit" must leave it a debit. Only the exact
    // lowercase name is accepted.
    talMouvement l = line(D, "401", "10");
    l.setAttribute("type", "Debit");
    EXPECT_TRUE(log().has("Type de mouvement inconnu Debit", wxLOG_Error));
    EXPECT_EQ(l.getType(), D);
    l.setAttribute("type", "credit");
    EXPECT_EQ(l.getType(), C);
    l.setAttribute("echeance", "demain");
    EXPECT_TRUE(log().has("E456 Impossible de convertir une date: demain", wxLOG_Error));
    // A date that cannot be read is logged with E456 and leaves the due date invalid.
    EXPECT_FALSE(l.echeance().IsValid());
    l.setAttribute("montant", "1");
    EXPECT_TRUE(log().has(wxString::FromUTF8("E426 Attribut non prévu: montant"), wxLOG_Error));

    talArticle entry(-1, "", "", "");
    // Entry attributes are checked the same way: a value the attribute does not take and a name it
    // does not know are each logged, with distinct codes. "label" sets the description.
    entry.setAttribute("costDriverUserType", "both");
    EXPECT_TRUE(log().has("E383 Attribut costDriverUserType invalide: both", wxLOG_Error));
    entry.setAttribute("couleur", "x");
    EXPECT_TRUE(log().has("E3527 Attribut inconnu: couleur", wxLOG_Error));
    entry.setAttribute("label", "Loyer");
    EXPECT_EQ(entry.getDescription(), "Loyer");
}

TEST_F(talEntryTest, FailedFreeTextDateKeepsThePreviousDate)
{
    talArticle entry(-1, "", "", "");
    // On success the full date and time are kept, down to the seconds.
    EXPECT_TRUE(entry.setDateFromString("2024-12-31T10:00:00"));
    EXPECT_EQ(entry.getValueDate().FormatISOCombined(' '), "2024-12-31 10:00:00");
    // A text that cannot be read returns false, logs a message and leaves the earlier date in
    // place.
    EXPECT_FALSE(entry.setDateFromString("abc"));
    EXPECT_EQ(entry.getValueDate().FormatISOCombined(' '), "2024-12-31 10:00:00");
    EXPECT_TRUE(log().contains(wxString::FromUTF8("Impossible d'interprêter cette date: abc")));
}

TEST_F(talEntryTest, EntriesSortByValueDateThenRecordDateWithUnsetDatesFirst)
{
    // Unset dates are compared without the toolkit, which asserts on them.
    talAssertRecorder::failures().clear();
    talAssertRecorder asserts;
    talArticle a(-1, "", "", "");
    talArticle b(-1, "", "", "");
    talArticle c(-1, "", "", "");
    talArticle unset(-1, "", "", "");
    // a and b share a value date and differ in record date (b on March 1, a on March 5), so b
    // sorts first. c's earlier value date puts it before both, whatever its record date, and the
    // unset value date puts unset before everything.
    a.setValueDate(wxDateTime(2, wxDateTime::Mar, 2024));
    a.setRecordDate(wxDateTime(5, wxDateTime::Mar, 2024));
    b.setValueDate(wxDateTime(2, wxDateTime::Mar, 2024));
    b.setRecordDate(wxDateTime(1, wxDateTime::Mar, 2024));
    c.setValueDate(wxDateTime(1, wxDateTime::Mar, 2024));
    unset.setValueDate(wxDateTime());
    talArticleArray entries{&a, &b, &c, &unset};
    sortArticles(entries);
    EXPECT_EQ(entries, (talArticleArray{&unset, &c, &b, &a}));

    // A journal's worth, many on the same days and some undated, in no order.
    std::vector<std::unique_ptr<talArticle>> many;
    talArticleArray shuffled;
    // 300 entries whose value day is (i·37) mod 11. Day 0 leaves the value date unset and days
    // 1–10 fall in January; for i = 1 the day is 4. Record dates fall on February 1–5 via 1 +
    // (i·13) mod 5, so many entries tie on both keys.
    for (int i = 0; i < 300; ++i) {
        many.push_back(std::make_unique<talArticle>(-1, "", "", ""));
        const int day = (i * 37) % 11;
        many.back()->setValueDate(day == 0 ? wxDateTime() : wxDateTime(day, wxDateTime::Jan, 2024));
        many.back()->setRecordDate(wxDateTime(1 + (i * 13) % 5, wxDateTime::Feb, 2024));
        shuffled.push_back(many.back().get());
    }
    sortArticles(shuffled);
    ASSERT_EQ(shuffled.size(), many.size());
    // Read without the toolkit's comparison, which asserts on unset dates.
    const auto key = [](const wxDateTime& date) {
        // An unset date maps to the smallest possible key, so the check expects undated entries
        // first, without calling wxDateTime comparisons on invalid dates. A valid date uses its
        // millisecond count.
        return date.IsValid() ? date.GetValue().GetValue() : std::numeric_limits<wxLongLong_t>::min();
    };
    // The order is by value date, then record date; entries equal on both may come in any order.
    EXPECT_TRUE(std::is_sorted(shuffled.begin(), shuffled.end(), [&](talArticle* x, talArticle* y) {
        return std::make_pair(key(x->getValueDate()), key(x->getRecordDate())) <
               std::make_pair(key(y->getValueDate()), key(y->getRecordDate()));
    }));
    // With the sizes equal, sorting the pointers and finding no two adjacent equal ones shows each
    // entry appears exactly once after the sort.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(std::adjacent_find(shuffled.begin(), shuffled.end()), shuffled.end());
    // The streamed message is built only when the expectation fails, so front() is read only when
    // there is a failure to show.
    EXPECT_TRUE(talAssertRecorder::failures().empty()) << talAssertRecorder::failures().front();
}

// The description is shared by copies of an entry and by what posting made of it,
// but changing it on one of them changes that one only.
TEST_F(talEntryTest, EveryWayTheDescriptionChangesLeavesItsSharersAlone)
{
    // Each way of changing the description runs against a fresh original and its copy.
    const std::function<void(talArticle&)> changes[] = {
        [](talArticle& e) { e.setDescription("Autre"); },
        [](talArticle& e) { e.setDescription(""); },
        [](talArticle& e) { e.setAttribute("label", "Autre"); },
        [](talArticle& e) { e.contrePasser(); },
        [](talArticle& e) { e.setDocumentTexts("Autre", "R2", ""); },
    };
    for (const auto& change : changes) {
        talArticle original(-1, "", "", "");
        // The arguments are the description, the reference and a third text. The reference "R1" is
        // what a reversal writes into the description.
        original.setDocumentTexts("Loyer de janvier 2024 du local", "R1", "");
        // posted keeps its own handle on the description object, as a posted entry would, and must
        // still read the old text after the copy changes.
        const std::shared_ptr<const talCompactText> posted = original.sharedDescription();
        talArticle copy(original);
        change(copy);
        EXPECT_EQ(original.getDescription(), "Loyer de janvier 2024 du local");
        EXPECT_EQ(posted->str(), "Loyer de janvier 2024 du local");
        // Every change must leave the copy with a description different from the original's,
        // including the empty one.
        EXPECT_NE(copy.getDescription(), original.getDescription());
        // hasDescription must agree with the text after each change, including after clearing it.
        EXPECT_EQ(copy.hasDescription(), !copy.getDescription().empty());
    }
}

// Plain C-notation amounts are read as the nearest double, as std::from_chars
// reads them, short decimals and long ones, exponents and signs alike.
TEST_F(talEntryTest, PlainAmountsReadAsTheNearestDouble)
{
    // These are edge forms: negative zero, a trailing or leading point, leading zeros, tiny and
    // 16-digit values, exponents and the largest finite double.
    std::vector<std::string> texts = {"0", "-0", "1.", ".5", "-.5", "007.50", "14267.43", "0.1", "0.7",
                                      "123456789012345", "1234567890123456", "99999999999999.9", "0.000000000000001",
                                      "4.35", "-31985.17", "1e3", "2.5E-3", "1.7976931348623157e308"};
    // Decimals of every length near 15 digits, where the short route ends.
    unsigned long long state = 12345;
    // A 64-bit linear congruential step seeded with 12345, keeping the upper bits, so the 4000
    // texts are the same on every run.
    auto next = [&state](unsigned long long below) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::size_t>((state >> 33) % below);
    };
    for (int i = 0; i < 4000; ++i) {
        std::string digits;
        // 1 to 17 digits with the point at any position, including both ends (e.g. "123." or
        // ".123"). About a third of the texts are negative.
        for (std::size_t d = 1 + next(17); d > 0; --d)
            digits += static_cast<char>('0' + next(10));
        const std::size_t point = next(digits.size() + 1);
        texts.push_back((next(3) == 0 ? "-" : "") + digits.substr(0, point) + "." + digits.substr(point));
    }
    for (const std::string& text : texts) {
        double expected = 0.0;
        // std::from_chars with the general format gives the reference nearest double.
        std::from_chars(text.data(), text.data() + text.size(), expected, std::chars_format::general);
        double read = 0.0;
        ASSERT_TRUE(talReadPlainAmount(text.data(), text.size(), read)) << text;
        // Comparing bytes rather than values tells 0 from −0, which == would treat as equal.
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << text << " read as " << read;
        EXPECT_EQ(talReadAmount(wxString(text)), expected) << text;
    }
    double unread = 0.0;
    // The plain reader takes only C notation: no comma, blank, leading plus, hex or malformed
    // exponent. talReadAmount, in contrast, does accept "12,5".
    for (const char* text : {"12,5", "1 000", "-", ".", "1e", "0x10", "1.2.3", "+1"})
        EXPECT_FALSE(talReadPlainAmount(text, std::strlen(text), unread)) << text;
}

TEST_F(talEntryTest, WrittenElementsCarryAttributesInOrderAndTags)
{
    talArticle entry(-1, "", "", "");
    entry.setReference("P1");
    entry.setDescription("Achat");
    entry.setValueDate(wxDateTime(15, wxDateTime::Mar, 2024));
    entry.setRecordDate(wxDateTime(16, wxDateTime::Mar, 2024));
    wxArrayString tags;
    tags.Add("virement");
    // The constructor's texts after the amount are the label, reference and lettrage, in that
    // order, as the written attributes below show.
    entry.add(talMouvement(-1, C, "231", "12.5", "l", "r", "x", tags, wxDateTime()));
    const std::unique_ptr<wxXmlDocument> written = talWrittenEntry(entry);
    ASSERT_NE(written, nullptr);
    // The entry is the first child of the written document's root, and its line is the entry's
    // first child.
    const wxXmlNode* node = written->GetRoot()->GetChildren();
    ASSERT_NE(node, nullptr);
    std::vector<wxString> names;
    for (wxXmlAttribute* a = node->GetAttributes(); a; a = a->GetNext())
        names.push_back(a->GetName());
    // The attribute order is fixed and checked in full, so adding or reordering an attribute
    // changes the written files.
    EXPECT_EQ(names, (std::vector<wxString>{"code", "libelle", "lettrage", "deleted", "recordDate", "valueDate",
                                            "validated", "expanded"}));
    // Dates are written with milliseconds after a colon; a date set without a time writes
    // 00:00:00:000.
    EXPECT_EQ(node->GetAttribute("valueDate"), "2024-03-15 00:00:00:000");
    const wxXmlNode* mvt = node->GetChildren();
    names.clear();
    for (wxXmlAttribute* a = mvt->GetAttributes(); a; a = a->GetNext())
        names.push_back(a->GetName() + "=" + a->GetValue());
    // An unset due date is written as an empty attribute; the side is written in lowercase and the
    // amount as its text.
    EXPECT_EQ(names, (std::vector<wxString>{"label=l", "reference=r", "lettrage=x", "echeance=", "type=credit",
                                            "number=231", "deleted=false", "value=12.5"}));
    ASSERT_NE(mvt->GetChildren(), nullptr);
    EXPECT_EQ(mvt->GetChildren()->GetName(), "attributs");
    // Tags go in an "attributs" child, one element per tag carrying it in its value attribute.
    EXPECT_EQ(mvt->GetChildren()->GetChildren()->GetAttribute("value"), "virement");
}

TEST_F(talEntryTest, DeletingAnEntryOrLineClearsTheEditorsSelection)
{
    talJrnData journal(nullptr, "Banque");
    // add returns a reference to the stored entry, so the pointers taken below point into the
    // journal.
    talArticle& kept = journal.getArticles().add(entryOf({{D, "601", "10"}, {C, "401", "10"}}));
    talArticle& deleted = journal.getArticles().add(entryOf({{D, "601", "5"}, {C, "401", "5"}}));
    // An entry with no line is removed by purge too, which is why two of the three go.
    journal.getArticles().add(talArticle(-1, "", "", ""));   // no line: purged too
    deleted.setDeleted(true);

    // The editor's selection points at the deleted entry and one of its lines. Purge must clear
    // both, or they would be left pointing at removed entries.
    talCurrentArticle = &deleted;
    talCurrentMvt = &deleted.getMouvements()[1];
    EXPECT_EQ(journal.purge(), 2u);
    EXPECT_EQ(talCurrentArticle, nullptr);
    EXPECT_EQ(talCurrentMvt, nullptr);
    ASSERT_EQ(journal.getArticles().size(), 1u);

    talCurrentArticle = &kept;
    talCurrentMvt = &kept.getMouvements()[0];
    // Removing the selected line clears only the line selection; the entry stays selected.
    EXPECT_TRUE(kept.removeMouvement(kept.getMouvements()[0]));
    EXPECT_EQ(talCurrentMvt, nullptr);
    EXPECT_EQ(talCurrentArticle, &kept);

    talMouvement stranger = line(D, "1", "1");
    // A line that is not in the entry is refused with false and logged with E3823.
    EXPECT_FALSE(kept.removeMouvement(stranger));
    EXPECT_TRUE(log().has("E3823 Impossible de supprime un mouvement.", wxLOG_Error));
    // Clearing the journal also drops the selected entry.
    journal.clear();
    EXPECT_EQ(talCurrentArticle, nullptr);
}

// One reader for every amount a user types or a file gives: C and French
// notation with blanks of every kind, refused when it is no amount, when it is
// beyond what amounts are held with exactly, finer than the document's
// decimals (trailing zeros are no decimals), or a thousands form that may be
// read as decimals; given as documents store amounts.
TEST_F(talEntryTest, EnteredAmountsAreReadOnceForEveryWayIn)
{
    using Kind = talEnteredAmount::Kind;
    using Refusal = talEnteredAmount::Refusal;
    // typed is the raw wide text, and decimals is the precision allowed. stored is the text a
    // document would hold, empty unless the kind is number.
    struct Case {
        const wchar_t* typed;
        int decimals;
        Kind kind;
        Refusal why;
        const char* stored;
    };
    // U+00A0 and U+202F (no-break and narrow no-break spaces) count as blanks and group
    // separators. "12 500,00" passes at 0 decimals because trailing zeros are no decimals, while
    // "12 500,50" needs 2 and is then stored as "12500.5".
    const Case cases[] = {
        {L"", 0, Kind::blank, Refusal::none, ""},
        {L" \u00A0", 0, Kind::blank, Refusal::none, ""},
        {L"12 500", 0, Kind::number, Refusal::none, "12500"},
        {L"12 500,00", 0, Kind::number, Refusal::none, "12500"},
        {L"12 500,50", 0, Kind::refused, Refusal::finerThanDocument, ""},
        {L"12 500,50", 2, Kind::number, Refusal::none, "12500.5"},
        {L"1\u202F234,5", 1, Kind::number, Refusal::none, "1234.5"},
        {L"1\u00A0234.567", 4, Kind::number, Refusal::none, "1234.567"},
        {L"0,12345", 4, Kind::refused, Refusal::finerThanDocument, ""},
        {L".5", 1, Kind::number, Refusal::none, "0.5"},
        {L"-0", 0, Kind::number, Refusal::none, "0"},
        {L"+4", 0, Kind::number, Refusal::none, "4"},
        {L"-1500", 0, Kind::number, Refusal::none, "-1500"},
        {L"1e3", 0, Kind::number, Refusal::none, "1000"},
        {L"1.5E-2", 3, Kind::number, Refusal::none, "0.015"},
        {L"999 999 999 999 999", 0, Kind::number, Refusal::none, "999999999999999"},
        {L"1 000 000 000 000 000", 0, Kind::refused, Refusal::outOfBounds, ""},
        {L"1e20", 0, Kind::refused, Refusal::outOfBounds, ""},
        {L"1e308", 0, Kind::refused, Refusal::outOfBounds, ""},
        {L"1e999", 0, Kind::refused, Refusal::outOfBounds, ""},
        {L"12345678901234567", 0, Kind::refused, Refusal::outOfBounds, ""},
        {L"1234567890123.456", 4, Kind::refused, Refusal::outOfBounds, ""},   // 16 digits
        {L"123456789012.345", 4, Kind::number, Refusal::none, "123456789012.345"},
        {L"12abc", 2, Kind::refused, Refusal::unreadable, ""},
        {L"abc", 2, Kind::refused, Refusal::unreadable, ""},
        {L"1,2,3", 2, Kind::refused, Refusal::unreadable, ""},
        {L"1.234,56", 2, Kind::refused, Refusal::unreadable, ""},
        {L"inf", 2, Kind::refused, Refusal::unreadable, ""},
        {L"nan", 2, Kind::refused, Refusal::unreadable, ""},
        {L"-", 2, Kind::refused, Refusal::unreadable, ""},
        {L"1e", 2, Kind::refused, Refusal::unreadable, ""},
        // One to three digits, a mark and three digits: thousands or decimals?
        {L"1.000", 0, Kind::refused, Refusal::ambiguous, ""},
        {L"1,000", 2, Kind::refused, Refusal::ambiguous, ""},
        {L"12.500", 2, Kind::refused, Refusal::ambiguous, ""},
        {L"-123,456", 0, Kind::refused, Refusal::ambiguous, ""},
        {L"1.005", 2, Kind::refused, Refusal::ambiguous, ""},
        // A book of three decimals writes its amounts so; other forms say what they mean.
        {L"1.000", 3, Kind::number, Refusal::none, "1"},
        {L"12,500", 3, Kind::number, Refusal::none, "12.5"},
        {L"0.125", 2, Kind::refused, Refusal::finerThanDocument, ""},
        {L"1 000", 0, Kind::number, Refusal::none, "1000"},
        {L"1000.000", 0, Kind::number, Refusal::none, "1000"},
        {L"1.50", 2, Kind::number, Refusal::none, "1.5"},
        {L"1.000e3", 0, Kind::number, Refusal::none, "1000"},
    };
    // The same results are required under both the C and the French locale, so the reader cannot
    // lean on the process locale; the test stops if a locale cannot be set.
    for (const char* locale : {"C", "fr_FR.UTF-8"}) {
        talScopedLocale scoped(locale);
        ASSERT_TRUE(scoped.ok()) << locale;
        for (const Case& c : cases) {
            const talEnteredAmount read = talReadEnteredAmount(c.typed, c.decimals);
            EXPECT_EQ(read.kind, c.kind) << locale << " " << wxString(c.typed);
            EXPECT_EQ(read.why, c.why) << locale << " " << wxString(c.typed);
            EXPECT_EQ(read.text, c.stored) << locale << " " << wxString(c.typed);
            // isRefused must agree with the presence of refusal text for every case.
            EXPECT_EQ(read.isRefused(), !read.refusal.empty()) << wxString(c.typed);
        }
    }
    // The refusal names what was typed and, beyond the decimals, the precision.
    EXPECT_EQ(talReadEnteredAmount(L"12 500,50", 0).message(),
              wxString::FromUTF8("Montant « 12 500,50 » : le document tient ses montants à 0 décimale."));
    EXPECT_EQ(talReadEnteredAmount(L"0,125", 2).refusal,
              wxString::FromUTF8("montant « 0,125 » : le document tient ses montants à 2 décimales"));
    // An ambiguous form is shown both ways, with a narrow no-break space as the thousands
    // separator in the thousands reading.
    EXPECT_EQ(talReadEnteredAmount(L"1.000", 0).message(),
              wxString::FromUTF8("Montant « 1.000 » ambigu (1\u202F000 ou 1 ?) : écrivez-le sans séparateur de "
                                 "milliers."));
    EXPECT_EQ(talReadEnteredAmount(L"12,500", 2).refusal,
              wxString::FromUTF8("montant « 12,500 » ambigu (12\u202F500 ou 12,5 ?) : écrivez-le sans séparateur de "
                                 "milliers"));
    // Without decimals given, the document's.
    talPrecisionDecimale = 0;
    EXPECT_TRUE(talReadEnteredAmount("0.5").isRefused());
    talPrecisionDecimale = 2;
    EXPECT_EQ(talReadEnteredAmount("0.5").text, "0.5");

    // The stored text is what the document writes for the value read, for
    // amounts of every size, sign and number of decimals, zeros anywhere.
    std::mt19937 random(7);
    for (int k = 0; k < 20000; ++k) {
        std::string typed = random() % 2 ? "-" : "";
        const int digits = 1 + static_cast<int>(random() % 15);
        const int point = static_cast<int>(random() % (digits + 1));
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                typed += '.';
            // About a third of the digits are forced to zero, so leading, inner and trailing zeros
            // all occur often.
            typed += static_cast<char>('0' + (random() % 3 == 0 ? 0 : random() % 10));
        }
        // Allowing 15 decimals means no text here is refused for precision, and 15 digits stay
        // within bounds.
        const talEnteredAmount read = talReadEnteredAmount(typed, 15);
        ASSERT_TRUE(read.isNumber()) << typed;
        // The stored text must be exactly what the document writes for the double read, e.g.
        // "0.50" is stored as "0.5".
        EXPECT_EQ(read.text, talDoubleToString(read.value)) << typed;
    }
}
