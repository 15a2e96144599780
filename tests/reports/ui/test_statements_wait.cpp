// « États financiers » on a large book, as the user waits for it: the dialog
// comes at once (nothing it does not need is made before it: the page's web
// view is made once it is answered), without a busy cursor over it; once it
// is answered, the window shows the busy cursor and, for long work, a progress
// window that runs to its end, until the page is there.
#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <wx/listbox.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include "reports/ui/talLiasse.h"
#include "reports/ui/talLiasseDialog.h"
#include "talDialogAnswers.h"
#include "talDocumentWindows.h"
#include "talGeneratedBook.h"
#include "talShownProgress.h"
#include "talWebViewScript.h"

namespace {

// The web views the window holds.
int webViewsIn(wxWindow* window)
{
    int count = dynamic_cast<wxWebView*>(window) != nullptr ? 1 : 0;
    for (wxWindow* child : window->GetChildren())
        count += webViewsIn(child);
    return count;
}

class talStatementsWaitTest : public talDocumentWindowsTest {};

}  // namespace

TEST_F(talStatementsWaitTest, TheDialogComesAtOnceAndThePageWithABusyCursorAndItsProgress)
{
    const wxString path = tempDir() + "/grand-livre.talx";
    ASSERT_TRUE(talWriteGeneratedBook(path, 8000));
    talDocument* doc = open(path);
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    ASSERT_NE(frame, nullptr);
    settle();
    const int viewsBefore = webViewsIn(frame);

    talShownProgress progress(0);
    bool asked = false;
    bool busyOverTheDialog = true;
    int viewsAtTheDialog = -1;
    std::size_t progressBeforeTheDialog = 0;
    talDialogAnswers answers([&](wxDialog* dialog) {
        if (dynamic_cast<talLiasseDialog*>(dialog)) {
            asked = true;
            busyOverTheDialog = wxIsBusy();
            viewsAtTheDialog = webViewsIn(frame);
            progressBeforeTheDialog = progress.updates.size();
            return wxID_OK;
        }
        // The notes of the year: the first choice.
        for (wxWindow* child : dialog->GetChildren())
            if (auto* list = dynamic_cast<wxListBox*>(child))
                list->SetSelection(0);
        return wxID_OK;
    });
    ASSERT_TRUE(talClickRibbonButton(frame, "VIEW_LIASSE"));
    ASSERT_TRUE(asked);
    talReport* page = frame->getStatementsPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(talRunUntil([&] {
        return talWebViewText(page->getWebView(), "document.querySelectorAll('#sheets > .sheet').length") != "0";
    }));
    EXPECT_FALSE(busyOverTheDialog) << "a busy cursor over the dialog";
    EXPECT_EQ(viewsAtTheDialog, viewsBefore) << "the page's web view was made before the dialog";
    EXPECT_EQ(progressBeforeTheDialog, 0u);

    // The statements' own work showed its progress to its end, the window busy all along.
    const std::vector<talShownProgress::Update> statements = progress.of(wxString::FromUTF8("États financiers"));
    ASSERT_FALSE(statements.empty()) << "no progress of the statements";
    EXPECT_EQ(statements.back().value, statements.back().range);
    for (const auto& shown : progress.updates)
        EXPECT_TRUE(shown.busy) << shown.title << " " << shown.value << " shown without the busy cursor";
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(frame->getCurrentPage(), page->getWebView());
}
