// The journal page as a window under a virtual display: selection and deletion
// with the attribute grid, cut and paste between two pages, typing an entry from
// the chart tree through the amount dialog, and a picture of a page.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filename.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "core/ui/talDatePickerCtrl.h"
#include "core/ui/talSplitterWindow.h"
#include "journal/ui/talDebitOrCreditDialog.h"
#include "journal/talAttributeNames.h"
#include "journal/ui/talPAttributView.h"
#include "talDateFieldText.h"
#include "talDialogAnswers.h"
#include "talJournalUiKit.h"
#include "talScreenshotPath.h"
#include "talWrittenEntries.h"

namespace {

class talJournalWindowTest : public talJournalFixture {
protected:
    void SetUp() override
    {
        talJournalFixture::SetUp();
        frame = new talTestJournalFrame(*fso);
        frame->Show();
    }
    void TearDown() override
    {
        frame->Destroy();
        talRunFor(50);
        talJournalFixture::TearDown();
    }

    talArticle* shown(talJrn& page, const wxString& description)
    {
        for (talArticle* a : page.getShownArticles())
            if (a->getDescription() == description)
                return a;
        return nullptr;
    }

    // Shows the page of a journal, opens one of its entries and clicks the
    // entry's first line, as the user does; the entry is null when not shown.
    struct talClickedLine {
        talJrn* page;
        talArticle* entry;
    };
    talClickedLine clickFirstLine(const wxString& journal, const wxString& description)
    {
        talJrn* page = frame->addPage(journal);
        frame->show(page);
        talRunFor(100);
        talArticle* entry = shown(*page, description);
        if (!entry)
            return {page, nullptr};
        talArticleRows& rows = page->getModel();
        talArticleID* date = rows.dateRowOf(entry);
        if (!date->isExpanded())
            page->getArticleModel()->toggle(page->getArticleModel()->itemOf(date));
        rows.getChildren(date);
        talClickRow(page, rows.lineRowOf(&entry->getMouvements()[0]));
        return {page, entry};
    }

