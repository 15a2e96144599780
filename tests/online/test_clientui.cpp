// The client UI description read into the web shell's ribbon plan.
#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "online/talClientUI.h"
#include "talTestEnv.h"

namespace {

// Fixture for the client UI tests; each test reads descriptions through `read`, which shares one
// `ids` holder and one XML document across calls.
class talClientUITest : public talTestFixture {
protected:
    void SetUp() override
    {
        talTestFixture::SetUp();
        talIsServerMachine = false;   // as the online start leaves it
    }

    // Reads a `ui` element written as text.
    talClientUIPlan read(const wxString& uiXml)
    {
        // The `ui` element is wrapped in `client/main` because `talFindClientUINode` looks for it
        // under a `main` element, as `LocatingTheUIElement` shows.
        wxStringInputStream in("<client><main>" + uiXml + "</main></client>");
        // Each call reloads `m_doc`, replacing whatever the previous call loaded.
        EXPECT_TRUE(m_doc.Load(in));
        const wxXmlNode* ui = talFindClientUINode(m_doc.GetRoot());
        EXPECT_NE(ui, nullptr);
        // When no `ui` node is found, an empty plan is returned so the test goes on, with the
        // failure already recorded by `EXPECT_NE`.
        return ui ? talClientUIPlan::read(ui, ids) : talClientUIPlan();
    }

    // Passed to every read: while it holds ids, numbering continues from the last id given; after
    // `release()` the next read starts again at 20001.
    talButtonIds ids;   // the ribbon's

private:
    wxXmlDocument m_doc;
};

// The ribbon as text: pages, their panels in braces, the buttons' labels
// ("*" after a drop-down button).
wxString shape(const talClientUIPlan& plan)
{
    // Pages are separated by a space and panels follow each other with no separator, so page A
    // with panels P1 (a, b) and P2 (c) gives "A{P1:a b}{P2:c}".
    wxString text;
    for (const talClientPage& page : plan.pages) {
        if (!text.empty())
            text += " ";
        text += page.label;
        for (const talClientPanel& panel : page.panels) {
            text += "{" + panel.label + ":";
            for (size_t i = 0; i < panel.buttons.size(); ++i)
                text += (i ? " " : "") + panel.buttons[i].label + (panel.buttons[i].dropDown ? "*" : "");
            text += "}";
        }
    }
    return text;
}

// A panel of buttons labelled by the letters given ("ab": two buttons a and b).
wxString panel(const char* label, const char* buttons, const char* extra = "")
{
    // `extra` goes into the tag as raw text, for attributes such as `server='true'`.
    wxString xml = wxString::Format("<panel label='%s' %s>", label, extra);
    // Each letter becomes one button whose label is the letter and whose sid is "/" plus the
    // letter, so "ab" gives buttons a (/a) and b (/b); an empty string gives a panel with no
    // buttons.
    for (const char* b = buttons; *b; ++b)
        xml += wxString::Format("<button label='%c' img='i' sid='/%c'/>", *b, *b);
    return xml + "</panel>";
}

wxString page(const char* label, const wxString& panels)
{
    // Every generated page carries a `ui` attribute, because pages without one are skipped by the
    // reader.
    return wxString::Format("<page ui='x' label='%s' img='p'>", label) + panels + "</page>";
}

} // namespace

// One merge case: `name` becomes the test's name, `ui` is the content placed inside `<ui>`, and
// `ribbon` is the expected `shape` text.
struct talMergeCase {
    const char* name;
    wxString ui;
    const char* ribbon;
};

// Joins the client UI fixture with gtest's value parameters, so each `talMergeCase` runs with a
// fresh fixture.
class talClientRibbonMergeTest : public talClientUITest, public ::testing::WithParamInterface<talMergeCase> {};

TEST_P(talClientRibbonMergeTest, SparsePanelsAndPagesAreMerged)
{
    // `GetParam()` is the current `talMergeCase`, and its content is wrapped in a `ui` element.
    const talClientUIPlan plan = read("<ui>" + GetParam().ui + "</ui>");
    EXPECT_EQ(shape(plan), GetParam().ribbon);
    // The message after `<<` is only evaluated when the expectation fails, so `front()` is reached
    // only when the log holds at least one line.
    EXPECT_TRUE(log().empty()) << log().texts().front();
}

