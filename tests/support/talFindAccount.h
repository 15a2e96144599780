// Finding an account anywhere in a chart, for tests that check what a chart
// holds after a command: the first "compt" element, depth first, whose number
// is exactly the one asked; null when the chart has none.
#pragma once

#include <wx/string.h>
#include <wx/xml/xml.h>

inline wxXmlNode* talFindAccount(const wxXmlNode* chart, const wxString& number)
{
    for (wxXmlNode* child = chart ? chart->GetChildren() : nullptr; child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        if (child->GetAttribute("num", wxString()) == number)
            return child;
        if (wxXmlNode* found = talFindAccount(child, number))
            return found;
    }
    return nullptr;
}
