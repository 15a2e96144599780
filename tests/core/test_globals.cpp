/*
 * Checks the program-wide state before any document is opened, and that the resource folder is the
 * executable path with "/share" added.
 */
#include <gtest/gtest.h>

#include "core/talGlobals.h"
#include "talTestEnv.h"

using talGlobalsTest = talTestFixture;

TEST_F(talGlobalsTest, StartStateBeforeAnyDocument)
{
    EXPECT_FALSE(talCurrentSystem.isValid());
    EXPECT_TRUE(talExoYears.empty());
    // This holds only if the button id counter starts at 20000.
    EXPECT_EQ(talNextButtonId + 1, 20001);
    const wxDateTime today = talToday();
    EXPECT_EQ(today.GetHour(), 0);
    // Each user date starts as today at midnight, both its date and its time.
    for (const wxDateTime* d : {&talUserStartDate, &talUserLimitDate, &talUserLastDate,
                                &talDateCloture, &talCurrentSIGDate})
        EXPECT_TRUE(d->IsSameTime(today) && d->IsSameDate(today)) << d->FormatISOCombined();
}

TEST_F(talGlobalsTest, ResourceFolderIsShareInsideExecutablePath)
{
    talExecutablePath = "/opt/talliro";
    EXPECT_EQ(talResourceDir(), "/opt/talliro/share");
}
