// What an account tree's item stands for: a "compt" element of the document's
// chart (for a chart tree's title item, "plan_comptable" itself), with copies of
// its number and title made when the item is built. The tree owns it.
#pragma once

#include <wx/string.h>
#include <wx/treebase.h>

class wxXmlNode;

class talAccountData : public wxTreeItemData {
public:
    talAccountData() = default;
    explicit talAccountData(wxXmlNode* node);

    wxXmlNode* getXmlNode() const { return m_node; }
    const wxString& getNum() const { return m_num; }
    const wxString& getName() const { return m_name; }
    // The stored title only; the element's "nom" is the caller's to change.
    void setName(const wxString& name) { m_name = name; }

private:
    wxXmlNode* m_node = nullptr;
    wxString m_name;
    wxString m_num;
};
