// Entry of the display-free test binaries: the toolkit's base library only.
#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/log.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxInitializer init(argc, argv);
    if (!init.IsOk())
        return 2;
    wxLog::DisableTimestamp();
    return RUN_ALL_TESTS();
}
