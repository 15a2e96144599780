#include "online/talClientUI.h"

#include <wx/log.h>
#include <wx/xml/xml.h>

#include "core/talTranslate.h"
#include "online/talClientXml.h"
#include "ribbon/talRibbonLabel.h"
#include "ribbon/talUIDescription.h"

namespace {

bool isElement(const wxXmlNode* node, const char* name)
{
    return node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == name;
}

// Lays the pages read out as the window shows them: a panel left with a single
// button takes in the buttons of the next one, a page left with a single panel
// the panels of the next one; panels and pages left empty go.
class talClientUIMerge {
public:
    explicit talClientUIMerge(talClientUIPlan& plan)
        : m_plan(plan)
    {
    }

    void addPage(const talUIPage& page);

private:
    // Where a panel's buttons go: a ribbon panel of the plan, by position.
    struct talPanelRef {
        size_t page = 0;
        size_t panel = 0;
    };

    void addPanel(const talUIPanel& panel, size_t pageIndex, int& panelCount);
    talClientPanel& panelAt(const talPanelRef& ref) { return m_plan.pages[ref.page].panels[ref.panel]; }

    talClientUIPlan& m_plan;
    bool m_hasPendingPage = false;
    size_t m_pendingPage = 0;
    bool m_hasPendingPanel = false;
    talPanelRef m_pendingPanel;
};

void talClientUIMerge::addPanel(const talUIPanel& panel, size_t pageIndex, int& panelCount)
{
    // A panel left with a single button takes in the buttons of the next one.
    talPanelRef target;
    int buttonCount;
    if (m_hasPendingPanel) {
        target = m_pendingPanel;
        buttonCount = 1;
    } else {
        std::vector<talClientPanel>& panels = m_plan.pages[pageIndex].panels;
        panels.push_back({panel.id, talXTranslate(panel.label), panel.img, !panel.command.empty(), {}});
        target = {pageIndex, panels.size() - 1};
        buttonCount = 0;
    }
    ++panelCount;

    // Drop-down buttons' children show nowhere.
    for (const talUIButton& button : panel.buttons) {
        panelAt(target).buttons.push_back({button.id, talXTranslate(button.label), button.img, button.dropButton});
        ++buttonCount;
    }
    if (buttonCount == 0) {
        m_plan.pages[target.page].panels.erase(m_plan.pages[target.page].panels.begin() + target.panel);
        --panelCount;
    }
    m_hasPendingPanel = buttonCount == 1;
    m_pendingPanel = target;
}

void talClientUIMerge::addPage(const talUIPage& page)
{
    // A page left with a single panel takes in the panels of the next one.
    size_t pageIndex;
    int panelCount;
    if (m_hasPendingPage) {
        pageIndex = m_pendingPage;
        panelCount = 1;
    } else {
        m_plan.pages.push_back({talXTranslate(page.label), page.img, {}});
        pageIndex = m_plan.pages.size() - 1;
        panelCount = 0;
    }
    for (const talUIPanel& panel : page.panels)
        addPanel(panel, pageIndex, panelCount);
    if (panelCount == 0)
        m_plan.pages.erase(m_plan.pages.begin() + pageIndex);
    m_hasPendingPage = panelCount == 1 && m_plan.pages.size() > 1;
    m_pendingPage = pageIndex;
}

} // namespace

talClientUIPlan talClientUIPlan::read(const wxXmlNode* ui, talButtonIds& ids)
{
    talClientUIPlan plan;
    plan.hasApp = ui->GetAttribute("app", &plan.app);
    talUIReadRules rules;
    rules.takeId = [&ids] { return ids.take(); };
    rules.enter = [&plan](int id, const wxString& command, const wxString* label) {
        plan.entries.push_back({id, command, label != nullptr, label ? *label : wxString()});
    };
    rules.shapeLabel = talRibbonLabel;
    rules.shellAdditions = true;
    rules.readAppend = false;
    rules.dropButtonSidOnly = true;
    rules.childrenAsButtons = true;
    talClientUIMerge merge(plan);
    for (const talUIPage& page : talUIDescription::read(ui, rules).pages)
        merge.addPage(page);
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

bool talIsClientDescription(const wxString& text)
{
    const wxLogNull quiet;
    wxXmlDocument doc;
    if (text.empty() || !talReadClientXml(text, doc, false))
        return false;
    const wxXmlNode* ui = talFindClientUINode(doc.GetRoot());
    return ui && talClientUIWithinLimit(ui);
}
