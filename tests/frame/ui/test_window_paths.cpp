// Paths through the main window as the user takes them (ribbon, keys, the
// title bar's buttons, under a window manager where they need one): closing the
// print preview, the about box, the notes reset, going back on a report page and
// the keyboard after a message.
#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/choicdlg.h>
#include <wx/collpane.h>
#include <wx/dcmemory.h>
#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/html/htmlwin.h>
#include <wx/modalhook.h>
#include <wx/prntbase.h>
#include <wx/spinctrl.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "core/ui/talFileDialog.h"
#include "frame/ui/talEnterpriseInfoDialog.h"
#include "reports/ui/talReportPage.h"
#include "talAssertRecorder.h"
#include "talDocumentWindows.h"
#include "talUiWait.h"
#include "talWindowManager.h"

namespace {

wxString joined(const std::vector<wxString>& texts)
{
    wxString all;
    for (const wxString& text : texts)
        all << text << "\n";
    return all;
}

template <class T>
T* findTopLevel()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<T*>(window); found && !found->IsBeingDeleted())
            return found;
    return nullptr;
}

// Lets each modal dialog show for real, runs the function on it once it is on
// the screen, then closes it with the id the function gives.
class talWhileShown : public wxModalDialogHook {
public:
    explicit talWhileShown(std::function<int(wxDialog*)> look) : m_look(std::move(look)) { Register(); }
    ~talWhileShown() override { Unregister(); }
    int seen = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        ++seen;
        auto* timer = new wxTimer;
        timer->Bind(wxEVT_TIMER, [this, dialog, timer](wxTimerEvent&) {
            if (!dialog->IsShownOnScreen())
                return;
            timer->Stop();
            talRunFor(300);
            dialog->EndModal(m_look(dialog));
            wxTheApp->CallAfter([timer] { delete timer; });
        });
        timer->Start(50);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::function<int(wxDialog*)> m_look;
};

template <class T>
std::vector<T*> childrenOf(wxWindow* window)
{
    std::vector<T*> found;
    for (wxWindow* child : window->GetChildren()) {
        if (auto* one = dynamic_cast<T*>(child))
            found.push_back(one);
        for (T* inner : childrenOf<T>(child))
            found.push_back(inner);
    }
    return found;
}

// The first page of a printout drawn on an A4 sheet at 72 dots per inch, as the
// preview draws it.
wxImage firstPage(wxPrintout* printout)
{
    wxBitmap sheet(595, 842);
    {
        wxMemoryDC dc(sheet);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        printout->SetDC(&dc);
        printout->SetPPIScreen(72, 72);
        printout->SetPPIPrinter(72, 72);
        printout->SetPageSizePixels(595, 842);
        printout->SetPageSizeMM(210, 297);
        printout->SetPaperRectPixels(wxRect(0, 0, 595, 842));
        printout->OnPrintPage(1);
        printout->SetDC(nullptr);
    }
    return sheet.ConvertToImage();
}

// The chart import's dialogs answered as a user does: the file, then each
// dialog shown for real and answered with the Enter key (the first separator,
// No to emptying the chart, the summary read).
class talImportAnswers : public wxModalDialogHook {
public:
    explicit talImportAnswers(const wxString& path) : m_path(path)
    {
        m_poll.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            GtkWidget* widget = m_box ? static_cast<GtkWidget*>(m_box->GetHandle()) : nullptr;
            if (!widget || !GTK_IS_WINDOW(widget) || !gtk_window_is_active(GTK_WINDOW(widget)))
                return;
            if (m_pressedAt >= 0 && m_watch.Time() - m_pressedAt < 10000)
                return;
            m_pressedAt = m_watch.Time();
            wxUIActionSimulator().Char(WXK_RETURN);
        });
        Register();
    }
    ~talImportAnswers() override { Unregister(); }
    std::vector<wxString> messages;   // the messages shown for real

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* file = dynamic_cast<talFileDialog*>(dialog)) {
            file->setAnswer(wxArrayString(1, &m_path));
            return wxID_OK;
        }
        // The separator (the first is chosen), the question (No, its default
        // button) and the summary: each shown and answered with Enter.
        if (auto* message = dynamic_cast<wxMessageDialog*>(dialog); message && !message->GetCaption().StartsWith("Importation"))
            messages.push_back(message->GetMessage());
        // Once it has the keyboard, Enter closes it through the display server
        // (pressed again only if it is still there long after: a key lost).
        m_box = dialog;
        m_pressedAt = -1;
        m_watch.Start();
        m_poll.Start(50);
        return wxID_NONE;
    }
    void Exit(wxDialog*) override
    {
        m_poll.Stop();
        m_box = nullptr;
    }

