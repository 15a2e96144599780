// Window tests that open documents through the document framework the way the
// program does: a document manager with the one template, the repository's
// resources and catalogue (so the main window has its ribbon).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/eventfilter.h>
#include <wx/filename.h>
#include <wx/fs_mem.h>
#include <wx/html/htmprint.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

#include "core/talGlobals.h"
#include "core/talReferentiel.h"
#include "document/talArticle.h"
#include "document/ui/talDocManager.h"
#include "document/ui/talDocument.h"
#include "frame/ui/talFrame.h"
#include "journal/ui/talJrn.h"
#include "talTestEnv.h"
#include "talUiWait.h"

// The main window of an open document, or null.
inline talFrame* talFrameOf(const talDocument* document)
{
    return document ? dynamic_cast<talFrame*>(document->getFrame()) : nullptr;
}

// The id the main window's command map gives a command (the first), or 0.
inline int talCommandId(const talFrame* frame, const wxString& command)
{
    for (const auto& [id, text] : frame->getCommandMap())
        if (text == command)
            return id;
    return 0;
}

// A click on the ribbon button of a command, as the ribbon reports it; false
// when no button of the ribbon runs it.
inline bool talClickRibbonButton(talFrame* frame, const wxString& command)
{
    const auto runs = [&](int id) {
        const auto it = frame->getCommandMap().find(id);
        return it != frame->getCommandMap().end() && it->second == command;
    };
    int id = 0;
    std::function<wxRibbonButtonBar*(wxWindow*)> barOf = [&](wxWindow* window) -> wxRibbonButtonBar* {
        if (auto* bar = dynamic_cast<wxRibbonButtonBar*>(window)) {
            for (size_t i = 0; i < bar->GetButtonCount(); ++i)
                if (runs(id = bar->GetItemId(bar->GetItem(i))))
                    return bar;
        }
        for (wxWindow* child : window->GetChildren())
            if (wxRibbonButtonBar* bar = barOf(child))
                return bar;
        return nullptr;
    };
    wxRibbonButtonBar* bar = frame->getRibbon() ? barOf(frame->getRibbon()) : nullptr;
    if (!bar)
        return false;
    wxRibbonButtonBarEvent event(wxEVT_RIBBONBUTTONBAR_CLICKED, id, bar);
    event.SetEventObject(bar);
    bar->GetEventHandler()->ProcessEvent(event);
    return true;
}

