// The accounting system of a model code as a document of that model gets it,
// from the repository's catalogue (share/config.xml), and a model's statements.
#pragma once

#include <gtest/gtest.h>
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
