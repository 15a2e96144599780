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

// Writes one value of a line (nothing for an empty reference): into a text,
// where every key of the reference and attribute becomes the value in C
// notation ("0" for an empty value, "," read as "."); as the attribute of an
// element, with that value too when a text was given.
void exportRef(const wxString& ref, const wxString& attribute, wxString value, wxXmlNode* element, wxString* text);

// The five kinds of the data, in the tree's order.
enum class talReportingKind { references, immobilisations, amortissements, cessions, provisions };

// The writer of one kind over the lines of the last run: as text, the keys of
// *text filled and null given back; else a new node of that kind (owned by the
// caller) with one "element" per line.
wxXmlNode* talExportReportingKind(const talReferenceManager& engine, talReportingKind kind, bool asText,
                                  wxString* text);

// Recomputes the statements (generate) and builds the whole "xbrl-data" tree.
std::unique_ptr<wxXmlNode> talExportReporting(talReferenceManager& engine);

// Fills every key of the text with the values of the last run. A key of no
// line stays as written; of two lines of one name the first gives the values.
void talFillReportingKeys(const talReferenceManager& engine, wxString& text);
