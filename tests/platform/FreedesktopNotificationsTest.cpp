/*
 * Posts notifications to a fake server on a private bus and checks what reaches it, or what is
 * logged when nothing can. The fixture registers the server before each test; post does not report
 * delivery, so a test waits until the server's list has grown and then reads the recorded call.
 * The server's capability list decides whether the body travels as plain text or escaped. The last
 * two cases do without the fixture, since they need a bus without the service and no bus at all.
 */
#include "platform/FreedesktopNotifications.h"

#include "PrivateBus.h"
#include "TestSupport.h"

#include <QDBusAbstractAdaptor>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

namespace {

struct Shown {
    QString app, summary, body;
    QVariantMap hints;
    int timeout = 0;
};

// A notification server on the test's own bus.
class FakeServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Without "body-markup" the server counts as plain text; a test adds it to get escaping.
    QStringList capabilities{"body"};
    QList<Shown> shown;

public slots:
    QStringList GetCapabilities() { return capabilities; }
    uint Notify(const QString& app, uint, const QString&, const QString& summary, const QString& body,
        const QStringList&, const QVariantMap& hints, int timeout)
    {
        shown.append({app, summary, body, hints, timeout});
        // Ids follow the count, so the first is 1; the protocol never hands out 0.
        return static_cast<uint>(shown.size());
    }
};

struct FreedesktopNotificationsTest : ::testing::Test {
    void SetUp() override
    {
        if (!bus.isRunning())
            GTEST_SKIP() << "dbus-daemon is not available";
        QDBusConnection serverBus = bus.connect();
        // The object goes up before the name, so whoever sees the name finds the object there.
        ASSERT_TRUE(serverBus.registerObject("/org/freedesktop/Notifications", &server, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(serverBus.registerService("org.freedesktop.Notifications"));
    }

    testsupport::PrivateBus bus;
    FakeServer server;
};

TEST_F(FreedesktopNotificationsTest, PostsTitleBodyAndSound)
{
    FreedesktopNotifications n(bus.connect());
    n.post("VORBEL VI VADI", "ส่งรูปแล้ว 3 รูป", QStringLiteral("Glass"));
    n.post("T", "no sound <b>&", std::nullopt);
    ASSERT_TRUE(testsupport::waitUntil([&] { return server.shown.size() == 2; }));
    EXPECT_EQ(server.shown[0].summary, "VORBEL VI VADI");
    EXPECT_EQ(server.shown[0].body, QStringLiteral("ส่งรูปแล้ว 3 รูป"));
    EXPECT_EQ(server.shown[0].hints.value("sound-name").toString(), "Glass");
    // -1 leaves the display time to the server.
    EXPECT_EQ(server.shown[0].timeout, -1);
    EXPECT_EQ(server.shown[1].body, "no sound <b>&"); // a plain-text server gets the text as it is
    EXPECT_FALSE(server.shown[1].hints.contains("sound-name"));
}

TEST_F(FreedesktopNotificationsTest, BodyIsEscapedForAMarkupServer)
{
    // Set before the notifier exists, so it holds whenever the notifier asks.
    server.capabilities = {"body", "body-markup"};
    FreedesktopNotifications n(bus.connect());
    n.post("T", "<img src=\"file:///x\"> & more", std::nullopt);
    ASSERT_TRUE(testsupport::waitUntil([&] { return server.shown.size() == 1; }));
    EXPECT_EQ(server.shown[0].body, "&lt;img src=&quot;file:///x&quot;&gt; &amp; more");
}

TEST_F(FreedesktopNotificationsTest, PostFromAnotherThreadReturnsAtOnce)
{
    FreedesktopNotifications n(bus.connect());
    std::thread worker([&] { n.post("T", "from a worker", std::nullopt); });
    // Joined before this thread waits for the server, so a post that needed this thread's event
    // loop to finish would hang here.
    worker.join();
    ASSERT_TRUE(testsupport::waitUntil([&] { return server.shown.size() == 1; }));
    EXPECT_EQ(server.shown[0].body, "from a worker");
}

TEST(FreedesktopNotifications, MissingServiceIsLoggedNotFatal)
{
    testsupport::PrivateBus bus;
    if (!bus.isRunning())
        GTEST_SKIP() << "dbus-daemon is not available";
    testsupport::LogCapture log;
    FreedesktopNotifications n(bus.connect()); // nobody owns the service on this bus
    n.post("T", "B", std::nullopt);
    EXPECT_TRUE(testsupport::waitUntil([&] { return log.contains("system notifications not available"); }));
}

TEST(FreedesktopNotifications, NoBusIsLoggedNotFatal)
{
    testsupport::LogCapture log;
    FreedesktopNotifications n(QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "vorbel-offline"));
    n.post("T", "B", std::nullopt);
    // Checked without waiting: with no connection the line must be logged by the time post
    // returns, unlike in the case above.
    EXPECT_TRUE(log.contains("system notifications not available: no D-Bus session bus"));
    QDBusConnection::disconnectFromBus("vorbel-offline");
}

} // namespace

#include "FreedesktopNotificationsTest.moc"
