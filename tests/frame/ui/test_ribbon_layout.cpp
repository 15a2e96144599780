// The ribbon's button labels as they are drawn: on every page, at the size the
// main window opens at and at 1024 x 768, each label lies inside its own button
// with room on both sides, so no two labels run together.
#include <gtest/gtest.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "ribbon/ui/wxRibbonMetroArtProvider.h"
#include "talDocumentWindows.h"
#include "talUiWait.h"

namespace {

struct talDrawnLabel {
    wxString label;
    wxRect button;   // both on the screen
    wxRect text;
};

class talRibbonLayoutTest : public talDocumentWindowsTest {
protected:
    void TearDown() override
    {
        wxRibbonMetroArtProvider::labelDrawnHook = nullptr;
        talDocumentWindowsTest::TearDown();
    }

    // Every label drawn when the page is shown and painted: each bar of the
    // page painted once more, and its labels those of its last paint.
    std::vector<talDrawnLabel> drawnLabels(wxRibbonBar* ribbon, size_t page)
    {
        std::map<wxWindow*, std::vector<talDrawnLabel>> drawnBy;
        std::set<wxWindow*> painted;
        wxRibbonMetroArtProvider::labelDrawnHook = [&](wxWindow* bar, const wxString& label, const wxRect& button,
                                                       const wxRect& text) {
            const wxPoint origin = bar->ClientToScreen(wxPoint(0, 0));
            drawnBy[bar].push_back({label, wxRect(button.GetPosition() + origin, button.GetSize()),
                                    wxRect(text.GetPosition() + origin, text.GetSize())});
        };
        const auto onPaint = [&](wxPaintEvent& event) {
            auto* bar = static_cast<wxWindow*>(event.GetEventObject());
            drawnBy[bar].clear();
            painted.insert(bar);
            event.Skip();
        };
        ribbon->SetActivePage(page);
        std::vector<wxRibbonButtonBar*> bars;
        std::function<void(wxWindow*)> find = [&](wxWindow* window) {
            if (auto* bar = dynamic_cast<wxRibbonButtonBar*>(window); bar && bar->IsShownOnScreen() && !bar->GetClientRect().IsEmpty())
                bars.push_back(bar);
            for (wxWindow* child : window->GetChildren())
                find(child);
        };
        find(ribbon->GetPage(static_cast<int>(page)));
        for (wxRibbonButtonBar* bar : bars) {
            bar->Bind(wxEVT_PAINT, onPaint);
            bar->Refresh();
            bar->Update();
        }
        EXPECT_TRUE(talRunUntil([&] { return painted.size() == bars.size(); }))
            << painted.size() << " of " << bars.size() << " bars painted";
        for (wxRibbonButtonBar* bar : bars)
            bar->Unbind(wxEVT_PAINT, onPaint);
        wxRibbonMetroArtProvider::labelDrawnHook = nullptr;
        std::vector<talDrawnLabel> drawn;
        for (wxRibbonButtonBar* bar : bars)
            drawn.insert(drawn.end(), drawnBy[bar].begin(), drawnBy[bar].end());
        return drawn;
    }
};

}  // namespace

