/*
 * Tests the real start-up prompter's dialogs without showing them. talDialogAnswers registers a
 * modal-dialog hook. For each modal dialog, its Enter records the title, texts, list items,
 * selection, wildcard and style, then returns a scripted answer in place of showing the dialog.
 * pick builds such answers for single-choice dialogs. The start-choice fixture installs a file
 * configuration in the temporary folder, so each test reads and writes lastSelection in its own
 * store.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/choicdlg.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/stattext.h>

#include <functional>

#include "core/talGlobals.h"
#include "startup/ui/talInstanceDialogChooser.h"
#include "startup/ui/talStartupPrompter.h"
#include "startup/ui/talStartupSteps.h"
#include "talLastRow.h"
#include "talTestEnv.h"
#include "talUiWait.h"

namespace {

// What a modal dialog showed, and the answer given in its place.
struct talShownDialog {
    wxString title;
    wxString message;
    wxArrayString items;
    int preselected = -1;
    wxString wildcard;
    long style = 0;
};

// Walks every descendant window depth-first. Static texts are joined with line breaks in tree
// order, and the strings of the last list box found are kept.
void collectTexts(wxWindow* window, wxString& message, wxArrayString& items)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            message += (message.empty() ? "" : "\n") + text->GetLabel();
        else if (auto* list = dynamic_cast<wxListBox*>(child))
            items = list->GetStrings();
        collectTexts(child, message, items);
    }
}

// Answers every modal dialog with the function's result instead of showing it.
class talDialogAnswers : public wxModalDialogHook {
public:
    // Registered on construction and unregistered on destruction, so the hook answers only while
    // the object is in scope.
    explicit talDialogAnswers(std::function<int(wxDialog*)> answer) : m_answer(std::move(answer)) { Register(); }
    ~talDialogAnswers() override { Unregister(); }
    std::vector<talShownDialog> shown;

protected:
    // A value other than wxID_NONE returned from Enter makes ShowModal return that value without
    // showing the dialog. This lets the dialog be read and answered here.
    int Enter(wxDialog* dialog) override
    {
        talShownDialog seen;
        seen.title = dialog->GetTitle();
        if (auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog)) {
            // The single-choice dialog's message is read from its static texts, since it is
            // collected from the child windows.
            collectTexts(choice, seen.message, seen.items);
            seen.preselected = choice->GetSelection();
        } else if (auto* file = dynamic_cast<wxFileDialog*>(dialog)) {
            seen.message = file->GetMessage();
            seen.wildcard = file->GetWildcard();
            seen.style = file->GetWindowStyle();
        }
        shown.push_back(seen);
        return m_answer(dialog);
    }
    void Exit(wxDialog*) override {}

private:
    std::function<int(wxDialog*)> m_answer;
};

// Chooses an item of a single-choice dialog.
std::function<int(wxDialog*)> pick(int index)
{
    // A negative index cancels. Otherwise the selection is set before returning wxID_OK, so the
    // caller reads it through GetSelection. The cast assumes the dialog is a single-choice dialog.
    return [index](wxDialog* dialog) {
        if (index < 0)
            return static_cast<int>(wxID_CANCEL);
        static_cast<wxSingleChoiceDialog*>(dialog)->SetSelection(index);
        return static_cast<int>(wxID_OK);
    };
}

// The configuration store of the case: a file in its temporary folder.
class talStartChoiceDialogTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        m_previous = wxConfigBase::Set(new wxFileConfig("t", "t", tempDir() + "/config.ini", wxString(),
                                                        wxCONFIG_USE_LOCAL_FILE));
        talAppName = "TALLIRO";
    }
    void TearDown() override
    {
        delete wxConfigBase::Set(m_previous);
        talTestFixture::TearDown();
    }
    // The store installed by SetUp.
    wxConfigBase& config() { return *wxConfigBase::Get(); }

private:
    wxConfigBase* m_previous = nullptr;
};

} // namespace

TEST_F(talStartChoiceDialogTest, AsksWhatToDoWithTheThreeChoicesAndStoresTheAnswer)
{
    talStartupPrompter prompter;
    talDialogAnswers answers(pick(2));
    ASSERT_TRUE(talAskStartChoice(prompter));

    ASSERT_EQ(answers.shown.size(), 1u);
    const talShownDialog& seen = answers.shown[0];
    EXPECT_EQ(seen.title, "TALLIRO");
    EXPECT_EQ(seen.message, "Que voulez-vous faire ?");
    ASSERT_EQ(seen.items.size(), 3u);
    EXPECT_EQ(seen.items[0], wxString(L"Créer un document comptable"));
    EXPECT_EQ(seen.items[1], wxString(L"Ouvrir un document comptable"));
    EXPECT_EQ(seen.items[2], wxString(L"Travailler en ligne"));
    EXPECT_EQ(seen.preselected, 0);   // no "lastSelection" yet

    EXPECT_FALSE(talOffLine);
    EXPECT_FALSE(talRequestNewFile || talRequestOpenFile);
    // The answer is stored as its index written as text.
    EXPECT_EQ(config().Read("lastSelection", wxString()), "2");
}

TEST_F(talStartChoiceDialogTest, PreselectsTheStoredChoiceWhenItIsOneOfThem)
{
    struct Case {
        const char* stored;
        int preselected;
    };
    // "3" is out of range and "-4" and "abc" are not valid indexes, so these preselect 0. Every
    // case answers 1, which overwrites the stored value with "1".
    for (const Case& c : {Case{"1", 1}, Case{"2", 2}, Case{"3", 0}, Case{"-4", 0}, Case{"abc", 0}}) {
        talResetProgramState();
        // Set again after the reset; the start-choice dialog in the first test shows it as its
        // title.
        talAppName = "TALLIRO";
        config().Write("lastSelection", c.stored);
        talStartupPrompter prompter;
        talDialogAnswers answers(pick(1));
        ASSERT_TRUE(talAskStartChoice(prompter));
        ASSERT_EQ(answers.shown.size(), 1u);
        EXPECT_EQ(answers.shown[0].preselected, c.preselected) << c.stored;
        EXPECT_TRUE(talRequestOpenFile);
        EXPECT_EQ(config().Read("lastSelection", wxString()), "1");
    }
}

TEST_F(talStartChoiceDialogTest, CancelEndsStartUpAndStoresNothing)
{
    config().Write("lastSelection", "1");
    talStartupPrompter prompter;
    talDialogAnswers answers(pick(-1));
    EXPECT_FALSE(talAskStartChoice(prompter));
    // Cancelling leaves the stored selection as it was.
    EXPECT_EQ(config().Read("lastSelection", wxString()), "1");
    EXPECT_FALSE(talRequestNewFile || talRequestOpenFile);
    EXPECT_TRUE(talOffLine);
}

// Both lists of start-up, shown for real: their last item is whole.
TEST_F(talStartChoiceDialogTest, TheStartQuestionAndTheSystemListShowTheirLastItemWhole)
{
    talStartupPrompter prompter;
    std::vector<talLastRow> seen;
    // Each dialog is measured while it is laid out, then cancelled. Cancelling the system list
    // asks nothing further, so exactly two measurements are taken.
    talDialogAnswers answers([&](wxDialog* dialog) {
        seen.push_back(talMeasureLastRow(dialog));
        return static_cast<int>(wxID_CANCEL);
    });
    EXPECT_FALSE(talAskStartChoice(prompter));
    EXPECT_FALSE(talAskNewDocument(prompter));
    ASSERT_EQ(seen.size(), 2u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "start question" : "system list");
        EXPECT_TRUE(seen[i].whole);
        EXPECT_TRUE(seen[i].listInside);
    }
}

using talPrompterFileTest = talTestFixture;

// The native file dialogs give their path only once really shown, so the
// answers here are cancellations: what counts is what the dialogs ask.
TEST_F(talPrompterFileTest, SaveAndOpenDialogsAskForTheDocumentFile)
{
    // Every file dialog is cancelled, so both prompter calls return an empty path.
    talDialogAnswers answers([](wxDialog*) { return static_cast<int>(wxID_CANCEL); });
    talStartupPrompter prompter;
    const wxString wildcard = "TALLIRO (*.talx)|*.talx|TALLIRO (*.tal)|*.tal";
    EXPECT_TRUE(prompter.chooseNewFile(L"Créer un document comptable", wildcard).empty());
    EXPECT_TRUE(prompter.chooseExistingFile("Select a file", wildcard).empty());

    ASSERT_EQ(answers.shown.size(), 2u);
    EXPECT_EQ(answers.shown[0].message, wxString(L"Créer un document comptable"));
    EXPECT_EQ(answers.shown[0].wildcard, wildcard);
    // The save dialog asks before overwriting, and the open dialog accepts only a file that
    // exists.
    EXPECT_TRUE(answers.shown[0].style & wxFD_SAVE);
    EXPECT_TRUE(answers.shown[0].style & wxFD_OVERWRITE_PROMPT);
    EXPECT_EQ(answers.shown[1].message, "Select a file");
    EXPECT_EQ(answers.shown[1].wildcard, wildcard);
    EXPECT_TRUE(answers.shown[1].style & wxFD_OPEN);
    EXPECT_TRUE(answers.shown[1].style & wxFD_FILE_MUST_EXIST);
}

using talInstanceDialogTest = talTestFixture;

TEST_F(talInstanceDialogTest, OffersTheStoredYearsAndGivesTheChosenOne)
{
    wxArrayString years;
    years.Add("2023");
    years.Add("2024");
    // chooseYear returns the chosen index, or -1 when the dialog is cancelled.
    talInstanceDialogChooser chooser(nullptr);
    {
        // The inner scope unregisters this hook before the cancelling hook is registered.
        talDialogAnswers answers(pick(1));
        EXPECT_EQ(chooser.chooseYear("Initialisation des notes de l'exercice 2025", "Choisir", years), 1);
        ASSERT_EQ(answers.shown.size(), 1u);
        EXPECT_EQ(answers.shown[0].title, "Initialisation des notes de l'exercice 2025");
        EXPECT_EQ(answers.shown[0].items, years);
    }
    talDialogAnswers cancel(pick(-1));
    EXPECT_EQ(chooser.chooseYear("c", "m", years), -1);
}