    talTestJournalFrame* frame = nullptr;
};

TEST_F(talJournalWindowTest, DeletingTheSelectedLineClearsTheGridAndLeavesNothingDangling)
{
    const auto [page, entry] = clickFirstLine("Banque", "Facture client");
    ASSERT_NE(entry, nullptr);
    talArticleRows& rows = page->getModel();
    talMouvement* line = &entry->getMouvements()[0];
    EXPECT_EQ(talCurrentMvt, line);
    talPAttributView* grid = page->getAttributeGrid();
    EXPECT_EQ(grid->getShownMouvement(), line);
    EXPECT_EQ(grid->GetPropertyByName("Compte")->GetValueAsString(), "411");

    {
        talDialogAnswers yes([](wxDialog*) { return wxID_YES; });   // « Supprimer la ligne … ? »
        static_cast<talPageBase*>(page)->onDelete();
        talRunFor(100);
        EXPECT_EQ(yes.asked, 1);
    }
    EXPECT_EQ(entry->getMouvements().size(), 1u);
    EXPECT_EQ(grid->getShownMouvement(), nullptr);
    EXPECT_EQ(grid->getShownArticle(), nullptr);
    EXPECT_EQ(grid->GetPropertyByName("Montant")->GetValueAsString(), "");
    EXPECT_EQ(frame->modified, 1);

    // An amount typed into the grid now has nothing to change.
    grid->GetGrid()->ChangePropertyValue("Montant", "12,5");
    talRunFor(50);
    EXPECT_EQ(entry->getMouvements()[0].value(), "1000");
    EXPECT_TRUE(log().has(wxString::FromUTF8("Erreur interne n° 76654, article invalide"), wxLOG_Error));

    // Selecting the remaining line and editing its amount in the grid writes it back.
    talClickRow(page, rows.lineRowOf(&entry->getMouvements()[0]));
    grid->GetGrid()->ChangePropertyValue("Montant", "12,5");
    EXPECT_EQ(entry->getMouvements()[0].value(), "12.5");
    EXPECT_EQ(frame->modified, 2);
}

namespace {

// The stored attributes of an entry and of one of its lines, as written at save.
std::map<wxString, wxString> storedAttributes(const talArticle& entry, const talMouvement& line)
{
    std::map<wxString, wxString> stored;
    const std::unique_ptr<wxXmlDocument> written = talWrittenEntry(entry);
    if (!written)
        return stored;
    const wxXmlNode* entryNode = written->GetRoot()->GetChildren();
    for (const wxXmlAttribute* a = entryNode->GetAttributes(); a; a = a->GetNext())
        stored["article " + a->GetName()] = a->GetValue();
    const wxXmlNode* lineNode = entryNode->GetChildren();
    for (std::size_t i = 0; i < entry.getMouvements().size() && &entry.getMouvements()[i] != &line; ++i)
        lineNode = lineNode ? lineNode->GetNext() : nullptr;
    for (const wxXmlAttribute* a = lineNode ? lineNode->GetAttributes() : nullptr; a; a = a->GetNext())
        stored["mouvement " + a->GetName()] = a->GetValue();
    return stored;
}

}   // namespace

TEST_F(talJournalWindowTest, EveryFieldOfTheGridWritesOneStoredAttributeAndShowsItBack)
{
    const auto [page, entry] = clickFirstLine("Banque", "Facture client");
    ASSERT_NE(entry, nullptr);
    talMouvement* line = &entry->getMouvements()[0];
    talPAttributView* grid = page->getAttributeGrid();
    ASSERT_EQ(grid->getShownMouvement(), line);

    // What the user types in each field: a new value of the field's kind (an
    // account the line may use, an amount the stored form keeps as typed).
    auto typed = [](const wxPGProperty* property) -> wxVariant {
        if (property->GetLabel() == "Compte")
            return wxVariant("601");
        if (property->GetLabel() == "Montant")
            return wxVariant("12");
        if (dynamic_cast<const wxDateProperty*>(property))
            return wxVariant(wxDateTime(20, wxDateTime::Apr, 2024));
        if (dynamic_cast<const wxEnumProperty*>(property))
            return wxVariant(1L - property->GetValue().GetLong());
        return wxVariant(wxString::FromUTF8("Saisi dans « ") + property->GetLabel() + wxString::FromUTF8(" »"));
    };

    std::set<wxString> written;
    int fields = 0;
    for (auto it = grid->GetGrid()->GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it) {
        wxPGProperty* property = *it;
        const wxString label = property->GetLabel();
        SCOPED_TRACE(label);
        wxString name;
        const talAttributeOwner owner = talAttributeOfProperty(label, name);
        if (property->IsCategory()) {
            EXPECT_EQ(owner, talAttributeOwner::none);
            continue;
        }
        ++fields;
        ASSERT_NE(owner, talAttributeOwner::none) << "a field that writes nothing";

        const std::map<wxString, wxString> before = storedAttributes(*entry, *line);
        const wxVariant value = typed(property);
        log().clear();
        grid->GetGrid()->ChangePropertyValue(property, value);
        if (label == "Montant") {
            // The line's new amount leaves the entry unbalanced: said once, at once.
            ASSERT_EQ(log().texts().size(), 1u);
            EXPECT_TRUE(log().texts().front().StartsWith(wxString::FromUTF8("Déséquilibre au ")));
        } else {
            EXPECT_TRUE(log().empty()) << log().texts().front();
        }
        const std::map<wxString, wxString> after = storedAttributes(*entry, *line);
        std::vector<wxString> changed;
        for (const auto& [key, text] : after)
            if (before.at(key) != text)
                changed.push_back(key);
        ASSERT_EQ(changed.size(), 1u) << "one stored attribute per field";
        EXPECT_TRUE(changed[0].StartsWith(owner == talAttributeOwner::entry ? "article " : "mouvement "))
            << changed[0];
        EXPECT_TRUE(written.insert(changed[0]).second) << changed[0] << " is written by two fields";

        // Shown again from the stored entry, the field holds what was typed.
        grid->mvtChanged(line, entry);
        EXPECT_EQ(property->GetValue(), value) << property->GetValueAsString() << " instead of " << value.MakeString();
    }
    EXPECT_EQ(static_cast<size_t>(fields), written.size());
    EXPECT_GT(fields, 0);
}

namespace {

// The field of the grid's date property being edited, the keyboard on it (the
// pointer over it: without a window manager the keyboard follows the pointer)
// and its text selected; null without one. dayFirst tells whether it writes
// the shown date day first (the test's locale may write the month first).
wxTextCtrl* keyboardOnDateField(wxPropertyGrid* grid, const wxDateTime& shown, bool& dayFirst)
{
    wxTextCtrl* text = grid->GetEditorControl() ? talDateFieldText(grid->GetEditorControl()) : nullptr;
    if (!text)
        return nullptr;
    dayFirst = text->GetValue().StartsWith(shown.Format("%d/"));
    const wxRect face = text->GetScreenRect();
    wxUIActionSimulator().MouseMove(face.GetLeft() + face.GetWidth() / 2, face.GetTop() + face.GetHeight() / 2);
    text->SetFocus();
    text->SelectAll();
    talRunFor(20);
    return text;
}

}  // namespace

// 12/03/26 typed key by key in the grid's « Date » and confirmed with Enter:
// the entry is dated 12 March 2026, never the year 2 a half-typed text reads as.
TEST_F(talJournalWindowTest, ADateTypedInTheGridIsTakenWholeWithItsCentury)
{
    const auto [page, entry] = clickFirstLine("Banque", "Facture client");
    ASSERT_NE(entry, nullptr);
    static_cast<talPageBase*>(page)->onProperties();   // the ribbon's « Attributs »
    talRunFor(50);
    wxPropertyGrid* grid = page->getAttributeGrid()->GetGrid();
    wxPGProperty* date = grid->GetPropertyByName("Date");
    ASSERT_NE(date, nullptr);
    ASSERT_TRUE(grid->SelectProperty(date, true));
    talRunFor(50);
    // Typed in the order the field writes its dates.
    bool dayFirst = true;
    ASSERT_NE(keyboardOnDateField(grid, entry->getValueDate(), dayFirst), nullptr);
    wxUIActionSimulator keys;
    for (const char c : std::string(dayFirst ? "12/03/26" : "03/12/26")) {
        keys.Char(c);
        talRunFor(5);
        EXPECT_TRUE(entry->getValueDate().GetYear() > 1000) << entry->getValueDate().FormatISODate();
    }
    keys.Char(WXK_RETURN);
    talRunFor(50);
    EXPECT_EQ(entry->getValueDate().FormatISODate(), "2026-03-12");
    EXPECT_EQ(date->GetValueAsString(), "12/03/2026");
}

// « Echéance » of a line without due date, in a 2024 book opened in December
// 2026: its field starts from the entry's date, not from the clock's day, and
// nothing is stored until a date is typed; the entry's date typed is stored.
TEST_F(talJournalWindowTest, AnEmptyDueDateStartsFromTheEntrysDate)
{
    talSetToday(wxDateTime(14, wxDateTime::Dec, 2026));
    const auto [page, entry] = clickFirstLine("Banque", "Facture client");
    ASSERT_NE(entry, nullptr);
    talMouvement* line = &entry->getMouvements()[1];
    ASSERT_FALSE(line->echeance().IsValid());
    talClickRow(page, page->getModel().lineRowOf(line));
    static_cast<talPageBase*>(page)->onProperties();   // the ribbon's « Attributs »
    talRunFor(50);
    ASSERT_EQ(page->getAttributeGrid()->getShownMouvement(), line);
    wxPropertyGrid* grid = page->getAttributeGrid()->GetGrid();
    wxPGProperty* due = grid->GetPropertyByName(wxString::FromUTF8("Echéance"));
    ASSERT_NE(due, nullptr);
    ASSERT_TRUE(grid->SelectProperty(due, true));
    talRunFor(50);
    auto* editor = dynamic_cast<talDatePickerCtrl*>(grid->GetEditorControl());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->GetValue().IsSameDate(entry->getValueDate())) << editor->GetValue().FormatISODate();
    ASSERT_TRUE(grid->SelectProperty(grid->GetPropertyByName("Compte"), true));
    talRunFor(50);
    EXPECT_FALSE(line->echeance().IsValid()) << line->echeance().FormatISODate();
    EXPECT_EQ(frame->modified, 0);