TEST_F(talRibbonLayoutTest, ButtonLabelsKeepInsideTheirButtonsOnEveryPage)
{
    updateTranslations();   // the French labels, as the program shows them
    talFrame* frame = openFrame(copyFixture());
    ASSERT_NE(frame, nullptr);
    wxRibbonBar* ribbon = frame->getRibbon();
    ASSERT_NE(ribbon, nullptr);
    talRunFor(200);

    for (const wxSize size : {frame->GetSize(), wxSize(1024, 768)}) {
        SCOPED_TRACE(wxString::Format("%d x %d", size.x, size.y).ToStdString());
        frame->SetSize(size);
        frame->Layout();
        talRunFor(200);
        std::vector<wxString> labels;
        for (size_t page = 0; page < ribbon->GetPageCount(); ++page) {
            SCOPED_TRACE(ribbon->GetPage(static_cast<int>(page))->GetLabel().utf8_string());
            const std::vector<talDrawnLabel> drawn = drawnLabels(ribbon, page);
            for (const talDrawnLabel& d : drawn) {
                labels.push_back(d.label);
                // Two pixels of room on each side, inside the button.
                EXPECT_TRUE(d.button.Contains(wxRect(d.text).Inflate(2, 0)))
                    << d.label.utf8_string() << ": text " << d.text.x << "," << d.text.y << " " << d.text.width << "x"
                    << d.text.height << " in button " << d.button.x << "," << d.button.y << " " << d.button.width
                    << "x" << d.button.height;
            }
            for (std::size_t i = 0; i < drawn.size(); ++i)
                for (std::size_t j = i + 1; j < drawn.size(); ++j)
                    EXPECT_FALSE(drawn[i].text.Intersects(drawn[j].text))
                        << drawn[i].label.utf8_string() << " / " << drawn[j].label.utf8_string();
        }
        // The labels of the report were among those drawn.
        for (const char* label : {"Renommer le journal", "Supprimer le journal"})
            EXPECT_NE(std::find(labels.begin(), labels.end(), wxString::FromUTF8(label)), labels.end()) << label;
    }
}

// « Changer d'apparence » clicked round the three looks of the window: after
// each click the « Affichage » group shows its five buttons at their size, and
// back to the first look the ribbon is as it was.
TEST_F(talRibbonLayoutTest, ChangingTheLookKeepsTheDisplayGroupWhole)
{
    updateTranslations();
    talFrame* frame = openFrame(copyFixture());
    ASSERT_NE(frame, nullptr);
    wxRibbonBar* ribbon = frame->getRibbon();
    ASSERT_NE(ribbon, nullptr);
    // The bar of the button that changes the look, on the page shown.
    const auto displayBar = [&]() -> wxRibbonButtonBar* {
        std::function<wxRibbonButtonBar*(wxWindow*)> find = [&](wxWindow* window) -> wxRibbonButtonBar* {
            if (auto* bar = dynamic_cast<wxRibbonButtonBar*>(window))
                for (size_t i = 0; i < bar->GetButtonCount(); ++i) {
                    const auto it = frame->getCommandMap().find(bar->GetItemId(bar->GetItem(i)));
                    if (it != frame->getCommandMap().end() && it->second == "SKIN")
                        return bar;
                }
            for (wxWindow* child : window->GetChildren())
                if (wxRibbonButtonBar* bar = find(child))
                    return bar;
            return nullptr;
        };
        return find(ribbon);
    };
    wxRibbonButtonBar* bar = displayBar();
    ASSERT_NE(bar, nullptr);
    auto* page = dynamic_cast<wxRibbonPage*>(bar->GetParent()->GetParent());
    ASSERT_NE(page, nullptr);
    ribbon->SetActivePage(page);
    talRunFor(200);
    const wxRect first = bar->GetScreenRect();
    ASSERT_GT(first.width, 0);
    const wxString look = talSkin;
    for (int click = 1; click <= 3; ++click) {
        SCOPED_TRACE(click);
        ASSERT_TRUE(talClickRibbonButton(frame, "SKIN"));
        talRunFor(300);
        ribbon = frame->getRibbon();
        bar = displayBar();
        ASSERT_NE(bar, nullptr);
        ribbon->SetActivePage(dynamic_cast<wxRibbonPage*>(bar->GetParent()->GetParent()));
        talRunFor(200);
        EXPECT_EQ(bar->GetButtonCount(), 5u);
        auto* panel = dynamic_cast<wxRibbonPanel*>(bar->GetParent());
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->IsMinimised()) << talSkin;
        EXPECT_TRUE(bar->IsShownOnScreen()) << talSkin;
        // Five large buttons side by side.
        EXPECT_GE(bar->GetSize().x, 5 * 32) << talSkin << " " << bar->GetSize().x;
        EXPECT_GE(bar->GetSize().y, 32) << talSkin << " " << bar->GetSize().y;
    }
    EXPECT_EQ(talSkin, look);
    EXPECT_EQ(bar->GetScreenRect(), first);
}