// A key typed on the keyboard while the pointer is over the window that has
// the focus, through the display server (the window's accelerators see it).
// Returns once the key's release came back through the toolkit (what its
// press does has run by then), however late a busy machine delivers it.
inline void talPressKey(wxWindow* focus, int key, int modifiers = wxMOD_NONE)
{
    class Released : public wxEventFilter {
    public:
        explicit Released(int key) : m_key(key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key) { wxEvtHandler::AddFilter(this); }
        ~Released() override { wxEvtHandler::RemoveFilter(this); }
        int FilterEvent(wxEvent& event) override
        {
            if (event.GetEventType() == wxEVT_KEY_UP && static_cast<wxKeyEvent&>(event).GetKeyCode() == m_key)
                seen = true;
            return Event_Skip;
        }
        bool seen = false;

    private:
        int m_key;
    } released(key);
    focus->SetFocus();
    wxUIActionSimulator simulator;
    const wxRect rect = focus->GetScreenRect();
    simulator.MouseMove(rect.GetLeft() + rect.GetWidth() / 2, rect.GetTop() + rect.GetHeight() / 2);
    wxTheApp->Yield(true);
    simulator.Char(key, modifiers);
    talRunUntil([&] { return released.seen; });
    // What the key queued.
    for (int i = 0; i < 20; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

// Runs an action (a command, a click) and waits until the web view has loaded a page.
inline bool talLoadWith(wxWebView* view, const std::function<void()>& action)
{
    bool loaded = false;
    auto onLoaded = [&](wxWebViewEvent&) { loaded = true; };
    view->Bind(wxEVT_WEBVIEW_LOADED, onLoaded);
    action();
    const bool done = talRunUntil([&] { return loaded; });
    view->Unbind(wxEVT_WEBVIEW_LOADED, onLoaded);
    return done;
}

// Answers every question while it lives as « don't save »: No to a box that
// asks, Cancel to any other dialog.
class talDiscardAtClose : public wxModalDialogHook {
public:
    talDiscardAtClose() { Register(); }
    ~talDiscardAtClose() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override
    {
        return dynamic_cast<wxMessageDialog*>(dialog) ? wxID_NO : wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

class talDocumentWindowsTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        talResetCopiedArticle();
        initReferentiels();
        updatePlanLegaux();
        // What start-up registers: the report pages are served from the in-memory files.
        if (!wxFileSystem::HasHandlerForPath("memory:x"))
            wxFileSystem::AddHandler(new wxMemoryFSHandler);
        talDocument::setWindowFactory(&talFrame::makeDocumentWindow);
        manager = new talDocManager(0, true);
        manager->SetMaxDocsOpen(1);
        docTemplate = manager->addDocumentTemplate();
        // The application's HTML printer, as start-up makes it (journal pages print through it).
        htmlPrinter = std::make_unique<wxHtmlEasyPrinting>("TALLIRO");
        talJrn::setHtmlPrinter(htmlPrinter.get());
        log().clear();
    }
    void TearDown() override
    {
        // Windows close without a question, whatever a failed case left: a
        // question nobody answers would hold the whole test program. What is
        // still to keep (a note typed in a page) is dropped, the file left as it is.
        talDiscardAtClose discard;
        for (wxDocument* document : manager->GetDocumentsVector())
            document->Modify(false);
        talDocManager::closeAll(manager, true);
        settle();
        delete manager;
        settle();
        talJrn::setHtmlPrinter(nullptr);
        htmlPrinter.reset();
        talResetCopiedArticle();
        talTestFixture::TearDown();
    }

    // Lets destroyed windows go (they are deleted at idle time).
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->ProcessIdle();
            wxTheApp->Yield(true);
        }
    }

    // A copy of a fixture document of tests/data/frame in the case's folder.
    wxString copyFixture(const wxString& name = "boulangerie.talx", const wxString& as = wxString())
    {
        const wxString target = tempDir() + "/" + (as.empty() ? name : as);
        wxCopyFile(talTestDataPath("frame/" + name), target);
        return target;
    }

    // Main windows that are not on their way out.
    static std::vector<talFrame*> liveFrames()
    {
        std::vector<talFrame*> frames;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* frame = dynamic_cast<talFrame*>(window); frame && !frame->IsBeingDeleted() && !wxPendingDelete.Member(frame))
                frames.push_back(frame);
        return frames;
    }

    // Every record, for failure messages.
    wxString logText()
    {
        wxString all;
        for (const wxString& text : log().texts())
            all << text << "\n";
        return all;
    }

    // Chooses the file in the recent-files menu of the first main window, as
    // the user does (the file is put in the history first); false when it is
    // not there.
    bool openRecentFile(const wxString& path)
    {
        manager->AddFileToHistory(path);
        int index = -1;
        for (size_t i = 0; i < manager->GetHistoryFilesCount(); ++i)
            if (manager->GetHistoryFile(i) == path)
                index = static_cast<int>(i);
        if (index < 0 || liveFrames().empty())
            return false;
        talFrame* frame = liveFrames().front();
        wxCommandEvent entry(wxEVT_MENU, wxID_FILE1 + index);
        entry.SetEventObject(frame);
        frame->GetEventHandler()->ProcessEvent(entry);
        settle();
        return true;
    }

    talDocument* open(const wxString& path, long flags = 0)
    {
        return dynamic_cast<talDocument*>(manager->CreateDocument(path, flags));
    }

    // Saves the document from the ribbon, closes its window and opens its file
    // again: the document opened, or null (the log said why).
    talDocument* saveAndReopen(talDocument* document)
    {
        const wxString path = document->GetFilename();
        talFrame* frame = talFrameOf(document);
        EXPECT_TRUE(talClickRibbonButton(frame, "SAVE"));
        settle();
        EXPECT_FALSE(document->IsModified()) << logText();
        frame->Close();
        settle();
        EXPECT_TRUE(liveFrames().empty());
        log().clear();
        return open(path);
    }

    // The main window of the document opened from that file, or null (the log said why).
    talFrame* openFrame(const wxString& path)
    {
        talDocument* document = open(path);
        EXPECT_NE(document, nullptr) << logText();
        return talFrameOf(document);
    }

    talDocManager* manager = nullptr;
    wxDocTemplate* docTemplate = nullptr;
    std::unique_ptr<wxHtmlEasyPrinting> htmlPrinter;
};

// A window test on the fixture document, opened and unmodified, with its main
// window and an empty log.
class talOpenDocumentTest : public talDocumentWindowsTest {
protected:
    void SetUp() override
    {
        talDocumentWindowsTest::SetUp();
        doc = open(copyFixture());
        ASSERT_NE(doc, nullptr) << logText();
        frame = talFrameOf(doc);
        ASSERT_NE(frame, nullptr);
        doc->Modify(false);
        log().clear();
    }

    talDocument* doc = nullptr;
    talFrame* frame = nullptr;
};
