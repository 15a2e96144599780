/*
 * Reads the ribbon description of the configuration XML into pages, panels and buttons. findUINode
 * finds the ui element under a main element of the root. read walks its page children through a
 * reader that keeps the current page label, panel label and panel query text as it descends. Each
 * panel, button and sub-button takes an id from the rules' takeId or the program-wide counter, and
 * each non-empty command goes to the rules' enter callback, which the map form of read uses to
 * fill both maps. Missing attributes are logged with E codes but do not stop the read.
 */
#include "ribbon/talUIDescription.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"

namespace {

bool isElement(const wxXmlNode* node, const char* name)
{
    return node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == name;
}

bool isSkippedForDebug(const wxXmlNode* node)
{
    // Only the exact value "true" counts; any other value keeps the element.
    return node->GetAttribute("debug", "") == "true" && !talDebuging;
}

wxString appendQuery(const wxString& command, const wxString& append)
{
    if (append.empty())
        return command;
    // Joins with "&" when the command already has a query, else "?": "a.htm?x=1" with "y=2" gives
    // "a.htm?x=1&y=2".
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

class talUIReader {
public:
    explicit talUIReader(const talUIReadRules& rules)
        : m_rules(rules)
    {
    }

    bool readPage(const wxXmlNode* node, talUIPage& page);

private:
    int takeId() const
    {
        // Without a takeId rule the shared counter is advanced directly and gives no 0, so only a
        // rule can refuse an id.
        return m_rules.takeId ? m_rules.takeId() : static_cast<int>(++talNextButtonId);
    }
    bool readLabel(const wxXmlNode* node, wxString& label) const
    {
        // The shaping rule runs even when the attribute is absent, on an empty label; the result
        // tells only whether the attribute was there.
        const bool hasLabel = node->GetAttribute("label", &label);
        if (m_rules.shapeLabel)
            label = m_rules.shapeLabel(label);
        return hasLabel;
    }
    void enter(int id, const wxString& command, const wxString* label) const
    {
        // An element with an empty command keeps its id but gets no map entry.
        if (!command.empty() && m_rules.enter)
            m_rules.enter(id, command, label);
    }
    bool readPanel(const wxXmlNode* node, talUIPanel& panel);
    bool readButton(const wxXmlNode* node, talUIButton& button);
    bool readSubButton(const wxXmlNode* node, talUIButton& sub);
    void readButtonAttributes(const wxXmlNode* node, bool sub, talUIButton& button);

    // Held by reference, so the rules must outlive the reader, as they do inside read.
    const talUIReadRules& m_rules;
    // These three are set by readPage and readPanel before their children are read, so messages
    // and url commands see the enclosing labels and query text.
    wxString m_pageLabel;
    wxString m_panelLabel;
    wxString m_append;
};

// Reads the attributes of a button or sub-button in the order their messages
// are logged, then enters its command and translated label.
void talUIReader::readButtonAttributes(const wxXmlNode* node, bool sub, talUIButton& button)
{
    const wxString kind = sub ? "sous bouton" : "bouton";
    const bool hasLabel = readLabel(node, button.label);
    if (!hasLabel)
        wxLogError("%s", sub ? "E363e Attribut label manquant sur un sous bouton"
                             : "E362e Attribut label manquant sur un bouton");
    if (sub)
        node->GetAttribute("help", &button.help);
    if (!node->GetAttribute("img", &button.img))
        wxLogError("%s", "E362f Attribut img manquant sur le bouton " + button.label);
    bool found = true;
    // With the dropButtonSidOnly rule a drop button reads only sid: found stays true, and a
    // missing sid gives an empty command with no E362h message.
    if (button.dropButton && m_rules.dropButtonSidOnly)
        node->GetAttribute("sid", &button.command);
    else
        button.command = readButtonCommand(node, m_append, found);
    if (!found)
        wxLogError("%s", "E362h Attributs sid et url manquant sur le " + kind + " label=" + button.label +
                             " du panel " + m_panelLabel + " de la page " + m_pageLabel);
    // A missing label is logged a second time here, with the command, so the element can be
    // located.
    if (!hasLabel)
        wxLogError("%s", "E362f Attribut label manquant sur " + kind + " id=" + button.command);
    if (button.command.empty())
        return;
    // The label map gets the translated label, while the button keeps the label as read.
    const wxString shown = talXTranslate(button.label);
    enter(button.id, button.command, &shown);
}

bool talUIReader::readSubButton(const wxXmlNode* node, talUIButton& sub)
{
    // The id is taken before the attributes are read, so a sub-button without a command still uses
    // one.
    sub.id = takeId();
    if (!sub.id)
        return false;
    readButtonAttributes(node, true, sub);
    return true;
}

// False when the element is left out: debug="true" outside debug mode, or no
// id left.
bool talUIReader::readButton(const wxXmlNode* node, talUIButton& button)
{
    if (isSkippedForDebug(node))
        return false;
    button.dropButton = node->GetName() == "dropButton";
    // Without childrenAsButtons, each child node is read as a sub-button with no element test, and
    // the children take their ids before the drop button takes its own.
    if (button.dropButton && !m_rules.childrenAsButtons) {
        for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
            talUIButton sub;
            if (readSubButton(child, sub))
                button.subButtons.push_back(sub);
        }
    }
    // In the other cases the button takes its id before its children: a drop button with two
    // button children gets n, and its children n+1 and n+2.
    button.id = takeId();
    if (!button.id)
        return false;
    readButtonAttributes(node, false, button);
    // With childrenAsButtons only button elements count, each read as a full button, so a debug
    // child is skipped and a nested dropButton is ignored.
    if (button.dropButton && m_rules.childrenAsButtons) {
        for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
            talUIButton sub;
            if (isElement(child, "button") && readButton(child, sub))
                button.subButtons.push_back(sub);
        }
    }
    return true;
}

