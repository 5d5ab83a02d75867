#include "platform/DesktopTrayWatch.h"

#include "PrivateBus.h"
#include "TestSupport.h"

#include <QDBusConnectionInterface>

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

// What the watch reported, in order.
struct Heard {
    QList<bool> changes;
    explicit Heard(DesktopTrayWatch& watch)
    {
        QObject::connect(&watch, &TrayWatch::availableChanged, [this](bool on) { changes.append(on); });
    }
};

// A StatusNotifier host that starts after the application is seen on the
// bus at once (the probe, asked rarely, finds nothing); one that stops takes
// the tray away; one already running is there at the first look.
TEST(DesktopTrayWatch, FollowsAStatusNotifierHostOnTheBus)
{
    testsupport::PrivateBus bus;
    if (!bus.isRunning())
        GTEST_SKIP() << "dbus-daemon is not available";
    DesktopTrayWatch watch(bus.connect(), [] { return false; }, 1h);
    Heard heard(watch);
    EXPECT_FALSE(watch.available());

    QDBusConnection panel = bus.connect();
    ASSERT_TRUE(panel.registerService(kWatcher));
    ASSERT_TRUE(testsupport::waitUntil([&] { return watch.available(); }));
    EXPECT_EQ(heard.changes, QList<bool>({true}));

    ASSERT_TRUE(panel.unregisterService(kWatcher));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !watch.available(); }));
    EXPECT_EQ(heard.changes, QList<bool>({true, false}));

    ASSERT_TRUE(panel.registerService(kWatcher));
    DesktopTrayWatch later(bus.connect(), [] { return false; }, 1h);
    EXPECT_TRUE(testsupport::waitUntil([&] { return later.available(); }));
}

// Without a host on the bus (here: without a bus at all) the probe is asked
// again and again, and what it finds is reported once per change.
TEST(DesktopTrayWatch, AsksTheProbeWhileNoHostIsOnTheBus)
{
    const QString name = QStringLiteral("vorbel-test-no-bus");
    bool tray = false;
    int asked = 0;
    {
        DesktopTrayWatch watch(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/vorbel-test-bus"), name),
                               [&] {
                                   ++asked;
                                   return tray;
                               },
                               5ms);
        Heard heard(watch);
        EXPECT_FALSE(watch.available());
        tray = true;
        ASSERT_TRUE(testsupport::waitUntil([&] { return watch.available(); }));
        tray = false;
        ASSERT_TRUE(testsupport::waitUntil([&] { return !watch.available(); }));
        const int before = asked;
        ASSERT_TRUE(testsupport::waitUntil([&] { return asked > before + 2; }));
        EXPECT_EQ(heard.changes, QList<bool>({true, false}));
    }
    QDBusConnection::disconnectFromBus(name);
}

} // namespace
