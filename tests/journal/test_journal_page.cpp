// The journal page without its window: loading and saving its journal, the
// rebuild (purge, period, search text, order, indicators), the selection, and
// the entry commands.
#include <sstream>

#include <functional>

#include <gtest/gtest.h>

#include "document/talJrnData.h"

#include "core/talConversions.h"
#include "core/talGlobals.h"
#include "document/talFiscalYears.h"
#include "document/talWorkingPeriod.h"
#include "journal/talEntryFilter.h"
#include "talJournalTestKit.h"

namespace {

std::string describe(const talArticle& a)
{
    // Writes every stored field of an entry, then one indented line per movement: side, account,
    // amount, label, reference, lettrage and due date ("-" when unset), with each tag after "|#".
    // Two entries compare equal only if none of these changed.
    std::ostringstream out;
    out << a.storedReference().utf8_string() << "|" << a.getDescription().utf8_string() << "|"
        << a.getLettrage().utf8_string() << "|" << a.getValueDate().FormatISODate().utf8_string() << "|"
        << a.getRecordDate().FormatISODate().utf8_string() << "|" << a.getIsExpanded();
    for (const auto& l : a.getMouvements()) {
        out << "\n  " << l->getType() << "|" << l->number().utf8_string() << "|" << l->value().utf8_string() << "|"
            << l->label().utf8_string() << "|" << l->storedReference().utf8_string() << "|"
            << l->getLettrage().utf8_string() << "|"
            << (l->echeance().IsValid() ? l->echeance().FormatISODate().utf8_string() : std::string("-"));
        for (const wxString& tag : l->attributes())
            out << "|#" << tag.utf8_string();
    }
    return out.str();
}

std::vector<std::string> written(const talJrnData& data)
{
    // Only the entries the journal writes, so the page's empty entry and deleted entries are left
    // out.
    std::vector<std::string> out;
    for (const auto& a : data.getArticles())
        if (talJrnData::isWritten(*a))
            out.push_back(describe(*a));
    return out;
}

std::vector<wxString> shownDescriptions(talJrnPage& page)
{
    // The descriptions in the page's display order; the page's empty entry shows as "".
    std::vector<wxString> out;
    for (talArticle* a : page.getShownArticles())
        out.push_back(a->getDescription());
    return out;
}

class talJournalPageTest : public talJournalFixture {
protected:
    // The page over one of the book's journals.
    std::unique_ptr<talScriptedPage> bookPage(const wxString& name)
    {
        // The fixture book's journal of that name, with a scripted page over it and the fixture's
        // host. A missing journal fails the test.
        talJrnData* journal = talJournalNamed(*fso, name);
        EXPECT_NE(journal, nullptr);
        return std::make_unique<talScriptedPage>(*journal, host.get());
    }
    talArticleModelBase* dateRowOf(talJrnPage& p, const talArticle& a) { return p.getModel().dateRowOf(&a); }
    talArticleModelBase* lineRowOf(talJrnPage& p, talArticle& a, std::size_t line)
    {
        // The date row's children are requested first, so that its line rows exist before the line
        // row is looked up; the returned list is not used.
        p.getModel().getChildren(p.getModel().dateRowOf(&a));
        return p.getModel().lineRowOf(&a.getMouvements()[line]);
    }
};

TEST_F(talJournalPageTest, LoadSaveLoadKeepsEveryEntryLineTagAndAttribute)
{
    auto banque = bookPage("Banque");
    banque->init("");
    // The description has an accent and the reference is REF9; the lines are added next.
    talArticle typed = talEntry(day(5, wxDateTime::Apr), wxString::FromUTF8("Saisie é"), {}, "REF9");
    wxArrayString tags;
    tags.Add("reevaluation");
    // A line with every field set, including a tag and a due date, so the round trip must keep
    // each of them.
    typed.add(talMouvement(-1, TAL_MVT_DEBIT, "601", "12.25", "lbl", "r", "X", tags, day(30, wxDateTime::Apr)));
    typed.add(talLine(TAL_MVT_CREDIT, "4011", "12.25"));
    // With true, the copy goes into the journal and gets its rows.
    banque->insertArticle(typed, true);
    const std::vector<std::string> before = written(banque->getData());
    // The book's Banque journal holds two written entries, plus the one typed here.
    ASSERT_EQ(before.size(), 3u);
    // The first entry's tags include a non-ASCII one, which must come back unchanged.
    EXPECT_NE(before[0].find("|#virement|#été"), std::string::npos);

    const wxString path = tempDir() + "/round.talx";
    // The book is saved, then read back into a new file object, and the written entries are
    // compared field by field.
    ASSERT_TRUE(fso->saveFile(path));
    talFileFormat reopened;
    ASSERT_TRUE(reopened.openFile(path));
    talJrnData* again = talJournalNamed(reopened, "Banque");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(written(*again), before);
    // The other journals come back too; Ventes is checked by name.
    ASSERT_NE(talJournalNamed(reopened, "Ventes"), nullptr);

    // And once more through a page over the reopened journal.
    talScriptedPage second(*again, host.get());
    second.init("");
    // A second save, from the reopened book with a page built over it and under another extension,
    // must still keep every field.
    const wxString path2 = tempDir() + "/round2.tal";
    ASSERT_TRUE(reopened.saveFile(path2));
    talFileFormat third;
    ASSERT_TRUE(third.openFile(path2));
    EXPECT_EQ(written(*talJournalNamed(third, "Banque")), before);
}

// A journal's page posts what the journal without a page posts (a journal not
// shown has none): an entry holding a value that could not be read stays out.
TEST_F(talJournalPageTest, APageAndAJournalWithoutPagePostTheSameEntries)
{
    talFileFormat book;
    // A book whose file holds values that cannot be read.
    const std::string bytes = talTestReadFile(talTestDataPath("hostile/unreadable-dates.xml"));
    ASSERT_TRUE(book.setXmlBytes(bytes.data(), bytes.size()));
    std::size_t unread = 0;
    for (const auto& journal : book.getJournals()) {
        for (const auto& entry : journal->getArticles())
            unread += entry->hasUnreadValues() ? 1 : 0;
        talArticleArray withoutPage;
        // With false, collect gathers what the journal posts on its own.
        journal->collect(withoutPage, false);
        talArticleArray throughPage;
        talScriptedPage shown(*journal, host.get());
        // regularize with an empty search text gathers through a page.
        shown.regularize(throughPage, wxString());
        // The two lists must hold the same entries, journal by journal.
        EXPECT_EQ(throughPage, withoutPage) << journal->getName();
    }
    // The file must really contain unreadable values; otherwise the comparison proves nothing.
    EXPECT_GT(unread, 0u);
}

TEST_F(talJournalPageTest, TheJournalElementCarriesItsAttributesOnly)
{
    auto ventes = bookPage("Ventes");
    // getXmlNode returns a new node the caller owns, freed here by the unique_ptr.
    std::unique_ptr<wxXmlNode> node(ventes->getXmlNode());
    EXPECT_EQ(node->GetName(), "journal_auxiliaire");
    EXPECT_EQ(node->GetAttribute("budget"), "false");
    // GetAttribute returns its second argument only when the attribute is absent. "" therefore
    // means id is written and empty, and the same holds for special_type.
    EXPECT_EQ(node->GetAttribute("id", "x"), "");
    EXPECT_EQ(node->GetAttribute("deleted"), "false");
    EXPECT_EQ(node->GetAttribute("nom"), "Ventes");
    EXPECT_EQ(node->GetAttribute("special_type", "x"), "");
    // The element has no children: entries are not written inside it.
    EXPECT_EQ(node->GetChildren(), nullptr);
}

TEST_F(talJournalPageTest, RebuildPurgesDeletedAndEmptyEntriesAndForgetsTheSelectionOnThem)
{
    // A balanced entry to keep, a deleted entry with a single line, and an entry with no lines
    // that is made current.
    add(talEntry(day(1, wxDateTime::Mar), "Garde", {talLine(TAL_MVT_DEBIT, "601", "1"), talLine(TAL_MVT_CREDIT, "521", "1")}));
    talArticle& gone = add(talEntry(day(2, wxDateTime::Mar), "Supprimée", {talLine(TAL_MVT_DEBIT, "601", "1")}));
    gone.setDeleted(true);
    talArticle& empty = add(talEntry(day(3, wxDateTime::Mar), "Sans ligne", {}));
    talCurrentArticle = &empty;

    // The rebuild purges the deleted entry and the one without lines, and clears the current entry
    // because it pointed at a purged one.
    page->init("");
    EXPECT_EQ(talCurrentArticle, nullptr);
    // The kept entry, then the fresh empty entry of a journal all balanced and described.
    ASSERT_EQ(data->getArticles().size(), 2u);
    EXPECT_EQ(data->getArticles()[0].getDescription(), "Garde");
    EXPECT_FALSE(data->getArticles()[1].hasMouvement());
    // One row per kept entry: Garde and the fresh empty entry.
    EXPECT_EQ(page->getModel().getDateItems().size(), 2u);
}

TEST_F(talJournalPageTest, AnEmptyJournalShowsExactlyOneEmptyEntryAfterEveryRebuild)
{
    // Three rebuilds in a row still leave a single empty entry and a single row.
    for (int i = 0; i < 3; ++i) {
        page->init("");
        EXPECT_EQ(data->getArticles().size(), 1u);
        EXPECT_EQ(page->getModel().getDateItems().size(), 1u);
    }
    // Each rebuild reports the two indicators once, balanced then described.
    EXPECT_EQ(host->indicators, (std::vector<std::string>{"balanced", "described", "balanced", "described",
                                                          "balanced", "described"}));
}

TEST_F(talJournalPageTest, TheWorkingPeriodDecidesWhichEntriesShow)
{
    // The period's window alone, without the page: balance on 1 January, period from 10 February
    // to 30 June.
    talEntryWindow window;
    window.balanceDate = day(1, wxDateTime::Jan);
    window.start = day(10, wxDateTime::Feb);
    window.limit = day(30, wxDateTime::Jun);
    wxDateTime lastDayLate = day(30, wxDateTime::Jun);
    lastDayLate.SetHour(23).SetMinute(59);
    struct Case {
        wxDateTime date;
        bool shown;
    } cases[] = {
        {lastDayLate, true},            // the last day whatever its time
        {day(1, wxDateTime::Jul), false},
        {day(10, wxDateTime::Feb), true},
        {day(9, wxDateTime::Feb), false},   // before the period's start
        {wxDateTime(), false},
    };
    // An invalid date never shows.
    for (const Case& c : cases)
        EXPECT_EQ(window.contains(c.date), c.shown) << (c.date.IsValid() ? c.date.FormatISOCombined() : "unset");
    // An opening balance on 1 March hides 20 February, even though that date lies inside the
    // period.
    window.balanceDate = day(1, wxDateTime::Mar);   // before the opening balance
    EXPECT_FALSE(window.contains(day(20, wxDateTime::Feb)));

    // Through a rebuild: a period of two years shows both, as the trial balance
    // of that period counts them; nothing before the opening balance.
    host->balanceDate = day(1, wxDateTime::Jan, 2023);
    talUserStartDate = day(1, wxDateTime::Jan, 2023);
    talUserLimitDate = day(31, wxDateTime::Dec, 2024);
    talExoFirstDays = {day(1, wxDateTime::Jan, 2024), day(1, wxDateTime::Jan, 2023)};
    add(talEntry(day(15, wxDateTime::Dec, 2022), "Avant", {talLine(TAL_MVT_DEBIT, "601", "1"), talLine(TAL_MVT_CREDIT, "521", "1")}));
    add(talEntry(day(15, wxDateTime::Jan, 2023), "Premier", {talLine(TAL_MVT_DEBIT, "601", "1"), talLine(TAL_MVT_CREDIT, "521", "1")}));
    add(talEntry(day(15, wxDateTime::Feb), "Second", {talLine(TAL_MVT_DEBIT, "601", "1"), talLine(TAL_MVT_CREDIT, "521", "1")}));
    page->init("");
    // « Avant », dated before the opening balance, stays hidden. The two years' entries show in
    // date order, then the page's empty entry.
    EXPECT_EQ(shownDescriptions(*page), (std::vector<wxString>{"Premier", "Second", ""}));
}

TEST_F(talJournalPageTest, TheSearchTextMatchesDescriptionsWhateverTheCaseAndLinesAsTyped)
{
    // None of these entries balances, so no fresh empty entry is added; the unfiltered rebuild
    // below shows 5 rows.
    add(talEntry(day(1, wxDateTime::Mar), "ABC client", {talLine(TAL_MVT_DEBIT, "601", "1")}));
    add(talEntry(day(2, wxDateTime::Mar), "Compte", {talLine(TAL_MVT_DEBIT, "abc1", "1")}));
    add(talEntry(day(3, wxDateTime::Mar), "Majuscules", {talLine(TAL_MVT_DEBIT, "ABC1", "1")}));
    add(talEntry(day(4, wxDateTime::Mar), "Libelle", {talLine(TAL_MVT_DEBIT, "601", "1", "xabcx")}));
    add(talEntry(day(5, wxDateTime::Mar), "Montant", {talLine(TAL_MVT_DEBIT, "601", "7abc")}));
    page->init("abc");
    // The description matches whatever its case, so "ABC client" shows. Line text matches only as
    // typed, so account "ABC1" does not, while "abc1", the label "xabcx" and the amount "7abc" do.
    EXPECT_EQ(shownDescriptions(*page), (std::vector<wxString>{"ABC client", "Compte", "Libelle", "Montant"}));
    page->init("");
    EXPECT_EQ(page->getModel().getDateItems().size(), 5u);
}

TEST_F(talJournalPageTest, EntriesShowByValueDateThenRecordDate)
{
    // Each entry gets a value date and a separate record date.
    auto entry = [&](const char* name, wxDateTime value, wxDateTime record) {
        talArticle a = talEntry(value, name, {talLine(TAL_MVT_DEBIT, "601", "1"), talLine(TAL_MVT_CREDIT, "521", "1")});
        a.setRecordDate(record);
        add(a);
    };
    entry("c", day(5, wxDateTime::Mar), day(1, wxDateTime::Mar));
    entry("b", day(4, wxDateTime::Mar), day(9, wxDateTime::Mar));
    entry("a", day(4, wxDateTime::Mar), day(2, wxDateTime::Mar));
    page->init("");
    // a and b share 4 March and are ordered by record date, 2 then 9 March. c comes last although
    // its record date is the earliest, because the value date decides first.
    EXPECT_EQ(shownDescriptions(*page), (std::vector<wxString>{"a", "b", "c", ""}));
}

TEST_F(talJournalPageTest, AnUnbalancedEntryOutsideThePeriodStillSetsTheIndicator)
{
    // A one-line entry dated in 2023, outside the period, and a balanced entry with no
    // description.
    add(talEntry(day(1, wxDateTime::Jan, 2023), "Ancienne", {talLine(TAL_MVT_DEBIT, "601", "5")}));
    add(talEntry(day(1, wxDateTime::Mar), "", {talLine(TAL_MVT_DEBIT, "601", "5"), talLine(TAL_MVT_CREDIT, "521", "5")}));
    page->init("");
    // The hidden entry still makes the journal unbalanced; the second entry makes it undescribed.
    EXPECT_EQ(host->indicators, (std::vector<std::string>{"unbalanced", "undescribed"}));
    EXPECT_EQ(data->getArticles().size(), 2u);   // no fresh empty entry
    EXPECT_FALSE(page->allBalanced());
}

TEST_F(talJournalPageTest, CellEditsGoToTheOperationOfTheirRowAndColumn)
{
    // The French locale governs "%x" and the number format typed below; the test stops if the
    // locale cannot be set.
    talScopedLocale french("fr_FR.UTF-8");
    ASSERT_TRUE(french.ok());
    talArticle& entry = add(talEntry(day(1, wxDateTime::Mar), "Avant",
                                     {talLine(TAL_MVT_DEBIT, "601", "100"), talLine(TAL_MVT_CREDIT, "521", "100")}));
    talArticle& other = add(talEntry(day(2, wxDateTime::Mar), "Autre",
                                     {talLine(TAL_MVT_DEBIT, "601", "7"), talLine(TAL_MVT_CREDIT, "521", "7")}));
    // Collapsed, the date row's label column shows the date followed by the description.
    entry.setExpanded(false);
    page->init("");
    talArticleRows& rows = page->getModel();
    talArticleID* date = rows.dateRowOf(&entry);
    ASSERT_FALSE(date->isExpanded());

    // The label of a collapsed date row, then of the description row: the description.
    EXPECT_TRUE(rows.setValue("Nouvelle", date, 3));
    EXPECT_EQ(entry.getDescription(), "Nouvelle");
    // The collapsed row's cell starts with the date: an edit that keeps it stores
    // the description alone.
    const wxString shown = rows.getValue(date, 3);
    // The cell reads the date in "%x", three spaces, then the description.
    EXPECT_EQ(shown, day(1, wxDateTime::Mar).Format("%x") + "   Nouvelle");
    // The date prefix is recognised and dropped, so only "Nouvelle bis" is stored.
    EXPECT_TRUE(rows.setValue(shown + " bis", date, 3));
    EXPECT_EQ(entry.getDescription(), "Nouvelle bis");
    EXPECT_TRUE(rows.setValue("Encore", rows.descriptionRowOf(date), 3));
    EXPECT_EQ(entry.getDescription(), "Encore");

    // An account typed in the debit column of an entry row: a debit line on the selected entry.
    page->onSelectionChanged(date);
    page->amounts.push_back({true, "50"});
    // Column 0 is the debit account: typing 411 there appends a third line, a debit of 50.
    EXPECT_TRUE(rows.setValue("411", date, 0));
    ASSERT_EQ(entry.getMouvements().size(), 3u);
    EXPECT_EQ(entry.getMouvements()[2].getType(), TAL_MVT_DEBIT);
    EXPECT_EQ(entry.getMouvements()[2].value(), "50");

    // Line rows: the debit-account cell of a credit line makes it a debit line on that account.
    talArticleModelBase* creditRow = lineRowOf(*page, entry, 1);
    ASSERT_NE(creditRow, nullptr);
    EXPECT_TRUE(rows.setValue("601", creditRow, 0));
    EXPECT_EQ(entry.getMouvements()[1].getType(), TAL_MVT_DEBIT);
    EXPECT_EQ(entry.getMouvements()[1].number(), "601");

    // Amounts: the side's own column only, typed in the locale, stored in C notation.
    talArticleModelBase* debitRow = lineRowOf(*page, entry, 0);
    // Column 5, the credit amount, is refused on a debit line. In column 4, the debit amount,
    // "abc" is refused with a message.
    EXPECT_FALSE(rows.setValue("5", debitRow, 5));
    EXPECT_FALSE(rows.setValue("abc", debitRow, 4));
    EXPECT_TRUE(log().has("Please enter a valid number", wxLOG_Message));
    // U+202F, the narrow no-break space, is the French group separator. "1 234,50" is stored as
    // "1234.5", without its trailing zero.
    EXPECT_TRUE(rows.setValue(wxString::FromUTF8("1\u202F234,50"), debitRow, 4));
    EXPECT_EQ(entry.getMouvements()[0].value(), "1234.5");
    EXPECT_TRUE(rows.setValue("Libellé", debitRow, 3));
    EXPECT_EQ(entry.getMouvements()[0].label(), wxString::FromUTF8("Libellé"));

    // A line row of another entry changes that row's line, whatever the selection.
    talArticleModelBase* otherLine = lineRowOf(*page, other, 0);
    // The line row of another entry changes that entry's line, and the selected entry stays
    // current.
    EXPECT_TRUE(rows.setValue("4011", otherLine, 2));
    EXPECT_EQ(other.getMouvements()[0].number(), "4011");
    EXPECT_EQ(talCurrentArticle, &entry);

    // Refused: the text the cell held, the top row, the label of an expanded date row.
    EXPECT_TRUE(page->onModifyingValue(rows.getRootId(), 3, ""));   // vetoed
    // onModifyingValue records the text the cell holds as its editor opens. setValue with that
    // same text then returns false, since nothing changed.
    page->onModifyingValue(debitRow, 3, wxString::FromUTF8("Libellé"));
    EXPECT_FALSE(rows.setValue(wxString::FromUTF8("Libellé"), debitRow, 3));
    EXPECT_FALSE(rows.setValue("x", rows.getRootId(), 3));
    // Once expanded, the date row's label is the date, which the date dialog edits (next test but
    // several), not typed text.
    date->expand();
    EXPECT_FALSE(rows.setValue("x", date, 3));
    EXPECT_GT(host->modified, 0);
}

TEST_F(talJournalPageTest, CutInOnePageAndPasteInAnother)
{
    // Two pages over two journals of the book, both rebuilt.
    auto banque = bookPage("Banque");
    auto ventes = bookPage("Ventes");
    banque->init("");
    ventes->init("");
    talArticle* facture = nullptr;
    for (talArticle* a : banque->getShownArticles())
        if (a->getDescription() == "Facture client")
            facture = a;
    ASSERT_NE(facture, nullptr);
    // Selecting the invoice's date row in Banque makes it the current entry.
    banque->onSelectionChanged(dateRowOf(*banque, *facture));
    EXPECT_EQ(talCurrentArticle, facture);

    // The cut is made while the period ends on 30 November.
    talUserLimitDate = day(30, wxDateTime::Nov);
    const wxDateTime ownDate = facture->getValueDate();
    // Cut, the entry stays in its journal until it is pasted.
    banque->cutArticle();
    EXPECT_FALSE(facture->isDeleted());
    EXPECT_NE(dateRowOf(*banque, *facture), nullptr);
    EXPECT_EQ(talCurrentArticle, facture);
    EXPECT_EQ(host->modified, 0);
    EXPECT_EQ(talCopiedArticle.getDescription(), "Facture client");
    EXPECT_EQ(talCopiedArticle.getValueDate(), ownDate);

    // The period still shows the entry's date: the pasted entries go there; the
    // first paste moves the cut entry, the second pastes a copy.
    talUserLimitDate = day(31, wxDateTime::Dec);
    // The first paste into Ventes moves the cut entry: the Banque original is marked deleted and
    // loses its row.
    ventes->pasteArticle();
    EXPECT_TRUE(facture->isDeleted());
    EXPECT_EQ(dateRowOf(*banque, *facture), nullptr);
    // The second paste adds a copy from the buffer; after both pastes the modification count is 3.
    ventes->pasteArticle();
    EXPECT_EQ(host->modified, 3);
    int pasted = 0;
    // Both pasted entries keep the date, the two lines and the first line's two attributes, and
    // they are expanded and not deleted.
    for (talArticle* a : ventes->getShownArticles()) {
        if (a->getDescription() != "Facture client")
            continue;
        ++pasted;
        EXPECT_EQ(a->getValueDate(), ownDate);
        EXPECT_EQ(a->getMouvements().size(), 2u);
        EXPECT_EQ(a->getMouvements()[0].attributes().size(), 2u);
        EXPECT_TRUE(a->getIsExpanded());
        EXPECT_FALSE(a->isDeleted());
    }
    EXPECT_EQ(pasted, 2);

    // A period that does not show that date: the pasted entry goes on its last
    // day, shown, once the user agrees to the date said ("Non" pastes nothing).
    talUserStartDate = day(1, wxDateTime::Jun);
    const std::size_t before = ventes->getData().getArticles().size();
    // wxNO to the date question pastes nothing and marks nothing.
    ventes->yesNoCancel = {wxNO};
    ventes->pasteArticle();
    EXPECT_EQ(ventes->getData().getArticles().size(), before);
    EXPECT_EQ(host->modified, 3);
    ventes->yesNoCancel = {wxYES};
    // wxYES pastes the entry on the period's last day and uses up the scripted answer.
    ventes->pasteArticle();
    EXPECT_TRUE(ventes->yesNoCancel.empty());
    int onLastDay = 0;
    for (talArticle* a : ventes->getShownArticles())
        onLastDay += a->getDescription() == "Facture client" && a->getValueDate() == day(31, wxDateTime::Dec) ? 1 : 0;
    EXPECT_EQ(onLastDay, 1);

    // Rebuilding Banque purges the deleted original.
    banque->init("");
    for (talArticle* a : banque->getShownArticles())
        EXPECT_NE(a->getDescription(), "Facture client");

    // Copy with nothing selected, and of an entry without lines.
    talCurrentArticle = nullptr;
    ventes->copyArticle();
    EXPECT_TRUE(log().has("Please select an article before clicking on copy.", wxLOG_Warning));
    ventes->cutArticle();
    EXPECT_TRUE(log().has("Please select an article before clicking on cut.", wxLOG_Warning));
}

TEST_F(talJournalPageTest, CuttingTheEmptyEntryWarnsAndTakesNothing)
{
    page->init("");
    // After the rebuild, the journal's last entry is the page's empty entry.
    talArticle& empty = data->getArticles().back();
    page->onSelectionChanged(dateRowOf(*page, empty));
    // Cutting it warns and takes nothing: the entry is not deleted, the buffer holds no line and
    // nothing is marked.
    page->cutArticle();
    EXPECT_TRUE(log().has("Please select an article before clicking on cut or on copy", wxLOG_Warning));
    EXPECT_FALSE(empty.isDeleted());
    EXPECT_FALSE(talCopiedArticle.hasMouvement());
    EXPECT_EQ(host->modified, 0);
}

// A cut entry is moved by the paste as it is then; once another entry is
// copied, or the cut entry deleted, the paste only pastes what the buffer
// holds. A paste refused on the question of its date leaves the entry in place.
TEST_F(talJournalPageTest, ACutEntryIsMovedOnlyByItsPaste)
{
    // This lambda hides the file's function of the same name: it lists the written entries with
    // one description.
    const auto written = [this](const wxString& description) {
        std::vector<const talArticle*> found;
        for (const auto& entry : data->getArticles())
            if (entry->getDescription() == description && talJrnData::isWritten(*entry))
                found.push_back(entry.get());
        return found;
    };
    // Rebuilds before selecting, so that the rows match the journal as it now is.
    const auto select = [this](talArticle& entry) {
        page->init("");
        page->onSelectionChanged(dateRowOf(*page, entry));
    };
    struct Step {
        const char* what;
        std::function<void(talArticle& cut, talArticle& other)> between;   // after the cut, before the paste
        std::size_t cuts;     // entries « Premier » after the paste
        std::size_t others;   // entries « Second »
        const char* label;    // the first line's label of the last « Premier »
    };
    // Each step runs between the cut and the paste; the counts and label are those expected once
    // the paste is done.
    const Step steps[] = {
        {"its line changed after the cut", [](talArticle& cut, talArticle&) { cut.getMouvements()[0].setAttribute("label", "revu"); },
         1, 1, "revu"},
        {"another entry copied", [&](talArticle&, talArticle& other) { select(other); page->copyArticle(); }, 1, 2, ""},
        {"the cut entry deleted",
         [&](talArticle& cut, talArticle&) {
             // The deletion question is answered wxYES.
             page->yesNoCancel = {wxYES};
             select(cut);
             page->onDelete();
         },
         1, 1, ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Clearing the journal starts each step with these two entries only.
        data->getArticles().clear();
        talArticle& cut = add(talEntry(day(1, wxDateTime::Mar), "Premier",
                                       {talLine(TAL_MVT_DEBIT, "601", "10"), talLine(TAL_MVT_CREDIT, "521", "10")}));
        talArticle& other = add(talEntry(day(2, wxDateTime::Mar), "Second",
                                         {talLine(TAL_MVT_DEBIT, "601", "20"), talLine(TAL_MVT_CREDIT, "521", "20")}));
        select(cut);
        page->cutArticle();
        step.between(cut, other);
        page->pasteArticle();
        const std::vector<const talArticle*> cuts = written("Premier");
        ASSERT_EQ(cuts.size(), step.cuts);
        // The first line's label of the last « Premier » is "revu" when the cut entry was moved as
        // changed, else the untouched "".
        EXPECT_EQ(cuts.back()->getMouvements()[0].label(), step.label);
        EXPECT_EQ(written("Second").size(), step.others);
    }

    // A period that does not show the cut entry's date: asked, « Non » leaves it.
    talArticle& cut = *const_cast<talArticle*>(written("Premier").back());
    select(cut);
    page->cutArticle();
    // With the period starting on 1 June, 1 March is no longer shown, so the paste first asks.
    talUserStartDate = day(1, wxDateTime::Jun);
    page->yesNoCancel = {wxNO};
    page->questions.clear();
    page->pasteArticle();
    ASSERT_EQ(page->questions.size(), 1u);
    // The question names the cut entry's date.
    EXPECT_TRUE(page->questions[0].text.StartsWith(wxString::FromUTF8("L'écriture coupée est datée du 01/03/2024")))
        << page->questions[0].text;
    // After wxNO, the entry is not deleted and still the only « Premier ».
    EXPECT_FALSE(cut.isDeleted());
    EXPECT_EQ(written("Premier").size(), 1u);
}

TEST_F(talJournalPageTest, DeleteTakesTheSelectedLineElseTheSelectedEntry)
{
    talArticle& entry = add(talEntry(day(1, wxDateTime::Mar), "E",
                                     {talLine(TAL_MVT_DEBIT, "601", "10"), talLine(TAL_MVT_CREDIT, "521", "10")}));
    page->init("");
    // Selecting a line row makes its movement current.
    page->onSelectionChanged(lineRowOf(*page, entry, 0));
    EXPECT_EQ(talCurrentMvt, &entry.getMouvements()[0]);
    // A line goes once the user agreed too: « Non » keeps it.
    page->yesNoCancel = {wxNO};
    page->onDelete();
    ASSERT_EQ(entry.getMouvements().size(), 2u);
    EXPECT_EQ(host->modified, 0);
    ASSERT_EQ(page->questions.size(), 1u);
    EXPECT_EQ(page->questions[0].caption, "Supprimer la ligne");
    // The question starts with the side and the account, and ends with the entry and its date.
    EXPECT_TRUE(page->questions[0].text.StartsWith(wxString::FromUTF8("Supprimer la ligne au débit du compte 601 de ")))
        << page->questions[0].text;
    // This text puts a no-break space before "?", where the entry question further on uses a plain
    // space.
    EXPECT_TRUE(page->questions[0].text.EndsWith(wxString::FromUTF8(" de l'écriture E du 01/03/2024\u00A0?")))
        << page->questions[0].text;
    page->questions.clear();
    page->yesNoCancel = {wxYES};
    // wxYES removes the debit line and leaves the one on 521 with its entry. The current entry and
    // line are cleared and the document is marked once.
    page->onDelete();
    ASSERT_EQ(entry.getMouvements().size(), 1u);
    EXPECT_EQ(entry.getMouvements()[0].number(), "521");
    EXPECT_FALSE(entry.isDeleted());
    EXPECT_EQ(talCurrentArticle, nullptr);
    EXPECT_EQ(talCurrentMvt, nullptr);
    EXPECT_EQ(host->modified, 1);

    // The whole entry goes once the user agreed.
    page->onSelectionChanged(page->getModel().descriptionRowOf(page->getModel().dateRowOf(&entry)));
    page->questions.clear();
    page->yesNoCancel = {wxNO};
    page->onDelete();
    EXPECT_FALSE(entry.isDeleted());
    EXPECT_EQ(host->modified, 1);
    ASSERT_EQ(page->questions.size(), 1u);
    EXPECT_EQ(page->questions[0].text, wxString::FromUTF8("Supprimer l'écriture E du 01/03/2024 ?"));
    page->yesNoCancel = {wxYES};
    page->onDelete();
    // wxYES marks the entry deleted and removes its row; the count is now 2.
    EXPECT_TRUE(entry.isDeleted());
    EXPECT_EQ(page->getModel().dateRowOf(&entry), nullptr);
    EXPECT_EQ(host->modified, 2);

    // Nothing selected: nothing, and nothing said.
    log().clear();
    page->onDelete();
    EXPECT_TRUE(log().empty());
    EXPECT_EQ(host->modified, 2);
}

TEST_F(talJournalPageTest, ReversalNegatesEveryAmountOnTheSameSide)
{
    // With an empty reference, the reversal's description is "Annulation : " alone.
    for (const char* reference : {"FAC12", ""}) {
        data->clear();
        talArticle& entry = add(talEntry(day(8, wxDateTime::Mar), "Vente",
                                         {talLine(TAL_MVT_DEBIT, "411", "1000"), talLine(TAL_MVT_CREDIT, "701", "1000")},
                                         reference));
        // The entry is collapsed before the reversal; both entries end expanded.
        entry.setExpanded(false);
        page->init("");
        page->onSelectionChanged(dateRowOf(*page, entry));
        page->onContrePasser();
        ASSERT_GE(data->getArticles().size(), 2u);
        // The reversal is the journal's second entry, right after the one it cancels.
        const talArticle& reversal = data->getArticles()[1];
        EXPECT_EQ(reversal.getDescription(), wxString("Annulation : ") + reference);
        EXPECT_EQ(reversal.getMouvements()[0].getType(), TAL_MVT_DEBIT);
        // Each amount keeps its side and changes sign: 1000 becomes -1000 on the debit and on the
        // credit.
        EXPECT_EQ(reversal.getMouvements()[0].value(), "-1000");
        EXPECT_EQ(reversal.getMouvements()[1].getType(), TAL_MVT_CREDIT);
        EXPECT_EQ(reversal.getMouvements()[1].value(), "-1000");
        EXPECT_EQ(reversal.getValueDate(), day(8, wxDateTime::Mar));
        EXPECT_TRUE(reversal.getIsExpanded());
        EXPECT_TRUE(entry.getIsExpanded());
    }
    // With no current entry, the reversal logs an error and adds nothing.
    talCurrentArticle = nullptr;
    page->onContrePasser();
    EXPECT_TRUE(log().has("Please select an article before clicking Reverse", wxLOG_Error));
}

// An entry whose reversal the journal holds, or a reversal itself, is reversed
// again only after a question naming that reversal (or the entry it cancels)
// and its date; « Non » adds nothing. A reversal the user re-dated or deleted
// since, or one of other amounts, is no longer the entry's.
TEST_F(talJournalPageTest, ReversingAgainIsAskedNamingTheReversal)
{
    talArticle& entry = add(talEntry(day(8, wxDateTime::Mar), "Achat",
                                     {talLine(TAL_MVT_DEBIT, "601", "500000"), talLine(TAL_MVT_CREDIT, "401", "500000")},
                                     "FA-001"));
    page->init("");
    page->onSelectionChanged(dateRowOf(*page, entry));
    // A first reversal asks no question.
    page->onContrePasser();
    EXPECT_TRUE(page->questions.empty());
    // The journal's entries that hold lines (the page adds an empty one to type in).
    const auto stored = [&] {
        std::size_t count = 0;
        for (const auto& e : data->getArticles())
            count += e->hasMouvement() && !e->isDeleted() ? 1 : 0;
        return count;
    };
    ASSERT_EQ(stored(), 2u);
    talArticle* found = nullptr;
    for (const auto& e : data->getArticles())
        if (e->getDescription() == "Annulation : FA-001")
            found = e.get();
    ASSERT_NE(found, nullptr);
    talArticle& reversal = *found;
    // Even with a new date, the reversal is still matched to its entry.
    reversal.setValueDate(day(1, wxDateTime::Apr));   // re-dated by the user: still its reversal
    page->init("");
    // The count starts from zero here: the answers No, No, Yes give 0, 0, then 1.
    host->modified = 0;

    struct Case {
        talArticle* selected;
        int answer;
        const char* named;
        std::size_t entries;   // after the answer
    };
    // For the entry, the question names its reversal with the new date; for the reversal, it names
    // the entry it cancels. wxYES adds a third entry.
    const Case cases[] = {
        {&entry, wxNO, "a déjà sa contre-passation : FA-001 Annulation : FA-001 du 01/04/2024", 2},
        {&reversal, wxNO, "est elle-même une contre-passation : elle annule l'écriture FA-001 Achat du 08/03/2024", 2},
        {&entry, wxYES, "a déjà sa contre-passation", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        page->questions.clear();
        page->yesNoCancel = {c.answer};
        page->onSelectionChanged(dateRowOf(*page, *c.selected));
        page->onContrePasser();
        ASSERT_EQ(page->questions.size(), 1u);
        EXPECT_EQ(page->questions[0].caption, wxString::FromUTF8("Contre-passer"));
        EXPECT_TRUE(page->questions[0].text.Contains(wxString::FromUTF8(c.named))) << page->questions[0].text;
        EXPECT_EQ(stored(), c.entries);
        EXPECT_EQ(host->modified, c.answer == wxYES ? 1 : 0);
    }

    // Its reversals deleted, the entry is reversed again without a question.
    for (const auto& e : data->getArticles())
        if (e.get() != &entry)
            e->setDeleted(true);
    page->init("");
    page->questions.clear();
    page->onSelectionChanged(dateRowOf(*page, entry));
    page->onContrePasser();
    EXPECT_TRUE(page->questions.empty());
}

TEST_F(talJournalPageTest, ActivatingAnAccountAsksToRemoveItsLinesOrForTheBalancingAmount)
{
    // A single debit of 100 on 601, so the entry lacks 100 on the credit.
    talArticle& entry = add(talEntry(day(1, wxDateTime::Mar), "E", {talLine(TAL_MVT_DEBIT, "601", "100")}));
    page->init("");
    page->onSelectionChanged(dateRowOf(*page, entry));

    // No: the amount dialog, its credit field offering the balance.
    page->yesNoCancel = {wxNO};
    // The scripted amount dialog answer is confirmed, with an empty debit and 100 on the credit.
    page->debitCredit.push_back({true, "", "100"});
    page->onDebitOrCredit("601");
    ASSERT_EQ(page->questions.size(), 1u);
    EXPECT_EQ(page->questions[0].caption, "Cancel debit movement");
    // Activating 601 first asks whether to remove its existing line.
    EXPECT_EQ(page->questions[0].text,
              "Are you sure you want to remove account 601 with amount 100.00 from debited accounts list?");
    ASSERT_EQ(page->prefills.size(), 1u);
    // The prefill pair is debit then credit: the credit field offers "100.00", the amount that
    // balances.
    EXPECT_EQ(page->prefills[0], std::make_pair(wxString(), wxString("100.00")));
    ASSERT_EQ(entry.getMouvements().size(), 2u);
    // The dialog's credit of 100 becomes a new credit line on 601.
    EXPECT_EQ(entry.getMouvements()[1].getType(), TAL_MVT_CREDIT);

    // Both lines use 601: asked in turn; Cancel on one asks no amount.
    page->yesNoCancel = {wxNO, wxCANCEL};
    page->onDebitOrCredit("601");
    EXPECT_EQ(page->questions.size(), 3u);
    EXPECT_EQ(page->questions[2].caption, "Cancel credit movement");
    EXPECT_EQ(page->prefills.size(), 1u);

    // Yes removes the line and asks no amount.
    page->yesNoCancel = {wxYES, wxNO};
    page->onDebitOrCredit("601");
    ASSERT_EQ(entry.getMouvements().size(), 1u);
    EXPECT_EQ(page->prefills.size(), 1u);
    // Three changes have marked the document by now.
    EXPECT_EQ(host->modified, 3);

    // A balanced entry offers nothing; both fields give a debit then a credit line.
    entry.getMouvements()[0].setValue("0");
    // The debit "1 234,50" is stored as "1234.5"; the unreadable credit "abc" adds no line.
    page->debitCredit.push_back({true, "1 234,50", "abc"});
    page->onDebitOrCredit("521");
    EXPECT_EQ(page->prefills.back(), std::make_pair(wxString(), wxString()));
    ASSERT_EQ(entry.getMouvements().size(), 2u);
    EXPECT_EQ(entry.getMouvements()[1].value(), "1234.5");

    // An account with sub-accounts is refused; nothing is marked.
    const int modified = host->modified;
    // "60" has sub-accounts, so it is refused and the document is left unmarked.
    page->onDebitOrCredit("60");
    EXPECT_TRUE(log().has("This account can't be used. Please check your input.", wxLOG_Message));
    EXPECT_EQ(host->modified, modified);

    // With no entry current or selected, the command only warns.
    talCurrentArticle = nullptr;
    page->onSelectionChanged(nullptr);
    page->onDebitOrCredit("601");
    EXPECT_TRUE(log().has("No entry selected.", wxLOG_Warning));
}

TEST_F(talJournalPageTest, TheBalancingAmountIsOfferedWithTheDocumentsDecimals)
{
    // The prefills are written with the document's 2 decimals.
    talPrecisionDecimale = 2;
    struct Case {
        const char* debit;
        const char* credit;
        const char* debitPrefill;
        const char* creditPrefill;
    } cases[] = {
        {"12345.678", "", "", "12345.68"},
        {"1234567.25", "", "", "1234567.25"},   // never in exponent form
        {"", "80", "80.00", ""},
        {"0.1", "0.3", "0.20", ""},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty journal holding this one entry.
        data->clear();
        talArticle entry = talEntry(day(1, wxDateTime::Mar), "E", {});
        if (*c.debit)
            entry.add(talLine(TAL_MVT_DEBIT, "601", c.debit));
        if (*c.credit)
            entry.add(talLine(TAL_MVT_CREDIT, "601", c.credit));
        talArticle& stored = add(entry);
        // The entry is made current directly, with no row selected; the balance is taken from the
        // current entry.
        talCurrentArticle = &stored;
        page->onSelectionChanged(nullptr);
        page->onDebitOrCredit("521");
        EXPECT_EQ(page->prefills.back(), std::make_pair(wxString(c.debitPrefill), wxString(c.creditPrefill)))
            << c.debit << "/" << c.credit;
    }
}

TEST_F(talJournalPageTest, SingleSidePromptAddsALineOnlyForAnAmount)
{
    talArticle& entry = add(talEntry(day(1, wxDateTime::Mar), "E", {}));
    talCurrentArticle = &entry;
    struct Case {
        bool confirmed;
        const char* answer;
        std::size_t lines;
    } cases[] = {{false, "", 0}, {true, "", 0}, {true, "abc", 0}, {true, "12.5", 1}};
    int modified = host->modified;
    for (const Case& c : cases) {
        page->amounts.push_back({c.confirmed, c.answer});
        page->onDebit("411");
        EXPECT_EQ(entry.getMouvements().size(), c.lines) << c.answer;
        // Every call marks the document, even when it adds no line.
        EXPECT_EQ(host->modified, ++modified);
    }
    EXPECT_EQ(page->amountPrompts.back().caption, "Operation amount");
    EXPECT_EQ(page->amountPrompts.back().text, "Please enter the amount for the account: 411");

    // An existing line of that side on that account: asked for removal, no amount.
    page->yesNoCancel = {wxYES};
    // An existing debit on 411 triggers the removal question, and wxYES removes the line.
    page->onDebit("411");
    EXPECT_EQ(page->questions.back().text,
              "Are you sure you want to remove account 411 with amount 12.50 from debited accounts list?");
    EXPECT_TRUE(entry.getMouvements().empty());

    page->onCredit("60");
    EXPECT_TRUE(log().has("This account can't be credited. Please check your input.", wxLOG_Message));
    // The extra mark comes from that removal; the refusal of "60" marks nothing.
    EXPECT_EQ(host->modified, modified + 1);

    // Without a host, a credit only warns while a debit logs an error, each with its own code.
    page->setHost(nullptr);
    page->onCredit("411");
    EXPECT_TRUE(log().has("E736 Fenetre inacessible.", wxLOG_Warning));
    page->onDebit("411");
    EXPECT_TRUE(log().has("E2662 Fenetre invalide", wxLOG_Error));
}

TEST_F(talJournalPageTest, AttributeSettersCheckAccountsAndMarkTheDocument)
{
    talArticle& entry = add(talEntry(day(1, wxDateTime::Mar), "E", {talLine(TAL_MVT_CREDIT, "521", "3")}));
    talMouvement& line = entry.getMouvements()[0];
    // The credit line refuses account "52", keeps "521" and leaves the document unmarked.
    EXPECT_FALSE(page->setMvtAttribute("number", "52", &line));
    EXPECT_TRUE(log().has("This account can't be credited. Please check your input.", wxLOG_Message));
    EXPECT_EQ(line.number(), "521");
    EXPECT_EQ(host->modified, 0);
    EXPECT_TRUE(page->setMvtAttribute("type", "debit", &line));
    EXPECT_EQ(line.getType(), TAL_MVT_DEBIT);
    // Dates are given as "YYYY-MM-DD 00:00:00:000".
    EXPECT_TRUE(page->setMvtAttribute("echeance", "2024-05-02 00:00:00:000", &line));
    EXPECT_EQ(line.echeance(), day(2, wxDateTime::May));
    // With no line, the setter fails and logs an error.
    EXPECT_FALSE(page->setMvtAttribute("label", "x", nullptr));
    EXPECT_TRUE(log().has(wxString::FromUTF8("E635 Incohérence interne: Mouvement nul"), wxLOG_Error));

    // An unknown entry attribute is logged as an error, yet the call returns true.
    EXPECT_TRUE(page->setArticleAttribute("inconnu", "x", &entry));
    EXPECT_TRUE(log().has("E3527 Attribut inconnu: inconnu", wxLOG_Error));
    EXPECT_TRUE(page->setArticleAttribute("valueDate", "2024-04-09 00:00:00:000", &entry));
    EXPECT_EQ(entry.getValueDate().FormatISODate(), "2024-04-09");
    EXPECT_FALSE(page->setArticleAttribute("label", "x", nullptr));
    EXPECT_TRUE(log().has(wxString::FromUTF8("E636 Incohérence interne: Article nul"), wxLOG_Error));
    // Four calls returned true, for type, echeance, inconnu and valueDate, and each marked once.
    EXPECT_EQ(host->modified, 4);
}

TEST_F(talJournalPageTest, TheLabelOfAnExpandedDateRowChangesTheValueDate)
{
    talArticle& entry = add(talEntry(day(10, wxDateTime::Mar), "E",
                                     {talLine(TAL_MVT_DEBIT, "601", "1"), talLine(TAL_MVT_CREDIT, "521", "1")}));
    // Expanded, the date row's label column edits the value date through the date dialog.
    entry.setExpanded(true);
    page->init("");
    talArticleModelBase* date = dateRowOf(*page, entry);
    ASSERT_TRUE(date->isExpanded());
    page->onSelectionChanged(date);

    // Cancelled: nothing changes.
    EXPECT_TRUE(page->onModifyingValue(date, 3, ""));
    EXPECT_EQ(page->dateInitials.back(), day(10, wxDateTime::Mar));
    EXPECT_EQ(entry.getValueDate(), day(10, wxDateTime::Mar));
    EXPECT_EQ(host->modified, 0);

    // The balance date itself is kept as entered.
    page->dates.push_back({true, day(1, wxDateTime::Jan)});
    page->onModifyingValue(dateRowOf(*page, entry), 3, "");
    EXPECT_EQ(entry.getValueDate(), day(1, wxDateTime::Jan));
    // A single entry's date never moves the working period, and no notice about the entered date
    // is logged.
    EXPECT_FALSE(host->limitSet.IsValid());   // one entry's date never moves the working period
    EXPECT_FALSE(log().contains("The date, you've entered"));

    // A day earlier, before the book's first day: refused as the voucher form
    // refuses it, the entry left on its date.
    page->dates.push_back({true, day(31, wxDateTime::Dec, 2023)});
    talUserLimitDate = day(31, wxDateTime::Dec);
    talComputeExoYears(talUserLimitDate, day(1, wxDateTime::Jan));
    page->onModifyingValue(dateRowOf(*page, entry), 3, "");
    // The refusal logs the same warning the voucher form gives and leaves the entry on 1 January.
    // The single mark comes from the accepted 1 January edit.
    EXPECT_EQ(entry.getValueDate(), day(1, wxDateTime::Jan));
    EXPECT_EQ(talUserLastDate, day(1, wxDateTime::Jan));
    EXPECT_TRUE(log().has(talBeforeFirstDayRefusal(day(31, wxDateTime::Dec, 2023), talFiscalYearsSpan::current()),
                          wxLOG_Warning));
    EXPECT_EQ(host->modified, 1);

    // Notices of the other cells; editors open.
    talArticleModelBase* row = dateRowOf(*page, entry);
    // Column 0 of the date row is refused with a notice, but opens the account editor.
    EXPECT_FALSE(page->onModifyingValue(row, 0, ""));
    EXPECT_TRUE(log().has("This line is reserved for the current journal entry's date.", wxLOG_Message));
    EXPECT_TRUE(page->isAccountEditing());
    // Column 4 of the description row is refused with its own notice and opens no account editor.
    EXPECT_FALSE(page->onModifyingValue(page->getModel().descriptionRowOf(page->getModel().dateRowOf(&entry)), 4, ""));
    EXPECT_TRUE(log().has("This line is reserved for the references of the current journal entry.", wxLOG_Message));
    EXPECT_FALSE(page->isAccountEditing());
    page->onCollapsing(row);
    // Collapsed, the label column opens a text editor, not the date dialog. The dialog was opened
    // three times in all, once per date edit above.
    EXPECT_FALSE(page->onModifyingValue(row, 3, ""));   // collapsed: a text editor
    EXPECT_EQ(page->dateInitials.size(), 3u);
}

TEST_F(talJournalPageTest, SelectionMakesTheEntryAndLineCurrentAndShowsThemInTheGrid)
{
    talArticle& first = add(talEntry(day(1, wxDateTime::Mar), "A", {talLine(TAL_MVT_DEBIT, "601", "1"), talLine(TAL_MVT_CREDIT, "521", "1")}));
    talArticle& second = add(talEntry(day(2, wxDateTime::Mar), "B", {talLine(TAL_MVT_DEBIT, "601", "2"), talLine(TAL_MVT_CREDIT, "521", "2")}));
    page->init("");
    // Selecting a date row makes its entry current with no current line, and shows the entry in
    // the grid.
    page->onSelectionChanged(dateRowOf(*page, first));
    EXPECT_EQ(talCurrentArticle, &first);
    EXPECT_EQ(talCurrentMvt, nullptr);
    EXPECT_EQ(page->gridArticle, &first);

    // Selecting a line row makes both its entry and its movement current, and shows the line in
    // the grid.
    page->onSelectionChanged(lineRowOf(*page, second, 1));
    EXPECT_EQ(talCurrentArticle, &second);
    EXPECT_EQ(talCurrentMvt, &second.getMouvements()[1]);
    EXPECT_EQ(page->gridLine, &second.getMouvements()[1]);

    // A rebuild selects the current entry again.
    page->init("");
    EXPECT_EQ(page->getSelectedRow(), dateRowOf(*page, second));
    EXPECT_EQ(talCurrentArticle, &second);

    // Not the page shown: the selection is neither saved nor restored.
    page->shown = false;
    talCurrentArticle = nullptr;
    page->saveSelection();
    EXPECT_EQ(talCurrentArticle, nullptr);
}

TEST_F(talJournalPageTest, EntriesDeletedElsewhereTakeTheirRowsAlong)
{
    talArticle& entry = add(talEntry(day(1, wxDateTime::Mar), "A", {talLine(TAL_MVT_DEBIT, "601", "1"), talLine(TAL_MVT_CREDIT, "521", "1")}));
    page->init("");
    talArticleModelBase* line = lineRowOf(*page, entry, 1);
    page->onSelectionChanged(line);
    // A line deleted outside the page: its row goes, the others stay.
    entry.removeMouvement(entry.getMouvements()[1]);
    EXPECT_EQ(talCurrentMvt, nullptr);
    EXPECT_EQ(page->getSelectedRow(), nullptr);
    EXPECT_EQ(page->getModel().getChildren(page->getModel().dateRowOf(&entry)).size(), 2u);
    // Every entry deleted outside the page: the table lets go of all its rows.
    data->clear();
    EXPECT_TRUE(page->getModel().getDateItems().empty());
    EXPECT_EQ(talCurrentArticle, nullptr);
    page->init("");
    EXPECT_EQ(page->getModel().getDateItems().size(), 1u);
}

TEST_F(talJournalPageTest, RemovingAnEntryWithoutRowsIsReported)
{
    talArticle& entry = add(talEntry(day(1, wxDateTime::Mar), "A", {talLine(TAL_MVT_DEBIT, "601", "1")}));
    // The entry was never shown, so it has no rows: removing it is reported, the message starts
    // with the journal's name, and the entry is not marked deleted.
    EXPECT_FALSE(page->removeFromModel(entry));
    EXPECT_FALSE(entry.isDeleted());
    EXPECT_TRUE(log().has(wxString::FromUTF8("Test: E457a L'article devrait tre marqué comme supprimé."), wxLOG_Message));
    EXPECT_FALSE(page->removeMvtFromModel(entry, entry.getMouvements()[0]));
    EXPECT_TRUE(log().has(wxString::FromUTF8("E457d Incohérence interne: Mouvement non trouvé."), wxLOG_Message));
}

TEST_F(talJournalPageTest, InsertionAddsAnExpandedCopyOfAnEntryWithLines)
{
    // An entry with no lines is not added, yet the call returns true and marks the document.
    EXPECT_TRUE(page->insertArticle(talEntry(day(1, wxDateTime::Mar), "Vide", {}), false));
    EXPECT_TRUE(data->getArticles().empty());
    EXPECT_EQ(host->modified, 1);
    talArticle one = talEntry(day(1, wxDateTime::Mar), "Une ligne", {talLine(TAL_MVT_DEBIT, "601", "5")});
    one.setExpanded(false);
    // The collapsed entry is stored expanded. With false, no row is added.
    EXPECT_TRUE(page->insertArticle(one, false));
    ASSERT_EQ(data->getArticles().size(), 1u);
    EXPECT_TRUE(data->getArticles()[0].getIsExpanded());
    EXPECT_TRUE(page->getModel().getDateItems().empty());
    // With true, both copies get rows, and the journal is reported unbalanced even though neither
    // copy balances.
    page->insertArticle(one, true);
    EXPECT_EQ(page->getModel().getDateItems().size(), 2u);
    EXPECT_EQ(host->indicators.front(), "unbalanced");   // shown although it does not balance

    // removeArticle takes the entry out of the journal and out of the rows.
    page->removeArticle(data->getArticles().back());
    EXPECT_EQ(data->getArticles().size(), 1u);
    EXPECT_EQ(page->getModel().getDateItems().size(), 1u);
}

TEST_F(talJournalPageTest, GatheringForPostingPurgesAndSetsTheSIGFlag)
{
    // The SIG journal is the one its element marks so.
    wxXmlNode sigJournal(wxXML_ELEMENT_NODE, "journal_auxiliaire");
    sigJournal.AddAttribute("special_type", "sig");
    data->setNode(&sigJournal);
    add(talEntry(day(1, wxDateTime::Mar), "A", {talLine(TAL_MVT_DEBIT, "601", "1"), talLine(TAL_MVT_CREDIT, "521", "1")}));
    page->init("");   // the closing journal offers no empty entry to type on
    EXPECT_EQ(data->getArticles().size(), 1u);
    // An entry without lines is added after the rebuild.
    data->getArticles().add(talArticle(-1, wxString(), wxString(), wxString()));   // an entry without lines
    talArticleArray posted;
    // Gathering purges the entry without lines and posts the other one, flagged as a SIG entry.
    page->regularize(posted, "");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_TRUE(posted[0]->getIsSIGArticle());
    EXPECT_EQ(data->getArticles().size(), 1u);
    EXPECT_EQ(page->getModel().getDateItems().size(), 1u);
    // The node is detached before the local element goes out of scope.
    data->setNode(nullptr);
}

// A line with a description of its own shows it after its label, on the
// table's row and in the printable journal; a label typed over the row's text
// keeps the label only.
TEST_F(talJournalPageTest, ALineShowsItsOwnDescriptionAfterItsLabel)
{
    talArticle& entry = add(talEntry(day(1, wxDateTime::Mar), "Facture eau",
                                     {talLine(TAL_MVT_DEBIT, "605", "100", "Eau"), talLine(TAL_MVT_DEBIT, "605", "200", "Courant"),
                                      talLine(TAL_MVT_CREDIT, "521", "300", "Banque")}));
    // Only the second line gets a description of its own.
    entry.getMouvements()[1].setDescription(wxString::FromUTF8("Facture électricité"));
    entry.setExpanded(true);
    page->init("");
    // talAsLineRow gives the line row behind each row.
    talMouvementID* water = talAsLineRow(lineRowOf(*page, entry, 0));
    talMouvementID* power = talAsLineRow(lineRowOf(*page, entry, 1));
    ASSERT_NE(water, nullptr);
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(page->getModel().getValue(water, 3), "Eau");
    // The row shows the label, an em dash (U+2014), then the line's description; a line without
    // one shows its label alone.
    const wxString shown = wxString::FromUTF8("Courant \u2014 Facture électricité");
    EXPECT_EQ(page->getModel().getValue(power, 3), shown);
    EXPECT_TRUE(page->getCode().Contains(wxString::FromUTF8("Facture électricité")));

    // A label typed over the row's text keeps what comes before the dash. The line's description
    // stays unchanged.
    ASSERT_TRUE(page->onSetMvtAttribute(*power, "label", wxString::FromUTF8("Électricité \u2014 Facture électricité")));
    EXPECT_EQ(entry.getMouvements()[1].label(), wxString::FromUTF8("Électricité"));
    EXPECT_EQ(entry.getMouvements()[1].description(), wxString::FromUTF8("Facture électricité"));
}

TEST_F(talJournalPageTest, ExpandingAndCollapsingKeepTheEntrysFlagOnly)
{
    talArticle& entry = add(talEntry(day(1, wxDateTime::Mar), "A", {talLine(TAL_MVT_DEBIT, "601", "1"), talLine(TAL_MVT_CREDIT, "521", "1")}));
    page->init("");
    talArticleModelBase* date = dateRowOf(*page, entry);
    // Collapsing clears the entry's flag, and the date row then shows the date, three spaces and
    // the description.
    page->onCollapsing(date);
    EXPECT_FALSE(entry.getIsExpanded());
    EXPECT_EQ(page->getModel().getValue(date, 3), day(1, wxDateTime::Mar).Format("%x") + "   A");
    page->onExpanding(date);
    EXPECT_TRUE(entry.getIsExpanded());
    // Collapsing the top row does nothing, and neither move marks the document.
    page->onCollapsing(page->getModel().getRootId());
    EXPECT_EQ(host->modified, 0);
}

TEST_F(talJournalPageTest, ColumnMovesSkipTheHiddenAccountColumn)
{
    // Column 2 is skipped: from 1, moving right goes to 3, and from 3, moving left goes to 1.
    // Starting on 2 gives 3 or 1. The ends hold, so 5 stays 5 moving right and 0 stays 0 moving
    // left.
    const int right[] = {1, 3, 3, 4, 5, 5};
    const int left[] = {0, 0, 1, 1, 3, 4};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(talJrnPage::nextEditColumn(c, true), right[c]) << c;
        EXPECT_EQ(talJrnPage::nextEditColumn(c, false), left[c]) << c;
    }
}

}  // namespace

namespace {

// The fixture as it is, with no extra setup.
class talJournalTextsTest : public talJournalFixture {};

TEST_F(talJournalTextsTest, AJournalWithoutShownEntriesIsTheHeadAndTheTail)
{
    page->init("");
    const wxString xhtml = page->getCode();
    // The page starts with the XML declaration, the HTML doctype and the XHTML namespace.
    EXPECT_TRUE(xhtml.StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE html><html xmlns=\"http://www.w3.org/1999/xhtml\""));
    // With no shown entry, the table ends right after its head's last column, "Crédit".
    EXPECT_TRUE(xhtml.EndsWith("Crédit</th></tr></thead></table></div></body></html>"));
    // The application name is empty here, so the br comes first, then the journal name.
    EXPECT_NE(xhtml.Find("<strong><br/>Test</strong>"), wxNOT_FOUND);
    // The period is all of 2024, a leap year: 366 days.
    EXPECT_NE(xhtml.Find("Length (in days): 366"), wxNOT_FOUND);   // the whole of 2024
    // The ";" text has no head, so a journal without rows gives an empty text.
    EXPECT_EQ(page->exporter(), "");
}

TEST_F(talJournalTextsTest, ThePeriodsLengthCountsBothItsFirstAndLastDay)
{
    struct Case {
        wxDateTime start;
        wxDateTime limit;
        const char* length;
    };
    // Both ends count: July to December 2023 is 31 + 31 + 30 + 31 + 30 + 31 = 184. March 2024
    // still gives 31 across the clock change, and a limit later the same day gives 1.
    const Case cases[] = {
        {day(1, wxDateTime::Jan, 2023), day(31, wxDateTime::Dec, 2023), "365"},
        {day(1, wxDateTime::Jan, 2024), day(31, wxDateTime::Dec, 2024), "366"},
        {day(1, wxDateTime::Jul, 2023), day(31, wxDateTime::Dec, 2023), "184"},
        {day(1, wxDateTime::Mar, 2024), day(31, wxDateTime::Mar, 2024), "31"},   // across the clocks' change
        {day(15, wxDateTime::Jun, 2024), wxDateTime(15, wxDateTime::Jun, 2024, 18, 30), "1"},
    };
    for (const Case& c : cases) {
        talUserStartDate = c.start;
        talUserLimitDate = c.limit;
        page->init("");
        EXPECT_NE(page->getCode().Find(wxString("Length (in days): ") + c.length + "</td>"), wxNOT_FOUND)
            << c.start.FormatISODate() << " - " << c.limit.FormatISODate();
    }
}

TEST_F(talJournalTextsTest, RowsOfAnEntryInBothTexts)
{
    // The French locale governs the date and the amounts of the printable journal.
    talScopedLocale french("fr_FR.UTF-8");
    ASSERT_TRUE(french.ok());
    // The zero debit on 412 shows how an amount of 0 is written.
    add(talEntry(day(15, wxDateTime::Mar), "Facture X",
                 {talLine(TAL_MVT_DEBIT, "601", "1500.5"), talLine(TAL_MVT_CREDIT, "4019", "1500.5"),
                  talLine(TAL_MVT_DEBIT, "412", "0")}));
    page->init("");
    const wxString date = day(15, wxDateTime::Mar).Format("%x");
    const wxString xhtml = page->getCode();
    // The French amount uses the narrow no-break space as group separator and a comma for
    // decimals.
    const wxString amount = wxString::FromUTF8("1\u202F500,50");
    EXPECT_NE(xhtml.Find("align=\"center\" NOWRAP=\"NOWRAP\">" + date + "</td>"), wxNOT_FOUND);
    // A debit row has the account in the first column, an empty second column, the chart's name
    // for the account, then the amount.
    EXPECT_NE(xhtml.Find("<tr><td class=\"BorderRight\" WIDTH=\"15%\">601</td><td class=\"BorderRight\" WIDTH=\"15%\"></td>"
                         "<td class=\"BorderRight\" WIDTH=\"40%\">Achats de marchandises</td>"
                         "<td class=\"BorderRight\" WIDTH=\"15%\" NOWRAP=\"NOWRAP\">" + amount + "</td>"),
              wxNOT_FOUND);
    // A credit row indents the account's name by ten spaces.
    EXPECT_NE(xhtml.Find("<td class=\"BorderRight\" WIDTH=\"40%\">          Fournisseurs, dettes en compte</td>"),
              wxNOT_FOUND);
    // A zero leaves the XHTML cell empty, while the ";" text writes "0".
    EXPECT_NE(xhtml.Find("WIDTH=\"40%\">Clients</td><td class=\"BorderRight\" WIDTH=\"15%\" NOWRAP=\"NOWRAP\"></td>"),
              wxNOT_FOUND);   // an amount of 0 leaves its cell empty
    EXPECT_NE(xhtml.Find("BorderBottom\" WIDTH=\"40%\">Facture X</td>"), wxNOT_FOUND);
    // The text gives the date row as ";;date". Debits are "account;;name;amount" and credits
    // ";account;name;;amount", with the amount in the fifth field. Amounts are in C notation here,
    // not in the locale.
    EXPECT_EQ(page->exporter(), ";;" + date + "\n601;;Achats de marchandises;1500.5\n;4019;          Fournisseurs, dettes en compte;;1500.5\n"
                                    "412;;Clients;0\n;;Description: Facture X - Criteria: \n");
}

// The texts are made of the head, each entry's date row, line rows and description
// row, and the tail: each piece appends its own rows to both texts.
TEST_F(talJournalTextsTest, EachPieceAppendsItsRowsToBothTexts)
{
    add(talEntry(day(15, wxDateTime::Mar), "Facture X",
                 {talLine(TAL_MVT_DEBIT, "601", "1500.5"), talLine(TAL_MVT_CREDIT, "4019", "1500.5")}));
    page->init("");
    const wxString whole = page->getCode();
    const wxString wholeText = page->exporter();
    ASSERT_FALSE(page->getShownArticles().empty());
    talArticle* entry = page->getShownArticles().front();
    ASSERT_TRUE(entry->hasMouvement());

    // A search text that matches nothing leaves only the head and the tail.
    page->init("aucune ecriture ne porte ce texte");
    const wxString bare = page->getCode();   // the head, then the tail
    // The head's length is the bare page minus its tail.
    const size_t headLength = bare.length() - wxString("</table></div></body></html>").length();
    ASSERT_TRUE(whole.StartsWith(bare.Left(headLength)));
    // addArticle(nullptr) appends nothing, as the equality below shows.
    page->addArticle(nullptr);
    page->addArticle(entry);
    for (const auto& line : entry->getMouvements())
        page->addMouvement(*line);
    page->addComment(*entry);
    // The pieces are appended after whatever the code already holds, here after the tail. Without
    // its head and tail, the whole page is Facture X's rows alone, since the empty entry adds
    // none.
    EXPECT_EQ(page->getCode(), bare + whole.Mid(headLength, whole.length() - bare.length()));
    // The bare page's ";" text is empty, so the same calls rebuild the whole text.
    EXPECT_EQ(page->exporter(), wholeText);
    // addPageHead appends the head to the XHTML only and leaves the ";" text as it was.
    page->addPageHead();
    EXPECT_TRUE(page->getCode().EndsWith(bare.Left(headLength)));
    EXPECT_EQ(page->exporter(), wholeText);
}

}  // namespace
