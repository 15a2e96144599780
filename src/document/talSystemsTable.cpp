/*
 * Maps a former single system code to the catalogue's plan and model codes through a fixed lookup
 * table, with a logged fallback.
 */
#include "document/talSystemsTable.h"

#include <wx/log.h>

namespace {

struct talLegacySystem {
    const char* code;
    const char* plan;
    const char* model;
};

// First equal row wins.
const talLegacySystem kLegacySystems[] = {
    {"syscohada_smt", "SYSCOHADA2017_CG", "SYSCOHADA2017_SMT"},
    {"syscohada_sa", "SYSCOHADA_CG", "SYSCOHADA_SA"},
    {"syscohada_sn", "SYSCOHADA_CG", "SYSCOHADA_SN"},
    {"syscohada2017_sn", "SYSCOHADA2017_CG", "SYSCOHADA2017_SN"},
    {"syscebnl_aop", "SYCEBNL_CG", "SYCEBNL_AOP"},
    {"syscebnl_pda", "SYCEBNL_CG", "SYCEBNL_PDA"},
    {"syscebnl_smt", "SYCEBNL_CG", "SYCEBNL_SMT"},
    {"pcg99_sd", "PCG99_CG", "PCG99_SD"},
    {"talx", "TALX_FA", "TALX_NS"},
    {"syscohada_sa_agro", "SYSCOHADA_CA", "SYSCOHADA_SAA"},
    {"syscohada_sn_agro", "SYSCOHADA_CA", "SYSCOHADA_SNA"},
    {"rcsfd_vd", "RCSFD", "RCSFD_VD"},
    {"rcsfd_va", "RCSFD", "RCSFD_VA"},
    {"pcm_mcs", "PCM", "PCM_MCS"},
};

} // namespace

talSystem getSystem(const wxString& systemCode)
{
    for (const talLegacySystem& row : kLegacySystems) {
        // Exact, case-sensitive match on the code; the loop returns on the first row found.
        if (systemCode == row.code)
            return talSystem(row.plan, row.model);
    }
    wxLogError(L"E456: Système inconnu: %s", systemCode);
    // An unknown code, once the error is logged, still yields a usable system, so callers get no
    // failure signal.
    return talSystem("SYSCOHADA_CG", "SYSCOHADA_SN");
}
