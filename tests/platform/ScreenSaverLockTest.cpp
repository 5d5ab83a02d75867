// The display kept awake through the desktop's screen saver service, and the
// inhibition always ended, also when the release comes before the answer.
#include "platform/ScreenSaverLock.h"

#include "PrivateBus.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A screen saver service on the test's own bus.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QList<QStringList> inhibits; // application, reason
    QList<uint> uninhibited;
    // Cookies handed out and not yet given back; empty means that no inhibition is left.
    QSet<uint> active;

public slots:
    // Gives a new cookie per call, even to the same application, so a repeated request shows up as
    // a second entry.
    uint Inhibit(const QString& application, const QString& reason)
    {
        inhibits.append({application, reason});
        active.insert(m_next);
        return m_next++;
    }
    // Logs the cookie even if it is unknown, so a wrong or repeated one is visible in uninhibited
    // although active would hide it.
    void UnInhibit(uint cookie)
    {
        uninhibited.append(cookie);
        active.remove(cookie);
    }

private:
    // The first inhibition gets 41 and the second 42. A lock that sent back a default 0 would fail
    // the checks for 41.
    uint m_next = 41;
};

struct ScreenSaverLockTest : ::testing::Test {
    void SetUp() override
    {
        if (!bus.isRunning())
            GTEST_SKIP() << "dbus-daemon is not available";
        QDBusConnection service = bus.connect();
        // Exported before the name is claimed, so a caller who finds the service also finds its
        // object.
        ASSERT_TRUE(service.registerObject("/org/freedesktop/ScreenSaver", &saver, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service.registerService("org.freedesktop.ScreenSaver"));
    }

    testsupport::PrivateBus bus;
    FakeScreenSaver saver;
};

TEST_F(ScreenSaverLockTest, HoldInhibitsOnceUntilReleaseOrDestruction)
{
    auto lock = std::make_unique<ScreenSaverLock>(bus.connect());
    lock->hold(QStringLiteral("สไลด์โชว์"));
    lock->hold(QStringLiteral("สไลด์โชว์")); // asking already: no second inhibition
    ASSERT_TRUE(testsupport::waitUntil([&] { return lock->isHeld(); }));
    ASSERT_EQ(saver.inhibits.size(), 1);
    EXPECT_EQ(saver.inhibits[0], (QStringList{QCoreApplication::applicationName(), QStringLiteral("สไลด์โชว์")}));

    lock->hold(QStringLiteral("again")); // held: no second inhibition
    lock->release();
    EXPECT_FALSE(lock->isHeld());
    // isHeld turns false at once, but the call that ends the inhibition still has to cross the
    // bus.
    ASSERT_TRUE(testsupport::waitUntil([&] { return saver.active.isEmpty(); }));
    EXPECT_EQ(saver.uninhibited, QList<uint>{41});

    // A released lock can be held again; this round gets cookie 42, and destruction has to give it
    // back.
    lock->hold(QStringLiteral("x"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return lock->isHeld(); }));
    lock.reset();
    EXPECT_TRUE(testsupport::waitUntil([&] { return saver.active.isEmpty(); }));
    EXPECT_EQ(saver.inhibits.size(), 2);
}

TEST_F(ScreenSaverLockTest, ReleaseBeforeTheAnswerEndsTheInhibitionWhenItComes)
{
    ScreenSaverLock lock(bus.connect());
    lock.hold(QStringLiteral("x"));
    lock.release();
    // At the release no cookie was known yet. The lock has to remember that it was let go and send
    // 41 back once the reply brings it.
    ASSERT_TRUE(testsupport::waitUntil([&] { return saver.uninhibited == QList<uint>{41}; }));
    EXPECT_TRUE(saver.active.isEmpty());
    EXPECT_FALSE(lock.isHeld());
}

TEST(ScreenSaverLock, WithoutAScreenSaverNothingIsHeld)
{
    testsupport::PrivateBus bus;
    if (!bus.isRunning())
        GTEST_SKIP() << "dbus-daemon is not available";
    testsupport::LogCapture log;
    ScreenSaverLock lock(bus.connect());
    lock.hold(QStringLiteral("x"));
    EXPECT_TRUE(testsupport::waitUntil([&] { return log.contains("display sleep prevention not available"); }));
    EXPECT_FALSE(lock.isHeld());
    // The hold failed, so there is no cookie to give back and release has to cope with that.
    lock.release();
}

} // namespace

#include "ScreenSaverLockTest.moc"
