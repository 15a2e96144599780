// The reporting data: every value of the financial statements of the last run
// of the statements engine, in two forms made by the same writers.
//
// Tree form, root "xbrl-data" (the statements page's data):
//   <xbrl-data enterprise=".." date=".." year_n="2024" year_n_1="2023" appName=".." ...>
//     <references><element ref="BZ" brut=".." brut_killo=".." ... oldRatio=".."/>...</references>
//     <immobilisations/> <amortissements/> <cessions/> <provisions/>
// with the values as the locale prints them (empty for zero).
//
// Text form (the workbook's XML members): every key "__<ref>.<attribute>__",
// lower case, is replaced by the value in C notation without grouping, "0" for zero.
#pragma once

#include <memory>
#include <vector>

#include <wx/string.h>

class talReferenceManager;
class wxXmlNode;

// "__" + ref + "." + attribute + "__", in lower case.
wxString genRefKey(const wxString& ref, const wxString& attribute);

// The five data nodes of the last run: references, immobilisations, amortissements, cessions, provisions.
std::vector<std::unique_ptr<wxXmlNode>> talReportingNodes(const talReferenceManager& engine);

// Recomputes the statements (generate) and builds the whole "xbrl-data" tree.
std::unique_ptr<wxXmlNode> talExportReporting(talReferenceManager& engine);

// Fills every key of the text with the values of the last run. A key of no
// line stays as written; of two lines of one name the first gives the values.
void talFillReportingKeys(const talReferenceManager& engine, wxString& text);
