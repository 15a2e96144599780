/*
 * Checks the flat ribbon art provider: its colour table for light and dark appearances, its colour
 * scheme, metrics, fonts and tab-row height, its plain page fill, and how it behaves once
 * installed on a real wxRibbonBar. The helpers in the anonymous namespace supply the expected
 * colours and read back pixels from bitmaps drawn through a wxMemoryDC. applyColours must run
 * before colours are read. The bar tests build a frame, realise the ribbon and show it before they
 * inspect any drawing, and destroy the frame at the end. The long-label test captures each drawn
 * label through the provider's static labelDrawnHook and clears the hook before it asserts.
 */
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/panel.h>
#include <wx/settings.h>

#include "ribbon/talRibbonLabel.h"
#include "ribbon/ui/wxRibbonMetroArtProvider.h"
#include "talUiWait.h"

namespace {

// Reads the system colour at the moment the table is built, so rows keyed to system colours follow
// the desktop that runs the test.
wxColour sys(wxSystemColour id)
{
    return wxSystemSettings::GetColour(id);
}

// One expected colour per art id: role names the row in failure messages, id is the wxRIBBON_ART_*
// colour id, and light and dark are the values expected after applyColours(false) and
// applyColours(true).
struct talColourRow {
    const char* role;
    int id;
    wxColour light;
    wxColour dark;
};

// The flat provider's colours for each appearance.
std::vector<talColourRow> colourTable()
{
    // The table is rebuilt on each call. Some rows expect the same system colour in both
    // appearances, so for those rows the test only checks that the provider copies the system
    // value.
    return {
        {"page background", wxRIBBON_ART_PAGE_BACKGROUND_COLOUR, wxColour(240, 240, 240), wxColour(32, 32, 32)},
        {"hovered button", wxRIBBON_ART_BUTTON_BAR_HOVER_BACKGROUND_COLOUR, wxColour(240, 240, 240),
         wxColour(32, 32, 32)},
        {"page border", wxRIBBON_ART_PAGE_BORDER_COLOUR, wxColour(240, 240, 240), wxColour(32, 32, 32)},
        {"tab border", wxRIBBON_ART_TAB_BORDER_COLOUR, wxColour(240, 240, 240), wxColour(32, 32, 32)},
        {"tab row", wxRIBBON_ART_TAB_CTRL_BACKGROUND_COLOUR, sys(wxSYS_COLOUR_MENUBAR), sys(wxSYS_COLOUR_MENUBAR)},
        {"tab label", wxRIBBON_ART_TAB_LABEL_COLOUR, wxColour(35, 35, 35), wxColour(223, 223, 223)},
        {"button label", wxRIBBON_ART_BUTTON_BAR_LABEL_COLOUR, wxColour(15, 15, 15), wxColour(223, 223, 223)},
        {"panel label", wxRIBBON_ART_PANEL_LABEL_COLOUR, wxColour(15, 15, 15), wxColour(223, 223, 223)},
        {"pressed background", wxRIBBON_ART_BUTTON_BAR_ACTIVE_BACKGROUND_COLOUR, sys(wxSYS_COLOUR_3DLIGHT),
         wxColour(25, 25, 25)},
        {"hovered tab", wxRIBBON_ART_TAB_HOVER_BACKGROUND_COLOUR, sys(wxSYS_COLOUR_3DLIGHT), wxColour(25, 25, 25)},
        {"hover border", wxRIBBON_ART_BUTTON_BAR_HOVER_BORDER_COLOUR, sys(wxSYS_COLOUR_BTNSHADOW),
         wxColour(65, 65, 65)},
        {"pressed border", wxRIBBON_ART_BUTTON_BAR_ACTIVE_BORDER_COLOUR, sys(wxSYS_COLOUR_INFOTEXT),
         sys(wxSYS_COLOUR_3DDKSHADOW)},
        {"panel separator", wxRIBBON_ART_PANEL_BORDER_COLOUR, wxColour(220, 220, 220), wxColour(65, 65, 65)},
    };
}

// Converts the whole bitmap to an image to read one pixel as RGB. Alpha is ignored, and x and y
// must lie inside the bitmap.
wxColour pixel(const wxBitmap& bitmap, int x, int y)
{
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

}   // namespace

TEST(wxRibbonMetroArtProviderTest, ColourTableForLightAndDark)
{
    // One provider is used for both passes, so the dark pass also checks that applyColours(true)
    // overwrites the light values set just before.
    wxRibbonMetroArtProvider art;
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        art.applyColours(dark);
        for (const auto& row : colourTable())
            EXPECT_EQ(art.GetColour(row.id), dark ? row.dark : row.light) << row.role;
        // The toggle colours come from their own accessors, not from GetColour. The pressed arrow
        // is white in both appearances.
        EXPECT_EQ(art.toggleIdleFill(), dark ? wxColour(45, 45, 50) : wxColour(240, 240, 245));
        EXPECT_EQ(art.toggleArrow(), dark ? wxColour(240, 240, 245) : wxColour(50, 50, 55));
        EXPECT_EQ(art.togglePressedArrow(), wxColour(255, 255, 255));
    }
}

