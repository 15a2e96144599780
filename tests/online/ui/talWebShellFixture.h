// Window tests of the web shell: a stand-in server, the online start as the
// program runs it, and what the tests read off the ribbon.
#pragma once

#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/progdlg.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "core/talGlobals.h"
#include "online/talServer.h"
#include "online/ui/OrvelFrame.h"
#include "online/ui/talHttpWait.h"
#include "online/ui/talSetServer.h"
#include "startup/talStartup.h"
#include "startup/ui/talStartupSteps.h"
#include "talStandInServer.h"
#include "talTestEnv.h"
#include "talUiWait.h"

// Ribbon ids in the order of the ribbon: panels, then their buttons.
inline std::vector<int> ribbonIds(wxRibbonBar* ribbon)
{
    std::vector<int> ids;
    for (size_t p = 0; p < ribbon->GetPageCount(); ++p) {
        for (wxWindow* child : ribbon->GetPage(p)->GetChildren()) {
            auto* panel = dynamic_cast<wxRibbonPanel*>(child);
            if (!panel)
                continue;
            ids.push_back(panel->GetId());
            for (wxWindow* inner : panel->GetChildren()) {
                if (auto* bar = dynamic_cast<wxRibbonButtonBar*>(inner)) {
                    for (size_t b = 0; b < bar->GetButtonCount(); ++b)
                        ids.push_back(bar->GetItemId(bar->GetItem(b)));
                }
            }
        }
    }
    return ids;
}

template <typename T>
T* talFindChild(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* found = dynamic_cast<T*>(child))
            return found;
        if (T* inner = talFindChild<T>(child))
            return inner;
    }
    return nullptr;
}

// The texts a window shows, one per line.
inline wxString talStaticTexts(wxWindow* window)
{
    wxString texts;
    for (wxWindow* child : window->GetChildren()) {
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            texts += text->GetLabel() + "\n";
        texts += talStaticTexts(child);
    }
    return texts;
}

// The user clicks the ribbon button of that label: the button bar's event, or
// with the mouse (through the X test extension) when `byMouse`, so the bar's
// own handling of the click runs around the command.
inline void talClickRibbon(OrvelFrame* frame, const wxString& label, bool byMouse = false)
{
    wxRibbonBar* ribbon = frame->getRibbon();
    for (size_t p = 0; ribbon && p < ribbon->GetPageCount(); ++p) {
        wxRibbonButtonBar* bar = talFindChild<wxRibbonButtonBar>(ribbon->GetPage(p));
        for (size_t b = 0; bar && b < bar->GetButtonCount(); ++b) {
            const int id = bar->GetItemId(bar->GetItem(b));
            if (talSIdLookup(frame->getLabelMap(), id) != label)
                continue;
            if (!byMouse) {
                wxRibbonButtonBarEvent click(wxEVT_RIBBONBUTTONBAR_CLICKED, id, bar, bar->GetItem(b));
                click.SetEventObject(bar);
                bar->ProcessWindowEvent(click);
                return;
            }
            ribbon->SetActivePage(p);
            frame->Raise();
            // The click needs the button's page shown and laid out: the button
            // has its place, on the screen, and the bar is what is there.
            wxPoint at;
            const bool placed = talRunUntil([&] {
                const wxRect rect = bar->GetItemRect(id);
                if (rect.IsEmpty() || !bar->IsShownOnScreen() || !wxRect(bar->GetClientSize()).Contains(rect))
                    return false;
                at = bar->ClientToScreen(rect.GetPosition() + wxPoint(8, 8));
                return wxRect(wxGetDisplaySize()).Contains(at) && wxFindWindowAtPoint(at) == bar;
            });
            if (!placed) {
                ADD_FAILURE() << "the ribbon button " << label << " is not on the screen";
                return;
            }
            wxUIActionSimulator user;
            user.MouseMove(at);
            // The pointer is there before the button is pressed.
            if (!talRunUntil([&] { return wxGetMousePosition() == at; })) {
                ADD_FAILURE() << "the pointer did not reach the ribbon button " << label;
                return;
            }
            user.MouseClick();
            return;
        }
    }
    ADD_FAILURE() << "no ribbon button " << label;
}

