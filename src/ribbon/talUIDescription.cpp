#include "ribbon/talUIDescription.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"

namespace {

bool isSkippedForDebug(const wxXmlNode* node)
{
    return node->GetAttribute("debug", "") == "true" && !talDebuging;
}

int nextId()
{
    return static_cast<int>(++talNextButtonId);
}

wxString appendQuery(const wxString& command, const wxString& append)
{
    if (append.empty())
        return command;
    return command + (command.Contains("?") ? "&" : "?") + append;
}

// The command of a button or sub-button: `sid` as written, else `url` with the
// panel's query text. Sets `found` to false when neither is present.
wxString readButtonCommand(const wxXmlNode* node, const wxString& append, bool& found)
{
    wxString value;
    found = true;
    if (node->GetAttribute("sid", &value))
        return value;
    if (node->GetAttribute("url", &value))
        return appendQuery(value, append);
    found = false;
    return wxString();
}

struct talUIContext {
    wxString pageLabel;
    wxString panelLabel;
    wxString append;
    talSIdMap* commands;
    talSIdMap* labels;
};

// Reads the attributes of a button or sub-button in the order their messages
// are logged, then maps its command and translated label.
void readButtonAttributes(const wxXmlNode* node, const talUIContext& ctx, bool sub, talUIButton& button)
{
    const wxString kind = sub ? "sous bouton" : "bouton";
    const bool hasLabel = node->GetAttribute("label", &button.label);
    if (!hasLabel)
        wxLogError("%s", sub ? "E363e Attribut label manquant sur un sous bouton"
                             : "E362e Attribut label manquant sur un bouton");
    if (sub)
        node->GetAttribute("help", &button.help);
    if (!node->GetAttribute("img", &button.img))
        wxLogError("%s", "E362f Attribut img manquant sur le bouton " + button.label);
    bool found = false;
    button.command = readButtonCommand(node, ctx.append, found);
    if (!found)
        wxLogError("%s", "E362h Attributs sid et url manquant sur le " + kind + " label=" + button.label +
                             " du panel " + ctx.panelLabel + " de la page " + ctx.pageLabel);
    if (!hasLabel)
        wxLogError("%s", "E362f Attribut label manquant sur " + kind + " id=" + button.command);
    if (button.command.empty())
        return;
    (*ctx.commands)[button.id] = button.command;
    (*ctx.labels)[button.id] = talXTranslate(button.label);
}

talUIButton readButton(const wxXmlNode* node, const talUIContext& ctx)
{
    talUIButton button;
    button.dropButton = node->GetName() == "dropButton";
    if (button.dropButton) {
        // Every child node is a sub-button, whatever its kind.
        for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
            talUIButton sub;
            sub.id = nextId();
            readButtonAttributes(child, ctx, true, sub);
            button.subButtons.push_back(sub);
        }
    }
    button.id = nextId();
    readButtonAttributes(node, ctx, false, button);
    return button;
}

talUIPanel readPanel(const wxXmlNode* node, talUIContext& ctx)
{
    talUIPanel panel;
    if (!node->GetAttribute("label", &panel.label))
        wxLogError("%s", "E362c Attribut label manquant sur un panel");
    panel.img = node->GetAttribute("img", "a");
    ctx.panelLabel = panel.label;
    ctx.append = node->GetAttribute("append", "");
    panel.id = nextId();
    wxString command;
    if (!node->GetAttribute("s_id", &command))
        node->GetAttribute("url", &command);
    if (!command.empty()) {
        panel.command = appendQuery(command, ctx.append);
        (*ctx.commands)[panel.id] = panel.command;
    }
    panel.useToolBar = node->GetAttribute("useToolBar", "") == "true";
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        if (child->GetName() != "button" && child->GetName() != "dropButton")
            continue;
        if (isSkippedForDebug(child))
            continue;
        panel.buttons.push_back(readButton(child, ctx));
    }
    return panel;
}

}   // namespace

wxXmlNode* talUIDescription::findUINode(const wxXmlDocument& config)
{
    if (!config.IsOk())
        return nullptr;
    if (const wxXmlNode* root = config.GetRoot()) {
        for (const wxXmlNode* main = root->GetChildren(); main; main = main->GetNext()) {
            if (main->GetType() != wxXML_ELEMENT_NODE || main->GetName() != "main")
                continue;
            for (wxXmlNode* child = main->GetChildren(); child; child = child->GetNext()) {
                if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == "ui")
                    return child;
            }
        }
    }
    wxLogError("%s", "E424a Configuration XML invalide");
    return nullptr;
}

talUIDescription talUIDescription::read(const wxXmlNode* ui, talSIdMap& commands, talSIdMap& labels)
{
    talUIDescription description;
    if (!ui) {
        wxLogError("%s", L"E361 Noeud UI non initialisé");
        return description;
    }
    talUIContext ctx{wxString(), wxString(), wxString(), &commands, &labels};
    for (const wxXmlNode* node = ui->GetChildren(); node; node = node->GetNext()) {
        if (node->GetType() != wxXML_ELEMENT_NODE || node->GetName() != "page")
            continue;
        talUIPage page;
        if (!node->GetAttribute("label", &page.label))
            wxLogError("%s", "E362a Attribut label manquant sur une page");
        if (!node->GetAttribute("img", &page.img))
            wxLogError("%s", "E362b Attribut img manquant sur la page: " + page.label);
        ctx.pageLabel = page.label;
        for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
            if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != "panel")
                continue;
            if (isSkippedForDebug(child))
                continue;
            page.panels.push_back(readPanel(child, ctx));
        }
        description.pages.push_back(std::move(page));
    }
    return description;
}

wxString talImagePath(const wxString& name)
{
    const wxString sep = wxFileName::GetPathSeparator();
    return talResourceDir() + sep + "img" + sep + name + ".png";
}