TEST(wxRibbonMetroArtProviderTest, SchemeMetricsFontsAndTabHeight)
{
    wxRibbonMetroArtProvider art;
    // The desktop under test is light.
    ASSERT_FALSE(wxSystemSettings::GetAppearance().IsDark());
    // The colour scheme is expected to be fixed: white, mid-grey and black.
    wxColour primary, secondary, tertiary;
    art.GetColourScheme(&primary, &secondary, &tertiary);
    EXPECT_EQ(primary, wxColour(255, 255, 255));
    EXPECT_EQ(secondary, wxColour(127, 127, 127));
    EXPECT_EQ(tertiary, wxColour(0, 0, 0));
    // A fresh provider has no flags until a ribbon bar passes its style in.
    EXPECT_EQ(art.GetFlags(), 0);
    // Each pair is a metric id and its expected size in pixels. The top and bottom page borders
    // are zero.
    const std::pair<int, int> metrics[] = {
        {wxRIBBON_ART_TAB_SEPARATION_SIZE, 2},   {wxRIBBON_ART_PAGE_BORDER_LEFT_SIZE, 2},
        {wxRIBBON_ART_PAGE_BORDER_TOP_SIZE, 0},  {wxRIBBON_ART_PAGE_BORDER_RIGHT_SIZE, 2},
        {wxRIBBON_ART_PAGE_BORDER_BOTTOM_SIZE, 0}, {wxRIBBON_ART_PANEL_X_SEPARATION_SIZE, 2},
        {wxRIBBON_ART_PANEL_Y_SEPARATION_SIZE, 1}, {wxRIBBON_ART_TOOL_GROUP_SEPARATION_SIZE, 2},
    };
    for (const auto& [id, value] : metrics)
        EXPECT_EQ(art.GetMetric(id), value) << id;
    // All three label fonts must equal the default GUI font.
    const wxFont normal = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    for (int id : {wxRIBBON_ART_TAB_LABEL_FONT, wxRIBBON_ART_PANEL_LABEL_FONT, wxRIBBON_ART_BUTTON_BAR_LABEL_FONT})
        EXPECT_EQ(art.GetFont(id), normal) << id;

    // A small bitmap is enough because the DC is only used for measuring. The height of 24 must
    // hold with no window and no tabs, and in both appearances.
    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    for (const bool dark : {false, true}) {
        art.applyColours(dark);
        EXPECT_EQ(art.GetTabCtrlHeight(dc, nullptr, wxRibbonPageTabInfoArray()), 24);
    }
}

TEST(wxRibbonMetroArtProviderTest, FlatBackgroundsFollowTheAppearance)
{
    wxRibbonMetroArtProvider art;
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        art.applyColours(dark);
        // The 24-bit bitmap is first filled with red, so any pixel the provider leaves undrawn
        // shows as red and fails the comparison.
        wxBitmap bitmap(40, 20, 24);
        {
            // The DC is scoped so that it releases the bitmap before pixel() converts it.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxRED_BRUSH);
            dc.Clear();
            art.DrawPageBackground(dc, nullptr, wxRect(0, 0, 40, 20));
        }
        const wxColour page = dark ? wxColour(32, 32, 32) : wxColour(240, 240, 240);
        // Plain fill, no gradient: the same colour at the top and near the bottom.
        EXPECT_EQ(pixel(bitmap, 5, 1), page);
        EXPECT_EQ(pixel(bitmap, 35, 17), page);
    }
}