// The cases show the merge rules. A one-button panel takes the buttons of the following panel,
// even the first panel of the next page, and keeps doing so while it holds one button. A one-panel
// page after the first page takes the panels of the next page. Panels without buttons and pages
// without panels are dropped, as are server panels and debug buttons outside debug mode. The
// lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, talClientRibbonMergeTest,
    ::testing::Values(
        talMergeCase{"OneButtonPanelTakesTheNextPanelsButtons",
                     page("A", panel("P1", "a") + panel("P2", "bc")), "A{P1:a b c}"},
        talMergeCase{"OnePanelPageTakesTheNextPagesPanels",
                     page("A", panel("A1", "ab") + panel("A2", "cd")) + page("B", panel("B1", "ef")) +
                         page("C", panel("C1", "gh") + panel("C2", "ij")) + page("D", panel("D1", "kl") + panel("D2", "mn")),
                     "A{A1:a b}{A2:c d} B{B1:e f}{C1:g h}{C2:i j} D{D1:k l}{D2:m n}"},
        talMergeCase{"TheFirstOnePanelPageIsNeverMerged",
                     page("A", panel("A1", "ab")) + page("B", panel("B1", "cd") + panel("B2", "ef")),
                     "A{A1:a b} B{B1:c d}{B2:e f}"},
        talMergeCase{"OneButtonPanelTakesTheFirstPanelOfTheNextPage",
                     page("A", panel("A1", "ab") + panel("A2", "c")) + page("B", panel("B1", "de") + panel("B2", "fg")),
                     "A{A1:a b}{A2:c d e} B{B2:f g}"},
        talMergeCase{"APageWhoseOnlyPanelWentBackKeepsAnEmptyPage",
                     page("A", panel("A1", "ab") + panel("A2", "c")) + page("B", panel("B1", "de")) +
                         page("C", panel("C1", "fg") + panel("C2", "hi")),
                     "A{A1:a b}{A2:c d e} B{C1:f g}{C2:h i}"},
        talMergeCase{"TheMergeRepeatsWhileTheReceiverHoldsOneButton",
                     page("A", panel("P1", "a") + panel("P2", "") + panel("P3", "bc") + panel("P4", "d")),
                     "A{P1:a b c}{P4:d}"},
        talMergeCase{"APanelWithoutButtonsGoesAndAPageWithoutPanelsToo",
                     page("A", panel("A1", "ab") + panel("A2", "")) + page("B", panel("B1", "")) +
                         page("C", panel("C1", "cd")),
                     "A{A1:a b} C{C1:c d}"},
        talMergeCase{"DebugButtonsOutsideDebugModeLeaveAnEmptyPanel",
                     page("A", "<panel label='A1'><button debug='true' label='a' img='i' sid='/a'/></panel>") +
                         page("B", panel("B1", "bc") + panel("B2", "de")),
                     "B{B1:b c}{B2:d e}"},
        talMergeCase{"ServerPanelsNeverShowOnline",
                     page("A", panel("A1", "ab") + panel("A2", "cd", "server='true'") + panel("A3", "ef")),
                     "A{A1:a b}{A3:e f}"},
        talMergeCase{"PagesWithoutTheUiAttributeAreSkipped",
                     "<page label='X' img='p'>" + panel("X1", "ab") + "</page>" + page("A", panel("A1", "cd")),
                     "A{A1:c d}"},
        talMergeCase{"ADropDownButtonCountsAsOneButtonAndItsChildrenShowNowhere",
                     page("A", "<panel label='A1'><dropButton label='d' img='i' sid='/d'>"
                               "<button label='x' img='i' sid='/x'/><button label='y' img='i' sid='/y'/>"
                               "</dropButton></panel>" +
                                   panel("A2", "ab")),
                     "A{A1:d* a b}"}),
    [](const ::testing::TestParamInfo<talMergeCase>& info) { return std::string(info.param.name); });

