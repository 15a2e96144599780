/*
 * Builds an account item's data, copying the element's "num" and "nom" when a node is given.
 */
#include "chart/ui/talAccountData.h"

#include <wx/xml/xml.h>

talAccountData::talAccountData(wxXmlNode* node) : m_node(node)
{
    if (node) {
        m_num = node->GetAttribute("num", wxString());
        m_name = node->GetAttribute("nom", wxString());
    }
}
