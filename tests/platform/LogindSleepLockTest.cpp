/*
 * Checks the sleep lock in two forms: an in-memory fake, and the real one talking over a private
 * bus to a fake logind. The fixture publishes that service first, so a lock from make() finds
 * something answering at logind's name. The answer to a hold arrives later, so the tests poll with
 * waitUntil before they look at isHeld or at the calls the service logged. The last two tests
 * leave out the service, then the bus itself, and expect a log line and no lock.
 */
#include "FakeSleepLock.h"
#include "platform/LogindSleepLock.h"

#include "platform/LogindInhibitor.h"

#include "FakeLogind.h"
#include "PrivateBus.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(FakeSleepLock, HoldAndReleaseAreIdempotent)
{
    FakeSleepLock p;
    p.release();
    // A release with nothing held is not counted, so the 1 expected below stands for the release
    // that ended a real hold.
    EXPECT_EQ(p.releases, 0);
    p.hold("3 photos");
    p.hold("5 photos");
    EXPECT_TRUE(p.isHeld());
    p.release();
    p.release();
    EXPECT_FALSE(p.isHeld());
    EXPECT_EQ(p.holds, 1);
    EXPECT_EQ(p.releases, 1);
    EXPECT_EQ(p.lastReason, "5 photos");
}

struct LogindSleepLockTest : ::testing::Test {
    void SetUp() override
    {
        if (!bus.isRunning())
            GTEST_SKIP() << "dbus-daemon is not available";
        QDBusConnection service = bus.connect();
        // The object is exported before the name is claimed, so whoever sees the name also finds
        // the object behind it.
        ASSERT_TRUE(service.registerObject("/org/freedesktop/login1", &logind, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service.registerService("org.freedesktop.login1"));
    }

    std::unique_ptr<LogindSleepLock> make() { return std::make_unique<LogindSleepLock>(std::make_unique<LogindInhibitor>(bus.connect())); }

    // Declared before logind, so it is destroyed after it.
    testsupport::PrivateBus bus;
    testsupport::FakeLogind logind;
};

TEST_F(LogindSleepLockTest, HoldTakesOneIdleLockUntilRelease)
{
    auto p = make();
    p->hold(QStringLiteral("รอส่ง 3 รูป"));
    p->hold(QStringLiteral("รอส่ง 5 รูป"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return p->isHeld(); }));
    // The second hold came while the first request was pending: it replaced the reason but sent no
    // call of its own.
    ASSERT_EQ(logind.calls.size(), 1);
    EXPECT_EQ(logind.calls[0], (QStringList{"idle", "VORBEL VI VADI", LogindSleepLock::name, "block"}));
    EXPECT_EQ(p->reason(), QStringLiteral("รอส่ง 5 รูป"));
    EXPECT_EQ(logind.heldLocks(), 1);

    p->hold("again"); // already held: no second lock
    p->release();
    EXPECT_FALSE(p->isHeld());
    EXPECT_EQ(logind.heldLocks(), 0);
    EXPECT_EQ(logind.calls.size(), 1);
}

TEST_F(LogindSleepLockTest, DestroyingReleases)
{
    auto p = make();
    p->hold("x");
    ASSERT_TRUE(testsupport::waitUntil([&] { return p->isHeld(); }));
    p.reset();
    EXPECT_EQ(logind.heldLocks(), 0);
}

TEST_F(LogindSleepLockTest, ReleaseBeforeTheAnswerDropsTheLock)
{
    auto p = make();
    p->hold("x");
    p->release();
    ASSERT_TRUE(testsupport::waitUntil([&] { return logind.calls.size() == 1; }));
    // The call has been logged, but its reply may still be on the way. The extra time lets it
    // arrive, so a lock wrongly kept would show below.
    testsupport::processEvents(std::chrono::milliseconds(100));
    EXPECT_FALSE(p->isHeld());
    EXPECT_EQ(logind.heldLocks(), 0);
}

TEST_F(LogindSleepLockTest, RefusedLockStaysOffAndIsAskedForAgain)
{
    testsupport::LogCapture log;
    logind.refuse = true;
    auto p = make();
    p->hold("x");
    ASSERT_TRUE(testsupport::waitUntil([&] { return log.contains("sleep prevention not available"); }));
    EXPECT_FALSE(p->isHeld());

    logind.refuse = false;
    // A refusal must not leave the request marked as pending, or this hold would be swallowed and
    // the call count would stay at 1.
    p->hold("x");
    EXPECT_TRUE(testsupport::waitUntil([&] { return p->isHeld(); }));
    EXPECT_EQ(logind.calls.size(), 2);
}

TEST(LogindSleepLock, WithoutLogindNothingIsHeld)
{
    testsupport::PrivateBus bus;
    if (!bus.isRunning())
        GTEST_SKIP() << "dbus-daemon is not available";
    testsupport::LogCapture log;
    LogindSleepLock p(std::make_unique<LogindInhibitor>(bus.connect()));
    p.hold("x");
    EXPECT_TRUE(testsupport::waitUntil([&] { return log.contains("sleep prevention not available"); }));
    EXPECT_FALSE(p.isHeld());
    p.release();
}

TEST(LogindSleepLock, WithoutABusNothingIsHeld)
{
    testsupport::LogCapture log;
    LogindSleepLock p(std::make_unique<LogindInhibitor>(QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "vorbel-nobus")));
    p.hold("x");
    // No waiting here: without a connection the failure is already known when hold returns.
    EXPECT_FALSE(p.isHeld());
    EXPECT_TRUE(log.contains("sleep prevention not available: no D-Bus system bus"));
    QDBusConnection::disconnectFromBus("vorbel-nobus");
}

} // namespace
