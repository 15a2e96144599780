/*
 * Tests talRibbonBuilder, which turns a talUIDescription into a wxRibbonBar and a menu bar, plus
 * wxAuiToolBar strips for panels that ask for one, all placed in the frame's vertical sizer. The
 * fixture builds a frame whose sizer holds only a page area. Each test reads a description, either
 * from the shipped config or from an inline snippet, then calls build, which shows the frame and
 * lays it out. The commands and labels maps are filled while reading, so a test can check ribbon
 * ids against them. The menu bar is never attached to the frame; the fixture owns it and deletes
 * it.
 */
#include <gtest/gtest.h>
#include <wx/aui/auibar.h>
#include <wx/bmpbuttn.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>
#include <wx/sizer.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "ribbon/talUIDescription.h"
#include "ribbon/ui/talRibbonBuilder.h"
#include "ribbon/ui/wxRibbonMetroArtProvider.h"
#include "talTestEnv.h"
#include "talUiWait.h"

namespace {

class talRibbonBuilderTest : public talTestFixture {
protected:
    // Image handlers are registered before the builder loads any bitmap.
    void SetUp() override
    {
        talTestFixture::SetUp();
        wxInitAllImageHandlers();
        frame = new wxFrame(nullptr, wxID_ANY, "ribbon", wxDefaultPosition, wxSize(1400, 700));
        // The page area starts as the sizer's only item, so the tests can check that the ribbon
        // and toolbars are inserted ahead of it.
        sizer = new wxBoxSizer(wxVERTICAL);
        pageArea = new wxWindow(frame, wxID_ANY);
        sizer->Add(pageArea, 1, wxEXPAND);
        frame->SetSizer(sizer);
        menuBar = new wxMenuBar;
    }
    void TearDown() override
    {
        // The menu bar is deleted before the frame is destroyed. The short event-loop run
        // afterwards lets pending destruction finish before the next test.
        delete menuBar;
        frame->Destroy();
        talRunFor(50);
        talTestFixture::TearDown();
    }

    // Each call uses a fresh builder and no existing ribbon. toolBars keeps growing across calls
    // within one test.
    wxRibbonBar* build(const talUIDescription& ui)
    {
        talRibbonBuilder builder(frame, sizer);
        wxRibbonBar* ribbon = builder.build(ui, nullptr, menuBar, toolBars);
        frame->Show();
        frame->Layout();
        return ribbon;
    }

    talUIDescription readText(const wxString& xml)
    {
        // Wraps the snippet in c and main elements before parsing. doc is a member so the parsed
        // tree outlives the call. A failed parse is reported, but reading still goes ahead.
        wxStringInputStream in("<c><main>" + xml + "</main></c>");
        EXPECT_TRUE(doc.Load(in));
        return talUIDescription::read(talUIDescription::findUINode(doc), commands, labels);
    }

    wxFrame* frame = nullptr;
    wxBoxSizer* sizer = nullptr;
    wxWindow* pageArea = nullptr;
    wxMenuBar* menuBar = nullptr;
    std::vector<wxAuiToolBar*> toolBars;
    wxXmlDocument doc;
    talSIdMap commands;
    talSIdMap labels;
};

}   // namespace