    // The entry's own date typed there (payable at once), then another field
    // clicked: that due date is stored, though the field started from it.
    ASSERT_TRUE(grid->SelectProperty(due, true));
    talRunFor(50);
    bool dayFirst = true;
    ASSERT_NE(keyboardOnDateField(grid, entry->getValueDate(), dayFirst), nullptr);
    wxUIActionSimulator keys;
    keys.Text(entry->getValueDate().Format(dayFirst ? "%d/%m/%Y" : "%m/%d/%Y").ToStdString().c_str());
    keys.Char(WXK_RETURN);
    talRunFor(50);
    ASSERT_TRUE(grid->SelectProperty(grid->GetPropertyByName("Compte"), true));
    talRunFor(50);
    ASSERT_TRUE(line->echeance().IsValid());
    EXPECT_TRUE(line->echeance().IsSameDate(entry->getValueDate())) << line->echeance().FormatISODate();
    EXPECT_GT(frame->modified, 0);
}

TEST_F(talJournalWindowTest, TheExpanderOpensAndClosesAnEntry)
{
    talJrn* page = frame->addPage("Banque");
    frame->show(page);
    talArticleModel* model = page->getArticleModel();
    talArticle* entry = shown(*page, "Facture client");
    ASSERT_NE(entry, nullptr);
    ASSERT_FALSE(entry->getIsExpanded());
    const unsigned int closed = model->GetCount();
    const wxDataViewItem item = model->itemOf(page->getModel().dateRowOf(entry));
    wxVariant value;
    model->GetValue(value, item, talArticleModel::COLUMN_EXPANDER);
    EXPECT_EQ(value.GetString(), "+");
    model->GetValue(value, item, 4);
    EXPECT_EQ(value.GetString(), "1000.00");   // closed: the totals

    model->toggle(item);
    talRunFor(50);
    EXPECT_TRUE(entry->getIsExpanded());
    EXPECT_EQ(model->GetCount(), closed + 3);   // two lines and the description
    const unsigned int row = model->GetRow(model->itemOf(page->getModel().dateRowOf(entry)));
    EXPECT_EQ(model->rowAt(row + 1)->isMouvementLine(), true);
    model->GetValue(value, model->GetItem(row), 4);
    EXPECT_EQ(value.GetString(), "");   // open: the dashed date, no totals

    model->toggle(model->GetItem(row));
    EXPECT_FALSE(entry->getIsExpanded());
    EXPECT_EQ(model->GetCount(), closed);
    EXPECT_EQ(frame->modified, 0);
}