private:
    wxString m_path;
    wxDialog* m_box = nullptr;
    wxTimer m_poll;
    wxStopWatch m_watch;
    long m_pressedAt = -1;
};

class talWindowPathsTest : public talOpenDocumentTest {
protected:
    void SetUp() override
    {
        talAssertRecorder::failures().clear();
        talOpenDocumentTest::SetUp();
    }
};

}   // namespace

TEST_F(talWindowPathsTest, ThePrintPreviewClosedByItsTitleBarGivesTheMainWindowBack)
{
    talWindowManager manager;
    ASSERT_TRUE(manager.running()) << "openbox est nécessaire (tools/install-deps.sh)";
    talAssertRecorder asserts;
    frame->SetSize(wxRect(0, 0, 1400, 900));
    talRunFor(300);

    ASSERT_TRUE(talClickRibbonButton(frame, "PRINT_PREVIEW"));
    wxPreviewFrame* preview = nullptr;
    ASSERT_TRUE(talRunUntil([&] { return (preview = findTopLevel<wxPreviewFrame>()) && preview->IsShownOnScreen(); }));
    talRunFor(500);
    EXPECT_FALSE(frame->IsEnabled());   // the preview holds the program while it shows

    ASSERT_TRUE(talWindowManager::clickCloseButton(preview));
    EXPECT_TRUE(talRunUntil([&] { return !findTopLevel<wxPreviewFrame>(); }));
    settle();
    talRunFor(300);

    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_TRUE(talAssertRecorder::failures().empty()) << joined(talAssertRecorder::failures());
    // The keyboard reaches the window again, without a click: Ctrl+S saves.
    doc->Modify(true);
    wxUIActionSimulator().Char('S', wxMOD_CONTROL);
    EXPECT_TRUE(talRunUntil([&] { return !doc->IsModified(); }));
}

// Document › Aperçu avant impression on the journal page and on the trial
// balance: the preview's first page carries what the page shows (text, not a
// blank sheet), and the preview window is centred on the main window.
TEST_F(talWindowPathsTest, ThePrintPreviewShowsThePage)
{
    frame->SetSize(wxRect(0, 0, 1400, 900));
    frame->setUserLimitDate(wxDateTime(31, wxDateTime::Dec, 2024));
    frame->doDateChanged();
    talReportPage* balance = frame->getReportPage(talReportPageKind::balance);
    ASSERT_NE(balance, nullptr);
    const std::vector<std::pair<const char*, std::function<void()>>> pages = {
        {"journal", [] {}},
        {"VIEW_BAL", [&] { ASSERT_TRUE(talLoadWith(balance->getWebView(), [&] { talClickRibbonButton(frame, "VIEW_BAL"); })); }},
    };
    for (const auto& [name, show] : pages) {
        SCOPED_TRACE(name);
        show();
        ASSERT_TRUE(talClickRibbonButton(frame, "PRINT_PREVIEW"));
        wxPreviewFrame* preview = nullptr;
        ASSERT_TRUE(talRunUntil([&] { return (preview = findTopLevel<wxPreviewFrame>()) && preview->IsShown(); }));
        talRunFor(300);
        const std::vector<wxPreviewControlBar*> bars = childrenOf<wxPreviewControlBar>(preview);
        ASSERT_EQ(bars.size(), 1u);
        wxPrintPreviewBase* pages = bars[0]->GetPrintPreview();
        ASSERT_NE(pages, nullptr);
        EXPECT_GE(pages->GetMaxPage(), 1);
        const wxImage image = firstPage(pages->GetPrintout());
        long inked = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                inked += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 300;
        EXPECT_GT(inked, 500) << "a blank page";
        const wxPoint middle = preview->GetScreenRect().GetPosition() + preview->GetSize() / 2;
        EXPECT_TRUE(frame->GetScreenRect().Contains(middle));
        preview->Close(true);
        EXPECT_TRUE(talRunUntil([&] { return !findTopLevel<wxPreviewFrame>(); }));
        settle();
    }
}

