#include "online/talClientUI.h"

#include <wx/log.h>
#include <wx/xml/xml.h>

#include "core/talGlobals.h"
#include "core/talTranslate.h"
#include "ribbon/talRibbonLabel.h"
#include "ribbon/talUIDescription.h"

namespace {

bool isElement(const wxXmlNode* node, const char* name)
{
    return node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == name;
}

bool isSkippedForDebug(const wxXmlNode* node)
{
    return node->GetAttribute("debug", "") == "true" && !talDebuging;
}

// The label of an element as the ribbon shows it; false without one.
bool readLabel(const wxXmlNode* node, wxString& label)
{
    const bool hasLabel = node->GetAttribute("label", &label);
    label = talRibbonLabel(label);
    return hasLabel;
}

// The label and image of a button or drop-down button; false without a label.
bool readLabelAndImage(const wxXmlNode* node, wxString& label, wxString& img)
{
    const bool hasLabel = readLabel(node, label);
    if (!hasLabel)
        wxLogError("%s", "E362e Attribut label manquant sur un bouton");
    if (!node->GetAttribute("img", &img))
        wxLogError("%s", "E362f Attribut img manquant sur le bouton " + label);
    return hasLabel;
}

// Where a panel's buttons go: a ribbon panel of the plan, by position.
struct talPanelRef {
    size_t page = 0;
    size_t panel = 0;
};

class talClientUIReader {
public:
    talClientUIReader(talClientUIPlan& plan, talButtonIds& ids)
        : m_plan(plan)
        , m_ids(ids)
    {
    }

    void readPage(const wxXmlNode* node);

private:
    void readPanel(const wxXmlNode* node, const wxString& pageLabel, size_t pageIndex, int& panelCount,
                   talClientMenu& menu);
    bool loadButton(const wxXmlNode* node, const wxString& panelLabel, const wxString& pageLabel,
                    std::vector<talClientButton>* bar, std::vector<talClientMenuItem>* menu);
    bool loadDropButton(const wxXmlNode* node, const wxString& panelLabel, const wxString& pageLabel,
                        std::vector<talClientButton>* bar);
    talClientPanel& panelAt(const talPanelRef& ref) { return m_plan.pages[ref.page].panels[ref.panel]; }

    talClientUIPlan& m_plan;
    talButtonIds& m_ids;
    bool m_hasPendingPage = false;
    size_t m_pendingPage = 0;
    bool m_hasPendingPanel = false;
    talPanelRef m_pendingPanel;
};

bool talClientUIReader::loadButton(const wxXmlNode* node, const wxString& panelLabel, const wxString& pageLabel,
                                   std::vector<talClientButton>* bar, std::vector<talClientMenuItem>* menu)
{
    const int id = isSkippedForDebug(node) ? 0 : m_ids.take();
    if (!id)
        return false;
    wxString label, img, command;
    const bool hasLabel = readLabelAndImage(node, label, img);
    if (!node->GetAttribute("sid", &command) && !node->GetAttribute("url", &command))
        wxLogError("%s", "E362h Attributs sid et url manquant sur le bouton label=" + label + " du panel " +
                             panelLabel + " de la page " + pageLabel);
    if (!hasLabel)
        wxLogError("%s", "E362f Attribut label manquant sur bouton id=" + command);
    const wxString shown = talXTranslate(label);
    if (menu)
        menu->push_back({id, shown, img});
    if (!command.empty())
        m_plan.entries.push_back({id, command, true, shown});
    if (!bar)
        return false;
    bar->push_back({id, shown, img, false});
    return true;
}

bool talClientUIReader::loadDropButton(const wxXmlNode* node, const wxString& panelLabel, const wxString& pageLabel,
                                       std::vector<talClientButton>* bar)
{
    const int id = isSkippedForDebug(node) ? 0 : m_ids.take();
    if (!id)
        return false;
    wxString label, img, command;
    const bool hasLabel = readLabelAndImage(node, label, img);
    node->GetAttribute("sid", &command);
    if (!hasLabel)
        wxLogError("%s", "E362f Attribut label manquant sur bouton id=" + command);
    const wxString shown = talXTranslate(label);
    if (!command.empty())
        m_plan.entries.push_back({id, command, true, shown});
    if (bar)
        bar->push_back({id, shown, img, true});
    // The children take ids and map entries; they show nowhere.
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (isElement(child, "button"))
            loadButton(child, panelLabel, pageLabel, nullptr, nullptr);
    }
    return true;
}