// Nested levels of elements, `levels` deep, in a client element.
inline std::string talDeepXml(size_t levels)
{
    std::string text = "<client>";
    text.reserve(levels * 7 + 20);
    for (size_t i = 0; i < levels; ++i)
        text += "<a>";
    for (size_t i = 0; i < levels; ++i)
        text += "</a>";
    return text + "</client>";
}

// The window of the shell's refusals (not modal: it never takes the window).
inline bool talIsRefusalNotice(wxWindow* window)
{
    return window->GetName() == "refus" && window->IsShown() && !window->IsBeingDeleted();
}

// What the shell's refusal window says, empty when it does not show.
inline wxString talRefusalNoticeText(wxWindow* frame)
{
    for (wxWindow* window : wxTopLevelWindows) {
        if (talIsRefusalNotice(window) && window->GetParent() == frame)
            return talStaticTexts(window);
    }
    return wxString();
}

// Watches, while a command runs, for the wait window of a fetch: the user
// presses its "Annuler" as soon as it shows, unless told to let the fetch end
// by itself. The watch itself runs only when the window goes on handling
// events during the fetch.
class talWaitWindowWatch {
public:
    explicit talWaitWindowWatch(bool pressCancel = true) : m_pressCancel(pressCancel)
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { look(); });
        m_timer.Start(100);
    }
    int looks = 0;          // how often the watch ran
    bool cancelled = false;
    wxString message;       // what the wait window said

private:
    void look()
    {
        ++looks;
        for (wxWindow* window : wxTopLevelWindows) {
            auto* wait = dynamic_cast<wxGenericProgressDialog*>(window);
            if (!wait || !wait->IsShown() || cancelled)
                continue;
            message = wait->GetMessage();
            if (!m_pressCancel)
                continue;
            wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
            cancel.SetEventObject(wait);
            wait->ProcessWindowEvent(cancel);
            cancelled = true;
        }
    }
    bool m_pressCancel;
    wxTimer m_timer;
};

// The web shell against a stand-in server; each test serves its own
// description and pages before it starts the shell.
class talWebShellTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        wxInitAllImageHandlers();
        talAppName = "TALLIRO";
        talServerAddress = server.address();
        m_previousTop = wxTheApp->GetTopWindow();
        m_previousBrowser = OrvelFrame::openInBrowser;
        OrvelFrame::openInBrowser = [this](const wxString& url) {
            browsed.push_back(url);
            return true;
        };
    }
    void TearDown() override
    {
        OrvelFrame::openInBrowser = m_previousBrowser;
        wxTheApp->SetTopWindow(m_previousTop);
        if (frame) {
            const wxWeakRef<OrvelFrame> window(frame);
            frame->Destroy();
            // Gone before the next case starts.
            talRunUntil([&] { return !window; });
        }
        talTestFixture::TearDown();
    }

    // The online start as the program runs it; `address` is the server
    // address in use when the window opens.
    OrvelFrame* start(const wxString& address = wxString())
    {
        EXPECT_EQ(talFetchClientDescriptionAtStart(
                      talWaitingFetcher(nullptr, talServerWaitMessage(talGetFullServerAdress(wxString())))),
                  talOnlineStart::Loaded);
        if (!address.empty())
            talServerAddress = address;
        frame = talOpenWebShell();
        return frame;
    }

    bool waitForTabs(size_t count)
    {
        return talRunUntil([&] { return frame->getNotebook()->GetPageCount() == count; });
    }

    talStandInServer server;
    OrvelFrame* frame = nullptr;
    std::vector<wxString> browsed;

private:
    wxWindow* m_previousTop = nullptr;
    std::function<bool(const wxString&)> m_previousBrowser;
};

