// The network path and wake watches.
#include "platform/NetworkPathWatch.h"
#include "platform/SleepWakeWatch.h"

#include "PrivateBus.h"
#include "TestSupport.h"

#include <QDBusMessage>

#include <gtest/gtest.h>

TEST(NetworkPathWatch, UsableOnlyWithARunningInterfaceBesidesLoopback)
{
    using E = NetInterfaces::Entry;
    const E loopback{"lo", "127.0.0.1", true, true, true, true};
    const E wifi{"wlan0", "192.168.1.20", true, true, true, false};
    // Each copy differs from the usable interface in one flag. They are checked together below,
    // and accepting either one would turn that result true.
    E down = wifi;
    down.up = false;
    E noCarrier = wifi;
    noCarrier.running = false;
    EXPECT_FALSE(NetworkPathWatch::usable({}));
    EXPECT_FALSE(NetworkPathWatch::usable({loopback}));
    EXPECT_FALSE(NetworkPathWatch::usable({loopback, down, noCarrier}));
    EXPECT_TRUE(NetworkPathWatch::usable({loopback, wifi}));
}

TEST(NetworkPathWatch, ReportsAtOnce)
{
    // The optional tells "not reported yet" from "reported as false", so the test passes on
    // machines with or without a network.
    std::optional<bool> first;
    NetworkPathWatch watch([&first](bool satisfied) { first = satisfied; });
    EXPECT_TRUE(testsupport::waitUntil([&first] { return first.has_value(); }));
}

TEST(SleepWakeWatch, OnlyLogindsWakeCounts)
{
    testsupport::PrivateBus bus;
    if (!bus.isRunning())
        GTEST_SKIP() << "dbus-daemon is not available";
    QDBusConnection logind = bus.connect();
    ASSERT_TRUE(logind.registerService("org.freedesktop.login1"));
    // This connection sends the same signal from the same bus but does not own logind's name, so
    // the sender is all that sets it apart.
    QDBusConnection stranger = bus.connect();
    int wakes = 0;
    SleepWakeWatch watch(bus.connect(), [&wakes] { ++wakes; });
    ASSERT_TRUE(watch.watching());

    auto announce = [](QDBusConnection& from, bool sleeping) {
        QDBusMessage m = QDBusMessage::createSignal("/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                                    "PrepareForSleep");
        // The signal carries true before the sleep and false after the wake.
        m << sleeping;
        from.send(m);
    };
    announce(logind, true); // going to sleep: nothing yet
    announce(stranger, false); // not logind: ignored
    announce(logind, false);
    EXPECT_TRUE(testsupport::waitUntil([&wakes] { return wakes == 1; }));
    // waitUntil returns at the first wake. The extra time lets a second one, wrongly counted,
    // arrive before the final check.
    testsupport::processEvents(std::chrono::milliseconds(100));
    EXPECT_EQ(wakes, 1);
}

TEST(SleepWakeWatch, WithoutABusNothingIsWatched)
{
    // No connection was registered under this name, so the object is valid to pass around but not
    // connected.
    SleepWakeWatch watch(QDBusConnection(QStringLiteral("none")), [] {});
    EXPECT_FALSE(watch.watching());
}