// Trace of the ids: Caisse 20001, Print 20002, Tickets 20003, Jour 20004, Mois 20005, Vide 20006,
// Stock 20007, Inventaire 20008. The debug button gets no id outside debug mode, and the `item`
// element gets none.
TEST_F(talClientUITest, IdsFrom20001WithDropDownButtonsBeforeTheirChildren)
{
    // With this entry the label "Print" shows as "Imprimer", both in the ribbon and in the map
    // entry.
    talTranslationMap["Print"] = "Imprimer";
    const talClientUIPlan plan = read(
        "<ui app='Caisse'>" +
        page("Ventes", "<panel label='Caisse' s_id='#caisse'>"
                       "<button label='Print' img='print' sid='PRINT'/>"
                       "<button debug='true' label='Debug' img='i' sid='DEBUG'/>"
                       "<dropButton label='Tickets' img='t' sid='/tickets'>"
                       "<button label='Jour' img='j' url='/tickets/jour'/>"
                       "<item label='Ignored' img='j' sid='/ignored'/>"
                       "<button label='Mois' img='m' sid=''/>"
                       "</dropButton>"
                       "<dropButton label='Vide' img='v'/>"
                       "</panel>"
                       "<panel label='Stock' url='/stock'><button label='Inventaire' img='inv' sid='/inventaire'/>"
                       "</panel>") +
        "</ui>");
    EXPECT_TRUE(plan.hasApp);
    EXPECT_EQ(plan.app, "Caisse");
    EXPECT_EQ(shape(plan), "Ventes{Caisse:Imprimer Tickets* Vide*}{Stock:Inventaire}");
    const talClientPanel& caisse = plan.pages.at(0).panels.at(0);
    EXPECT_EQ(caisse.id, 20001);
    // True for this panel, which has `s_id`; the panel without `s_id` in
    // `MissingAttributesAreLoggedInOrder` has it false.
    EXPECT_TRUE(caisse.extensionButton);
    std::vector<int> buttonIds;
    for (const talClientButton& button : caisse.buttons)
        buttonIds.push_back(button.id);
    // The drop-down buttons' children took 20004 and 20005 without showing.
    EXPECT_EQ(buttonIds, (std::vector<int>{20002, 20003, 20006}));
    EXPECT_EQ(plan.pages.at(0).panels.at(1).id, 20007);
    // The counter ends on the last id handed out, here Inventaire's.
    EXPECT_EQ(talNextButtonId, 20008);

    std::vector<wxString> entries;
    for (const talClientMapEntry& e : plan.entries)
        entries.push_back(wxString::Format("%d %s|%s", e.id, e.command, e.hasLabel ? e.label : wxString("-")));
    // Mois (20005, empty sid) and Vide (20006, neither sid nor url) have no entry. Panels have no
    // label ("-"), and Stock's entry takes its command from `url`.
    EXPECT_EQ(entries, (std::vector<wxString>{"20001 #caisse|-", "20002 PRINT|Imprimer", "20003 /tickets|Tickets",
                                              "20004 /tickets/jour|Jour", "20007 /stock|-",
                                              "20008 /inventaire|Inventaire"}));
    EXPECT_TRUE(log().empty()) << log().texts().front();

    // Read again while the ids are in use, the numbering goes on; once the
    // ribbon that had them gives them back, it starts over.
    talDebuging = true;
    const talClientUIPlan again = read("<ui>" + page("A", panel("A1", "ab")) + "</ui>");
    // `ids` still holds 20001 to 20008, so the next panel gets 20009.
    EXPECT_EQ(again.pages.at(0).panels.at(0).id, 20009);
    EXPECT_FALSE(again.hasApp);
    ids.release();
    // After `release()` the same description is numbered from 20001 again.
    EXPECT_EQ(read("<ui>" + page("A", panel("A1", "ab")) + "</ui>").pages.at(0).panels.at(0).id, 20001);
}

TEST_F(talClientUITest, DebugElementsInDebugMode)
{
    // In debug mode, pages, panels, buttons and drop-down buttons marked `debug='true'` all show.
    talDebuging = true;
    const talClientUIPlan plan = read(
        "<ui><page ui='x' debug='true' label='Dev' img='d'><panel debug='true' label='Outils'>"
        "<button debug='true' label='a' img='i' sid='/a'/><dropButton debug='true' label='b' img='i'/>"
        "</panel></page></ui>");
    EXPECT_EQ(shape(plan), "Dev{Outils:a b*}");
}

TEST_F(talClientUITest, MissingAttributesAreLoggedInOrder)
{
    const talClientUIPlan plan = read(
        "<ui><page ui='x'><panel><button sid='/a'/><button label='b'/>"
        "<dropButton sid='/d'/></panel></page></ui>");
    const std::vector<wxString> expected{
        "E362a Attribut label manquant sur une page",
        "E362b Attribut img manquant sur la page: ",
        "E362c Attribut label manquant sur un panel",
        "E362e Attribut label manquant sur un bouton",
        "E362f Attribut img manquant sur le bouton ",
        "E362f Attribut label manquant sur bouton id=/a",
        "E362f Attribut img manquant sur le bouton b",
        "E362h Attributs sid et url manquant sur le bouton label=b du panel  de la page ",
        "E362e Attribut label manquant sur un bouton",
        "E362f Attribut img manquant sur le bouton ",
        "E362f Attribut label manquant sur bouton id=/d",
    };
    // Errors come in element order. A button without label logs both an E362e and an E362f line,
    // and the button with neither sid nor url also gets E362h.
    EXPECT_EQ(log().texts(wxLOG_Error), expected);
    // Built all the same, with empty texts; the panel's image is "a".
    EXPECT_EQ(shape(plan), "{: b *}");
    // The panel has no image of its own, so it gets "a", the same name as the fallback image
    // `a.png`.
    EXPECT_EQ(plan.pages.at(0).panels.at(0).img, "a");
    EXPECT_FALSE(plan.pages.at(0).panels.at(0).extensionButton);
}

