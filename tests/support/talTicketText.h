// Sales-ticket texts for tests: a header of `count` TAB-separated fields, the
// given ones set and the others empty, then one line per article.
#pragma once

#include <utility>
#include <vector>

#include <wx/string.h>

inline wxString talTicketTestText(size_t count, const std::vector<std::pair<size_t, wxString>>& set,
                                  const std::vector<wxString>& articles = {})
{
    std::vector<wxString> fields(count);
    for (const auto& [index, value] : set)
        fields.at(index) = value;
    wxString text;
    for (size_t i = 0; i < fields.size(); ++i)
        text += (i ? "\t" : "") + fields[i];
    for (const wxString& article : articles)
        text += "\n" + article;
    return text;
}
