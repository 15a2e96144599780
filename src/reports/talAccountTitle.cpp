#include "reports/talAccountTitle.h"

#include <wx/xml/xml.h>

namespace {

// Each level compares one more leading character of the number; the whole number
// is compared first at every node, so a sub-account two digits longer than its
// parent is still found.
wxString titleUnder(const wxXmlNode* node, const wxString& number, std::size_t prefix)
{
    if (node == nullptr)
        return wxString();
    const wxString num = node->GetAttribute("num");
    const wxString name = node->GetAttribute("nom");
    if (num == number)
        return name;
    if (number.Left(prefix) != num.Left(prefix))
        return wxString();
    if (node->GetChildren() == nullptr)
        return name;
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        const wxString title = titleUnder(child, number, prefix + 1);
        if (!title.empty())
            return title;
    }
    return name;
}

}  // namespace

wxString talAccountTitle(const wxXmlNode* chart, const wxString& number)
{
    return titleUnder(chart, number, 0);
}
