/*
 * These tests cover the reading of a ribbon `ui` element into pages, panels, buttons and
 * sub-buttons. Panels, buttons and sub-buttons take ids in order from the global talNextButtonId,
 * which the tests expect to stand at 20000 before each reading. Commands and labels are filled by
 * id into the two maps passed to read, and missing attributes are sent to the error log. The read
 * helper wraps the given text in config/main and finds the `ui` with findUINode before reading it,
 * as the main window's configuration is laid out.
 */
#include <gtest/gtest.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "ribbon/talUIDescription.h"
#include "talTestEnv.h"

namespace {

class talUIDescriptionTest : public talTestFixture {
protected:
    // Reads a `ui` element written as text.
    talUIDescription read(const wxString& uiXml)
    {
        wxStringInputStream in("<config><main>" + uiXml + "</main></config>");
        EXPECT_TRUE(m_doc.Load(in));
        return talUIDescription::read(talUIDescription::findUINode(m_doc), commands, labels);
    }

    talSIdMap commands;
    talSIdMap labels;

private:
    wxXmlDocument m_doc;
};

// Two pages, each with two panels of one button: eight ids, since pages take none.
const char* const kTwoPages =
    "<ui>"
    "<page label='P1' img='p1'>"
    "  <panel label='A'><button label='a' img='i' sid='SAVE'/></panel>"
    "  <panel label='B'><button label='b' img='i' sid='OPEN'/></panel>"
    "</page>"
    "<page label='P2' img='p2'>"
    "  <panel label='C'><button label='c' img='i' sid='NEW'/></panel>"
    "  <panel label='D'><button label='d' img='i' sid='PRINT'/></panel>"
    "</page>"
    "</ui>";

}   // namespace

// Panels and buttons interleave in document order: panel A 20001, button a 20002, panel B 20003,
// button b 20004, and so on down to button d at 20008.
TEST_F(talUIDescriptionTest, IdsStartAt20001InDocumentOrderAndPagesTakeNone)
{
    const talUIDescription ui = read(kTwoPages);
    ASSERT_EQ(ui.pages.size(), 2u);
    std::vector<int> ids;
    for (const auto& page : ui.pages)
        for (const auto& panel : page.panels) {
            ids.push_back(panel.id);
            for (const auto& button : panel.buttons)
                ids.push_back(button.id);
        }
    EXPECT_EQ(ids, (std::vector<int>{20001, 20002, 20003, 20004, 20005, 20006, 20007, 20008}));
    EXPECT_EQ(commands.at(20002), "SAVE");
    EXPECT_EQ(commands.at(20008), "PRINT");
    // Panels without a command get no entry; panels never get a label.
    EXPECT_EQ(commands.count(20001), 0u);
    EXPECT_EQ(labels.count(20001), 0u);
    EXPECT_TRUE(log().empty());

    // A second reading (a rebuilt ribbon) goes on from the last id; older entries stay.
    read(kTwoPages);
    EXPECT_EQ(talNextButtonId, 20016);
    EXPECT_EQ(commands.at(20002), "SAVE");
    EXPECT_EQ(commands.at(20010), "SAVE");
}

// Worked ids: panel 20001, Aperçu 20002, PDF 20003 (any element name is taken, with url as its
// command), then the drop button itself 20004 and Save 20005. The labels map holds the translated
// text (Print gives Imprimer), while Aperçu, having no translation, stays as written.
TEST_F(talUIDescriptionTest, DropButtonSubButtonsTakeTheirIdsBeforeTheDropButton)
{
    talTranslationMap["Print"] = "Imprimer";
    const talUIDescription ui = read(
        "<ui><page label='P' img='p'><panel label='A'>"
        "<dropButton label='Print' img='print' sid='PRINT'>"
        L"  <item label='Aperçu' help='Voir avant' img='prev' sid='PRINT_PREVIEW'/>"
        "  <anything label='PDF' img='pdf' url='PAGE_SETUP'/>"
        "</dropButton>"
        "<button label='Save' img='save' sid='SAVE'/>"
        "</panel></page></ui>");
    const talUIPanel& panel = ui.pages.at(0).panels.at(0);
    EXPECT_EQ(panel.id, 20001);
    const talUIButton& drop = panel.buttons.at(0);
    EXPECT_TRUE(drop.dropButton);
    ASSERT_EQ(drop.subButtons.size(), 2u);
    EXPECT_EQ(drop.subButtons[0].id, 20002);
    EXPECT_EQ(drop.subButtons[0].help, "Voir avant");
    EXPECT_EQ(drop.subButtons[1].id, 20003);
    EXPECT_EQ(drop.id, 20004);
    EXPECT_EQ(panel.buttons.at(1).id, 20005);
    EXPECT_EQ(commands.at(20004), "PRINT");
    EXPECT_EQ(labels.at(20004), "Imprimer");
    EXPECT_EQ(labels.at(20002), L"Aperçu");
    EXPECT_EQ(commands.at(20003), "PAGE_SETUP");
    // The tree keeps the label as written; translation happens where it is shown.
    EXPECT_EQ(drop.label, "Print");
}

