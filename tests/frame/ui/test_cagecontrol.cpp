/*
 * Builds a cage control inside a shown 1200×200 frame, with two French translations and fixed user
 * start and limit dates set beforehand, then checks its tools: the ids and starting values of its
 * date fields and search box, which child windows start visible, the translated labels, and that
 * its button clicks reach the enclosing frame. The translations and dates are set before the
 * control is built, which the label and date checks rely on.
 */
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>

#include "core/talGlobals.h"
#include "core/ui/talDatePickerCtrl.h"
#include "frame/ui/talCageControl.h"
#include "talTestEnv.h"
#include "talUiWait.h"

namespace {

class talCageControlTest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        // The first tool's label is expected to be this translation followed by one space, "Du :
        // ".
        talTranslationMap["From:"] = "Du :";
        talTranslationMap["Refresh"] = "Actualiser";
        talUserStartDate = wxDateTime(1, wxDateTime::Jan, 2024);
        talUserLimitDate = wxDateTime(15, wxDateTime::Jun, 2024);
        frame = new wxFrame(nullptr, wxID_ANY, "cage", wxDefaultPosition, wxSize(1200, 200));
        cage = new talCageControl(frame, nullptr);
        frame->Show();
    }
    void TearDown() override
    {
        frame->Destroy();
        // Destroy on a top-level window only schedules its deletion, so the event loop runs
        // briefly to let the frame and its children go before the base fixture tears down.
        talRunFor(50);
        talTestFixture::TearDown();
    }
    wxFrame* frame = nullptr;
    talCageControl* cage = nullptr;
};

}   // namespace

TEST_F(talCageControlTest, DateFieldsSearchBoxAndButtons)
{
    ASSERT_NE(cage->getStartDateCtrl(), nullptr);
    EXPECT_EQ(cage->getStartDateCtrl()->GetId(), 2118);
    EXPECT_TRUE(cage->getStartDateCtrl()->GetValue().IsSameDate(talUserStartDate));
    EXPECT_EQ(cage->getDateCtrl()->GetId(), 2117);
    EXPECT_TRUE(cage->getDateCtrl()->GetValue().IsSameDate(talUserLimitDate));
    EXPECT_EQ(cage->getSearchCtrl()->GetId(), 2198);
    EXPECT_TRUE(cage->getSearchCtrl()->IsSearchButtonVisible());
    EXPECT_EQ(cage->getGauge(), nullptr);
    EXPECT_EQ(cage->GetToolCount(), 12u);

    // Shown: the labels, the fields, the search box, "Refresh" and "x"; the rest waits hidden.
    const std::pair<int, bool> controls[] = {{2161, false}, {3104, false}, {3106, false}, {2180, true},
                                             {2185, false}, {2186, false}, {2181, true}};
    // Each pair is a child id and whether it must be visible right after construction; a missing
    // id fails the test at once.
    for (const auto& [id, shown] : controls) {
        wxWindow* w = cage->FindWindow(id);
        ASSERT_NE(w, nullptr) << id;
        EXPECT_EQ(w->IsShown(), shown) << id;
    }
    EXPECT_EQ(dynamic_cast<wxButton*>(cage->FindWindow(2180))->GetLabel(), "Actualiser");
    EXPECT_EQ(cage->FindWindow(2181)->GetSize().x, 30);
    auto* first = dynamic_cast<wxStaticText*>(cage->FindToolByIndex(0)->GetWindow());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetLabel(), "Du : ");
    EXPECT_EQ(dynamic_cast<wxComboBox*>(cage->FindWindow(3104))->GetCount(), 3u);
}

TEST_F(talCageControlTest, ButtonClicksRiseToTheWindow)
{
    std::vector<int> clicked;
    frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) { clicked.push_back(e.GetId()); });
    // Each click is processed by the button's own handler; wx passes unhandled command events up
    // the parent chain, so the frame's binding records both ids in order.
    for (int id : {2180, 2181}) {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(cage->FindWindow(id));
        cage->FindWindow(id)->GetEventHandler()->ProcessEvent(click);
    }
    EXPECT_EQ(clicked, (std::vector<int>{2180, 2181}));
}
