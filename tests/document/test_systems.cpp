/*
 * Checks that getSystem maps each former system code to a plan code and a model code, running once
 * per row of the table below. Known codes must log nothing. Unknown ones log E456 with the code
 * and fall back to SYSCOHADA_CG and SYSCOHADA_SN.
 */
#include <gtest/gtest.h>

#include "document/talSystemsTable.h"
#include "talTestEnv.h"

namespace {

// One row holds the former code, the expected plan and model codes, and whether the code is
// unknown.
struct talLegacyCase {
    const char* code;
    const char* plan;
    const char* model;
    bool unknown;
};

class talGetSystemTest : public talTestFixture, public ::testing::WithParamInterface<talLegacyCase> {};

} // namespace

TEST_P(talGetSystemTest, TranslatesTheFormerCode)
{
    const talLegacyCase& c = GetParam();
    const talSystem system = getSystem(c.code);
    EXPECT_EQ(system.getPlanCode(), c.plan);
    EXPECT_EQ(system.getModelCode(), c.model);
    // The error text ends with the code exactly as passed, spaces included.
    if (c.unknown) {
        EXPECT_TRUE(log().has(wxString(L"E456: Système inconnu: ") + c.code, wxLOG_Error));
    } else {
        EXPECT_TRUE(log().empty());
    }
}

// The last three rows differ from syscohada_sn only by case, a trailing space or being empty, and
// each gets the fallback.
INSTANTIATE_TEST_SUITE_P(
    Table, talGetSystemTest,
    ::testing::Values(talLegacyCase{"syscohada_smt", "SYSCOHADA2017_CG", "SYSCOHADA2017_SMT", false},
                      talLegacyCase{"syscohada_sa", "SYSCOHADA_CG", "SYSCOHADA_SA", false},
                      talLegacyCase{"syscohada_sn", "SYSCOHADA_CG", "SYSCOHADA_SN", false},
                      talLegacyCase{"syscohada2017_sn", "SYSCOHADA2017_CG", "SYSCOHADA2017_SN", false},
                      talLegacyCase{"syscebnl_aop", "SYCEBNL_CG", "SYCEBNL_AOP", false},
                      talLegacyCase{"syscebnl_pda", "SYCEBNL_CG", "SYCEBNL_PDA", false},
                      talLegacyCase{"syscebnl_smt", "SYCEBNL_CG", "SYCEBNL_SMT", false},
                      talLegacyCase{"pcg99_sd", "PCG99_CG", "PCG99_SD", false},
                      talLegacyCase{"talx", "TALX_FA", "TALX_NS", false},
                      // not taken for the row of "syscohada_sa"
                      talLegacyCase{"syscohada_sa_agro", "SYSCOHADA_CA", "SYSCOHADA_SAA", false},
                      talLegacyCase{"syscohada_sn_agro", "SYSCOHADA_CA", "SYSCOHADA_SNA", false},
                      talLegacyCase{"rcsfd_vd", "RCSFD", "RCSFD_VD", false},
                      talLegacyCase{"rcsfd_va", "RCSFD", "RCSFD_VA", false},
                      talLegacyCase{"pcm_mcs", "PCM", "PCM_MCS", false},
                      // codes are exact and case-sensitive
                      talLegacyCase{"SYSCOHADA_SN", "SYSCOHADA_CG", "SYSCOHADA_SN", true},
                      talLegacyCase{"syscohada_sn ", "SYSCOHADA_CG", "SYSCOHADA_SN", true},
                      talLegacyCase{"", "SYSCOHADA_CG", "SYSCOHADA_SN", true}));