TEST_F(talJournalWindowTest, CutInOnePagePasteInAnother)
{
    talJrn* banque = frame->addPage("Banque");
    talJrn* ventes = frame->addPage("Ventes");
    frame->show(ventes);
    frame->show(banque);
    talArticle* entry = shown(*banque, "Achat");
    ASSERT_NE(entry, nullptr);
    talClickRow(banque, banque->getModel().dateRowOf(entry));
    EXPECT_EQ(talCurrentArticle, entry);

    // Cut, the entry stays until it is pasted.
    static_cast<talPageBase*>(banque)->onCut();
    EXPECT_FALSE(entry->isDeleted());
    EXPECT_NE(banque->getModel().dateRowOf(entry), nullptr);
    EXPECT_EQ(frame->modified, 0);
    frame->show(ventes);
    static_cast<talPageBase*>(ventes)->onPaste();
    talRunFor(100);
    talArticle* pasted = shown(*ventes, "Achat");
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->getMouvements().size(), 2u);
    EXPECT_EQ(frame->modified, 2);
    // The table shows it, open, with its two lines and its description.
    const wxDataViewItem item = ventes->getArticleModel()->itemOf(ventes->getModel().dateRowOf(pasted));
    ASSERT_TRUE(item.IsOk());
    const unsigned int index = ventes->getArticleModel()->GetRow(item);
    EXPECT_TRUE(ventes->getArticleModel()->rowAt(index + 3)->isReferenceLine());
    frame->show(banque);
    EXPECT_EQ(shown(*banque, "Achat"), nullptr);
}

