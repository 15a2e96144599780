// The ids of a ribbon: taken in order, given back when the ribbon goes, and
// never past what the toolkit accepts.
#include <gtest/gtest.h>

#include "core/talGlobals.h"
#include "ribbon/talButtonIds.h"
#include "talTestEnv.h"

using talButtonIdsTest = talTestFixture;

TEST_F(talButtonIdsTest, GivenBackTheyServeTheNextRibbonUnlessAnotherTookIdsSince)
{
    talButtonIds ribbon;
    EXPECT_EQ(ribbon.take(), 20001);
    EXPECT_EQ(ribbon.take(), 20002);
    ribbon.release();
    EXPECT_EQ(ribbon.take(), 20001);

    // Another ribbon numbered after this one: giving these back would hand
    // out its ids again.
    talButtonIds other;
    EXPECT_EQ(other.take(), 20002);
    ribbon.release();
    EXPECT_EQ(talNextButtonId, 20002);
    other.release();
    EXPECT_EQ(talNextButtonId, 20001);
    ribbon.release();   // nothing held: nothing changes
    EXPECT_EQ(talNextButtonId, 20001);
}

TEST_F(talButtonIdsTest, NoIdPastTheToolkitsLastOne)
{
    talNextButtonId = talLastButtonId - 1;
    talButtonIds ribbon;
    EXPECT_EQ(ribbon.take(), talLastButtonId);
    EXPECT_EQ(ribbon.take(), 0);
    EXPECT_EQ(talNextButtonId, talLastButtonId);
    ribbon.release();
    EXPECT_EQ(talNextButtonId, talLastButtonId - 1);
}
