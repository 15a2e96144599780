/*
 * Fills a tree control with the chart of accounts. talCreateAccountsTree clears the tree, adds a
 * title item whose data points at the chart element, then calls talBuildTree on each top-level
 * "compt" child. talBuildTree appends one item for its node and recurses into each of that node's
 * children. Each item receives a new talAccountData for its element.
 */
#include "chart/ui/talAccountTree.h"

#include <wx/log.h>
#include <wx/translation.h>
#include <wx/xml/xml.h>

#include "chart/ui/talAccountData.h"
#include "chart/ui/talTreeCtrlBase.h"
#include "core/talGlobals.h"
#include "core/talTranslate.h"

namespace {

// The French text is the lookup key in the translation catalogue, so it must match the catalogue
// entry exactly.
void logError(const char* utf8)
{
    wxLogError("%s", wxGetTranslation(wxString::FromUTF8(utf8)));
}

}  // namespace

void talCreateAccountsTree(talTreeCtrlBase* tree, wxXmlNode* chart, wxImageList* images)
{
    if (!tree) {
        logError("Erreur n°28b: Arborescence invalide");
        return;
    }
    tree->deleteAllItems();
    tree->setImageList(images);
    // The title item's data points at the chart element but has its copied title cleared, so
    // getName on the title item returns an empty string.
    auto* titleData = new talAccountData(chart);
    titleData->setName(wxString());
    const talTreeItem title =
        tree->appendItem(tree->getRootItem(), talXTranslate("Chart of accounts of") + " " + talCurrentSystem.getPlanName(),
                         -1, -1, talTreeItemData(titleData));
    // A null chart still leaves the title item in the tree, only without accounts below it.
    if (!chart) {
        logError("Erreur n°28a: Arborescence ou plan invalide");
        return;
    }
    // At the top level only "compt" elements become items. Other children of the chart are
    // skipped.
    for (wxXmlNode* child = chart->GetChildren(); child; child = child->GetNext())
        if (child->GetName() == "compt")
            talBuildTree(tree, child, title);
    tree->expand(title);
}

void talBuildTree(talTreeCtrlBase* tree, wxXmlNode* node, const talTreeItem& parent)
{
    if (!tree) {
        logError("Erreur n° 49a: Arbre valide.");
        return;
    }
    if (!node) {
        logError("Erreur n° 49b: Noeud XML non valide.");
        return;
    }
    const wxString text = node->GetAttribute("num", wxString()) + " - " + node->GetAttribute("nom", wxString());
    // Any child node makes the item a node, which gets images 0 and 2. A leaf gets image 4 for
    // both.
    const bool hasChildren = node->GetChildren() != nullptr;
    const talTreeItem item = tree->appendItem(parent, text, hasChildren ? 0 : 4, hasChildren ? 2 : 4,
                                              talTreeItemData(new talAccountData(node)));
    // Every child is recursed into, whatever its name. The "compt" filter applies only at the
    // chart's top level.
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
        talBuildTree(tree, child, item);
}
