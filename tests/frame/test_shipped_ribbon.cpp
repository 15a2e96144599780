// The ribbon shipped in the catalogue against the main window's dispatcher: every
// command the user can use is offered, every offered command is known, with its
// picture and French label.
#include <set>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "frame/talCommandTable.h"
#include "ribbon/talUIDescription.h"
#include "talTestEnv.h"

namespace {

// The commands of the dispatcher that no button offers: functions that do
// nothing or are not available, and those reached by fixed ids only.
// "CONTEXT_UPDATE" is the period toolbar's "Actualiser" button; "UNDO" and
// "REDO" are Ctrl+Z and Ctrl+Y, which say there is no undo.
const std::set<wxString> kNotOffered = {"DEV",       "IMMO",     "SETUP_EVENTS", "SUPPORT",        "wxID_HELP",
                                        "VIEW_JRN", "CONTROL",  "CONTEXT_UPDATE", "UNDO", "REDO"};
// The same action as "PRINT", offered in the print drop-down's menu.
const wxString kMenuOnly = "PRINTING";
// Developer tools, offered in debug mode only.
const std::set<wxString> kDebugOnly = {"PEUPLER", "EPROUVER", "PUT_INSTANCE", "SOURCE", "EDIT_HTML_ON", "EDIT_HTML_OFF"};

struct talShippedUI {
    std::set<wxString> ribbonCommands;   // commands of ribbon buttons
    std::set<wxString> menuCommands;     // commands of drop-down sub-buttons
    std::set<wxString> images;
    std::vector<wxString> translatedLabels;   // pages, panels, buttons
};

talShippedUI readShippedUI(talSIdMap& commands, talSIdMap& labels)
{
    wxXmlDocument config;
    EXPECT_TRUE(config.Load(talTestSourceDir() + "/share/config.xml"));
    const talUIDescription ui = talUIDescription::read(talUIDescription::findUINode(config), commands, labels);
    talShippedUI shipped;
    for (const auto& page : ui.pages) {
        shipped.images.insert(page.img);
        shipped.translatedLabels.push_back(page.label);
        for (const auto& panel : page.panels) {
            shipped.images.insert(panel.img);
            shipped.translatedLabels.push_back(panel.label);
            for (const auto& button : panel.buttons) {
                shipped.ribbonCommands.insert(button.command);
                shipped.images.insert(button.img);
                shipped.translatedLabels.push_back(button.label);
                for (const auto& sub : button.subButtons) {
                    shipped.images.insert(sub.img);
                    shipped.menuCommands.insert(sub.command);
                }
            }
        }
    }
    return shipped;
}

class talShippedRibbonTest : public talTestFixture {
protected:
    talSIdMap commands;
    talSIdMap labels;
};

}   // namespace

TEST_F(talShippedRibbonTest, ShippedRibbonOffersEveryCommandTheUserCanUse)
{
    updateTranslations();
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug" : "normal");
        talDebuging = debug;
        commands.clear();
        labels.clear();
        const talShippedUI shipped = readShippedUI(commands, labels);
        EXPECT_TRUE(log().empty()) << log().texts().front();
        for (const auto& row : talCommandTable::rows()) {
            const wxString keyword = row.keyword;
            const bool expected = !kNotOffered.count(keyword) && (debug || !kDebugOnly.count(keyword));
            const auto& offeredIn = keyword == kMenuOnly ? shipped.menuCommands : shipped.ribbonCommands;
            EXPECT_EQ(offeredIn.count(keyword), expected ? 1u : 0u) << keyword;
        }
        // Every command of the description is one the dispatcher knows.
        for (const auto& [id, command] : commands)
            EXPECT_NE(talCommandTable::find(command), nullptr) << command;
        for (const wxString& image : shipped.images)
            EXPECT_TRUE(wxFileName::FileExists(talImagePath(image))) << image;
        // French labels come from the translation table.
        for (const wxString& label : shipped.translatedLabels)
            EXPECT_FALSE(talTranslationMap[label].empty()) << label;
    }
}