bool talUIReader::readPanel(const wxXmlNode* node, talUIPanel& panel)
{
    // The server rule applies only to shell additions, dropping a server panel on a machine that
    // is not the server.
    if (isSkippedForDebug(node) ||
        (m_rules.shellAdditions && node->GetAttribute("server", "") == "true" && !talIsServerMachine))
        return false;
    if (!readLabel(node, panel.label))
        wxLogError("%s", "E362c Attribut label manquant sur un panel");
    // A panel without img gets "a" instead of an error.
    panel.img = node->GetAttribute("img", "a");
    m_panelLabel = panel.label;
    // The query text is reset for each panel, so one panel's query never reaches the next.
    m_append = m_rules.readAppend ? node->GetAttribute("append", "") : wxString();
    panel.id = takeId();
    if (!panel.id)
        return false;
    wxString command;
    // A panel reads s_id first, then url, and either one gets the panel's query text.
    if (!node->GetAttribute("s_id", &command))
        node->GetAttribute("url", &command);
    if (!command.empty())
        panel.command = appendQuery(command, m_append);
    // A panel enters its command with no label.
    enter(panel.id, panel.command, nullptr);
    panel.useToolBar = node->GetAttribute("useToolBar", "") == "true";
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        talUIButton button;
        if ((isElement(child, "button") || isElement(child, "dropButton")) && readButton(child, button))
            panel.buttons.push_back(std::move(button));
    }
    return true;
}

bool talUIReader::readPage(const wxXmlNode* node, talUIPage& page)
{
    // For shell additions a page needs a ui attribute and obeys debug; otherwise every page
    // element is read.
    if (m_rules.shellAdditions && (isSkippedForDebug(node) || !node->HasAttribute("ui")))
        return false;
    if (!readLabel(node, page.label))
        wxLogError("%s", "E362a Attribut label manquant sur une page");
    if (!node->GetAttribute("img", &page.img))
        wxLogError("%s", "E362b Attribut img manquant sur la page: " + page.label);
    m_pageLabel = page.label;
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        talUIPanel panel;
        if (isElement(child, "panel") && readPanel(child, panel))
            page.panels.push_back(std::move(panel));
    }
    return true;
}

}   // namespace

wxXmlNode* talUIDescription::findUINode(const wxXmlDocument& config)
{
    if (!config.IsOk())
        return nullptr;
    if (const wxXmlNode* root = config.GetRoot()) {
        for (const wxXmlNode* main = root->GetChildren(); main; main = main->GetNext()) {
            // Takes the first ui child of the first main element that has one; a main without ui
            // does not end the search.
            if (main->GetType() != wxXML_ELEMENT_NODE || main->GetName() != "main")
                continue;
            for (wxXmlNode* child = main->GetChildren(); child; child = child->GetNext()) {
                if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == "ui")
                    return child;
            }
        }
    }
    // Logged when the document loaded but no main element holds a ui element; a document that
    // failed to load returns null with no message.
    wxLogError("%s", "E424a Configuration XML invalide");
    return nullptr;
}

talUIDescription talUIDescription::read(const wxXmlNode* ui, talSIdMap& commands, talSIdMap& labels)
{
    talUIReadRules rules;
    // The maps are captured by reference and filled before read returns; a repeated id overwrites
    // its earlier entry.
    rules.enter = [&commands, &labels](int id, const wxString& command, const wxString* label) {
        commands[id] = command;
        if (label)
            labels[id] = *label;
    };
    return read(ui, rules);
}

talUIDescription talUIDescription::read(const wxXmlNode* ui, const talUIReadRules& rules)
{
    talUIDescription description;
    if (!ui) {
        // A null node gives an empty description after the log, which callers cannot tell apart
        // from a ui with no pages.
        wxLogError("%s", L"E361 Noeud UI non initialisé");
        return description;
    }
    talUIReader reader(rules);
    for (const wxXmlNode* node = ui->GetChildren(); node; node = node->GetNext()) {
        talUIPage page;
        if (isElement(node, "page") && reader.readPage(node, page))
            description.pages.push_back(std::move(page));
    }
    return description;
}

wxString talImagePath(const wxString& name)
{
    const wxString sep = wxFileName::GetPathSeparator();
    // Joins the resource folder, "img" and the name with the platform separator and adds ".png";
    // "save" gives the resource folder followed by img/save.png.
    return talResourceDir() + sep + "img" + sep + name + ".png";
}