// Plan comptable › Importer un plan, its questions answered and its summary
// message closed with Enter: the keyboard reaches the main window again at
// once, without a click (Ctrl+S saves).
TEST_F(talWindowPathsTest, TheKeysWorkAgainOnceTheChartImportsMessageIsClosed)
{
    talWindowManager manager;
    ASSERT_TRUE(manager.running()) << "openbox est nécessaire (tools/install-deps.sh)";
    frame->SetSize(wxRect(0, 0, 1400, 900));
    frame->Raise();
    talRunFor(500);
    const wxString path = tempDir() + "/plan.csv";
    {
        wxFFile out(path, "wb");
        out.Write(wxString("401;Fournisseurs\n411;Clients\n"), wxConvUTF8);
    }
    // Messages are shown to the user in boxes, as in the program.
    wxLog* previous = wxLog::SetActiveTarget(new wxLogGui);
    talImportAnswers answers(path);
    // The ribbon's button clicked with the pointer, on its page.
    wxRibbonBar* ribbon = frame->getRibbon();
    ribbon->SetActivePage(2);
    talRunFor(300);
    const int id = talCommandId(frame, "IMPORT_PLAN");
    wxRibbonButtonBar* bar = nullptr;
    for (wxRibbonButtonBar* one : childrenOf<wxRibbonButtonBar>(ribbon))
        if (one->GetItemById(id) && one->IsShownOnScreen())
            bar = one;
    ASSERT_NE(bar, nullptr);
    const wxRect button = bar->GetItemRect(id);
    wxUIActionSimulator pointer;
    pointer.MouseMove(bar->ClientToScreen(button.GetPosition() + button.GetSize() / 2));
    talRunFor(100);
    pointer.MouseClick();
    EXPECT_TRUE(talRunUntil([&] { return !answers.messages.empty() || doc->IsModified(); }));
    wxLog::FlushActive();   // as the program's next idle time does
    delete wxLog::SetActiveTarget(previous);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_TRUE(answers.messages[0].Contains(wxString::FromUTF8("5 comptes ajoutés"))) << answers.messages[0];
    ASSERT_TRUE(doc->IsModified());
    talRunFor(300);

    // The keys as typed, wherever the pointer is.
    wxUIActionSimulator().Char('S', wxMOD_CONTROL);
    EXPECT_TRUE(talRunUntil([&] { return !doc->IsModified(); }));
}