TEST_F(talClientUITest, LocatingTheUIElement)
{
    wxXmlDocument doc;
    // The `ui` under `other` is ignored and the first `main` has none. In the second `main`, the
    // first `ui` ("second") is taken, not "third".
    wxStringInputStream in("<r><main/><other><ui/></other><main><x/><ui app='second'/><ui app='third'/></main></r>");
    ASSERT_TRUE(doc.Load(in));
    const wxXmlNode* ui = talFindClientUINode(doc.GetRoot());
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->GetAttribute("app"), "second");
    EXPECT_TRUE(log().empty());

    const wxString noUi = "Erreur 5223:  Impossible de charger l'interface de l'application.";
    // A null root yields null and logs error 5223, the same error as a `main` without `ui`.
    EXPECT_EQ(talFindClientUINode(nullptr), nullptr);
    EXPECT_TRUE(log().has(noUi, wxLOG_Error));
    log().clear();
    wxStringInputStream other("<r><main><page/></main></r>");
    ASSERT_TRUE(doc.Load(other));
    EXPECT_EQ(talFindClientUINode(doc.GetRoot()), nullptr);
    EXPECT_TRUE(log().has(noUi, wxLOG_Error));

    // Pages all without `ui`: an empty ribbon.
    const talClientUIPlan empty = read("<ui><page label='A' img='a'>" + panel("P", "ab") + "</page></ui>");
    EXPECT_TRUE(empty.pages.empty());
    // No id was handed out, so the counter stays at 20000, one below the first id 20001.
    EXPECT_EQ(talNextButtonId, 20000);
}

TEST_F(talClientUITest, ImageNamesArePlainNames)
{
    const wxString img = talResourceDir() + "/img/";
    EXPECT_EQ(talClientImagePath("print"), img + "print.png");
    EXPECT_EQ(talFallbackImagePath(), img + "a.png");
    // Empty names, names with a slash, and names containing ".." anywhere all map to the fallback
    // image.
    for (const char* refused : {"", "../../etc/x", "/etc/passwd", "sub/print", "..", "a..b"})
        EXPECT_EQ(talClientImagePath(refused), img + "a.png") << refused;
    // The fallback must exist on disk, since every refused name resolves to it.
    EXPECT_TRUE(wxFileName::FileExists(talFallbackImagePath()));
}

TEST_F(talClientUITest, ADescriptionOfTooManyItemsIsNotRead)
{
    // Pages, panels, buttons, drop-down buttons and their buttons all count.
    auto description = [](size_t buttons) {
        // Besides the loop's buttons, the page, panel, drop-down button and its child button make
        // four items.
        wxString xml = "<ui><page ui='x' label='A' img='a'><panel label='P'>"
                       "<dropButton label='d' img='i'><button label='c' img='i' sid='/c'/></dropButton>";
        for (size_t i = 0; i < buttons; ++i)
            xml += "<button label='b' img='i' sid='/b'/>";
        return xml + "</panel></page></ui>";
    };
    // With limit − 4 buttons the count is exactly the limit and is accepted; with limit − 3 it is
    // one over and is refused.
    for (size_t buttons : {talClientUIItemLimit - 4, talClientUIItemLimit - 3}) {
        wxXmlDocument doc;
        wxStringInputStream in(description(buttons));
        ASSERT_TRUE(doc.Load(in));
        log().clear();
        const bool within = buttons + 4 <= talClientUIItemLimit;
        EXPECT_EQ(talClientUIWithinLimit(doc.GetRoot()), within) << buttons;
        // The error is logged only when the description is refused.
        EXPECT_EQ(log().has(wxString::FromUTF8("La description de l'interface compte plus de 2000 pages, panneaux et "
                                               "boutons : elle n'est pas lue."),
                            wxLOG_Error),
                  !within);
    }
}
