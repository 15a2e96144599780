// The name a file dialog gives once its extension is there: added to a name
// typed without it, and asked about when the name it makes is already a file.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include "core/ui/talFileDialog.h"
#include "talDialogAnswers.h"
#include "talTestEnv.h"

namespace {

class talFileDialogTest : public talTestFixture {};

}  // namespace

TEST_F(talFileDialogTest, ANameTypedWithoutItsExtensionGetsIt)
{
    const struct {
        const char* typed;
        const char* named;
    } cases[] = {
        {"/tmp/balance", "/tmp/balance.pdf"},
        {"/tmp/balance.2024", "/tmp/balance.2024.pdf"},
        {"/tmp/balance.PDF", "/tmp/balance.PDF"},
        {"/tmp/balance.pdf", "/tmp/balance.pdf"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(talFileDialog::withExtension(c.typed, ".pdf"), c.named) << c.typed;
}

TEST_F(talFileDialogTest, ANameTheExtensionMakesIntoAFileIsAskedAbout)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "t");
    const wxString typed = tempDir() + "/etats";
    talTestWriteFile(typed + ".pdf", "déjà là");
    for (const int answer : {wxID_NO, wxID_YES}) {
        SCOPED_TRACE(answer);
        talFileDialog dialog(frame, "Exporter en PDF");
        dialog.setAnswer(wxArrayString(1, &typed));
        talDialogAnswers answers([&](wxDialog*) { return answer; });
        const wxString path = dialog.getPathWithExtension(".pdf", "Exporter en PDF");
        EXPECT_EQ(path, answer == wxID_YES ? typed + ".pdf" : wxString());
        ASSERT_EQ(answers.seen.size(), 1u);
        EXPECT_EQ(answers.seen[0].title, "Exporter en PDF");
    }
    // The name as typed was confirmed by the dialog itself: no question.
    const wxString pdf = typed + ".pdf";
    talFileDialog dialog(frame, "Exporter en PDF");
    dialog.setAnswer(wxArrayString(1, &pdf));
    talDialogAnswers answers([](wxDialog*) { return wxID_NO; });
    EXPECT_EQ(dialog.getPathWithExtension(".pdf", "Exporter en PDF"), pdf);
    EXPECT_TRUE(answers.seen.empty());
    frame->Destroy();
}
