// A case of the cash lines of a model's statements: entries written as text in
// a small book, and the figures they show, worked out by hand; the statements'
// values as the workbook receives them.
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/string.h>

#include "reports/talReferenceManager.h"
#include "reports/talReportingData.h"

struct talCashCase {
    const char* model;
    const char* what;
    // The entries, one a text: "2024-03-01 D 4812 500000 =E C 5211 500000"
    // (talStatementBook::addEntryText).
    std::vector<const char*> entries;
    // The figures shown, by key ("FG.net"); every other flow shows 0.
    std::vector<std::pair<const char*, const char*>> shown;
};

inline void PrintTo(const talCashCase& c, std::ostream* os) { *os << c.model << ": " << c.what; }

// The name of a case's test: its model and its words, letters and digits alone.
inline std::string talCashCaseName(const ::testing::TestParamInfo<talCashCase>& info)
{
    wxString name = wxString(info.param.model) + "_" + info.param.what;
    for (wxUniCharRef c : name)
        if (!wxIsalnum(c))
            c = '_';
    return std::string(name.utf8_str());
}

// Values of the last run as the workbook receives them ("BZ.net": the key __bz.net__).
inline std::vector<wxString> talWorkbookValues(const talReferenceManager& engine, const std::vector<wxString>& keys)
{
    wxString text;
    for (const wxString& key : keys)
        text << "__" << key.Lower() << "__\n";
    talFillReportingKeys(engine, text);
    const wxArrayString lines = wxSplit(text, '\n');
    std::vector<wxString> out(lines.begin(), lines.end());
    out.resize(keys.size());
    return out;
}