void talClientUIReader::readPanel(const wxXmlNode* node, const wxString& pageLabel, size_t pageIndex,
                                  int& panelCount, talClientMenu& menu)
{
    if (isSkippedForDebug(node) || (node->GetAttribute("server", "") == "true" && !talIsServerMachine))
        return;
    wxString label;
    if (!readLabel(node, label))
        wxLogError("%s", "E362c Attribut label manquant sur un panel");
    const wxString img = node->GetAttribute("img", "a");
    talClientSubMenu subMenu{label, talXTranslate(label), {}};

    const int id = m_ids.take();
    if (!id)
        return;
    wxString command;
    if (!node->GetAttribute("s_id", &command))
        node->GetAttribute("url", &command);
    if (!command.empty())
        m_plan.entries.push_back({id, command, false, wxString()});

    // A panel left with a single button takes in the buttons of the next one.
    talPanelRef target;
    int buttonCount;
    const bool merged = m_hasPendingPanel;
    if (merged) {
        target = m_pendingPanel;
        buttonCount = 1;
    } else {
        std::vector<talClientPanel>& panels = m_plan.pages[pageIndex].panels;
        panels.push_back({id, talXTranslate(label), img, !command.empty(), {}});
        target = {pageIndex, panels.size() - 1};
        buttonCount = 0;
    }
    ++panelCount;

    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (isElement(child, "button")) {
            if (loadButton(child, label, pageLabel, &panelAt(target).buttons, &subMenu.items))
                ++buttonCount;
        } else if (isElement(child, "dropButton")) {
            if (loadDropButton(child, label, pageLabel, &panelAt(target).buttons))
                ++buttonCount;
        }
    }
    if (buttonCount == 0) {
        m_plan.pages[target.page].panels.erase(m_plan.pages[target.page].panels.begin() + target.panel);
        --panelCount;
    }
    m_hasPendingPanel = buttonCount == 1;
    m_pendingPanel = target;
    menu.subMenus.push_back(std::move(subMenu));
}

void talClientUIReader::readPage(const wxXmlNode* node)
{
    if (isSkippedForDebug(node) || !node->HasAttribute("ui"))
        return;
    wxString label, img;
    if (!readLabel(node, label))
        wxLogError("%s", "E362a Attribut label manquant sur une page");
    if (!node->GetAttribute("img", &img))
        wxLogError("%s", "E362b Attribut img manquant sur la page: " + label);
    talClientMenu menu{talXTranslate(label), {}};

    // A page left with a single panel takes in the panels of the next one.
    size_t pageIndex;
    int panelCount;
    if (m_hasPendingPage) {
        pageIndex = m_pendingPage;
        panelCount = 1;
    } else {
        m_plan.pages.push_back({talXTranslate(label), img, {}});
        pageIndex = m_plan.pages.size() - 1;
        panelCount = 0;
    }
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (isElement(child, "panel"))
            readPanel(child, label, pageIndex, panelCount, menu);
    }
    if (panelCount == 0)
        m_plan.pages.erase(m_plan.pages.begin() + pageIndex);
    m_hasPendingPage = panelCount == 1 && m_plan.pages.size() > 1;
    m_pendingPage = pageIndex;
    m_plan.menus.push_back(std::move(menu));
}

} // namespace

talClientUIPlan talClientUIPlan::read(const wxXmlNode* ui, talButtonIds& ids)
{
    talClientUIPlan plan;
    plan.hasApp = ui->GetAttribute("app", &plan.app);
    talClientUIReader reader(plan, ids);
    for (const wxXmlNode* node = ui->GetChildren(); node; node = node->GetNext()) {
        if (isElement(node, "page"))
            reader.readPage(node);
    }
    return plan;
}

bool talClientUIWithinLimit(const wxXmlNode* ui)
{
    // The elements the reader walks: pages, their panels, the panels' buttons
    // and drop-down buttons, and the buttons of these.
    size_t count = 0;
    for (const wxXmlNode* page = ui->GetChildren(); page; page = page->GetNext()) {
        if (!isElement(page, "page"))
            continue;
        ++count;
        for (const wxXmlNode* panel = page->GetChildren(); panel; panel = panel->GetNext()) {
            if (!isElement(panel, "panel"))
                continue;
            ++count;
            for (const wxXmlNode* button = panel->GetChildren(); button; button = button->GetNext()) {
                if (!isElement(button, "button") && !isElement(button, "dropButton"))
                    continue;
                ++count;
                for (const wxXmlNode* child = button->GetChildren(); child; child = child->GetNext())
                    count += isElement(child, "button") ? 1 : 0;
            }
        }
    }
    if (count <= talClientUIItemLimit)
        return true;
    wxLogError(wxString::FromUTF8("La description de l'interface compte plus de %zu pages, panneaux et boutons : "
                                  "elle n'est pas lue."),
               talClientUIItemLimit);
    return false;
}

const wxXmlNode* talFindClientUINode(const wxXmlNode* root)
{
    for (const wxXmlNode* main = root ? root->GetChildren() : nullptr; main; main = main->GetNext()) {
        if (!isElement(main, "main"))
            continue;
        for (const wxXmlNode* child = main->GetChildren(); child; child = child->GetNext()) {
            if (isElement(child, "ui"))
                return child;
        }
    }
    wxLogError("%s", "Erreur 5223:  Impossible de charger l'interface de l'application.");
    return nullptr;
}

wxString talFallbackImagePath()
{
    return talImagePath("a");
}

wxString talClientImagePath(const wxString& name)
{
    if (name.empty() || name.Contains("/") || name.Contains(".."))
        return talFallbackImagePath();
    return talImagePath(name);
}