// With talDebuging off, the Dev panel and the EPROUVER button are dropped without taking ids, so A
// is 20001 and s is 20002. With it on: Dev 20001, x 20002, A 20003, t 20004, s 20005. The counter
// and the commands map are reset first so the ids start again.
TEST_F(talUIDescriptionTest, DebugElementsOnlyInDebugMode)
{
    const wxString ui =
        "<ui><page label='P' img='p'>"
        "<panel label='Dev' debug='true'><button label='x' img='i' sid='PEUPLER'/></panel>"
        "<panel label='A'>"
        "  <button label='t' img='i' sid='EPROUVER' debug='true'/>"
        "  <button label='s' img='i' sid='SAVE'/>"
        "</panel></page></ui>";
    const talUIDescription normal = read(ui);
    ASSERT_EQ(normal.pages[0].panels.size(), 1u);
    EXPECT_EQ(normal.pages[0].panels[0].id, 20001);
    ASSERT_EQ(normal.pages[0].panels[0].buttons.size(), 1u);
    EXPECT_EQ(normal.pages[0].panels[0].buttons[0].id, 20002);
    EXPECT_EQ(commands.at(20002), "SAVE");

    talDebuging = true;
    talNextButtonId = 20000;
    commands.clear();
    const talUIDescription debug = read(ui);
    ASSERT_EQ(debug.pages[0].panels.size(), 2u);
    EXPECT_EQ(commands.at(20002), "PEUPLER");
    EXPECT_EQ(commands.at(20004), "EPROUVER");
    EXPECT_EQ(commands.at(20005), "SAVE");
}

// The panel's append text is joined to a url with "?", or with "&" when the url already has a
// query, and to the panel's s_id as well. A sid wins over a url, an empty url still gets "?x=1",
// and a present but empty sid leaves no command. A label entry exists only when there is a
// command.
TEST_F(talUIDescriptionTest, CommandsAndThePanelQueryText)
{
    struct Case {
        const char* attributes;
        const char* command;   // "" for none
    };
    const Case cases[] = {
        {"url='/a'", "/a?x=1"},
        {"url='/a?b=2'", "/a?b=2&x=1"},
        {"sid='SAVE'", "SAVE"},
        {"sid='SAVE' url='/a'", "SAVE"},
        {"url=''", "?x=1"},
        {"sid='' url='/a'", ""},
    };
    for (const Case& c : cases) {
        commands.clear();
        labels.clear();
        // Reset for each case so the panel is always 20001 and the button 20002.
        talNextButtonId = 20000;
        read(wxString("<ui><page label='P' img='p'><panel label='A' s_id='VIEW' append='x=1'>") +
             "<button label='b' img='i' " + c.attributes + "/></panel></page></ui>");
        SCOPED_TRACE(c.attributes);
        EXPECT_EQ(commands.at(20001), "VIEW?x=1");
        EXPECT_EQ(talSIdLookup(commands, 20002), c.command);
        EXPECT_EQ(labels.count(20002), wxString(c.command).empty() ? 0u : 1u);
    }
    // Present but empty s_id hides url: no command, no extension button, no message.
    commands.clear();
    log().clear();
    const talUIDescription ui =
        read("<ui><page label='P' img='p'><panel label='A' s_id='' url='/x'/></page></ui>");
    EXPECT_TRUE(ui.pages[0].panels[0].command.empty());
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(log().empty());
}

// Messages are compared exactly and in document order, trailing spaces included, where a missing
// name reads as empty. Pages take no id, so the panel is 20001, the unlabelled button 20002 and
// button L 20003. The bare <sub/> logs a missing label, a missing img, a missing sid and url, and
// a missing label again.
TEST_F(talUIDescriptionTest, MissingAttributesAreLoggedInOrderAndReadAsEmpty)
{
    const talUIDescription ui = read(
        "<ui><page>"
        "<panel><button img='i' sid='SAVE'/><button label='L'/></panel>"
        "<panel label='Q'><dropButton label='D' img='d' sid='PRINT'><sub/></dropButton></panel>"
        "</page></ui>");
    const std::vector<wxString> expected = {
        "E362a Attribut label manquant sur une page",
        "E362b Attribut img manquant sur la page: ",
        "E362c Attribut label manquant sur un panel",
        "E362e Attribut label manquant sur un bouton",
        "E362f Attribut label manquant sur bouton id=SAVE",
        "E362f Attribut img manquant sur le bouton L",
        "E362h Attributs sid et url manquant sur le bouton label=L du panel  de la page ",
        "E363e Attribut label manquant sur un sous bouton",
        "E362f Attribut img manquant sur le bouton ",
        "E362h Attributs sid et url manquant sur le sous bouton label= du panel Q de la page ",
        "E362f Attribut label manquant sur sous bouton id=",
    };
    EXPECT_EQ(log().texts(wxLOG_Error), expected);
    const talUIPanel& panel = ui.pages[0].panels[0];
    EXPECT_EQ(panel.img, "a");
    EXPECT_TRUE(panel.buttons[0].label.empty());
    EXPECT_EQ(commands.at(panel.buttons[0].id), "SAVE");
    // A button without command keeps its id but enters neither map.
    EXPECT_EQ(panel.buttons[1].id, 20003);
    EXPECT_EQ(commands.count(20003), 0u);
    EXPECT_EQ(labels.count(20003), 0u);
}

