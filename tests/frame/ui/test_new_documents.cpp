// A new document of each system, made through the start question and opened as
// the program opens the start document, is a file the program wrote: it opens
// unmodified and quitting asks nothing, before and after a save.
#include <gtest/gtest.h>

#include "core/talGlobals.h"
#include "startup/talStartup.h"
#include "startup/ui/talStartupSteps.h"
#include "talDialogScript.h"
#include "talDocumentWindows.h"
#include "talScriptedPrompter.h"

namespace {

class talNewDocumentWindowTest : public talDocumentWindowsTest, public ::testing::WithParamInterface<int> {
protected:
    // Opens the document and closes its window as the user quits.
    void opensUnmodifiedAndQuitsSilently(const wxString& path)
    {
        talDocument* doc = open(path);
        ASSERT_NE(doc, nullptr) << logText();
        EXPECT_FALSE(doc->IsModified()) << talCurrentSystem.getModelCode();
        talDialogScript asked;
        talFrameOf(doc)->Close();
        settle();
        EXPECT_TRUE(asked.asked.empty()) << (asked.asked.empty() ? wxString() : asked.asked[0].message);
        EXPECT_TRUE(liveFrames().empty());
    }
};

}  // namespace

TEST_P(talNewDocumentWindowTest, OpensUnmodifiedBeforeAndAfterASave)
{
    const int choice = GetParam();
    ASSERT_LT(static_cast<size_t>(choice), talNewDocumentSystems().size());
    talScriptedPrompter prompter;
    prompter.choices = {choice};
    prompter.paths = {tempDir() + "/nouveau"};
    ASSERT_TRUE(talAskNewDocument(prompter)) << logText();
    const wxString path = talUserDocument;
    EXPECT_EQ(talCurrentSystem.getModelCode(), talNewDocumentSystems()[choice].modelCode);

    opensUnmodifiedAndQuitsSilently(path);

    // A change saved with the ribbon's command: the document opens as it was saved.
    talDocument* doc = open(path);
    ASSERT_NE(doc, nullptr) << logText();
    {
        talDialogScript quiet;
        doc->Modify(true);
        ASSERT_TRUE(talClickRibbonButton(talFrameOf(doc), "SAVE"));
        settle();
        EXPECT_TRUE(quiet.asked.empty());
    }
    EXPECT_FALSE(doc->IsModified()) << logText();
    talFrameOf(doc)->Close();
    settle();
    ASSERT_TRUE(liveFrames().empty());

    opensUnmodifiedAndQuitsSilently(path);
}

INSTANTIATE_TEST_SUITE_P(Systems, talNewDocumentWindowTest, ::testing::Values(0, 1, 2, 3));
