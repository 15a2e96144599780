// Filling an account tree with the chart of accounts (the main window's
// createAccountsTree and buildTree forward here): a title item standing for the
// chart element, then one item per account, "number - title", with the main
// window's six tree images (0 node, 2 node open, 4 sheet).
#pragma once

class talTreeCtrlBase;
class talTreeItem;
class wxImageList;
class wxXmlNode;

// Empties the tree and fills it; the title item is expanded, the accounts below
// it stay collapsed.
void talCreateAccountsTree(talTreeCtrlBase* tree, wxXmlNode* chart, wxImageList* images);
// Appends an account and all its descendants under an item.
void talBuildTree(talTreeCtrlBase* tree, wxXmlNode* node, const talTreeItem& parent);