// Outils › À propos: both panes open, each page on the screen at its size with
// its text (the name and description, then the licence).
TEST_F(talWindowPathsTest, TheAboutBoxShowsBothPagesOpen)
{
    std::vector<wxString> texts;
    std::vector<wxSize> sizes;
    std::vector<bool> expanded;
    talWhileShown look([&](wxDialog* dialog) {
        for (wxCollapsiblePane* pane : childrenOf<wxCollapsiblePane>(dialog))
            expanded.push_back(pane->IsExpanded());
        for (wxHtmlWindow* page : childrenOf<wxHtmlWindow>(dialog)) {
            EXPECT_TRUE(page->IsShownOnScreen());
            texts.push_back(page->ToText());
            sizes.push_back(page->GetSize());
        }
        return wxID_OK;
    });
    ASSERT_TRUE(talClickRibbonButton(frame, "TAL"));
    ASSERT_EQ(look.seen, 1);
    EXPECT_EQ(expanded, std::vector<bool>({true, true}));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(texts[0].Contains(wxTheApp->GetAppName())) << texts[0];
    EXPECT_TRUE(texts[0].Contains("OHADA")) << texts[0];
    EXPECT_TRUE(texts[1].Contains("Contrat de Licence Utilisateur Final")) << texts[1];
    for (const wxSize& size : sizes) {
        EXPECT_GE(size.GetWidth(), 400);
        EXPECT_GE(size.GetHeight(), 120);
    }
}

// Outils › Précédent on the trial balance just shown: the page goes up a
// screen and stays what it was, never the blank page the web view started on.
TEST_F(talWindowPathsTest, PreviousOnAReportNeverShowsABlankPage)
{
    frame->setUserLimitDate(wxDateTime(31, wxDateTime::Dec, 2024));
    frame->doDateChanged();
    talReportPage* page = frame->getReportPage(talReportPageKind::balance);
    ASSERT_NE(page, nullptr);
    wxWebView* view = page->getWebView();
    ASSERT_TRUE(talLoadWith(view, [&] { frame->clicBtn(talCommandId(frame, "VIEW_BAL")); }));
    const wxString shown = view->GetCurrentURL();
    // The page made taller than its window (a longer book) and scrolled to its
    // end: Précédent has a screen to go up.
    const auto scrollY = [&] {
        wxString y;
        return view->RunScript("String(Math.round(window.scrollY))", &y) ? wxAtol(y) : -1L;
    };
    ASSERT_TRUE(view->RunScript("document.body.style.paddingBottom = (3 * window.innerHeight) + 'px'; "
                                "window.scrollTo(0, document.documentElement.scrollHeight); 0"));
    const long end = scrollY();
    ASSERT_GT(end, 0);

    ASSERT_TRUE(talClickRibbonButton(frame, "CONTEXT_PREC"));
    // Précédent has acted once the page went up, or another page came.
    EXPECT_TRUE(talRunUntil([&] { return view->GetCurrentURL() != shown || scrollY() < end; }));

    EXPECT_EQ(view->GetCurrentURL(), shown);
    wxString text;
    ASSERT_TRUE(view->RunScript("document.body ? document.body.innerText : ''", &text));
    EXPECT_TRUE(text.Contains("Caisse")) << text;
}

// « Informations de l'entreprise » opened from the ribbon for the first time in
// the session (its own run: tal_frame_ui_tests_first_dialog), under a window
// manager whose title bar the toolkit has not measured yet: once on the
// screen, « Précision décimale » is as high as the text fields above it, its
// digits readable, not a sliver of a few pixels.
TEST_F(talWindowPathsTest, ThePrecisionFieldShowsItsDigitsTheFirstTimeTheDialogOpens)
{
    talWindowManager manager;
    int fieldHeight = 0;
    int textHeight = 0;
    int digitsHeight = 0;
    talWhileShown look([&](wxDialog* dialog) {
        if (auto* form = dynamic_cast<talFrame::talEnterpriseInfoDialog*>(dialog)) {
            fieldHeight = form->precisionField()->GetSize().GetHeight();
            textHeight = form->idField()->GetSize().GetHeight();
            digitsHeight = form->precisionField()->GetCharHeight();
        }
        return wxID_CANCEL;
    });
    ASSERT_TRUE(talClickRibbonButton(frame, "INFO"));
    settle();
    ASSERT_EQ(look.seen, 1);
    EXPECT_GT(digitsHeight, 0);
    EXPECT_GE(fieldHeight, textHeight);
    EXPECT_GT(fieldHeight, digitsHeight);
    EXPECT_FALSE(doc->IsModified());
}
