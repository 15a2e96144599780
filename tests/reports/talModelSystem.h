// The accounting system of a model code as a document of that model gets it,
// from the repository's catalogue (share/config.xml).
#pragma once

#include <wx/string.h>

#include "core/talGlobals.h"
#include "core/talReferentiel.h"
#include "core/talSystem.h"

inline talSystem talModelSystem(const wxString& modelCode)
{
    if (talReferentielList.empty())
        initReferentiels();
    const wxString plan = modelCode.StartsWith("SYSCOHADA2017_") ? "SYSCOHADA2017_CG"
                          : modelCode.StartsWith("SYSCOHADA_")   ? "SYSCOHADA_CG"
                                                                 : "SYCEBNL_CG";
    return talSystem(plan, modelCode);
}
