// Older documents name their accounting system by one code; this table turns
// such a code into the plan and model codes of the catalogue.
#pragma once

#include <wx/string.h>

#include "core/talSystem.h"

// The system of a former code (exact, case-sensitive); an unknown code is
// logged as "E456: Système inconnu: <code>" and gives SYSCOHADA_CG / SYSCOHADA_SN.
talSystem getSystem(const wxString& systemCode);