TEST_F(talJournalWindowTest, ActivatingAccountsAndAnsweringTheAmountDialogMakesABalancedEntry)
{
    talJrn* page = frame->addPage("Ventes");
    frame->show(page);
    ASSERT_EQ(page->getModel().getDateItems().size(), 1u);   // the empty entry ready for typing
    talArticle* entry = static_cast<talArticleID*>(page->getModel().getDateItems()[0].get())->getArticle();
    talClickRow(page, page->getModel().dateRowOf(entry));

    wxTreeListCtrl* tree = page->getChartTree();
    EXPECT_TRUE(tree->GetItemText(tree->GetFirstItem(), 0).StartsWith("Chart of accounts of"));
    std::vector<std::pair<wxString, wxString>> prefills;
    talDialogAnswers answers([&](wxDialog* dialog) {
        auto* amount = dynamic_cast<talDebitOrCreditDialog*>(dialog);
        if (!amount)
            return wxID_CANCEL;
        prefills.emplace_back(amount->getDebitVal(), amount->getCreditVal());
        if (amount->getCreditVal().empty())
            amount->getDebitField()->SetValue("1500.5");
        return wxID_OK;
    });
    talActivateAccount(tree, talFindAccountItem(tree, "601"));
    talArticleModelBase* row = page->getModel().dateRowOf(entry);
    ASSERT_NE(row, nullptr);
    talClickRow(page, row);
    talActivateAccount(tree, talFindAccountItem(tree, "521"));
    talRunFor(100);

    ASSERT_EQ(prefills.size(), 2u);
    EXPECT_EQ(prefills[1].second, "1500.50");   // the credit that balances the entry
    ASSERT_EQ(entry->getMouvements().size(), 2u);
    EXPECT_EQ(entry->getSolde(), 0.0);
    talArticleID* date = page->getModel().dateRowOf(entry);
    ASSERT_NE(date, nullptr);
    EXPECT_FALSE(page->getModel().isRed(date));
    EXPECT_GE(frame->modified, 2);
    // The title item does nothing.
    const int asked = answers.asked;
    talActivateAccount(tree, tree->GetFirstItem());
    EXPECT_EQ(answers.asked, asked);
}

TEST_F(talJournalWindowTest, TheLabelOfAnExpandedDateRowAsksForTheValueDate)
{
    talJrn* page = frame->addPage("Banque");
    frame->show(page);
    talArticle* entry = shown(*page, "Achat");
    ASSERT_NE(entry, nullptr);
    talArticleModelBase* date = page->getModel().dateRowOf(entry);
    ASSERT_TRUE(date->isExpanded());
    talClickRow(page, date);
    const wxDateTime limit = talUserLimitDate;
    const std::size_t shownBefore = page->getShownArticles().size();
    int dateDialogs = 0;
    talDialogAnswers answers([&](wxDialog* dialog) {
        auto* asked = dynamic_cast<talJrn::talDateModifyDialog*>(dialog);
        if (!asked)
            return wxID_CANCEL;
        ++dateDialogs;
        asked->getDateField()->SetValue(wxDateTime(14, wxDateTime::Feb, 2024));
        return wxID_OK;
    });
    wxDataViewColumn* label = page->getTable()->GetColumn(3);
    ASSERT_EQ(label->GetModelColumn(), 3u);
    page->getTable()->EditItem(page->getArticleModel()->itemOf(date), label);
    talRunFor(200);
    EXPECT_EQ(dateDialogs, 1);
    EXPECT_EQ(entry->getValueDate(), wxDateTime(14, wxDateTime::Feb, 2024));
    EXPECT_EQ(frame->modified, 1);
    // One entry's date is no choice of the period the pages show: the period
    // stays, and so do the entries dated after the new date.
    EXPECT_EQ(talUserLimitDate, limit);
    EXPECT_FALSE(frame->limitSet.IsValid());
    EXPECT_EQ(page->getShownArticles().size(), shownBefore);
}