// The XML comment inside the drop button counts as a sub-button. Having no label, it logs E363e,
// and it takes 20002 ahead of S at 20003 and the drop button at 20004.
TEST_F(talUIDescriptionTest, EveryChildNodeOfADropButtonIsASubButton)
{
    const talUIDescription ui = read(
        "<ui><page label='P' img='p'><panel label='A'>"
        "<dropButton label='D' img='d' sid='PRINT'><!-- note --><s label='S' img='s' sid='SAVE'/></dropButton>"
        "</panel></page></ui>");
    const talUIButton& drop = ui.pages[0].panels[0].buttons[0];
    ASSERT_EQ(drop.subButtons.size(), 2u);
    EXPECT_EQ(drop.subButtons[0].id, 20002);
    EXPECT_EQ(drop.subButtons[1].id, 20003);
    EXPECT_EQ(drop.id, 20004);
    EXPECT_TRUE(log().has("E363e Attribut label manquant sur un sous bouton", wxLOG_Error));
}

// An unloaded document gives null without a message. Otherwise the first `main` that holds a `ui`
// is taken and a `main` without one is skipped. When no `ui` is found, the result is null and
// E424a is logged.
TEST_F(talUIDescriptionTest, LocatingTheUIElement)
{
    // Not loaded: nothing, silently.
    wxXmlDocument empty;
    EXPECT_EQ(talUIDescription::findUINode(empty), nullptr);
    EXPECT_TRUE(log().empty());

    // The first `main` that holds a `ui`, whatever the root's name.
    wxStringInputStream two("<x><main><other/></main><main><ui id='second'/></main></x>");
    wxXmlDocument doc;
    ASSERT_TRUE(doc.Load(two));
    const wxXmlNode* ui = talUIDescription::findUINode(doc);
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->GetAttribute("id"), "second");

    wxStringInputStream none("<x><main/></x>");
    ASSERT_TRUE(doc.Load(none));
    EXPECT_EQ(talUIDescription::findUINode(doc), nullptr);
    EXPECT_TRUE(log().has("E424a Configuration XML invalide", wxLOG_Error));

    // A null node gives no pages, logs E361 and takes no id, so the counter stays at 20000.
    const talUIDescription nothing = talUIDescription::read(nullptr, commands, labels);
    EXPECT_TRUE(nothing.pages.empty());
    EXPECT_TRUE(log().has(L"E361 Noeud UI non initialisé", wxLOG_Error));
    EXPECT_EQ(talNextButtonId, 20000);
}

TEST_F(talUIDescriptionTest, UIWithoutPagesIsEmpty)
{
    // A panel directly under `ui`, outside any page, is ignored and takes no id.
    const talUIDescription ui = read("<ui><panel label='stray'/></ui>");
    EXPECT_TRUE(ui.pages.empty());
    EXPECT_EQ(talNextButtonId, 20000);
}

TEST_F(talUIDescriptionTest, TheWebShellsAdditionsAreNotTheMainWindowsGrammar)
{
    // The web shell leaves out a page without `ui`, a page marked debug and a
    // panel marked server off a server machine, reads a drop button's `sid`
    // alone and shortens long labels; the main window does none of this.
    talDebuging = false;
    talIsServerMachine = false;
    const wxString longLabel(wxUniChar('x'), 100);
    // Here the debug page and the server panel are both kept and the 100-character label stays
    // whole. The drop button's url gets the panel's append, giving "/d?y=1", and its sub-button is
    // still numbered before it.
    const talUIDescription ui = read(
        "<ui><page debug='true' label='P' img='p'>"
        "<panel server='true' label='" + longLabel + "' append='y=1'>"
        "<dropButton label='d' img='i' url='/d'><button label='s' img='i' sid='/s'/></dropButton>"
        "</panel></page></ui>");
    ASSERT_EQ(ui.pages.size(), 1u);
    ASSERT_EQ(ui.pages[0].panels.size(), 1u);
    const talUIPanel& panel = ui.pages[0].panels[0];
    EXPECT_EQ(panel.label, longLabel);
    ASSERT_EQ(panel.buttons.size(), 1u);
    const talUIButton& drop = panel.buttons[0];
    EXPECT_EQ(drop.command, "/d?y=1");
    ASSERT_EQ(drop.subButtons.size(), 1u);
    EXPECT_LT(drop.subButtons[0].id, drop.id);
    EXPECT_EQ(commands.at(drop.id), "/d?y=1");
    EXPECT_TRUE(log().empty());
}