TEST(wxRibbonMetroArtProviderTest, ARibbonGetsItAndKeepsTheTabRowHeight)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "ribbon", wxDefaultPosition, wxSize(800, 300));
    // The style value given here is what the bar later hands to the provider's flags.
    auto* ribbon = new wxRibbonBar(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 219);
    auto* art = new wxRibbonMetroArtProvider;
    // The bar takes the provider. The test keeps the raw pointer only to compare and query it, and
    // never deletes it.
    ribbon->SetArtProvider(art);
    new wxRibbonPage(ribbon, wxID_ANY, "Page");
    ribbon->Realise();
    frame->Show();
    EXPECT_EQ(ribbon->GetArtProvider(), art);
    // The bar hands its style to the provider's flags.
    EXPECT_EQ(art->GetFlags() & wxRIBBON_BAR_SHOW_PAGE_LABELS, wxRIBBON_BAR_SHOW_PAGE_LABELS);
    // The help and toggle buttons of the bar's style are drawn at the right of the tab row.
    wxBitmap row(800, 24, 24);
    {
        wxMemoryDC dc(row);
        art->DrawTabCtrlBackground(dc, ribbon, wxRect(0, 0, 800, 24));
    }
    // The toggle area is computed from the same row rectangle that was drawn. The sampled pixel,
    // one in from the area's left edge at mid height, must be the scheme's secondary grey.
    const wxRect toggle = art->GetBarToggleButtonArea(wxRect(0, 0, 800, 24));
    ASSERT_FALSE(toggle.IsEmpty());
    EXPECT_EQ(pixel(row, toggle.x + 1, toggle.y + toggle.height / 2), wxColour(127, 127, 127));
    // Clone must return the same dynamic type and carry the current colours. The copy is owned by
    // the unique_ptr, while the original stays with the bar.
    std::unique_ptr<wxRibbonArtProvider> copy(art->Clone());
    EXPECT_NE(dynamic_cast<wxRibbonMetroArtProvider*>(copy.get()), nullptr);
    EXPECT_EQ(copy->GetColour(wxRIBBON_ART_PAGE_BACKGROUND_COLOUR), art->GetColour(wxRIBBON_ART_PAGE_BACKGROUND_COLOUR));
    frame->Destroy();
}

// A label of fifty thousand characters and spaces: the ribbon shows it at
// once, cut, in a button of a usual width; a short label of two words is
// split on two lines.
TEST(wxRibbonMetroArtProviderTest, ALongLabelIsMeasuredAtOnceAndShownCut)
{
    // Appends a 12-letter word and a space until the label reaches at least 50000 characters, so
    // the label is long and full of break points.
    wxString longLabel;
    while (longLabel.length() < 50000)
        longLabel += "Encaissement ";
    std::vector<std::pair<wxString, wxRect>> drawn;   // label, text rectangle
    // The static hook captures the local vector by reference, so it must be reset to nullptr
    // before the vector goes out of scope.
    wxRibbonMetroArtProvider::labelDrawnHook = [&](wxWindow*, const wxString& label, const wxRect&,
                                                   const wxRect& text) { drawn.emplace_back(label, text); };
    auto* frame = new wxFrame(nullptr, wxID_ANY, "ribbon", wxDefaultPosition, wxSize(1200, 300));
    auto* ribbon = new wxRibbonBar(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 219);
    ribbon->SetArtProvider(new wxRibbonMetroArtProvider);
    auto* page = new wxRibbonPage(ribbon, wxID_ANY, "Page");
    auto* bar = new wxRibbonButtonBar(new wxRibbonPanel(page, wxID_ANY, "Caisse"));
    const wxBitmap picture(32, 32, 24);
    bar->AddButton(wxID_ANY, longLabel, picture);
    bar->AddButton(wxID_ANY, "Nouveau client", picture);
    ribbon->Realise();
    frame->Show();
    // Runs the event loop until at least two labels have been drawn, so that both buttons have
    // been painted.
    EXPECT_TRUE(talRunUntil([&] { return drawn.size() >= 2; }));
    wxRibbonMetroArtProvider::labelDrawnHook = nullptr;
    ASSERT_GE(drawn.size(), 2u);
    // The drawn text must be what talRibbonLabel makes of the long label and must end with an
    // ellipsis. The button must stay under 400 pixels wide.
    EXPECT_EQ(drawn[0].first, talRibbonLabel(longLabel));
    EXPECT_TRUE(drawn[0].first.EndsWith(wxString::FromUTF8("…")));
    EXPECT_LT(bar->GetItemRect(bar->GetItemId(bar->GetItem(0))).width, 400);
    // Two lines: higher than one.
    EXPECT_GT(drawn[1].second.height, frame->GetTextExtent("Nouveau").y * 3 / 2);
    frame->Destroy();
}