TEST_F(talJournalWindowTest, PictureOfAJournalPage)
{
    talJrn* page = frame->addPage("Banque");
    talArticle unbalanced = talEntry(wxDateTime(20, wxDateTime::Mar, 2024), wxString::FromUTF8("Avance non soldée"),
                                     {talLine(TAL_MVT_DEBIT, "4011", "250"), talLine(TAL_MVT_CREDIT, "521", "200")});
    page->insertArticle(unbalanced, false);
    frame->show(page);
    page->onAccounts();   // the chart tree is the side book's page already: hides it
    page->onAccounts();   // and shows it again
    talRunFor(400);

    ASSERT_TRUE(page->IsShownOnScreen());
    EXPECT_EQ(page->getModel().getDateItems().size(), 3u);
    EXPECT_EQ(page->getTable()->GetColumnCount(), 6u);   // the five of the entries and the expanders
    EXPECT_TRUE(page->getSplitter()->IsSplit());
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Accounts are not balanced");
    talArticle* red = shown(*page, wxString::FromUTF8("Avance non soldée"));
    ASSERT_NE(red, nullptr);
    EXPECT_TRUE(page->getModel().isRed(page->getModel().dateRowOf(red)));

    frame->Raise();
    talRunFor(300);
    const wxSize size = frame->GetSize();
    wxBitmap picture(size);
    {
        wxScreenDC screen;
        wxMemoryDC memory(picture);
        memory.Blit(0, 0, size.x, size.y, &screen, frame->GetScreenPosition().x, frame->GetScreenPosition().y);
    }
    const wxString path = talScreenshotPath("journal-page.png");
    EXPECT_TRUE(picture.SaveFile(path, wxBITMAP_TYPE_PNG));
}

// A journal of many entries in the real table (TAL_JOURNAL_UI_ENTRIES sets how
// many; a release build with 100000 gives the figure of a large book).
TEST_F(talJournalWindowTest, ALargeJournalRebuildsInTheTable)
{
    const char* wanted = std::getenv("TAL_JOURNAL_UI_ENTRIES");
    const int count = wanted ? std::atoi(wanted) : 3000;
    talJrnData big(nullptr, "Grand");
    for (int i = 0; i < count; ++i) {
        talArticle entry = talEntry(wxDateTime(1, wxDateTime::Jan, 2024) + wxDateSpan::Days(i % 360),
                                    wxString::Format("Facture %d", i),
                                    {talLine(TAL_MVT_DEBIT, "601", "10"), talLine(TAL_MVT_CREDIT, "521", "10")});
        entry.setExpanded(i % 2 == 0);
        big.getArticles().add(entry);
    }
    auto* page = new talJrn(frame->area(), big, false, frame);
    wxStopWatch watch;
    frame->show(page);
    const long shown = watch.Time();
    watch.Start();
    page->init("Facture 12");
    const long searched = watch.Time();
    watch.Start();
    page->init("");
    const long again = watch.Time();
    talRunFor(100);
    EXPECT_EQ(page->getModel().getDateItems().size(), static_cast<std::size_t>(count) + 1);
    std::printf("journal of %d entries: shown %ld ms, search %ld ms, rebuilt %ld ms\n", count, shown, searched, again);
    // The page goes before its journal's entries.
    page->Destroy();
    talRunFor(50);
}

}  // namespace
