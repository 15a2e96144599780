// The accounting system of a model code as a document of that model gets it,
// from the repository's catalogue (share/config.xml), and a model's statements.
#pragma once

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>
#include <wx/xml/xml.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include "core/talGlobals.h"
#include "core/talReferentiel.h"
#include "core/talSystem.h"
#include "document/talFileFormat.h"
#include "reports/talReferenceManager.h"
#include "talStatementBook.h"
#include "talTestEnv.h"

inline talSystem talModelSystem(const wxString& modelCode)
{
    if (talReferentielList.empty())
        initReferentiels();
    const wxString plan = modelCode.StartsWith("SYSCOHADA2017_") ? "SYSCOHADA2017_CG"
                          : modelCode.StartsWith("SYSCOHADA_")   ? "SYSCOHADA_CG"
                                                                 : "SYCEBNL_CG";
    return talSystem(plan, modelCode);
}

// A model's system made current, whole-franc amounts, and its statement rules
// loaded into `rules` (folder: the model's folder in davove-res). False when
// the rules cannot be read.
inline bool talUseModelRules(talFileFormat& rules, const wxString& modelCode, const wxString& folder)
{
    talCurrentSystem = talModelSystem(modelCode);
    talPrecisionDecimale = 0;
    return rules.getFunc().Load(talTestSourceDir() + "/share/davove-res/" + folder + "conf.xml");
}

// The leaves of a model's chart of accounts, as a new document of the model
// gets it (its template.xml), sorted. folder: the model's folder in davove-res.
inline std::vector<wxString> talModelChartLeaves(const wxString& folder)
{
    std::vector<wxString> leaves;
    wxXmlDocument doc;
    if (!doc.Load(talTestSourceDir() + "/share/davove-res/" + folder + "template.xml"))
        return leaves;
    std::vector<wxXmlNode*> stack;
    for (wxXmlNode* n = doc.GetRoot()->GetChildren()->GetChildren(); n; n = n->GetNext())
        if (n->GetName() == "plan_comptable")
            stack.push_back(n);
    while (!stack.empty()) {
        wxXmlNode* node = stack.back();
        stack.pop_back();
        bool parent = false;
        for (wxXmlNode* c = node->GetChildren(); c; c = c->GetNext()) {
            if (c->GetType() == wxXML_ELEMENT_NODE && c->GetName() == "compt") {
                stack.push_back(c);
                parent = true;
            }
        }
        if (!parent && node->GetName() == "compt")
            leaves.push_back(node->GetAttribute("num"));
    }
    std::sort(leaves.begin(), leaves.end());
    return leaves;
}

// A model's rules and hand-checked book (tests/data/reports/models), posted to
// the end of 2024, and the statements engine over them.
struct talModelStatements {
    talFileFormat rules;
    talStatementBook book;
    talReferenceManager engine;

    // folder: the model's folder in davove-res ("syscohada2017/sn/"); book: the book's file name.
    ::testing::AssertionResult load(const wxString& modelCode, const wxString& folder, const wxString& bookName)
    {
        talCurrentSystem = talModelSystem(modelCode);
        if (!rules.getFunc().Load(talTestSourceDir() + "/share/davove-res/" + folder + "conf.xml"))
            return ::testing::AssertionFailure() << "no rules in " << folder;
        wxString error;
        if (!book.read(talTestDataPath("reports/models/" + bookName), error))
            return ::testing::AssertionFailure() << error;
        book.post(wxDateTime(31, wxDateTime::Dec, 2024));
        if (!engine.init(&rules, &book.ledger(), false))
            return ::testing::AssertionFailure() << "no engine";
        return ::testing::AssertionSuccess();
    }
};
