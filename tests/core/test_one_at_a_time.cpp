// Jobs that must not overlap: one given while another runs waits for it.
#include <string>

#include <gtest/gtest.h>

#include "core/talOneAtATime.h"

TEST(talOneAtATimeTest, AJobGivenWhileAnotherRunsWaitsAndTheyRunInOrder)
{
    talOneAtATime jobs;
    std::string log;
    jobs.run([&] {
        log += "[1";
        // Given from inside, as a page does while a dialog of the first is open.
        jobs.run([&] {
            log += "[2";
            jobs.run([&] { log += "[4]"; });
            log += "]";
        });
        jobs.run([&] { log += "[3]"; });
        log += "]";
    });
    EXPECT_EQ(log, "[1][2][3][4]");

    // Once all have run, the next runs at once.
    jobs.run([&] { log += "[5]"; });
    EXPECT_EQ(log, "[1][2][3][4][5]");
}