TEST_F(talRibbonBuilderTest, ShippedDescriptionShowsItsPagesInFrench)
{
    // Translations are loaded first so that page and menu labels come out in French.
    updateTranslations();
    wxXmlDocument config;
    ASSERT_TRUE(config.Load(talTestSourceDir() + "/share/config.xml"));
    const talUIDescription ui = talUIDescription::read(talUIDescription::findUINode(config), commands, labels);
    wxRibbonBar* ribbon = build(ui);
    ASSERT_NE(ribbon, nullptr);
    // The first error is streamed only when the check fails, and then the list is not empty.
    EXPECT_TRUE(log().texts(wxLOG_Error).empty()) << log().texts(wxLOG_Error).front();
    // Only the low byte of the ribbon's window style is compared.
    EXPECT_EQ(ribbon->GetWindowStyleFlag() & 0xFF, 219);
    EXPECT_NE(dynamic_cast<wxRibbonMetroArtProvider*>(ribbon->GetArtProvider()), nullptr);
    // The ribbon must be the sizer's first item, ahead of the page area.
    EXPECT_EQ(sizer->GetItem(static_cast<size_t>(0))->GetWindow(), ribbon);

    const std::vector<wxString> expected = {"Document", "Saisie", "Plan comptable", wxString::FromUTF8("États"),
                                            "Outils"};
    // Each page must have a top-level menu in the same position and with the same label.
    ASSERT_EQ(ribbon->GetPageCount(), expected.size());
    ASSERT_EQ(menuBar->GetMenuCount(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(ribbon->GetPage(i)->GetLabel(), expected[i]);
        EXPECT_TRUE(ribbon->GetPage(i)->GetIcon().IsOk()) << expected[i];
        EXPECT_EQ(menuBar->GetMenuLabelText(i), expected[i]);
    }
    // The document button sits on the ribbon, shown under the default skin.
    auto* button = dynamic_cast<wxBitmapButton*>(ribbon->FindWindow(2116));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsShown());
    EXPECT_EQ(button->GetSize(), wxSize(52, 22));

    // Every ribbon button reaches its command by its id; the label shown is the French one.
    int buttons = 0;
    // Walks the pages, their panel children and the panels' button bars, skipping any other child
    // window.
    for (size_t p = 0; p < ribbon->GetPageCount(); ++p) {
        for (wxWindow* child : ribbon->GetPage(p)->GetChildren()) {
            auto* panel = dynamic_cast<wxRibbonPanel*>(child);
            if (!panel)
                continue;
            for (wxWindow* inner : panel->GetChildren()) {
                auto* bar = dynamic_cast<wxRibbonButtonBar*>(inner);
                if (!bar)
                    continue;
                for (size_t b = 0; b < bar->GetButtonCount(); ++b) {
                    const int id = bar->GetItemId(bar->GetItem(b));
                    // Each button id must resolve to a non-empty command in the map filled while
                    // reading.
                    EXPECT_FALSE(talSIdLookup(commands, id).empty()) << id;
                    ++buttons;
                }
            }
        }
    }
    // Requiring more than 60 buttons makes sure the walk actually found the buttons. The shipped
    // description produces no toolbar panels.
    EXPECT_GT(buttons, 60);
    EXPECT_TRUE(toolBars.empty());
}

