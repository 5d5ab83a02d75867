/*
 * Lowers the soft limit on open files to 256 and checks that raiseToHard lifts it to the hard
 * limit.
 */
#include "platform/OpenFileLimit.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

TEST(OpenFileLimit, RaisesTheSoftLimitToTheHardLimit)
{
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    // With such a hard limit the raised value could not exceed 256.
    if (before.rlim_max != RLIM_INFINITY && before.rlim_max <= 256)
        GTEST_SKIP() << "hard limit too low to lower the soft one";
    rlimit lowered = before;
    lowered.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
    EXPECT_EQ(OpenFileLimit::soft(), 256);

    const long raised = OpenFileLimit::raiseToHard();
    rlimit after{};
    getrlimit(RLIMIT_NOFILE, &after);
    EXPECT_EQ(after.rlim_cur, before.rlim_max);
    EXPECT_EQ(raised, OpenFileLimit::soft());
    EXPECT_GT(raised, 256);
    // The limit applies to the whole process, later tests included.
    setrlimit(RLIMIT_NOFILE, &before);
}
