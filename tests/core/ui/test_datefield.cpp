/*
 * Builds two custom controls in a throwaway frame and checks what each guarantees: the date
 * field's forced style, name and value, and the splitter's two-pane split.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>

#include "core/ui/talDatePickerCtrl.h"
#include "core/ui/talSplitterWindow.h"

TEST(talDatePickerCtrlTest, AlwaysDropDownWithCenturyWhateverStyleIsPassed)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "t");
    // With no style and with the spin style alike, the drop-down and century flags end up set.
    for (long style : {0L, static_cast<long>(wxDP_SPIN)}) {
        auto* field = new talDatePickerCtrl(frame, wxID_ANY, wxDateTime(3, wxDateTime::Mar, 2025),
                                            wxDefaultPosition, wxDefaultSize, style);
        EXPECT_TRUE(field->HasFlag(wxDP_DROPDOWN));
        EXPECT_TRUE(field->HasFlag(wxDP_SHOWCENTURY));
        EXPECT_EQ(field->GetName(), "datectrl");
        EXPECT_TRUE(field->GetValue().IsSameDate(wxDateTime(3, wxDateTime::Mar, 2025)));
    }
    // Destroying the frame takes its child controls with it.
    frame->Destroy();
}

TEST(talSplitterWindowTest, SplitsTwoPanes)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "t");
    auto* split = new talSplitterWindow(frame);
    auto* a = new wxWindow(split, wxID_ANY);
    auto* b = new wxWindow(split, wxID_ANY);
    EXPECT_TRUE(split->SplitVertically(a, b, 200));
    EXPECT_TRUE(split->IsSplit());
    frame->Destroy();
}