TEST_F(talRibbonBuilderTest, PanelToolbarsSitUnderTheRibbonWithTheirDropDowns)
{
    // A panel with useToolBar set gets a toolbar. Its drop button has one sub-button, with help
    // text.
    const talUIDescription ui = readText(
        "<ui><page label='P' img='x16home'>"
        "<panel label='Q' img='print_page' s_id='PRINT' useToolBar='true'>"
        "<dropButton label='Print' img='print_page' sid='PRINT'>"
        "  <b label='Sub' help='h' img='print' sid='PRINTING'/>"
        "</dropButton>"
        "<button label='Save' img='save_document' sid='SAVE'/>"
        "</panel></page></ui>");
    wxRibbonBar* ribbon = build(ui);
    // The toolbar sits between the ribbon and the page area in the sizer.
    ASSERT_EQ(toolBars.size(), 1u);
    wxAuiToolBar* toolBar = toolBars[0];
    EXPECT_EQ(sizer->GetItem(static_cast<size_t>(0))->GetWindow(), ribbon);
    EXPECT_EQ(sizer->GetItem(1)->GetWindow(), toolBar);
    EXPECT_EQ(sizer->GetItem(2)->GetWindow(), pageArea);
    EXPECT_TRUE(toolBar->IsShown());
    // The toolbar lies below the ribbon, not over it.
    EXPECT_GE(toolBar->GetPosition().y, ribbon->GetPosition().y + ribbon->GetSize().y);
    // Sub-button first, then its drop button with the arrow, then the button.
    ASSERT_EQ(toolBar->GetToolCount(), 3u);
    // Ids are handed out in order: 20002 for the sub-button, 20003 for the drop button and 20004
    // for Save. The sub-button is added to the toolbar before its drop button.
    EXPECT_EQ(toolBar->FindToolByIndex(0)->GetId(), 20002);
    EXPECT_EQ(toolBar->FindToolByIndex(0)->GetLabel(), "Sub");
    EXPECT_EQ(toolBar->FindToolByIndex(1)->GetId(), 20003);
    EXPECT_TRUE(toolBar->FindToolByIndex(1)->HasDropDown());
    EXPECT_FALSE(toolBar->FindToolByIndex(2)->HasDropDown());

    // The panel's menu: the drop button opens the sub-buttons' menu.
    wxMenuItem* dropItem = menuBar->FindItem(20003);
    // The drop button's menu item carries a submenu that holds the sub-button with its help text.
    ASSERT_NE(dropItem, nullptr);
    ASSERT_TRUE(dropItem->IsSubMenu());
    EXPECT_EQ(dropItem->GetSubMenu()->FindItem(20002)->GetHelp(), "h");
    EXPECT_EQ(menuBar->FindItem(20004)->GetItemLabelText(), "Save");

    // A second build (a rebuilt ribbon) puts its toolbar after the first one.
    talRibbonBuilder builder(frame, sizer);
    // Passing the existing ribbon adds to it, so it ends up with two pages. The new toolbar goes
    // right after the first toolbar, at sizer index 2.
    builder.build(readText("<ui><page label='R' img='x16home'><panel label='T' useToolBar='true'>"
                           "<button label='Open' img='open_document' sid='OPEN'/></panel></page></ui>"),
                  ribbon, menuBar, toolBars);
    ASSERT_EQ(toolBars.size(), 2u);
    EXPECT_EQ(sizer->GetItem(2)->GetWindow(), toolBars[1]);
    EXPECT_EQ(ribbon->GetPageCount(), 2u);
}

TEST_F(talRibbonBuilderTest, ClassicSkinHidesTheDocumentButtonAndNoPageMakesNoRibbon)
{
    // A description with no page yields no ribbon and no menus.
    EXPECT_EQ(build(readText("<ui/>")), nullptr);
    EXPECT_EQ(menuBar->GetMenuCount(), 0u);
    // Setting the global skin to classic_skin still creates window 2116 but hides it. The global
    // keeps this value for the rest of the test.
    talSkin = "classic_skin";
    wxRibbonBar* ribbon = build(readText("<ui><page label='P' img='x16home'/></ui>"));
    ASSERT_NE(ribbon, nullptr);
    auto* button = ribbon->FindWindow(2116);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->IsShown());
}

TEST_F(talRibbonBuilderTest, AddButtonFillsTheContainersGiven)
{
    wxMenu menu;
    auto* sub = new wxMenu;
    // addButton fills each container that is not null. A non-null submenu turns the menu item into
    // a submenu entry, which the menu then owns.
    talRibbonBuilder::addButton("Drop", "help", 20100, talRibbonBuilder::loadBitmap("print"), &menu, nullptr, nullptr,
                                sub);
    talRibbonBuilder::addButton("Plain", "", 20101, talRibbonBuilder::loadBitmap("print"), &menu, nullptr, nullptr,
                                nullptr);
    ASSERT_EQ(menu.GetMenuItemCount(), 2u);
    EXPECT_EQ(menu.FindItem(20100)->GetSubMenu(), sub);
    EXPECT_EQ(menu.FindItem(20100)->GetHelp(), "help");
    // The bitmap loaded by name ends up on the plain item's menu entry.
    EXPECT_TRUE(menu.FindItem(20101)->GetBitmap().IsOk());
    // Without any container nothing is left behind.
    talRibbonBuilder::addButton("None", "", 20102, wxNullBitmap, nullptr, nullptr, nullptr, nullptr);
}
