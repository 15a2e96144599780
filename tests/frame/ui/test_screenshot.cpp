// The main window of an opened document as the user sees it (its first journal
// shown), captured from the virtual screen (1920 x 1080) into build output:
// tests/screenshots/main-window.png beside the test program.
#include <algorithm>
#include <set>

#include <gtk/gtk.h>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/page.h>
#include <wx/srchctrl.h>
#include <wx/textctrl.h>

#include "core/talTranslate.h"
#include "page/ui/talPageArea.h"
#include "frame/ui/talCageControl.h"
#include "frame/ui/talEnterpriseInfoDialog.h"
#include "journal/ui/talJrn.h"
#include "talDocumentWindows.h"
#include "talScreenCapture.h"
#include "talScreenshot.h"
#include "talShowOnScreen.h"
#include "talTestEnv.h"
#include "talUiWait.h"

namespace {

using talScreenshotTest = talDocumentWindowsTest;

}   // namespace

TEST_F(talScreenshotTest, TheOpenedDocumentsWindowAsTheUserSeesIt)
{
    // The French locale as start-up sets it: dates, amounts and the toolkit's own texts.
    talScopedLocale restore("C");
    wxLocale locale;
    talSetupLocale(locale);
    ASSERT_TRUE(locale.IsOk()) << "fr_FR.UTF-8 est nécessaire (tools/install-deps.sh)";
    updateTranslations();   // the French texts, as the program shows them (the manual's picture)
    const wxString path = copyFixture();
    talDocument* doc = open(path);
    ASSERT_NE(doc, nullptr) << logText();
    talFrame* frame = talFrameOf(doc);
    // The virtual screen has no window manager to maximise the window: give it the screen.
    frame->SetSize(wxRect(wxPoint(0, 0), wxGetDisplaySize()));
    frame->Layout();

    // The page area shows a journal, not an empty grey area.
    auto* journal = dynamic_cast<talJrn*>(frame->getCurrentPage());
    ASSERT_NE(journal, nullptr);
    // What a French user reads: dates day first, then the journal shown.
    EXPECT_EQ(frame->GetTitle(),
              path + " | Exercice 2024 (Du: 01/01/2024 au: 31/12/2024) | " + frame->getPageArea()->getCurrentLabel());
    EXPECT_FALSE(frame->getPageArea()->getCurrentLabel().empty());
    EXPECT_TRUE(journal->IsShownOnScreen());
    EXPECT_FALSE(journal->getShownArticles().empty());   // a book with entries
    EXPECT_EQ(frame->getRibbon()->GetPage(1)->GetLabel(), "Saisie");
    // The toolkit's own texts in French too: the search box's hint.
    EXPECT_EQ(frame->getCageControl()->getSearchCtrl()->GetDescriptiveText(), "Chercher");

    // Something is drawn where the ribbon and the period toolbar are, once
    // the window has painted them.
    wxPoint ribbon;
    wxPoint cage;
    wxImage image;
    auto distinctColours = [&](const wxPoint& from, int width, int height) {
        std::set<unsigned long> colours;
        for (int y = from.y; y < from.y + height && y < image.GetHeight(); y += 2)
            for (int x = from.x; x < from.x + width && x < image.GetWidth(); x += 2)
                colours.insert((image.GetRed(x, y) << 16) | (image.GetGreen(x, y) << 8) | image.GetBlue(x, y));
        return colours.size();
    };
    const bool painted = talRunUntil([&] {
        ribbon = frame->getRibbon()->GetScreenPosition();
        cage = frame->getCageControl()->GetScreenPosition();
        image = talCaptureScreen();
        return image.IsOk() && distinctColours(ribbon, 600, 90) > 10u && distinctColours(cage, 400, 20) > 5u;
    });
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetWidth(), 1920);
    EXPECT_EQ(image.GetHeight(), 1080);
    const wxString file = talScreenshotPath("main-window.png");
    ASSERT_TRUE(image.SaveFile(file, wxBITMAP_TYPE_PNG));
    EXPECT_GT(wxFileName::GetSize(file), 10000u);
    EXPECT_TRUE(painted) << distinctColours(ribbon, 600, 90) << " colours in the ribbon, "
                         << distinctColours(cage, 400, 20) << " in the period toolbar (ribbon at " << ribbon.x << ","
                         << ribbon.y << ", toolbar at " << cage.x << "," << cage.y << ")";
}

TEST_F(talScreenshotTest, TheEnterpriseDialogAsTheUserFillsIt)
{
    // The French locale as start-up sets it: the toolkit's buttons read
    // « Annuler » and « Accepter » in the manual's picture.
    talScopedLocale restore("C");
    wxLocale locale;
    talSetupLocale(locale);
    ASSERT_TRUE(locale.IsOk()) << "fr_FR.UTF-8 est nécessaire (tools/install-deps.sh)";
    talDocument* doc = open(copyFixture());
    ASSERT_NE(doc, nullptr) << logText();
    updateTranslations();   // the French texts, as the program shows them
    talFrame::talEnterpriseInfoDialog dialog(talFrameOf(doc));
    dialog.nameField()->SetValue("Boulangerie du Port");
    dialog.addressField()->SetValue("12 rue du Port, Dakar");
    dialog.idField()->SetValue("SN-DKR-2024-B-1");
    ASSERT_TRUE(talShowOnScreen(&dialog));
    EXPECT_EQ(dialog.GetSize().GetWidth(), 600);
    EXPECT_EQ(wxStripMenuCodes(dialog.FindWindow(wxID_CANCEL)->GetLabel()), "Annuler");
    // The dialog's own pixels, once it has painted them: drawn, and the same
    // at two captures running.
    const wxString file = talScreenshotPath("enterprise-dialog.png");
    wxImage pixels;
    EXPECT_TRUE(talRunUntil([&] {
        const wxImage previous = pixels;
        pixels = talCaptureWindow(&dialog);
        return talIsVaried(pixels) && previous.IsOk() && previous.GetSize() == pixels.GetSize() &&
               std::equal(pixels.GetData(), pixels.GetData() + 3 * pixels.GetWidth() * pixels.GetHeight(),
                          previous.GetData());
    }));
    dialog.Hide();
    ASSERT_TRUE(pixels.IsOk());
    EXPECT_TRUE(pixels.SaveFile(file, wxBITMAP_TYPE_PNG));
    EXPECT_GT(wxFileName::GetSize(file), 2000u);
}
