#include "platform/QuitSignals.h"

#include "TestSupport.h"

#include <csignal>

#include <gtest/gtest.h>

TEST(QuitSignals, TermAndIntArriveOnTheEventLoop)
{
    QList<int> got;
    {
        QuitSignals quit([&](int s) { got << s; });
        std::raise(SIGTERM);
        EXPECT_TRUE(got.isEmpty()); // not inside the handler
        ASSERT_TRUE(testsupport::waitUntil([&] { return got.size() == 1; }));
        std::raise(SIGINT);
        ASSERT_TRUE(testsupport::waitUntil([&] { return got.size() == 2; }));
    }
    EXPECT_EQ(got, (QList<int>{SIGTERM, SIGINT}));

    // The previous handlers are back once it is gone.
    struct sigaction now {};
    ::sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}
