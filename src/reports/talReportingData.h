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

// Writes one value of a line as the attribute of an element (nothing for an
// empty reference or no element).
void exportRef(const wxString& ref, const wxString& attribute, const wxString& value, wxXmlNode* element);

// The five kinds of the data, in the tree's order.
enum class talReportingKind { references, immobilisations, amortissements, cessions, provisions };

// The writer of one kind over the lines of the last run: a new node of that
// kind (owned by the caller) with one "element" per line.
wxXmlNode* talExportReportingKind(const talReferenceManager& engine, talReportingKind kind);

// Recomputes the statements (generate) and builds the whole "xbrl-data" tree.
std::unique_ptr<wxXmlNode> talExportReporting(talReferenceManager& engine);

// Fills every key of the text with the values of the last run, over the lines
// and columns the tree's writers write. A key of no line stays as written; of
// two lines of one name the first gives the values.
void talFillReportingKeys(const talReferenceManager& engine, wxString& text);
